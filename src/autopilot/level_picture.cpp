/*
 * Turns the running scene into a flat picture that the planner can search without touching the
 * engine. ReadLevel walks the scene's colliders once, has BoxOf flatten each candidate to a
 * rectangle with a height range, and files it as finish, barrier, moving hazard or still obstacle.
 * The still ones are plain copies, while hazards keep references to live objects. At and BlockedIn
 * therefore count their seconds from the moment of the call, reading the animator's state time or
 * the barrier's timer afresh.
 */
#include "autopilot/level_picture.h"

#include <algorithm>
#include <cmath>

#include "level/parking.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/physics/animator.h"
#include "platform/physics/collider.h"
#include "platform/vehicle/vehicle_controller.h"

namespace game::autopilot {

namespace {

// Colliders wholly below this (the ground) or above it (a lintel, a roof) are not in the way.
constexpr double kGroundClear = 0.05;
constexpr double kRoof = 2.1;
// The share of the steering lock the plan may use: the follower needs some in hand.
constexpr double kLockShare = 0.85;
// Room around the start and the finish that the planner may use.
constexpr double kAround = 30;

// The arguments are x first, then z, so +z gives 0 and +x gives pi/2, the planner's sense of
// heading.
double HeadingOf(engine::Vec3 forward) {
  return std::atan2(forward.x, forward.z);
}

// The heights serve only to sort out what lies under or over the car; planning itself uses the
// rectangle.
struct WorldBox {
  OrientedBox box;
  double bottom = 0, top = 0;
};

// A collider's footprint in the ground plane and its height range.
WorldBox BoxOf(const engine::Collider& c) {
  const engine::Transform& t = *c.transform();
  const engine::physics::ColliderDef d = c.Describe(t.lossyScale());
  const engine::Quat r = t.rotation() * d.rotation;
  const engine::Vec3 centre = t.position() + t.rotation() * d.center;
  engine::Vec3 half{0.5f * d.size.x, 0.5f * d.size.y, 0.5f * d.size.z};
  using engine::physics::ShapeType;
  if (d.shape == ShapeType::Sphere) half = {d.radius, d.radius, d.radius};
  if (d.shape == ShapeType::Capsule || d.shape == ShapeType::Cylinder) {
    // The length counts the round ends, so it is never less than the diameter: height 1 with
    // radius 0.6 gives a half length of 0.6, not 0.5.
    const float along = 0.5f * std::max(d.height, 2 * d.radius);
    half = {d.radius, d.radius, d.radius};
    (d.direction == engine::physics::Axis::X   ? half.x
     : d.direction == engine::physics::Axis::Y ? half.y
                                               : half.z) = along;
  }
  WorldBox w;
  // A hull is measured point by point in world space and gets an unturned rectangle, which may be
  // larger than the hull but never cuts into it. A hull without points falls through to the box
  // sizes below.
  if (d.shape == ShapeType::ConvexHull && !d.points.empty()) {
    double x0 = 1e300, x1 = -1e300, z0 = 1e300, z1 = -1e300;
    w.bottom = 1e300, w.top = -1e300;
    for (engine::Vec3 p : d.points) {
      const engine::Vec3 q = t.TransformPoint(p);
      x0 = std::min(x0, double(q.x)), x1 = std::max(x1, double(q.x));
      z0 = std::min(z0, double(q.z)), z1 = std::max(z1, double(q.z));
      w.bottom = std::min(w.bottom, double(q.y)), w.top = std::max(w.top, double(q.y));
    }
    w.box = {(x0 + x1) / 2, (z0 + z1) / 2, (x1 - x0) / 2, (z1 - z0) / 2, 0};
    return w;
  }
  const engine::Vec3 ax = r * engine::Vec3{1, 0, 0}, ay = r * engine::Vec3{0, 1, 0},
                     az = r * engine::Vec3{0, 0, 1};
  // Each half axis adds its vertical share, which gives the exact height of a turned box.
  const double upExtent =
      std::fabs(ax.y) * half.x + std::fabs(ay.y) * half.y + std::fabs(az.y) * half.z;
  w.bottom = centre.y - upExtent;
  w.top = centre.y + upExtent;
  // Up to about 2.5 degrees of lean still counts as upright and keeps its heading. An upside-down
  // box goes to the other branch.
  if (ay.y > 0.999f) {  // upright: an exact rectangle
    w.box = {centre.x, centre.z, half.x, half.z, HeadingOf(az)};
  } else {  // tilted: the rectangle around it
    w.box = {centre.x, centre.z,
             std::fabs(ax.x) * half.x + std::fabs(ay.x) * half.y + std::fabs(az.x) * half.z,
             std::fabs(ax.z) * half.x + std::fabs(ay.z) * half.y + std::fabs(az.z) * half.z, 0};
  }
  return w;
}

// The root counts as inside itself, so a collider sitting directly on the car's own object is left
// out as well.
bool Inside(const engine::Transform* t, const engine::Transform* root) {
  for (; t; t = t->parent())
    if (t == root) return true;
  return false;
}

CarShape ShapeOf(engine::VehicleController& car) {
  const engine::vehicle::VehicleSettings& s = car.model() ? car.model()->Settings() : car.settings;
  CarShape shape;
  double front = 0, rear = 0;
  int nf = 0, nr = 0;
  for (const auto& w : s.wheels) {
    if (w.steered) {
      front += w.position.z, ++nf;
    } else {
      rear += w.position.z, ++nr;
    }
  }
  // Steered wheels mark the front axle and the others the rear: averages of z 1.3 and -1.2 give a
  // rear axle at -1.2 and a wheelbase of 2.5. With only one kind present, the shape's defaults
  // stay.
  if (nf && nr) {
    shape.rearAxle = rear / nr;
    shape.wheelbase = front / nf - shape.rearAxle;
  }
  shape.maxSteer = kLockShare * s.maxSteerAngle * kPi / 180;
  // The footprint: every solid box the car's body carries, seen from above.
  double halfWidth = 0, nose = -1e9, tail = 1e9;
  for (auto* box : car.gameObject()->GetComponents<engine::BoxCollider>()) {
    if (box->isTrigger) continue;
    // The half width is taken to the farther side, since the shape is symmetric: a box 1.8 wide
    // centred at 0.1 gives 1.0.
    halfWidth = std::max(halfWidth, double(std::fabs(box->center.x) + box->size.x / 2));
    nose = std::max(nose, double(box->center.z + box->size.z / 2));
    tail = std::min(tail, double(box->center.z - box->size.z / 2));
  }
  if (halfWidth <= 0) {  // no box: the chassis of the tuning
    halfWidth = s.chassisSize.x / 2;
    nose = s.chassisCenter.z + s.chassisSize.z / 2;
    tail = s.chassisCenter.z - s.chassisSize.z / 2;
  }
  shape.halfWidth = halfWidth;
  shape.front = nose;
  shape.back = tail;
  return shape;
}

// The clip track that moves `body` (or the nearest parent it moves) under `animator`.
bool TrackFor(const engine::Animator& animator, const engine::Transform* body, MovingHazard& h) {
  if (!animator.controller) return false;
  const int state = animator.controller->FindState(animator.CurrentState());
  if (state < 0) return false;
  const engine::AnimationClip& clip = animator.controller->states[state].clip;
  const engine::Transform* root = animator.transform();
  // Climbs from the collider to the animator's root, the root included, so the nearest animated
  // ancestor wins. A track with an empty path moves the root itself.
  for (const engine::Transform* t = body; t && t != root->parent(); t = t->parent()) {
    for (const engine::AnimationTrack& track : clip.tracks) {
      if (!track.position || track.keys.empty()) continue;
      const engine::Transform* target = track.path.empty() ? root : root->Find(track.path);
      if (target != t) continue;
      h.track = track;
      // At divides by this length, so a clip of no length must not leave it at zero.
      h.clipLength = std::max(0.01f, clip.length);
      h.moved = const_cast<engine::Transform*>(t);
      return true;
    }
  }
  return false;
}

}  // namespace

Pose PoseOf(const engine::Transform& t) {
  const engine::Vec3 p = t.position();
  return {p.x, p.z, HeadingOf(t.forward())};
}

OrientedBox MovingHazard::At(double seconds) const {
  const engine::Transform* m = moved.get();
  // With either object gone the result is a default box of no size at the origin.
  if (!m || !body.get()) return {};
  OrientedBox at = box;
  engine::Vec3 p = m->position();
  // From the clip, not from where the object stands: an animator places its objects only in
  // its first update, which may not have come yet.
  const engine::Animator* a = animator.get();
  if (a && a->enabled()) {
    // The clip loops: state time 2.5 plus 1 second in a 3 second clip samples at 0.5. fmod keeps
    // the sign of its input, hence the correction for negative times.
    double t = std::fmod(a->StateTime() + seconds, clipLength);
    if (t < 0) t += clipLength;
    const engine::Vec3 local = engine::SampleTrack(track, static_cast<float>(t)).position;
    p = m->parent() ? m->parent()->TransformPoint(local) : local;
  }
  // Only the centre follows the clip; size and heading stay as they were when the level was read.
  at.cx = p.x + offsetX;
  at.cz = p.z + offsetZ;
  return at;
}

std::vector<OrientedBox> MovingHazard::Sweep(double every) const {
  std::vector<OrientedBox> out;
  // Runs up to one step past the clip's length so that its end is covered too. The starting phase
  // doesn't matter over a whole cycle, but the step must be positive or the loop never ends.
  for (double t = 0; t < clipLength + every; t += every) out.push_back(At(t));
  return out;
}

bool BarrierHazard::BlockedIn(double seconds) const {
  const Parking* p = parking.get();
  if (!p) return false;
  // Replays the coming switches from the barrier's present state. With the arm closed, the timer
  // at 4, the next switch at 5 and 3 seconds open, time 6 passes one switch and finds it open
  // until 8. The guard ends the loop should the periods be zero.
  auto closedAt = [p](double t) {
    bool closed = p->IsClose();
    double next = p->NextSwitch();
    // Each switch falls strictly inside its window; a window is entered again only in order.
    for (int guard = 0; t >= next && guard < 100000; ++guard) {
      closed = !closed;
      next += closed ? p->ClosedFor() : p->OpenFor();
    }
    return closed;
  };
  // In that example, asking 1.2 seconds ahead gives 5.2, already open, but 4.85 is still closed,
  // so the gate counts as blocked.
  const double t = p->Timer() + seconds;
  // Coming down, the arm takes a while to reach a car's roof; going up it must first clear it.
  return closedAt(t) || closedAt(t - 0.35);
}

LevelPicture ReadLevel(engine::Engine& eng, engine::VehicleController& car, const Pose* start) {
  LevelPicture pic;
  pic.car = ShapeOf(car);
  pic.start = start ? *start : PoseOf(*car.transform());
  const engine::Transform* carRoot = car.transform();
  bool haveGoal = false;
  // Still obstacles are gathered first and cut to the planning area afterwards, because the finish
  // that bounds it may turn up last.
  std::vector<WorldBox> solids;
  for (engine::Collider* c : eng.FindObjectsOfType<engine::Collider>()) {
    if (!c->enabled() || Inside(c->transform(), carRoot)) continue;
    if (c->isTrigger) {
      // The first box trigger tagged as the finish is taken; later ones are ignored.
      if (!haveGoal && c->CompareTag("finish") && dynamic_cast<engine::BoxCollider*>(c)) {
        const WorldBox w = BoxOf(*c);
        pic.goal.area = w.box;
        // The car may end facing either way along the finish.
        pic.goal.headings = {w.box.heading, WrapAngle(w.box.heading + kPi)};
        pic.goal.tolerance = 0.12;
        haveGoal = true;
      }
      continue;
    }
    const WorldBox w = BoxOf(*c);
    if (w.top < kGroundClear || w.bottom > kRoof) continue;
    // This comes before the animator test, so an arm under a barrier is judged by its timer, not
    // by a clip.
    if (Parking* gate = c->gameObject()->GetComponentInParent<Parking>()) {
      // The arm as it lies when closed: its chain of local offsets under the barrier, unturned.
      engine::Vec3 offset{};
      // Adding up positions without rotations gives the lowered arm even if it is swung up at this
      // moment.
      for (const engine::Transform* t = c->transform(); t && t != gate->transform();
           t = t->parent())
        offset += t->localPosition;
      const engine::Vec3 scale = c->transform()->localScale;
      const auto* arm = dynamic_cast<engine::BoxCollider*>(c);
      const engine::Vec3 size = arm ? arm->size : engine::Vec3{1, 1, 1};
      const engine::Vec3 centre = gate->transform()->TransformPoint(offset);
      pic.barriers.push_back({gate,
                              {centre.x, centre.z, 0.5 * size.x * scale.x, 0.5 * size.z * scale.z,
                               HeadingOf(gate->transform()->forward())}});
      continue;
    }
    if (auto* animator = c->gameObject()->GetComponentInParent<engine::Animator>()) {
      MovingHazard h;
      // Where no position track moves the collider, it falls through and counts as standing still.
      if (TrackFor(*animator, c->transform(), h)) {
        h.name = c->gameObject()->name;
        h.animator = animator;
        h.body = c->transform();
        h.box = w.box;
        // Box and moved object are measured at the same moment, so the offset holds later: centre
        // 5 with the object at 3 gives 2, and the object at 7 puts the centre at 9.
        h.offsetX = w.box.cx - h.moved->position().x;
        h.offsetZ = w.box.cz - h.moved->position().z;
        pic.moving.push_back(std::move(h));
        continue;
      }
    }
    solids.push_back(w);
  }
  // The rest is still filled in, using the default finish area, so a caller has to look at the
  // error before planning.
  if (!haveGoal) pic.error = "the level has no finish";
  const OrientedBox& g = pic.goal.area;
  pic.minX = std::min(pic.start.x, g.cx) - kAround;
  pic.maxX = std::max(pic.start.x, g.cx) + kAround;
  pic.minZ = std::min(pic.start.z, g.cz) - kAround;
  pic.maxZ = std::max(pic.start.z, g.cz) + kAround;
  for (const WorldBox& w : solids) {
    const OrientedBox& b = w.box;
    // The half diagonal covers the box at whatever heading, so this test may keep a box just
    // outside the area but never drops one that reaches in.
    const double reach = std::hypot(b.halfX, b.halfZ);
    if (b.cx + reach < pic.minX || b.cx - reach > pic.maxX || b.cz + reach < pic.minZ ||
        b.cz - reach > pic.maxZ)
      continue;
    pic.obstacles.push_back(b);
  }
  return pic;
}

}  // namespace game::autopilot
