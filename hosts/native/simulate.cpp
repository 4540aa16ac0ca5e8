// The balance simulator: plays the real content on the real rules with a scripted player and
// reports when each milestone falls (every group, every level, both houses), as a Markdown
// table and an SVG chart of coins, income and level over play time.
//
// The player acts every tenth of a game second, like a quick human: it takes what the windows
// offer, spins the wheel, takes the offers, taps at its rate, buys the upgrades that pay back
// quickly, and holds the build button of the cheapest open group on screen while it can pay for
// the next piece. Between sessions the game is closed and only the wall clock
// moves, so the offline income is what a returning player really gets.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/app.hpp"
#include "core/main_script.hpp"
#include "platform/clock.hpp"
#include "platform/content.hpp"
#include "platform/demo_ads.hpp"
#include "platform/services.hpp"
#include "platform/store.hpp"

namespace th {
namespace {

const char* kUsage =
    "usage: simulate [--profile casual|engaged|all] [--fps N] [--days N] [--content DIR] [--out DIR]\n"
    "  --fps N   frames per game second, a multiple of 10 (default 10); the results do not depend on it\n"
    "  --days N  days to play at most (default: the profile's)\n"
    "  --out DIR writes DIR/PROFILE/report.md and chart.svg (default: the report on standard output)\n";

// The player's reaction step; every frame rate the simulator runs at is a multiple of it.
constexpr int kStepsPerSecond = 10;
// An upgrade is worth buying when it earns its price back within this many seconds of play.
constexpr double kUpgradePayback = 600;

struct Profile {
    std::string name;
    std::string summary;
    double tapsPerSecond;
    int sessionSeconds;
    std::vector<int> sessionStarts;  // local times of day, in seconds after midnight
    bool watchesAds;
    int adSpinsPerSession;  // wheel spins paid with an ad, once the free ones are spent
    int days;
};

std::vector<Profile> profiles() {
    return {
        {"casual", "taps 2 times a second; three 5-minute sessions a day (08:00, 13:00, 20:00); no ads",
         2.0, 300, {8 * 3600, 13 * 3600, 20 * 3600}, false, 0, 90},
        {"engaged", "taps 5 times a second; three 30-minute sessions a day (08:00, 13:00, 20:00); watches ads",
         5.0, 1800, {8 * 3600, 13 * 3600, 20 * 3600}, true, 3, 30},
    };
}

// Keeps every flush in memory: the simulation's save between sessions.
class MemoryStore : public Store {
protected:
    bool write(std::string&) override { return true; }
};

struct Sample {
    double playSeconds;
    double money;
    double income;
    int level;
};

struct Milestone {
    std::string what;
    double playSeconds;  // active play time
    double wallSeconds;  // since the first start
    int session;
};

std::string hms(double s) {
    const long long t = std::llround(s);
    char buf[32];
    if (t >= 3600) std::snprintf(buf, sizeof buf, "%lld:%02lld:%02lld", t / 3600, t / 60 % 60, t % 60);
    else std::snprintf(buf, sizeof buf, "%lld:%02lld", t / 60, t % 60);
    return buf;
}

std::string dayTime(double wall, int startSecondOfDay) {
    const long long t = std::llround(wall) + startSecondOfDay;
    char buf[32];
    std::snprintf(buf, sizeof buf, "day %lld, %02lld:%02lld", t / 86400 + 1, t / 3600 % 24, t / 60 % 60);
    return buf;
}

std::string coins(double v) {
    char buf[32];
    if (v >= 1e9) std::snprintf(buf, sizeof buf, "%.1fB", v / 1e9);
    else if (v >= 1e6) std::snprintf(buf, sizeof buf, "%.1fM", v / 1e6);
    else if (v >= 1e3) std::snprintf(buf, sizeof buf, "%.1fK", v / 1e3);
    else std::snprintf(buf, sizeof buf, "%.0f", v);
    return buf;
}

class Simulation {
public:
    Simulation(const Content& content, Profile profile, int fps, int days)
        : content_(content), p_(std::move(profile)), fps_(fps), days_(days),
          clock_(DateTime{2026, 1, 5, 0, 0, 0}) {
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
                if (target > wall_) {
                    clock_.advance(target - wall_);
                    wall_ = target;
                }
                if (!session(error)) return false;
                if (done()) break;
            }
        }
        return true;
    }

