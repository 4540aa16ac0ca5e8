// What a player paid for survives the game being killed: after each paid transaction (a gem
// spend, a once-only gift, a calendar day, a watched rewarded ad) a kill leaves the next start
// with both the price and the reward, or with neither.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "rewards/wheel.hpp"
#include "support/test_game.hpp"

namespace th {
namespace {

using test::TestGame;

const std::string kSmall = test::contentDir("small");

// The values a transaction may pay with or pay into, read from a game.
struct Values {
    float money = 0;
    int32_t gems = 0, seconds = 0, spins = 0, freeDM = 0, freeObmen = 0, lvl = 0, gemAds = 0, sector = -1;
    float tap = 0, offlineShare = 0;
    int32_t offlineTime = 0;
    std::array<int32_t, 7> days{};

    // Copies plain numbers out of the running game, so a snapshot stays readable after that game
    // has been destroyed. The test needs this: it compares `before` and `done` with a game that
    // starts later.
    explicit Values(const MainScript& g)
        : money(g.Money),
          gems(g.PremMoney),
          seconds(g.DoubleTime),
          spins(g.FreeSpin),
          freeDM(g.FreeDM),
          freeObmen(g.FreeObmen),
          lvl(g.Lvl),
          gemAds(g.PremAdsInt),
          sector(g.RuletkaRandom),
          tap(g.TapCost),
          offlineShare(g.offline.OfflineDohodLimit),
          offlineTime(g.offline.OfflineTimeSeconds) {
        for (size_t d = 0; d < days.size(); ++d) days[d] = g.DailyRewardBox[d];
    }
};

// One transaction. `before` is read just ahead of it, `done` just after it (in the run that is
// killed); `after` is the next start's. A row without a price pays with the player's time (an
// ad) or with something already on storage: its reward must always come through.
struct Row {
    const char* name;
    // May be nullptr: the row then starts from the two keys the test itself stores.
    std::function<void(Store&)> setup;
    std::function<void(TestGame&)> act;
    // nullptr marks a row without a price, and the test then demands the reward in both kill
    // variants.
    std::function<bool(const Values& before, const Values& done, const Values& after, const Store&)> price;
    std::function<bool(const Values& before, const Values& done, const Values& after, const Store&)> reward;
};

using V = const Values&;
using S = const Store&;

// Plays one rewarded ad from request to reward. The ASSERT leaves just this helper when no ad came
// up, so `finish` is not called on an empty screen, while the calling row and the test carry on
// and report the tag.
void ad(TestGame& t, const char* tag) {
    // Set before the ad is shown, because the reward is picked by this string and not by an
    // argument of the call.
    t.g().AdsString = tag;
    t.g().ADS_SC.RewardAdsShow();
    ASSERT_TRUE(t.ads.onScreen().has_value()) << tag;
    t.ads.finish();
}

// The window a reward is granted from: an ad's reward is applied only while it is still open.
void offerShown(TestGame& t) { t.g().AdsPredlMenuAnimator.setBool("Active", true); }
// Puts the game where an offline income of `dohod` coins waits in its open window. An ad that
// doubles 2500 must then add 5000.
void offlineShown(TestGame& t, float dohod) {
    t.g().offline.Dohod = dohod;
    t.g().offline.OfflineDohodMenu.setActive(true);
    t.g().offline.OfflineDohodAnimator.setBool("Active", true);
}
// Stages a won wheel prize of `seconds` without spinning. Both numbers get the same value, as a
// real win of that size would need them to agree, and the row with 60 expects 120 after its ad.
void wheelSecondsShown(TestGame& t, int32_t seconds) {
    t.g().DM_Koef = seconds;
    t.g().RuletkaPrizeInt = seconds;
    t.g().RuletkaWinMenuAnimator.setBool("Active", true);
    t.g().RWM_DoubleMoney.setActive(true);
}

// Sets the counter one short of the threshold, so the single LvlTap completes the level. The
// threshold is read from the game: with the default of 50 the counter becomes 49.
void levelUp(TestGame& t) {
    t.g().LvlUpInt = t.g().IntToLvlUp - 1;
    t.g().LvlTap();
}

// The calendar opens on day `day` at the start: yesterday was the day before.
std::function<void(Store&)> dayOffered(int32_t day) {
    // Captures `day` by value, since the returned function runs long after this call has ended.
    return [day](Store& s) {
        s.setString("date", "12/22/2026");
        // Stores the day taken last, from which the start moves on by one. Day 3 stores 2, and day
        // 0 stores 6 because the seven-day calendar wraps round.
        s.setInt("DayReward", day == 0 ? 6 : day - 1);
    };
}
std::function<bool(V, V, V, S)> dayMarked(int32_t day) {
    // Looks at the next start alone. The mark may already be on storage before the button is
    // pressed, so a comparison with `before` would show no change.
    return [day](V, V, V a, S) { return a.days[static_cast<size_t>(day)] == 1; };
}

// The wheel's prize of the spin made in `done`, found in `after`; the spin's price in gems.
bool wheelPaid(V b, V d, V a, int32_t gemPrice) {
    // The sector comes from the killed run, because that is where the prize was drawn; `before`
    // was read ahead of the spin.
    const WheelSector& s = wheelSector(d.sector);
    switch (s.prize) {
        // Adding whole coins is exact in a float while the sum stays below 16777216, so such
        // balances can be compared with == and no tolerance.
        case WheelPrize::Coins: return a.money == b.money + static_cast<float>(s.amount);
        // Price and prize move the same balance here: 5 gems, less a price of 5, plus a prize of
        // 8, must read 8. The other two cases leave the gem price to the row's own check.
        case WheelPrize::Gems: return a.gems == b.gems - gemPrice + s.amount;
        case WheelPrize::DoubleIncome: return a.seconds == b.seconds + s.amount;
    }
    // Reached by a prize that is none of the three kinds, which then counts as not paid.
    return false;
}

const Row kRows[] = {
    // ----- gems spent
    {"double income for 5 gems", [](Store& s) { s.setInt("PremMoney", 10); },
     [](TestGame& t) {
         // Starting from 10 gems, a kept price leaves 5. That cannot be mistaken for a lost
         // balance, since an absent PremMoney reads as 0.
         t.g().DoubleMoneyMenuOpen();
         t.g().DoubleMoneyVoidPrem();
     },
     [](V b, V, V a, S) { return a.gems == b.gems - 5; }, [](V b, V, V a, S) { return a.seconds == b.seconds + 60; }},
    {"an exchange deal for 15 gems", [](Store& s) { s.setInt("PremMoney", 15); },
     [](TestGame& t) {
         t.g().ObmenMenuOpen();
         t.g().Obmen2();
     },
     [](V b, V, V a, S) { return a.gems == b.gems - 15; },
     [](V b, V, V a, S) { return a.money == b.money + 2000000.0f; }},
    {"a level-up reward tripled for 5 gems", [](Store& s) { s.setInt("PremMoney", 5); },
     [](TestGame& t) {
         // The reward window must be up before its button can be tapped, so the level is reached
         // first.
         levelUp(t);
         test::tap(t, "LvlUpX3Button");
     },
     [](V b, V, V a, S) { return a.gems == b.gems - 5; }, [](V b, V, V a, S) { return a.money > b.money; }},
    {"a wheel spin for 5 gems, killed while it turns", [](Store& s) { s.setInt("PremMoney", 5); },
     [](TestGame& t) {
         t.g().RuletkaOpen();
         // No time passes between this call and the kill, so the sector has to be drawn by the
         // time it returns; `done` reads it at once.
         t.g().RuletkaForPrem();
     },
     [](V b, V d, V a, S) { return a.gems == b.gems - 5 || (a.gems != b.gems && wheelPaid(b, d, a, 5)); },
     [](V b, V d, V a, S) { return wheelPaid(b, d, a, 5); }},
    {"a free spin, killed with the prize shown", nullptr,
     [](TestGame& t) {
         t.g().RuletkaOpen();
         t.g().FreeSpinVoid();
         // Lets the wheel come to rest, so the kill falls after the prize appears and not during
         // the turn as in the row above.
         t.advance(5);
     },
     [](V b, V, V a, S) { return a.spins == b.spins - 1; }, [](V b, V d, V a, S) { return wheelPaid(b, d, a, 0); }},
    // ----- once-only gifts
    {"the free double income", nullptr,
     [](TestGame& t) {
         t.g().DoubleMoneyMenuOpen();
         t.g().DoubleMoneyFree();
     },
     [](V, V, V a, S) { return a.freeDM == 0; }, [](V b, V, V a, S) { return a.seconds == b.seconds + 60; }},
    {"the free exchange", nullptr,
     [](TestGame& t) {
         t.g().ObmenMenuOpen();
         t.g().FreeObmenVoid();
     },
     [](V, V, V a, S) { return a.freeObmen == 0; }, [](V b, V, V a, S) { return a.money == b.money + 21500.0f; }},
    {"the tutorial's gift in the boost list", [](Store& s) { s.setInt("ObuchClick", 45); },
     [](TestGame& t) { t.g().BoostMenu_1_Void(); }, [](V, V, V, S s) { return s.has("obuchDengi"); },
     [](V b, V, V a, S) { return a.money == b.money + 10000.0f; }},
    {"a level-up", nullptr, levelUp, [](V b, V, V a, S) { return a.lvl == b.lvl + 1; },
     [](V b, V, V a, S) { return a.money > b.money; }},
    // ----- calendar days (each day's mark is on storage before its button is pressed)
    {"day 0", dayOffered(0), [](TestGame& t) { t.invoke("DailyRewardVoid", 0); }, dayMarked(0),
     [](V b, V, V a, S) { return a.money == b.money + 50000.0f; }},
    {"day 1", dayOffered(1), [](TestGame& t) { t.invoke("DailyRewardVoid", 1); }, dayMarked(1),
     [](V b, V, V a, S) { return a.spins == b.spins + 3; }},
    {"day 2", dayOffered(2), [](TestGame& t) { t.invoke("DailyRewardVoid", 2); }, dayMarked(2),
     [](V b, V, V a, S) { return a.money == b.money + 1000000.0f; }},
    {"day 3", dayOffered(3), [](TestGame& t) { t.invoke("DailyRewardVoid", 3); }, dayMarked(3),
     [](V b, V, V a, S) { return a.gems == b.gems + 15; }},
    {"day 4", dayOffered(4), [](TestGame& t) { t.invoke("DailyRewardVoid", 4); }, dayMarked(4),
     [](V b, V, V a, S) { return a.seconds == b.seconds + 300; }},
    {"day 5", dayOffered(5), [](TestGame& t) { t.invoke("DailyRewardVoid", 5); }, dayMarked(5),
     [](V b, V, V a, S) { return a.money == b.money + 5000000.0f; }},
    {"day 6", dayOffered(6), [](TestGame& t) { t.invoke("DailyRewardVoid", 6); }, dayMarked(6),
     [](V b, V, V a, S) { return a.gems == b.gems + 45; }},
    // ----- rewarded ads
    {"ad: gems of the day", nullptr, [](TestGame& t) { ad(t, "PremAdsDay"); },
     [](V b, V, V a, S) { return a.gemAds == b.gemAds + 1; }, [](V b, V, V a, S) { return a.gems == b.gems + 4; }},
    {"ad: double income", nullptr,
     [](TestGame& t) {
         t.g().DoubleMoneyMenuOpen();
         ad(t, "DoubleMoneyAds");
     },
     nullptr, [](V b, V, V a, S) { return a.seconds == b.seconds + 60; }},
    {"ad: three minutes of double income", nullptr,
     [](TestGame& t) {
         offerShown(t);
         ad(t, "Ads_3minDBPredl");
     },
     nullptr, [](V b, V, V a, S) { return a.seconds == b.seconds + 180; }},
    {"ad: spins", nullptr,
     [](TestGame& t) {
         offerShown(t);
         ad(t, "Ads_SpinPrel");
     },
     nullptr, [](V b, V, V a, S) { return a.spins == b.spins + 3; }},
    {"ad: the automatic tapper", nullptr,
     [](TestGame& t) {
         // The reward is looked up on storage, not in Values: the tapper's seconds are read back
         // as the loading screen ends, and the next game is not taken that far.
         offerShown(t);
         ad(t, "Ads_AutoTapPredl");
     },
     nullptr, [](V, V, V, S s) { return s.getInt("zDADTF") == 60; }},
    {"ad: the tap upgrade", nullptr, [](TestGame& t) { ad(t, "TapBoostAds"); }, nullptr,
     [](V b, V, V a, S) { return a.tap == b.tap * 1.1f; }},
    {"ad: the offline share", nullptr, [](TestGame& t) { ad(t, "OfflineDohodLimitAds"); }, nullptr,
     [](V b, V, V a, S) { return a.offlineShare == b.offlineShare + 1.5f; }},
    {"ad: the offline time", nullptr, [](TestGame& t) { ad(t, "OfflineTimeSecondsAds"); }, nullptr,
     [](V b, V, V a, S) { return a.offlineTime == b.offlineTime + 90; }},
    {"ad: a group boost",
     [](Store& s) {
         s.setInt("BuildIndex0", 1);
         // Starts at 5 so that one more step is visible as 6 and stays in range; a stored 11 would
         // read as absent.
         s.setInt("BoostInt0", 5);
     },
     [](TestGame& t) {
         // Names the group the boost goes to, so it has to be set before the ad pays out.
         t.g().AdsBoostBuildIndex = 0;
         ad(t, "BoostBuildAds");
     },
     nullptr, [](V, V, V, S s) { return s.getInt("BoostInt0") == 6; }},
    {"ad: doubled offline income", nullptr,
     [](TestGame& t) {
         offlineShown(t, 2500);
         ad(t, "DoubleOfflineDohod");
     },
     nullptr, [](V b, V, V a, S) { return a.money == b.money + 5000.0f; }},
    {"ad: a doubled level-up reward", nullptr,
     [](TestGame& t) {
         levelUp(t);
         // This button brings up the ad itself, so the row finishes it directly and does not go
         // through the `ad` helper.
         test::tap(t, "LvlUpX2Button");
         t.ads.finish();
     },
     [](V b, V, V a, S) { return a.lvl == b.lvl + 1; }, [](V b, V, V a, S) { return a.money > b.money; }},
    {"ad: the exchange deal", nullptr,
     [](TestGame& t) {
         t.g().ObmenMenuOpen();
         t.g().Obmen1();
         t.ads.finish();
     },
     nullptr, [](V b, V, V a, S) { return a.money == b.money + 205000.0f; }},
    {"ad: a wheel spin", nullptr,
     [](TestGame& t) {
         t.g().RuletkaOpen();
         ad(t, "RuletkaForAds");
     },
     nullptr, [](V b, V d, V a, S) { return wheelPaid(b, d, a, 0); }},
    {"ad: the wheel's seconds doubled", nullptr,
     [](TestGame& t) {
         wheelSecondsShown(t, 60);
         ad(t, "RWM_Ads_DoubleMoneyTakeVoid");
     },
     nullptr, [](V b, V, V a, S) { return a.seconds == b.seconds + 120; }},
};

// Runs each row in a fresh store, kills the game, starts another on what survived, and compares
// the two. A new transaction needs a new row and no change here.
TEST(KillProof, EveryPaidTransactionKeepsPriceAndRewardTogether) {
    for (const Row& r : kRows) {
        // Killed at once, a transaction may be lost whole; after a pause it must be there whole.
        for (bool flushedAfter : {false, true}) {
            SCOPED_TRACE(std::string(r.name) + (flushedAfter ? ", paused, then killed" : ", killed at once"));
            KillableStore store;
            store.setInt("AgreementInt", 1);
            store.setInt("ObuchClick", 50);
            // Comes after the common keys so that a row can replace them: the tutorial's gift sets
            // ObuchClick back from 50 to 45.
            if (r.setup) r.setup(store);
            // Pointers, because Values has no default constructor and both snapshots must outlive
            // the block that holds the killed game.
            std::unique_ptr<Values> before, done;
            {
                TestGame t(store, test::phone(), kSmall);
                t.startPlaying();
                // Whatever the start wrote (today's calendar mark) is on storage before the price.
                t.app->pause(true);
                // Resumed before the snapshot, so the transaction happens in a running game.
                t.app->pause(false);
                before = std::make_unique<Values>(t.g());
                r.act(t);
                done = std::make_unique<Values>(t.g());
                if (flushedAfter) {
                    t.app->pause(true);
                    t.app->pause(false);
                }
                // The kill comes while the game object still exists. Its destructor runs
                // afterwards, so an orderly shutdown is not what brings the values to storage.
                store.kill();
            }
            TestGame next(store, test::phone(), kSmall);
            // Plain `start`, not `startPlaying`: owed rewards are credited by now, and no play has
            // followed that could move the balances.
            next.start();
            const Values after(next.g());
            const bool reward = r.reward(*before, *done, after, store);
            if (r.price) {
                const bool price = r.price(*before, *done, after, store);
                // Both kept and both lost pass; one without the other fails.
                EXPECT_EQ(price, reward) << "price " << price << ", reward " << reward;
                if (flushedAfter) {
                    // Together with the equality above, this also requires the reward.
                    EXPECT_TRUE(price);
                }
            } else {
                // An ad already watched cannot be handed back, so losing the reward is a failure
                // even when the kill comes at once.
                EXPECT_TRUE(reward);
            }
        }
    }
}

}  // namespace
}  // namespace th
