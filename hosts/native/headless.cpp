// The headless host: runs the real game on a content directory in virtual time, driven by a
// script on standard input, one command a line, printing one JSON object per query.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/app.hpp"
#include "platform/clock.hpp"
#include "platform/content.hpp"
#include "platform/demo_ads.hpp"
#include "platform/scene_json.hpp"
#include "platform/services.hpp"
#include "platform/snapshot_hash.hpp"
#include "platform/store.hpp"

namespace th {
namespace {

using nlohmann::json;

// Feeds each line of the script through Host::command, which acts on the store, the manual clock,
// the ad network or the running App and prints what a query asks for. At most one App exists at a
// time: start creates it, quit, kill and restart end it, and the store is reopened after each end
// while the clock and the chosen ad fill carry on. After every command the store's flush counters
// are compared with those last seen. The exit code is 0 for success, 1 for a failed command or
// content, 2 for bad options and 3 for progress left unsaved.
const char* kUsage =
    "usage: headless [--content DIR] [--store FILE] [--seed N] [--lang CODE]\n"
    "                [--platform android|ios|other] [--screen WxH] [--now YYYY-MM-DDTHH:MM:SS] [--fps N]\n"
    "                [--motion on|off] < script\n";

// The most one `advance` line may run: a week of game time, so a simulated week is one line
// and a mistyped exponent is an error instead of hours of frames (or none, past the int range).
constexpr long long kMaxAdvanceSeconds = 7 * 86400;
// The most one `clock` line may move the wall clock: a hundred years either way.
constexpr long long kMaxClockSeconds = 36525LL * 86400;

// The defaults are fixed values, the start time and the seed included, so a script run without
// options starts from the same state each time. An empty storePath keeps the save in memory.
struct Options {
    std::string content = std::string(TH_SOURCE_DIR) + "/content/game";
    std::string storePath;
    uint64_t seed = 1;
    SystemInfo system;
    DateTime now{2026, 1, 1, 12, 0, 0};
    int fps = 60;
    bool motion = true;  // off: the balance simulator leaves out the motion only a screen shows
};

// Takes the whole string or nothing: "12" gives 12, while "12x" and "" are refused. errno is
// cleared first because strtoll sets it on overflow but never resets it. out may be overwritten
// even when the result is false.
bool parseInt(const std::string& s, long long& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtoll(s.c_str(), &end, 10);
    return errno == 0 && end && *end == '\0';
}

// Takes every form strtod knows, such as "1.5" or "1e3", but the whole string must be used up.
// "inf", "nan" and an overflow such as "1e999" end in a value that is not finite and are refused.
bool parseNumber(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return end && *end == '\0' && std::isfinite(out);
}

// Reads the arguments in pairs of name and value; a repeated option keeps its last value. On
// false, error says why, and the options before the bad one are already written into o.
bool parseOptions(int argc, char** argv, Options& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Seen only where an option name is expected: in "--lang --help" the second word is taken
        // as the language. Leaves the process at once, before any content is read.
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            std::exit(0);
        }
        // Checked before the value is taken, so argv[++i] below stays within argc.
        if (i + 1 >= argc) {
            error = "option " + a + " needs a value";
            return false;
        }
        std::string v = argv[++i];
        long long n = 0;
        if (a == "--content") {
            o.content = v;
        } else if (a == "--store") {
            o.storePath = v;
        } else if (a == "--seed") {
            // The comma operator sets error and then returns false; the same form is used for
            // errors throughout this host.
            if (!parseInt(v, n) || n < 0) return error = "--seed needs a non-negative integer", false;
            o.seed = static_cast<uint64_t>(n);
        } else if (a == "--lang") {
            o.system.language = v;
        } else if (a == "--platform") {
            if (v == "android") o.system.platform = PlatformKind::Android;
            else if (v == "ios") o.system.platform = PlatformKind::Ios;
            else if (v == "other") o.system.platform = PlatformKind::Other;
            else return error = "--platform must be android, ios or other", false;
        } else if (a == "--screen") {
            // Split at the first 'x': "1080x1920" gives 1080 and 1920. A second 'x' stays in the
            // height, which parseInt then refuses.
            size_t x = v.find('x');
            long long w = 0, h = 0;
            if (x == std::string::npos || !parseInt(v.substr(0, x), w) || !parseInt(v.substr(x + 1), h) || w <= 0 ||
                h <= 0)
                return error = "--screen needs WIDTHxHEIGHT in pixels", false;
            o.system.screenWidth = static_cast<int>(w);
            o.system.screenHeight = static_cast<int>(h);
        } else if (a == "--now") {
            auto t = parseIsoDateTime(v);
            if (!t) return error = "--now needs YYYY-MM-DDTHH:MM:SS", false;
            o.now = *t;
        } else if (a == "--fps") {
            // At least 1 keeps the frame length 1 / fps finite; at most 1000 keeps the longest
            // line at 604800 * 1000 = 604,800,000 frames.
            if (!parseInt(v, n) || n < 1 || n > 1000) return error = "--fps needs an integer from 1 to 1000", false;
            o.fps = static_cast<int>(n);
        } else if (a == "--motion") {
            if (v != "on" && v != "off") return error = "--motion must be on or off", false;
            o.motion = v == "on";
        } else {
            error = "unknown option " + a;
            return false;
        }
    }
    return true;
}

