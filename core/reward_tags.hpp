#pragma once
// The reward tags: what a rewarded video was asked for, kept in AdsString while it plays (and
// saved with the game's other visible state, so a tag is a string). Each tag is spelled once,
// here; a request names it by its enumerator and the reward table in ads/ads_reward.cpp by the same.
#include <cstddef>
#include <optional>
#include <string_view>

// X(tag): the enumerator and the text are both the tag.
#define TH_REWARD_TAGS(X)          \
    X(BoostBuildAds)               \
    X(OfflineDohodLimitAds)        \
    X(OfflineTimeSecondsAds)       \
    X(DoubleOfflineDohod)          \
    X(LvlUpX2)                     \
    X(TapBoostAds)                 \
    X(PremAdsDay)                  \
    X(DoubleMoneyAds)              \
    X(RuletkaForAds)               \
    X(RWM_Ads_PremMoneyTakeVoid)   \
    X(RWM_Ads_DoubleMoneyTakeVoid) \
    X(RWM_Ads_MoneyTakeVoid)       \
    X(Obmen1)                      \
    X(Ads_AutoTapPredl)            \
    X(Ads_TapX3Predl)              \
    X(Ads_3minDBPredl)             \
    X(Ads_DropPredl)               \
    X(Ads_SpinPrel)

namespace th {

#define TH_REWARD_TAG_ENUMERATOR(tag) tag,
enum class RewardTag { TH_REWARD_TAGS(TH_REWARD_TAG_ENUMERATOR) };
#undef TH_REWARD_TAG_ENUMERATOR

#define TH_REWARD_TAG_TEXT(tag) #tag,
inline constexpr const char* kRewardTagTexts[] = {TH_REWARD_TAGS(TH_REWARD_TAG_TEXT)};
#undef TH_REWARD_TAG_TEXT

inline constexpr std::size_t kRewardTagCount = sizeof kRewardTagTexts / sizeof kRewardTagTexts[0];

// The text of a tag, as AdsString holds it.
constexpr const char* tagText(RewardTag tag) { return kRewardTagTexts[static_cast<std::size_t>(tag)]; }

// The tag a text names, or none.
constexpr std::optional<RewardTag> rewardTagOf(std::string_view text) {
    for (std::size_t i = 0; i < kRewardTagCount; ++i)
        if (text == kRewardTagTexts[i]) return static_cast<RewardTag>(i);
    return std::nullopt;
}

}  // namespace th
