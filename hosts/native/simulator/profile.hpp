#pragma once
// The simulated players and the simulator's clock of play.
#include <string>
#include <vector>

namespace th::sim {

// The player's reaction step; every frame rate the simulator runs at is a multiple of it.
constexpr int kStepsPerSecond = 10;
// An upgrade is worth buying when it earns its price back within this many seconds of play.
constexpr double kUpgradePayback = 600;

struct Profile {
    std::string name;
    std::string summary;
    double tapsPerSecond;
    int sessionSeconds;
    std::vector<int> sessionStarts;  // local times of day, in seconds after midnight
    bool watchesAds;
    int adSpinsPerSession;  // wheel spins paid with an ad, once the free ones are spent
    int days;
};

std::vector<Profile> profiles();

// Where a run stands: reaction steps played, calendar time since the first start, sessions begun.
struct Timing {
    long long stepsPlayed = 0;
    double wall = 0;
    int sessions = 0;
    double play() const { return static_cast<double>(stepsPlayed) / kStepsPerSecond; }
};

}  // namespace th::sim
