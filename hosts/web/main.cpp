// The wasm entry the web page drives. A C ABI over th::App: the page starts the game in steps
// (th_init_begin, then th_init_step until it stops returning 3), then calls th_start, applies
// the full scene (th_full_scene_begin, th_full_scene_step, th_full_scene_message) and calls
// th_frame(dt) every animation frame, applying the change records it returns. Those are binary
// messages in wasm memory (platform/scene_wire.hpp) that the page reads in place; a returned
// message stays valid until the next call that returns one. Input names its node by slot index and generation, as the records do, so an
// event that arrives after its node was removed cannot reach a newer node in the same slot.
//
// Saves go out through hooks the page passes to the module factory: thWriteSave(text) -> bool,
// thKeepDamaged() -> bool, thRetryRead() -> bool, thNotice(text); progress texts through thCopy,
// thDownload, thGiven, thChooseFile, thKeepAside and thRestart (web/src/transfer.js).
// Status returns: 0 = done, 1 = failed, 2 = the node is gone (removed, or its slot reused),
// 3 = more steps to go; th_error() says why a call failed.
//
// Start-up: th_init_begin(save, saveLength, pack, packLength, language, platform, screenW,
// screenH, seed) checks and copies what it is given (the page may free its buffers at once) and
// returns 0, or 1. Each th_init_step() then does one bounded piece of the work (the pack's
// sections, the save, a batch of nodes, the touch rule, the binding) and returns 3 while more
// remain, 0 once the game is ready for th_start, 1 when the start failed (a step after that, or
// before any begin or after the end, fails too, saying why). th_init_stage() names the next
// step. th_init is the whole start in one call.
// Returned strings stay valid until the next call that returns a string.
#include <emscripten/emscripten.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/app.hpp"
#include "core/main_script.hpp"
#include "core/texts.hpp"
#include "platform/clock.hpp"
#include "platform/content.hpp"
#include "platform/content_pack.hpp"
#include "platform/demo_ads.hpp"
#include "platform/scene_json.hpp"
#include "platform/scene_wire.hpp"
#include "platform/services.hpp"
#include "platform/snapshot_hash.hpp"
#include "platform/store.hpp"

// clang-format off
// The page owns its storage: it hands these hooks to the module factory (see web/src/main.js),
// so it can keep one writer across tabs and report what the browser refused.
EM_JS(int, th_js_save, (const char* text, int length), {
    const write = Module['thWriteSave'];
    if (!write) return 0;
    try { return write(new TextDecoder().decode(HEAPU8.subarray(text, text + length))) ? 1 : 0; }
    catch (e) { return 0; }
});

// Keeps the save the page handed to th_init, exactly as it was read, under a key of its own
// (never over an earlier one). Returns 0 when it could not be kept, so it must not be overwritten.
EM_JS(int, th_js_keep_damaged, (), {
    const keep = Module['thKeepDamaged'];
    try { return keep && keep() ? 1 : 0; } catch (e) { return 0; }
});

// The save could not be read at start: asks the page to read it again, keeping aside a save it
// finds then. Returns 1 when the game may write from now on.
EM_JS(int, th_js_retry_read, (), {
    const retry = Module['thRetryRead'];
    try { return retry && retry() ? 1 : 0; } catch (e) { return 0; }
});

EM_JS(void, th_js_notice, (const char* text), {
    const notice = Module['thNotice'];
    try { if (notice) notice(UTF8ToString(text)); } catch (e) {}
});

// The page decides whether this device can vibrate (web/src/haptics.js); nothing comes back.
EM_JS(void, th_js_vibrate, (), {
    const vibrate = Module['thVibrate'];
    try { if (vibrate) vibrate(); } catch (e) {}
});

// A new tab that cannot reach back to the game (no opener, no referrer); only https addresses,
// checked again here, because an address such as javascript: would run code instead of a page.
EM_JS(void, th_js_open, (const char* url), {
    try {
        const u = new URL(UTF8ToString(url));
        if (u.protocol !== 'https:') return;
        window.open(u.href, '_blank', 'noopener,noreferrer');
    } catch (e) {}
});
// Progress texts: the page moves them to the clipboard, a file and back (web/src/transfer.js).
// thCopy(text) -> bool starts a copy whose outcome the page reports with SaveCopyDone.
EM_JS(int, th_js_copy, (const char* text, int length), {
    const copy = Module['thCopy'];
    try { return copy && copy(new TextDecoder().decode(HEAPU8.subarray(text, text + length))) ? 1 : 0; }
    catch (e) { return 0; }
});

