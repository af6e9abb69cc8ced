/*
 * Does the heavier quaternion, matrix and smoothing arithmetic behind the small value types.
 * Directions are normalized first and then turned into quaternions, quaternions are expanded into
 * matrix columns, and the camera matrix is built by inverting such a matrix. Inputs that have no
 * proper answer, such as a zero direction or a singular matrix, get a fallback value instead of a
 * division by almost zero. Nothing is kept between calls except the velocity that a SmoothDamp
 * caller owns and passes back in.
 */
#include "platform/engine/math.h"

namespace engine {

Quat Quat::LookRotation(Vec3 forward, Vec3 up) {
  Vec3 f = forward.Normalized();
  // Normalized() turns a very short vector into zero, so this test catches a `forward` that has no
  // direction.
  if (f.SqrLength() < 1e-12f) return Identity();
  Vec3 r = Cross(up, f);
  if (r.SqrLength() < 1e-12f) {
    // Looking straight along `up`: any right vector perpendicular to forward will do.
    r = Cross(std::fabs(f.z) < 0.9f ? Vec3::Forward() : Vec3::Right(), f);
  }
  r = r.Normalized();
  Vec3 u = Cross(f, r);
  // Rotation matrix with columns r, u, f.
  float m00 = r.x, m01 = u.x, m02 = f.x;
  float m10 = r.y, m11 = u.y, m12 = f.y;
  float m20 = r.z, m21 = u.z, m22 = f.z;
  // The quaternion is read back from the matrix by dividing by its largest component, or one large
  // enough. With forward (1,0,0) and up (0,1,0), r is (0,0,-1), u is (0,1,0) and the trace is 1,
  // so s = 2.83 and q = (0, 0.707, 0, 0.707): 90 degrees about y.
  float trace = m00 + m11 + m22;
  Quat q;
  if (trace > 0) {
    float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.Normalized();
}

// Shortest turn that carries `from` onto `to`; lengths do not matter. A zero vector gives d = 0
// and a zero cross product, which ends as the identity.
Quat Quat::FromToRotation(Vec3 from, Vec3 to) {
  Vec3 a = from.Normalized(), b = to.Normalized();
  float d = Dot(a, b);
  if (d > 0.999999f) return Identity();
  // For opposite directions both the cross product and 1 + d vanish, so the axis has to be chosen:
  // any perpendicular one gives a half turn. Right fails when `a` itself lies along x, and then Up
  // is used.
  if (d < -0.999999f) {
    Vec3 axis = Cross(Vec3::Right(), a);
    if (axis.SqrLength() < 1e-6f) axis = Cross(Vec3::Up(), a);
    return AngleAxis(180.0f, axis);
  }
  Vec3 c = Cross(a, b);
  // The cross product has length sin(angle) and 1 + d is 1 + cos(angle), which stand in the same
  // ratio as the sine and cosine of half the angle. From x to y this is (0,0,1,1), normalized to
  // 90 degrees about z, with no trigonometric call.
  return Quat{c.x, c.y, c.z, 1.0f + d}.Normalized();
}

Quat Quat::Slerp(Quat a, Quat b, float t) {
  t = Clamp01(t);
  float cosom = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  // q and -q are the same rotation. Negating one when the dot product is negative makes the blend
  // take the short way round.
  if (cosom < 0) {
    cosom = -cosom;
    b = {-b.x, -b.y, -b.z, -b.w};
  }
  float s0 = 1.0f - t, s1 = t;
  // Close to 1 the sine in the divisor approaches zero, so the plain linear weights are kept
  // there; the final Normalized() restores unit length.
  if (cosom < 0.9995f) {
    float omega = std::acos(cosom);
    float sinom = std::sin(omega);
    s0 = std::sin((1.0f - t) * omega) / sinom;
    s1 = std::sin(t * omega) / sinom;
  }
  return Quat{s0 * a.x + s1 * b.x, s0 * a.y + s1 * b.y, s0 * a.z + s1 * b.z, s0 * a.w + s1 * b.w}
      .Normalized();
}

float Quat::Angle(Quat a, Quat b) {
  // The absolute value treats q and -q as equal, and the cap at 1 keeps rounding from making acos
  // return NaN. The dot product is the cosine of half the angle, hence the doubling: 0.707 gives
  // 90 degrees. Both inputs must be unit length.
  float d = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
  d = std::min(d, 1.0f);
  return 2.0f * std::acos(d) * kRad2Deg;
}

// Scales first, then rotates, then translates: each scale factor multiplies a whole column of the
// rotation. `q` must be unit length, or the columns pick up extra scale and skew. The bottom row
// stays 0 0 0 1 from the default matrix.
Mat4 Mat4::TRS(Vec3 t, Quat q, Vec3 s) {
  Mat4 r;
  float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
  float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
  float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
  r.at(0, 0) = (1 - 2 * (yy + zz)) * s.x;
  r.at(1, 0) = (2 * (xy + wz)) * s.x;
  r.at(2, 0) = (2 * (xz - wy)) * s.x;
  r.at(0, 1) = (2 * (xy - wz)) * s.y;
  r.at(1, 1) = (1 - 2 * (xx + zz)) * s.y;
  r.at(2, 1) = (2 * (yz + wx)) * s.y;
  r.at(0, 2) = (2 * (xz + wy)) * s.z;
  r.at(1, 2) = (2 * (yz - wx)) * s.z;
  r.at(2, 2) = (1 - 2 * (xx + yy)) * s.z;
  r.at(0, 3) = t.x;
  r.at(1, 3) = t.y;
  r.at(2, 3) = t.z;
  return r;
}

Mat4 Mat4::Perspective(float fovYDeg, float aspect, float n, float f) {
  Mat4 r;
  float t = 1.0f / std::tan(fovYDeg * kDeg2Rad * 0.5f);
  // The default matrix is the identity, whose last element would otherwise add 1 to w.
  for (float& v : r.m) v = 0;
  r.at(0, 0) = t / aspect;
  r.at(1, 1) = t;
  r.at(2, 2) = -(f + n) / (f - n);
  r.at(2, 3) = -2.0f * f * n / (f - n);
  // Makes w equal to -z, so the later division by w shrinks distant things. Together with the two
  // depth terms, z = -n ends at -1 and z = -f at +1.
  r.at(3, 2) = -1.0f;
  return r;
}

// Maps the box to -1..1 on each axis, with z = -n at -1 and z = -f at +1. The bottom row stays
// that of the identity, so w remains 1 and size does not change with distance. With l = 0 and r_ =
// 800, x = 400 lands on 0.
Mat4 Mat4::Ortho(float l, float r_, float b, float t, float n, float f) {
  Mat4 r;
  r.at(0, 0) = 2.0f / (r_ - l);
  r.at(1, 1) = 2.0f / (t - b);
  r.at(2, 2) = -2.0f / (f - n);
  r.at(0, 3) = -(r_ + l) / (r_ - l);
  r.at(1, 3) = -(t + b) / (t - b);
  r.at(2, 3) = -(f + n) / (f - n);
  return r;
}

Mat4 Mat4::View(Vec3 eye, Quat rot) {
  // World to camera; the camera looks along its +z, GL looks along -z, so flip z.
  Mat4 inv = TRS(eye, rot, Vec3::One()).Inverse();
  Mat4 flip;
  flip.at(2, 2) = -1.0f;
  // The flip is on the left so that it acts last, in camera space. For an unrotated eye at
  // (0,0,-10) the world origin is at z = 10 after the inverse and at -10 after the flip.
  return flip * inv;
}

// In `a * b`, `b` acts on a point first.
Mat4 Mat4::operator*(const Mat4& o) const {
  Mat4 r;
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += at(row, k) * o.at(k, col);
      r.at(row, col) = s;
    }
  return r;
}

Vec3 Mat4::MultiplyPoint(Vec3 p) const {
  float x = at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3);
  float y = at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3);
  float z = at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3);
  float w = at(3, 0) * p.x + at(3, 1) * p.y + at(3, 2) * p.z + at(3, 3);
  // Only a projection normally gives w other than 1. When w is 0 the undivided values are
  // returned.
  if (w != 0 && w != 1) return {x / w, y / w, z / w};
  return {x, y, z};
}

