// The screen-size layout of start-up (notched phones, tablets) and the scene optimisation that
// swaps completed building groups for their lighter twins.
#include <algorithm>
#include <array>

#include "core/main_script.hpp"

namespace th {

namespace {

struct ScreenSize {
    int width;
    int height;
};

// Portrait sizes only, compared exactly: a landscape screen of the same pixels is not a match.
bool matches(const SystemInfo& sys, ScreenSize s) { return sys.screenWidth == s.width && sys.screenHeight == s.height; }

struct NotchRow {
    ScreenSize size;
    float panelY;
};
constexpr std::array<NotchRow, 6> kNotchedPhones{{
    {{1125, 2436}, 1289.04f},
    {{1242, 2688}, 1288.261f},
    {{828, 1792}, 1288.261f},
    {{1080, 2340}, 1290.0f},
    {{1170, 2532}, 1288.154f},
    {{1284, 2778}, 1287.757f},
}};

struct TabletRow {
    ScreenSize size;
    Vec3 panel;
    float settingsY;
};
constexpr std::array<TabletRow, 6> kTablets{{
    {{768, 1024}, {0, 806.8f, 0}, 700.0f},
    {{1536, 2048}, {0, 806.8f, 0}, 700.0f},
    {{1668, 2224}, {0, 806.8f, 0}, 700.0f},
    {{1620, 2160}, {0, 806.8f, 0}, 700.0f},
    {{2048, 2732}, {0, 807.3f, 0}, 700.47f},
    {{1668, 2388}, {0, 877.6f, 0}, 770.79f},
}};

void setLocalY(const RectRef& r, float y) {
    Vec3 p = r.localPosition();
    r.setLocalPosition({p.x, y, p.z});
}

constexpr Vec3 uniform(float s) { return {s, s, s}; }
constexpr Vec3 flat(float s) { return {s, s, 1}; }

// Swaps every completed group of one house once; the second house pairs its arrays by index.
template <class Group>
void swapCompleted(std::vector<Group>& groups) {
    for (auto& g : groups) {
        if (!g.complete()) continue;
        if (!g.OptimizeBool) {
            for (size_t j = 0; j < g.OptimizeOff_Object.size(); ++j) {
                g.OptimizeOff_Object[j].setActive(false);
                if (j < g.OptimizeOn_Object.size()) g.OptimizeOn_Object[j].setActive(true);
            }
        }
        g.OptimizeBool = true;
    }
}

}  // namespace

void MainScript::LayoutVoid() {
    const SystemInfo& sys = system();
    if (sys.platform == PlatformKind::Ios) {
        for (const NotchRow& row : kNotchedPhones) {
            if (matches(sys, row.size)) {
                setLocalY(HightPanel, row.panelY);
                break;
            }
        }
    }
    for (const TabletRow& row : kTablets) {
        if (!matches(sys, row.size)) continue;
        HightPanel.setLocalPosition(row.panel);
        setLocalY(SettingsButton, row.settingsY);
        PlanshetOptimize();
        return;
    }
}

void MainScript::PlanshetOptimize() {
    for (const RectRef& r : LeftButtonBox) r.setLocalScale(uniform(0.8f));
    // The scaled column is drawn closer together, each button nudged by its own step.
    constexpr std::array<float, 4> kColumnShift{35, 15, -5, -25};
    for (size_t i = 0; i < std::min(LeftButtonBox.size(), kColumnShift.size()); ++i) {
        const Vec3 p = LeftButtonBox[i].localPosition();
        LeftButtonBox[i].setLocalPosition({-623.3f, p.y + kColumnShift[i], p.z});
    }

    ShopButton.setLocalScale(uniform(0.9f));
    SettingsButton.setLocalScale(uniform(0.85f));
    HightPanel.setLocalScale(uniform(0.8f));

    // Start-up places the camera after this, so the closer distances take effect at once.
    for (int i = 0; i < camera::kHeightRows; ++i) this->*kCameraHeightFields[i] = camera::kHeights[i].tablet;
    CameraZoom_Float_House_1 = camera::kTabletZoom.house1;
    CameraZoom_Float_House_2 = camera::kTabletZoom.house2;

    LuchiLvlPanelRect.setLocalScale(flat(0.8f));
    LvlPanelRect.setLocalScale(uniform(0.8f));
    LuchiLvlPanelRect.setLocalPosition({0, 353, 0});

    RectRef(scene(), AgreementPanel.id()).setLocalScale(flat(0.85f));
    RuletkaPanelRect.setLocalScale(flat(0.85f));

    RuletkaAdsButtonRect.setLocalPosition({0, -519, 0});
    RuletkaFreeSpinButtonRect.setLocalPosition({0, -519, 0});
    RuletkaPremButtonRect.setLocalPosition({0, -830, 0});

    SettingsRect.setLocalScale(flat(0.85f));
    AdsPredlRect.setLocalScale(flat(0.9f));
    ShopRect.setLocalScale(flat(0.9f));

    for (const RectRef* r : {&RuletkaPrizeRect, &ObmenMenuRect, &DoubleTimeMenuRect, &AlmazPrizeRect, &MoneyPrizeRect,
                             &AdsWindowRect, &NehvatkaRect, &DoubleTimePrizeMenu})
        r->setLocalScale(flat(0.8f));

    ShopCloseButtonRect.setLocalScale(flat(1.3f));

    OfllinePanelRect.setLocalScale(flat(0.8f));
    EjednevnPanelRect.setLocalScale(flat(0.9f));

    TimerRect.setLocalPosition({0, -120.6f, 0});

    House_2_BuyPanel.setLocalScale(uniform(0.75f));
    House_2_BuyPanel.setLocalPosition({720, -342.8f, 0});
}

void MainScript::OptimizeVoid() {
    // Most calls come from closing windows with nothing new to swap: one test and out.
    if (OptimizeBool) return;
    if (VibranDomInt == 0) swapCompleted(Build_1_Class_Box);
    else if (VibranDomInt == 1) swapCompleted(Build_2_Class_Box);
    else return;
    OptimizeBool = true;
}

}  // namespace th
