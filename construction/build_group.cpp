// The building group record: set-up from its saved keys, one piece at a time, boost levels.
#include "construction/build_group.hpp"

#include <cstdint>
#include <string>

#include "core/main_script.hpp"
#include "core/saved.hpp"
#include "platform/formats.hpp"

namespace th {

std::string groupPriceText(int32_t v) {
    if (v >= 1000000) return fmt::f1(static_cast<float>(v) / 1000000.0f) + "M";
    if (v >= 1000) return fmt::f1(static_cast<float>(v) / 1000.0f) + "K";
    return fmt::integer(v);
}

namespace {

constexpr int32_t kMaxBoost = 10;
constexpr int32_t kCoinBoostLevels = 5;  // levels 1..5 are paid with coins, 6..10 by an ad

// Six-character prices ("150.0K") only fit the button at the smaller size.
void writePrice(const LabelRef& label, int32_t v) {
    std::string t = groupPriceText(v);
    label.setText(t);
    label.setFontSize(t.size() == 6 ? 55.0f : 59.0f);
}

// The price times the growth factor in 32-bit floats, truncated toward zero; a price past the
// int range stays at its top.
int32_t grownPrice(int32_t cost, float factor) {
    float p = factor * static_cast<float>(cost);
    if (!(p < 2147483648.0f)) return INT32_MAX;
    if (p < -2147483648.0f) return INT32_MIN;
    return static_cast<int32_t>(p);
}

}  // namespace

template <int House>
void BuildGroup<House>::StartVoid() {
    Store& s = owner->store();
    const std::string idx = std::to_string(GroupIndex);
    const bool ru = russianTexts(Language);
    const int32_t n = pieceCount();

    if (Buy_Button) {
        Buy_Button->Index = GroupIndex;
        if (!Buy_Button->MSSC) Buy_Button->MSSC = owner;
        Buy_Button->StartVoid();
    }

    // Values that index the pieces or the boost prices: out of range reads as absent, except
    // pieces past the last, which leave the group complete.
    BuildIndex = saved::getCountUpTo(s, Keys::BuildIndex + idx, 0, n);
    // The price and the income only grow from the scene's first values (when the group's
    // numbers make them grow): below those is no value the game wrote.
    const int32_t firstCost = Cost;
    const int32_t cost = saved::getInt(s, Keys::Cost + idx, firstCost);
    Cost = ProcentCost >= 1.0f && cost < firstCost ? firstCost : cost;
    CostToString();
    const auto firstIncome = static_cast<float>(StartFixedCost);
    const float income = saved::getFloat(s, Keys::FixedCost + idx, firstIncome);
    FixedCost = FixedDop >= 0 && income < firstIncome ? firstIncome : income;

    for (int32_t i = 0; i < BuildIndex; ++i) BuildObjectBox[static_cast<size_t>(i)].setActive(true);

    if (complete()) {
        ButtonPanel.setActive(false);
        FullButtonPanel.setActive(true);
        for (auto& lock : LockButton) lock.setActive(false);
        BoostButton.setActive(true);
    } else {
        Slider_Text.setText(fmt::integer(BuildIndex) + " / " + fmt::integer(n));
        ProgressSlider.setMax(static_cast<float>(n));
        ProgressSlider.setValue(static_cast<float>(BuildIndex));
    }

    BoostInt = saved::getIntIn(s, Keys::BoostInt + idx, 0, 0, kMaxBoost);
    BoostSlider.setValue(static_cast<float>(BoostInt));
    if (BoostInt == kMaxBoost) {
        BoostProcent_Text.setText(textFor(ru, Text::BoostMax));
        BoostUpgradeButton.setActive(false);
        BoostFullText.setActive(true);
    } else {
        BoostProcent_Text.setText(fmt::integer(5 * BoostInt + 5) + textFor(ru, Text::BoostMore));
        if (BoostInt >= kCoinBoostLevels) {
            BoostCostPanel.setActive(false);
            BoostFreePanel.setActive(true);
        } else if (static_cast<size_t>(BoostInt) < BoostCostBox.size()) {
            BoostCost = BoostCostBox[static_cast<size_t>(BoostInt)];
        }
    }
    BoostCostToString();

    const std::string& name = ru ? NameGroup : NameGroup_ENG;
    GroupName_Text.setText(name);
    GroupName_Full_Text.setText(name);
    BoostName_Text.setText(textFor(ru, Text::BoostFrom) + name);
    FixedCost_Text.setText(fmt::f0(FixedCost) + textFor(ru, Text::PerSecond));
    FixedBoostCost_Text.setText(textFor(ru, Text::CurrentIncome) +
                                fmt::fixed((1 + 0.05 * BoostInt) * static_cast<double>(FixedCost), 0));
}

template <int House>
void BuildGroup<House>::Build() {
    Store& s = owner->store();
    const std::string idx = std::to_string(GroupIndex);
    const bool ru = russianTexts(Language);
    const int32_t n = pieceCount();
    if (complete()) return;  // callers never build a complete group; a stray call must not index past the pieces

    BuildObjectBox[static_cast<size_t>(BuildIndex)].setActive(true);
    saved::increment(BuildIndex);
    s.setInt(Keys::BuildIndex + idx, BuildIndex);
    owner->SaveSoon();
    ProgressSlider.setValue(static_cast<float>(BuildIndex));
    Slider_Text.setText(fmt::integer(BuildIndex) + " / " + fmt::integer(n));

    if (complete()) {
        ButtonPanel.setActive(false);
        FullButtonPanel.setActive(true);
        for (auto& lock : LockButton) lock.setActive(false);
        BoostButton.setActive(true);
        FixedBoostCost_Text.setText(textFor(ru, Text::CurrentIncome) + fmt::f0(FixedCost));
        return;
    }

    FixedCost += FixedDop;
    s.setFloat(Keys::FixedCost + idx, FixedCost);
    FixedCost_Text.setText(fmt::f0(FixedCost) + textFor(ru, Text::PerSecond));
    Cost = grownPrice(Cost, ProcentCost);
    s.setInt(Keys::Cost + idx, Cost);
    CostToString();
}

template <int House>
void BuildGroup<House>::Boost() {
    const bool ru = russianTexts(Language);
    saved::increment(BoostInt);
    owner->store().setInt(Keys::BoostInt + std::to_string(GroupIndex), BoostInt);
    owner->SaveSoon();
    if (BoostInt <= kCoinBoostLevels - 1 && BoostInt >= 0 && static_cast<size_t>(BoostInt) < BoostCostBox.size())
        BoostCost = BoostCostBox[static_cast<size_t>(BoostInt)];
    BoostCostToString();
    FixedBoostCost_Text.setText(textFor(ru, Text::CurrentIncome) +
                                fmt::fixed((1 + 0.05 * BoostInt) * static_cast<double>(FixedCost), 0));
    BoostSlider.setValue(static_cast<float>(BoostInt));

    if (BoostInt == kMaxBoost) {
        BoostProcent_Text.setText(textFor(ru, Text::BoostMax));
        BoostUpgradeButton.setActive(false);
        BoostFullText.setActive(true);
        return;
    }
    BoostProcent_Text.setText(fmt::integer(5 * BoostInt + 5) + textFor(ru, Text::BoostMore));
    if (BoostInt >= kCoinBoostLevels) {
        BoostCostPanel.setActive(false);
        BoostFreePanel.setActive(true);
        BoostUpgradeButton.setInteractable(true);  // the ad-paid levels need no coins
    }
}

// The locks over the rows that stand on this group show its price too, so they follow it.
template <int House>
void BuildGroup<House>::CostToString() {
    writePrice(Cost_Text, Cost);
    // Lock labels keep their own size unless the price needs the smaller one.
    const std::string lockPrice = groupPriceText(Cost);
    for (auto& label : LockButtonCost_Text) {
        label.setText(lockPrice);
        if (lockPrice.size() == 6) label.setFontSize(55.0f);
    }
}

template <int House>
void BuildGroup<House>::BoostCostToString() {
    writePrice(BoostCost_Text, BoostCost);
}

template class BuildGroup<1>;
template class BuildGroup<2>;

}  // namespace th
