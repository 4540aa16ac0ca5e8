// The wasm entry the web page drives. A C ABI over th::App: the page calls th_init once, then
// th_start, applies th_full_scene() and calls th_frame(dt) every animation frame, applying the
// change records it returns. Input arrives as node slot indices (the "id" of the records).
//
// Status returns: 0 = done, 1 = failed, with th_error() describing why.
// Returned strings stay valid until the next call that returns a string.
#include <emscripten/emscripten.h>

#include <memory>
#include <optional>
#include <string>

#include "core/app.hpp"
#include "platform/clock.hpp"
#include "platform/content.hpp"
#include "platform/scene_json.hpp"
#include "platform/services.hpp"
#include "platform/store.hpp"

// clang-format off
EM_JS(int, th_js_save, (const char* text), {
    try { localStorage.setItem('twohouses.save', UTF8ToString(text)); return 1; }
    catch (e) { return 0; }
});

// Keeps a save that could not be read under a key of its own (never over an earlier one) and
// shows the notice. Returns 0 when it could not be kept, so the caller must not overwrite it.
EM_JS(int, th_js_keep_damaged, (const char* text, const char* notice), {
    let kept = 0;
    try {
        let key = 'twohouses.save.damaged';
        for (let n = 2; localStorage.getItem(key) !== null; ++n) key = 'twohouses.save.damaged.' + n;
        localStorage.setItem(key, UTF8ToString(text));
        kept = 1;
    } catch (e) {}
    if (typeof window !== 'undefined' && window.__twoHousesNotice) window.__twoHousesNotice(UTF8ToString(notice));
    return kept;
});

EM_JS(void, th_js_vibrate, (), {
    try { if (navigator.vibrate) navigator.vibrate(15); } catch (e) {}
});

EM_JS(void, th_js_open, (const char* url), {
    try { window.open(UTF8ToString(url), '_blank', 'noopener'); } catch (e) {}
});
// clang-format on

