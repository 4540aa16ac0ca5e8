// The test game's lookups fail the test that asks, naming the node, instead of crashing the suite.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "support/test_game.hpp"

namespace th::test {
namespace {

TEST(TestGame, AMissingNodeOrLabelFailsNamingTheNode) {
    TestGame t({}, contentDir("small"));
    EXPECT_EQ(t.text("Money_Text"), "600");
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(t.text("No_Such_Node"), ""), "no node No_Such_Node");
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(t.text("CoinIcon"), ""), "node CoinIcon has no label");
    EXPECT_NONFATAL_FAILURE(EXPECT_FALSE(t.active("No_Such_Node")), "no node No_Such_Node");
}

}  // namespace
}  // namespace th::test
