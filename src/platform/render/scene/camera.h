#pragma once
// A camera draws the scene from its object's transform, looking along its forward axis (+z),
// into its viewport rectangle of the screen. Cameras draw in increasing depth.
//
// Spaces: world (metres); viewport (0..1 across the camera's rectangle from its bottom-left, z =
// metres in front of the camera); screen (pixels of the drawable, origin bottom-left, y up; the
// UI's pointers are top-left, y down).
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/render/draw_list.h"

namespace engine {

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

/// A half-line from `origin` along the unit vector `direction`.
struct Ray {
  Vec3 origin;
  Vec3 direction = Vec3::Forward();
  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera : public Behaviour {
  VH_COMPONENT(Camera)
 public:
  /// Vertical, degrees.
  float fieldOfView = 60.0f;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  bool orthographic = false;
  /// Half the view height in metres, when orthographic.
  float orthographicSize = 5.0f;
  /// Normalised viewport, from the bottom-left of the screen.
  render::ViewportRect rect;
  int depth = 0;
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  Color backgroundColor = Color(0.19f, 0.30f, 0.47f);
  /// Bit per layer; -1 draws every layer.
  int cullingMask = -1;

  /// The first enabled camera on an active object tagged "MainCamera"; nullptr when none.
  static Camera* main();

  /// The camera's viewport in pixels of the current screen.
  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;

  Mat4 worldToCameraMatrix() const;
  Mat4 projectionMatrix() const;

  Vec3 WorldToViewportPoint(Vec3 world) const;
  Vec3 ViewportToWorldPoint(Vec3 viewport) const;
  Vec3 WorldToScreenPoint(Vec3 world) const;
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  /// From the near plane through the viewport point (x, y); z is ignored.
  Ray ViewportPointToRay(Vec3 viewport) const;
  Ray ScreenPointToRay(Vec3 screen) const;

  /// What the renderer draws for this camera.
  render::CameraView View() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  Vec3 ViewportToCameraSpace(Vec3 viewport) const;
  /// Screen size (RenderScene's, 1280 x 720 without one).
  static void ScreenSize(int& width, int& height);
};

}  // namespace engine