// Owns everything a run borrows: the clock, the content, the stores, the ad network and the
// recorders of haptics and links. The App gets plain pointers to them, so it has to be gone before
// any of them is replaced.
class Host {
public:
    // The clock starts from opt_.now, not o.now, since o has been moved from by then; this relies
    // on opt_ being declared before clock_.
    explicit Host(Options o) : opt_(std::move(o)), clock_(opt_.now) {}

    // On false the store was never opened and store_ is still null, so run must not be called.
    bool init(std::string& error) {
        if (!readContent(opt_.content, content_, error)) return false;
        reopenStore();
        return true;
    }

    // Runs the script; returns the process exit code.
    int run(std::istream& in) {
        std::string line;
        // Stops at the first command that fails. Blank and comment lines count too, so the number
        // in a message is the line's place in the script.
        while (std::getline(in, line)) {
            ++lineNo_;
            std::vector<std::string> w = words(line);
            if (w.empty()) continue;
            std::string error;
            const bool ok = command(w, error);
            // Comes before the check of ok, so a failed save is reported even when the same
            // command also fails.
            reportSaving();
            if (!ok) {
                // Query results are pushed out first, so they come before the error when both
                // streams go to one place.
                std::fflush(stdout);
                std::fprintf(stderr, "line %d: %s\n", lineNo_, error.c_str());
                return 1;
            }
        }
        if (unsaved_) {
            // The script ends with progress that never reached the save: a caller must not
            // take that for success.
            std::fprintf(stderr, "headless: the progress of this run is not saved (%s)\n", unsavedError_.c_str());
            return 3;
        }
        return 0;
    }

private:
    static std::vector<std::string> words(const std::string& line) {
        // Everything from the first '#' is dropped, even inside a word, so a value given to set
        // cannot hold one. Without a '#', find gives npos and the whole line is kept.
        std::string s = line.substr(0, line.find('#'));
        std::istringstream is(s);
        std::vector<std::string> out;
        for (std::string w; is >> w;) out.push_back(w);
        return out;
    }

    void print(const json& j) { std::fputs((j.dump() + "\n").c_str(), stdout); }

    // Prints every failed flush of the store since the last look, and remembers whether the
    // latest flush left the progress unsaved.
    void reportSaving() {
        if (!store_) return;
        const uint64_t failed = store_->failedFlushes(), done = store_->flushes();
        // However many flushes failed since the last look, one line is printed, with the store's
        // last error.
        if (failed != seenFailed_) {
            std::fflush(stdout);
            std::fprintf(stderr, "line %d: save failed: %s\n", lineNo_, store_->lastError().c_str());
        }
        // The verdict changes only when a counter has moved. Progress that one run failed to save
        // therefore still decides the exit code after a restart, until a later flush replaces the
        // verdict.
        if (failed != seenFailed_ || done != seenDone_) {
            unsaved_ = store_->failing();
            unsavedError_ = store_->lastError();
        }
        seenFailed_ = failed;
        seenDone_ = done;
    }

