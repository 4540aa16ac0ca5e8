// Misuse reports go through a replaceable handler: counted by tests in any build, fatal by
// default only in debug builds.
#include <gtest/gtest.h>

#include "platform/misuse.hpp"
#include "platform/scene.hpp"

namespace th {
namespace {

int g_count = 0;
std::string g_last;
void countMisuse(std::string_view message) {
    ++g_count;
    g_last = message;
}

TEST(Misuse, AnInstalledHandlerHearsEveryReportAndTheCallerReturns) {
    MisuseHandler previous = setMisuseHandler(countMisuse);
    EXPECT_EQ(misuseHandler(), countMisuse);
    g_count = 0;
    Scene s;
    NodeId plain = s.create("Plain", {});
    s.setText(plain, "x");      // no label part
    s.setParent(plain, plain);  // a cycle
    EXPECT_EQ(s.label(plain), nullptr);
    EXPECT_EQ(g_count, 2);
    EXPECT_NE(g_last.find("(node 'Plain')"), std::string::npos) << g_last;
    EXPECT_EQ(setMisuseHandler(nullptr), countMisuse);
    EXPECT_EQ(misuseHandler(), defaultMisuseHandler);
    setMisuseHandler(previous);
}

#ifdef NDEBUG
TEST(Misuse, TheDefaultGoesOnInRelease) {
    testing::internal::CaptureStderr();
    defaultMisuseHandler("a test report");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "misuse: a test report\n");
}
#else
TEST(MisuseDeathTest, TheDefaultAbortsInDebug) {
    EXPECT_DEATH(defaultMisuseHandler("a test report"), "misuse: a test report");
}
#endif

}  // namespace
}  // namespace th
