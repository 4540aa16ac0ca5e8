// The settings window and its toggles on the real game, pressed by their node names: the saved
// keys, the exact-1 gating of sounds and vibration, the music's volume and the toggles' look.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "support/test_game.hpp"

namespace th {
namespace {

using test::TestGame;

const std::string kContent = test::contentDir("small");

// One toggle: its key (and field), its pair of nodes and the node that closes the window.
struct Toggle {
    const char* key;
    int32_t MainScript::*field;
    const char* offButton;  // shown while the setting is on
    const char* onButton;   // shown while it is off
};
const Toggle kToggles[] = {
    {"Zvuk", &MainScript::Zvuk, "ZvukOff_Button", "ZvukOn_Button"},
    {"Music", &MainScript::Music, "MusicOff_Button", "MusicOn_Button"},
    {"Vibr", &MainScript::Vibr, "VibrOff_Button", "VibrOn_Button"},
};

// The toggle's look: which of its pair is on screen (with the window open).
bool looksOn(TestGame& t, const Toggle& k) {
    bool off = t.active(k.offButton);
    EXPECT_NE(off, t.active(k.onButton)) << k.key << ": exactly one of the pair shows";
    return off;
}

TEST(Settings, TheButtonsOpenAndCloseTheWindow) {
    TestGame t({}, kContent);
    t.startPlaying();
    MainScript& g = t.g();
    const uint32_t clicks = g.TapSound.plays(), windows = g.WindowSound.plays();
    tap(t, "SettingsButton");
    EXPECT_TRUE(g.SettingsAnimator.getBool("Active"));
    EXPECT_EQ(g.TapSound.plays(), clicks + 1);
    EXPECT_EQ(g.WindowSound.plays(), windows + 1);
    // A fresh game has every setting on, and every toggle shows it.
    for (const Toggle& k : kToggles) {
        EXPECT_EQ(g.*k.field, 1) << k.key;
        EXPECT_TRUE(looksOn(t, k)) << k.key;
    }
    EXPECT_EQ(g.GameMelody.volume(), g.MusicVolume);

    tap(t, "SettingsCloseButton");
    EXPECT_FALSE(g.SettingsAnimator.getBool("Active"));
    EXPECT_EQ(g.TapSound.plays(), clicks + 2);
    EXPECT_EQ(g.WindowSound.plays(), windows + 1);
}

TEST(Settings, EachToggleSavesAtOnceAndASecondPressRestoresIt) {
    for (const Toggle& k : kToggles) {
        TestGame t({}, kContent);
        t.startPlaying();
        MainScript& g = t.g();
        tap(t, "SettingsButton");
        tap(t, k.offButton);
        EXPECT_EQ(g.*k.field, 0) << k.key;
        EXPECT_EQ(t.store.getInt(k.key), 0) << k.key;
        EXPECT_FALSE(looksOn(t, k)) << k.key;
        tap(t, k.onButton);
        EXPECT_EQ(g.*k.field, 1) << k.key;
        EXPECT_EQ(t.store.getInt(k.key), 1) << k.key;
        EXPECT_TRUE(looksOn(t, k)) << k.key;
        // The other two are untouched.
        for (const Toggle& other : kToggles) EXPECT_EQ(g.*other.field, 1) << k.key << " changed " << other.key;
    }
}

TEST(Settings, OnlyTurningSoundOnClicks) {
    TestGame t({}, kContent);
    t.startPlaying();
    MainScript& g = t.g();
    tap(t, "SettingsButton");
    const uint32_t clicks = g.TapSound.plays(), windows = g.WindowSound.plays();
    tap(t, "ZvukOff_Button");
    EXPECT_EQ(g.TapSound.plays(), clicks);
    // With sound off, the other toggles and the window's buttons are silent.
    tap(t, "MusicOff_Button");
    tap(t, "VibrOff_Button");
    tap(t, "SettingsCloseButton");
    tap(t, "SettingsButton");
    EXPECT_EQ(g.TapSound.plays(), clicks);
    EXPECT_EQ(g.WindowSound.plays(), windows);
    tap(t, "ZvukOn_Button");
    EXPECT_EQ(g.TapSound.plays(), clicks + 1);
    // With sound on, the music and vibration toggles click.
    tap(t, "MusicOn_Button");
    tap(t, "VibrOn_Button");
    EXPECT_EQ(g.TapSound.plays(), clicks + 3);
    // No vibration as feedback, whichever way it was switched.
    EXPECT_EQ(t.haptics.count, 0);
}

TEST(Settings, TheMusicKeepsPlayingAndItsVolumeFollowsTheSetting) {
    TestGame t({}, kContent);
    t.startPlaying();
    MainScript& g = t.g();
    g.MusicVolume = 0.4f;  // a scene's own volume is the one it comes back at
    tap(t, "SettingsButton");
    tap(t, "MusicOff_Button");
    EXPECT_EQ(g.GameMelody.volume(), 0.0f);
    tap(t, "MusicOn_Button");
    EXPECT_EQ(g.GameMelody.volume(), 0.4f);
    tap(t, "MusicOff_Button");
    tap(t, "MusicOn_Button");
    EXPECT_EQ(g.GameMelody.volume(), 0.4f);
    EXPECT_EQ(g.GameMelody.plays(), 1u);  // started once at start-up, never restarted
}

// Stored values other than 0 and 1 are never written by the game, but a save may hold them, and
// they keep their meaning: off for sounds, vibration and the toggles, yet the music stays
// audible (only 0 mutes it), and the next press of a toggle stores 1.
TEST(Settings, StoredValuesCountAsOnOnlyWhenExactlyOne) {
    struct Case {
        int32_t stored;
        bool on;            // sounds play, vibrations happen, the toggles look on
        bool musicAudible;  // start-up mutes the music only for 0
    };
    const Case cases[] = {{1, true, true}, {0, false, false}, {2, false, true}, {-1, false, true}};
    for (const Case& c : cases) {
        TestGame t({}, kContent);
        for (const Toggle& k : kToggles) t.store.setInt(k.key, c.stored);
        t.startPlaying();
        MainScript& g = t.g();
        SCOPED_TRACE(testing::Message() << "stored " << c.stored);
        EXPECT_EQ(g.GameMelody.volume(), c.musicAudible ? g.MusicVolume : 0.0f);
        EXPECT_EQ(g.GameMelody.plays(), 1u);

        const uint32_t windows = g.WindowSound.plays();
        tap(t, "SettingsButton");
        EXPECT_EQ(g.WindowSound.plays(), windows + (c.on ? 1 : 0));
        const int vibrations = t.haptics.count;
        g.PlayVibration();
        EXPECT_EQ(t.haptics.count, vibrations + (c.on ? 1 : 0));
        for (const Toggle& k : kToggles) EXPECT_EQ(looksOn(t, k), c.on) << k.key;

        // A press from anything but 1 switches the setting on.
        if (c.on) continue;
        for (const Toggle& k : kToggles) {
            tap(t, k.onButton);
            EXPECT_EQ(g.*k.field, 1) << k.key;
            EXPECT_EQ(t.store.getInt(k.key), 1) << k.key;
            EXPECT_TRUE(looksOn(t, k)) << k.key;
        }
        EXPECT_EQ(g.GameMelody.volume(), g.MusicVolume);
    }
}

TEST(Settings, ARestartShowsTheSavedSettings) {
    MemoryStore store;
    {
        TestGame t(store, {}, kContent);
        t.startPlaying();
        tap(t, "SettingsButton");
        tap(t, "ZvukOff_Button");
        tap(t, "MusicOff_Button");
        t.app->pause(true);  // a flush moment
    }
    TestGame t(store, {}, kContent);
    t.startPlaying();
    MainScript& g = t.g();
    test::takeCalendar(t);
    tap(t, "SettingsButton");
    EXPECT_FALSE(looksOn(t, kToggles[0]));
    EXPECT_FALSE(looksOn(t, kToggles[1]));
    EXPECT_TRUE(looksOn(t, kToggles[2]));
    EXPECT_EQ(g.GameMelody.volume(), 0.0f);
    EXPECT_EQ(g.GameMelody.plays(), 1u);  // playing, silently
    tap(t, "MusicOn_Button");
    EXPECT_EQ(g.GameMelody.volume(), g.MusicVolume);
}

TEST(Settings, OpeningTheWindowEndsAHeldBuild) {
    TestGame t({}, kContent);
    t.startPlaying();
    MainScript& g = t.g();
    g.Money = 1e9f;
    g.ObuchClick = 50;
    g.CostProverkaVoid();
    H1_ButtonBuildSC& button = *g.Build_1_Class_Box[2].Buy_Button;
    t.press(button.node.id());
    ASSERT_TRUE(TH_RUNNING_OF(button.routines(), H1_ButtonBuildSC, HoldingButton));
    tap(t, "SettingsButton");
    EXPECT_FALSE(TH_RUNNING_OF(button.routines(), H1_ButtonBuildSC, HoldingButton));
    const int32_t built = g.Build_1_Class_Box[2].BuildIndex;
    t.advance(2);
    EXPECT_EQ(g.Build_1_Class_Box[2].BuildIndex, built);
}

TEST(Settings, TheWindowWithdrawsConsentAndOpensThePrivacyPolicy) {
    TestGame t({}, kContent);
    t.startPlaying();
    MainScript& g = t.g();
    tap(t, "SettingsButton");
    tap(t, "PrivacyPolicyButton");
    EXPECT_EQ(t.links.count, 1);
    EXPECT_EQ(t.links.last, g.PrivacyPolicyURL);
    EXPECT_FALSE(g.PrivacyPolicyURL.empty());

    // Withdrawing stops the game at once, so the button asks first; cancelling changes nothing.
    tap(t, "WithdrawConsentButton");
    EXPECT_TRUE(t.active("AgreementNoPanel"));
    EXPECT_TRUE(g.SettingsAnimator.getBool("Active"));
    EXPECT_FALSE(t.active("AgreementPanel"));
    tap(t, "AgreementNoCancelButton");
    EXPECT_FALSE(t.active("AgreementNoPanel"));
    EXPECT_TRUE(g.SettingsAnimator.getBool("Active"));
    EXPECT_EQ(t.store.getInt("AgreementInt"), 1);

    tap(t, "WithdrawConsentButton");
    tap(t, "AgreementNoYesButton");
    EXPECT_FALSE(t.active("AgreementNoPanel"));
    EXPECT_FALSE(g.SettingsAnimator.getBool("Active"));
    EXPECT_TRUE(t.active("AgreementPanel"));
    EXPECT_EQ(t.store.getInt("AgreementInt"), 0);
}

}  // namespace
}  // namespace th