    // Marks the border between two runs. The old store gets a last look before its counters are
    // lost; on the first call there is none and reportSaving returns at once. No App may be alive
    // here, as it would still hold the old store.
    void reopenStore() {
        reportSaving();
        seenFailed_ = seenDone_ = 0;
        if (opt_.storePath.empty()) {
            // One in-memory store serves all the runs, so its counters go on from run to run. They
            // are taken as already seen below, or old failures would be reported again.
            if (!memory_) memory_ = std::make_unique<KillableStore>();
            memory_->kill();
            store_ = memory_.get();
            seenFailed_ = memory_->failedFlushes();
            seenDone_ = memory_->flushes();
        } else {
            file_ = std::make_unique<FileStore>(opt_.storePath);
            if (!file_->notice().empty()) std::fprintf(stderr, "notice: %s\n", file_->notice().c_str());
            store_ = file_.get();
        }
    }

    bool needRun(std::string& error) {
        if (app_) return true;
        error = "no game is running: use start first";
        return false;
    }

    // Leaves no half-started run in app_: when App::create fails, app_ is null and error holds its
    // reason.
    bool startRun(std::string& error) {
        if (app_) return error = "a game is already running (use restart, quit or kill)", false;
        Platform p;
        p.store = store_;
        p.clock = &clock_;
        p.haptics = &haptics_;
        p.links = &links_;
        // A new run is a new launch: the network starts uninitialised, with the fill set so far.
        ads_ = std::make_unique<DemoAdNetwork>(adConfig_);
        p.ads = ads_.get();
        p.system = opt_.system;
        // Each run gets its own seed, in a fixed order: with --seed 5 the first start uses 5, the
        // next 6, then 7.
        p.seed = opt_.seed + runs_++;
        app_ = App::create(content_, p, error);
        if (!app_) return false;
        // Set before start(), so that the start itself already runs with the choice made by
        // --motion.
        app_->showsMotion = opt_.motion;
        app_->start();
        return true;
    }

    // The order matters: the App goes first because it listens to the network and holds the store,
    // then the network, and only then is the store reopened.
    void endRun() {
        app_.reset();
        ads_.reset();
        reopenStore();
    }

    // Runs n frames of equal length. The clock moves before each frame, so the game sees the wall
    // time at the frame's end. Needs a running App; the callers check for it.
    void frames(long long n) {
        const double dt = 1.0 / opt_.fps;
        for (long long i = 0; i < n; ++i) {
            clock_.advanceFrames(1, opt_.fps);
            app_->frame(dt);
            // No renderer here: drop the frame's changes, which also lets removed nodes' slots
            // be reused (a long run spawns an effect node for every piece built).
            app_->scene().drainChanges();
        }
    }

    // An empty result means either that the word is absent or that it is not an int. Only error
    // tells the two apart, so it must be empty on entry and tested afterwards.
    std::optional<int> optionalInt(const std::vector<std::string>& w, size_t i, std::string& error) {
        if (w.size() <= i) return std::nullopt;
        long long n = 0;
        if (!parseInt(w[i], n) || n < INT32_MIN || n > INT32_MAX) {
            error = "'" + w[i] + "' is not an int";
            return std::nullopt;
        }
        return static_cast<int>(n);
    }

    // Press and release may leave out X and Y and then use the platform's present pointer
    // position; a drag must name both. "drag NODE 10 20" is four words, and a lone X, making
    // three, is refused for every kind.
    bool pointer(const std::vector<std::string>& w, PointerKind kind, std::string& error) {
        if (!needRun(error)) return false;
        bool needXY = kind == PointerKind::Drag;
        if (w.size() != 2 && w.size() != 4) return error = w[0] + " needs NODE" + (needXY ? " X Y" : " [X Y]"), false;
        if (needXY && w.size() != 4) return error = "drag needs NODE X Y", false;
        float x = app_->platform().pointerX, y = app_->platform().pointerY;
        if (w.size() == 4) {
            double dx = 0, dy = 0;
            if (!parseNumber(w[2], dx) || !parseNumber(w[3], dy)) return error = "X and Y must be numbers", false;
            x = static_cast<float>(dx);
            y = static_cast<float>(dy);
        }
        NodeId id = app_->resolveNode(w[1], error);
        if (!id.valid()) return false;
        // A hold starts only where a player could press; its release and drags always arrive.
        if (kind == PointerKind::Press)
            if (std::string why = whyNotPressable(id, false); !why.empty())
                return error = w[1] + " cannot be pressed now (" + why + ")", false;
        return app_->pointer(id, kind, x, y, error);
    }

