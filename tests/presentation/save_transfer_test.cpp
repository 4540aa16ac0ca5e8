// Progress copied out as a text and loaded back in: the text's format and checks, and the
// export and import windows driven as a player presses them.
#include <gtest/gtest.h>

#include <string>

#include "platform/snapshot_hash.hpp"
#include "presentation/progress_text.hpp"
#include "support/test_game.hpp"

namespace th {
namespace {

using progress::Problem;
using test::TestGame;

// Checks progress transfer at two levels: the text functions alone, then the windows of whole
// games that use them. A text is a prefix with a version, a base64 payload of JSON and a checksum,
// parted by colons; reading it yields either values or a Problem. In the window tests one game's
// store supplies the text, another game checks it, and only a confirm may write it to that game's
// store. The fake transfer object stands for the host: it supplies the pasted text, records
// copies, downloads, kept progress and restarts, and can be told to fail. Snapshots of the store
// before and after show whether anything changed.
const std::string kContent = test::contentDir("small");

progress::Values sample() {
    return {
        {"Lvl", int32_t{7}}, {"Money", 12345.5f}, {"date", std::string("12/23/2026")}, {"AgreementInt", int32_t{1}}};
}

// A text in our format around any payload, with a right checksum: what a crafted text looks like.
std::string wrap(const std::string& version, const std::string& json) {
    char crc[9];
    // Eight hex digits with leading zeros kept, plus the terminator, fill the nine bytes. The
    // checksum covers the plain JSON, not its base64 form.
    std::snprintf(crc, sizeof crc, "%08x", static_cast<unsigned>(progress::crc32(json)));
    return "TWOHOUSES-" + version + ":" + progress::base64(json) + ":" + crc;
}

TEST(ProgressText, KnownVectors) {
    EXPECT_EQ(progress::crc32("123456789"), 0xCBF43926u);
    struct Row {
        const char* plain;
        const char* coded;
    };
    constexpr Row kRows[] = {{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foobar", "Zm9vYmFy"}};
    for (const Row& r : kRows) {
        SCOPED_TRACE(r.plain);
        EXPECT_EQ(progress::base64(r.plain), r.coded);
        std::string back;
        ASSERT_TRUE(progress::unbase64(r.coded, back));
        EXPECT_EQ(back, r.plain);
    }
    std::string out;
    for (const char* bad : {"Zg=", "Z===", "Zg=a", "Zm=v", "Zm9v!A==", "Zg==Zg=="})
        EXPECT_FALSE(progress::unbase64(bad, out)) << bad;
}

TEST(ProgressText, RoundTripKeepsEveryValueButTheDevicesOwn) {
    const std::string text = progress::exportText(sample());
    EXPECT_EQ(text.find_first_of(" \n\t"), std::string::npos);
    EXPECT_EQ(text.find("AgreementInt"), std::string::npos);

    progress::Values want = sample();
    want.erase("AgreementInt");
    // Line breaks and blanks a mail program puts in do not matter.
    std::string broken;
    for (size_t i = 0; i < text.size(); ++i) broken += (i % 20 == 19 ? "\r\n " : "") + std::string(1, text[i]);
    // Nor the invisible characters copying adds: no-break, narrow and zero-width spaces, a word
    // joiner, a soft hyphen, a byte-order mark in front, a line separator.
    const size_t mid = text.size() / 2;
    const std::string pasted = "\xEF\xBB\xBF" + text.substr(0, 12) + "\xC2\xA0" + text.substr(12, mid - 12) +
                               "\xE2\x80\x8B\xE2\x80\xAF\xE2\x81\xA0" + text.substr(mid, 5) + "\xC2\xAD" +
                               text.substr(mid + 5) + "\xE2\x80\xA8\xC2\xA0";
    for (const std::string& given : {text, broken, "  " + text + "\n", pasted}) {
        progress::Reading r = progress::read(given);
        EXPECT_EQ(r.problem, Problem::None);
        EXPECT_EQ(r.values, want);
    }
    // A crafted text that carries a consent still leaves it to the device.
    EXPECT_EQ(progress::read(wrap("1", snapshotText(sample()))).values.count("AgreementInt"), 0u);
}

TEST(ProgressText, BadTextsAreRefusedWithTheirReason) {
    const std::string good = progress::exportText(sample());
    const size_t payload = good.find(':') + 5;
    std::string flipped = good;
    flipped[payload] = flipped[payload] == 'A' ? 'B' : 'A';
    std::string badCrc = good;
    badCrc.back() = badCrc.back() == '0' ? '1' : '0';
    struct Row {
        const char* what;
        std::string text;
        Problem problem;
    };
    const Row kRows[] = {
        {"nothing", "", Problem::Empty},
        {"only blanks", " \n\t ", Problem::Empty},
        {"any other text", "hello, this is my progress", Problem::Foreign},
        {"another game's code", "OTHERGAME-1:e30=:00000000", Problem::Foreign},
        {"far too long", std::string(progress::kMaxTextBytes + 1, 'A'), Problem::Foreign},
        {"a later format", wrap("2", "{}"), Problem::NewerVersion},
        {"a far later format", wrap("12345678901", "{}"), Problem::NewerVersion},
        {"a format of ever so many digits", wrap(std::string(40, '9'), "{}"), Problem::NewerVersion},
        {"version zero", wrap("0", "{}"), Problem::Damaged},
        {"no version", "TWOHOUSES-:" + good.substr(good.find(':') + 1), Problem::Damaged},
        {"version not a number", "TWOHOUSES-x1:abcd:00000000", Problem::Damaged},
        {"cut short", good.substr(0, good.size() / 2), Problem::Damaged},
        {"checksum cut off", good.substr(0, good.rfind(':')), Problem::Damaged},
        {"one character changed", flipped, Problem::Damaged},
        {"checksum changed", badCrc, Problem::Damaged},
        {"not base64", "TWOHOUSES-1:e30*:00000000", Problem::Damaged},
        {"checked, but not a save", wrap("1", "[1, 2]"), Problem::Damaged},
        {"checked, but a value of no type", wrap("1", R"({"Money": {"bool": true}})"), Problem::Damaged},
    };
    for (const Row& r : kRows) {
        SCOPED_TRACE(r.what);
        progress::Reading got = progress::read(r.text);
        EXPECT_EQ(got.problem, r.problem);
        EXPECT_TRUE(got.values.empty());
    }
}

// Only the keys the game writes, with the type it writes, come in; a save that gathered other
// keys before (more than 256 KiB of them) still imports, without them.
TEST(ProgressText, OnlyTheGamesOwnKeysAreRead) {
    progress::Values values = sample();
    values.erase("AgreementInt");
    progress::Values given = values;
    for (int i = 0; i < 12000; ++i) given.emplace("junk" + std::to_string(i), std::string("x"));
    given.emplace("Cost", int32_t{5});           // a family's base without a group
    given.emplace("TapCost", int32_t{5});        // an int where the game writes a float
    given.emplace("BuildIndex_2x", int32_t{1});  // not a group's number
    const std::string text = progress::exportText(given);
    ASSERT_GT(text.size(), 256u * 1024);
    progress::Reading r = progress::read(text);
    EXPECT_EQ(r.problem, Problem::None);
    EXPECT_EQ(r.values, values);
}

// Another device's progress: level 7, 12.3K coins, 5 pieces of house 1, the second house bought,
// and a house index no start may use.
void playElsewhere(TestGame& t) {
    t.store.setInt("Lvl", 7);
    t.store.setFloat("Money", 12345);
    t.store.setInt("BuildIndex2", 5);
    t.store.setInt("BdfAdR", 1);
    t.store.setInt("BuildIndex_20", 1);
    t.store.setInt("ObuchClick", 50);
    t.store.setInt("VibranDomInt", 7);
    // The keys must be in the store before this call, because starting is what loads them into the
    // game.
    t.startPlaying();
}

TEST(SaveTransfer, ExportThenImportOnAnotherDevice) {
    TestGame from({}, kContent);
    playElsewhere(from);
    test::tap(from, "SettingsButton");
    test::tap(from, "SaveExportButton");
    ASSERT_TRUE(from.active("SaveExportMenu"));
    const std::string code = from.g().SaveExport_Text.text();
    // The window shows the export of the store as it stands, so the copy and the download below
    // can be compared with the same string.
    EXPECT_EQ(code, progress::exportText(from.store.values()));
    test::tap(from, "SaveExportCopyButton");
    EXPECT_EQ(from.transfer.copied, code);
    EXPECT_EQ(from.g().SaveExportStatus_Text.text(), "Copied. Paste it somewhere safe.");
    test::tap(from, "SaveExportDownloadButton");
    EXPECT_EQ(from.transfer.downloaded, code + "\n");
    EXPECT_EQ(from.transfer.downloadedName, "two-houses-2026-12-23.txt");

    TestGame to({}, kContent);
    to.startPastTutorial();
    // Gives this device progress of its own that differs from the incoming level 7, so a replaced
    // store can be told from an untouched one.
    to.store.setInt("Lvl", 2);
    const std::string before = snapshotText(to.store.values());
    test::tap(to, "SettingsButton");
    test::tap(to, "SaveImportButton");
    EXPECT_FALSE(to.active("SaveImportConfirmButton"));
    // The added line breaks imitate a careless paste or the newline that ends a downloaded file;
    // the check must accept both.
    to.transfer.text = "\n" + code + "\n";
    to.invoke("SaveImportCheck");
    EXPECT_EQ(to.g().SaveImport_Text.text(),
              "Level 7 · coins: 12.3K\nHouse 1: 5 / 15 built\nHouse 2: 1 / 7 built\n\n"
              "Loading it replaces the progress on this device; the current one is kept aside.");
    ASSERT_TRUE(to.active("SaveImportConfirmButton"));
    // Seeing what a text holds changes nothing.
    EXPECT_EQ(snapshotText(to.store.values()), before);
    EXPECT_EQ(to.transfer.restarts, 0);

    test::tap(to, "SaveImportConfirmButton");
    // What is kept is the full old snapshot, consent included, and not the shorter export text.
    EXPECT_EQ(to.transfer.keptAside, before);
    EXPECT_EQ(to.transfer.restarts, 1);
    // Exporting again gives the same text, so every transferred key arrived unchanged. The consent
    // key is outside that comparison and is checked next.
    EXPECT_EQ(progress::exportText(to.store.values()), code);
    EXPECT_EQ(to.store.getInt("AgreementInt"), 1);  // this device's own answer

    // The next run reads the loaded keys with the checks every start applies.
    TestGame next(to.store, {}, kContent);
    next.startPlaying();
    EXPECT_EQ(next.g().Lvl, 7);
    EXPECT_EQ(next.g().Money, 12345.0f);
    EXPECT_EQ(next.g().Build_1_Class_Box[2].BuildIndex, 5);
    EXPECT_EQ(next.g().BdfAdR, 1);
    // The text carried 7 here. The import stores it as it is, and the next start replaces the
    // unusable index with 0.
    EXPECT_EQ(next.g().VibranDomInt, 0);
}

// A text saved while a window still owed its amount: the preview counts it with the balance, as
// the start after loading credits it.
TEST(SaveTransfer, ThePreviewCountsWhatWindowsStillOwe) {
    MemoryStore elsewhere;
    elsewhere.setFloat("Money", 12345);
    elsewhere.setFloat("LvlUpPending", 36100);
    TestGame to({}, kContent);
    to.startPastTutorial();
    to.transfer.text = progress::exportText(elsewhere.values());
    to.invoke("SaveImportCheck");
    const std::string shown = to.g().SaveImport_Text.text();
    EXPECT_EQ(shown.substr(0, shown.find('\n')), "Level 1 · coins: 48.4K");
}

TEST(SaveTransfer, RussianSummaryAndMessages) {
    // The exporting game runs with the default device and the importing one in Russian: the text
    // itself does not depend on the language.
    TestGame from({}, kContent);
    playElsewhere(from);
    TestGame to(test::device("ru"), kContent);
    to.startPlaying();
    to.invoke("SaveImportOpen");
    EXPECT_EQ(to.g().SaveImport_Text.text(), "Вставьте сюда текст прогресса или откройте файл.");
    to.transfer.text = progress::exportText(from.store.values());
    to.invoke("SaveImportCheck");
    EXPECT_EQ(to.g().SaveImport_Text.text(),
              "Уровень 7 · монет: 12.3K\nДом 1: построено 5 / 15\nДом 2: построено 1 / 7\n\n"
              "Загрузка заменит прогресс на этом устройстве; нынешний будет сохранён отдельно.");
    // A bad text after a good one must also take back the offer: the summary gives way to the
    // message and the confirm button disappears.
    to.transfer.text = "привет";
    to.invoke("SaveImportCheck");
    EXPECT_EQ(to.g().SaveImport_Text.text(), "Это не текст прогресса игры «Два дома». Ничего не изменено.");
    EXPECT_FALSE(to.active("SaveImportConfirmButton"));
}

// A text that cannot be loaded, or a load that cannot be done safely, leaves everything as it was.
TEST(SaveTransfer, NothingChangesUnlessTheWholeLoadCanBeDone) {
    TestGame from({}, kContent);
    playElsewhere(from);
    const std::string code = progress::exportText(from.store.values());
    struct Row {
        const char* what;
        std::string text;
        bool keepWorks;
        const char* message;
    };
    const Row kRows[] = {
        {"damaged", code.substr(0, code.size() - 3), true,
         "This text is damaged: part of it is missing or changed. Copy it again in full. Nothing was changed."},
        {"foreign", "{\"Money\": {\"float\": 1e9}}", true,
         "This is not a Two Houses progress text. Nothing was changed."},
        {"newer", wrap("3", "{}"), true,
         "This text comes from a newer version of the game. Update the game and try again. Nothing was changed."},
        {"old progress cannot be kept aside", code, false,
         "The current progress could not be kept aside, so nothing was loaded."},
    };
    for (const Row& r : kRows) {
        SCOPED_TRACE(r.what);
        TestGame to({}, kContent);
        to.startPastTutorial();
        to.invoke("SaveImportOpen");
        to.transfer.text = r.text;
        to.transfer.keepWorks = r.keepWorks;
        const std::string before = snapshotText(to.store.values());
        to.invoke("SaveImportCheck");
        // The confirm button is hidden for a bad text; an operation called anyway must not load it.
        to.invoke("SaveImportConfirm");
        EXPECT_EQ(to.g().SaveImport_Text.text(), r.message);
        EXPECT_EQ(snapshotText(to.store.values()), before);
        EXPECT_EQ(to.transfer.restarts, 0);
        EXPECT_EQ(to.transfer.kept, 0);
    }
}

TEST(SaveTransfer, AFailedWriteKeepsTheRunOnItsOwnProgress) {
    bool writes = true;
    // The callback reads the flag by reference at each write, so one store can work during the
    // setup and fail later. The flag is declared first because it must outlive the store.
    CallbackStore store([&](const std::string&) { return writes; });
    TestGame to(store, {}, kContent);
    to.startPastTutorial();
    TestGame from({}, kContent);
    playElsewhere(from);
    to.invoke("SaveImportOpen");
    to.transfer.text = progress::exportText(from.store.values());
    to.invoke("SaveImportCheck");
    const std::string before = snapshotText(store.values());
    // Writing fails only from here on, after the text has passed its check, so the failure falls
    // within the load itself.
    writes = false;
    to.invoke("SaveImportConfirm");
    EXPECT_EQ(to.g().SaveImport_Text.text(), "The progress could not be saved, so nothing was loaded.");
    // The values in memory are compared too: a failed write must not leave the imported ones
    // behind for the running game to save later.
    EXPECT_EQ(snapshotText(store.values()), before);
    EXPECT_EQ(to.transfer.restarts, 0);
}

TEST(SaveTransfer, ACopyThatFailsSaysSoAndALateOutcomeIsShown) {
    TestGame t({}, kContent);
    t.startPastTutorial();
    t.invoke("SaveExportOpen");
    t.transfer.copyWorks = false;
    t.invoke("SaveExportCopy");
    EXPECT_EQ(t.g().SaveExportStatus_Text.text(), "Could not copy. Select the text and copy it yourself.");
    // A host whose clipboard answers later reports through the operation.
    t.transfer.copyWorks = std::nullopt;
    t.invoke("SaveExportOpen");
    // Whatever the reopened window shows is the baseline: a pending copy must leave it alone until
    // SaveCopyDone brings the result, here 1 for success.
    const std::string hint = t.g().SaveExportStatus_Text.text();
    t.invoke("SaveExportCopy");
    EXPECT_EQ(t.g().SaveExportStatus_Text.text(), hint);
    t.invoke("SaveCopyDone", 1);
    EXPECT_EQ(t.g().SaveExportStatus_Text.text(), "Copied. Paste it somewhere safe.");
    t.transfer.downloadWorks = false;
    t.invoke("SaveExportDownload");
    EXPECT_EQ(t.g().SaveExportStatus_Text.text(), "Could not save the file. Copy the text instead.");
}

}  // namespace
}  // namespace th
