/*
 * Provides the vector, colour, quaternion and matrix arithmetic, mostly as small values passed and
 * returned by copy. Angles enter in degrees and become half-angle sines and cosines inside a
 * quaternion, which can turn a vector directly or be combined with a position and scale in a
 * matrix. Products of quaternions and of matrices read right to left: the rightmost factor acts
 * first. The quaternion operations expect unit length, so a quaternion filled in by hand or
 * drifting after many products needs Normalized().
 */
#pragma once
// Small value types for positions, rotations and colours. Units: metres, degrees for the Euler
// helpers, radians nowhere in the public surface. Rotations follow a left-handed, y-up world
// (x right, y up, z forward), as our scenes are authored.
#include <algorithm>
#include <cmath>

namespace engine {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  constexpr bool operator==(const Vec2&) const = default;
  float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  // There is no check for zero: dividing by 0 gives infinities or NaN.
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vec3& operator+=(Vec3 o) { return *this = *this + o; }
  Vec3& operator-=(Vec3 o) { return *this = *this - o; }
  Vec3& operator*=(float s) { return *this = *this * s; }
  // Exact comparison of each component, without tolerance; results of different calculations may
  // differ in the last bit.
  constexpr bool operator==(const Vec3&) const = default;
  float Length() const { return std::sqrt(x * x + y * y + z * z); }
  constexpr float SqrLength() const { return x * x + y * y + z * z; }
  Vec3 Normalized() const {
    float l = Length();
    // A length of 1e-5 or less gives the zero vector, not a unit one. Code that needs a direction
    // has to test for that, as LookRotation does.
    return l > 1e-5f ? *this / l : Vec3{};
  }
  static constexpr Vec3 Zero() { return {0, 0, 0}; }
  static constexpr Vec3 One() { return {1, 1, 1}; }
  static constexpr Vec3 Up() { return {0, 1, 0}; }
  static constexpr Vec3 Forward() { return {0, 0, 1}; }
  static constexpr Vec3 Right() { return {1, 0, 0}; }
};
constexpr Vec3 operator*(float s, Vec3 v) {
  return v * s;
}
constexpr float Dot(Vec3 a, Vec3 b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
// Cross(Up, Forward) is Right; swapping the arguments flips the sign. Parallel inputs give zero.
constexpr Vec3 Cross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
constexpr Vec3 Scale(Vec3 a, Vec3 b) {
  return {a.x * b.x, a.y * b.y, a.z * b.z};
}
inline float Distance(Vec3 a, Vec3 b) {
  return (a - b).Length();
}
// `t` is not clamped here, unlike in the float version: 1.5 goes half the distance past `b`.
constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) {
  return a + (b - a) * t;
}
inline Vec3 MoveTowards(Vec3 cur, Vec3 target, float maxDelta) {
  Vec3 d = target - cur;
  float l = d.Length();
  // Returns the target itself on arrival, so a caller may compare with ==. The second test avoids
  // dividing by a zero distance when maxDelta is negative.
  if (l <= maxDelta || l < 1e-9f) return target;
  return cur + d / l * maxDelta;
}

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr bool operator==(const Color&) const = default;
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Yellow() { return {1, 0.92f, 0.016f, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

struct Quat {
  // For a turn about a unit axis, x, y, z hold the axis times the sine of half the angle and w
  // holds its cosine. The default is no rotation.
  float x = 0, y = 0, z = 0, w = 1;
  constexpr Quat() = default;
  constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  static constexpr Quat Identity() { return {0, 0, 0, 1}; }
  constexpr bool operator==(const Quat&) const = default;

  constexpr Quat operator*(Quat q) const {
    return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y + y * q.w + z * q.x - x * q.z,
            w * q.z + z * q.w + x * q.y - y * q.x, w * q.w - x * q.x - y * q.y - z * q.z};
  }
  // Gives the same result as q * v * inverse(q) with two cross products. It holds only for a unit
  // quaternion; another length would distort the vector.
  Vec3 operator*(Vec3 v) const {
    Vec3 u{x, y, z};
    Vec3 t = Cross(u, v) * 2.0f;
    return v + t * w + Cross(u, t);
  }
  // This is the conjugate, which equals the inverse only at unit length.
  constexpr Quat Inverse() const { return {-x, -y, -z, w}; }
  Quat Normalized() const {
    float l = std::sqrt(x * x + y * y + z * z + w * w);
    return l > 0 ? Quat{x / l, y / l, z / l, w / l} : Identity();
  }

  /// Rotation of `degrees` about `axis` (any length).
  static Quat AngleAxis(float degrees, Vec3 axis) {
    // 90 degrees about Up gives h = 45 degrees and (0, 0.707, 0, 0.707). An axis too short to
    // normalize leaves x, y and z at 0, which turns no vector.
    Vec3 n = axis.Normalized();
    float h = degrees * kDeg2Rad * 0.5f;
    float s = std::sin(h);
    return {n.x * s, n.y * s, n.z * s, std::cos(h)};
  }
  /// Euler angles in degrees applied z, then x, then y (the authoring convention of our scenes).
  static Quat Euler(float xDeg, float yDeg, float zDeg) {
    // The z turn stands rightmost because it acts first. EulerAngles() is derived from this order,
    // so the two must change together.
    return AngleAxis(yDeg, Vec3::Up()) * AngleAxis(xDeg, Vec3::Right()) *
           AngleAxis(zDeg, Vec3::Forward());
  }
  static Quat Euler(Vec3 e) { return Euler(e.x, e.y, e.z); }
  /// Euler angles in degrees, each in [0, 360), inverse of Euler().
  Vec3 EulerAngles() const {
    float sinx = 2.0f * (w * x - y * z);
    // Rounding can push the sine slightly past 1, where asin would return NaN.
    sinx = std::clamp(sinx, -1.0f, 1.0f);
    float ex, ey, ez;
    // Within about 0.8 degrees of straight up or down, the y and z turns share one axis and cannot
    // be told apart. The x angle snaps to 90 or -90, z becomes 0 and y takes the whole turn:
    // Euler(90, 30, 10) reads back as (90, 20, 0), the same rotation.
    if (std::fabs(sinx) > 0.9999f) {
      ex = std::copysign(90.0f, sinx);
      ey = std::atan2(2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z)) * kRad2Deg;
      ey = -ey;
      ez = 0;
    } else {
      ex = std::asin(sinx) * kRad2Deg;
      ey = std::atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y)) * kRad2Deg;
      ez = std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z)) * kRad2Deg;
    }
    // Negative angles move up by a full turn, so -30 reads as 330. A rounding error such as
    // -0.0001 would become 359.9999, and the last line turns that into 0.
    auto wrap = [](float a) {
      a = std::fmod(a, 360.0f);
      if (a < 0) a += 360.0f;
      return a >= 359.9995f ? 0.0f : a;
    };
    return {wrap(ex), wrap(ey), wrap(ez)};
  }
  /// Rotation whose forward (+z) is `forward` and whose up is as close to `up` as possible.
  static Quat LookRotation(Vec3 forward, Vec3 up = Vec3::Up());
  // Shortest rotation between two directions; the roll about them is not controlled, as it is in
  // LookRotation.
  static Quat FromToRotation(Vec3 from, Vec3 to);
  static Quat Slerp(Quat a, Quat b, float t);
  // Angle between two rotations in degrees, from 0 to 180, without a sign.
  static float Angle(Quat a, Quat b);
};

