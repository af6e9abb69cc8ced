/*
 * Orbits a camera around a 2D body, with smoothing, a sway that grows with the body's speed, and a
 * shorter reach when something blocks the view. Each late update smooths the distance, angles and
 * offset first, then casts a ray from the look point and places the camera at the resulting reach.
 */
#include "presentation/player_camera.h"

#include <algorithm>

#include "platform/engine/cursor.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/physics_queries.h"

namespace game {

float PlayerCamera::ClampAngle(float angle, float min, float max) {
  // Folds back one turn at most before clamping: -370 becomes -10.
  if (angle < -360) angle += 360;
  if (angle > 360) angle -= 360;
  return std::clamp(angle, min, max);
}

float PlayerCamera::CameraMotion(float speed, float angle) {
  // Swings evenly about zero by half of angle: speed 2 and angle 1 give -0.5 to 0.5 once a second.
  return engine::PingPong(engine::Time::time() * speed, angle) - angle / 2;
}

float PlayerCamera::AdjustLineOfSight(engine::Vec3 from, engine::Vec3 direction) const {
  engine::RaycastHit hit;
  if (engine::Physics::Raycast(from, direction, hit, distance,
                               static_cast<engine::physics::LayerMask>(lineOfSightMask)))
    return hit.distance;
  return distance;
}

void PlayerCamera::Start() {
  engine::Cursor::visible = visibleMouseCursor;
  engine::Vec3 e = transform()->eulerAngles();
  // The names cross over: x holds the yaw, a turn about the Y axis, and y the pitch.
  x = e.y;
  y = e.x;
}

void PlayerCamera::LateUpdate() {
  engine::Transform* t = target.get();
  if (!t) return;
  auto* body = t->gameObject()->GetComponent<engine::Rigidbody2D>();
  if (!body) {
    if (!reported_)
      engine::Debug::LogError("PlayerCamera: target '" + t->gameObject()->name +
                              "' has no Rigidbody2D");
    reported_ = true;
    return;
  }
  const float dt = engine::Time::deltaTime();
  const float v = body->velocity.Length();

  y = ClampAngle(y, yMinLimit, yMaxLimit);
  // Looking up brings the camera closer (by up to 1.33 at -40); looking down keeps the distance.
  distance = engine::SmoothDamp(distance, cameraDistance + std::clamp(y / 30, -100.0f, 0.0f),
                                distanceVelocity, 0.2f, dt);
  // The sway goes into the smoothing goal and not into x, so it never builds up. At speed 10 the
  // yaw goal swings by 5 degrees either way.
  xSmooth = engine::SmoothDamp(xSmooth, x + CameraMotion(2, 1) * v, xVelocity, smoothTime, dt);
  ySmooth = engine::SmoothDamp(ySmooth, y + CameraMotion(2, 0.5f) * v, yVelocity, smoothTime, dt);
  zSmooth = engine::SmoothDamp(zSmooth, CameraMotion(1, 0.5f) * v, zVelocity, smoothTime, dt);
  rotation = engine::Quat::Euler(ySmooth, xSmooth, zSmooth);
  targetPos = engine::SmoothDamp(targetPos, engine::Vec3(0, targetOffset.y, 0), posVelocity,
                                 smoothRotate, dt);

  const engine::Vec3 d = rotation * engine::Vec3(0, 0, -1);
  const engine::Vec3 look = targetPos + t->position();
  // Must follow the distance smoothing above, since that distance is both the ray's length and the
  // result when nothing is hit.
  const float reach = AdjustLineOfSight(look, d);
  transform()->SetRotation(rotation);
  transform()->SetPosition(look + rotation * engine::Vec3(targetOffset.x, 0, targetOffset.z) +
                           d * reach);
}

}  // namespace game
