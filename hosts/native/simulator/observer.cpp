/*
 * Compares the game's state with what was last seen and writes the differences into the shared
 * record. Flags and counters kept between calls make each milestone appear once, stamped with the
 * clock's current times. A change in the piece total is passed to purchase, which the player also
 * calls for upgrades, so both end the same wait.
 */
#include "hosts/native/simulator/observer.hpp"

#include <cstdio>
#include <cstdlib>

namespace th::sim {

namespace {

template <class Box>
int piecesOf(const Box& box) {
    int n = 0;
    for (const auto& g : box) n += g.BuildIndex;
    return n;
}

}  // namespace

void Observer::mark(const std::string& what) { rec_.milestones.push_back({what, play(), time_.wall, time_.sessions}); }

void Observer::sample(const MainScript& g) {
    rec_.samples.push_back({play(), g.Money, static_cast<double>(g.FixedMoney) * g.FixedMoneyKoef, g.Lvl});
}

// Milestones and the waits between purchases, looked at after every step.
void Observer::observe(const MainScript& g) {
    auto groups = [&](auto& box, int house, std::vector<bool>& seen, bool& all) {
        // An empty box does not count as a complete house.
        bool every = !box.empty();
        for (size_t i = 0; i < box.size(); ++i) {
            if (box[i].complete() && !seen[i]) {
                seen[i] = true;
                std::string name = box[i].NameGroup_ENG.empty() ? "" : " (" + box[i].NameGroup_ENG + ")";
                mark("house " + std::to_string(house) + " group " + std::to_string(i) + name);
            }
            every = every && box[i].complete();
        }
        if (every && !all) {
            all = true;
            mark("**house " + std::to_string(house) + " complete**");
        }
    };
    // Must precede the groups calls, which index these flags; resizing keeps the flags already
    // set.
    seen1_.resize(g.Build_1_Class_Box.size());
    seen2_.resize(g.Build_2_Class_Box.size());
    groups(g.Build_1_Class_Box, 1, seen1_, house1Done_);
    if (g.BdfAdR == 1 && !house2Bought_) {
        house2Bought_ = true;
        mark("**house 2 bought**");
    }
    groups(g.Build_2_Class_Box, 2, seen2_, house2Done_);
    // Catches up one level at a time, so a jump from 1 to 3 marks both 2 and 3. Level 1 passes
    // unmarked.
    while (level_ < g.Lvl) {
        ++level_;
        if (level_ > 1) mark("level " + std::to_string(level_));
    }
    const int pieces = piecesOf(g.Build_1_Class_Box) + piecesOf(g.Build_2_Class_Box);
    if (pieces != pieces_) {
        // Runs before pieces_ is updated, so the trace shows the count before this purchase.
        // Several pieces gained in one step end one wait.
        purchase(g);
        pieces_ = pieces;
        if (pieces_ >= 45 && !tutorialPieces_) {
            tutorialPieces_ = true;
            mark("45 pieces built");
        }
    }
}

void Observer::purchase(const MainScript& g) {
    const double gap = play() - lastPiece_;
    if (std::getenv("SIM_TRACE"))  // every purchase on standard error, for tuning
        std::fprintf(stderr, "%s +%.1f pieces %d money %.0f income %.0f tap %.0f obuch %d\n", hms(play()).c_str(), gap,
                     pieces_, g.Money, g.FixedMoney, g.TapCost, g.ObuchClick);
    // A wait belongs to a window if it began inside it, even if it ended later: with a limit of
    // 600, a wait from 590 to 700 counts as 110.
    for (auto& w : rec_.waits)
        if (lastPiece_ < w.within && gap > w.longest) w.longest = gap;
    lastPiece_ = play();
}

}  // namespace th::sim
