// The values of the tutorial's counter (ObuchClick) at which its steps change: the steps
// (presentation/tutorial.cpp), their cues (tutorial_cues.cpp) and the start (startup.cpp) read the
// same numbers.
#pragma once

#include <cstdint>

namespace th::tutorial {

constexpr int32_t kPanelGone = 4;  // the four opening builds are done
constexpr int32_t kTapShown = 5;
constexpr int32_t kTapsCounted = 9;  // four counted actions after the tap is shown
constexpr int32_t kExchangeShown = 14;
constexpr int32_t kFloorUnlocked = 37;
constexpr int32_t kFloorSaved = 38;
constexpr int32_t kAllShown = 45;
constexpr int32_t kFinished = 50;  // "finished" everywhere

}  // namespace th::tutorial