    std::string report() const;
    std::string chart() const;

private:
    bool done() const { return house2Done_; }
    MainScript& m() { return app_->game(); }

    bool session(std::string& error) {
        ++sessions_;
        Platform pl;
        pl.store = &store_;
        pl.clock = &clock_;
        pl.haptics = &haptics_;
        pl.links = &links_;
        ads_ = std::make_unique<DemoAdNetwork>(DemoAdConfig{.loadSeconds = 0});
        pl.ads = ads_.get();
        pl.system = system_;
        pl.seed = 1 + static_cast<uint64_t>(sessions_);
        app_ = App::create(content_, pl, error);
        if (!app_) return false;
        app_->start();
        nodes_.clear();
        held_ = -1;
        adSpins_ = 0;
        const long long steps = static_cast<long long>(p_.sessionSeconds) * kStepsPerSecond;
        for (long long i = 0; i < steps && !done(); ++i) {
            if (!act(error)) return false;
            step();
        }
        release();
        tapCost_ = m().TapCost;
        offlineShare_ = m().OfflineDohodLimit;
        offlineSeconds_ = m().OfflineTimeSeconds;
        gems_ = m().PremMoney;
        if (std::getenv("SIM_DEBUG")) {
            for (auto& g : m().Build_1_Class_Box) std::fprintf(stderr, "%d/%d:%d ", g.BuildIndex, g.pieceCount(), g.Cost);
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
        ++stepsPlayed_;
        wall_ += 1.0 / kStepsPerSecond;
        if (stepsPlayed_ % (60 * kStepsPerSecond) == 0) sample();
        observe();
    }

    double play() const { return static_cast<double>(stepsPlayed_) / kStepsPerSecond; }

    void mark(const std::string& what) { milestones_.push_back({what, play(), wall_, sessions_}); }

    void sample() {
        samples_.push_back({play(), m().Money, static_cast<double>(m().FixedMoney) * m().FixedMoneyKoef, m().Lvl});
    }

    template <class Box>
    static int piecesOf(const Box& box) {
        int n = 0;
        for (const auto& g : box) n += g.BuildIndex;
        return n;
    }

    // Milestones and the waits between purchases, looked at after every step.
    void observe() {
        MainScript& g = m();
        auto groups = [&](auto& box, int house, std::vector<bool>& seen, bool& all) {
            bool every = !box.empty();
            for (size_t i = 0; i < box.size(); ++i) {
                if (box[i].complete() && !seen[i]) {
                    seen[i] = true;
                    std::string name = box[i].NameGroup_ENG.empty() ? "" : " (" + box[i].NameGroup_ENG + ")";
                    mark("house " + std::to_string(house) + " group " + std::to_string(i) + name);
                }
                every = every && box[i].complete();
            }
            if (every && !all) {
                all = true;
                mark("**house " + std::to_string(house) + " complete**");
            }
        };
        seen1_.resize(g.Build_1_Class_Box.size());
        seen2_.resize(g.Build_2_Class_Box.size());
        groups(g.Build_1_Class_Box, 1, seen1_, house1Done_);
        if (g.BdfAdR == 1 && !house2Bought_) {
            house2Bought_ = true;
            mark("**house 2 bought**");
        }
        groups(g.Build_2_Class_Box, 2, seen2_, house2Done_);
        while (level_ < g.Lvl) {
            ++level_;
            if (level_ > 1) mark("level " + std::to_string(level_));
        }
        const int pieces = piecesOf(g.Build_1_Class_Box) + piecesOf(g.Build_2_Class_Box);
        if (pieces != pieces_) {
            purchase();
            pieces_ = pieces;
            if (pieces_ >= 45 && !tutorialPieces_) {
                tutorialPieces_ = true;
                mark("45 pieces built");
            }
        }
    }

    void purchase() {
        const double gap = play() - lastPiece_;
        if (std::getenv("SIM_TRACE"))  // every purchase on standard error, for tuning
            std::fprintf(stderr, "%s +%.1f pieces %d money %.0f income %.0f tap %.0f obuch %d\n", hms(play()).c_str(), gap,
                         pieces_, m().Money, m().FixedMoney, m().TapCost, m().ObuchClick);
        for (auto& w : waits_)
            if (lastPiece_ < w.within && gap > w.longest) w.longest = gap;
        lastPiece_ = play();
    }

    bool invoke(const char* op, std::optional<int> arg, std::string& error) {
        if (app_->invoke(op, arg, error)) return true;
        error = std::string(op) + ": " + error;
        return false;
    }

    bool watchAd(const char* op, std::string& error) {
        if (!invoke(op, std::nullopt, error)) return false;
        if (ads_->onScreen()) {
            ads_->finish();
            ++adsWatched_;
        }
        return true;
    }

    // The windows first, as a player answers what covers the screen; then the wheel, the offers
    // and the upgrades; then the taps and the build button. Main-screen buttons are pressed only
    // when the player could press them (shown, enabled, interactable), so the tutorial's hidden
    // buttons and the tap control's pauses during the tap bonuses count as they do on a phone.
    bool act(std::string& error) {
        MainScript& g = m();
        // An interstitial plays to its end (the game shows it; the player waits it out).
        if (ads_->onScreen()) {
            ads_->finish();
            return true;
        }
        if (g.LoadingMenu.activeInHierarchy()) return true;
        if (g.Spin_UI_Blocker.activeSelf()) return true;  // the wheel turns
        if (g.RuletkaWinMenuAnimator.getBool("Active")) return takeWheelPrize(error);
        if (g.OfflineDohodMenu.activeSelf()) {
            release();
            if (p_.watchesAds && ads_->canShow(AdType::RewardedVideo)) return watchAd("DoubleOfflineDohodVoid", error);
            return invoke("OfflineDohodClose", std::nullopt, error);
        }
        if (g.DailyMenuReward.activeSelf()) {
            release();
            return invoke("DailyRewardVoid", g.DayReward, error);
        }
        if (g.LvlUpMenuAnimator.getBool("Active")) {
            release();
            if (p_.watchesAds && ads_->canShow(AdType::RewardedVideo)) return watchAd("LvlUpX2Void", error);
            return invoke("LvLUpMenuClose", std::nullopt, error);
        }
        if (g.MoneyPrizeMenuAnimator.getBool("Active")) return invoke("MoneyPrizeMenuClose", std::nullopt, error);
        if (g.PremMoneyPrizeMenuAnimator.getBool("Active")) return invoke("PremMoneyPrizeMenuClose", std::nullopt, error);
        if (g.DoubleMoneyPrizeMenuAnimator.getBool("Active")) return invoke("DoubleMoneyPrizeMenuClose", std::nullopt, error);
        if (g.RuletkaMenuAnimator.getBool("Active")) return spinOrClose(error);
        if (g.AdsPredlMenuAnimator.getBool("Active")) {
            static const char* const watch[] = {"Ads_AutoTapPredl", "Ads_TapX3Predl", "Ads_3minDBPredl", "Ads_DropPredl",
                                                "Ads_SpinPrel"};
            // The triple tap is declined: for its minute the tap control gives way to a stand-in
            // that takes no taps, so it would only cost a minute of tapping.
            const bool wanted = g.AdsRandom >= 0 && g.AdsRandom < 5 && g.AdsRandom != 1;
            if (p_.watchesAds && wanted && ads_->canShow(AdType::RewardedVideo)) {
                ++offersWatched_;
                return watchAd(watch[g.AdsRandom], error);
            }
            return invoke("AdsPredlClose", std::nullopt, error);
        }
        // The two-minute offer pays only for an ad: the engaged player opens every one.
        if (p_.watchesAds && g.AdsPredlAnimator.getBool("Active") && pressable("AdsPredlAnimator")) {
            release();
            return press("AdsPredlAnimator", error);
        }
        // The free offers, taken once each, once their buttons are on screen.
        if (g.FreeObmen > 0 && pressable("ObmenButton")) {
            release();
            return press("ObmenButton", error) && invoke("FreeObmenVoid", std::nullopt, error);
        }
        if (g.FreeDM > 0 && pressable("x2Button")) {
            release();
            return press("x2Button", error) && invoke("DoubleMoneyFree", std::nullopt, error);
        }
        if (p_.watchesAds && g.DoubleTime <= 0 && ads_->canShow(AdType::RewardedVideo) && pressable("x2Button")) {
            release();
            return press("x2Button", error) && watchAd("DoubleMoneyVoidAds", error);
        }
        if ((g.FreeSpin > 0 || adSpinLeft()) && pressable("RuletkaButton")) {
            release();
            return press("RuletkaButton", error);
        }
        // The tutorial's prompt: open the boost list, press the tap upgrade three times, back.
        if (g.ObuchPanel_3.activeSelf() && pressable("BoostMenuButon")) {
            release();
            if (!press("BoostMenuButon", error)) return false;
            for (int i = 0; i < 3 && g.BoostStrelka.activeSelf() && pressable("TapBoostButton"); ++i)
                if (!press("TapBoostButton", error) || !bought("tap upgrade", error)) return false;
            return backToBuildList(error);
        }

        // Taps fall evenly at the profile's rate; those due while the tap control is away are lost.
        const long long due = std::llround(play() * p_.tapsPerSecond);
        if (taps_ < due && pressable("TapButton"))
            for (; taps_ < due; ++taps_)
                if (!invoke("TapVoid", std::nullopt, error)) return false;
        taps_ = due;

        if (house1Done_ && g.BdfAdR != 1 && g.Money >= 40000000.0f) {
            release();
            return invoke("Build_2_Void", std::nullopt, error) && invoke("Buy_2_House_ForMoney", std::nullopt, error) &&
                   invoke("Build_2_Void", std::nullopt, error);
        }
        const bool house2 = g.BdfAdR == 1 && house1Done_;
        if (!upgrade(house2, error)) return false;
        if (!house1Done_) return build(g.Build_1_Class_Box, 1, error);
        // The second house's list shows once the house is owned.
        return house2 ? build(g.Build_2_Class_Box, 2, error) : true;
    }

    // A button the player can press now, by the game's own press rule (core/app.hpp).
    NodeId node(const std::string& name) {
        auto it = nodes_.find(name);
        if (it == nodes_.end()) it = nodes_.emplace(name, app_->resolveNode(name)).first;
        return it->second;
    }

    bool pressable(const std::string& name) {
        const NodeId id = node(name);
        return id.valid() && app_->touch().canPress(app_->scene(), id);
    }

    bool press(const std::string& name, std::string& error) {
        const NodeId id = node(name);
        if (!id.valid()) return error = "no node " + name, false;
        if (app_->tap(id, error)) return true;
        error = name + ": " + error;
        return false;
    }

    bool adSpinLeft() const {
        return p_.adSpinsPerSession > adSpins_ && ads_->canShow(AdType::RewardedVideo);
    }

    // In the wheel's window: a free spin while any is left, then (engaged) the rewarded spins of
    // the session, then the window closes.
    bool spinOrClose(std::string& error) {
        MainScript& g = m();
        if (g.FreeSpin > 0) {
            ++spins_;
            return invoke("FreeSpinVoid", std::nullopt, error);
        }
        if (adSpinLeft()) {
            ++spins_;
            ++adSpins_;
            return watchAd("RuletkaForAds", error);
        }
        return invoke("RuletkaClose", std::nullopt, error);
    }

    // The win window: the plain take, or (engaged) the doubled take for an ad; the prize is counted
    // as it is offered, doubled when the ad is watched.
    bool takeWheelPrize(std::string& error) {
        MainScript& g = m();
        const bool ad = p_.watchesAds && ads_->canShow(AdType::RewardedVideo);
        const double k = ad ? 2 : 1;
        const char* op;
        if (g.RWM_Money.activeSelf()) {
            wheelCoins_ += k * g.MoneyKoef;
            op = ad ? "RWM_Ads_MoneyTakeVoid" : "RWM_MoneyTakeVoid";
        } else if (g.RWM_DoubleMoney.activeSelf()) {
            wheelDoubleSeconds_ += k * g.DM_Koef;
            op = ad ? "RWM_Ads_DoubleMoneyTakeVoid" : "RWM_DoubleMoneyTakeVoid";
        } else {
            wheelGems_ += k * g.PremPrizeInt;
            op = ad ? "RWM_Ads_PremMoneyTakeVoid" : "RWM_PremMoneyTakeVoid";
        }
        return ad ? watchAd(op, error) : invoke(op, std::nullopt, error);
    }

    bool backToBuildList(std::string& error) {
        return invoke(m().VibranDomInt == 1 ? "Build_2_Void" : "Build_1_Void", std::nullopt, error);
    }

    // Counts a purchase that is not a piece: it ends a wait as a piece does.
    bool bought(const char* what, std::string&) {
        purchase();
        ++upgradesBought_[what];
        if (!firstUpgrade_.count(what)) firstUpgrade_[what] = play();
        return true;
    }

    struct Upgrade {
        std::string button;
        const char* what;
        double price;
        double gain;  // coins a second of play it adds
        double payback() const { return gain > 0 ? price / gain : 1e300; }
    };

    // The coin-paid upgrades of the boost list with what they add per second of play: the tap
    // upgrade 10 % of a tap at the profile's rate; the offline upgrades the extra coins of one
    // absence (every absence outlasts the offline time) spread over the session that follows it;
    // a group boost 5 % of the group's income.
    template <class Box>
    std::vector<Upgrade> upgrades(const Box& box, int house) {
        MainScript& g = m();
        std::vector<Upgrade> out;
        if (g.TapCost < 1000) out.push_back({"TapBoostButton", "tap upgrade", static_cast<double>(g.CostTapBoost), 0.1 * g.TapCost * p_.tapsPerSecond});
        const double session = p_.sessionSeconds, income = g.FixedMoney;
        if (g.OfflineDohodLimit < 100)
            out.push_back({"OfflineDohodBoostButton", "offline share upgrade", static_cast<double>(g.OfflineBoostDohodCost),
                           0.015 * income * g.OfflineTimeSeconds / session});
        if (g.OfflineTimeSeconds < 3600)
            out.push_back({"OfflineTimeBoostButton", "offline time upgrade", static_cast<double>(g.OfflineBoostTimeCost),
                           g.OfflineDohodLimit / 100.0 * income * 90 / session});
        for (size_t i = 0; i < box.size(); ++i)
            if (box[i].complete() && box[i].BoostInt < 5)
                out.push_back({"BoostUpgradeButton_" + std::to_string(house) + "_" + std::to_string(i), "group boost",
                               static_cast<double>(box[i].BoostCost), 0.05 * box[i].FixedCost});
        std::sort(out.begin(), out.end(), [](const Upgrade& a, const Upgrade& b) { return a.payback() < b.payback(); });
        return out;
    }

    // Before building, the player buys every upgrade it can pay for that pays back within
    // kUpgradePayback, the quickest first; it does not save up for one.
    bool upgrade(bool house2, std::string& error) {
        if (!pressable("BoostMenuButon")) return true;
        MainScript& g = m();
        auto list = house2 ? upgrades(g.Build_2_Class_Box, 2) : upgrades(g.Build_1_Class_Box, 1);
        auto worth = [&](const Upgrade& u) { return u.payback() <= kUpgradePayback && g.Money >= static_cast<float>(u.price); };
        if (std::none_of(list.begin(), list.end(), worth)) return true;
        release();
        if (!press("BoostMenuButon", error)) return false;
        for (int guard = 0; guard < 100; ++guard) {
            list = house2 ? upgrades(g.Build_2_Class_Box, 2) : upgrades(g.Build_1_Class_Box, 1);
            auto it = std::find_if(list.begin(), list.end(), worth);
            if (it == list.end() || !pressable(it->button)) break;
            if (!press(it->button, error) || !bought(it->what, error)) return false;
        }
        return backToBuildList(error);
    }

    // A group's locks lie on the rows of the groups that stand on it ("LockButton_H_I_ROW") and
    // vanish when it completes; a row under any shown lock cannot be built yet.
    template <class Box>
    static std::vector<bool> lockedRows(const Box& box) {
        std::vector<bool> locked(box.size());
        for (const auto& g : box)
            for (const auto& lock : g.LockButton) {
                if (!lock.activeSelf()) continue;
                const std::string name = lock.name();
                const size_t row = std::strtoul(name.substr(name.rfind('_') + 1).c_str(), nullptr, 10);
                if (row < locked.size()) locked[row] = true;
            }
        return locked;
    }

    // Holds the cheapest open group's button while its next piece is affordable.
    template <class Box>
    bool build(Box& box, int house, std::string& error) {
        if (held_ >= 0) {
            const auto& g = box[static_cast<size_t>(held_)];
            if (!g.complete() && g.Buy_Button->EnabledBool && g.Buy_Button->Count > 0) return true;
            release();
        }
        const std::vector<bool> locked = lockedRows(box);
        int best = -1;
        for (size_t i = 0; i < box.size(); ++i)
            if (!box[i].complete() && box[i].Buy_Button && !locked[i] && (best < 0 || box[i].Cost < box[static_cast<size_t>(best)].Cost)) best = static_cast<int>(i);
        if (best < 0 || m().Money < static_cast<float>(box[static_cast<size_t>(best)].Cost)) return true;
        const std::string node = "Buy_Button_" + std::to_string(house) + "_" + std::to_string(best);
        NodeId id = app_->resolveNode(node);
        if (!id.valid()) return error = "no node " + node, false;
        if (!app_->pointer(id, PointerKind::Press, 0, 0, error)) return false;
        held_ = best;
        heldNode_ = id;
        return true;
    }

    void release() {
        if (held_ < 0 || !app_) return;
        std::string ignored;
        app_->pointer(heldNode_, PointerKind::Release, 0, 0, ignored);
        held_ = -1;
    }

    struct Wait {
        double within;
        double longest = 0;
    };

    const Content& content_;
    Profile p_;
    int fps_;
    int days_;
    ManualClock clock_;
    MemoryStore store_;
    SystemInfo system_;
    RecordingHaptics haptics_;
    RecordingLinks links_;
    std::unique_ptr<DemoAdNetwork> ads_;
    std::unique_ptr<App> app_;
    int sessions_ = 0;
    long long stepsPlayed_ = 0;
    long long taps_ = 0;
    double wall_ = 0;
    int held_ = -1;
    NodeId heldNode_;
    int level_ = 0;
    int pieces_ = 0;
    double lastPiece_ = 0;
    int adsWatched_ = 0;
    int offersWatched_ = 0;
    int spins_ = 0, adSpins_ = 0;
    double wheelCoins_ = 0, wheelDoubleSeconds_ = 0, wheelGems_ = 0;
    std::map<std::string, int> upgradesBought_;
    std::map<std::string, double> firstUpgrade_;
    std::map<std::string, NodeId> nodes_;  // this session's nodes by name
    double tapCost_ = 0, offlineShare_ = 0, offlineSeconds_ = 0, gems_ = 0;
    bool tutorialPieces_ = false, house1Done_ = false, house2Bought_ = false, house2Done_ = false;
    std::vector<bool> seen1_, seen2_;
    std::vector<Sample> samples_;
    std::vector<Milestone> milestones_;
    std::vector<Wait> waits_{{60}, {600}, {3600}};
};

std::string Simulation::report() const {
    std::ostringstream o;
    o << "# Balance: " << p_.name << "\n\n"
      << "Player: " << p_.summary << ". Builds the cheapest open group on screen while it can pay for the "
      << "next piece, first buying every upgrade it can pay for that pays back within " << kUpgradePayback / 60
      << " minutes; spins the wheel while spins are free"
      << (p_.watchesAds ? " and " + std::to_string(p_.adSpinsPerSession) + " times a session for an ad" : "")
      << "; takes every free reward"
      << (p_.watchesAds ? " and every rewarded ad offered to it but the triple tap" : "")
      << ". Generated by `./simulate --profile " << p_.name << "`.\n\n";
    o << "Longest wait between two purchases: ";
    const char* spans[] = {"first minute", "first 10 minutes", "first hour"};
    for (size_t i = 0; i < waits_.size(); ++i)
        o << (i ? ", " : "") << spans[i] << " " << hms(waits_[i].longest);
    o << ". Sessions played: " << sessions_ << " (" << hms(play()) << " of play)";
    if (p_.watchesAds) o << ", rewarded ads watched: " << adsWatched_ << " (" << offersWatched_ << " of them two-minute offers)";
    o << ".\n\n";
    o << "Wheel: " << spins_ << " spins, prizes " << coins(wheelCoins_) << " coins, " << hms(wheelDoubleSeconds_)
      << " of double income, " << wheelGems_ << " gems. Upgrades bought (payback within " << kUpgradePayback / 60
      << " minutes):";
    if (upgradesBought_.empty()) o << " none";
    bool first = true;
    for (const auto& [what, n] : upgradesBought_) {
        o << (first ? " " : ", ") << what << " x" << n << " (first at " << hms(firstUpgrade_.at(what)) << ")";
        first = false;
    }
    o << "; at the end a tap pays " << coins(tapCost_) << ", the offline income is " << offlineShare_ << " % for "
      << hms(offlineSeconds_) << ", gems held: " << gems_ << ".\n\n";
    o << "| milestone | play time | calendar | session |\n|---|---|---|---|\n";
    for (const Milestone& ms : milestones_)
        o << "| " << ms.what << " | " << hms(ms.playSeconds) << " | " << dayTime(ms.wallSeconds, p_.sessionStarts.front())
          << " | " << ms.session << " |\n";
    if (!house2Done_) o << "| house 2 not complete after " << days_ << " days | | | |\n";
    o << "\n![coins, income and level over play time](chart.svg)\n";
    return o.str();
}

// Coins and income on a logarithmic axis, level on a linear one, over hours of play.
std::string Simulation::chart() const {
    const double W = 900, H = 420, L = 70, R = 60, T = 40, B = 50;
    const double pw = W - L - R, ph = H - T - B;
    const double tMax = samples_.empty() ? 1 : std::max(1.0, samples_.back().playSeconds / 3600);
    double vMax = 10;
    int lMax = 2;
    for (const Sample& s : samples_) {
        vMax = std::max({vMax, s.money, s.income});
        lMax = std::max(lMax, s.level);
    }
    const double dMax = std::ceil(std::log10(vMax));
    auto x = [&](double sec) { return L + pw * (sec / 3600) / tMax; };
    auto yLog = [&](double v) { return T + ph * (1 - std::log10(std::max(v, 1.0)) / dMax); };
    auto yLvl = [&](int lv) { return T + ph * (1 - static_cast<double>(lv) / lMax); };
    std::ostringstream o;
    o.setf(std::ios::fixed);
    o.precision(1);
    o << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << W << "\" height=\"" << H << "\" viewBox=\"0 0 " << W
      << " " << H << "\" font-family=\"sans-serif\" font-size=\"12\">\n"
      << "<rect width=\"100%\" height=\"100%\" fill=\"#fffdf8\"/>\n"
      << "<text x=\"" << L << "\" y=\"22\" font-size=\"15\" font-weight=\"bold\">" << p_.name
      << ": coins, income per second (log scale) and level over hours of play</text>\n";
    for (int d = 0; d <= dMax; ++d) {
        const double y = yLog(std::pow(10.0, d));
        o << "<line x1=\"" << L << "\" x2=\"" << L + pw << "\" y1=\"" << y << "\" y2=\"" << y << "\" stroke=\"#e4ddd0\"/>"
          << "<text x=\"" << L - 6 << "\" y=\"" << y + 4 << "\" text-anchor=\"end\">" << coins(std::pow(10.0, d)) << "</text>\n";
    }
    const double tStep = tMax > 40 ? 10 : tMax > 8 ? 2 : 1;
    for (double t = 0; t <= tMax + 1e-9; t += tStep) {
        const double xx = L + pw * t / tMax;
        o << "<line x1=\"" << xx << "\" x2=\"" << xx << "\" y1=\"" << T << "\" y2=\"" << T + ph << "\" stroke=\"#efe9dc\"/>"
          << "<text x=\"" << xx << "\" y=\"" << T + ph + 16 << "\" text-anchor=\"middle\">" << t << " h</text>\n";
    }
    for (int lv = 0; lv <= lMax; lv += std::max(1, lMax / 8))
        o << "<text x=\"" << L + pw + 6 << "\" y=\"" << yLvl(lv) + 4 << "\" fill=\"#2f80ed\">" << lv << "</text>\n";
    auto line = [&](const char* color, auto y) {
        o << "<polyline fill=\"none\" stroke=\"" << color << "\" stroke-width=\"1.6\" points=\"";
        for (const Sample& s : samples_) o << x(s.playSeconds) << "," << y(s) << " ";
        o << "\"/>\n";
    };
    line("#ff9f1c", [&](const Sample& s) { return yLog(s.money); });
    line("#4caf50", [&](const Sample& s) { return yLog(s.income); });
    line("#2f80ed", [&](const Sample& s) { return yLvl(s.level); });
    int shown = 0;  // the labels step down so that close milestones stay readable
    for (const Milestone& ms : milestones_) {
        if (ms.what.find("**") == std::string::npos) continue;
        const double xx = x(ms.playSeconds);
        const bool right = xx > L + pw - 120;
        std::string name = ms.what.substr(2, ms.what.size() - 4);
        o << "<line x1=\"" << xx << "\" x2=\"" << xx << "\" y1=\"" << T << "\" y2=\"" << T + ph
          << "\" stroke=\"#b5462f\" stroke-dasharray=\"4 3\"/><text x=\"" << (right ? xx - 3 : xx + 3) << "\" y=\""
          << T + 14 + 14 * shown++ << "\" fill=\"#b5462f\"" << (right ? " text-anchor=\"end\"" : "") << ">" << name
          << "</text>\n";
    }
    o << "<rect x=\"" << L << "\" y=\"" << T << "\" width=\"" << pw << "\" height=\"" << ph
      << "\" fill=\"none\" stroke=\"#888\"/>\n";
    const double ly = H - 14;
    o << "<text x=\"" << L << "\" y=\"" << ly << "\" fill=\"#ff9f1c\">coins</text>"
      << "<text x=\"" << L + 60 << "\" y=\"" << ly << "\" fill=\"#4caf50\">income / sec</text>"
      << "<text x=\"" << L + 160 << "\" y=\"" << ly << "\" fill=\"#2f80ed\">level (right axis)</text>"
      << "<text x=\"" << L + 300 << "\" y=\"" << ly << "\" fill=\"#b5462f\">milestones</text>\n</svg>\n";
    return o.str();
}

bool writeFile(const std::string& path, const std::string& text) {
    std::ofstream f(path, std::ios::binary);
    f << text;
    return static_cast<bool>(f);
}

}  // namespace
}  // namespace th

