// The notice banner, the coin and gem collect animations and the rays, on the real game.
#include <gtest/gtest.h>

#include <cmath>

#include "support/test_game.hpp"

namespace th {
namespace {

using test::TestGame;

// Plays notices, collect animations and ray rotation on the running game and checks their state at
// chosen moments. Most tests take a time stamp just before the call and move to offsets from it
// with runTo, so the samples have to be in rising order. The samples sit a little to either side
// of each expected change, which pins the timing without depending on the exact frame. Sound and
// vibration are measured as differences from counters read before the call.
const std::string kContent = test::contentDir("small");

// Runs the game up to `t` seconds after `start` (a game-time stamp).
void runTo(TestGame& game, double start, double t) { game.advance(t - (game.app->timeline().now() - start)); }

// The banner closes about 0.5 s after the first call. The second call at 0.3 s would hold it until
// 0.8 s if it restarted the wait, but the banner is already gone at 0.55 s.
TEST(Notices, ALaterNoticeChangesTheTextButEndsWithTheFirst) {
    TestGame game({}, kContent);
    game.startPlaying();
    MainScript& g = game.g();
    const double t0 = game.app->timeline().now();
    g.Nehvatka_Text.setText("first");
    g.NehvatkaVoid();
    EXPECT_TRUE(g.NehvatkaAnimator.getBool("Active"));

    runTo(game, t0, 0.3);
    g.Nehvatka_Text.setText("second");
    g.NehvatkaVoid();
    EXPECT_EQ(g.routines().count("NehvatkaIE"), 2u);

    runTo(game, t0, 0.45);
    EXPECT_TRUE(g.NehvatkaAnimator.getBool("Active"));
    EXPECT_EQ(g.Nehvatka_Text.text(), "second");
    runTo(game, t0, 0.55);
    EXPECT_FALSE(g.NehvatkaAnimator.getBool("Active"));
    EXPECT_FALSE(TH_RUNNING_OF(g.routines(), MainScript, NehvatkaIE));
    runTo(game, t0, 1.0);
    EXPECT_FALSE(g.NehvatkaAnimator.getBool("Active"));
}

// Both banners are flags on the same animator, so a notice has to clear OpenBool as well as set
// Active.
TEST(Notices, ANoticeCutsTheGroupOpenedBanner) {
    TestGame game({}, kContent);
    game.startPlaying();
    MainScript& g = game.g();
    g.NehvatkaAnimator.setBool("OpenBool", true);
    g.NehvatkaVoid();
    EXPECT_FALSE(g.NehvatkaAnimator.getBool("OpenBool"));
    EXPECT_TRUE(g.NehvatkaAnimator.getBool("Active"));
}

TEST(Notices, CollectAnimationTimeline) {
    struct Kind {
        const char* what;
        void (MainScript::*call)();
        // Member pointers let one loop body check both animations, which share the same timeline.
        AnimatorRef MainScript::*icon;
        SoundRef MainScript::*pulse;
        const char* pulses;  // routine name
    };
    const Kind kinds[] = {
        {"coins", &MainScript::MoneyTakeAnimVoid, &MainScript::CoinTakeAnimator, &MainScript::CoinsTakeSound2,
         "MoneyTakeSoundVibrIe"},
        {"gems", &MainScript::AlmazTakeAnimVoid, &MainScript::AlmazTakeAnimator, &MainScript::AlmazTakeSound,
         "AlmazTakeSoundVibrIe"},
    };
    struct Settings {
        int32_t zvuk, vibr;
    };
    // Only exactly 1 switches a pulse's sound or vibration on.
    const Settings settings[] = {{1, 1}, {0, 0}, {2, -1}, {1, 0}, {-1, 1}};
    // (seconds after the call, icon shown, pulses so far)
    struct Sample {
        double t;
        bool icon;
        int pulses;
    };
    // The icon goes off near 0.5 s. Pulses start near 0.7 s and follow about 0.1 s apart: four by
    // 1.05 s, eight by 1.45 s, and the ninth and last by 1.55 s.
    const Sample samples[] = {{0, true, 0},     {0.45, true, 0},  {0.55, false, 0}, {0.68, false, 0}, {0.75, false, 1},
                              {1.05, false, 4}, {1.45, false, 8}, {1.55, false, 9}, {2.0, false, 9}};

    TestGame game({}, kContent);
    game.startPlaying();
    MainScript& g = game.g();
    for (const Kind& k : kinds) {
        for (const Settings& s : settings) {
            SCOPED_TRACE(testing::Message() << k.what << ", Zvuk " << s.zvuk << ", Vibr " << s.vibr);
            g.Zvuk = s.zvuk;
            g.Vibr = s.vibr;
            const SoundRef& sound = g.*k.pulse;
            // One game serves all ten runs and its counters keep growing, so each run subtracts
            // its own starting values. The last sample at 2.0 s also lets the pulse routine end
            // before the next run begins.
            const uint32_t plays0 = sound.plays();
            const int buzz0 = game.haptics.count;
            const double t0 = game.app->timeline().now();
            (g.*k.call)();
            for (const Sample& at : samples) {
                SCOPED_TRACE(testing::Message() << "at " << at.t << " s");
                runTo(game, t0, at.t);
                EXPECT_EQ((g.*k.icon).getBool("Active"), at.icon);
                EXPECT_EQ(sound.plays() - plays0, s.zvuk == 1 ? static_cast<uint32_t>(at.pulses) : 0u);
                EXPECT_EQ(game.haptics.count - buzz0, s.vibr == 1 ? at.pulses : 0);
                // The routine runs whatever the two settings are, and is still running at 1.55 s,
                // after the ninth pulse.
                EXPECT_EQ(g.routines().running(k.pulses), at.pulses > 0 && at.t < 1.6);
            }
        }
    }
}

// The setting is read at each pulse, not once when the burst starts, so the count stays at four
// instead of reaching nine.
TEST(Notices, SwitchingSoundOffMidBurstSilencesTheRest) {
    TestGame game({}, kContent);
    game.startPlaying();
    MainScript& g = game.g();
    const uint32_t plays0 = g.CoinsTakeSound2.plays();
    const double t0 = game.app->timeline().now();
    g.MoneyTakeAnimVoid();
    runTo(game, t0, 1.05);  // four pulses
    g.Zvuk = 0;
    runTo(game, t0, 2.0);
    EXPECT_EQ(g.CoinsTakeSound2.plays() - plays0, 4u);
}

TEST(UiAnimSC, RaysTurnBySpeedAboutZEachFixedTick) {
    TestGame game({}, kContent);
    game.startPlaying();
    UiAnimSC& rays = game.g().UiAnim_SC;
    rays.Speed = -0.1f;
    rays.Lucji_Button_Obmen.setEulerAngles({0, 0, 0.05f});
    rays.Lucji4_Button_AlmazPrem.setEulerAngles({0, 0, 90});
    // Three ticks of -0.1 turn each ray by -0.3 degrees: 0.05 becomes -0.25, read back as 359.75,
    // and 90 becomes 89.7.
    for (int i = 0; i < 3; ++i) rays.FixedUpdate();
    // Through 0 into the top of the range, since angles read back in [0, 360).
    EXPECT_NEAR(rays.Lucji_Button_Obmen.eulerAngles().z, 359.75f, 1e-3f);
    EXPECT_NEAR(rays.Lucji4_Button_AlmazPrem.eulerAngles().z, 89.7f, 1e-3f);
    EXPECT_NEAR(rays.Lucji4_Button_AlmazPrem.eulerAngles().x, 0.0f, 1e-3f);
    EXPECT_NEAR(rays.Lucji4_Button_AlmazPrem.eulerAngles().y, 0.0f, 1e-3f);
}

}  // namespace
}  // namespace th
