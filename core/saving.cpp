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
        SaveFailed_Text.setText(text(Text::SaveUnreadable));
    } else if (s.failing()) {
        SaveFailed_Text.setText(text(Text::SaveFailed));
    }
    SaveFailedPanel.setActive(s.guarded() || s.failing());
}

}  // namespace th
