// The headless host end to end: a script in, JSON lines out, errors with their line numbers.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <array>
#include <cstdio>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "support/temp_dir.hpp"

namespace {

// What one run of the host left behind. status is the exit code, or -1 when the command did not
// end in a normal exit, so a crash can never pass for the 0 that the tests ask for.
struct HeadlessRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs the real executable through the shell, one process for each call. The options are pasted in
// unquoted, so one string can hold several of them, but a value with spaces or shell characters
// would be split or interpreted. The output is copied into strings before the folder goes at the
// return.
HeadlessRun runHeadless(const std::string& script, const std::string& options = "") {
    // The script and what the host printed, in a folder of this run's own that goes with it.
    const th::test::TempDir dir("th_headless");
    const std::string in = dir.file("script.in"), out = dir.file("script.out"), err = dir.file("script.err");
    { std::ofstream(in) << script; }
    // The script is on disk by now: the unnamed stream above closes, and so flushes, at the end of
    // its own statement. A named stream still open here could leave the host reading a short
    // script.
    std::string cmd = std::string(TH_HEADLESS) + " " + options + " < " + in + " > " + out + " 2> " + err;
    HeadlessRun r;
    int raw = std::system(cmd.c_str());
    // std::system returns a wait status, not the exit code, and WEXITSTATUS means something only
    // after WIFEXITED has said yes.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    // Reads a whole file; the empty braces are the end-of-stream iterator. A file that cannot be
    // opened gives an empty string, not an error.
    auto slurp = [](const std::string& path) {
        std::ifstream f(path);
        return std::string(std::istreambuf_iterator<char>(f), {});
    };
    r.out = slurp(out);
    r.err = slurp(err);
    return r;
}

// Splits the output at newlines and parses each piece, so the n-th element answers the script's
// n-th printing command. Empty output gives an empty vector. A line that is not JSON, a blank one
// included, throws and fails the test.
std::vector<nlohmann::json> lines(const std::string& out) {
    std::vector<nlohmann::json> v;
    size_t at = 0;
    while (at < out.size()) {
        size_t nl = out.find('\n', at);
        // With no newline left, nl is npos and the count is huge, but substr stops at the end of
        // the text. For "{}\n[]" the pieces are taken at 0 and 3, then at becomes 5 and the loop
        // ends.
        v.push_back(nlohmann::json::parse(out.substr(at, nl - at)));
        at = nl == std::string::npos ? out.size() : nl + 1;
    }
    return v;
}

TEST(Headless, RunsAScriptEndToEnd) {
    HeadlessRun r = runHeadless(
        "# a new player on an English device\n"
        "start\n"
        "get AgreementPanel\n"
        "click AgreementYes\n"
        "advance 6\n"
        "advance 3\n"
        "field Money\n"
        "get FixedMoney_Text\n"
        "key Money\n"
        "key obuchDengi\n",
        "--lang en --now 2026-12-23T09:28:01");
    ASSERT_EQ(r.status, 0) << r.err;
    auto out = lines(r.out);
    // Only get, field and key print here, so ten script lines, one of them a comment, give five
    // results. The commands that act are silent when they succeed.
    ASSERT_EQ(out.size(), 5u) << r.out;
    EXPECT_EQ(out[0]["node"], "AgreementPanel");
    EXPECT_EQ(out[0]["active"], true);
    // 603 after nine seconds agrees with the 602 after eight in the kill test: one coin a second,
    // as the "1 / sec" label says. The JSON library compares numbers by value, so 603 and 603.0
    // are equal.
    EXPECT_EQ(out[1], (nlohmann::json{{"field", "Money"}, {"value", 603}}));
    EXPECT_EQ(out[2]["text"], "1 / sec");
    EXPECT_EQ(out[3], (nlohmann::json{{"key", "Money"}, {"type", "float"}, {"value", 603}}));
    // A key the store does not hold is an answer, not an error: the status stays 0.
    EXPECT_EQ(out[4], (nlohmann::json{{"key", "obuchDengi"}, {"absent", true}}));
}

// Both starts happen inside one host process and share the store file. The five seconds after the
// resume earn coins that no flush writes, so the second start must find the balance of the pause.
TEST(Headless, KillLosesWhatWasNotFlushedAndTheFileHoldsOnlyFlushes) {
    const th::test::TempDir dir("th_headless_store");
    const std::string store = dir.file("save.json");
    HeadlessRun r = runHeadless(
        "set AgreementInt int 1\n"
        "start\n"
        "advance 8\n"
        "pause\n"  // flushes the balance of the last tick
        "resume\n"
        "advance 5\n"
        "kill\n"
        "start\n"
        "key Money\n",
        "--store " + store);
    ASSERT_EQ(r.status, 0) << r.err;
    auto out = lines(r.out);
    ASSERT_EQ(out.size(), 1u);
    // The key is read straight after the second start, before any time passes, so no new income
    // can hide a wrong balance.
    EXPECT_EQ(out[0]["value"], 602);
}

TEST(Headless, AdCommandsPlayTheDemonstrationNetwork) {
    // A level-up window on an Android phone; its doubling asked for three times.
    const std::string setUp =
        "set AgreementInt int 1\nset LvlUpInt int 49\nstart\nadvance 6\n"
        "press Buy_Button_1_0\nrelease Buy_Button_1_0\nfield MoneyKoef\n";
    // Three clicks on the same button meet three situations: no rewarded ad ready, an ad closed
    // early, and an ad watched to the end. Seven of the commands print, and out[0] to out[6]
    // follow their order.
    HeadlessRun r = runHeadless(setUp +
                                    "ad ready rewarded off\n"
                                    "click LvlUpX2Void\n"
                                    "get Nehvatka_Text\n"
                                    "ad ready all on\n"
                                    "click LvlUpX2Void\n"
                                    "dump\n"
                                    "ad close\n"
                                    "field MoneyKoef\n"
                                    "click LvlUpX2Void\n"
                                    "field Zvuk\n"
                                    "ad finish\n"
                                    "field MoneyKoef\n"
                                    "field Zvuk\n",
                                "--platform android");
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<nlohmann::json> out = lines(r.out);
    ASSERT_EQ(out.size(), 7u) << r.out;
    // The prize is taken from the game instead of being written here, so the later checks compare
    // with it: unchanged after the early close, twice as much after the finish.
    const double reward = out[0]["value"].get<double>();
    EXPECT_EQ(out[1]["text"], "Wait for the ad to load");
    const nlohmann::json& ads = out[2]["ads"];
    EXPECT_EQ(ads["initialised"], true);
    EXPECT_EQ(ads["onScreen"]["type"], "rewarded");
    // No advance stands between the click and the dump, so the countdown is still at its full
    // length.
    EXPECT_EQ(ads["onScreen"]["secondsLeft"], 5);
    // The script had just made every type ready, so this false comes from the ad on screen and not
    // from the earlier "off".
    EXPECT_EQ(ads["interstitial"]["ready"], false) << "one ad on screen at a time";
    EXPECT_EQ(out[2]["fields"]["Zvuk"], 0);
    EXPECT_EQ(out[3]["value"].get<double>(), reward) << "closed early: nothing";
    // Read during the second ad. Zvuk is 0 while an ad is up, and the last line shows it back at 1
    // after the finish.
    EXPECT_EQ(out[4]["value"], 0);
    EXPECT_EQ(out[5]["value"].get<double>(), 2 * reward) << "watched to the end: doubled";
    EXPECT_EQ(out[6]["value"], 1);

    // On a desktop ("other") the game never initialises the network.
    r = runHeadless("set AgreementInt int 1\nstart\nadvance 6\ndump\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(lines(r.out)[0]["ads"]["initialised"], false);
}

TEST(Headless, TheWallClockKeepsExactTimeAtEveryFrameRate) {
    // Frames of 1/7 or 1/30 second have no exact binary value, so a clock that merely added them
    // up could drift across a second and change the stamp. The rates run from one long frame a
    // second to a thousand short ones.
    for (int fps : {1, 7, 24, 30, 60, 144, 1000}) {
        HeadlessRun r = runHeadless(
            "set AgreementInt int 1\n"
            "start\n"
            "advance 8\n"
            "key LastSession\n"  // stamped by the income tick at eight seconds
            "pause\n"
            "advance 100\n"  // suspended: only the wall clock moves
            "resume\n"
            "clock +3600.75\n"
            "clock -0.75\n"
            "advance 5\n"
            "key LastSession\n",
            "--now 2026-12-23T09:28:01 --fps " + std::to_string(fps));
        ASSERT_EQ(r.status, 0) << fps << ": " << r.err;
        auto out = lines(r.out);
        ASSERT_EQ(out.size(), 2u) << fps << ": " << r.out;
        // 09:28:01 plus the eight seconds advanced.
        EXPECT_EQ(out[0]["value"], "12/23/2026 9:28:09 AM") << fps;
        // 8 + 100 + 3600 + 5 seconds; the last tick falls in the last frame.
        EXPECT_EQ(out[1]["value"], "12/23/2026 10:29:54 AM") << fps;
    }
}

// A player past the tutorial, with consent given, after the loading screen: four lines.
const std::string kPlaying = "set AgreementInt int 1\nset ObuchClick int 50\nstart\nadvance 6\n";

TEST(Headless, ErrorsNameTheLine) {
    struct Case {
        std::string script;
        const char* message;
        // The default lets a row leave its options out. Only the rows that need an ad on screen
        // give a platform, because the desktop game never initialises the network.
        std::string options = "";
    };
    // The number rows probe the edges. 604800.5 and 36288001 lie just past their limits, so a
    // check that dropped the fraction or allowed one more would show. The twenty nines do not fit
    // in 64 bits and must be refused, not wrapped round. 1e9 is no integer to frames, though
    // advance does read 1e19 as a number and refuses it for its size.
    const Case cases[] = {
        {"start\nfly away\n", "line 2: unknown command 'fly'"},
        {"start\n\n# note\nget NoSuchNode\n", "line 4: unknown node 'NoSuchNode'"},
        {"start\nclick NoSuchOperation\n", "line 2: unknown operation 'NoSuchOperation'"},
        {"start\nfield NoSuchField\n", "line 2: unknown field 'NoSuchField'"},
        {"advance 1\n", "line 1: no game is running"},
        {"start\nadvance soon\n", "line 2: advance needs a non-negative number"},
        {"set Money float many\n", "line 1: set float needs a number"},
        {"start\nad finish\n", "line 2: ad finish: no ad is on screen"},
        {"ad close\n", "line 1: ad close: no ad is on screen"},
        {"ad ready banner on\n", "line 1: ad ready needs rewarded, interstitial or all"},
        {"ad ready all maybe\n", "line 1: ad ready needs on or off"},
        {"ad play\n", "line 1: usage: ad ready"},
        {"start\nadvance 1e19\n", "line 2: advance runs at most 604800 seconds"},
        {"start\nadvance 604800.5\n", "line 2: advance runs at most 604800 seconds"},
        {"start\nadvance nan\n", "line 2: advance needs a non-negative number"},
        {"start\nadvance -1\n", "line 2: advance needs a non-negative number"},
        {"start\nadvance inf\n", "line 2: advance needs a non-negative number"},
        {"start\nframes 36288001\n", "line 2: frames runs at most 36288000 frames"},
        {"start\nframes 1e9\n", "line 2: frames needs a non-negative integer"},
        {"start\nframes -5\n", "line 2: frames needs a non-negative integer"},
        {"start\nframes 99999999999999999999\n", "line 2: frames needs a non-negative integer"},
        {"start\nclock +1e300\n", "line 2: clock moves at most 3155760000 seconds"},
        // Only what a player could press now: not inside a closed window, nor under an open one,
        // the wheel's blocker or the loading screen.
        {"start\ntap LvlUpCloseButton\n",
         "line 2: LvlUpCloseButton cannot be pressed now (its window LvlUpMenuAnimator is closed)"},
        {"set AgreementInt int 1\nset ObuchClick int 50\nstart\ntap x2Button\n",
         "line 4: x2Button cannot be pressed now (under the open LoadingMenu)"},
        {kPlaying + "click RuletkaOpen\ntap x2Button\n",
         "line 6: x2Button cannot be pressed now (under the open RuletkaMenuAnimator)"},
        {kPlaying + "click RuletkaOpen\npress Buy_Button_1_0\n",
         "line 6: Buy_Button_1_0 cannot be pressed now (under the open RuletkaMenuAnimator)"},
        {kPlaying + "tap RuletkaButton\ntap FreeSpinButton\nadvance 1\ntap FreeSpinButton\n",
         "line 8: FreeSpinButton cannot be pressed now (under the open Spin_UI_Blocker)"},
        {kPlaying + "tap RuletkaButton\ntap FreeSpinButton\nadvance 5\ntap FreeSpinButton\n",
         "line 8: FreeSpinButton cannot be pressed now (its window RuletkaMenuAnimator is closed)"},
        // Shown, but not for pressing: the selector of the house on screen, the tap control while
        // the auto-tapper runs.
        {kPlaying + "tap House1Button\n", "line 5: House1Button cannot be pressed now (not interactable)"},
        {"set zDADTF int 30\n" + kPlaying + "advance 1\ntap TapButton\n",
         "line 7: TapButton cannot be pressed now (its button is switched off)"},
        {"set zDADTF int 30\n" + kPlaying + "advance 1\npress TapButton\n",
         "line 7: TapButton cannot be pressed now (its button is switched off)"},
        // Nothing under a full-screen ad: an interstitial after a window closes, a rewarded video.
        {kPlaying + "advance 40\ntap SettingsButton\ntap SettingsCloseButton\ntap RuletkaButton\n",
         "line 8: RuletkaButton cannot be pressed now (under the full-screen interstitial ad)", "--platform android"},
        {kPlaying + "advance 1\ntap x2Button\ntap DoubleMoneyAdsButton\npress Buy_Button_1_0\n",
         "line 8: Buy_Button_1_0 cannot be pressed now (under the full-screen rewarded ad)", "--platform android"},
        {kPlaying + "advance 1\ntap x2Button\ntap DoubleMoneyAdsButton\ntap DoubleMoneyCloseButton\n",
         "line 8: DoubleMoneyCloseButton cannot be pressed now (under the full-screen rewarded ad)",
         "--platform android"},
    };
    for (const Case& c : cases) {
        HeadlessRun r = runHeadless(c.script, c.options);
        EXPECT_NE(r.status, 0) << c.script;
        // A search, not an equality: stderr may hold other text, and some rows give only the start
        // of the message.
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.script << " -> " << r.err;
    }
}

// Neither path can take an ordinary save file. The run must go on after the first failed save,
// report the next one as well, and end with a status of its own.
TEST(Headless, AFailedSaveIsReportedAndAnUnsavedEndIsNotSuccess) {
    const th::test::TempDir dir("th_headless_refused");
    const std::string base = dir.file("save");
    struct Case {
        const char* what;
        std::string path;
        // A plain function pointer is enough, because the lambdas below capture nothing.
        bool (*make)(const std::string&);
        const char* kind;
    };
    // The FIFO is the harsher case: opening one normally waits for the other end, so a host that
    // simply opened its save path could hang here instead of failing.
    const Case cases[] = {
        {"a folder", base + "_dir", [](const std::string& p) { return ::mkdir(p.c_str(), 0755) == 0; }, "a directory"},
        {"a FIFO", base + "_fifo", [](const std::string& p) { return ::mkfifo(p.c_str(), 0644) == 0; }, "a FIFO"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.make(c.path));
        HeadlessRun r =
            runHeadless("set AgreementInt int 1\nstart\nadvance 7\npause\nresume\nquit\n", "--store " + c.path);
        // Status 3 tells an unsaved end from a script error, which gives 1 in the test of repeated
        // node names.
        EXPECT_EQ(r.status, 3) << r.err;
        EXPECT_NE(r.err.find("notice: The save path was refused"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(std::string("line 4: save failed: ") + c.path + " is " + c.kind), std::string::npos)
            << r.err;
        EXPECT_NE(r.err.find("line 6: save failed"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("the progress of this run is not saved"), std::string::npos) << r.err;
    }
}

// The long run the browser test also plays through the page: the hash it prints must not depend
// on the frame rate (the page's own hash is compared with this host's in the browser test).
TEST(Headless, LongRunHashIsTheSameAtEveryExactFrameRate) {
    std::ifstream f(std::string(TH_SOURCE_DIR) + "/tests/hosts/long_run.script");
    std::string script(std::istreambuf_iterator<char>(f), {});
    // Also catches a script file that could not be opened, which would read as an empty string.
    ASSERT_NE(script.find("hash"), std::string::npos);
    // Appended after the script's last line, so that file must end in a newline. With the hash
    // these make the three lines of output expected below.
    script += "field Lvl\nfield Build_1_Class_Box.0.BuildIndex\n";
    const std::string options = "--seed 7 --lang en --platform android --screen 1170x2532 --now 2026-01-01T12:00:00";
    // A frame of 1/64 or 1/32 second is exact in binary, so sums of frames carry no rounding and
    // both runs reach the same moments.
    HeadlessRun a = runHeadless(script, options + " --fps 64");
    HeadlessRun b = runHeadless(script, options + " --fps 32");
    // The balance simulator's form: the coarsest exact frame rate for the script's half seconds,
    // without the motion only a screen shows. Every saved value must come out the same.
    HeadlessRun c = runHeadless(script, options + " --fps 2 --motion off");
    ASSERT_EQ(a.status, 0) << a.err;
    ASSERT_EQ(b.status, 0) << b.err;
    ASSERT_EQ(c.status, 0) << c.err;
    auto ra = lines(a.out), rb = lines(b.out), rc = lines(c.out);
    ASSERT_EQ(ra.size(), 3u) << a.out;
    EXPECT_EQ(ra[0]["hash"].get<std::string>().size(), 16u);
    EXPECT_EQ(ra[0], rb[0]);
    // Stricter than the line above: the level and the building index must agree too, not only the
    // hash.
    EXPECT_EQ(ra, rc);
    // A game that stood still would also give equal hashes, so this check and the next prove that
    // the run made progress.
    EXPECT_GE(ra[1]["value"].get<int>(), 2) << "the run should reach a level-up";
    EXPECT_GT(ra[2]["value"].get<int>(), 0);
}

}  // namespace

namespace {

// The README's example, run as it stands: every query line's comment shows (some of) the JSON
// it prints, so the figures in the documentation cannot drift from the game.
TEST(Headless, TheReadmeExamplePrintsWhatItShows) {
    std::ifstream f(std::string(TH_SOURCE_DIR) + "/README.md");
    const std::string readme(std::istreambuf_iterator<char>(f), {});
    const std::string open = "./headless <<'END'\n";
    const size_t from = readme.find(open);
    ASSERT_NE(from, std::string::npos) << "the README lost its headless example";
    const size_t to = readme.find("\nEND\n", from);
    ASSERT_NE(to, std::string::npos);
    // The text starts after the opening line, and the + 1 keeps the newline before END. Every line
    // of the script therefore ends in a newline, which the loop below relies on: without one, nl +
    // 1 would wrap to 0 and start over.
    const std::string script = readme.substr(from + open.size(), to - from - open.size() + 1);

    std::vector<nlohmann::json> expected;
    for (size_t at = 0; at < script.size();) {
        const size_t nl = script.find('\n', at);
        const std::string line = script.substr(at, nl - at);
        at = nl + 1;
        const size_t hash = line.find("# {");
        if (hash == std::string::npos) continue;
        // Skips "# " and keeps the brace. The dots go together with their comma, so {"a": 1, ...,
        // "b": 2} becomes valid JSON. Dots as the last member have no comma after them, would
        // stay, and would make the parse throw.
        std::string shown = line.substr(hash + 2);
        // "..." stands for members the example leaves out.
        for (size_t dots; (dots = shown.find("...,")) != std::string::npos;) shown.erase(dots, 4);
        expected.push_back(nlohmann::json::parse(shown));
    }
    ASSERT_FALSE(expected.empty());

    // Runs with the comments still in place, so the host has to accept a comment after a command.
    HeadlessRun r = runHeadless(script);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<nlohmann::json> printed = lines(r.out);
    // Works both ways: a query in the example without its JSON comment fails here, as does a
    // comment on a line that prints nothing.
    ASSERT_EQ(printed.size(), expected.size()) << r.out;
    for (size_t i = 0; i < expected.size(); ++i)
        for (const auto& [member, value] : expected[i].items())
            EXPECT_EQ(printed[i].value(member, nlohmann::json()), value) << "line " << i << ": " << printed[i].dump();
}

TEST(Headless, RepeatedNodeNamesAreNamedByPath) {
    HeadlessRun r = runHeadless("set AgreementInt int 1\nset ObuchClick int 50\nstart\nget House2/G0\nget G0\n");
    EXPECT_EQ(r.status, 1);
    ASSERT_EQ(lines(r.out).size(), 1u) << r.out;
    EXPECT_EQ(lines(r.out)[0]["node"], "G0");
    EXPECT_NE(r.err.find("line 5: node name 'G0' is ambiguous: "), std::string::npos) << r.err;
    // The closing bracket is left out on purpose of the match, so the list may name further paths.
    EXPECT_NE(r.err.find("name one by its path (House1/G0, House2/G0"), std::string::npos) << r.err;

    // A floating tap label is spawned: the field names it by the path that reaches it.
    r = runHeadless(
        "set AgreementInt int 1\nset ObuchClick int 50\nstart\nadvance 6\nfield TapText\nclick TapVoid\nfield "
        "TapText\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const auto out = lines(r.out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_TRUE(out[0]["value"].is_null());
    ASSERT_TRUE(out[1]["value"].is_string()) << out[1].dump();
    const std::string path = out[1]["value"];
    // A second process replays the same steps up to the click, so the path printed by the first
    // run must lead to the new label here as well. This holds only while the game names spawned
    // nodes the same way in each run.
    r = runHeadless("set AgreementInt int 1\nset ObuchClick int 50\nstart\nadvance 6\nclick TapVoid\nget " + path +
                    "\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(lines(r.out)[0]["text"], "100");
}

}  // namespace
