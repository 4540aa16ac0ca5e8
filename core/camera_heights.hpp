#pragma once
// The one table of the camera's heights over a house as it rises. Row i is the controller's
// field Visota_<i+1>: a built piece of house 1 or 2 resting on the row's height lifts the camera
// to it. A tablet's closer camera stands a little higher at every row.

namespace th::camera {

// Where a piece rests: exactly at `lo` (compared as floats) when hi == lo, else within [lo, hi).
struct Rest {
    float lo;
    float hi;
    constexpr bool holds(float y) const { return lo == hi ? y == lo : (y >= lo && y < hi); }
};
constexpr Rest at(float h) { return {h, h}; }
constexpr Rest within(float lo, float hi) { return {lo, hi}; }

struct HeightRow {
    Rest house1;
    Rest house2;
    float phone;
    float tablet;
};

inline constexpr HeightRow kHeights[] = {
    {at(6.86f), within(6.8f, 7), 9.3f, 9.4f},
    {at(7.86f), within(7.8f, 8), 9.6f, 9.8f},
    {at(8.86f), at(8.86f), 9.9f, 10.2f},
    {at(9.86f), at(9.86f), 10.5f, 10.6f},
    {at(10.86f), within(10.8f, 11), 10.8f, 11.0f},
    {at(11.86f), within(11.8f, 12), 11.1f, 11.4f},
    {at(12.86f), within(12.8f, 13), 11.5f, 11.9f},
    {at(13.86f), within(13.8f, 14), 11.9f, 12.4f},
    {at(14.86f), within(14.8f, 15), 12.3f, 12.8f},
    {within(15.86f, 16), within(15.8f, 16), 13.0f, 13.2f},
    {within(16.8f, 17), within(16.8f, 17), 13.0f, 13.8f},
};
inline constexpr int kHeightRows = static_cast<int>(sizeof kHeights / sizeof kHeights[0]);

// The camera's height before any row is reached; a piece off every row aims it here.
inline constexpr float kStartHeight = 9;

// The camera's distance from each house (CameraZoom_Float_House_1 and _2).
struct Zoom {
    float house1;
    float house2;
};
inline constexpr Zoom kPhoneZoom{-55, -70};
inline constexpr Zoom kTabletZoom{-47, -65};

}  // namespace th::camera
