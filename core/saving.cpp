// Saving as a visible state: a flush that fails leaves a notice on screen until one succeeds.
#include "core/main_script.hpp"

namespace th {

namespace {
// How long a purchase waits for those that follow it before they are flushed together.
constexpr double kSaveSoonSeconds = 1.0;
}  // namespace

bool MainScript::flushStore() {
    const bool ok = store().flush();
    if (ok) saveDue_ = false;
    SaveStateToString();
    // The flush asked a guarded store's storage again, and the save may have come back.
    if (store().found() && !saveFoundAsked_) SaveFoundVoid();
    return ok;
}

void MainScript::SaveSoon() {
    if (saveDue_) return;  // the flush already due takes this along
    saveDue_ = true;
    saveDueAt_ = routines_.timeline().now() + kSaveSoonSeconds;
}

void MainScript::savingTick() {
    const double now = routines_.timeline().now();
    if (saveDue_ && now >= saveDueAt_) {
        // Once, even if it fails: the next purchase or flush moment tries again.
        saveDue_ = false;
        flushStore();
    }
    // A save that could not be read is asked for again every second (a flush asks too).
    if (store().guarded() && !store().found() && now >= nextReadAt_) {
        nextReadAt_ = now + 1.0;
        if (store().recheck() || store().found()) {
            SaveStateToString();
            if (store().found() && !saveFoundAsked_) SaveFoundVoid();
        }
    }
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
