/*
 * Checks rotations, stepping towards a point and clamped integer addition. Rotations are judged
 * mostly by what they do to sample vectors, because different angle triples can describe the same
 * turn. Where angles themselves are compared, angleGap measures them on the circle and inRange
 * separately insists on values from 0 up to but not including 360. Most comparisons allow a small
 * tolerance, but moveTowards has to land on its target exactly.
 */
#include "platform/math.hpp"

#include <cmath>
#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

namespace th {
namespace {

// The tolerance applies to each component, not to the distance. A NaN in any component makes its
// comparison false, so it counts as a failure.
testing::AssertionResult near(Vec3 a, Vec3 b, float tol = 1e-4f) {
    if (std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol && std::fabs(a.z - b.z) <= tol) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y
                                       << ", " << b.z << ")";
}

// Angles compared on the circle, so 359.9999 and 0 are neighbours.
float angleGap(float a, float b) {
    // Of the two ways round, the shorter one counts: 350 and 10 differ by 340, so the gap is 360 -
    // 340 = 20.
    float d = std::fmod(std::fabs(a - b), 360.0f);
    return std::min(d, 360.0f - d);
}

// NaN fails here too, since its comparisons are false.
bool inRange(Vec3 e) { return e.x >= 0 && e.x < 360 && e.y >= 0 && e.y < 360 && e.z >= 0 && e.z < 360; }

TEST(Quat, AxesFollowTheLeftHandedYUpConvention) {
    struct Case {
        Vec3 euler, in, out;
    };
    constexpr Case cases[] = {
        {{0, 90, 0}, {0, 0, 1}, {1, 0, 0}},  // positive yaw turns forward toward right
        {{0, 90, 0}, {1, 0, 0}, {0, 0, -1}},
        {{90, 0, 0}, {0, 0, 1}, {0, -1, 0}},  // positive pitch looks down
        {{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},
        // roll first (+y to -x), then pitch (no effect on x), then yaw (-x to +z)
        {{90, 90, 90}, {0, 1, 0}, {0, 0, 1}},
        {{90, 90, 90}, {0, 0, 1}, {0, -1, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(near(Quat::fromEuler(c.euler).rotate(c.in), c.out))
            << "euler (" << c.euler.x << ", " << c.euler.y << ", " << c.euler.z << ")";
    }
}

TEST(Quat, ProductAppliesRightOperandFirst) {
    Quat yaw = Quat::fromEuler({0, 90, 0}), pitch = Quat::fromEuler({90, 0, 0});
    // Forward tells the two orders apart: pitched first it points down, and yaw leaves that alone;
    // yawed first it would point right, and pitch would leave that alone.
    EXPECT_TRUE(near((yaw * pitch).rotate({0, 0, 1}), yaw.rotate(pitch.rotate({0, 0, 1}))));
    EXPECT_TRUE(near((yaw * yaw.inverse()).rotate({0.3f, -2, 5}), {0.3f, -2, 5}));
}

TEST(Quat, EulerReadsBackNormalisedIntoRange) {
    struct Case {
        Vec3 in, out;
    };
    constexpr Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},       {{0, -0.1f, 0}, {0, 359.9f, 0}},    {{-10, 0, 0}, {350, 0, 0}},
        {{0, 0, -45}, {0, 0, 315}},   {{0, 450, 0}, {0, 90, 0}},          {{0, -360, 0}, {0, 0, 0}},
        {{0, -1e-6f, 0}, {0, 0, 0}},  // just below 360 must not read back as 360
        {{30, 45, 10}, {30, 45, 10}}, {{-60, 200, 170}, {300, 200, 170}}, {{0, 180, 0}, {0, 180, 0}},
    };
    for (const Case& c : cases) {
        Vec3 e = Quat::fromEuler(c.in).toEuler();
        // Needed beside the gap check, which alone would accept 360 for 0 or -10 for 350.
        EXPECT_TRUE(inRange(e)) << e.x << ", " << e.y << ", " << e.z;
        EXPECT_LT(angleGap(e.x, c.out.x) + angleGap(e.y, c.out.y) + angleGap(e.z, c.out.z), 1e-3f)
            << "in (" << c.in.x << ", " << c.in.y << ", " << c.in.z << ") read (" << e.x << ", " << e.y << ", " << e.z
            << ")";
    }
}

TEST(Quat, CameraPitchRoundTrips) {
    // Covers pitches from 0 to 30 degrees in half-degree steps. Roll goes in as zero and must not
    // pick up a share of the other angles on the way back.
    for (int step = 0; step <= 60; ++step) {
        float pitch = step * 0.5f;
        for (float yaw : {0.0f, 45.0f, 180.0f, 315.0f}) {
            Vec3 e = Quat::fromEuler({pitch, yaw, 0}).toEuler();
            EXPECT_LT(angleGap(e.x, pitch), 1e-3f) << "pitch " << pitch << " yaw " << yaw << " read " << e.x;
            EXPECT_LT(angleGap(e.y, yaw), 1e-3f) << "pitch " << pitch << " yaw " << yaw << " read " << e.y;
            EXPECT_LT(angleGap(e.z, 0), 1e-3f) << "pitch " << pitch << " yaw " << yaw << " read " << e.z;
        }
    }
}

TEST(Quat, GimbalPitchGivesAnEquivalentRotation) {
    // At a pitch of 90 or -90 degrees, yaw and roll turn about the same axis, so the original
    // angles cannot be recovered uniquely. Values just short of the pole are included because
    // precision is poor there as well.
    constexpr Vec3 cases[] = {{90, 30, 20}, {-90, 30, 20}, {89.99f, 10, 5}, {-89.999f, 250, 40}, {90, 0, 0}};
    for (Vec3 in : cases) {
        Quat q = Quat::fromEuler(in);
        Vec3 e = q.toEuler();
        ASSERT_TRUE(inRange(e)) << e.x << ", " << e.y << ", " << e.z;
        Quat back = Quat::fromEuler(e);
        // Two rotations that agree on the three axes agree on every vector, so this compares the
        // turns without comparing angles.
        for (Vec3 v : {Vec3{1, 0, 0}, Vec3{0, 1, 0}, Vec3{0, 0, 1}}) {
            EXPECT_TRUE(near(back.rotate(v), q.rotate(v), 2e-3f))
                << "in (" << in.x << ", " << in.y << ", " << in.z << ")";
        }
    }
}

TEST(MoveTowards, StepsWithoutOvershootAndLandsExactly) {
    const Vec3 to{0.3f, 0.1f, 0.7f};
    Vec3 p{-1.7f, 2.2f, 0.05f};
    int steps = 0;
    // Uses exact equality, so a last step that merely comes close would run into the cap of 1000
    // and fail below.
    while (!(p == to) && steps < 1000) {
        Vec3 next = moveTowards(p, to, 0.07f);
        EXPECT_LE((next - p).length(), 0.07f + 1e-6f);
        p = next;
        ++steps;
    }
    EXPECT_EQ(p, to);
    // The distance is about 2.97, so steps of 0.07 need 43; the limit leaves room for rounding but
    // not for slowing down near the target.
    EXPECT_LT(steps, 60);
    // A start already at the target has no direction, so dividing by its zero length must not leak
    // into the result.
    EXPECT_EQ(moveTowards(to, to, 0.5f), to);
    EXPECT_EQ(moveTowards({1, 2, 3}, to, 0.0f), (Vec3{1, 2, 3}));
}

TEST(SaturatingAdd, StopsAtEitherLimitOfItsType) {
    constexpr int32_t kMax32 = std::numeric_limits<int32_t>::max(), kMin32 = std::numeric_limits<int32_t>::min();
    constexpr int64_t kMax64 = std::numeric_limits<int64_t>::max(), kMin64 = std::numeric_limits<int64_t>::min();
    struct Row32 {
        int32_t a, b, sum;
    };
    // The second row reaches the limit exactly and the third would pass it by 89. The last adds
    // opposite signs, which cannot overflow, so its plain sum of -1 must come through unclamped.
    for (const Row32& r : {Row32{2, 3, 5}, Row32{kMax32 - 1, 1, kMax32}, Row32{kMax32 - 1, 90, kMax32},
                           Row32{kMax32, kMax32, kMax32}, Row32{kMin32 + 1, -2, kMin32}, Row32{kMax32, kMin32, -1}})
        EXPECT_EQ(saturatingAdd(r.a, r.b), r.sum) << r.a << " + " << r.b;
    EXPECT_EQ(saturatingAdd<int64_t>(kMax64 - 5, 6), kMax64);
    EXPECT_EQ(saturatingAdd<int64_t>(kMin64, -1), kMin64);
    // A sum that needs more than 32 bits shows that the wide form does not narrow on the way.
    EXPECT_EQ(saturatingAdd<int64_t>(int64_t{1} << 40, 1), (int64_t{1} << 40) + 1);
}

}  // namespace
}  // namespace th
