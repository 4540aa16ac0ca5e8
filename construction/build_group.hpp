#pragma once
// Building groups and their hold-to-build buttons. The two houses use twin types that behave
// the same and differ only in their saved-key names and in the construction steps their
// buttons call, so each pair is one template over the house number.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/routines.hpp"
#include "platform/view.hpp"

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
    int32_t Index = 0;
    ImageRef MainImage;
    std::string EnabledSprite;
    std::string DisabledSprite;
    bool EnabledBool = true;
    int32_t Count = 0;
    int32_t BuildMetod = 0;
    bool EndBool = false;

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

    template <class V>
    void reflect(V& v) {
        v("Index", Index);
        v("MainImage", MainImage);
        v("EnabledSprite", EnabledSprite);
        v("DisabledSprite", DisabledSprite);
        v("EnabledBool", EnabledBool);
        v("Count", Count);
        v("BuildMetod", BuildMetod);
        v("EndBool", EndBool);
    }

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

    std::string NameGroup;
    std::string NameGroup_ENG;
    std::vector<TransformRef> BuildObjectBox;
    int32_t GroupIndex = 0;
    int32_t BuildIndex = 0;
    int32_t Cost = 0;
    int32_t StartFixedCost = 0;
    float FixedCost = 0;
    float FixedDop = 0;
    float ProcentCost = 1;
    LabelRef GroupName_Text;
    LabelRef GroupName_Full_Text;
    LabelRef FixedCost_Text;
    SliderRef ProgressSlider;
    LabelRef Slider_Text;
    std::unique_ptr<HoldButton<House>> Buy_Button;
    LabelRef Cost_Text;
    NodeRef ButtonPanel;
    NodeRef FullButtonPanel;
    std::vector<NodeRef> LockButton;
    std::vector<LabelRef> LockButtonCost_Text;
    int32_t BoostCost = 0;
    std::vector<int32_t> BoostCostBox;
    NodeRef BoostButton;
    LabelRef BoostName_Text;
    LabelRef FixedBoostCost_Text;
    SliderRef BoostSlider;
    ButtonRef BoostUpgradeButton;
    NodeRef BoostCostPanel;
    LabelRef BoostCost_Text;
    NodeRef BoostFreePanel;
    LabelRef BoostProcent_Text;
    LabelRef BoostFullText;
    int32_t BoostInt = 0;
    std::string UnlockNameRU;
    std::string UnlockNameEng;
    std::string Language;
    bool OptimizeBool = false;
    std::vector<NodeRef> OptimizeOff_Object;  // one node for the first house
    std::vector<NodeRef> OptimizeOn_Object;

    MainScript* owner = nullptr;

    int32_t pieceCount() const { return static_cast<int32_t>(BuildObjectBox.size()); }
    bool complete() const { return BuildIndex >= pieceCount(); }

    void StartVoid();
    void Build();
    void Boost();
    void CostToString();
    void BoostCostToString();

    template <class V>
    void reflect(V& v) {
        v("NameGroup", NameGroup);
        v("NameGroup_ENG", NameGroup_ENG);
        v("BuildObjectBox", BuildObjectBox);
        v("GroupIndex", GroupIndex);
        v("BuildIndex", BuildIndex);
        v("Cost", Cost);
        v("StartFixedCost", StartFixedCost);
        v("FixedCost", FixedCost);
        v("FixedDop", FixedDop);
        v("ProcentCost", ProcentCost);
        v("GroupName_Text", GroupName_Text);
        v("GroupName_Full_Text", GroupName_Full_Text);
        v("FixedCost_Text", FixedCost_Text);
        v("ProgressSlider", ProgressSlider);
        v("Slider_Text", Slider_Text);
        v("Buy_Button", Buy_Button);
        v("Cost_Text", Cost_Text);
        v("ButtonPanel", ButtonPanel);
        v("FullButtonPanel", FullButtonPanel);
        v("LockButton", LockButton);
        v("LockButtonCost_Text", LockButtonCost_Text);
        v("BoostCost", BoostCost);
        v("BoostCostBox", BoostCostBox);
        v("BoostButton", BoostButton);
        v("BoostName_Text", BoostName_Text);
        v("FixedBoostCost_Text", FixedBoostCost_Text);
        v("BoostSlider", BoostSlider);
        v("BoostUpgradeButton", BoostUpgradeButton);
        v("BoostCostPanel", BoostCostPanel);
        v("BoostCost_Text", BoostCost_Text);
        v("BoostFreePanel", BoostFreePanel);
        v("BoostProcent_Text", BoostProcent_Text);
        v("BoostFullText", BoostFullText);
        v("BoostInt", BoostInt);
        v("UnlockNameRU", UnlockNameRU);
        v("UnlockNameEng", UnlockNameEng);
        v("Language", Language);
        v("OptimizeBool", OptimizeBool);
        v("OptimizeOff_Object", OptimizeOff_Object);
        v("OptimizeOn_Object", OptimizeOn_Object);
    }
};

using Build_1_Class = BuildGroup<1>;
using Build_2_Class = BuildGroup<2>;

// The group price text: "2.5M", "150.0K", "950".
std::string groupPriceText(int32_t v);

}  // namespace th