namespace {

class WebHaptics : public th::Haptics {
public:
    void vibrateShort() override { th_js_vibrate(); }
};

class WebLinks : public th::Links {
public:
    void open(std::string_view url) override { th_js_open(std::string(url).c_str()); }
};

struct Host {
    // Declared before the app, which holds pointers to them.
    std::unique_ptr<th::CallbackStore> store;
    th::SystemClock clock;
    WebHaptics haptics;
    WebLinks links;
    bool saveBlocked = false;  // a damaged save could not be kept aside: never write over it
    std::unique_ptr<th::App> app;
};

std::unique_ptr<Host> g_host;
std::string g_error;
std::string g_out;

const char* out(const nlohmann::json& j) {
    // Replace rather than throw on a text that is not valid UTF-8: exceptions cannot cross here.
    g_out = j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return g_out.c_str();
}

int fail(std::string message) {
    g_error = std::move(message);
    return 1;
}

th::App* ready() {
    if (!g_host || !g_host->app) {
        g_error = "the game is not initialised";
        return nullptr;
    }
    return g_host->app.get();
}

// The live id of a slot index; invalid when no alive node occupies it.
th::NodeId nodeAt(th::Scene& scene, int index) {
    if (index < 0) return {};
    return scene.idAt(static_cast<uint32_t>(index));
}

th::PlatformKind platformKind(std::string_view name) {
    if (name == "android") return th::PlatformKind::Android;
    if (name == "ios") return th::PlatformKind::Ios;
    return th::PlatformKind::Other;
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE int th_init(const char* saveText, const char* language, const char* platform, int screenW,
                                 int screenH, int seed) {
    g_host.reset();
    g_error.clear();
    auto host = std::make_unique<Host>();
    Host* h = host.get();

    th::Content content;
    std::string error;
    if (!th::readContent("/content", content, error)) return fail("content: " + error);

    h->store = std::make_unique<th::CallbackStore>([h](const std::string& text) {
        if (h->saveBlocked) return false;
        return th_js_save(text.c_str()) != 0;
    });
    std::string save = saveText ? saveText : "";
    if (!save.empty()) {
        std::string why;
        if (auto values = th::parseSnapshot(save, why)) {
            h->store->load(std::move(*values));
        } else {
            std::string notice = "Your saved game could not be read (" + why + "). It was kept aside and a new game started.";
            if (!th_js_keep_damaged(save.c_str(), notice.c_str())) h->saveBlocked = true;
        }
    }

    th::Platform p;
    p.store = h->store.get();
    p.clock = &h->clock;
    p.haptics = &h->haptics;
    p.links = &h->links;
    p.system.platform = platformKind(platform ? platform : "");
    std::string lang = language ? language : "";
    if (lang.size() >= 2) p.system.language = lang.substr(0, 2);
    if (screenW > 0) p.system.screenWidth = screenW;
    if (screenH > 0) p.system.screenHeight = screenH;
    p.seed = static_cast<uint64_t>(static_cast<uint32_t>(seed));

    h->app = th::App::create(content, p, error);
    if (!h->app) return fail(error.empty() ? "the scene could not be built" : error);
    g_host = std::move(host);
    return 0;
}

EMSCRIPTEN_KEEPALIVE const char* th_error() { return g_error.c_str(); }

EMSCRIPTEN_KEEPALIVE void th_start() {
    if (th::App* app = ready()) app->start();
}

EMSCRIPTEN_KEEPALIVE const char* th_frame(double dt) {
    th::App* app = ready();
    if (!app) return "[]";
    app->frame(dt);
    th::Scene& scene = app->scene();
    return out(th::changeJson(scene, scene.drainChanges()));
}

// The changes since the last drain without running a frame: the page shows what an input did
// at once instead of a frame later.
EMSCRIPTEN_KEEPALIVE const char* th_changes() {
    th::App* app = ready();
    if (!app) return "[]";
    th::Scene& scene = app->scene();
    return out(th::changeJson(scene, scene.drainChanges()));
}

// The whole scene as it stands; pending change records are folded into it.
EMSCRIPTEN_KEEPALIVE const char* th_full_scene() {
    th::App* app = ready();
    if (!app) return "[]";
    th::Scene& scene = app->scene();
    scene.drainChanges();
    return out(th::fullSceneJson(scene));
}

EMSCRIPTEN_KEEPALIVE int th_tap(int nodeIndex) {
    th::App* app = ready();
    if (!app) return 1;
    th::NodeId id = nodeAt(app->scene(), nodeIndex);
    if (!id.valid()) return fail("no node in slot " + std::to_string(nodeIndex));
    std::string error;
    return app->tap(id, error) ? 0 : fail(error);
}

EMSCRIPTEN_KEEPALIVE int th_pointer(int nodeIndex, int kind, float x, float y) {
    th::App* app = ready();
    if (!app) return 1;
    if (kind < 0 || kind > 2) return fail("pointer kind " + std::to_string(kind));
    app->platform().pointerX = x;
    app->platform().pointerY = y;
    th::NodeId id = nodeAt(app->scene(), nodeIndex);
    if (!id.valid()) return fail("no node in slot " + std::to_string(nodeIndex));
    std::string error;
    return app->pointer(id, static_cast<th::PointerKind>(kind), x, y, error) ? 0 : fail(error);
}

EMSCRIPTEN_KEEPALIVE int th_invoke(const char* op, int hasArg, int arg) {
    th::App* app = ready();
    if (!app) return 1;
    std::string error;
    std::optional<int> a;
    if (hasArg) a = arg;
    return app->invoke(op ? op : "", a, error) ? 0 : fail(error);
}

// Test and debugging queries, the headless host's `get` and `field`: JSON, or null when unknown.
EMSCRIPTEN_KEEPALIVE const char* th_node(const char* name) {
    th::App* app = ready();
    if (!app) return "null";
    th::NodeId id = app->resolveNode(name ? name : "");
    return id.valid() ? out(th::nodeState(app->scene(), id)) : "null";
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

EMSCRIPTEN_KEEPALIVE void th_quit() {
    if (th::App* app = ready()) app->quit();
}

}  // extern "C"
