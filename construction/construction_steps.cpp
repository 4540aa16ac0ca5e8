// The construction steps of both houses: one build of one piece, with its price, income,
// camera height, entry effect, completion banners and feedback. The five steps share one
// sequence and differ only as their `StepVariant` says.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "construction/spawn_sc.hpp"
#include "core/app.hpp"
#include "core/main_script.hpp"
#include "core/saved.hpp"
#include "core/tutorial_steps.hpp"

namespace th {

namespace {

enum class EntryEffect { DropIn, GrowIn };

constexpr int32_t kNone = -1;

struct StepVariant {
    EntryEffect effect = EntryEffect::DropIn;
    bool hidesUnlockHint = false;      // an unlocking completion also hides the "build to unlock" hint
    int32_t houseCompletedAt = kNone;  // the group whose completion finishes the house
    bool countsForTutorial = false;
    bool corniceDrop = false;  // pieces named "bv" and "lv" drop from lower
};

constexpr StepVariant kHouse1Standart{.hidesUnlockHint = true, .houseCompletedAt = 22, .countsForTutorial = true};
constexpr StepVariant kHouse1Sizer{.effect = EntryEffect::GrowIn, .houseCompletedAt = 22};
constexpr StepVariant kHouse2Standart{};
constexpr StepVariant kHouse2Sizer{.effect = EntryEffect::GrowIn, .houseCompletedAt = 36};
constexpr StepVariant kHouse2Karniz{.corniceDrop = true};

// An effect setting the template carries ("components": {"SpawnSC": {"Speed": ...}}); the
// declared default stays when the content gives none.
template <class T>
void templateSetting(const nlohmann::json& doc, const char* component, const char* field, T& out) {
    auto comps = doc.find("components");
    if (comps == doc.end() || !comps->is_object()) return;
    auto comp = comps->find(component);
    if (comp == comps->end() || !comp->is_object()) return;
    auto it = comp->find(field);
    if (it == comp->end()) return;
    if constexpr (std::is_integral_v<T>) {
        if (it->is_number_integer()) out = static_cast<T>(it->template get<int64_t>());
    } else {
        if (it->is_number()) out = static_cast<T>(it->template get<double>());
    }
}

// Spawns the effect's carrier under `Objects` and registers the effect for fixed ticks.
template <class Fx>
Fx& spawnEffect(MainScript& m, const TemplateRef& prefab, const char* component) {
    m.Spawner = NodeRef(m.scene(), prefab.spawn(m.Objects.id()));
    auto fx = std::make_unique<Fx>();
    fx->node = m.Spawner;
    const nlohmann::json& doc = m.app().content().doc;
    templateSetting(doc, component, "Speed", fx->Speed);
    if constexpr (std::is_same_v<Fx, SpawnSC>) templateSetting(doc, component, "Yvisota", fx->Yvisota);
    Fx& ref = *fx;
    m.effects().push_back(std::move(fx));
    return ref;
}

template <class Fx>
void beginEffect(MainScript& m, Fx& fx, const TransformRef& piece) {
    fx.Object = piece;
    fx.StartVoid();
    fx.BuildSound = m.BuildSound;
    fx.Zvuk = m.Zvuk;
}

void showBanner(MainScript& m, const std::string& text) {
    m.Nehvatka_Text.setText(text);
    m.OpenGroup();
}

template <int House>
void buildStep(MainScript& m, int32_t index, const StepVariant& v) {
    auto& groups = groupsOf<House>(m);
    if (index < 0 || static_cast<size_t>(index) >= groups.size()) return;
    BuildGroup<House>& g = groups[static_cast<size_t>(index)];
    // A complete group's button is hidden; an operation invoked from outside must not build past it.
    if (g.complete()) return;
    const auto cost = static_cast<float>(g.Cost);
    if (m.Money < cost) return;

    m.Money -= cost;
    TH_SAVE_OF(m, Money);
    m.MoneyVidZn -= cost;
    m.FixedMoney += g.BuildIndex == 0 ? g.FixedCost : g.FixedDop;
    m.FixedMoneyToString();
    m.CostProverkaVoid();  // still sees the old price: the group advances below

    const TransformRef piece = g.BuildObjectBox[static_cast<size_t>(g.BuildIndex)];
    m.Visota_Y = piece.position().y;
    if constexpr (House == 1) m.VisotaRegulirovka();
    else m.VisotaRegulirovka2();

    if (v.effect == EntryEffect::DropIn) {
        SpawnSC& fx = spawnEffect<SpawnSC>(m, m.SpawnerPrefab, "SpawnSC");
        if (v.corniceDrop) {
            if (piece.name() == "bv") fx.Yvisota = 2;
            else if (piece.name() == "lv") fx.Yvisota = 1;
        }
        beginEffect(m, fx, piece);
    } else {
        beginEffect(m, spawnEffect<SpawnSizeSC>(m, m.SpawnerScalePrefab, "SpawnSizeSC"), piece);
    }

    if (g.BuildIndex == g.pieceCount() - 1) {
        if (g.Buy_Button) {
            g.Buy_Button->Stop();
            g.Buy_Button->EndBool = true;
        }
        m.OptimizeBool = false;
        if (m.sound()) m.OpenGroupSound.play();
        if (!g.UnlockNameRU.empty()) {
            showBanner(m, (russianTexts(m.Language) ? g.UnlockNameRU : g.UnlockNameEng) + m.text(Text::GroupUnlocked));
            if (v.hidesUnlockHint) m.UnlockTextEmptyOtPustoti.setActive(false);
        }
        if (index == v.houseCompletedAt) showBanner(m, m.text(Text::HouseCompleted));
    }

    g.Build();
    // The house's own moment comes with its last group to finish, in whatever order they do.
    if (g.complete() && std::all_of(groups.begin(), groups.end(), [](const auto& other) { return other.complete(); }))
        m.HouseDoneVoid(House - 1);
    m.LvlTap();
    if (v.countsForTutorial && m.ObuchClick != tutorial::kFinished) {
        saved::increment(m.ObuchClick);
        m.ObuchClickVoid();
    }
    if (m.sound()) m.TapSound.play();
    m.PlayVibration();
}

// The first row of the camera table that holds the piece's height names the camera's target.
float targetHeight(const MainScript& m, camera::Rest camera::HeightRow::*house) {
    for (int i = 0; i < camera::kHeightRows; ++i)
        if ((camera::kHeights[i].*house).holds(m.Visota_Y)) return m.*kCameraHeightFields[i];
    return camera::kStartHeight;
}

// The camera only ever rises while a house is built.
void raiseCamera(MainScript& m, float target, float& saved, const char* key) {
    const Vec3 marker = m.Cam_SC.CameraVisota.position();
    if (!(target > marker.y)) return;
    m.Cam_SC.CameraVisota.setPosition({marker.x, target, marker.z});
    saved = target;
    m.store().setFloat(key, target);
}

}  // namespace

void MainScript::House_1_Build_Standart(int32_t index) { buildStep<1>(*this, index, kHouse1Standart); }
void MainScript::House_1_Build_Sizer(int32_t index) { buildStep<1>(*this, index, kHouse1Sizer); }
void MainScript::House_2_Build_Standart(int32_t index) { buildStep<2>(*this, index, kHouse2Standart); }
void MainScript::House_2_Build_Sizer(int32_t index) { buildStep<2>(*this, index, kHouse2Sizer); }
void MainScript::House_2_Build_Karniz(int32_t index) { buildStep<2>(*this, index, kHouse2Karniz); }

void MainScript::VisotaRegulirovka() {
    raiseCamera(*this, targetHeight(*this, &camera::HeightRow::house1), Visota_Y_New, "Visota_Y_New");
}

void MainScript::VisotaRegulirovka2() {
    raiseCamera(*this, targetHeight(*this, &camera::HeightRow::house2), Visota_Y_New2, "Visota_Y_New2");
}

void MainScript::OpenGroup() {
    TH_STOP(routines_, OpenGroupIE);
    NehvatkaAnimator.setBool("OpenBool", false);
    TH_START(routines_, OpenGroupIE);
}

Routine MainScript::OpenGroupIE() {
    NehvatkaAnimator.setBool("OpenBool", true);
    co_await wait(1.5);
    NehvatkaAnimator.setBool("OpenBool", false);
    TH_STOP(routines_, OpenGroupIE);
}

void MainScript::StopAllBuild() {
    auto stopAll = [](auto& groups) {
        for (auto& g : groups)
            if (g.Buy_Button) g.Buy_Button->Stop();
    };
    if (VibranDomInt == 0) stopAll(Build_1_Class_Box);
    else if (VibranDomInt == 1) stopAll(Build_2_Class_Box);
}

}  // namespace th
