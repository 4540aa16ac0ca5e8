// The shop window and the outside links on the real game: opening stops a held build, closing
// applies the interstitial rule and taking a deal does not, and each link button opens its
// setting's address on the platforms that have one, web addresses only.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/test_game.hpp"

namespace th {
namespace {

using test::device;
using test::TestGame;

// The unnamed namespace keeps this name private to the file, so the other test files can each
// define their own kContent.
const std::string kContent = test::contentDir("small");

TEST(Shop, OpeningStopsAHeldBuildAndClosingAppliesTheInterstitialRule) {
    // Both passes expect the same behaviour and differ only in sound: every expected increase
    // below is written as a choice on zvuk, so with 0 the counters must not move at all.
    for (int zvuk : {1, 0}) {
        SCOPED_TRACE(testing::Message() << "Zvuk " << zvuk);
        SystemInfo android;
        android.platform = PlatformKind::Android;
        TestGame t(android, kContent);
        t.startPlaying();
        MainScript& g = t.g();
        g.Money = 1e9f;
        g.ObuchClick = 50;
        g.Zvuk = zvuk;
        g.CostProverkaVoid();
        H1_ButtonBuildSC& hold = *g.Build_1_Class_Box[2].Buy_Button;
        // Pressed and never released here, so the hold is still running when the shop opens and
        // only the opening can end it.
        t.press(hold.node.id());
        t.advance(0.35);
        const int32_t built = g.Build_1_Class_Box[2].BuildIndex;
        // Guards the later equality check: if the hold had built nothing, an unchanged BuildIndex
        // would prove nothing.
        ASSERT_GE(built, 2);
        // Both sound baselines are read after the hold has run, so sounds made while building are
        // not counted against the shop.
        const uint32_t taps = g.TapSound.plays();
        const uint32_t windows = g.WindowSound.plays();

        tap(t, "ShopButton");
        EXPECT_TRUE(g.ShopMenuAnimator.getBool("Active"));
        // A hold still alive would have far longer to build here than the 0.35 that was enough to
        // reach two pieces.
        t.advance(2);
        EXPECT_EQ(g.Build_1_Class_Box[2].BuildIndex, built) << "the hold goes on behind the shop";
        EXPECT_EQ(g.TapSound.plays(), taps + (zvuk ? 1 : 0));
        EXPECT_EQ(g.WindowSound.plays(), windows + (zvuk ? 1 : 0));

        // Set only after the shop is open, so the interstitial found below comes from the close.
        g.AdsReady = 1;
        tap(t, "ShopCloseButton");
        EXPECT_FALSE(g.ShopMenuAnimator.getBool("Active"));
        // Counted from the baseline taken before the opening: one tap for opening and one for
        // closing make 2.
        EXPECT_EQ(g.TapSound.plays(), taps + (zvuk ? 2 : 0));
        EXPECT_TRUE(g.OptimizeBool) << "the close runs the scene optimisation";
        EXPECT_EQ(t.ads.onScreen(), AdType::Interstitial) << "the close shows the due interstitial";
    }
}

TEST(Shop, TakingADealClosesTheShopWithoutTheInterstitialRule) {
    SystemInfo android;
    android.platform = PlatformKind::Android;
    TestGame t(android, kContent);
    // Stored before startPlaying, so the game starts with this balance; the deal takes 85 of the
    // 100 and leaves the 15 checked below.
    t.store.setInt("PremMoney", 100);
    t.startPlaying();
    MainScript& g = t.g();
    // The same condition that makes the close button show an interstitial in the test above, so
    // its absence here is down to the way the shop was closed.
    g.AdsReady = 1;
    tap(t, "ShopButton");
    tap(t, "Obmen5Button");
    EXPECT_FALSE(g.ShopMenuAnimator.getBool("Active"));
    EXPECT_TRUE(g.MoneyPrizeMenuAnimator.getBool("Active"));
    EXPECT_EQ(g.PremMoney, 15);
    EXPECT_FALSE(t.ads.onScreen().has_value()) << "no interstitial after a deal";
}

TEST(Links, EachButtonOpensItsSettingsAddressWhereThePlatformHasOne) {
    struct Row {
        const char* button;
        PlatformKind platform;
        std::string MainScript::*setting;  // nullptr: nothing opens
    };
    const Row rows[] = {
        {"PrivacyPolicyButton", PlatformKind::Android, &MainScript::PrivacyPolicyURL},
        {"PrivacyPolicyButton", PlatformKind::Other, &MainScript::PrivacyPolicyURL},
        {"AgreementPrivacyButton", PlatformKind::Ios, &MainScript::PrivacyPolicyURL},
        {"RateButton", PlatformKind::Android, &MainScript::AppUrlAndroid},
        {"RateButton", PlatformKind::Ios, &MainScript::AppUrlIos},
        {"RateButton", PlatformKind::Other, nullptr},  // a desktop or web page has no store page
    };
    // Each row gets a fresh game, so the link count starts at zero and an exact 1 means this press
    // alone.
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.button << " on platform " << static_cast<int>(row.platform));
        TestGame t(device(row.platform), kContent);
        MainScript& g = t.g();
        // Wrapped in std::string because comparing two const char pointers would compare
        // addresses, not text.
        if (std::string(row.button) == "AgreementPrivacyButton") {
            t.start();  // a first start: the consent panel is up
        } else {
            t.startPlaying();  // the other two are in the settings window
            tap(t, "SettingsButton");
        }
        tap(t, row.button);
        // Must come before the setting is read: applying a null member pointer to g is undefined
        // behaviour.
        if (!row.setting) {
            EXPECT_EQ(t.links.count, 0);
            continue;
        }
        EXPECT_EQ(t.links.count, 1);
        EXPECT_EQ(t.links.last, g.*row.setting);
        // Searching backwards from position 0 can match only at the very start, so the result is 0
        // for an https address and npos for anything else.
        EXPECT_EQ(t.links.last.rfind("https://", 0), 0u) << t.links.last;
    }
    // The three addresses are distinct pages.
    TestGame t({}, kContent);
    EXPECT_NE(t.g().PrivacyPolicyURL, t.g().AppUrlAndroid);
    EXPECT_NE(t.g().AppUrlAndroid, t.g().AppUrlIos);
}

