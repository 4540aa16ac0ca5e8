#pragma once
// The composition root both hosts drive: it loads the content into a scene, creates the
// controller and the components the content declares, binds their view handles, and turns the
// host's calls (frames, app events, taps on operations, pointer events) into the game's entries.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ads.hpp"
#include "platform/clock.hpp"
#include "platform/content.hpp"
#include "platform/frame.hpp"
#include "platform/random.hpp"
#include "platform/routines.hpp"
#include "platform/scene.hpp"
#include "platform/services.hpp"
#include "platform/store.hpp"
#include "platform/touch.hpp"

namespace th {

class MainScript;

// A host without a clipboard, files or restarts: every transfer is refused.
class NoTransfer : public Transfer {
public:
    std::optional<bool> copy(std::string_view) override { return false; }
    bool download(std::string_view, std::string_view) override { return false; }
    std::string given() override { return {}; }
    void chooseFile() override {}
    bool keepAside(std::string_view) override { return false; }
    void restart() override {}
};

enum class PointerKind { Press, Release, Drag };

struct Platform {
    Store* store = nullptr;
    Clock* clock = nullptr;
    Haptics* haptics = nullptr;
    Links* links = nullptr;
    Transfer* transfer = nullptr;  // none: progress cannot be copied out or in
    AdService* ads = nullptr;      // none: no ad can ever be shown
    SystemInfo system;
    uint64_t seed = 1;
    // Screen position of the pointer in pixels from the top-left corner (y grows downward), for
    // components that read the pointer rather than the event.
    float pointerX = 0, pointerY = 0;
};

// Stand-ins with no outside effect, for tools, benchmarks and tests: the store in memory, a clock
// that moves only when told, haptics and links that only record.
struct QuietPlatform {
    MemoryStore store;
    ManualClock clock;
    RecordingHaptics haptics;
    RecordingLinks links;
    RecordingTransfer transfer;

    explicit QuietPlatform(DateTime now = DateTime{2026, 12, 23, 10, 0, 0}) : clock(now) {}
    Platform platform() {
        Platform p;
        p.store = &store;
        p.clock = &clock;
        p.haptics = &haptics;
        p.links = &links;
        p.transfer = &transfer;
        return p;
    }
};

class App;
class PackedSceneBuilder;
namespace binding {
class ControllerBinding;
}

// App creation in bounded steps, for a host that must hand control back between them (the web
// page yields to the browser). App::create runs the same steps in one loop, so both make the
// same app. Steps: the node trees in batches, the touch rule, the controller's binding.
class AppStartup {
public:
    enum class Progress { More, Done, Failed };
    // Nodes created per step from a content pack, and binding units (a field, a group record,
    // a handle of an array) per step.
    static constexpr size_t kNodesPerStep = 800;
    static constexpr size_t kBindingPerStep = 500;

    AppStartup(Content content, const Platform& platform);
    ~AppStartup();
    // One bounded step. After Failed, and after Done, every further step fails with a message
    // saying so (the first failure's message is kept).
    Progress step(std::string& error);
    // What the next step does ("nodes", "touch", "bind"), for timing and messages.
    const char* stage() const;
    // The app, once a step returned Done; nullptr and `error` otherwise, or when already taken.
    std::unique_ptr<App> take(std::string& error);

private:
    enum class Stage { Check, Nodes, Touch, Bind, Done, Failed, Taken };
    Progress failed(std::string& error, std::string why);
    std::unique_ptr<App> app_;
    std::unique_ptr<PackedSceneBuilder> nodes_;
    Stage stage_ = Stage::Check;
    std::string failure_;
};

class App {
public:
    // Builds the scene and binds everything; nullptr and a message naming the problem on failure.
    // The app keeps the content: a host that needs it no more hands it over (std::move) rather
    // than have the whole document copied.
    static std::unique_ptr<App> create(Content content, const Platform& platform, std::string& error);
    ~App();

    // Controller creation and scene start (a new run on the current store). loadingShown: seconds
    // the host's own loading screen has already been on screen, taken off the game's loading wait.
    void start(double loadingShown = 0);
    bool started() const { return started_; }
    // One frame of `dt` seconds (game time stands still while paused).
    void frame(double dt);
    void pause(bool paused);
    bool paused() const;
    void focus(bool focused);
    void quit();

    // Invokes a public operation by name, as a bound button does.
    bool invoke(std::string_view operation, std::optional<int> arg, std::string& error);
    // Pointer event on a node, at screen pixels (x, y).
    bool pointer(NodeId node, PointerKind kind, float x, float y, std::string& error);
    // Taps a button node: its bound operation, if a player could press it now (touch()).
    bool tap(NodeId node, std::string& error);
    // How many taps and presses of the player's have reached the game in this run.
    uint64_t inputs() const { return inputs_; }
    // The one rule of what a player could press now, which the hosts, the simulator and the
    // tests share and the page's backdrops agree with (platform/touch.hpp).
    const TouchRule& touch() const { return touch_; }
    // Empty when a player could press `node` now, else why not; `button`: a tap (else a hold).
    std::string whyNotPressable(NodeId node, bool button = true) const { return touch_.whyNot(scene_, node, button); }

    Scene& scene() { return scene_; }
    MainScript& game() { return *game_; }
    Platform& platform() { return platform_; }
    Timeline& timeline() { return timeline_; }
    Random& random() { return random_; }
    AdService& ads() { return platform_.ads ? *platform_.ads : noAds_; }
    Transfer& transfer() { return platform_.transfer ? *platform_.transfer : noTransfer_; }
    // Frame rate the game asked for at creation (the hosts' default frame pacing).
    int targetFrameRate = 0;
    // Motion that only a screen shows and no rule reads: the camera rig's idle orbit and glide,
    // the menu rays' spin. A host that draws nothing (the balance simulator) may leave it out;
    // every saved value and every other node comes out the same.
    bool showsMotion = true;
    // Off when the player asked the device for less motion: the camera rig's idle orbit stands
    // still; a drag and the glide to a new height still move it, and no saved value changes.
    bool idleTurn = true;
    FrameDriver& driver() { return driver_; }
    const Content& content() const { return content_; }

    // Host queries, as JSON text: one controller field by name (numbers, texts, node names for
    // handles, objects for records and components; nothing when there is no such field), and
    // an object of every field.
    std::optional<std::string> field(std::string_view name) const;
    std::string allFields() const;
    // Resolves a node by name, by a path of names ("House1/G0": a uniquely named node, then
    // children), or by the name of a view-handle field of the controller. Invalid, with `why`
    // saying what is wrong (an ambiguous name lists the paths that tell its nodes apart), when
    // nothing matches.
    NodeId resolveNode(std::string_view name) const;
    NodeId resolveNode(std::string_view name, std::string& why) const;

private:
    friend class AppStartup;
    App(Content&& content, const Platform& platform);
    // Binding in passes: begin creates the controller, each pass binds up to `budget` units.
    void bindBegin();
    AppStartup::Progress bindPass(size_t budget, std::string& error);
    std::unique_ptr<binding::ControllerBinding> binding_;

    Content content_;
    Platform platform_;
    Scene scene_;
    TouchRule touch_;
    Timeline timeline_;
    FrameDriver driver_;
    Random random_;
    NoAdService noAds_;
    NoTransfer noTransfer_;
    std::unique_ptr<MainScript> game_;
    bool started_ = false;
    uint64_t inputs_ = 0;
};

}  // namespace th
