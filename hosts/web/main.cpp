// The wasm entry the web page drives. A C ABI over th::App: the page starts the game in steps
// (th_init_begin, then th_init_step until it stops returning 3), then calls th_start, applies
// the full scene (th_full_scene_begin, th_full_scene_step, th_full_scene_message) and calls
// th_frame(dt) every animation frame, applying the change records it returns. Those are binary
// messages in wasm memory (platform/scene_wire.hpp) that the page reads in place; a returned
// message stays valid until the next call that returns one. Input names its node by slot index and generation, as the
// records do, so an event that arrives after its node was removed cannot reach a newer node in the same slot.
//
// Saves go out through hooks the page passes to the module factory: thWriteSave(text) -> bool,
// thKeepDamaged() -> bool, thRetryRead() -> text or null, thNotice(text); progress texts through thCopy,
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
//
// This file is the C ABI alone; its list is abi.json. The start-up's steps are in startup.cpp,
// the calls out to the page in bridges.cpp, the platform's web stand-ins in web_platform.hpp,
// the texts around the game in host_texts.cpp.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/app.hpp"
#include "core/main_script.hpp"
#include "core/texts.hpp"
#include "hosts/web/host_texts.hpp"
#include "hosts/web/startup.hpp"
#include "hosts/web/th_abi.h"
#include "platform/scene_json.hpp"
#include "platform/scene_wire.hpp"
#include "platform/snapshot_hash.hpp"

namespace {

using th::web::Host;
using th::web::StagedStart;
using th::web::StartInput;

constexpr int kDone = 0;
constexpr int kFailed = 1;
constexpr int kGone = 2;
constexpr int kMore = 3;

std::unique_ptr<Host> g_host;
std::unique_ptr<StagedStart> g_starting;
std::string g_initFailure;  // why the last start-up failed, until the next begins
std::string g_error;
std::string g_out;
std::vector<uint32_t> g_wire;                       // the last change message; its capacity is kept between frames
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
        g_error =
            g_starting ? "the game is still starting (th_init_step has more to do)" : "the game is not initialised";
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

// The web's network hears the game's sound and the player's consent as they change (withdrawn
// consent at once, after the tap that withdrew it), and an ad on screen pauses the game as a
// hidden page does.
void syncAds(th::App& app) {
    th::PlacementAdNetwork* net = g_host->placement.get();
    if (net) {
        const th::MainScript& g = app.game();
        net->setSound(g.Zvuk == 1 || g.Music == 1);
        net->setPersonalised(g.ADS_SC.AgreementInt == 1 && !g.AgreementNoBool);
    }
    const bool paused = g_host->pageHidden || (net && net->adOnScreen());
    if (paused != app.paused()) app.pause(paused);
}

const uint32_t* changeMessage(th::Scene& scene) {
    g_fullScene.reset();  // its message is overwritten
    th::encodeChanges(scene, scene.drainChanges(), g_wire);
    return g_wire.data();
}

}  // namespace

