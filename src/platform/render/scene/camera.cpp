/*
 * Converts points between world, viewport and screen space for one camera, and packs its settings
 * for the renderer. The way out runs from world through viewport to screen; the way back, and both
 * kinds of ray, go through ViewportToCameraSpace. The two directions must use the same half
 * extents, or a point would not survive the round trip. Screen size comes from the render scene,
 * which cameras join when enabled and leave when disabled.
 */
#include "platform/render/scene/camera.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/render/scene/render_scene.h"

namespace engine {

namespace {
// Points on the camera's plane have no projection; a tiny depth keeps the maths finite.
float SafeDepth(float z) {
  constexpr float kEpsilon = 1e-6f;
  if (std::fabs(z) >= kEpsilon) return z;
  // The sign is kept so that a point just behind the plane is treated like others behind it; zero
  // counts as in front.
  return z < 0 ? -kEpsilon : kEpsilon;
}
}  // namespace

void Camera::OnEnable() {
  if (RenderScene* s = RenderScene::Find()) s->Add(this);
}
void Camera::OnDisable() {
  if (RenderScene* s = RenderScene::Find()) s->Remove(this);
}

Camera* Camera::main() {
  if (RenderScene* s = RenderScene::Find()) {
    for (Camera* c : s->cameras())
      if (c->CompareTag("MainCamera")) return c;
    // With a render scene its list is final: the search through the objects below is not tried.
    return nullptr;
  }
  // No render scene installed (a bare test engine): look through the objects.
  Engine* e = Engine::TryCurrent();
  if (!e) return nullptr;
  // The scene's list follows OnEnable and OnDisable; this search does not, so it tests enabled()
  // itself.
  for (Camera* c : e->FindObjectsOfType<Camera>())
    if (c->enabled() && c->CompareTag("MainCamera")) return c;
  return nullptr;
}

void Camera::ScreenSize(int& width, int& height) {
  width = 1280;
  height = 720;
  if (RenderScene* s = RenderScene::Find()) {
    width = s->screenWidth();
    height = s->screenHeight();
  }
}

int Camera::pixelWidth() const {
  int w, h;
  ScreenSize(w, h);
  // At least one pixel, so that aspect() never divides by zero when the rectangle rounds to
  // nothing.
  return std::max(1, static_cast<int>(std::lround(rect.width * static_cast<float>(w))));
}
int Camera::pixelHeight() const {
  int w, h;
  ScreenSize(w, h);
  return std::max(1, static_cast<int>(std::lround(rect.height * static_cast<float>(h))));
}
// The shape of the camera's own rectangle, not the screen: the left half of 1280 x 720 gives 640 /
// 720, about 0.89.
float Camera::aspect() const {
  return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight());
}

Mat4 Camera::worldToCameraMatrix() const {
  return Mat4::View(transform()->position(), transform()->rotation());
}

Mat4 Camera::projectionMatrix() const {
  if (orthographic) {
    float h = orthographicSize, w = orthographicSize * aspect();
    return Mat4::Ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
  }
  return Mat4::Perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
  const Transform* t = transform();
  // The offset from the camera, turned back by its rotation, leaves z as the distance along the
  // view direction. The transform's scale plays no part.
  Vec3 local = t->rotation().Inverse() * (world - t->position());
  float halfH, halfW;
  if (orthographic) {
    halfH = orthographicSize;
    halfW = halfH * aspect();
  } else {
    // The half extents of the view at depth z, so dividing by them is the perspective divide.
    float tanHalf = std::tan(fieldOfView * kDeg2Rad * 0.5f);
    float z = SafeDepth(local.z);
    // With a 60 degree view at depth 10 this is about 5.77, so a point 5.77 up lands on the top
    // edge. Behind the camera it is negative, which mirrors x and y; callers tell such points by
    // the z returned.
    halfH = tanHalf * z;
    halfW = halfH * aspect();
  }
  return {0.5f + 0.5f * local.x / halfW, 0.5f + 0.5f * local.y / halfH, local.z};
}

