#pragma once
// A game past its tutorial on an Android phone with the demonstration network: both ad types
// load, the offer cycle and the 30-second interstitial timer run from start-up.
#include <string>

#include "support/test_game.hpp"

namespace th::test {

struct PastTutorial {
private:
    MemoryStore fallback_;  // the store unless the test hands in its own; built before the game

public:
    TestGame t;
    explicit PastTutorial(Store* store = nullptr) : t(store ? *store : fallback_, phone(), contentDir("small")) {
        if (!t.store.has("ObuchClick")) t.store.setInt("ObuchClick", 50);
        t.startPlaying();
    }
    MainScript& g() { return t.g(); }
    void tap(const std::string& button) { test::tap(t, button); }
};

}  // namespace th::test
