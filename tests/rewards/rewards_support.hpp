#pragma once
// Helpers of the rewards tests: games started on given days.
#include <memory>
#include <string>

#include "support/test_game.hpp"

namespace th::test {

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

}  // namespace th::test
