/*
 * Builds the matrices that carry a point from model space through world and view space to clip
 * space, and tests bounding spheres against the resulting view volume. Points are column vectors,
 * so the matrix nearest the point acts first and a chain reads projection * view * model. Frustum
 * planes are taken from the combined view-projection matrix, which puts them in world space, where
 * the spheres must be given too.
 */
#include "platform/render/matrices.h"

#include <cmath>

namespace engine::render {

// The product applies b first, then a. It is gathered in a local, so the result may be assigned to
// either operand.
Mat4 Multiply(const Mat4& a, const Mat4& b) {
  Mat4 r;
  for (int col = 0; col < 4; ++col) {
    for (int row = 0; row < 4; ++row) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += a.m[k * 4 + row] * b.m[col * 4 + k];
      r.m[col * 4 + row] = s;
    }
  }
  return r;
}

// The columns are the rotated axes stretched by the scale, so a point is scaled, then rotated,
// then moved.
Mat4 ComposeTrs(Vec3 t, Quat q, Vec3 s) {
  Vec3 x = q * Vec3::Right() * s.x, y = q * Vec3::Up() * s.y, z = q * Vec3::Forward() * s.z;
  Mat4 m;
  m.m[0] = x.x, m.m[1] = x.y, m.m[2] = x.z, m.m[3] = 0;
  m.m[4] = y.x, m.m[5] = y.y, m.m[6] = y.z, m.m[7] = 0;
  m.m[8] = z.x, m.m[9] = z.y, m.m[10] = z.z, m.m[11] = 0;
  m.m[12] = t.x, m.m[13] = t.y, m.m[14] = t.z, m.m[15] = 1;
  return m;
}

// The axes go in as rows, which inverts the rotation only while they are orthonormal. An eye at z
// = -5 looking along +z gives at(2, 3) = 5, so the world origin lies 5 ahead.
Mat4 ViewMatrixFromAxes(Vec3 eye, Vec3 r, Vec3 u, Vec3 f) {
  Mat4 m;
  m.at(0, 0) = r.x, m.at(0, 1) = r.y, m.at(0, 2) = r.z, m.at(0, 3) = -Dot(r, eye);
  m.at(1, 0) = u.x, m.at(1, 1) = u.y, m.at(1, 2) = u.z, m.at(1, 3) = -Dot(u, eye);
  m.at(2, 0) = f.x, m.at(2, 1) = f.y, m.at(2, 2) = f.z, m.at(2, 3) = -Dot(f, eye);
  m.at(3, 0) = 0, m.at(3, 1) = 0, m.at(3, 2) = 0, m.at(3, 3) = 1;
  return m;
}

Mat4 ViewMatrix(Vec3 eye, Quat q) {
  return ViewMatrixFromAxes(eye, q * Vec3::Right(), q * Vec3::Up(), q * Vec3::Forward());
}

Mat4 PerspectiveMatrix(float fovY, float aspect, float n, float f) {
  float t = 1.0f / std::tan(fovY * kDeg2Rad * 0.5f);
  Mat4 m;
  for (float& v : m.m) v = 0;
  m.at(0, 0) = t / aspect;
  m.at(1, 1) = t;
  // With n = 1 and f = 3 these two entries are 2 and -3: z = 1 gives -1 / 1 = -1 and z = 3 gives 3
  // / 3 = 1. The 1 in the last row makes w the view depth.
  m.at(2, 2) = (f + n) / (f - n);
  m.at(2, 3) = -2.0f * f * n / (f - n);
  m.at(3, 2) = 1.0f;
  return m;
}

// Only six entries are written, so the rest must start as in an identity matrix. For l = 0 and r =
// 10, x = 0 maps to -1 and x = 10 to 1.
Mat4 OrthographicMatrix(float l, float r, float b, float t, float n, float f) {
  Mat4 m;
  m.at(0, 0) = 2.0f / (r - l);
  m.at(1, 1) = 2.0f / (t - b);
  m.at(2, 2) = 2.0f / (f - n);
  m.at(0, 3) = -(r + l) / (r - l);
  m.at(1, 3) = -(t + b) / (t - b);
  m.at(2, 3) = -(f + n) / (f - n);
  return m;
}

