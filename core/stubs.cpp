// Placeholders only: steps of start-up and of the windows that belong to features still to
// come. Each keeps its call site in place and records that it ran, so start-up order can be
// checked now and the feature can fill in the body later, in its own folder.
#include "core/main_script.hpp"

namespace th {

void MainScript::noteStub(const char* name) {
    // Only the recent calls matter (tests read them); a long session must not grow the log.
    constexpr size_t kKept = 512;
    if (stubCalls.size() >= kKept) stubCalls.erase(stubCalls.begin(), stubCalls.begin() + kKept / 2);
    stubCalls.emplace_back(name);
}



}  // namespace th
