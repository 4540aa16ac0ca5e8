// The balance simulator: plays the real content on the real rules with a scripted player and
// reports when each milestone falls (every group, every level, both houses), as a Markdown
// table and an SVG chart of coins, income and level over play time. This file runs the
// sessions; simulator/ holds the player (player.cpp), what is watched (observer.cpp), the
// report (report.cpp) and the chart (chart.cpp).
//
// The player acts every tenth of a game second, like a quick human: it takes what the windows
// offer, spins the wheel, takes the offers, taps at its rate, buys the upgrades that pay back
// quickly, and holds the build button of the cheapest open group on screen while it can pay for
// the next piece. Between sessions the game is closed and only the wall clock
// moves, so the offline income is what a returning player really gets.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "core/app.hpp"
#include "core/main_script.hpp"
#include "hosts/native/simulator/observer.hpp"
#include "hosts/native/simulator/player.hpp"
#include "hosts/native/simulator/profile.hpp"
#include "hosts/native/simulator/record.hpp"
#include "platform/clock.hpp"
#include "platform/content.hpp"
#include "platform/demo_ads.hpp"
#include "platform/services.hpp"
#include "platform/store.hpp"

namespace th::sim {
namespace {

const char* kUsage =
    "usage: simulate [--profile casual|engaged|all] [--fps N] [--days N] [--content DIR] [--out DIR]\n"
    "  --fps N   frames per game second, a multiple of 10 (default 10); the results do not depend on it\n"
    "  --days N  days to play at most (default: the profile's)\n"
    "  --out DIR writes DIR/PROFILE/report.md and chart.svg (default: the report on standard output)\n";

// One profile's run: its sessions on one save, the wall clock moved between them.
class Simulation {
public:
    Simulation(const Content& content, Profile profile, int fps, int days)
        : content_(content),
          p_(std::move(profile)),
          fps_(fps),
          days_(days),
          clock_(DateTime{2026, 1, 5, 0, 0, 0}),
          observer_(rec_, time_),
          player_(p_, rec_, observer_, time_) {
        // A player who has answered the consent question; ads are set up on a phone.
        store_.setInt("AgreementInt", 1);
        system_.platform = PlatformKind::Android;
        system_.language = "en";
    }

    bool run(std::string& error) {
        const int first = p_.sessionStarts.front();
        clock_.advance(first);
        for (int day = 0; day < days_ && !done(); ++day) {
            for (int start : p_.sessionStarts) {
                const double target = day * 86400.0 + start - first;
                if (target > time_.wall) {
                    clock_.advance(target - time_.wall);
                    time_.wall = target;
                }
                if (!session(error)) return false;
                if (done()) break;
            }
        }
        rec_.sessions = time_.sessions;
        rec_.playSeconds = time_.play();
        rec_.house2Done = observer_.house2Done();
        return true;
    }

    std::string report() const { return sim::report(p_, days_, rec_); }
    std::string chart() const { return sim::chart(p_, rec_); }

private:
    bool done() const { return observer_.house2Done(); }
    MainScript& m() { return app_->game(); }

    bool session(std::string& error) {
        ++time_.sessions;
        Platform pl;
        pl.store = &store_;
        pl.clock = &clock_;
        pl.haptics = &haptics_;
        pl.links = &links_;
        ads_ = std::make_unique<DemoAdNetwork>(DemoAdConfig{.loadSeconds = 0});
        pl.ads = ads_.get();
        pl.system = system_;
        pl.seed = 1 + static_cast<uint64_t>(time_.sessions);
        app_ = App::create(content_, pl, error);
        if (!app_) return false;
        app_->start();
        player_.begin(*app_, *ads_);
        const long long steps = static_cast<long long>(p_.sessionSeconds) * kStepsPerSecond;
        for (long long i = 0; i < steps && !done(); ++i) {
            if (!player_.act(error)) return false;
            step();
        }
        player_.end();
        rec_.tapCost = m().TapCost;
        rec_.offlineShare = m().offline.OfflineDohodLimit;
        rec_.offlineSeconds = m().offline.OfflineTimeSeconds;
        rec_.gems = m().PremMoney;
        if (std::getenv("SIM_DEBUG")) {
            for (auto& g : m().Build_1_Class_Box)
                std::fprintf(stderr, "%d/%d:%d ", g.BuildIndex, g.pieceCount(), g.Cost);
            std::fprintf(stderr, "money %.0f lvl %d\n", m().Money, m().Lvl);
        }
        app_->quit();
        app_.reset();
        ads_.reset();
        return true;
    }

