// The headless host end to end: a script in, JSON lines out, errors with their line numbers.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

namespace {

struct HeadlessRun {
    int status = -1;
    std::string out;
    std::string err;
};

HeadlessRun runHeadless(const std::string& script, const std::string& options = "") {
    static int n = 0;
    // CTest runs cases in parallel processes: the pid keeps their files apart.
    std::string base = ::testing::TempDir() + "headless_" + std::to_string(getpid()) + "_" + std::to_string(++n);
    { std::ofstream(base + ".in") << script; }
    std::string cmd = std::string(TH_HEADLESS) + " " + options + " < " + base + ".in > " + base + ".out 2> " + base + ".err";
    HeadlessRun r;
    int raw = std::system(cmd.c_str());
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    auto slurp = [](const std::string& path) {
        std::ifstream f(path);
        return std::string(std::istreambuf_iterator<char>(f), {});
    };
    r.out = slurp(base + ".out");
    r.err = slurp(base + ".err");
    return r;
}

std::vector<nlohmann::json> lines(const std::string& out) {
    std::vector<nlohmann::json> v;
    size_t at = 0;
    while (at < out.size()) {
        size_t nl = out.find('\n', at);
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
    ASSERT_EQ(out.size(), 5u) << r.out;
    EXPECT_EQ(out[0]["node"], "AgreementPanel");
    EXPECT_EQ(out[0]["active"], true);
    EXPECT_EQ(out[1], (nlohmann::json{{"field", "Money"}, {"value", 603}}));
    EXPECT_EQ(out[2]["text"], "1 / sec");
    EXPECT_EQ(out[3], (nlohmann::json{{"key", "Money"}, {"type", "float"}, {"value", 603}}));
    EXPECT_EQ(out[4], (nlohmann::json{{"key", "obuchDengi"}, {"absent", true}}));
}

TEST(Headless, KillLosesWhatWasNotFlushedAndTheFileHoldsOnlyFlushes) {
    std::string store = ::testing::TempDir() + "headless_store_" + std::to_string(getpid()) + ".json";
    std::remove(store.c_str());
    HeadlessRun r = runHeadless(
        "set AgreementInt int 1\n"
        "start\n"
        "advance 8\n"
        "pause\n"          // flushes the balance of the last tick
        "resume\n"
        "advance 5\n"
        "kill\n"
        "start\n"
        "key Money\n",
        "--store " + store);
    ASSERT_EQ(r.status, 0) << r.err;
    auto out = lines(r.out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0]["value"], 602);
    std::remove(store.c_str());
}

TEST(Headless, TheWallClockKeepsExactTimeAtEveryFrameRate) {
    for (int fps : {1, 7, 24, 30, 60, 144, 1000}) {
        HeadlessRun r = runHeadless(
            "set AgreementInt int 1\n"
            "start\n"
            "advance 8\n"
            "key LastSession\n"  // stamped by the income tick at eight seconds
            "pause\n"
            "advance 100\n"      // suspended: only the wall clock moves
            "resume\n"
            "clock +3600.75\n"
            "clock -0.75\n"
            "advance 5\n"
            "key LastSession\n",
            "--now 2026-12-23T09:28:01 --fps " + std::to_string(fps));
        ASSERT_EQ(r.status, 0) << fps << ": " << r.err;
        auto out = lines(r.out);
        ASSERT_EQ(out.size(), 2u) << fps << ": " << r.out;
        EXPECT_EQ(out[0]["value"], "12/23/2026 9:28:09 AM") << fps;
        // 8 + 100 + 3600 + 5 seconds; the last tick falls in the last frame.
        EXPECT_EQ(out[1]["value"], "12/23/2026 10:29:54 AM") << fps;
    }
}

TEST(Headless, ErrorsNameTheLine) {
    struct Case {
        const char* script;
        const char* message;
    };
    const Case cases[] = {
        {"start\nfly away\n", "line 2: unknown command 'fly'"},
        {"start\n\n# note\nget NoSuchNode\n", "line 4: unknown node 'NoSuchNode'"},
        {"start\nclick NoSuchOperation\n", "line 2: unknown operation 'NoSuchOperation'"},
        {"start\nfield NoSuchField\n", "line 2: unknown field 'NoSuchField'"},
        {"advance 1\n", "line 1: no game is running"},
        {"start\nadvance soon\n", "line 2: advance needs a non-negative number"},
        {"set Money float many\n", "line 1: set float needs a number"},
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
    };
    for (const Case& c : cases) {
        HeadlessRun r = runHeadless(c.script);
        EXPECT_NE(r.status, 0) << c.script;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.script << " -> " << r.err;
    }
}

}  // namespace
