#include "ads/ads_manager.hpp"

#include "core/app.hpp"
#include "core/main_script.hpp"

namespace th {

AdsManager::~AdsManager() {
    // The service outlives the game; it must not call into a gone adapter.
    if (listeningTo_) {
        listeningTo_->setRewardedVideoListener(nullptr);
        listeningTo_->setInterstitialListener(nullptr);
    }
}

AdService& AdsManager::service() const { return Main_SC->app().ads(); }

void AdsManager::IronSouselInititalize() {
    ++initialisations;
    const std::string* key = nullptr;
    switch (Main_SC->system().platform) {
        case PlatformKind::Android: key = &AppKeyAndroid; break;
        case PlatformKind::Ios: key = &AppKeyIos; break;
        case PlatformKind::Other: return;
    }
    AdService& ads = service();
    ads.setMuteVideosWhenCallsMuted(true);
    ads.initialize(*key, AdTypeSet{.interstitial = true, .rewardedVideo = true});
    ads.setRewardedVideoListener(this);
    ads.setInterstitialListener(this);
    listeningTo_ = &ads;
}

void AdsManager::RewardAdsShow() {
    if (!service().canShow(AdType::RewardedVideo)) {
        Main_SC->Nehvatka_Text.setText(Main_SC->text(Text::AdNotReady));
        Main_SC->NehvatkaVoid();
        return;
    }
    rewardfinish_Bool = false;
    silenceAudio();
    service().show(AdType::RewardedVideo);
}

void AdsManager::InterserstitalAdsShow() {
    // Nothing to show: the due flag stays, so the next window close asks again.
    if (!service().canShow(AdType::Interstitial)) return;
    silenceAudio();
    service().show(AdType::Interstitial);
    Main_SC->AdsReady = 0;
}

// Sound effects are switched off in memory only: the player's saved setting stays as it was.
void AdsManager::silenceAudio() {
    MainScript& m = *Main_SC;
    if (m.Music == 1) m.GameMelody.setVolume(0);
    if (m.Zvuk == 1) {
        zvukVkl = true;
        m.Zvuk = 0;
    } else {
        zvukVkl = false;
    }
}

void AdsManager::restoreAudio() {
    MainScript& m = *Main_SC;
    if (m.Music == 1) m.GameMelody.setVolume(m.MusicVolume);
    if (zvukVkl) m.Zvuk = 1;
}

void AdsManager::onRewardedVideoLoaded(bool) {}
void AdsManager::onRewardedVideoFailedToLoad() {}
void AdsManager::onRewardedVideoShown() {}
void AdsManager::onRewardedVideoShowFailed() { restoreAudio(); }
void AdsManager::onRewardedVideoFinished(double, std::string_view) { rewardfinish_Bool = true; }

// Only a finished event before this close earns the reward; the close's own flag is not trusted.
void AdsManager::onRewardedVideoClosed(bool) {
    restoreAudio();
    MainScript& m = *Main_SC;
    // A watched video postpones a due interstitial, so one never follows straight after it.
    if (rewardfinish_Bool && m.AdsReady == 1) m.AdsReady30sec();
    if (rewardfinish_Bool) m.AdsReward();
    rewardfinish_Bool = false;
}

void AdsManager::onRewardedVideoExpired() {}
void AdsManager::onRewardedVideoClicked() {}
void AdsManager::onInterstitialLoaded(bool) {}
void AdsManager::onInterstitialFailedToLoad() {}
void AdsManager::onInterstitialShown() {}
void AdsManager::onInterstitialShowFailed() { restoreAudio(); }

void AdsManager::onInterstitialClosed() {
    restoreAudio();
    Main_SC->AdsReady90sec();
}

// Asked and turned down: no ad, as when none was loaded, so the interstitial stays due and the
// next window close asks again.
void AdsManager::onInterstitialDeclined() {
    restoreAudio();
    Main_SC->AdsReady = 1;
}

void AdsManager::onInterstitialClicked() {}
void AdsManager::onInterstitialExpired() {}

}  // namespace th