    // The game's press rule, and above the whole scene a full-screen ad, which the page covers
    // everything with: nothing beneath it takes a touch.
    std::string whyNotPressable(NodeId id, bool button) const {
        if (std::optional<AdType> ad = ads_ ? ads_->onScreen() : std::nullopt)
            return std::string("under the full-screen ") + adTypeName(*ad) + " ad";
        return app_->whyNotPressable(id, button);
    }

    // A missing key is reported as absent rather than with a default value. The last branch takes
    // whatever is neither int nor float as a string; a further type added to the store's values
    // would make std::get throw there.
    static json keyJson(const Store& s, const std::string& key) {
        auto it = s.values().find(key);
        if (it == s.values().end()) return json{{"key", key}, {"absent", true}};
        json j{{"key", key}};
        if (auto* i = std::get_if<int32_t>(&it->second)) j["type"] = "int", j["value"] = *i;
        else if (auto* f = std::get_if<float>(&it->second)) j["type"] = "float", j["value"] = jsonNumber(*f);
        else j["type"] = "string", j["value"] = std::get<std::string>(it->second);
        return j;
    }

    // "Build_1_Class_Box.3.Cost": a field, then members and array indices.
    std::optional<json> fieldPath(const std::string& path, std::string& error) {
        // In "Build_1_Class_Box.3.Cost" the part before the first dot is read from the App as
        // JSON; then 3 picks the array's fourth element and Cost its member. Without a dot the
        // whole field is returned.
        size_t dot = path.find('.');
        auto value = app_->field(path.substr(0, dot));
        if (!value) return error = "unknown field '" + path.substr(0, dot) + "'", std::nullopt;
        json j = json::parse(*value);
        while (dot != std::string::npos) {
            size_t next = path.find('.', dot + 1);
            std::string part = path.substr(dot + 1, next == std::string::npos ? std::string::npos : next - dot - 1);
            long long idx = 0;
            // A number is an index only in an array; in an object the same text is looked up as a
            // member's name.
            if (j.is_array() && parseInt(part, idx)) {
                if (idx < 0 || static_cast<size_t>(idx) >= j.size())
                    return error = "index " + part + " is out of range in '" + path + "'", std::nullopt;
                // Assigning a part of j to j itself works because json's assignment takes its
                // argument by value: the element is copied before the old tree is released.
                j = j[static_cast<size_t>(idx)];
            } else if (j.is_object() && j.contains(part)) {
                j = j[part];
            } else {
                return error = "'" + path + "' has no member '" + part + "'", std::nullopt;
            }
            dot = next;
        }
        return j;
    }

    // The demonstration network's side: which types can be shown, and the player's answer to
    // the ad on screen.
    bool adCommand(const std::vector<std::string>& w, std::string& error) {
        const char* usage = "usage: ad ready rewarded|interstitial|all on|off, ad finish, ad close or ad fail";
        if (w.size() == 4 && w[1] == "ready") {
            const std::string& type = w[2];
            if (type != "rewarded" && type != "interstitial" && type != "all")
                return error = "ad ready needs rewarded, interstitial or all", false;
            if (w[3] != "on" && w[3] != "off") return error = "ad ready needs on or off", false;
            bool on = w[3] == "on";
            for (AdType t : {AdType::Interstitial, AdType::RewardedVideo}) {
                if (type != "all" && type != adTypeName(t)) continue;
                // Kept in the configuration for the networks of later runs and also passed to the
                // present one, so "ad ready" works before start and its setting survives a
                // restart.
                adConfig_.fill[static_cast<size_t>(t)] = on;
                if (ads_) ads_->setFill(t, on);
            }
            return true;
        }
        if (w.size() == 2 && (w[1] == "finish" || w[1] == "close" || w[1] == "fail")) {
            // The network exists only during a run, so without a game these answers fail in the
            // same way as with no ad showing.
            if (!ads_ || !ads_->onScreen()) return error = "ad " + w[1] + ": no ad is on screen", false;
            if (w[1] == "finish") ads_->finish();
            else if (w[1] == "close") ads_->close();
            else ads_->fail();
            return true;
        }
        return error = usage, false;
    }

