#pragma once
// The camera rig: an orbit pivot that turns by itself, follows a drag within a narrow pitch
// range, and glides its height and the camera's distance toward target points.
#include <cstdint>

#include "platform/fields.hpp"
#include "platform/view.hpp"

// The camera rig's fields; TouchArea is the node whose pointer events turn the rig.
#define TH_CAM_SC_FIELDS(X)                   \
    X(TransformRef, CameraParent, {})         \
    X(TransformRef, CameraVisota, {})         \
    X(TransformRef, MainCamera, {})           \
    X(TransformRef, CameraZoom_Transform, {}) \
    X(float, ZoomSpeed, 0)                    \
    X(float, CameraVisotaSpeed, 0)            \
    X(Vec3, CamStartPos, {})                  \
    X(float, Speed, 0)                        \
    X(float, RealSpeed, 0)                    \
    X(Vec3, m_MouseStartPosition, {})         \
    X(float, RotateY, 0)                      \
    X(float, RotateX, 0)                      \
    X(int32_t, OnClickCount, 0)               \
    X(float, nY, 0)                           \
    X(NodeRef, TouchArea, {})

namespace th {

class App;

class CamSC {
public:
    TH_CAM_SC_FIELDS(TH_FIELD_MEMBER)

    App* app = nullptr;  // for the current pointer position

    void Start();
    void RestartCam();
    void OnPointerDown();
    void OnDrag();
    void OnPointerUp();
    void FixedUpdate();

    TH_REFLECT_FIELDS(TH_CAM_SC_FIELDS(TH_FIELD_VISIT))
};

}  // namespace th
