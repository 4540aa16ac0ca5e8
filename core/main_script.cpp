#include "core/main_script.hpp"

#include <algorithm>

#include "core/app.hpp"

namespace th {

MainScript::MainScript(App& app) : app_(&app), routines_(app.timeline()) {
    ADS_SC.Main_SC = this;
    offline.TSC.Main_SC = this;
}

MainScript::~MainScript() {
    // Routines of the buttons and of the controller capture `this`; end them before the fields go.
    for (auto& g : Build_1_Class_Box)
        if (g.Buy_Button) g.Buy_Button->routines().stopAll();
    for (auto& g : Build_2_Class_Box)
        if (g.Buy_Button) g.Buy_Button->routines().stopAll();
    routines_.stopAll();
}

Store& MainScript::store() const { return *app_->platform().store; }
Clock& MainScript::clock() const { return *app_->platform().clock; }
Random& MainScript::random() const { return app_->random(); }
Scene& MainScript::scene() const { return app_->scene(); }
const SystemInfo& MainScript::system() const { return app_->platform().system; }

void MainScript::fixedTick() {
    savingTick();
    const bool shown = app_->showsMotion;
    if (shown) Cam_SC.FixedUpdate();
    // Effects may finish (and remove their nodes) during the pass; drop them afterwards.
    for (size_t i = 0; i < effects_.size(); ++i)
        if (!effects_[i]->finished) effects_[i]->fixedTick();
    std::erase_if(effects_, [](const std::unique_ptr<Effect>& e) { return e->finished; });
    if (shown) {
        // Only a screen shows the wheel turning and the rays: the prize is timed by its routine.
        UiAnim_SC.FixedUpdate();
        Spin_SC.FixedUpdate(routines_.timeline().now());
        RuletkaWindowSpin_SC.FixedUpdate();
        RuletkaWinWindowSpin_SC.FixedUpdate();
    }
}

}  // namespace th
