#pragma once
// Watches the game after every reaction step: milestones (groups, levels, houses), the waits
// between purchases, and a sample of coins, income and level every minute of play.
#include <string>
#include <vector>

#include "core/main_script.hpp"
#include "hosts/native/simulator/record.hpp"

namespace th::sim {

class Observer {
public:
    Observer(Record& record, const Timing& time) : rec_(record), time_(time) {}

    void observe(const MainScript& g);
    void sample(const MainScript& g);
    // A purchase (a piece or an upgrade) ends the wait since the last one.
    void purchase(const MainScript& g);

    bool house1Done() const { return house1Done_; }
    bool house2Done() const { return house2Done_; }

private:
    double play() const { return time_.play(); }
    void mark(const std::string& what);

    Record& rec_;
    const Timing& time_;
    int level_ = 0;
    int pieces_ = 0;
    double lastPiece_ = 0;
    bool tutorialPieces_ = false, house1Done_ = false, house2Bought_ = false, house2Done_ = false;
    std::vector<bool> seen1_, seen2_;
};

}  // namespace th::sim
