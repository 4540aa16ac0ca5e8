#pragma once
// Building groups and their hold-to-build buttons. The two houses use twin types that behave
// the same and differ only in their saved-key names and in the construction steps their
// buttons call, so each pair is one template over the house number.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/fields.hpp"
#include "platform/routines.hpp"
#include "platform/view.hpp"

// The fields the content may set on a hold-to-build button (besides its "node").
#define TH_HOLD_BUTTON_FIELDS(X)       \
    X(int32_t, Index, 0)               \
    X(ImageRef, MainImage, {})         \
    X(std::string, EnabledSprite, {})  \
    X(std::string, DisabledSprite, {}) \
    X(bool, EnabledBool, true)         \
    X(int32_t, Count, 0)               \
    X(int32_t, BuildMetod, 0)          \
    X(bool, EndBool, false)

// The fields of one building group, as its content record gives them. `House` is the template
// parameter of the group they expand in.
#define TH_BUILD_GROUP_FIELDS(X)                                                       \
    X(std::string, NameGroup, {})                                                      \
    X(std::string, NameGroup_ENG, {})                                                  \
    X(std::vector<TransformRef>, BuildObjectBox, {})                                   \
    X(int32_t, GroupIndex, 0)                                                          \
    X(int32_t, BuildIndex, 0)                                                          \
    X(int32_t, Cost, 0)                                                                \
    X(int32_t, StartFixedCost, 0)                                                      \
    X(float, FixedCost, 0)                                                             \
    X(float, FixedDop, 0)                                                              \
    X(float, ProcentCost, 1)                                                           \
    X(LabelRef, GroupName_Text, {})                                                    \
    X(LabelRef, GroupName_Full_Text, {})                                               \
    X(LabelRef, FixedCost_Text, {})                                                    \
    X(SliderRef, ProgressSlider, {})                                                   \
    X(LabelRef, Slider_Text, {})                                                       \
    X(std::unique_ptr<HoldButton<House>>, Buy_Button, {})                              \
    X(LabelRef, Cost_Text, {})                                                         \
    X(NodeRef, ButtonPanel, {})                                                        \
    X(NodeRef, FullButtonPanel, {})                                                    \
    X(std::vector<NodeRef>, LockButton, {})                                            \
    X(std::vector<LabelRef>, LockButtonCost_Text, {})                                  \
    X(int32_t, BoostCost, 0)                                                           \
    X(std::vector<int32_t>, BoostCostBox, {})                                          \
    X(NodeRef, BoostButton, {})                                                        \
    X(LabelRef, BoostName_Text, {})                                                    \
    X(LabelRef, FixedBoostCost_Text, {})                                               \
    X(SliderRef, BoostSlider, {})                                                      \
    X(ButtonRef, BoostUpgradeButton, {})                                               \
    X(NodeRef, BoostCostPanel, {})                                                     \
    X(LabelRef, BoostCost_Text, {})                                                    \
    X(NodeRef, BoostFreePanel, {})                                                     \
    X(LabelRef, BoostProcent_Text, {})                                                 \
    X(LabelRef, BoostFullText, {})                                                     \
    X(int32_t, BoostInt, 0)                                                            \
    X(std::string, UnlockNameRU, {})                                                   \
    X(std::string, UnlockNameEng, {})                                                  \
    X(std::string, Language, {})                                                       \
    X(bool, OptimizeBool, false)                                                       \
    X(std::vector<NodeRef>, OptimizeOff_Object, {}) /* one node for the first house */ \
    X(std::vector<NodeRef>, OptimizeOn_Object, {})

namespace th {

class MainScript;

template <int House>
struct HouseKeys;
template <>
struct HouseKeys<1> {
    static constexpr const char* BuildIndex = "BuildIndex";
    static constexpr const char* Cost = "Cost";
    static constexpr const char* FixedCost = "FixedCost";
    static constexpr const char* BoostInt = "BoostInt";
};
template <>
struct HouseKeys<2> {
    static constexpr const char* BuildIndex = "BuildIndex_2";
    static constexpr const char* Cost = "Cost_2";
    static constexpr const char* FixedCost = "FixedCost_2";
    static constexpr const char* BoostInt = "BoostInt_2";
};

// The hold-to-build button of one group: builds at the press, then repeats while held.
template <int House>
class HoldButton {
public:
    explicit HoldButton(Timeline& timeline) : routines_(timeline) {}
    HoldButton(const HoldButton&) = delete;
    HoldButton& operator=(const HoldButton&) = delete;

    MainScript* MSSC = nullptr;
    TH_HOLD_BUTTON_FIELDS(TH_FIELD_MEMBER)

    NodeRef node;  // the button's own node (bound by the content)

    void StartVoid();
    void OnPointerDown();
    void OnPointerUp();
    void OnDrag() {}
    void Stop();
    void EndVoid() { EndBool = true; }
    void EnabledVoid();
    void DisabledVoid();
    Routine HoldingButton();
    void Building();

    Routines& routines() { return routines_; }

    TH_REFLECT_FIELDS(TH_HOLD_BUTTON_FIELDS(TH_FIELD_VISIT))

private:
    void releaseHandling();
    Routines routines_;
};

using H1_ButtonBuildSC = HoldButton<1>;
using H2_ButtonBuildSC = HoldButton<2>;

// One building group: a row of the build list, its pieces, price, income and boost level.
template <int House>
class BuildGroup {
public:
    using Keys = HouseKeys<House>;

    TH_BUILD_GROUP_FIELDS(TH_FIELD_MEMBER)

    MainScript* owner = nullptr;

    int32_t pieceCount() const { return static_cast<int32_t>(BuildObjectBox.size()); }
    bool complete() const { return BuildIndex >= pieceCount(); }

    void StartVoid();
    void Build();
    void Boost();
    void CostToString();
    void BoostCostToString();

    TH_REFLECT_FIELDS(TH_BUILD_GROUP_FIELDS(TH_FIELD_VISIT))
};

using Build_1_Class = BuildGroup<1>;
using Build_2_Class = BuildGroup<2>;

// The group price text: "2.5M", "150.0K", "950".
std::string groupPriceText(int32_t v);

}  // namespace th
