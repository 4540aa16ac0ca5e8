#pragma once
// The controller's fields that belong to construction: both houses' building groups (records
// the content supplies), the camera rig, and the view handles of building and levels.
// Rows: X(type, name, initial); see platform/fields.hpp.
#include <vector>

#include "construction/build_group.hpp"
#include "construction/cam_sc.hpp"
#include "platform/view.hpp"

#define TH_CONSTRUCTION_FIELDS(X)                           \
    X(std::vector<Build_1_Class>, Build_1_Class_Box, {})    \
    X(std::vector<Build_2_Class>, Build_2_Class_Box, {})    \
    X(CamSC, Cam_SC, {})                                    \
    /* view handles: construction, levels */                \
    X(TemplateRef, SpawnerPrefab, {})                       \
    X(TemplateRef, SpawnerScalePrefab, {})                  \
    X(NodeRef, Spawner, {})                                 \
    X(TransformRef, Objects, {})                            \
    X(SoundRef, BuildSound, {})                             \
    X(SoundRef, TapSound, {})                               \
    X(SoundRef, OpenGroupSound, {})                         \
    X(LabelRef, LvlUpCost_Text, {})                         \
    X(AnimatorRef, LvlUpMenuAnimator, {})                   \
    X(SoundRef, RewardSound, {})                            \
    X(SoundRef, CoinsTakeSound, {})                         \
    /* view handles: house selection, the second house, boosts */ \
    X(std::vector<RectRef>, BoostMenu_Box, {})              \
    X(std::vector<NodeRef>, BoostButtons, {})               \
    /* view handles: the tutorial's hints on these screens */ \
    X(NodeRef, BoostButton_Animator, {})                    \
    X(NodeRef, ObuchPanel_3, {})                            \
    /* view handles: the finished-house moment */           \
    X(NodeRef, HouseDonePanel, {})                          \
    X(LabelRef, HouseDoneText, {})                          \
    X(SoundRef, HouseDoneSound, {})

// The fields of this folder the content's "settings" may set: S(name) (none yet).
#define TH_CONSTRUCTION_SETTINGS(S)
