#pragma once
// Helpers of the rewards tests: games started on given days, on a store that a kill can take
// back to its last flush.
#include <algorithm>
#include <map>
#include <memory>
#include <string>

#include "support/test_game.hpp"

namespace th::test {

// Keeps what was last flushed, so a kill loses the rest, as a phone that ends the app does.
class KillableStore : public Store {
public:
    void kill() { values_ = persisted_; }

protected:
    bool write(std::string&) override {
        persisted_ = values_;
        return true;
    }

private:
    std::map<std::string, StoreValue, std::less<>> persisted_;
};

inline const std::string kRewardsContent = contentDir("small");

// A start on `store`, `days` after the first test date, with consent given. `play` also runs
// the six-second loading screen.
inline std::unique_ptr<TestGame> startOn(Store& store, int days, bool play = false, SystemInfo system = {}) {
    auto t = std::make_unique<TestGame>(store, std::move(system), kRewardsContent);
    t->clock.advance(days * 86400.0);
    if (!store.has("AgreementInt")) store.setInt("AgreementInt", 1);
    // These screens belong to a player past the tutorial, which hides their buttons.
    if (!store.has("ObuchClick")) store.setInt("ObuchClick", 50);
    t->start();
    if (play) t->advance(6.0);
    return t;
}

inline bool called(const MainScript& g, const std::string& step) {
    return std::find(g.stubCalls.begin(), g.stubCalls.end(), step) != g.stubCalls.end();
}

}  // namespace th::test
