// Saving as a visible state: a flush that fails leaves a notice on screen until one succeeds.
#include "core/main_script.hpp"

namespace th {

bool MainScript::flushStore() {
    const bool ok = store().flush();
    SaveStateToString();
    return ok;
}

void MainScript::SaveStateToString() {
    const Store& s = store();
    if (s.guarded()) {
        // The old save is still there, unread: say that this game is not written over it.
        SaveFailed_Text.setText(text("Сохранение не удалось прочитать. Начата новая игра; она не будет записана поверх старой.",
                                     "Your saved game could not be read. A new game started; it will not be saved over the old one."));
    } else if (s.failing()) {
        SaveFailed_Text.setText(text("Не удалось сохранить прогресс", "Progress could not be saved"));
    }
    SaveFailedPanel.setActive(s.guarded() || s.failing());
}

}  // namespace th
