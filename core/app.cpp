// The composition root: creation, binding through core/binder.cpp, and the hosts' entries.
// The hosts' field queries live in core/queries.cpp.
#include "core/app.hpp"

#include "core/binder.hpp"
#include "core/main_script.hpp"
#include "core/operations.hpp"
#include "platform/content_pack.hpp"

#include <utility>

namespace th {

// The content is moved in, while the platform is copied as a struct of raw pointers: the host
// still owns the store, clock and other services and must keep them alive as long as the App.
// timeline_ is declared before driver_, so it already exists when driver_ is built on it; members
// are constructed in declaration order, whatever this list says.
App::App(Content&& content, const Platform& platform)
    : content_(std::move(content)), platform_(platform), driver_(timeline_), random_(platform.seed) {}

App::~App() {
    // The controller's routines and effects refer to the scene; end them first.
    game_.reset();
}

std::unique_ptr<App> App::create(Content content, const Platform& platform, std::string& error) {
    AppStartup startup(std::move(content), platform);
    AppStartup::Progress p;
    // Each step either moves to the next stage or spends one budget inside the current one. The
    // loop ends on Done or Failed, and on Failed the step has already filled in the error.
    while ((p = startup.step(error)) == AppStartup::Progress::More) {}
    return p == AppStartup::Progress::Done ? startup.take(error) : nullptr;
}

// Plain new, because App's constructor is private: AppStartup is its friend, but std::make_unique
// is not.
AppStartup::AppStartup(Content content, const Platform& platform) : app_(new App(std::move(content), platform)) {}

// Defaulted here rather than in the header, where PackedSceneBuilder is only forward-declared and
// a unique_ptr could not delete it.
AppStartup::~AppStartup() = default;

const char* AppStartup::stage() const {
    switch (stage_) {
        case Stage::Check: return "check";
        case Stage::Nodes: return "nodes";
        case Stage::Touch: return "touch";
        case Stage::Bind: return "bind";
        case Stage::Done: return "done";
        case Stage::Taken: return "taken";
        case Stage::Failed: return "failed";
    }
    return "";
}

// Drops the node builder before the app whose scene it fills, and keeps a copy of the message for
// later step() and take() calls. The app is gone afterwards, so step() must return at once and not
// touch its `app` reference again.
AppStartup::Progress AppStartup::failed(std::string& error, std::string why) {
    nodes_.reset();
    app_.reset();
    stage_ = Stage::Failed;
    failure_ = why;
    error = std::move(why);
    return Progress::Failed;
}

AppStartup::Progress AppStartup::step(std::string& error) {
    // The finished stages are turned away before app_ is dereferenced: after Taken or Failed it is
    // null.
    switch (stage_) {
        case Stage::Done: error = "the start-up is complete: take the app"; return Progress::Failed;
        case Stage::Taken: error = "the start-up is complete and its app was taken"; return Progress::Failed;
        case Stage::Failed: error = "the start-up failed earlier: " + failure_; return Progress::Failed;
        default: break;
    }
    App& app = *app_;
    switch (stage_) {
        case Stage::Check: {
            const Platform& p = app.platform_;
            if (!p.store || !p.clock || !p.haptics || !p.links)
                return failed(error, "App::create needs a store, a clock, haptics and links");
            if (app.content_.packedNodes.empty()) {
                // Content read from JSON is built at once: only hosts that have time for it read JSON.
                std::string why;
                if (!buildScene(app.content_, app.scene_, why)) return failed(error, why);
                stage_ = Stage::Touch;
                return Progress::More;
            }
            // The builder is a member because its work spans several steps. With 800 nodes per
            // step, a pack of 2,000 nodes needs at least three.
            nodes_ = std::make_unique<PackedSceneBuilder>();
            std::string why;
            if (!nodes_->begin(app.content_.packedNodes, why)) return failed(error, why);
            stage_ = Stage::Nodes;
            return Progress::More;
        }
        case Stage::Nodes: {
            std::string why;
            switch (nodes_->build(app.scene_, kNodesPerStep, why)) {
                case PackedSceneBuilder::Progress::More: return Progress::More;
                case PackedSceneBuilder::Progress::Failed: return failed(error, why);
                case PackedSceneBuilder::Progress::Done: break;
            }
            // The builder goes first, then the text it was started on. Swapping with an empty
            // string gives the memory back, which clear() need not do.
            nodes_.reset();
            // A pack's node trees are in the scene now; only its sections are read later.
            std::string().swap(app.content_.packedNodes);
            stage_ = Stage::Touch;
            return Progress::More;
        }
        // Both routes meet here, JSON straight from Check and packs after Nodes, so the touch rule
        // is loaded against a complete scene.
        case Stage::Touch: {
            std::string why;
            if (!app.touch_.load(app.content_, app.scene_, why)) return failed(error, why);
            stage_ = Stage::Bind;
            return Progress::More;
        }
        case Stage::Bind: {
            // A null binding_ marks the first Bind step; later steps carry on with the same
            // object. bindPass() resets it at the end, and the stage changes too, so binding does
            // not begin twice.
            if (!app.binding_) app.bindBegin();
            std::string why;
            switch (app.bindPass(kBindingPerStep, why)) {
                case Progress::More: return Progress::More;
                case Progress::Failed: return failed(error, why);
                case Progress::Done: break;
            }
            stage_ = Stage::Done;
            return Progress::Done;
        }
        default: break;
    }
    return Progress::Failed;
}

std::unique_ptr<App> AppStartup::take(std::string& error) {
    if (stage_ != Stage::Done) {
        error = stage_ == Stage::Taken    ? "the start-up's app was already taken"
                : stage_ == Stage::Failed ? "the start-up failed: " + failure_
                                          : std::string("the start-up is not finished (next: ") + stage() + ")";
        return nullptr;
    }
    stage_ = Stage::Taken;
    // Moving out leaves app_ null; the Taken stage set just before keeps later calls away from it.
    return std::move(app_);
}

// The controller comes first, since the binding is constructed on a reference to it.
void App::bindBegin() {
    game_ = std::make_unique<MainScript>(*this);
    binding_ = std::make_unique<binding::ControllerBinding>(content_, scene_, timeline_, *game_);
}

AppStartup::Progress App::bindPass(size_t budget, std::string& error) {
    binding::EngineSettings engine;
    switch (binding_->step(budget, engine, error)) {
        case binding::ControllerBinding::Progress::More: return AppStartup::Progress::More;
        case binding::ControllerBinding::Progress::Failed: binding_.reset(); return AppStartup::Progress::Failed;
        case binding::ControllerBinding::Progress::Done: break;
    }
    binding_.reset();
    // A fixed step of zero or less leaves the driver's own value in place.
    if (engine.fixedStep > 0) driver_.setFixedStep(engine.fixedStep);
    game_->Cam_SC.app = this;
    // Runs only after the last pass, when the group lists are filled. Without MSSC a held build
    // button would do nothing, as HoldButton::Building() returns on null.
    auto own = [this](auto& groups) {
        for (auto& g : groups) {
            g.owner = game_.get();
            g.Buy_Button->MSSC = game_.get();
        }
    };
    own(game_->Build_1_Class_Box);
    own(game_->Build_2_Class_Box);
    // These hooks capture `this`, so the App must stay at one address; it is handed around only by
    // unique_ptr.
    driver_.onFixedTick = [this] { game_->fixedTick(); };
    driver_.onFrameTick = [this] { game_->Update(); };
    driver_.onGui = [this](float dt) { game_->OnGUI(dt); };
    return AppStartup::Progress::Done;
}

void App::start(double loadingShown) {
    if (started_) return;
    // Set before the calls below, so a start() made from inside them returns at once.
    started_ = true;
    game_->Awake();
    game_->Cam_SC.Start();
    game_->Start(loadingShown);
}

void App::frame(double dt) {
    // The ad service delivers its due events first, on this thread, as part of the frame.
    if (!driver_.paused()) ads().update(dt);
    driver_.frame(dt);
}

void App::pause(bool paused) {
    // The order is mirrored: the game hears of a pause before the driver stops, and of a resume
    // after the driver runs again.
    if (paused) {
        game_->OnApplicationPause(true);
        driver_.setPaused(true);
    } else {
        driver_.setPaused(false);
        game_->OnApplicationPause(false);
    }
}

bool App::paused() const { return driver_.paused(); }

void App::focus(bool focused) { game_->OnApplicationFocus(focused); }

void App::quit() { game_->OnApplicationQuit(); }

bool App::invoke(std::string_view operation, std::optional<int> arg, std::string& error) {
    const Operation* op = findOperation(operation);
    if (!op) {
        error = "unknown operation '" + std::string(operation) + "'";
        return false;
    }
    // A missing or surplus argument is an error, never a silent default: the 0 passed below only
    // reaches operations that take none.
    if (op->takesArg && !arg) {
        error = "operation '" + std::string(operation) + "' needs an int argument";
        return false;
    }
    if (!op->takesArg && arg) {
        error = "operation '" + std::string(operation) + "' takes no argument";
        return false;
    }
    op->call(*game_, arg.value_or(0));
    return true;
}

bool App::pointer(NodeId node, PointerKind kind, float x, float y, std::string& error) {
    // Stored before routing, because the handlers take no arguments and read the position from the
    // platform.
    platform_.pointerX = x;
    platform_.pointerY = y;
    // Only the press counts, so a press, two drags and a release add one input.
    if (kind == PointerKind::Press) ++inputs_;
    MainScript& g = *game_;
    // Build buttons and the camera's touch area take the same three events.
    auto route = [&](auto& target) {
        switch (kind) {
            case PointerKind::Press: target.OnPointerDown(); break;
            case PointerKind::Release: target.OnPointerUp(); break;
            case PointerKind::Drag: target.OnDrag(); break;
        }
        return true;
    };
    for (auto& grp : g.Build_1_Class_Box)
        if (grp.Buy_Button->node.id() == node) return route(*grp.Buy_Button);
    for (auto& grp : g.Build_2_Class_Box)
        if (grp.Buy_Button->node.id() == node) return route(*grp.Buy_Button);
    if (g.Cam_SC.TouchArea.bound() && g.Cam_SC.TouchArea.id() == node) return route(g.Cam_SC);
    error = scene_.alive(node) ? "node '" + scene_.name(node) + "' takes no pointer events" : "no such node";
    return false;
}

bool App::tap(NodeId node, std::string& error) {
    // Checks that the node is alive before asking for its button part.
    const ButtonPart* b = scene_.alive(node) ? scene_.button(node) : nullptr;
    if (!b) {
        error = "not a button";
        return false;
    }
    // A second tap inside one frame, after the first closed its window, is refused here too.
    if (std::string why = whyNotPressable(node); !why.empty()) {
        error = scene_.name(node) + " cannot be pressed now (" + why + ")";
        return false;
    }
    if (b->click.empty()) {
        error = "button '" + scene_.name(node) + "' calls no operation";
        return false;
    }
    // Refused taps have returned by now and are not counted.
    ++inputs_;
    return invoke(b->click, b->arg, error);
}

}  // namespace th
