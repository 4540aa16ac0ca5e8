// The camera rig on the real game: drag to turn, the pitch range, presses held, the idle orbit
// and the glide toward the target points. Pointer y is given from the top of the screen.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "support/test_game.hpp"

namespace th {
namespace {

using test::TestGame;

const std::string kContent = test::contentDir("small");

// Difference of two angles in degrees, in (-180, 180].
float angleDiff(float a, float b) {
    float d = std::fmod(a - b, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}

#define EXPECT_ANGLE(actual, expected) EXPECT_NEAR(angleDiff((actual), (expected)), 0.0f, 1e-3f)

struct Rig : TestGame {
    Rig() : TestGame({}, kContent) {}
    CamSC& cam() { return g().Cam_SC; }
    NodeId area() { return cam().TouchArea.id(); }
    Vec3 euler() { return cam().CameraParent.eulerAngles(); }
    // Turns the pivot to a known orientation, out of the content's hands.
    void orient(float pitch, float yaw) { cam().CameraParent.setEulerAngles({pitch, yaw, 0}); }
    uint64_t ticks() { return app->driver().fixedTicks(); }
};

TEST(CamSC, DragTurnsFromWhereThePressBegan) {
    Rig r;
    r.startPlaying();
    r.orient(10, 20);
    r.press(r.area(), 500, 1000);
    for (float x : {900.0f, 100.0f, 600.0f}) r.drag(r.area(), x, 1000);  // 100 px right in all
    EXPECT_ANGLE(r.euler().y, 24.0f);
    EXPECT_ANGLE(r.euler().x, 10.0f);
    EXPECT_NEAR(r.euler().z, 0.0f, 1e-3f);
    EXPECT_FLOAT_EQ(r.cam().nY, 24.0f);
    r.release(r.area(), 600, 1000);
    EXPECT_EQ(r.cam().OnClickCount, 0);
}

TEST(CamSC, PitchFollowsOnlyStrictlyInsideItsRange) {
    struct Row {
        std::vector<float> dy;  // successive drags, screen pixels downward from the press
        float pitch;
    };
    // Dragging downward raises the pitch by 1 degree per 50 px, upward lowers it; a drag that
    // would reach 0 or 30 leaves the pitch where the last drag put it.
    const Row rows[] = {
        {{250}, 15},  {{-250}, 5},  {{999}, 29.98f},   {{-499}, 0.02f},   {{1000}, 10},
        {{-500}, 10}, {{1500}, 10}, {{250, 1000}, 15}, {{-250, -600}, 5},
    };
    Rig r;
    r.startPlaying();
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "last drag " << row.dy.back() << " px, " << row.dy.size() << " drags");
        r.orient(10, 20);
        r.press(r.area(), 500, 1000);
        for (float dy : row.dy) r.drag(r.area(), 550, 1000 + dy);
        EXPECT_NEAR(r.euler().x, row.pitch, 1e-3f);
        EXPECT_ANGLE(r.euler().y, 22.0f);  // the yaw follows either way
        r.release(r.area(), 550, 1000);
    }
}

TEST(CamSC, IdleOrbitWaitsForTheLastFingerToLift) {
    Rig r;
    r.startPlaying();
    r.cam().RealSpeed = 1;
    r.press(r.area(), 100, 100);
    r.press(r.area(), 300, 100);
    const float held = r.euler().y;

    r.advance(0.1);
    EXPECT_ANGLE(r.euler().y, held);
    r.release(r.area(), 300, 100);
    r.advance(0.1);
    EXPECT_ANGLE(r.euler().y, held);

    r.release(r.area(), 100, 100);
    const uint64_t from = r.ticks();
    r.advance(0.1);
    const auto turned = static_cast<float>(r.ticks() - from);
    ASSERT_GT(turned, 0.0f);
    EXPECT_ANGLE(r.euler().y, held + turned);
}

TEST(CamSC, NoIdleTurnDuringTheLoadingScreen) {
    Rig r;
    r.cam().Speed = 0.5f;
    r.store.setInt("AgreementInt", 1);
    r.start();
    EXPECT_EQ(r.cam().RealSpeed, 0.0f);
    const float yaw = r.euler().y;
    r.advance(5.9);
    EXPECT_ANGLE(r.euler().y, yaw);

    r.advance(0.2);
    EXPECT_EQ(r.cam().RealSpeed, 0.5f);
    EXPECT_GT(std::fabs(angleDiff(r.euler().y, yaw)), 0.1f);
}

TEST(CamSC, RestartCamReturnsToTheStartOrientation) {
    Rig r;
    const Vec3 initial = r.euler();  // as the content places the pivot
    r.startPlaying();
    EXPECT_ANGLE(r.cam().CamStartPos.x, initial.x);
    EXPECT_ANGLE(r.cam().CamStartPos.y, initial.y);

    r.press(r.area(), 0, 1000);
    r.drag(r.area(), 500, 1000);  // +20 degrees of yaw
    r.release(r.area(), 500, 1000);
    r.cam().RestartCam();
    EXPECT_ANGLE(r.euler().x, r.cam().CamStartPos.x);
    EXPECT_ANGLE(r.euler().y, r.cam().CamStartPos.y);
    EXPECT_ANGLE(r.cam().nY, r.cam().CamStartPos.y);

    r.cam().RealSpeed = 1.5f;
    r.cam().FixedUpdate();
    EXPECT_ANGLE(r.euler().y, r.cam().CamStartPos.y + 1.5f);
}

TEST(CamSC, PivotAndCameraGlideAtMostTheirSpeedPerTick) {
    Rig r;
    r.startPlaying();
    CamSC& c = r.cam();
    c.RealSpeed = 0;
    c.CameraVisota.setPosition(c.CameraParent.position());
    c.MainCamera.setPosition(c.CameraZoom_Transform.position());
    c.FixedUpdate();  // both at rest

    const Vec3 pivot = c.CameraParent.position();
    c.CameraVisota.setPosition(pivot + Vec3{0, 1, 0});
    c.CameraVisotaSpeed = 0.3f;
    Vec3 zoom = c.CameraZoom_Transform.localPosition();
    c.CameraZoom_Transform.setLocalPosition(zoom - Vec3{0, 0, 1.0f});
    c.ZoomSpeed = 0.4f;

    const float pivotSteps[] = {0.3f, 0.6f, 0.9f, 1.0f, 1.0f};
    const float cameraGaps[] = {0.6f, 0.2f, 0.0f, 0.0f, 0.0f};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(testing::Message() << "tick " << i + 1);
        c.FixedUpdate();
        EXPECT_NEAR(c.CameraParent.position().y - pivot.y, pivotSteps[i], 1e-4f);
        EXPECT_NEAR((c.MainCamera.position() - c.CameraZoom_Transform.position()).length(), cameraGaps[i], 1e-4f);
    }
}

TEST(CamSC, UnboundRigDoesNothing) {
    CamSC cam;
    cam.Speed = cam.RealSpeed = 1;
    cam.Start();
    cam.RestartCam();
    cam.OnPointerDown();
    cam.OnDrag();
    cam.OnPointerUp();
    cam.FixedUpdate();
    EXPECT_EQ(cam.OnClickCount, 0);
    EXPECT_EQ(cam.nY, 0.0f);

    UiAnimSC rays;
    rays.FixedUpdate();
}

}  // namespace
}  // namespace th
