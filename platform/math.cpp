#include "platform/math.hpp"

#include <algorithm>

namespace th {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegToRad = kPi / 180.0;
constexpr double kRadToDeg = 180.0 / kPi;

// Degrees into [0, 360). Checked again after the narrowing, because a value just below 360 in
// double can round up to 360 in float.
float wrapDegrees(double deg) {
    double d = std::fmod(deg, 360.0);
    if (d < 0) d += 360.0;
    float f = static_cast<float>(d);
    return f >= 360.0f ? 0.0f : f;
}

struct QuatD {
    double w, x, y, z;
};

QuatD mul(const QuatD& a, const QuatD& b) {
    return {a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z, a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x, a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w};
}

}  // namespace

Vec3 moveTowards(Vec3 from, Vec3 to, float maxDelta) {
    Vec3 d = to - from;
    float len = d.length();
    // Landing on `to` itself (not from + d) keeps the final step exact.
    if (len <= maxDelta || len == 0.0f) return to;
    return from + d * (maxDelta / len);
}

Quat Quat::fromEuler(Vec3 degrees) {
    auto axis = [](double deg, int which) {
        double half = deg * kDegToRad * 0.5;
        QuatD q{std::cos(half), 0, 0, 0};
        double s = std::sin(half);
        if (which == 0) q.x = s;
        if (which == 1) q.y = s;
        if (which == 2) q.z = s;
        return q;
    };
    // Roll first, then pitch, then yaw: q = qY * qX * qZ.
    QuatD q = mul(mul(axis(degrees.y, 1), axis(degrees.x, 0)), axis(degrees.z, 2));
    return {static_cast<float>(q.w), static_cast<float>(q.x), static_cast<float>(q.y), static_cast<float>(q.z)};
}

Vec3 Quat::toEuler() const {
    double qw = w, qx = x, qy = y, qz = z;
    double n = std::sqrt(qw * qw + qx * qx + qy * qy + qz * qz);
    if (n == 0) return {};
    qw /= n, qx /= n, qy /= n, qz /= n;

    // Rotation matrix entries used by the Y*X*Z decomposition.
    double r01 = 2 * (qx * qy - qw * qz);
    double r00 = 1 - 2 * (qy * qy + qz * qz);
    double r02 = 2 * (qx * qz + qw * qy);
    double r10 = 2 * (qx * qy + qw * qz);
    double r11 = 1 - 2 * (qx * qx + qz * qz);
    double r12 = 2 * (qy * qz - qw * qx);
    double r22 = 1 - 2 * (qx * qx + qy * qy);

    double sx = std::clamp(-r12, -1.0, 1.0);
    double pitch = std::asin(sx);
    double yaw, roll;
    // Near straight up or down, yaw and roll turn about the same axis; put it all in yaw, since
    // the remaining entries are too small to split it reliably.
    if (std::fabs(sx) > 0.9999995) {
        roll = 0;
        yaw = sx > 0 ? std::atan2(r01, r00) : std::atan2(-r01, r00);
    } else {
        yaw = std::atan2(r02, r22);
        roll = std::atan2(r10, r11);
    }
    return {wrapDegrees(pitch * kRadToDeg), wrapDegrees(yaw * kRadToDeg), wrapDegrees(roll * kRadToDeg)};
}

Quat Quat::operator*(const Quat& o) const {
    QuatD r = mul({w, x, y, z}, {o.w, o.x, o.y, o.z});
    return {static_cast<float>(r.w), static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.z)};
}

Vec3 Quat::rotate(Vec3 v) const {
    // v' = v + 2w(u x v) + 2u x (u x v), u = (x, y, z).
    double ux = x, uy = y, uz = z, vw = w;
    double tx = 2 * (uy * v.z - uz * v.y);
    double ty = 2 * (uz * v.x - ux * v.z);
    double tz = 2 * (ux * v.y - uy * v.x);
    return {static_cast<float>(v.x + vw * tx + (uy * tz - uz * ty)),
            static_cast<float>(v.y + vw * ty + (uz * tx - ux * tz)),
            static_cast<float>(v.z + vw * tz + (ux * ty - uy * tx))};
}

}  // namespace th
