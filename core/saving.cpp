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

Routine MainScript::SaveReadIe() {
    while (store().guarded() && !store().found()) {
        co_await wait(1);
        store().recheck();
    }
    SaveStateToString();
    if (store().found() && !saveFoundAsked_) SaveFoundVoid();
    TH_STOP(routines_, SaveReadIe);
}

void MainScript::SaveSoon() {
    saveDue_ = true;
    if (!TH_RUNNING(routines_, SaveSoonIe)) TH_START(routines_, SaveSoonIe);
}

Routine MainScript::SaveSoonIe() {
    co_await wait(kSaveSoonSeconds);
    // A flush meanwhile (a level-up, a window closed, a pause) may have stored it all already.
    // The income tick has written the balance and "LastSession" within the last second.
    if (saveDue_) flushStore();
    TH_STOP(routines_, SaveSoonIe);
}

void MainScript::SaveStateToString() {
    const Store& s = store();
    if (s.found()) {
        SaveFailed_Text.setText(text("Сохранённую игру снова удаётся прочитать. Запустите игру заново, чтобы продолжить её; эта игра не записывается поверх неё.",
                                     "Your saved game can be read again. Start the game again to go on with it; this game is not saved over it."));
    } else if (s.guarded()) {
        // The old save is still there, unread: say that this game is not written over it.
        SaveFailed_Text.setText(text("Сохранение не удалось прочитать. Начата новая игра; она не будет записана поверх старой.",
                                     "Your saved game could not be read. A new game started; it will not be saved over the old one."));
    } else if (s.failing()) {
        SaveFailed_Text.setText(text("Не удалось сохранить прогресс", "Progress could not be saved"));
    }
    SaveFailedPanel.setActive(s.guarded() || s.failing());
}

}  // namespace th