// Leaves out the translation column, so it suits directions and offsets; rotation and scale still
// apply.
Vec3 Mat4::MultiplyVector(Vec3 v) const {
  return {at(0, 0) * v.x + at(0, 1) * v.y + at(0, 2) * v.z,
          at(1, 0) * v.x + at(1, 1) * v.y + at(1, 2) * v.z,
          at(2, 0) * v.x + at(2, 1) * v.y + at(2, 2) * v.z};
}

// Builds the cofactors in transposed order and divides them by the determinant. The flat indices
// work for row-major and column-major storage alike, because transposing a matrix also transposes
// its inverse.
Mat4 Mat4::Inverse() const {
  const float* a = m;
  float inv[16];
  inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
           a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
  inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] -
           a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
  inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
           a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
  inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] -
            a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
  inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] -
           a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
  inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
           a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
  inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
           a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
  inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
            a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
  inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
           a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
  inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
           a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
  inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
            a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
  inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
            a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
  inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
           a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
  inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
           a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
  inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
            a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
  inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
            a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
  float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
  Mat4 r;
  // A singular matrix yields the identity, without any signal to the caller. The limit is
  // absolute: a uniform scale of 1e-6 has determinant 1e-18 and is inverted, while 1e-7 gives
  // 1e-21 and is not.
  if (std::fabs(det) < 1e-20f) return r;
  det = 1.0f / det;
  for (int i = 0; i < 16; ++i) r.m[i] = inv[i] * det;
  return r;
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt,
                 float maxSpeed) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * dt;
  // Polynomial approximation of e^-x, which stays between 0 and 1 for any x >= 0, so a long frame
  // cannot make the spring blow up.
  float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float originalTo = target;
  float maxChange = maxSpeed * smoothTime;
  // Limiting the gap limits the speed. The spring then aims at a nearer target, while originalTo
  // keeps the real one for the overshoot test.
  change = std::clamp(change, -maxChange, maxChange);
  target = current - change;
  // From 0 towards 10 at rest, with smoothTime 1 and dt 0.1: omega = 2, exp = 0.819, temp = -2, so
  // velocity becomes 3.28 and output 0.17.
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * exp;
  float output = target + (change + temp) * exp;
  // True when the step passed the real target, from either side. The output is then pinned to the
  // target, which also makes the new velocity 0.
  if ((originalTo - current > 0.0f) == (output > originalTo)) {
    output = originalTo;
    velocity = dt > 0 ? (output - originalTo) / dt : 0;
  }
  return output;
}

Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float dt,
                float maxSpeed) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * dt;
  float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  Vec3 change = current - target;
  Vec3 originalTo = target;
  float maxChange = maxSpeed * smoothTime;
  float len = change.Length();
  // Shortens the gap as a whole vector; clamping each component would bend the path.
  if (len > maxChange && len > 0) change = change / len * maxChange;
  target = current - change;
  Vec3 temp = (velocity + change * omega) * dt;
  velocity = (velocity - temp * omega) * exp;
  Vec3 output = target + (change + temp) * exp;
  // Positive when the output lies beyond the target along the line of approach.
  if (Dot(originalTo - current, output - originalTo) > 0) {
    output = originalTo;
    velocity = dt > 0 ? (output - originalTo) / dt : Vec3{};
  }
  return output;
}

