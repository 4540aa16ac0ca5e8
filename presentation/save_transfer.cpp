// Progress copied out of the game as a text and loaded back in, on this device or another. The
// rules and every text are here; the host only moves the text to the clipboard or a file and
// back. A text is loaded only after the player has seen what it holds and confirmed, the
// progress it replaces is kept aside first, and a new run then reads the loaded keys the way
// every start reads them, with the same range checks.
#include <cstdio>
#include <string>
#include <variant>
#include <vector>

#include "core/app.hpp"
#include "core/display.hpp"
#include "core/main_script.hpp"
#include "core/owed.hpp"
#include "core/saved.hpp"
#include "platform/formats.hpp"
#include "platform/math.hpp"
#include "presentation/progress_text.hpp"

namespace th {

namespace {

void put(Store& s, const std::string& key, const StoreValue& v) {
    std::visit(
        [&](const auto& x) {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, int32_t>) s.setInt(key, x);
            else if constexpr (std::is_same_v<T, float>) s.setFloat(key, x);
            else s.setString(key, x);
        },
        v);
}

// Every key but this device's own gives way to `values`.
void replaceProgress(Store& s, const progress::Values& values) {
    std::vector<std::string> old;
    for (const auto& [key, value] : s.values())
        if (!progress::deviceKey(key)) old.push_back(key);
    for (const std::string& key : old) s.remove(key);
    for (const auto& [key, value] : values)
        if (!progress::deviceKey(key)) put(s, key, value);
}

// "12 / 45": the pieces a house's groups have built in `s`, read as start-up reads them.
template <int House>
std::string piecesText(const std::vector<BuildGroup<House>>& groups, const Store& s) {
    int64_t built = 0, all = 0;
    for (const auto& g : groups) {
        const int32_t n = g.pieceCount();
        built += saved::getCountUpTo(s, HouseKeys<House>::BuildIndex + std::to_string(g.GroupIndex), 0, n);
        all += n;
    }
    return fmt::integer(built) + " / " + fmt::integer(all);
}

std::string twoDigits(int v) {
    char b[8];
    std::snprintf(b, sizeof b, "%02d", v);
    return b;
}

}  // namespace

void MainScript::SaveExportOpen() {
    StopAllBuild();
    SaveExportCode = progress::exportText(store().values());
    SaveExport_Text.setText(SaveExportCode);
    SaveExportStatus_Text.setText(text(Text::ExportKeepThis));
    SaveExportMenu.setActive(true);
    if (sound()) {
        TapSound.play();
        WindowSound.play();
    }
}

void MainScript::SaveExportClose() {
    SaveExportMenu.setActive(false);
    if (sound()) TapSound.play();
}

void MainScript::SaveExportCopy() {
    if (sound()) TapSound.play();
    if (std::optional<bool> done = app().transfer().copy(SaveExportCode)) SaveCopyDone(*done ? 1 : 0);
}

void MainScript::SaveCopyDone(int32_t ok) {
    SaveExportStatus_Text.setText(ok == 1 ? text(Text::ExportCopied) : text(Text::ExportNotCopied));
}

void MainScript::SaveExportDownload() {
    if (sound()) TapSound.play();
    const DateTime d = clock().now();
    const std::string name =
        "two-houses-" + fmt::integer(d.year) + "-" + twoDigits(d.month) + "-" + twoDigits(d.day) + ".txt";
    if (!app().transfer().download(name, SaveExportCode + "\n"))
        SaveExportStatus_Text.setText(text(Text::ExportFileFailed));
}

void MainScript::SaveImportOpen() {
    StopAllBuild();
    // A text left in the field from an earlier visit is read again rather than shown as none.
    SaveImportCheck();
    SaveImportMenu.setActive(true);
    if (sound()) {
        TapSound.play();
        WindowSound.play();
    }
}

void MainScript::SaveImportClose() {
    if (SaveFoundAsking) return answerFoundSave(false);
    SaveImportPending.clear();
    SaveImportConfirmButton.setActive(false);
    SaveImportMenu.setActive(false);
    if (sound()) TapSound.play();
}

void MainScript::SaveImportFile() {
    if (sound()) TapSound.play();
    app().transfer().chooseFile();
}