Vec3 Camera::ViewportToCameraSpace(Vec3 v) const {
  // The inverse of the extents in WorldToViewportPoint. In perspective they shrink with v.z, so at
  // depth 0 every viewport point falls on the camera's position; an orthographic view has the same
  // extents at any depth.
  float halfH = orthographic ? orthographicSize : std::tan(fieldOfView * kDeg2Rad * 0.5f) * v.z;
  float halfW = halfH * aspect();
  return {(v.x * 2 - 1) * halfW, (v.y * 2 - 1) * halfH, v.z};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 v) const {
  const Transform* t = transform();
  return t->position() + t->rotation() * ViewportToCameraSpace(v);
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  int w, h;
  ScreenSize(w, h);
  Vec3 v = WorldToViewportPoint(world);
  // The viewport is placed inside the screen: for a right-half rectangle (x 0.5, width 0.5) on
  // 1280 pixels, the centre 0.5 lands at 960.
  float px = (rect.x + v.x * rect.width) * static_cast<float>(w);
  float py = (rect.y + v.y * rect.height) * static_cast<float>(h);
  return {px, py, v.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 s) const {
  int w, h;
  ScreenSize(w, h);
  // Undoes the placement in WorldToScreenPoint, so the rectangle's width and height must not be
  // zero. Points outside the rectangle give values below 0 or above 1.
  float vx = (s.x / static_cast<float>(w) - rect.x) / rect.width;
  float vy = (s.y / static_cast<float>(h) - rect.y) / rect.height;
  return ViewportToWorldPoint({vx, vy, s.z});
}

Ray Camera::ViewportPointToRay(Vec3 v) const {
  const Transform* t = transform();
  // The caller's z is replaced by the near plane's distance, so the ray starts where drawing
  // starts.
  Vec3 nearPoint = ViewportToCameraSpace({v.x, v.y, nearClipPlane});
  Ray r;
  r.origin = t->position() + t->rotation() * nearPoint;
  // Orthographic rays are parallel. In perspective the near point, seen from the camera at the
  // origin, is itself the direction, which needs a near distance above zero to have a length.
  Vec3 dir = orthographic ? Vec3::Forward() : nearPoint.Normalized();
  r.direction = t->rotation() * dir;
  return r;
}

Ray Camera::ScreenPointToRay(Vec3 s) const {
  int w, h;
  ScreenSize(w, h);
  float vx = (s.x / static_cast<float>(w) - rect.x) / rect.width;
  float vy = (s.y / static_cast<float>(h) - rect.y) / rect.height;
  return ViewportPointToRay({vx, vy, 0});
}

render::CameraView Camera::View() const {
  render::CameraView v;
  v.position = transform()->position();
  v.rotation = transform()->rotation();
  v.fieldOfView = fieldOfView;
  v.nearClip = nearClipPlane;
  v.farClip = farClipPlane;
  v.orthographic = orthographic;
  v.orthographicSize = orthographicSize;
  v.viewport = rect;
  // There is no default: a new CameraClearFlags value needs its own case here, or the view keeps
  // the mode it was created with.
  switch (clearFlags) {
    case CameraClearFlags::Skybox:
      v.clearFlags = render::ClearFlags::Sky;
      break;
    case CameraClearFlags::SolidColor:
      v.clearFlags = render::ClearFlags::SolidColor;
      break;
    case CameraClearFlags::Depth:
      v.clearFlags = render::ClearFlags::DepthOnly;
      break;
    case CameraClearFlags::Nothing:
      v.clearFlags = render::ClearFlags::Nothing;
      break;
  }
  v.background = backgroundColor;
  v.depth = depth;
  // -1 turns into a mask with all 32 bits set, so every layer passes.
  v.cullingMask = static_cast<uint32_t>(cullingMask);
  return v;
}

}  // namespace engine
