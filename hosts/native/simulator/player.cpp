#include "hosts/native/simulator/player.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace th::sim {

std::vector<Profile> profiles() {
    return {
        {"casual",
         "taps 2 times a second; three 5-minute sessions a day (08:00, 13:00, 20:00); no ads",
         2.0,
         300,
         {8 * 3600, 13 * 3600, 20 * 3600},
         false,
         0,
         90},
        {"engaged",
         "taps 5 times a second; three 30-minute sessions a day (08:00, 13:00, 20:00); watches ads",
         5.0,
         1800,
         {8 * 3600, 13 * 3600, 20 * 3600},
         true,
         3,
         30},
    };
}

void Player::begin(App& app, DemoAdNetwork& ads) {
    app_ = &app;
    ads_ = &ads;
    nodes_.clear();
    held_ = -1;
    adSpins_ = 0;
}

bool Player::invoke(const char* op, std::optional<int> arg, std::string& error) {
    if (app_->invoke(op, arg, error)) return true;
    error = std::string(op) + ": " + error;
    return false;
}

bool Player::watchAd(const char* op, std::string& error) {
    if (!invoke(op, std::nullopt, error)) return false;
    if (ads_->onScreen()) {
        ads_->finish();
        ++rec_.adsWatched;
    }
    return true;
}