void MainScript::SaveImportCheck() {
    const std::string given = app().transfer().given();
    progress::Reading r = progress::read(given);
    SaveImportPending.clear();
    SaveImportConfirmButton.setActive(false);
    switch (r.problem) {
        case progress::Problem::Empty: SaveImport_Text.setText(text(Text::ImportPaste)); return;
        case progress::Problem::Foreign: SaveImport_Text.setText(text(Text::ImportNotProgress)); return;
        case progress::Problem::NewerVersion: SaveImport_Text.setText(text(Text::ImportNewer)); return;
        case progress::Problem::Damaged: SaveImport_Text.setText(text(Text::ImportDamaged)); return;
        case progress::Problem::None: break;
    }

    SaveImport_Text.setText(progressSummary(r.values) + text(Text::ImportReplaces));
    SaveImportPending = given;
    SaveImportConfirmButton.setActive(true);
}

std::string MainScript::progressSummary(const progress::Values& values) const {
    MemoryStore loaded;
    replaceProgress(loaded, values);
    const std::string level = fmt::integer(saved::getInt(loaded, TH_SAVED_KEY(Lvl), 1));
    // With what its windows still owe, which the start after loading credits.
    const std::string coins =
        shortCoinText(saturatingAdd(saved::getFloat(loaded, TH_SAVED_KEY(Money), 600), owed::owedIn(loaded).coins));
    const std::string house1 = piecesText(Build_1_Class_Box, loaded);
    // The second house counts as bought whenever its key is present, as at start-up.
    const bool house2 = loaded.has(TH_SAVED_KEY(BdfAdR));
    const std::string house2Text = house2 ? piecesText(Build_2_Class_Box, loaded) : "";
    const std::string house2Line =
        house2 ? fillText(text(Text::ImportHouse2Built), {house2Text}) : text(Text::ImportHouse2NotBought);
    return fillText(text(Text::ProgressSummary), {level, coins, house1, house2Line});
}

bool MainScript::playedThisRun() const { return !LoadingMenu.activeSelf() && app().inputs() > inputsAtPlay_; }

void MainScript::SaveFoundVoid() {
    if (!store().found() || saveFoundAsked_) return;
    saveFoundAsked_ = true;
    if (!playedThisRun()) {
        // Nothing played yet: the save that came back simply is the game. On a host that cannot
        // start again the notice stays, and nothing is written over the save.
        app().transfer().restart();
        return;
    }
    // A new game has been played meanwhile: the player says which to keep, and neither is lost.
    StopAllBuild();
    SaveImportPending.clear();
    SaveFoundAsking = true;
    SaveImportFileButton.setActive(false);
    SaveImportInput.setActive(false);
    SaveImport_Text.setText(text(Text::SaveFoundBefore) + progressSummary(*store().found()) +
                            text(Text::SaveFoundAfter));
    SaveImportConfirmButton.setActive(true);
    SaveImportMenu.setActive(true);
    if (sound()) WindowSound.play();
}

// The player's answer about the save that came back: `load` it (this run's game kept aside and
// a new run started on it), or keep playing this run (the found save kept aside first).
void MainScript::answerFoundSave(bool load) {
    if (sound()) TapSound.play();
    Store& s = store();
    if (load) {
        if (!app().transfer().keepAside(snapshotText(s.values()))) {
            SaveImport_Text.setText(text(Text::ImportNotKeptAside));
            return;
        }
        // Nothing was ever written over it: the new run reads it from storage.
        app().transfer().restart();
        return;
    }
    if (s.found() && app().transfer().keepAside(snapshotText(*s.found()))) {
        s.dismissFound();
        flushStore();
    }
    // Otherwise the saved game stays on storage as it is, and the notice stays.
    SaveFoundAsking = false;
    SaveImportFileButton.setActive(true);
    SaveImportInput.setActive(true);
    SaveImportConfirmButton.setActive(false);
    SaveImportMenu.setActive(false);
    SaveStateToString();
}

void MainScript::SaveImportConfirm() {
    if (SaveFoundAsking) return answerFoundSave(true);
    progress::Reading r = progress::read(SaveImportPending);
    if (SaveImportPending.empty() || r.problem != progress::Problem::None) return SaveImportCheck();
    if (sound()) TapSound.play();
    Store& s = store();
    const progress::Values before = s.values();
    if (!app().transfer().keepAside(snapshotText(before))) {
        SaveImport_Text.setText(text(Text::ImportNotKeptAside));
        return;
    }
    replaceProgress(s, r.values);
    if (!flushStore()) {
        // What is on storage is still the old progress: the run goes on with it, unchanged.
        replaceProgress(s, before);
        SaveImport_Text.setText(text(Text::ImportNotSaved));
        return;
    }
    SaveImportPending.clear();
    app().transfer().restart();
}

}  // namespace th