Vec4f TransformPoint4(const Mat4& m, Vec3 p) {
  return {m.m[0] * p.x + m.m[4] * p.y + m.m[8] * p.z + m.m[12],
          m.m[1] * p.x + m.m[5] * p.y + m.m[9] * p.z + m.m[13],
          m.m[2] * p.x + m.m[6] * p.y + m.m[10] * p.z + m.m[14],
          m.m[3] * p.x + m.m[7] * p.y + m.m[11] * p.z + m.m[15]};
}

// Drops w without dividing by it, so this suits affine matrices and not a perspective one.
Vec3 TransformPoint(const Mat4& m, Vec3 p) {
  Vec4f v = TransformPoint4(m, p);
  return {v.x, v.y, v.z};
}

void NormalMatrix(const Mat4& m, float out[9]) {
  // Upper 3x3 as rows a, b, c; inverse-transpose = cofactor matrix / det.
  float a00 = m.at(0, 0), a01 = m.at(0, 1), a02 = m.at(0, 2);
  float a10 = m.at(1, 0), a11 = m.at(1, 1), a12 = m.at(1, 2);
  float a20 = m.at(2, 0), a21 = m.at(2, 1), a22 = m.at(2, 2);
  float c00 = a11 * a22 - a12 * a21, c01 = a12 * a20 - a10 * a22, c02 = a10 * a21 - a11 * a20;
  float c10 = a02 * a21 - a01 * a22, c11 = a00 * a22 - a02 * a20, c12 = a01 * a20 - a00 * a21;
  float c20 = a01 * a12 - a02 * a11, c21 = a02 * a10 - a00 * a12, c22 = a00 * a11 - a01 * a10;
  float det = a00 * c00 + a01 * c01 + a02 * c02;
  // A nearly flat matrix yields all zeros instead of a division by zero. A scale of (2, 1, 1) has
  // cofactors 1, 2, 2 and det 2, giving 0.5, 1, 1.
  float inv = std::fabs(det) > 1e-20f ? 1.0f / det : 0.0f;
  // Column-major: out[col * 3 + row] = cofactor(row, col) / det.
  const float c[3][3] = {{c00, c01, c02}, {c10, c11, c12}, {c20, c21, c22}};
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) out[col * 3 + row] = c[row][col] * inv;
}

float MaxAxisScale(const Mat4& m) {
  auto len = [&](int col) {
    return std::sqrt(m.m[col * 4] * m.m[col * 4] + m.m[col * 4 + 1] * m.m[col * 4 + 1] +
                     m.m[col * 4 + 2] * m.m[col * 4 + 2]);
  };
  return std::max(len(0), std::max(len(1), len(2)));
}

// A point is inside when -w <= x, y, z <= w, so each plane is the last row plus or minus another:
// left, right, bottom, top, near, far. Unit normals make the plane value a distance, which
// SphereInFrustum compares with the radius.
Frustum FrustumFromMatrix(const Mat4& vp) {
  auto row = [&](int r) { return Vec4f{vp.at(r, 0), vp.at(r, 1), vp.at(r, 2), vp.at(r, 3)}; };
  Vec4f r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
  auto add = [](Vec4f a, Vec4f b, float s) {
    return Vec4f{a.x + s * b.x, a.y + s * b.y, a.z + s * b.z, a.w + s * b.w};
  };
  Frustum f{{add(r3, r0, 1), add(r3, r0, -1), add(r3, r1, 1), add(r3, r1, -1), add(r3, r2, 1),
             add(r3, r2, -1)}};
  for (Vec4f& p : f.planes) {
    float l = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
    if (l > 0) p = {p.x / l, p.y / l, p.z / l, p.w / l};
  }
  return f;
}

// Errs towards true: a sphere beyond a corner can pass all six planes though it is outside.
bool SphereInFrustum(const Frustum& f, Vec3 c, float radius) {
  for (const Vec4f& p : f.planes) {
    if (p.x * c.x + p.y * c.y + p.z * c.z + p.w < -radius) return false;
  }
  return true;
}

}  // namespace engine::render