Vec3 Slerp(Vec3 a, Vec3 b, float t) {
  t = Clamp01(t);
  float la = a.Length(), lb = b.Length();
  // A vector of almost no length has no direction to turn from, so the points are blended in a
  // straight line.
  if (la < 1e-6f || lb < 1e-6f) return Lerp(a, b, t);
  Vec3 na = a / la, nb = b / lb;
  float d = std::clamp(Dot(na, nb), -1.0f, 1.0f);
  // atan2 keeps small angles exact where acos near 1 loses them, so repeated steps towards a
  // target close it to the last millimetre instead of stalling short of it.
  float theta = std::atan2(Cross(na, nb).Length(), d) * t;
  // The part of nb perpendicular to na. Once normalized it forms with na the axes of the plane of
  // the turn. From (2,0,0) to (0,4,0) at t = 0.5 the direction is (0.707, 0.707, 0) and the length
  // 3.
  Vec3 rel = nb - na * d;
  if (rel.SqrLength() < 1e-12f) {
    if (d > 0) return na * (la + (lb - la) * t);
    // Opposite directions: turn about any perpendicular axis.
    Vec3 axis = Cross(na, std::fabs(na.x) < 0.9f ? Vec3::Right() : Vec3::Up()).Normalized();
    return Quat::AngleAxis(180.0f * t, axis) * na * (la + (lb - la) * t);
  }
  rel = rel.Normalized();
  Vec3 dir = na * std::cos(theta) + rel * std::sin(theta);
  return dir * (la + (lb - la) * t);
}

float DeltaAngle(float current, float target) {
  // fmod keeps the sign of its first argument, so the result is first moved into 0..360 and then
  // into (-180, 180]. From 350 to 10 it goes -340, then 20; from 10 to 350 it goes 340, then -20.
  float d = std::fmod(target - current, 360.0f);
  if (d < 0) d += 360.0f;
  if (d > 180.0f) d -= 360.0f;
  return d;
}

}  // namespace engine
