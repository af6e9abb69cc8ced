#pragma once
// The matrix maths the renderer needs, as free functions over engine::Mat4 (column-major).
// Our world is left-handed (x right, y up, z forward); projections map view-space +z into
// OpenGL's clip cube.
#include "platform/engine/math.h"

namespace engine::render {

struct Vec4f {
  float x, y, z, w;
};

Mat4 Multiply(const Mat4& a, const Mat4& b);
Mat4 ComposeTrs(Vec3 position, Quat rotation, Vec3 scale);
/// World-to-view for a camera at `eye` whose rotation looks along its +z.
Mat4 ViewMatrix(Vec3 eye, Quat rotation);
/// View matrix from explicit orthonormal axes (right, up, forward).
Mat4 ViewMatrixFromAxes(Vec3 eye, Vec3 right, Vec3 up, Vec3 forward);
Mat4 PerspectiveMatrix(float fovYDegrees, float aspect, float nearClip, float farClip);
Mat4 OrthographicMatrix(float left, float right, float bottom, float top, float nearClip,
                        float farClip);
Vec3 TransformPoint(const Mat4& m, Vec3 p);
Vec4f TransformPoint4(const Mat4& m, Vec3 p);
/// Inverse-transpose of the upper 3x3, column-major into `out`, for normals under
/// non-uniform scale.
void NormalMatrix(const Mat4& model, float out[9]);
/// Largest axis scale of the upper 3x3 (for bounding spheres).
float MaxAxisScale(const Mat4& m);

/// Six clip planes of a view-projection matrix (normals point inside).
struct Frustum {
  Vec4f planes[6];
};
Frustum FrustumFromMatrix(const Mat4& viewProjection);
bool SphereInFrustum(const Frustum& f, Vec3 center, float radius);

}  // namespace engine::render