    // Expects at least one word, which run ensures by skipping empty lines. On false, error holds
    // the message; the form of a command is checked before whether a game is running.
    bool command(const std::vector<std::string>& w, std::string& error) {
        const std::string& c = w[0];
        // n counts the command word too: "advance SECONDS" is 2.
        auto arity = [&](size_t n, const char* form) {
            if (w.size() == n) return true;
            error = std::string("usage: ") + form;
            return false;
        };
        if (c == "start") {
            return arity(1, "start") && startRun(error);
        }
        if (c == "advance") {
            double s = 0;
            if (!arity(2, "advance SECONDS")) return false;
            if (!parseNumber(w[1], s) || s < 0) return error = "advance needs a non-negative number of seconds", false;
            // Checked before the conversion to frames, so the product handed to llround stays
            // small enough for its result.
            if (s > static_cast<double>(kMaxAdvanceSeconds))
                return error = "advance runs at most " + std::to_string(kMaxAdvanceSeconds) +
                               " seconds (7 days) a line: split a longer run over several lines",
                       false;
            if (!needRun(error)) return false;
            if (app_->paused()) {
                clock_.advance(s);  // the app is suspended: only the wall clock moves
                return true;
            }
            // Rounded to whole frames for each line on its own: at 60 fps, 0.01 seconds is 0.6 and
            // runs one frame, while 0.005 is 0.3 and runs none.
            frames(std::llround(s * opt_.fps));
            return true;
        }
        if (c == "frames") {
            long long n = 0;
            if (!arity(2, "frames N")) return false;
            if (!parseInt(w[1], n) || n < 0) return error = "frames needs a non-negative integer", false;
            const long long most = kMaxAdvanceSeconds * opt_.fps;
            if (n > most)
                return error = "frames runs at most " + std::to_string(most) +
                               " frames (7 days at --fps) a line: split a longer run over several lines",
                       false;
            if (!needRun(error)) return false;
            // While paused this does nothing at all, not even to the clock, unlike advance, which
            // still moves the wall time.
            if (!app_->paused()) frames(n);
            return true;
        }
        // Calls an operation by its name without asking whyNotPressable first, so the host does
        // not check here whether a player could reach it; tap does.
        if (c == "click") {
            if (w.size() < 2 || w.size() > 3) return error = "usage: click OPERATION [INT]", false;
            if (!needRun(error)) return false;
            std::optional<int> arg = optionalInt(w, 2, error);
            // Tests error rather than arg, since an empty arg is also what a click without a
            // number gives.
            if (!error.empty()) return false;
            return app_->invoke(w[1], arg, error);
        }
        if (c == "tap") {
            if (!arity(2, "tap NODE") || !needRun(error)) return false;
            NodeId id = app_->resolveNode(w[1], error);
            if (!id.valid()) return false;
            if (std::string why = whyNotPressable(id, true); !why.empty())
                return error = w[1] + " cannot be pressed now (" + why + ")", false;
            return app_->tap(id, error);
        }
        if (c == "press") return pointer(w, PointerKind::Press, error);
        if (c == "release") return pointer(w, PointerKind::Release, error);
        if (c == "drag") return pointer(w, PointerKind::Drag, error);
        if (c == "pause" || c == "resume" || c == "focus" || c == "blur") {
            if (!arity(1, c.c_str()) || !needRun(error)) return false;
            if (c == "pause") app_->pause(true);
            else if (c == "resume") app_->pause(false);
            else app_->focus(c == "focus");
            return true;
        }
        if (c == "quit" || c == "kill" || c == "restart") {
            if (!arity(1, c.c_str()) || !needRun(error)) return false;
            // kill skips App::quit, so whatever the game does on quitting, such as a last flush,
            // is left out before the App is destroyed.
            if (c != "kill") app_->quit();
            endRun();
            // For quit and kill the first part is already true and nothing starts; for restart the
            // result is that of the new run.
            return c != "restart" || startRun(error);
        }
        if (c == "clock") {
            double s = 0;
            if (!arity(2, "clock +SECONDS|-SECONDS")) return false;
            // The sign is required and strtod reads it with the number: "+3600" goes an hour
            // forward, "-3600" an hour back. words never yields an empty word, so w[1][0] exists.
            // No frames run, even with a game running.
            if ((w[1][0] != '+' && w[1][0] != '-') || !parseNumber(w[1], s))
                return error = "clock needs +SECONDS or -SECONDS", false;
            if (std::fabs(s) > static_cast<double>(kMaxClockSeconds))
                return error =
                           "clock moves at most " + std::to_string(kMaxClockSeconds) + " seconds (100 years) a line",
                       false;
            clock_.advance(s);
            return true;
        }
        if (c == "set") {
            // Three words are enough only for a string, which is then stored empty.
            if (w.size() < 4 && !(w.size() == 3 && w[2] == "string"))
                return error = "usage: set KEY int|float|string VALUE", false;
            const std::string& key = w[1];
            const std::string& type = w[2];
            if (type == "int") {
                long long n = 0;
                if (w.size() != 4 || !parseInt(w[3], n) || n < INT32_MIN || n > INT32_MAX)
                    return error = "set int needs a 32-bit integer", false;
                // Written straight to the store, with no flush here and no need for a running
                // game: a script can prepare a save before start, which then loads it.
                store_->setInt(key, static_cast<int32_t>(n));
            } else if (type == "float") {
                double d = 0;
                if (w.size() != 4 || !parseNumber(w[3], d)) return error = "set float needs a number", false;
                store_->setFloat(key, static_cast<float>(d));
            } else if (type == "string") {
                std::string v;
                // The words are joined again with one space each, so several spaces in the
                // script's value come out as one.
                for (size_t i = 3; i < w.size(); ++i) v += (i > 3 ? " " : "") + w[i];
                store_->setString(key, v);
            } else {
                return error = "set type must be int, float or string", false;
            }
            return true;
        }
        if (c == "unset") {
            if (!arity(2, "unset KEY")) return false;
            store_->remove(w[1]);
            return true;
        }
        if (c == "get") {
            if (!arity(2, "get NODE") || !needRun(error)) return false;
            NodeId id = app_->resolveNode(w[1], error);
            if (!id.valid()) return false;
            print(nodeState(app_->scene(), id));
            return true;
        }
        if (c == "field") {
            if (!arity(2, "field NAME") || !needRun(error)) return false;
            auto v = fieldPath(w[1], error);
            if (!v) return false;
            print(json{{"field", w[1]}, {"value", *v}});
            return true;
        }
        if (c == "key") {
            if (!arity(2, "key NAME")) return false;
            print(keyJson(*store_, w[1]));
            return true;
        }
        if (c == "dump") {
            if (!arity(1, "dump")) return false;
            json keys = json::object();
            // Keeps only each key's value and leaves out its type; the key command gives both.
            for (const auto& [k, v] : store_->values()) keys[k] = keyJson(*store_, k)["value"];
            json out{{"keys", keys}};
            // Fields and ads appear only during a run; between runs the dump holds just the
            // store's keys.
            if (app_) out["fields"] = json::parse(app_->allFields());
            if (ads_) out["ads"] = ads_->state();
            print(out);
            return true;
        }
        if (c == "hash") {
            if (!arity(1, "hash")) return false;
            print(json{{"hash", snapshotHash(*store_)}, {"keys", store_->values().size()}});
            return true;
        }
        if (c == "ad") return adCommand(w, error);
        error = "unknown command '" + c + "'";
        return false;
    }

