#pragma once
#include <cmath>
#include <limits>
#include <type_traits>

namespace th {

// a + b held at the type's limits instead of overflowing: an edited save near the maximum, or a
// clock moved centuries, must not wrap round (integers), and a balance must never become
// infinite (floats: an infinity shows as "∞", is saved as inf and read back as absent, so the
// balance would be gone). A NaN amount adds nothing.
template <class T>
constexpr T saturatingAdd(T a, std::type_identity_t<T> b) {
    static_assert(std::is_arithmetic_v<T>, "saturatingAdd is for integers and floats");
    if constexpr (std::is_floating_point_v<T>) {
        const T sum = a + b;
        if (sum != sum) return a != a ? T{0} : a;
        constexpr T top = std::numeric_limits<T>::max();
        return sum > top ? top : sum < -top ? -top : sum;
    } else {
        T sum{};
        if (__builtin_add_overflow(a, b, &sum))
            return b > 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
        return sum;
    }
}

struct Vec3 {
    float x = 0, y = 0, z = 0;
    friend bool operator==(const Vec3&, const Vec3&) = default;
    Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vec3 operator*(float k) const { return {x * k, y * k, z * k}; }
    float length() const { return std::sqrt(x * x + y * y + z * z); }
};

// Moves `from` toward `to` by at most `maxDelta`, landing exactly on `to` when closer than that.
Vec3 moveTowards(Vec3 from, Vec3 to, float maxDelta);

// Unit quaternion. Euler angles are degrees, applied as roll about z, then pitch about x,
// then yaw about y; angles read back lie in [0, 360).
struct Quat {
    float w = 1, x = 0, y = 0, z = 0;
    friend bool operator==(const Quat&, const Quat&) = default;
    static Quat fromEuler(Vec3 degrees);
    Vec3 toEuler() const;
    Quat operator*(const Quat& o) const;
    Vec3 rotate(Vec3 v) const;
    Quat inverse() const { return {w, -x, -y, -z}; }
};

}  // namespace th