EM_JS(int, th_js_download, (const char* name, const char* text, int length), {
    const download = Module['thDownload'];
    try { return download && download(UTF8ToString(name), new TextDecoder().decode(HEAPU8.subarray(text, text + length))) ? 1 : 0; }
    catch (e) { return 0; }
});

// The text the player gave, in two calls: its length in UTF-8 bytes, then the bytes.
EM_JS(int, th_js_given_length, (), {
    const given = Module['thGiven'];
    try { return given ? lengthBytesUTF8(String(given())) : 0; } catch (e) { return 0; }
});

EM_JS(void, th_js_given_copy, (char* out, int capacity), {
    const given = Module['thGiven'];
    try { stringToUTF8(given ? String(given()) : "", out, capacity); } catch (e) { HEAPU8[out] = 0; }
});

EM_JS(void, th_js_choose_file, (), {
    const choose = Module['thChooseFile'];
    try { if (choose) choose(); } catch (e) {}
});

EM_JS(int, th_js_keep_aside, (const char* text, int length), {
    const keep = Module['thKeepAside'];
    try { return keep && keep(new TextDecoder().decode(HEAPU8.subarray(text, text + length))) ? 1 : 0; }
    catch (e) { return 0; }
});

EM_JS(void, th_js_restart, (), {
    const restart = Module['thRestart'];
    try { if (restart) restart(); } catch (e) {}
});
// clang-format on

