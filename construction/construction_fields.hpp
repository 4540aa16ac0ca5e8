#pragma once
// The controller's fields that belong to construction: both houses' building groups (records
// the content supplies), the level, the house on screen and the second house, the camera
// heights and zooms, the camera rig, and the view handles of building and levels.
// Rows: X(type, name, initial); see platform/fields.hpp.
#include <cstdint>
#include <vector>

#include "construction/build_group.hpp"
#include "construction/cam_sc.hpp"
#include "core/camera_heights.hpp"
#include "platform/view.hpp"

#define TH_CONSTRUCTION_FIELDS(X)                                                               \
    /* state: the level, the house on screen, the second house, the camera heights and zooms */ \
    X(int32_t, Lvl, 1)                                                                          \
    X(int32_t, LvlUpInt, 0)                                                                     \
    X(int32_t, IntToLvlUp, 0)                                                                   \
    X(float, LvlUpMoneyKoef, 0) /* the open level-up window's reward */                         \
    X(int32_t, AdsBoostBuildIndex, 0)                                                           \
    X(int32_t, VibranDomInt, 0)                                                                 \
    X(int32_t, BdfAdR, 0)                                                                       \
    X(int32_t, ChooseBarInt, 0)                                                                 \
    X(float, Visota_Y_New, camera::kStartHeight)                                                \
    X(float, Visota_Y_New2, camera::kStartHeight)                                               \
    X(float, Visota_1, camera::kHeights[0].phone)                                               \
    X(float, Visota_2, camera::kHeights[1].phone)                                               \
    X(float, Visota_3, camera::kHeights[2].phone)                                               \
    X(float, Visota_4, camera::kHeights[3].phone)                                               \
    X(float, Visota_5, camera::kHeights[4].phone)                                               \
    X(float, Visota_6, camera::kHeights[5].phone)                                               \
    X(float, Visota_7, camera::kHeights[6].phone)                                               \
    X(float, Visota_8, camera::kHeights[7].phone)                                               \
    X(float, Visota_9, camera::kHeights[8].phone)                                               \
    X(float, Visota_10, camera::kHeights[9].phone)                                              \
    X(float, Visota_11, camera::kHeights[10].phone)                                             \
    X(float, Visota_Y, 0)                                                                       \
    X(float, CameraZoom_Float_House_1, camera::kPhoneZoom.house1)                               \
    X(float, CameraZoom_Float_House_2, camera::kPhoneZoom.house2)                               \
    X(std::vector<Build_1_Class>, Build_1_Class_Box, {})                                        \
    X(std::vector<Build_2_Class>, Build_2_Class_Box, {})                                        \
    X(CamSC, Cam_SC, {})                                                                        \
    /* view handles: construction, levels */                                                    \
    X(TemplateRef, SpawnerPrefab, {})                                                           \
    X(TemplateRef, SpawnerScalePrefab, {})                                                      \
    X(NodeRef, Spawner, {})                                                                     \
    X(TransformRef, Objects, {})                                                                \
    X(SoundRef, BuildSound, {})                                                                 \
    X(SoundRef, TapSound, {})                                                                   \
    X(SoundRef, OpenGroupSound, {})                                                             \
    X(LabelRef, LvlUpCost_Text, {})                                                             \
    X(AnimatorRef, LvlUpMenuAnimator, {})                                                       \
    X(SoundRef, RewardSound, {})                                                                \
    X(SoundRef, CoinsTakeSound, {})                                                             \
    /* view handles: house selection, the second house, boosts */                               \
    X(std::vector<RectRef>, BoostMenu_Box, {})                                                  \
    X(std::vector<NodeRef>, BoostButtons, {})                                                   \
    /* view handles: the tutorial's hints on these screens */                                   \
    X(NodeRef, BoostButton_Animator, {})                                                        \
    X(NodeRef, ObuchPanel_3, {})                                                                \
    /* view handles: the finished-house moment */                                               \
    X(NodeRef, HouseDonePanel, {})                                                              \
    X(LabelRef, HouseDoneText, {})                                                              \
    X(LabelRef, HouseDoneNext, {})                                                              \
    X(NodeRef, House2GoalHint, {})                                                              \
    X(NodeRef, BoostGoalHint, {})                                                               \
    X(SoundRef, HouseDoneSound, {})

// The fields of this folder the content's "settings" may set: S(name) (none yet).
#define TH_CONSTRUCTION_SETTINGS(S)
