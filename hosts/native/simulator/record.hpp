#pragma once
// What a run records for its report and chart: milestones, samples over play time, the waits
// between purchases, the wheel's prizes, the upgrades bought and the state at the end.
#include <map>
#include <string>
#include <vector>

#include "hosts/native/simulator/profile.hpp"

namespace th::sim {

struct Sample {
    double playSeconds;
    double money;
    double income;
    int level;
};

struct Milestone {
    std::string what;    // a name in ** ** is also marked on the chart
    double playSeconds;  // active play time
    double wallSeconds;  // since the first start
    int session;
};

// The longest wait between two purchases that began within the first `within` seconds of play.
struct Wait {
    double within;
    double longest = 0;
};

struct Record {
    std::vector<Sample> samples;
    std::vector<Milestone> milestones;
    std::vector<Wait> waits{{60}, {600}, {3600}};
    int adsWatched = 0;
    int offersWatched = 0;
    int spins = 0;
    double wheelCoins = 0, wheelDoubleSeconds = 0, wheelGems = 0;
    std::map<std::string, int> upgradesBought;
    std::map<std::string, double> firstUpgrade;
    // At the end of the last session.
    double tapCost = 0, offlineShare = 0, offlineSeconds = 0, gems = 0;
    int sessions = 0;
    double playSeconds = 0;
    bool house2Done = false;
};

// "1:02:03" or "2:03".
std::string hms(double seconds);
// "day 2, 13:05", counted from the first session's start.
std::string dayTime(double wall, int startSecondOfDay);
// "1.5M", "20.0K", "950".
std::string coins(double v);

// The Markdown report of one profile's run over at most `days` days.
std::string report(const Profile& p, int days, const Record& r);
// The SVG chart of coins, income and level over hours of play, with the marked milestones.
std::string chart(const Profile& p, const Record& r);

}  // namespace th::sim