int main(int argc, char** argv) {
    std::string contentDir = std::string(TH_SOURCE_DIR) + "/content/game", out, which = "all";
    int fps = 10, days = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h") return std::fputs(th::kUsage, stdout), 0;
        if (i + 1 >= argc) return std::fprintf(stderr, "simulate: %s needs a value\n%s", a.c_str(), th::kUsage), 2;
        const std::string v = argv[++i];
        if (a == "--profile") which = v;
        else if (a == "--content") contentDir = v;
        else if (a == "--out") out = v;
        else if (a == "--fps") fps = std::atoi(v.c_str());
        else if (a == "--days") days = std::atoi(v.c_str());
        else return std::fprintf(stderr, "simulate: unknown option %s\n%s", a.c_str(), th::kUsage), 2;
    }
    if (fps < th::kStepsPerSecond || fps > 1000 || fps % th::kStepsPerSecond != 0)
        return std::fprintf(stderr, "simulate: --fps needs a multiple of 10 from 10 to 1000\n"), 2;
    if (days < 0 || days > 3650) return std::fprintf(stderr, "simulate: --days needs 1 to 3650\n"), 2;
    th::Content content;
    std::string error;
    if (!th::readContent(contentDir, content, error)) return std::fprintf(stderr, "simulate: %s\n", error.c_str()), 1;
    bool any = false;
    for (const th::Profile& p : th::profiles()) {
        if (which != "all" && which != p.name) continue;
        any = true;
        th::Simulation sim(content, p, fps, days > 0 ? days : p.days);
        if (!sim.run(error)) return std::fprintf(stderr, "simulate: %s: %s\n", p.name.c_str(), error.c_str()), 1;
        if (out.empty()) {
            std::fputs(sim.report().c_str(), stdout);
            continue;
        }
        const std::string dir = out + "/" + p.name;
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        if (ec) return std::fprintf(stderr, "simulate: cannot create %s\n", dir.c_str()), 1;
        if (!th::writeFile(dir + "/report.md", sim.report()) || !th::writeFile(dir + "/chart.svg", sim.chart()))
            return std::fprintf(stderr, "simulate: cannot write into %s\n", dir.c_str()), 1;
        std::fprintf(stderr, "simulate: wrote %s/report.md and chart.svg\n", dir.c_str());
    }
    if (!any) return std::fprintf(stderr, "simulate: unknown profile %s\n%s", which.c_str(), th::kUsage), 2;
    return 0;
}