extern "C" {

// The save arrives with its length: a save is any text, NUL bytes included, and one that cannot be
// read is kept aside like any damaged save rather than taken for no save; a length of -1 says the
// page could not read its storage at all. The content is the pack
// the build wrote (platform/content_pack.hpp), as the page fetched it.
int th_init_begin(const char* saveText, int saveLength, const char* pack, int packLength, const char* language,
                  const char* platform, int screenW, int screenH, int seed) {
    g_host.reset();
    g_starting.reset();
    g_error.clear();
    if (!pack || packLength <= 0) {
        g_initFailure = "content: the content pack is missing";
        return fail(g_initFailure);
    }
    g_initFailure.clear();
    StartInput input;
    input.pack = std::string_view(pack, static_cast<size_t>(packLength));
    input.saveLength = saveLength;
    if (saveText && saveLength > 0) input.save = std::string_view(saveText, static_cast<size_t>(saveLength));
    input.language = language ? language : "";
    input.platform = platform ? platform : "";
    input.screenW = screenW;
    input.screenH = screenH;
    input.seed = seed;
    g_starting = std::make_unique<StagedStart>(input);
    return kDone;
}

int th_init_step() {
    if (!g_starting) {
        if (g_host) return fail("the start-up is complete: the game is ready");
        if (!g_initFailure.empty()) return fail("the start-up failed (" + g_initFailure + "): begin again");
        return fail("no start-up has begun: call th_init_begin first");
    }
    std::string error;
    switch (g_starting->step(error)) {
        case StagedStart::Progress::More: return kMore;
        case StagedStart::Progress::Done:
            g_host = g_starting->take();
            g_starting.reset();
            return kDone;
        case StagedStart::Progress::Failed: break;
    }
    g_initFailure = error;
    g_starting.reset();
    return fail(std::move(error));
}

// The step th_init_step does next ("sections", "save", then the app's: "check", "nodes",
// "touch", "bind"), or "" when no start-up is under way.
const char* th_init_stage() { return g_starting ? g_starting->stage() : ""; }

int th_init(const char* saveText, int saveLength, const char* pack, int packLength, const char* language,
            const char* platform, int screenW, int screenH, int seed) {
    int rc = th_init_begin(saveText, saveLength, pack, packLength, language, platform, screenW, screenH, seed);
    while (rc != kFailed && g_starting) rc = th_init_step();
    return rc;
}

const char* th_error() { return g_error.c_str(); }

// loadingShown: seconds the page's own loading screen has been on screen (from its first paint).
void th_start(double loadingShown) {
    if (th::App* app = ready()) app->start(loadingShown);
}

// The changes of the frame, as a binary message (null before th_init succeeded).
const uint32_t* th_frame(double dt) {
    th::App* app = ready();
    if (!app) return nullptr;
    if (g_host->placement) {
        g_host->placement->tick(dt);
        syncAds(*app);
    }
    if (!app->paused()) g_host->clock.advance(dt);
    app->frame(dt);
    return changeMessage(app->scene());
}

// The changes since the last drain without running a frame: the page shows what an input did
// at once instead of a frame later.
const uint32_t* th_changes() {
    th::App* app = ready();
    return app ? changeMessage(app->scene()) : nullptr;
}

// The whole scene as it stands, as creation records (pending change records are folded into
// it), written a part at a time so the page can hand the browser its turn between parts:
// begin, then step while it returns 3 (more to do); 0 when the message is complete
// (th_full_scene_message), 1 before th_init succeeded or when another message took its place.

int th_full_scene_begin() {
    th::App* app = ready();
    if (!app) return kFailed;
    th::Scene& scene = app->scene();
    scene.drainChanges();
    g_fullScene = std::make_unique<th::FullSceneEncoder>(scene, g_wire);
    return kDone;
}

int th_full_scene_step(int nodes) {
    if (!g_fullScene) return kFailed;
    if (!g_fullScene->step(nodes > 0 ? static_cast<size_t>(nodes) : 1)) return kMore;
    g_fullScene.reset();
    return kDone;
}

const uint32_t* th_full_scene_message() { return g_fullScene ? nullptr : g_wire.data(); }

// The same records as JSON, for people and tests; drains nothing.
const char* th_full_scene_json() {
    th::App* app = ready();
    return app ? out(th::fullSceneJson(app->scene())) : "[]";
}

int th_tap(uint32_t index, uint32_t generation) {
    th::App* app = ready();
    if (!app) return kFailed;
    th::NodeId id;
    if (int rc = liveNode(app->scene(), index, generation, id); rc != kDone) return rc;
    playerActed();
    std::string error;
    if (const th::ButtonPart* b = app->scene().button(id); b && g_host->placement)
        g_host->placement->setPlacementName(b->click);
    const bool tapped = app->tap(id, error);
    syncAds(*app);
    return tapped ? kDone : fail(error);
}

int th_pointer(uint32_t index, uint32_t generation, int kind, float x, float y) {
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

int th_invoke(const char* op, int hasArg, int arg) {
    th::App* app = ready();
    if (!app) return 1;
    std::string error;
    std::optional<int> a;
    if (hasArg) a = arg;
    playerActed();
    if (g_host->placement) g_host->placement->setPlacementName(op ? op : "");
    const bool invoked = app->invoke(op ? op : "", a, error);
    syncAds(*app);
    return invoked ? 0 : fail(error);
}

// Test and debugging queries, the headless host's `get` and `field`: JSON, or null when unknown.
const char* th_node(const char* name) {
    th::App* app = ready();
    if (!app) return "null";
    th::NodeId id = app->resolveNode(name ? name : "");
    return id.valid() ? out(th::nodeState(app->scene(), id)) : "null";
}

// A node's state by the id the records carry: null, with th_error() saying why, once it is gone.
const char* th_node_at(uint32_t index, uint32_t generation) {
    th::App* app = ready();
    if (!app) return "null";
    th::NodeId id;
    return liveNode(app->scene(), index, generation, id) == kDone ? out(th::nodeState(app->scene(), id)) : "null";
}

const char* th_field(const char* name) {
    th::App* app = ready();
    if (!app) return "null";
    std::optional<std::string> v = app->field(name ? name : "");
    if (!v) return "null";
    g_out = std::move(*v);
    return g_out.c_str();
}

void th_pause(int paused) {
    if (th::App* app = ready()) {
        g_host->pageHidden = paused != 0;
        syncAds(*app);
    }
}

void th_focus(int focused) {
    if (th::App* app = ready()) app->focus(focused != 0);
}

// The page's prefers-reduced-motion, at start and whenever it changes: 0 stops the camera's
// idle orbit.
void th_idle_turn(int on) {
    if (th::App* app = ready()) app->idleTurn = on != 0;
}

void th_quit() {
    if (th::App* app = ready()) app->quit();
}

// The demonstration ad network, for the page's overlay. The page reads the state when the
// revision changes and reports how the player ended the ad on screen.
double th_ad_revision() { return g_host ? static_cast<double>(g_host->ads.revision()) : 0; }

// {"onScreen": null} or the ad on screen with its captions in the game's language.
const char* th_ad_state() {
    th::App* app = ready();
    if (!app) return "null";
    nlohmann::json s = g_host->ads.state();
    if (!s["onScreen"].is_null()) {
        th::DemoAdTexts t =
            th::demoAdTexts(th::russianTexts(app->game().Language), s["onScreen"]["secondsLeft"].get<int>());
        s["texts"] = {{"label", t.label}, {"title", t.title}, {"close", t.close}, {"countdown", t.countdown}};
        if (s["onScreen"]["type"] == "rewarded") s["texts"]["hint"] = t.hint;
    }
    return out(s);
}

// how: 0 = the countdown ran out (played to its end), 1 = the player closed it.
int th_ad_end(int how) {
    if (!ready()) return 1;
    if (how != 0 && how != 1) return fail("ad end " + std::to_string(how));
    bool done = how == 0 ? g_host->ads.finish() : g_host->ads.close();
    return done ? 0 : fail("no ad is on screen");
}

// The web's network answered (web/src/adnet.js): kind is the order of th::PlacementEvent (ready,
// unavailable, beforeReward, beforeAd, afterAd, adViewed, adDismissed, adBreakDone), id the
// placement, status adBreakDone's breakStatus. 0 = heard.
int th_ad_event(int kind, int id, const char* status) {
    th::App* app = ready();
    if (!app) return 1;
    if (!g_host->placement) return fail("the page has no ad network of its own");
    if (kind < 0 || kind > static_cast<int>(th::PlacementEvent::BreakDone) || id < 0)
        return fail("ad event " + std::to_string(kind));
    g_host->placement->event(static_cast<th::PlacementEvent>(kind), static_cast<uint32_t>(id),
                             th::breakStatusFromText(status ? status : ""));
    syncAds(*app);
    return 0;
}

// Writes the save now (the page hands the game over to another tab). 0 = saved.
int th_flush() {
    th::App* app = ready();
    if (!app) return 1;
    return app->platform().store->flush() ? 0 : fail("the save could not be written");
}

// A text the page shows around the game, in the language the game picks for `language`
// (a device language code such as "ru-RU"); empty for an unknown key. Needs no th_init.
const char* th_text(const char* key, const char* language) {
    return out(th::web::hostText(key ? key : "", language ? language : ""));
}

// Test runs: the fingerprint of the store's values, as the headless host's `hash` prints it.
const char* th_store_hash() {
    th::App* app = ready();
    if (!app) return "";
    return out(th::snapshotHash(*app->platform().store));
}

// Test runs: a clock that starts at `iso` ("YYYY-MM-DDTHH:MM:SS") and moves only with game time,
// as the headless host's does. Call after th_init, before th_start.
int th_use_manual_clock(const char* iso) {
    if (!ready()) return 1;
    auto t = th::parseIsoDateTime(iso ? iso : "");
    if (!t) return fail("the clock needs YYYY-MM-DDTHH:MM:SS");
    g_host->clock.useManual(*t);
    return 0;
}

}  // extern "C"