    Options opt_;
    ManualClock clock_;
    RecordingHaptics haptics_;
    RecordingLinks links_;
    Content content_;
    // Members are destroyed in reverse order, so the App and the ad network below go before the
    // stores, the clock and the content they use.
    std::unique_ptr<KillableStore> memory_;
    std::unique_ptr<FileStore> file_;
    // Owns nothing: points into memory_ or file_, depending on --store, and is set again by each
    // reopenStore.
    Store* store_ = nullptr;
    // Loaded at once, so both types can be shown as soon as the game initialises the network.
    DemoAdConfig adConfig_{.loadSeconds = 0};
    std::unique_ptr<DemoAdNetwork> ads_;  // declared before the app, which listens to it
    std::unique_ptr<App> app_;
    int lineNo_ = 0;
    uint64_t runs_ = 0;
    // The store's counters at the last look; reportSaving compares against them to notice new
    // flushes.
    uint64_t seenFailed_ = 0, seenDone_ = 0;
    bool unsaved_ = false;
    std::string unsavedError_;
};

}  // namespace
}  // namespace th

// Bad options end with 2 and the usage text, unreadable content with 1; otherwise the script
// decides the code.
int main(int argc, char** argv) {
    th::Options opt;
    std::string error;
    if (!th::parseOptions(argc, argv, opt, error)) {
        std::fprintf(stderr, "headless: %s\n%s", error.c_str(), th::kUsage);
        return 2;
    }
    th::Host host(std::move(opt));
    if (!host.init(error)) {
        std::fprintf(stderr, "headless: %s\n", error.c_str());
        return 1;
    }
    return host.run(std::cin);
}