TEST(Links, OnlyWebAddressesReachTheSystemHandler) {
    struct Row {
        const char* url;
        bool opens;
    };
    const Row rows[] = {
        {"https://example.com/two-houses/privacy", true},
        {"http://example.com", false},
        {"HTTP://example.com/privacy", false},
        {"https:example.com", false},
        {"HTTPS://EXAMPLE.COM/Policy?lang=ru#top", true},
        {"https://user@example.com:8443/x", true},
        {"javascript:alert(1)", false},
        {"JavaScript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"intent://example.com#Intent;scheme=https;end", false},
        {"data:text/html,<b>hi</b>", false},
        {"//example.com/privacy", false},
        {"example.com/privacy", false},
        {"", false},
        {"https://", false},
        {"https:///privacy", false},
        {"https://:443/privacy", false},
        {" https://example.com", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n", false},
    };
    TestGame t(device(PlatformKind::Android), kContent);
    t.startPlaying();
    MainScript& g = t.g();
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << '"' << row.url << '"');
        // One game serves all rows, so the recorder is cleared to keep earlier openings out of
        // this row's count.
        t.links = {};
        g.PrivacyPolicyURL = row.url;
        g.AppUrlAndroid = row.url;
        t.invoke("OpenPrivacyPolicyVoid");
        t.invoke("OpenAppURL");
        // Both entry points get the same address, so they must agree: 2 when it opens, 0 when it
        // does not, and a result of 1 would mean that only one of them applies the rule.
        EXPECT_EQ(t.links.count, row.opens ? 2 : 0);
        if (row.opens) {
            // The address must arrive exactly as written, so the upper-case row also shows that
            // nothing rewrites it on the way.
            EXPECT_EQ(t.links.last, row.url);
        }
    }
}

TEST(Links, DismissingTheRatingPromptChangesNothing) {
    TestGame t(device(PlatformKind::Android), kContent);
    t.startPlaying();
    // A snapshot of the fields as one string, compared whole after the call, so a change to any
    // field it holds fails the test without being listed here.
    const std::string before = t.app->allFields();
    t.invoke("OcenkaClose");
    EXPECT_EQ(t.app->allFields(), before);
    EXPECT_EQ(t.links.count, 0);
}

}  // namespace
}  // namespace th