namespace {

class WebTransfer : public th::Transfer {
public:
    std::optional<bool> copy(std::string_view text) override {
        if (th_js_copy(text.data(), static_cast<int>(text.size())) != 0) return std::nullopt;
        return false;
    }
    bool download(std::string_view fileName, std::string_view text) override {
        return th_js_download(std::string(fileName).c_str(), text.data(), static_cast<int>(text.size())) != 0;
    }
    std::string given() override {
        const int n = th_js_given_length();
        if (n <= 0) return {};
        std::string out(static_cast<size_t>(n) + 1, '\0');
        th_js_given_copy(out.data(), n + 1);
        out.resize(static_cast<size_t>(n));
        return out;
    }
    void chooseFile() override { th_js_choose_file(); }
    bool keepAside(std::string_view snapshot) override {
        return th_js_keep_aside(snapshot.data(), static_cast<int>(snapshot.size())) != 0;
    }
    void restart() override { th_js_restart(); }
};

class WebHaptics : public th::Haptics {
public:
    void vibrateShort() override { th_js_vibrate(); }
};

class WebLinks : public th::Links {
public:
    void open(std::string_view url) override {
        if (th::isWebAddress(url)) th_js_open(std::string(url).c_str());
    }
};

// The device's clock; for scripted test runs a manual one that moves with game time, the way
// the headless host moves its own, so both hosts see the same dates. The manual clock counts
// whole nanoseconds, never a running float sum of frame lengths.
class HostClock : public th::Clock {
public:
    th::DateTime now() const override {
        if (!manual_) return system_.now();
        // Frame lengths such as 1/60 s are not exact in binary, so their rounded sum may fall a
        // few nanoseconds short of a whole second; a millisecond of grace reads it as that second.
        constexpr int64_t kGraceNs = 1'000'000;
        return th::DateTime::fromSeconds(start_ + (elapsedNs_ + kGraceNs) / 1'000'000'000);
    }
    void useManual(th::DateTime start) {
        manual_ = true;
        start_ = start.toSeconds();
        elapsedNs_ = 0;
    }
    void advance(double seconds) {
        if (manual_ && seconds > 0 && seconds < 1e9) elapsedNs_ += std::llround(seconds * 1e9);
    }

private:
    th::SystemClock system_;
    bool manual_ = false;
    int64_t start_ = 0;
    int64_t elapsedNs_ = 0;
};

// The game's own rule for the device language (core/texts.hpp), on the code's first two letters.
bool russian(std::string_view language) { return th::russianDevice(language.substr(0, 2)); }

// Texts the page shows around the game (before it runs, or instead of it), in both languages.
struct HostText {
    const char* key;
    const char* en;
    const char* ru;
};
constexpr HostText kHostTexts[] = {
    {"tab.elsewhere", "The game is open in another tab", "Игра открыта в другой вкладке"},
    {"tab.playHere", "Play here", "Играть здесь"},
    {"save.damagedKept", "Your saved game could not be read ({why}). It was kept aside and a new game started.",
     "Не удалось прочитать сохранённую игру ({why}). Она отложена отдельно, начата новая игра."},
    {"save.damagedNotKept",
     "Your saved game could not be read ({why}) and could not be copied aside. It stays as it is until you play: "
     "once you do, the new game is saved over it.",
     "Не удалось прочитать сохранённую игру ({why}), и её не удалось отложить. Она останется как есть, пока вы "
     "не начнёте играть: тогда новая игра будет сохранена поверх неё."},
};

std::string hostText(std::string_view key, std::string_view language, std::string_view why = {}) {
    for (const HostText& t : kHostTexts) {
        if (key != t.key) continue;
        std::string s = russian(language) ? t.ru : t.en;
        if (size_t at = s.find("{why}"); at != std::string::npos) s.replace(at, 5, why);
        return s;
    }
    return {};
}

struct Host {
    // Declared before the app, which holds pointers to them.
    std::unique_ptr<th::CallbackStore> store;
    HostClock clock;
    WebHaptics haptics;
    WebLinks links;
    WebTransfer transfer;
    th::DemoAdNetwork ads;
    // A damaged save could not be kept aside: it is not written over until the player acts.
    bool saveBlocked = false;
    std::unique_ptr<th::App> app;
};

constexpr int kDone = 0;
constexpr int kFailed = 1;
constexpr int kGone = 2;
constexpr int kMore = 3;

// A start-up under way: what th_init_begin was given, and how far the steps have come.
struct Starting {
    enum class Stage { Sections, Save, App };
    Stage stage = Stage::Sections;
    std::unique_ptr<Host> host;
    std::string pack;
    std::string save;
    int saveLength = 0;
    std::string language;
    std::string platform;
    int screenW = 0, screenH = 0, seed = 0;
    std::unique_ptr<th::PackReader> reader;
    th::Content content;
    std::unique_ptr<th::AppStartup> startup;
};

// Bytes of the pack's sections read per start-up step.
constexpr size_t kSectionBytesPerStep = 24 * 1024;

std::unique_ptr<Host> g_host;
std::unique_ptr<Starting> g_starting;
std::string g_initFailure;  // why the last start-up failed, until the next begins
std::string g_error;
std::string g_out;
std::vector<uint32_t> g_wire;  // the last change message; its capacity is kept between frames
std::unique_ptr<th::FullSceneEncoder> g_fullScene;  // writing a full scene into g_wire in parts

const char* out(const nlohmann::json& j) {
    // Replace rather than throw on a text that is not valid UTF-8: exceptions cannot cross here.
    g_out = j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return g_out.c_str();
}

const char* out(std::string s) {
    g_out = std::move(s);
    return g_out.c_str();
}

int fail(std::string message) {
    g_error = std::move(message);
    return kFailed;
}

// The player did something: from now on the game is theirs to save.
void playerActed() {
    if (g_host) g_host->saveBlocked = false;
}

th::App* ready() {
    if (!g_host || !g_host->app) {
        g_error = g_starting ? "the game is still starting (th_init_step has more to do)" : "the game is not initialised";
        return nullptr;
    }
    return g_host->app.get();
}

// The node the page names, if it is still the one the page saw; kGone otherwise.
int liveNode(const th::Scene& scene, uint32_t index, uint32_t generation, th::NodeId& id) {
    id = th::NodeId{index, generation};
    if (scene.alive(id) && !scene.isTemplate(id)) return kDone;
    g_error = "node " + std::to_string(index) + "/" + std::to_string(generation) +
              " is gone (removed, or its slot now holds a newer node)";
    return kGone;
}

const uint32_t* changeMessage(th::Scene& scene) {
    g_fullScene.reset();  // its message is overwritten
    th::encodeChanges(scene, scene.drainChanges(), g_wire);
    return g_wire.data();
}

th::PlatformKind platformKind(std::string_view name) {
    if (name == "android") return th::PlatformKind::Android;
    if (name == "ios") return th::PlatformKind::Ios;
    return th::PlatformKind::Other;
}

// The store the game writes through the page, holding the save the page read.
void loadSave(Starting& s) {
    Host* h = s.host.get();
    h->store = std::make_unique<th::CallbackStore>([h](const std::string& text) {
        if (h->saveBlocked) return false;
        return th_js_save(text.data(), static_cast<int>(text.size())) != 0;
    });
    if (s.saveLength < 0) {
        // Reading the page's storage failed: the save may be there, so it is not taken for none.
        // The game starts from the defaults, says so, and writes nothing until a read succeeds.
        h->store->guard("the saved game could not be read from the browser's storage",
                        [] { return th_js_retry_read() != 0; });
    } else if (!s.save.empty()) {
        std::string why;
        if (auto values = th::parseSnapshot(s.save, why)) {
            h->store->load(std::move(*values));
        } else {
            bool kept = th_js_keep_damaged() != 0;
            h->saveBlocked = !kept;
            th_js_notice(hostText(kept ? "save.damagedKept" : "save.damagedNotKept", s.language, why).c_str());
        }
    }
    std::string().swap(s.save);
}

th::Platform platformOf(Starting& s) {
    Host* h = s.host.get();
    th::Platform p;
    p.store = h->store.get();
    p.clock = &h->clock;
    p.haptics = &h->haptics;
    p.links = &h->links;
    p.transfer = &h->transfer;
    p.ads = &h->ads;
    p.system.platform = platformKind(s.platform);
    if (s.language.size() >= 2) p.system.language = s.language.substr(0, 2);
    if (s.screenW > 0) p.system.screenWidth = s.screenW;
    if (s.screenH > 0) p.system.screenHeight = s.screenH;
    p.seed = static_cast<uint64_t>(static_cast<uint32_t>(s.seed));
    return p;
}

}  // namespace

extern "C" {

// The save arrives with its length: a save is any text, NUL bytes included, and one that cannot be
// read is kept aside like any damaged save rather than taken for no save; a length of -1 says the
// page could not read its storage at all. The content is the pack
// the build wrote (platform/content_pack.hpp), as the page fetched it.
EMSCRIPTEN_KEEPALIVE int th_init_begin(const char* saveText, int saveLength, const char* pack, int packLength,
                                       const char* language, const char* platform, int screenW, int screenH,
                                       int seed) {
    g_host.reset();
    g_starting.reset();
    g_error.clear();
    if (!pack || packLength <= 0) {
        g_initFailure = "content: the content pack is missing";
        return fail(g_initFailure);
    }
    g_initFailure.clear();
    auto s = std::make_unique<Starting>();
    s->host = std::make_unique<Host>();
    s->pack.assign(pack, static_cast<size_t>(packLength));
    s->saveLength = saveLength;
    if (saveText && saveLength > 0) s->save.assign(saveText, static_cast<size_t>(saveLength));
    s->language = language ? language : "";
    s->platform = platform ? platform : "";
    s->screenW = screenW;
    s->screenH = screenH;
    s->seed = seed;
    g_starting = std::move(s);
    return kDone;
}

EMSCRIPTEN_KEEPALIVE int th_init_step() {
    if (!g_starting) {
        if (g_host) return fail("the start-up is complete: the game is ready");
        if (!g_initFailure.empty()) return fail("the start-up failed (" + g_initFailure + "): begin again");
        return fail("no start-up has begun: call th_init_begin first");
    }
    Starting& s = *g_starting;
    auto failed = [&](std::string why) {
        g_initFailure = why;
        g_starting.reset();
        return fail(std::move(why));
    };
    switch (s.stage) {
        case Starting::Stage::Sections: {
            std::string error;
            if (!s.reader) {
                s.reader = std::make_unique<th::PackReader>();
                // The framing check alone: the first parse also pays for the parser's first use.
                if (!s.reader->begin(s.pack, error)) return failed(error);
                return kMore;
            }
            switch (s.reader->step(kSectionBytesPerStep, s.content, error)) {
                case th::PackReader::Progress::More: return kMore;
                case th::PackReader::Progress::Failed: return failed(error);
                case th::PackReader::Progress::Done: break;
            }
            s.reader.reset();
            std::string().swap(s.pack);  // the content holds its own copy of the node trees
            s.stage = Starting::Stage::Save;
            return kMore;
        }
        case Starting::Stage::Save: {
            loadSave(s);
            s.startup = std::make_unique<th::AppStartup>(std::move(s.content), platformOf(s));
            s.stage = Starting::Stage::App;
            return kMore;
        }
        case Starting::Stage::App: {
            std::string error;
            switch (s.startup->step(error)) {
                case th::AppStartup::Progress::More: return kMore;
                case th::AppStartup::Progress::Failed:
                    return failed(error.empty() ? "the scene could not be built" : error);
                case th::AppStartup::Progress::Done: break;
            }
            s.host->app = s.startup->take(error);
            if (!s.host->app) return failed(error);
            g_host = std::move(s.host);
            g_starting.reset();
            return kDone;
        }
    }
    return failed("the start-up is in an unknown step");
}

// The step th_init_step does next ("sections", "save", then the app's: "check", "nodes",
// "touch", "bind"), or "" when no start-up is under way.
EMSCRIPTEN_KEEPALIVE const char* th_init_stage() {
    if (!g_starting) return "";
    switch (g_starting->stage) {
        case Starting::Stage::Sections: return "sections";
        case Starting::Stage::Save: return "save";
        case Starting::Stage::App: return g_starting->startup->stage();
    }
    return "";
}

EMSCRIPTEN_KEEPALIVE int th_init(const char* saveText, int saveLength, const char* pack, int packLength,
                                 const char* language, const char* platform, int screenW, int screenH, int seed) {
    int rc = th_init_begin(saveText, saveLength, pack, packLength, language, platform, screenW, screenH, seed);
    while (rc != kFailed && g_starting) rc = th_init_step();
    return rc;
}

EMSCRIPTEN_KEEPALIVE const char* th_error() { return g_error.c_str(); }

EMSCRIPTEN_KEEPALIVE void th_start() {
    if (th::App* app = ready()) app->start();
}

// The changes of the frame, as a binary message (null before th_init succeeded).
EMSCRIPTEN_KEEPALIVE const uint32_t* th_frame(double dt) {
    th::App* app = ready();
    if (!app) return nullptr;
    if (!app->paused()) g_host->clock.advance(dt);
    app->frame(dt);
    return changeMessage(app->scene());
}

// The changes since the last drain without running a frame: the page shows what an input did
// at once instead of a frame later.
EMSCRIPTEN_KEEPALIVE const uint32_t* th_changes() {
    th::App* app = ready();
    return app ? changeMessage(app->scene()) : nullptr;
}

// The whole scene as it stands, as creation records (pending change records are folded into
// it), written a part at a time so the page can hand the browser its turn between parts:
// begin, then step while it returns 3 (more to do); 0 when the message is complete
// (th_full_scene_message), 1 before th_init succeeded or when another message took its place.

EMSCRIPTEN_KEEPALIVE int th_full_scene_begin() {
    th::App* app = ready();
    if (!app) return kFailed;
    th::Scene& scene = app->scene();
    scene.drainChanges();
    g_fullScene = std::make_unique<th::FullSceneEncoder>(scene, g_wire);
    return kDone;
}

EMSCRIPTEN_KEEPALIVE int th_full_scene_step(int nodes) {
    if (!g_fullScene) return kFailed;
    if (!g_fullScene->step(nodes > 0 ? static_cast<size_t>(nodes) : 1)) return kMore;
    g_fullScene.reset();
    return kDone;
}

EMSCRIPTEN_KEEPALIVE const uint32_t* th_full_scene_message() { return g_fullScene ? nullptr : g_wire.data(); }

// The same records as JSON, for people and tests; drains nothing.
EMSCRIPTEN_KEEPALIVE const char* th_full_scene_json() {
    th::App* app = ready();
    return app ? out(th::fullSceneJson(app->scene())) : "[]";
}

EMSCRIPTEN_KEEPALIVE int th_tap(uint32_t index, uint32_t generation) {
    th::App* app = ready();
    if (!app) return kFailed;
    th::NodeId id;
    if (int rc = liveNode(app->scene(), index, generation, id); rc != kDone) return rc;
    playerActed();
    std::string error;
    return app->tap(id, error) ? kDone : fail(error);
}

EMSCRIPTEN_KEEPALIVE int th_pointer(uint32_t index, uint32_t generation, int kind, float x, float y) {
    th::App* app = ready();
    if (!app) return kFailed;
    if (kind < 0 || kind > 2) return fail("pointer kind " + std::to_string(kind));
    th::NodeId id;
    if (int rc = liveNode(app->scene(), index, generation, id); rc != kDone) return rc;
    app->platform().pointerX = x;
    app->platform().pointerY = y;
    if (kind == static_cast<int>(th::PointerKind::Press)) playerActed();
    std::string error;
    return app->pointer(id, static_cast<th::PointerKind>(kind), x, y, error) ? kDone : fail(error);
}

EMSCRIPTEN_KEEPALIVE int th_invoke(const char* op, int hasArg, int arg) {
    th::App* app = ready();
    if (!app) return 1;
    std::string error;
    std::optional<int> a;
    if (hasArg) a = arg;
    playerActed();
    return app->invoke(op ? op : "", a, error) ? 0 : fail(error);
}

// Test and debugging queries, the headless host's `get` and `field`: JSON, or null when unknown.
EMSCRIPTEN_KEEPALIVE const char* th_node(const char* name) {
    th::App* app = ready();
    if (!app) return "null";
    th::NodeId id = app->resolveNode(name ? name : "");
    return id.valid() ? out(th::nodeState(app->scene(), id)) : "null";
}

// A node's state by the id the records carry: null, with th_error() saying why, once it is gone.
EMSCRIPTEN_KEEPALIVE const char* th_node_at(uint32_t index, uint32_t generation) {
    th::App* app = ready();
    if (!app) return "null";
    th::NodeId id;
    return liveNode(app->scene(), index, generation, id) == kDone ? out(th::nodeState(app->scene(), id)) : "null";
}

EMSCRIPTEN_KEEPALIVE const char* th_field(const char* name) {
    th::App* app = ready();
    if (!app) return "null";
    std::optional<std::string> v = app->field(name ? name : "");
    if (!v) return "null";
    g_out = std::move(*v);
    return g_out.c_str();
}

EMSCRIPTEN_KEEPALIVE void th_pause(int paused) {
    if (th::App* app = ready()) app->pause(paused != 0);
}

EMSCRIPTEN_KEEPALIVE void th_focus(int focused) {
    if (th::App* app = ready()) app->focus(focused != 0);
}

// The page's prefers-reduced-motion, at start and whenever it changes: 0 stops the camera's
// idle orbit.
EMSCRIPTEN_KEEPALIVE void th_idle_turn(int on) {
    if (th::App* app = ready()) app->idleTurn = on != 0;
}

EMSCRIPTEN_KEEPALIVE void th_quit() {
    if (th::App* app = ready()) app->quit();
}

// The demonstration ad network, for the page's overlay. The page reads the state when the
// revision changes and reports how the player ended the ad on screen.
EMSCRIPTEN_KEEPALIVE double th_ad_revision() { return g_host ? static_cast<double>(g_host->ads.revision()) : 0; }

// {"onScreen": null} or the ad on screen with its captions in the game's language.
EMSCRIPTEN_KEEPALIVE const char* th_ad_state() {
    th::App* app = ready();
    if (!app) return "null";
    nlohmann::json s = g_host->ads.state();
    if (!s["onScreen"].is_null()) {
        th::DemoAdTexts t = th::demoAdTexts(th::russianTexts(app->game().Language), s["onScreen"]["secondsLeft"].get<int>());
        s["texts"] = {{"label", t.label}, {"title", t.title}, {"close", t.close}, {"countdown", t.countdown}};
        if (s["onScreen"]["type"] == "rewarded") s["texts"]["hint"] = t.hint;
    }
    return out(s);
}

// how: 0 = the countdown ran out (played to its end), 1 = the player closed it.
EMSCRIPTEN_KEEPALIVE int th_ad_end(int how) {
    if (!ready()) return 1;
    if (how != 0 && how != 1) return fail("ad end " + std::to_string(how));
    bool done = how == 0 ? g_host->ads.finish() : g_host->ads.close();
    return done ? 0 : fail("no ad is on screen");
}

// Writes the save now (the page hands the game over to another tab). 0 = saved.
EMSCRIPTEN_KEEPALIVE int th_flush() {
    th::App* app = ready();
    if (!app) return 1;
    return app->platform().store->flush() ? 0 : fail("the save could not be written");
}

// A text the page shows around the game, in the language the game picks for `language`
// (a device language code such as "ru-RU"); empty for an unknown key. Needs no th_init.
EMSCRIPTEN_KEEPALIVE const char* th_text(const char* key, const char* language) {
    return out(hostText(key ? key : "", language ? language : ""));
}

// Test runs: the fingerprint of the store's values, as the headless host's `hash` prints it.
EMSCRIPTEN_KEEPALIVE const char* th_store_hash() {
    th::App* app = ready();
    if (!app) return "";
    return out(th::snapshotHash(*app->platform().store));
}

// Test runs: a clock that starts at `iso` ("YYYY-MM-DDTHH:MM:SS") and moves only with game time,
// as the headless host's does. Call after th_init, before th_start.
EMSCRIPTEN_KEEPALIVE int th_use_manual_clock(const char* iso) {
    if (!ready()) return 1;
    auto t = th::parseIsoDateTime(iso ? iso : "");
    if (!t) return fail("the clock needs YYYY-MM-DDTHH:MM:SS");
    g_host->clock.useManual(*t);
    return 0;
}

}  // extern "C"
