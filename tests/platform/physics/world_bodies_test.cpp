/*
 * Exercises rigid bodies directly through the world's handles, with no game objects in between. A
 * test creates a body, attaches a collider, applies forces or poses, steps, and reads the result
 * back through the handle. Where a single step is measured it lasts 0.02 s, so expected values
 * follow by hand from mass, speed and step length. Gravity is switched off where it would blur the
 * number under test.
 */
#include <gtest/gtest.h>

#include "platform/physics/world.h"
#include "world_fixture.h"

namespace engine::physics {
namespace {

using namespace testing;

WorldSettings NoGravity() {
  WorldSettings s;
  s.gravity = {0, 0, 0};
  return s;
}

TEST(WorldBodyTest, StaleHandlesAreCaught) {
  World w;
  BodyId a = AddBody(w, {});
  ColliderId c = w.CreateCollider(a, Box({1, 1, 1}));
  w.DestroyBody(a);
  EXPECT_FALSE(w.IsValid(a));
  EXPECT_FALSE(w.IsValid(c));  // its colliders went with it
  BodyId b = AddBody(w, {});
  EXPECT_EQ(b.index, a.index);  // the slot is reused under a new generation
  EXPECT_FALSE(w.IsValid(a));
  EXPECT_TRUE(w.IsValid(b));
  EXPECT_FALSE(w.IsValid(BodyId{}));
  // Calls on stale handles are ignored, not crashes.
  w.SetVelocity(a, {1, 0, 0});
  // b occupies a's old slot, so an index used without its generation would have given b this
  // speed.
  EXPECT_EQ(w.GetVelocity(b), Vec3{});
}

TEST(WorldBodyTest, InvalidShapesAreRefused) {
  World w;
  BodyId b = AddBody(w, {});
  ColliderDef hull;
  hull.shape = ShapeType::ConvexHull;
  // A hull without points, a box with a zero side, a negative radius and a null body each yield a
  // null handle instead of a collider.
  EXPECT_TRUE(w.CreateCollider(b, hull).IsNull());
  EXPECT_TRUE(w.CreateCollider(b, Box({1, 0, 1})).IsNull());
  EXPECT_TRUE(w.CreateCollider(b, Ball(-1)).IsNull());
  EXPECT_TRUE(w.CreateCollider(BodyId{}, Ball(1)).IsNull());
}

TEST(WorldBodyTest, EveryShapeRestsOnTheGroundAtItsOwnHeight) {
  struct Case {
    ColliderDef def;
    float restHeight;  // of the object's origin
  };
  ColliderDef capsule;
  capsule.shape = ShapeType::Capsule;
  capsule.radius = 0.5f;
  capsule.height = 3.0f;
  ColliderDef lyingCylinder;
  lyingCylinder.shape = ShapeType::Cylinder;
  lyingCylinder.radius = 0.4f;
  lyingCylinder.height = 2.0f;
  lyingCylinder.direction = Axis::X;
  ColliderDef hull;
  hull.shape = ShapeType::ConvexHull;
  hull.points = {{-1, 0, -1}, {1, 0, -1}, {-1, 0, 1}, {1, 0, 1}, {0, 2, 0}};
  ColliderDef offsetBox = Box({1, 1, 1});
  offsetBox.center = {0, 1, 0};
  // Rest height is how far the origin sits above the lowest point. The capsule's height 3 includes
  // its caps, giving 1.5; the lying cylinder rests on its radius; the hull's base is level with
  // its origin; the box centred at 1 has its bottom at 0.5, so its origin ends at -0.5.
  for (const Case& c : {Case{Box({2, 2, 2}), 1.0f}, Case{Ball(0.75f), 0.75f}, Case{capsule, 1.5f},
                        Case{lyingCylinder, 0.4f}, Case{hull, 0.0f}, Case{offsetBox, -0.5f}}) {
    World w;
    AddGround(w);
    BodyDef def;
    def.pose.position = {0, 4, 0};
    // Without this a shape could tip or roll, and its height would depend on how it came to lie.
    def.constraints = kFreezeRotation;
    BodyId b = w.CreateBody(def);
    ASSERT_FALSE(w.CreateCollider(b, c.def).IsNull());
    StepFor(w, 3.0f);
    EXPECT_NEAR(w.GetPose(b).position.y, c.restHeight, 0.06f) << static_cast<int>(c.def.shape);
  }
}

TEST(WorldBodyTest, DragSlowsByOneOverOnePlusDragTimesStep) {
  World w(NoGravity());
  BodyDef def;
  def.drag = 2.0f;
  def.velocity = {10, 0, 0};
  BodyId b = w.CreateBody(def);
  w.CreateCollider(b, Ball(0.5f));
  w.Step(0.02f);
  // 10 / 1.04 is about 9.615.
  EXPECT_NEAR(w.GetVelocity(b).x, 10.0f / (1.0f + 2.0f * 0.02f), 1e-3f);
  w.SetDrag(b, 0.0f);
  float before = w.GetVelocity(b).x;
  StepFor(w, 1.0f);
  EXPECT_FLOAT_EQ(w.GetVelocity(b).x, before);
}

TEST(WorldBodyTest, FrozenAxesDoNotMove) {
  World w(NoGravity());
  BodyDef def;
  def.constraints = kFreezePositionX | kFreezeRotation;
  BodyId b = w.CreateBody(def);
  w.CreateCollider(b, Box({1, 1, 1}));
  w.AddForce(b, {5, 5, 0}, ForceMode::VelocityChange);
  w.AddTorque(b, {0, 3, 0}, ForceMode::VelocityChange);
  StepFor(w, 1.0f);
  Pose p = w.GetPose(b);
  EXPECT_FLOAT_EQ(p.position.x, 0.0f);
  EXPECT_NEAR(p.position.y, 5.0f, 0.05f);
  EXPECT_EQ(p.rotation, Quat::Identity());
}

TEST(WorldBodyTest, ForceModesScaleByMassAndStep) {
  struct Case {
    ForceMode mode;
    float expectedSpeed;  // after one 0.02 s step, mass 2, push 10
  };
  // Force gives 10 / 2 * 0.02 = 0.1, Impulse 5, Acceleration 0.2 and VelocityChange 10: the first
  // two divide by mass, while Force and Acceleration scale with the step.
  for (Case c : {Case{ForceMode::Force, 10 / 2.0f * 0.02f}, Case{ForceMode::Impulse, 10 / 2.0f},
                 Case{ForceMode::Acceleration, 10 * 0.02f}, Case{ForceMode::VelocityChange, 10}}) {
    World w(NoGravity());
    BodyId b = AddBody(w, {}, 2.0f);
    w.CreateCollider(b, Ball(0.5f));
    w.AddForce(b, {0, 0, 10}, c.mode);
    w.Step(0.02f);
    EXPECT_NEAR(w.GetVelocity(b).z, c.expectedSpeed, 1e-4f) << static_cast<int>(c.mode);
  }
}

TEST(WorldBodyTest, KinematicBodyPushesButIsNotPushed) {
  World w(NoGravity());
  BodyDef kin;
  kin.kinematic = true;
  BodyId pusher = w.CreateBody(kin);
  w.CreateCollider(pusher, Box({1, 1, 1}));
  BodyId ball = AddBody(w, {1.2f, 0, 0});
  w.CreateCollider(ball, Ball(0.5f));
  for (int i = 1; i <= 25; ++i) {
    // The pusher advances 0.04 per step, 1.0 in total. Its half width 0.5 plus the ball's radius
    // 0.5 needs a spacing of 1, so the ball must end near 2 or beyond.
    w.SetPose(pusher, {{0.04f * i, 0, 0}});
    w.Step(0.02f);
  }
  EXPECT_NEAR(w.GetPose(pusher).position.x, 1.0f, 1e-5f);
  EXPECT_GT(w.GetPose(ball).position.x, 1.9f);
  EXPECT_GT(w.GetVelocity(ball).x, 0.5f);
}

TEST(WorldBodyTest, RestingBodySleepsAndWakesOnDemand) {
  World w;
  AddGround(w);
  BodyId b = AddBody(w, {0, 0.5f, 0});
  w.CreateCollider(b, Box({1, 1, 1}));
  StepFor(w, 4.0f);
  EXPECT_TRUE(w.IsSleeping(b));
  w.WakeUp(b);
  EXPECT_FALSE(w.IsSleeping(b));

  BodyDef awake;
  awake.canSleep = false;
  // Three units from the first box, so the two do not touch.
  awake.pose.position = {3, 0.5f, 0};
  BodyId c = w.CreateBody(awake);
  w.CreateCollider(c, Box({1, 1, 1}));
  StepFor(w, 4.0f);
  EXPECT_FALSE(w.IsSleeping(c));
}

TEST(WorldBodyTest, InterpolationBlendsTheLastStep) {
  World w(NoGravity());
  BodyDef def;
  def.velocity = {5, 0, 0};
  BodyId b = w.CreateBody(def);
  w.CreateCollider(b, Ball(0.5f));
  w.Step(0.02f);
  // 0 is the pose before the step and 1 the pose after it: 5 * 0.02 = 0.1, with 0.05 halfway.
  float before = w.GetInterpolatedPose(b, 0).position.x;
  float after = w.GetInterpolatedPose(b, 1).position.x;
  EXPECT_NEAR(before, 0.0f, 1e-6f);
  EXPECT_NEAR(after, 0.1f, 1e-5f);
  EXPECT_NEAR(w.GetInterpolatedPose(b, 0.5f).position.x, 0.05f, 1e-5f);
}

TEST(WorldBodyTest, CenterOfMassKeepsTheObjectPose) {
  World w(NoGravity());
  BodyDef def;
  def.pose = {{1, 2, 3}, Quat::AngleAxis(30, Vec3::Up())};
  def.centerOfMass = {0, -0.5f, 0.2f};
  BodyId b = w.CreateBody(def);
  w.CreateCollider(b, Box({1, 1, 2}));
  Pose p = w.GetPose(b);
  EXPECT_NEAR(Distance(p.position, {1, 2, 3}), 0.0f, 1e-5f);
  Vec3 com = w.GetWorldCenterOfMass(b);
  // The centre of mass is given in the object's own axes, so it is turned by the body's rotation
  // before the position is added.
  Vec3 expected = Vec3{1, 2, 3} + def.pose.rotation * def.centerOfMass;
  EXPECT_NEAR(Distance(com, expected), 0.0f, 1e-5f);
  // The collider stays where the object says, whatever the centre of mass.
  auto hits = w.OverlapSphere({1, 2, 3}, 0.1f);
  EXPECT_EQ(hits.size(), 1u);
}

TEST(WorldBodyTest, ZeroStepDoesNothing) {
  World w;
  BodyId b = AddBody(w, {0, 5, 0});
  w.CreateCollider(b, Ball(0.5f));
  // Gravity is on in this world, so a step that did run would show in the speed.
  w.Step(0.0f);
  EXPECT_EQ(w.GetPose(b).position, (Vec3{0, 5, 0}));
  EXPECT_EQ(w.GetVelocity(b), Vec3{});
}

}  // namespace
}  // namespace engine::physics