// The windows first, as a player answers what covers the screen; then the wheel, the offers
// and the upgrades; then the taps and the build button. Main-screen buttons are pressed only
// when the player could press them (shown, enabled, interactable), so the tutorial's hidden
// buttons and the tap control's pauses during the tap bonuses count as they do on a phone.
bool Player::act(std::string& error) {
    MainScript& g = m();
    // An interstitial plays to its end (the game shows it; the player waits it out).
    if (ads_->onScreen()) {
        ads_->finish();
        return true;
    }
    if (g.LoadingMenu.activeInHierarchy()) return true;
    if (g.Spin_UI_Blocker.activeSelf()) return true;  // the wheel turns
    if (g.RuletkaWinMenuAnimator.getBool("Active")) return takeWheelPrize(error);
    if (g.offline.OfflineDohodMenu.activeSelf()) {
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
    if (g.DoubleMoneyPrizeMenuAnimator.getBool("Active"))
        return invoke("DoubleMoneyPrizeMenuClose", std::nullopt, error);
    if (g.RuletkaMenuAnimator.getBool("Active")) return spinOrClose(error);
    if (g.AdsPredlMenuAnimator.getBool("Active")) {
        static const char* const watch[] = {"Ads_AutoTapPredl", "Ads_TapX3Predl", "Ads_3minDBPredl", "Ads_DropPredl",
                                            "Ads_SpinPrel"};
        // The triple tap is declined: for its minute the tap control gives way to a stand-in
        // that takes no taps, so it would only cost a minute of tapping.
        const bool wanted = g.AdsRandom >= 0 && g.AdsRandom < 5 && g.AdsRandom != 1;
        if (p_.watchesAds && wanted && ads_->canShow(AdType::RewardedVideo)) {
            ++rec_.offersWatched;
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

    if (obs_.house1Done() && g.BdfAdR != 1 && g.Money >= 40000000.0f) {
        release();
        return invoke("Build_2_Void", std::nullopt, error) && invoke("Buy_2_House_ForMoney", std::nullopt, error) &&
               invoke("Build_2_Void", std::nullopt, error);
    }
    const bool house2 = g.BdfAdR == 1 && obs_.house1Done();
    if (!upgrade(house2, error)) return false;
    if (!obs_.house1Done()) return build(g.Build_1_Class_Box, 1, error);
    // The second house's list shows once the house is owned.
    return house2 ? build(g.Build_2_Class_Box, 2, error) : true;
}

// A button the player can press now: shown, enabled and interactable.
NodeId Player::node(const std::string& name) {
    auto it = nodes_.find(name);
    if (it == nodes_.end()) it = nodes_.emplace(name, app_->resolveNode(name)).first;
    return it->second;
}

bool Player::pressable(const std::string& name) {
    const NodeId id = node(name);
    return id.valid() && app_->touch().canPress(app_->scene(), id);
}

bool Player::press(const std::string& name, std::string& error) {
    const NodeId id = node(name);
    if (!id.valid()) return error = "no node " + name, false;
    if (app_->tap(id, error)) return true;
    error = name + ": " + error;
    return false;
}

bool Player::adSpinLeft() const { return p_.adSpinsPerSession > adSpins_ && ads_->canShow(AdType::RewardedVideo); }

// In the wheel's window: a free spin while any is left, then (engaged) the rewarded spins of
// the session, then the window closes.
bool Player::spinOrClose(std::string& error) {
    MainScript& g = m();
    if (g.FreeSpin > 0) {
        ++rec_.spins;
        return invoke("FreeSpinVoid", std::nullopt, error);
    }
    if (adSpinLeft()) {
        ++rec_.spins;
        ++adSpins_;
        return watchAd("RuletkaForAds", error);
    }
    return invoke("RuletkaClose", std::nullopt, error);
}

// The win window: the plain take, or (engaged) the doubled take for an ad; the prize is counted
// as it is offered, doubled when the ad is watched.
bool Player::takeWheelPrize(std::string& error) {
    MainScript& g = m();
    const bool ad = p_.watchesAds && ads_->canShow(AdType::RewardedVideo);
    const double k = ad ? 2 : 1;
    const char* op;
    if (g.RWM_Money.activeSelf()) {
        rec_.wheelCoins += k * g.MoneyKoef;
        op = ad ? "RWM_Ads_MoneyTakeVoid" : "RWM_MoneyTakeVoid";
    } else if (g.RWM_DoubleMoney.activeSelf()) {
        rec_.wheelDoubleSeconds += k * g.DM_Koef;
        op = ad ? "RWM_Ads_DoubleMoneyTakeVoid" : "RWM_DoubleMoneyTakeVoid";
    } else {
        rec_.wheelGems += k * g.PremPrizeInt;
        op = ad ? "RWM_Ads_PremMoneyTakeVoid" : "RWM_PremMoneyTakeVoid";
    }
    return ad ? watchAd(op, error) : invoke(op, std::nullopt, error);
}

bool Player::backToBuildList(std::string& error) {
    return invoke(m().VibranDomInt == 1 ? "Build_2_Void" : "Build_1_Void", std::nullopt, error);
}

// Counts a purchase that is not a piece: it ends a wait as a piece does.
bool Player::bought(const char* what, std::string&) {
    obs_.purchase(m());
    ++rec_.upgradesBought[what];
    if (!rec_.firstUpgrade.count(what)) rec_.firstUpgrade[what] = play();
    return true;
}

// The coin-paid upgrades of the boost list with what they add per second of play: the tap
// upgrade 10 % of a tap at the profile's rate; the offline upgrades the extra coins of one
// absence (every absence outlasts the offline time) spread over the session that follows it;
// a group boost 5 % of the group's income.
template <class Box>
std::vector<Player::Upgrade> Player::upgrades(const Box& box, int house) {
    MainScript& g = m();
    std::vector<Upgrade> out;
    if (g.TapCost < 1000)
        out.push_back(
            {"TapBoostButton", "tap upgrade", static_cast<double>(g.CostTapBoost), 0.1 * g.TapCost * p_.tapsPerSecond});
    const double session = p_.sessionSeconds, income = g.FixedMoney;
    if (g.offline.OfflineDohodLimit < 100)
        out.push_back({"OfflineDohodBoostButton", "offline share upgrade",
                       static_cast<double>(g.offline.OfflineBoostDohodCost),
                       0.015 * income * g.offline.OfflineTimeSeconds / session});
    if (g.offline.OfflineTimeSeconds < 3600)
        out.push_back({"OfflineTimeBoostButton", "offline time upgrade",
                       static_cast<double>(g.offline.OfflineBoostTimeCost),
                       g.offline.OfflineDohodLimit / 100.0 * income * 90 / session});
    for (size_t i = 0; i < box.size(); ++i)
        if (box[i].complete() && box[i].BoostInt < 5)
            out.push_back({"BoostUpgradeButton_" + std::to_string(house) + "_" + std::to_string(i), "group boost",
                           static_cast<double>(box[i].BoostCost), 0.05 * box[i].FixedCost});
    std::sort(out.begin(), out.end(), [](const Upgrade& a, const Upgrade& b) { return a.payback() < b.payback(); });
    return out;
}

// Before building, the player buys every upgrade it can pay for that pays back within
// kUpgradePayback, the quickest first; it does not save up for one.
bool Player::upgrade(bool house2, std::string& error) {
    if (!pressable("BoostMenuButon")) return true;
    MainScript& g = m();
    auto list = house2 ? upgrades(g.Build_2_Class_Box, 2) : upgrades(g.Build_1_Class_Box, 1);
    auto worth = [&](const Upgrade& u) {
        return u.payback() <= kUpgradePayback && g.Money >= static_cast<float>(u.price);
    };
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
std::vector<bool> Player::lockedRows(const Box& box) {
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
bool Player::build(Box& box, int house, std::string& error) {
    if (held_ >= 0) {
        const auto& g = box[static_cast<size_t>(held_)];
        if (!g.complete() && g.Buy_Button->EnabledBool && g.Buy_Button->Count > 0) return true;
        release();
    }
    const std::vector<bool> locked = lockedRows(box);
    int best = -1;
    for (size_t i = 0; i < box.size(); ++i)
        if (!box[i].complete() && box[i].Buy_Button && !locked[i] &&
            (best < 0 || box[i].Cost < box[static_cast<size_t>(best)].Cost))
            best = static_cast<int>(i);
    if (best < 0 || m().Money < static_cast<float>(box[static_cast<size_t>(best)].Cost)) return true;
    const std::string node = "Buy_Button_" + std::to_string(house) + "_" + std::to_string(best);
    NodeId id = app_->resolveNode(node);
    if (!id.valid()) return error = "no node " + node, false;
    if (!app_->pointer(id, PointerKind::Press, 0, 0, error)) return false;
    held_ = best;
    heldNode_ = id;
    return true;
}

void Player::release() {
    if (held_ < 0 || !app_) return;
    std::string ignored;
    app_->pointer(heldNode_, PointerKind::Release, 0, 0, ignored);
    held_ = -1;
}

}  // namespace th::sim
