#pragma once
// The camera rig: an orbit pivot that turns by itself, follows a drag within a narrow pitch
// range, and glides its height and the camera's distance toward target points.
#include <cstdint>

#include "platform/view.hpp"

namespace th {

class App;

class CamSC {
public:
    TransformRef CameraParent;
    TransformRef CameraVisota;
    TransformRef MainCamera;
    TransformRef CameraZoom_Transform;
    float ZoomSpeed = 0;
    float CameraVisotaSpeed = 0;
    Vec3 CamStartPos;
    float Speed = 0;
    float RealSpeed = 0;
    Vec3 m_MouseStartPosition;
    float RotateY = 0;
    float RotateX = 0;
    int32_t OnClickCount = 0;
    float nY = 0;

    NodeRef TouchArea;     // the node whose pointer events turn the rig
    App* app = nullptr;    // for the current pointer position

    void Start();
    void RestartCam();
    void OnPointerDown();
    void OnDrag();
    void OnPointerUp();
    void FixedUpdate();

    template <class V>
    void reflect(V& v) {
        v("CameraParent", CameraParent);
        v("CameraVisota", CameraVisota);
        v("MainCamera", MainCamera);
        v("CameraZoom_Transform", CameraZoom_Transform);
        v("ZoomSpeed", ZoomSpeed);
        v("CameraVisotaSpeed", CameraVisotaSpeed);
        v("CamStartPos", CamStartPos);
        v("Speed", Speed);
        v("RealSpeed", RealSpeed);
        v("m_MouseStartPosition", m_MouseStartPosition);
        v("RotateY", RotateY);
        v("RotateX", RotateX);
        v("OnClickCount", OnClickCount);
        v("nY", nY);
        v("TouchArea", TouchArea);
    }
};

}  // namespace th