    // One reaction step of game time, in frames of the chosen rate.
    void step() {
        const int frames = fps_ / kStepsPerSecond;
        for (int f = 0; f < frames; ++f) {
            clock_.advanceFrames(1, fps_);
            app_->frame(1.0 / fps_);
            app_->scene().drainChanges();
        }
        ++time_.stepsPlayed;
        time_.wall += 1.0 / kStepsPerSecond;
        if (time_.stepsPlayed % (60 * kStepsPerSecond) == 0) observer_.sample(m());
        observer_.observe(m());
    }

    const Content& content_;
    Profile p_;
    int fps_;
    int days_;
    ManualClock clock_;
    MemoryStore store_;  // every flush stays in memory: the save between sessions
    SystemInfo system_;
    RecordingHaptics haptics_;
    RecordingLinks links_;
    std::unique_ptr<DemoAdNetwork> ads_;
    std::unique_ptr<App> app_;
    Timing time_;
    Record rec_;
    Observer observer_;
    Player player_;
};

bool writeFile(const std::string& path, const std::string& text) {
    std::ofstream f(path, std::ios::binary);
    f << text;
    return static_cast<bool>(f);
}

}  // namespace
}  // namespace th::sim

int main(int argc, char** argv) {
    std::string contentDir = std::string(TH_SOURCE_DIR) + "/content/game", out, which = "all";
    int fps = 10, days = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h") return std::fputs(th::sim::kUsage, stdout), 0;
        if (i + 1 >= argc) return std::fprintf(stderr, "simulate: %s needs a value\n%s", a.c_str(), th::sim::kUsage), 2;
        const std::string v = argv[++i];
        if (a == "--profile") which = v;
        else if (a == "--content") contentDir = v;
        else if (a == "--out") out = v;
        else if (a == "--fps") fps = std::atoi(v.c_str());
        else if (a == "--days") days = std::atoi(v.c_str());
        else return std::fprintf(stderr, "simulate: unknown option %s\n%s", a.c_str(), th::sim::kUsage), 2;
    }
    if (fps < th::sim::kStepsPerSecond || fps > 1000 || fps % th::sim::kStepsPerSecond != 0)
        return std::fprintf(stderr, "simulate: --fps needs a multiple of 10 from 10 to 1000\n"), 2;
    if (days < 0 || days > 3650) return std::fprintf(stderr, "simulate: --days needs 1 to 3650\n"), 2;
    th::Content content;
    std::string error;
    if (!th::readContent(contentDir, content, error)) return std::fprintf(stderr, "simulate: %s\n", error.c_str()), 1;
    bool any = false;
    for (const th::sim::Profile& p : th::sim::profiles()) {
        if (which != "all" && which != p.name) continue;
        any = true;
        th::sim::Simulation sim(content, p, fps, days > 0 ? days : p.days);
        if (!sim.run(error)) return std::fprintf(stderr, "simulate: %s: %s\n", p.name.c_str(), error.c_str()), 1;
        if (out.empty()) {
            std::fputs(sim.report().c_str(), stdout);
            continue;
        }
        const std::string dir = out + "/" + p.name;
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        if (ec) return std::fprintf(stderr, "simulate: cannot create %s\n", dir.c_str()), 1;
        if (!th::sim::writeFile(dir + "/report.md", sim.report()) ||
            !th::sim::writeFile(dir + "/chart.svg", sim.chart()))
            return std::fprintf(stderr, "simulate: cannot write into %s\n", dir.c_str()), 1;
        std::fprintf(stderr, "simulate: wrote %s/report.md and chart.svg\n", dir.c_str());
    }
    if (!any) return std::fprintf(stderr, "simulate: unknown profile %s\n%s", which.c_str(), th::sim::kUsage), 2;
    return 0;
}
