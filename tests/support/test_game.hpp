#pragma once
// A whole game on virtual time for tests: the real App on a content directory, an in-memory
// store, a manual wall clock that moves with game time, recording haptics and links, and the
// demonstration ad network (which initialises only on an Android or iOS device).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/app.hpp"
#include "core/main_script.hpp"
#include "platform/demo_ads.hpp"

namespace th::test {

inline std::string contentDir(const std::string& name) { return std::string(TH_SOURCE_DIR) + "/content/" + name; }

// The device a game runs on. Only an Android or iOS device initialises the demonstration ads.
inline SystemInfo device(PlatformKind platform, const char* language = "en") {
    SystemInfo s;
    s.platform = platform;
    s.language = language;
    return s;
}
inline SystemInfo device(const char* language) { return device(PlatformKind::Other, language); }
inline SystemInfo phone(const char* language = "en") { return device(PlatformKind::Android, language); }

struct TestGame {
    MemoryStore memory;
    // The game's store: `memory`, unless the test hands in a store of its own.
    Store& store;
    ManualClock clock{DateTime{2026, 12, 23, 10, 0, 0}};
    RecordingHaptics haptics;
    RecordingLinks links;
    RecordingTransfer transfer;
    DemoAdNetwork ads;
    Content content;
    std::unique_ptr<App> app;
    int fps = 60;
    // Receives each frame's drained change list, as a renderer would (none: dropped).
    std::function<void(const std::vector<ChangeRecord>&)> renderer;

    explicit TestGame(SystemInfo system = {}, const std::string& dir = contentDir("game"), uint64_t seed = 1)
        : TestGame(memory, std::move(system), dir, seed) {}
    TestGame(Store& own, SystemInfo system, const std::string& dir, uint64_t seed = 1) : store(own) {
        std::string error;
        if (!readContent(dir, content, error)) {
            ADD_FAILURE() << error;
            return;
        }
        Platform p;
        p.store = &store;
        p.clock = &clock;
        p.haptics = &haptics;
        p.links = &links;
        p.transfer = &transfer;
        p.ads = &ads;
        p.system = std::move(system);
        p.seed = seed;
        app = App::create(content, p, error);
        if (!app) ADD_FAILURE() << error;
    }

    MainScript& g() { return app->game(); }
    Scene& scene() { return app->scene(); }
    void start() { app->start(); }

    // Runs whole frames at `fps` for `seconds` of game time; the wall clock moves with it.
    void advance(double seconds) {
        long frames = std::lround(seconds * fps);
        for (long i = 0; i < frames; ++i) {
            if (!app->paused()) clock.advanceFrames(1, fps);  // exact: no sum of 1/fps fractions
            step(1.0 / fps);
        }
    }
    void frame(double dt) {
        if (!app->paused()) clock.advance(dt);
        step(dt);
    }
    void step(double dt) {
        app->frame(dt);
        auto changes = scene().drainChanges();  // as a renderer does every frame
        if (renderer) renderer(changes);
    }
    // Plays as someone past the tutorial, which otherwise hides most of the main screen's buttons.
    void finishTutorial() { store.setInt("ObuchClick", 50); }
    // A fresh start that skips the consent panel and the six-second loading screen.
    void startPlaying() {
        if (!store.has("AgreementInt")) store.setInt("AgreementInt", 1);
        start();
        advance(6.0);
    }
    void startPastTutorial() {
        finishTutorial();
        startPlaying();
    }

    NodeId node(const std::string& name) {
        NodeId id = app->resolveNode(name);
        EXPECT_TRUE(id.valid()) << "no node " << name;
        return id;
    }
    // The node's label text; a missing node or a node without a label fails the test (and reads
    // as empty) instead of crashing the suite.
    const std::string& text(const std::string& name) {
        static const std::string none;
        const NodeId id = node(name);
        if (!id.valid()) return none;
        const LabelPart* label = scene().label(id);
        if (!label) {
            ADD_FAILURE() << "node " << name << " has no label";
            return none;
        }
        return label->text;
    }
    bool active(const std::string& name) {
        const NodeId id = node(name);
        return id.valid() && scene().activeInHierarchy(id);
    }
    void press(NodeId id, float x = 0, float y = 0) { pointer(id, PointerKind::Press, x, y); }
    void release(NodeId id, float x = 0, float y = 0) { pointer(id, PointerKind::Release, x, y); }
    void drag(NodeId id, float x, float y) { pointer(id, PointerKind::Drag, x, y); }
    void pointer(NodeId id, PointerKind kind, float x, float y) {
        std::string error;
        EXPECT_TRUE(app->pointer(id, kind, x, y, error)) << error;
    }
    void invoke(const std::string& op, std::optional<int> arg = std::nullopt) {
        std::string error;
        EXPECT_TRUE(app->invoke(op, arg, error)) << error;
    }
};

// A player's tap on the named node.
inline void tap(TestGame& t, const std::string& node) {
    std::string error;
    EXPECT_TRUE(t.app->tap(t.node(node), error)) << error;
}

// A start on a new date opens the daily calendar over everything: takes today's reward and
// closes its prize window, as a player does before anything else.
inline void takeCalendar(TestGame& t) {
    MainScript& g = t.g();
    if (!g.DailyMenuReward.activeSelf()) return;
    tap(t, "DailyPanelBox_Type_2_" + std::to_string(g.DayReward));
    for (const char* take : {"MoneyPrizeTakeButton", "PremMoneyPrizeTakeButton", "DoubleMoneyPrizeTakeButton"})
        if (t.app->whyNotPressable(t.node(take)).empty()) tap(t, take);
}

}  // namespace th::test
