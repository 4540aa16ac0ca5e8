// Figures for the hot paths: one game frame of a running game, the number formats, and the
// renderer's per-frame change list.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "core/app.hpp"
#include "core/main_script.hpp"
#include "platform/content_pack.hpp"
#include "platform/formats.hpp"
#include "platform/scene_json.hpp"
#include "platform/scene_wire.hpp"

namespace th {
namespace {

struct Running {
    MemoryStore store;
    ManualClock clock{DateTime{2026, 12, 23, 10, 0, 0}};
    RecordingHaptics haptics;
    RecordingLinks links;
    Content content;
    std::unique_ptr<App> app;

    Running() {
        std::string error;
        if (!readContent(std::string(TH_SOURCE_DIR) + "/content/game", content, error)) return;
        Platform p;
        p.store = &store;
        p.clock = &clock;
        p.haptics = &haptics;
        p.links = &links;
        store.setInt("AgreementInt", 1);
        app = App::create(content, p, error);
        if (!app) return;
        app->start();
        for (int i = 0; i < 6 * 60; ++i) app->frame(1.0 / 60);
        app->scene().drainChanges();
    }
};

void BM_GameFrame(benchmark::State& state) {
    Running r;
    if (!r.app) return state.SkipWithError("game content did not load");
    for (auto _ : state) {
        r.clock.advanceFrames(1, 60);
        r.app->frame(1.0 / 60);
        benchmark::DoNotOptimize(r.app->scene().drainChanges());
    }
    state.counters["nodes"] = static_cast<double>(r.app->scene().nodeCount());
}
BENCHMARK(BM_GameFrame);

// Bytes per frame over the same ten seconds of a fresh game, whatever the timed loop ran: the
// last timed frame alone would give the size of whichever frame the iteration count ended on
// (the income tick's frame carries labels the others do not).
template <class Encode>
double meanBytesPerFrame(Encode encode) {
    constexpr int kFrames = 600;
    Running r;
    if (!r.app) return 0;
    double total = 0;
    for (int i = 0; i < kFrames; ++i) {
        r.clock.advanceFrames(1, 60);
        r.app->frame(1.0 / 60);
        total += static_cast<double>(encode(r.app->scene()));
    }
    return total / kFrames;
}

void BM_FrameChangeJson(benchmark::State& state) {
    Running r;
    if (!r.app) return state.SkipWithError("game content did not load");
    for (auto _ : state) {
        r.clock.advanceFrames(1, 60);
        r.app->frame(1.0 / 60);
        std::string text = changeJson(r.app->scene(), r.app->scene().drainChanges()).dump();
        benchmark::DoNotOptimize(text);
    }
    state.counters["bytes_per_frame"] =
        meanBytesPerFrame([](Scene& scene) { return changeJson(scene, scene.drainChanges()).dump().size(); });
}
BENCHMARK(BM_FrameChangeJson);

// The binary message the web renderer reads (against BM_FrameChangeJson: the text it replaced).
void BM_FrameChangeWire(benchmark::State& state) {
    Running r;
    if (!r.app) return state.SkipWithError("game content did not load");
    std::vector<uint32_t> words;
    for (auto _ : state) {
        r.clock.advanceFrames(1, 60);
        r.app->frame(1.0 / 60);
        encodeChanges(r.app->scene(), r.app->scene().drainChanges(), words);
        benchmark::DoNotOptimize(words.data());
    }
    std::vector<uint32_t> counted;
    state.counters["bytes_per_frame"] = meanBytesPerFrame([&](Scene& scene) {
        encodeChanges(scene, scene.drainChanges(), counted);
        return counted.size() * 4;
    });
}
BENCHMARK(BM_FrameChangeWire);

void BM_FullSceneWire(benchmark::State& state) {
    Running r;
    if (!r.app) return state.SkipWithError("game content did not load");
    std::vector<uint32_t> words;
    for (auto _ : state) {
        encodeFullScene(r.app->scene(), words);
        benchmark::DoNotOptimize(words.data());
    }
    state.counters["bytes"] = static_cast<double>(words.size() * 4);
}
BENCHMARK(BM_FullSceneWire);

void BM_FullSceneJson(benchmark::State& state) {
    Running r;
    if (!r.app) return state.SkipWithError("game content did not load");
    size_t bytes = 0;
    for (auto _ : state) {
        std::string text = fullSceneJson(r.app->scene()).dump();
        bytes = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_FullSceneJson);

// The game's share of a cold start: the content read and parsed, the scene built and bound, the run started.
void BM_Startup(benchmark::State& state) {
    for (auto _ : state) {
        QuietPlatform quiet;
        const Platform p = quiet.platform();
        Content content;
        std::string error;
        if (!readContent(std::string(TH_SOURCE_DIR) + "/content/game", content, error))
            return state.SkipWithError(error.c_str());
        std::unique_ptr<App> app = App::create(std::move(content), p, error);
        if (!app) return state.SkipWithError(error.c_str());
        app->start();
        benchmark::DoNotOptimize(app->scene().nodeCount());
    }
}
BENCHMARK(BM_Startup)->Unit(benchmark::kMillisecond);

// The game's content as the web build packs it.
bool gamePack(std::string& pack, std::string& error) {
    Content content;
    Scene scene;
    if (!readContent(std::string(TH_SOURCE_DIR) + "/content/game", content, error) ||
        !buildScene(content, scene, error))
        return false;
    pack = packContent(content, scene);
    return true;
}

// The web build's start: the content pack read, the scene built and bound, the run started.
void BM_StartupPacked(benchmark::State& state) {
    std::string pack, packError;
    if (!gamePack(pack, packError)) return state.SkipWithError(packError.c_str());
    for (auto _ : state) {
        QuietPlatform quiet;
        const Platform p = quiet.platform();
        Content content;
        std::string error;
        if (!unpackContent(pack, content, error)) return state.SkipWithError(error.c_str());
        std::unique_ptr<App> app = App::create(std::move(content), p, error);
        if (!app) return state.SkipWithError(error.c_str());
        app->start();
        benchmark::DoNotOptimize(app->scene().nodeCount());
    }
    state.counters["bytes"] = static_cast<double>(pack.size());
}
BENCHMARK(BM_StartupPacked)->Unit(benchmark::kMillisecond);

// The same start in the page's steps: how many, and the longest one (the browser's longest task
// of the start is about this times the wasm's slowdown).
void BM_StartupPackedSteps(benchmark::State& state) {
    std::string pack, packError;
    if (!gamePack(pack, packError)) return state.SkipWithError(packError.c_str());
    double steps = 0, longest = 0;
    for (auto _ : state) {
        QuietPlatform quiet;
        std::string error;
        auto timed = [&](auto&& step) {
            const auto begun = std::chrono::steady_clock::now();
            auto result = step();
            longest = std::max(
                longest, std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - begun).count());
            ++steps;
            return result;
        };
        Content content;
        PackReader reader;
        if (!timed([&] { return reader.begin(pack, error); })) return state.SkipWithError(error.c_str());
        PackReader::Progress read;
        while ((read = timed([&] { return reader.step(24 * 1024, content, error); })) == PackReader::Progress::More) {}
        if (read != PackReader::Progress::Done) return state.SkipWithError(error.c_str());
        AppStartup startup(std::move(content), quiet.platform());
        AppStartup::Progress made;
        while ((made = timed([&] { return startup.step(error); })) == AppStartup::Progress::More) {}
        std::unique_ptr<App> app = startup.take(error);
        if (!app) return state.SkipWithError(error.c_str());
        app->start();
        benchmark::DoNotOptimize(app->scene().nodeCount());
    }
    state.counters["steps"] = steps / static_cast<double>(state.iterations());
    state.counters["longest_step_us"] = longest;
}
BENCHMARK(BM_StartupPackedSteps)->Unit(benchmark::kMillisecond);

// Where the packed start's time goes, stage by stage (microseconds per start): the pack's
// sections read, the nodes built, the touch rule, the controller's binding, the run started.
void BM_StartupPackedStages(benchmark::State& state) {
    std::string pack, packError;
    if (!gamePack(pack, packError)) return state.SkipWithError(packError.c_str());
    std::map<std::string, double> spent;
    using Clock = std::chrono::steady_clock;
    auto add = [&](const std::string& stage, Clock::time_point begun) {
        spent[stage] += std::chrono::duration<double, std::micro>(Clock::now() - begun).count();
    };
    for (auto _ : state) {
        QuietPlatform quiet;
        std::string error;
        Content content;
        PackReader reader;
        auto begun = Clock::now();
        if (!reader.begin(pack, error)) return state.SkipWithError(error.c_str());
        PackReader::Progress read;
        while ((read = reader.step(24 * 1024, content, error)) == PackReader::Progress::More) {}
        if (read != PackReader::Progress::Done) return state.SkipWithError(error.c_str());
        add("sections", begun);
        AppStartup startup(std::move(content), quiet.platform());
        AppStartup::Progress made = AppStartup::Progress::More;
        while (made == AppStartup::Progress::More) {
            const std::string stage = startup.stage();
            begun = Clock::now();
            made = startup.step(error);
            add(stage, begun);
        }
        std::unique_ptr<App> app = startup.take(error);
        if (!app) return state.SkipWithError(error.c_str());
        begun = Clock::now();
        app->start();
        add("start", begun);
        benchmark::DoNotOptimize(app->scene().nodeCount());
    }
    for (const auto& [stage, us] : spent) state.counters[stage + "_us"] = us / static_cast<double>(state.iterations());
}
BENCHMARK(BM_StartupPackedStages)->Unit(benchmark::kMillisecond);

void BM_FixedOneDecimal(benchmark::State& state) {
    float v = 1234.5678f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(fmt::f1(v));
        v += 1.25f;
    }
}
BENCHMARK(BM_FixedOneDecimal);

}  // namespace
}  // namespace th

BENCHMARK_MAIN();
