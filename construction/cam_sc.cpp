// The camera rig: idle orbit, drag to turn, and the glide of pivot and camera toward their
// target points. Content without a rig leaves the transforms unbound; then nothing moves.
#include "construction/cam_sc.hpp"

#include "core/app.hpp"
#include "platform/math.hpp"

namespace th {

namespace {

// The hosts give the pointer in screen pixels from the top-left corner (the page's client
// coordinates), so y grows downward. The rig's rules are written for y growing upward
// (dragging upward lowers the pitch), so y is measured here from the bottom edge.
Vec3 pointerPosition(App* app) {
    if (!app) return {};
    const Platform& p = app->platform();
    return {p.pointerX, static_cast<float>(p.system.screenHeight) - p.pointerY, 0};
}

}  // namespace

void CamSC::Start() {
    if (!CameraParent.bound()) return;
    CamStartPos = CameraParent.eulerAngles();
    RestartCam();
}

void CamSC::RestartCam() {
    if (!CameraParent.bound()) return;
    CameraParent.setEulerAngles(CamStartPos);
    nY = CameraParent.eulerAngles().y;
}

void CamSC::OnPointerDown() {
    OnClickCount += 1;
    m_MouseStartPosition = pointerPosition(app);
    if (!CameraParent.bound()) return;
    Vec3 e = CameraParent.eulerAngles();
    RotateY = e.y;
    RotateX = e.x;
}

void CamSC::OnDrag() {
    if (!CameraParent.bound()) return;
    Vec3 p = pointerPosition(app);
    // Outside the range the pitch stays where it was rather than sticking to the bound.
    float pitch = RotateX + (p.y - m_MouseStartPosition.y) / -50.0f;
    if (pitch > 0.0f && pitch < 30.0f) CameraParent.setEulerAngles({pitch, CameraParent.eulerAngles().y, 0});
    // Measured from the press, so the turn depends only on where the pointer is now.
    float yaw = RotateY + (p.x - m_MouseStartPosition.x) / 25.0f;
    CameraParent.setEulerAngles({CameraParent.eulerAngles().x, yaw, 0});
    // The idle orbit continues from where the drag left it.
    nY = yaw;
}

void CamSC::OnPointerUp() { OnClickCount -= 1; }

void CamSC::FixedUpdate() {
    if (!CameraParent.bound()) return;
    if (OnClickCount == 0 && (!app || app->idleTurn)) {
        nY += RealSpeed;
        CameraParent.setEulerAngles({CameraParent.eulerAngles().x, nY, 0});
    }
    if (CameraVisota.bound())
        CameraParent.setPosition(moveTowards(CameraParent.position(), CameraVisota.position(), CameraVisotaSpeed));
    if (MainCamera.bound() && CameraZoom_Transform.bound())
        MainCamera.setPosition(moveTowards(MainCamera.position(), CameraZoom_Transform.position(), ZoomSpeed));
}

}  // namespace th
