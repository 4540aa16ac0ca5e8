// The shop window (its gem deals are the exchange's) and the game's outside links: the privacy
// policy and the game's page in the store of the running platform.
#include "core/app.hpp"
#include "core/main_script.hpp"

namespace th {

namespace {

// The addresses are content settings, so one that is not a web address is refused here rather
// than handed to a system handler that might run it.
void openLink(MainScript& m, const std::string& url) {
    if (!isWebAddress(url)) return;
    m.app().platform().links->open(url);
}

}  // namespace

void MainScript::ShopMenuOpen() {
    StopAllBuild();
    ShopMenuAnimator.setBool("Active", true);
    if (sound()) {
        TapSound.play();
        WindowSound.play();
    }
}

// Taking one of the shop's deals closes the window itself (rewards/exchange.cpp), without this
// step and so without an interstitial: the coin prize window that follows has its own.
void MainScript::ShopMenuClose() {
    OptimizeVoid();
    ShopMenuAnimator.setBool("Active", false);
    if (sound()) TapSound.play();
    InterstitialRule();
}

void MainScript::OpenPrivacyPolicyVoid() { openLink(*this, PrivacyPolicyURL); }

void MainScript::OpenAppURL() {
    switch (system().platform) {
        case PlatformKind::Android: openLink(*this, AppUrlAndroid); break;
        case PlatformKind::Ios: openLink(*this, AppUrlIos); break;
        case PlatformKind::Other: break;  // no store of ours to open
    }
}

void MainScript::OcenkaClose() {}

}  // namespace th