/// Column-major 4x4 matrix, the layout OpenGL takes.
struct Mat4 {
  // Starts as the identity; TRS and Ortho write only the elements that differ from it.
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  static Mat4 Identity() { return {}; }
  static Mat4 TRS(Vec3 t, Quat r, Vec3 s);
  // nearZ and farZ are distances in front of the camera and must differ, as their difference is a
  // divisor.
  static Mat4 Perspective(float fovYDeg, float aspect, float nearZ, float farZ);
  static Mat4 Ortho(float left, float right, float bottom, float top, float nearZ, float farZ);
  /// View matrix of a camera at `eye` looking along +z of `rot` (left-handed, z forward).
  static Mat4 View(Vec3 eye, Quat rot);
  Mat4 operator*(const Mat4& o) const;
  Vec3 MultiplyPoint(Vec3 p) const;
  Vec3 MultiplyVector(Vec3 v) const;
  Mat4 Inverse() const;
  // Columns lie one after another: at(0, 3), the x translation, is m[12].
  float& at(int row, int col) { return m[col * 4 + row]; }
  float at(int row, int col) const { return m[col * 4 + row]; }
};

inline float Clamp01(float v) {
  return std::clamp(v, 0.0f, 1.0f);
}
// Clamps `t`, so the result does not run past `a` or `b`.
inline float Lerp(float a, float b, float t) {
  return a + (b - a) * Clamp01(t);
}
inline float MoveTowards(float cur, float target, float maxDelta) {
  if (std::fabs(target - cur) <= maxDelta) return target;
  return cur + (target > cur ? maxDelta : -maxDelta);
}
/// Wraps `t` into [0, length] back and forth.
inline float PingPong(float t, float length) {
  // Also keeps fmod from a zero divisor, which would give NaN.
  if (length <= 0) return 0;
  // One full trip there and back is twice the length. With length 3, t = 4 gives r = 4 and 3 - |4
  // - 3| = 2, on the way back. Negative `t` mirrors positive `t`.
  float r = std::fmod(std::fabs(t), length * 2.0f);
  return length - std::fabs(r - length);
}
/// Critically damped spring towards `target`; `velocity` carries state between calls.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = INFINITY);
Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float deltaTime,
                float maxSpeed = INFINITY);
/// Spherical interpolation of directions with their lengths blended linearly.
Vec3 Slerp(Vec3 a, Vec3 b, float t);
// Signed shortest turn in degrees from `current` to `target`, whatever number of full turns either
// contains.
float DeltaAngle(float current, float target);

}  // namespace engine
