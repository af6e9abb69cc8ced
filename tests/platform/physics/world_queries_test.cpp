#include <gtest/gtest.h>

#include <cmath>

#include "platform/physics/world.h"
#include "world_fixture.h"

namespace engine::physics {
namespace {

using namespace testing;

// A row of targets along +z: a trigger at 2, a box on layer 3 at 5, a ball on layer 0 at 10.
struct RayScene {
  World w;
  ColliderId trigger, near, far;
  BodyId ballBody;
  RayScene() {
    trigger = w.CreateStaticCollider({{0, 0, 2}}, Box({1, 1, 1}, true));
    near = w.CreateStaticCollider({{0, 0, 5}}, Box({1, 1, 1}, false, 3));
    BodyDef def;
    def.pose.position = {0, 0, 10};
    def.useGravity = false;
    ballBody = w.CreateBody(def);
    far = w.CreateCollider(ballBody, Ball(0.5f));
  }
};

TEST(WorldRaycastTest, FirstHitHonoursMaskTriggersAndIgnoredBody) {
  struct Case {
    const char* name;
    LayerMask mask;
    bool hitTriggers;
    bool ignoreBall;
    int expected;  // 0 trigger, 1 near, 2 far, -1 none
    float distance;
  };
  const Case cases[] = {
      {"all", kAllLayers, true, false, 0, 1.5f},
      {"no triggers", kAllLayers, false, false, 1, 4.5f},
      {"mask skips layer 3", ~(1u << 3), false, false, 2, 9.5f},
      {"only layer 3", 1u << 3, true, false, 1, 4.5f},
      {"ball ignored", ~(1u << 3), false, true, -1, 0},
      {"layer nobody is on", 1u << 7, true, false, -1, 0},
  };
  RayScene s;
  s.w.Step(0.02f);
  const ColliderId ids[] = {s.trigger, s.near, s.far};
  for (const Case& c : cases) {
    RayQuery q;
    q.origin = {0, 0, 0};
    q.direction = {0, 0, 2};
    q.maxDistance = 50;
    q.layerMask = c.mask;
    q.hitTriggers = c.hitTriggers;
    if (c.ignoreBall) q.ignoreBody = s.ballBody;
    auto hit = s.w.Raycast(q);
    if (c.expected < 0) {
      EXPECT_FALSE(hit.has_value()) << c.name;
      continue;
    }
    ASSERT_TRUE(hit.has_value()) << c.name;
    EXPECT_EQ(hit->collider, ids[c.expected]) << c.name;
    EXPECT_NEAR(hit->distance, c.distance, 1e-3f) << c.name;
    EXPECT_NEAR(hit->point.z, c.distance, 1e-3f) << c.name;
    EXPECT_NEAR(hit->normal.z, -1.0f, 1e-3f) << c.name;
  }
}

TEST(WorldRaycastTest, MaxDistanceAndDirectionLimitTheRay) {
  RayScene s;
  RayQuery q;
  q.direction = {0, 0, 1};
  q.hitTriggers = false;
  q.maxDistance = 4.0f;  // stops short of the box's face at 4.5
  EXPECT_FALSE(s.w.Raycast(q).has_value());
  q.maxDistance = 100;
  q.direction = {0, 0, -1};
  EXPECT_FALSE(s.w.Raycast(q).has_value());
  q.direction = {};
  EXPECT_FALSE(s.w.Raycast(q).has_value());
}

TEST(WorldRaycastTest, HitsTheRightPartOfACompound) {
  World w;
  BodyDef def;
  def.useGravity = false;
  BodyId b = w.CreateBody(def);
  ColliderDef left = Box({1, 1, 1}, false, 1), right = Box({1, 1, 1}, false, 2);
  left.center = {-2, 0, 0};
  right.center = {2, 0, 0};
  ColliderId l = w.CreateCollider(b, left), r = w.CreateCollider(b, right);
  RayQuery q;
  q.origin = {2, 0, -5};
  auto hit = w.Raycast(q);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, r);
  q.origin = {-2, 0, -5};
  hit = w.Raycast(q);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, l);
  q.layerMask = 1u << 2;
  EXPECT_FALSE(w.Raycast(q).has_value());
}

TEST(WorldOverlapTest, SphereFindsEveryColliderInRangeInIdOrder) {
  World w;
  std::vector<ColliderId> inside;
  // Created in a scrambled order of positions; the answer is still ordered by id.
  const float xs[] = {3, -1, 8, 0.5f, -2.5f, 12};
  for (float x : xs) {
    ColliderId c = w.CreateStaticCollider({{x, 0, 0}}, Box({1, 1, 1}));
    if (std::fabs(x) - 0.5f < 4.0f) inside.push_back(c);
  }
  BodyDef def;
  def.useGravity = false;
  def.pose.position = {0, 2, 0};
  BodyId b = w.CreateBody(def);
  inside.push_back(w.CreateCollider(b, Ball(0.5f)));
  ColliderDef offset = Ball(0.5f, true);
  offset.center = {0, 10, 0};  // its part far out of range
  w.CreateCollider(b, offset);
  std::vector<ColliderId> expected = inside;
  std::sort(expected.begin(), expected.end());

  auto found = w.OverlapSphere({0, 0, 0}, 4.0f);
  EXPECT_EQ(found, expected);
  EXPECT_EQ(w.OverlapSphere({0, 0, 0}, 4.0f), found);  // stable
  EXPECT_TRUE(w.OverlapSphere({0, 50, 0}, 1.0f).empty());
  EXPECT_TRUE(w.OverlapSphere({0, 0, 0}, 4.0f, 1u << 5).empty());
}

TEST(WorldOverlapTest, TriggersCanBeLeftOut) {
  World w;
  ColliderId solid = w.CreateStaticCollider({{1, 0, 0}}, Box({1, 1, 1}));
  w.CreateStaticCollider({{-1, 0, 0}}, Box({1, 1, 1}, true));
  EXPECT_EQ(w.OverlapSphere({}, 2.0f).size(), 2u);
  EXPECT_EQ(w.OverlapSphere({}, 2.0f, kAllLayers, false), std::vector<ColliderId>{solid});
}

TEST(WorldExplosionTest, PushFallsOffLinearlyAndLiftsWithTheUpwardModifier) {
  struct Case {
    Vec3 at;
    float upwards;
    float expectedSpeed;  // force 100 as an impulse on mass 1 at radius 10
    bool lifted;
  };
  const Case cases[] = {
      {{2, 0, 0}, 0, 80, false},   // 1 - 2/10
      {{0, 0, 5}, 0, 50, false},   // 1 - 5/10
      {{0, 0, -8}, 0, 20, false},  // behind the centre: pushed backwards
      {{5, 0, 0}, 5, 50, true},    // lowered centre: a 45 degree lift, same strength
      {{11, 0, 0}, 0, 0, false},   // beyond the radius
  };
  for (const Case& c : cases) {
    World w(WorldSettings{{0, 0, 0}, 0.02f});
    BodyId b = AddBody(w, c.at);
    w.CreateCollider(b, Ball(0.5f));
    w.AddExplosionForce(b, 100, {0, 0, 0}, 10, c.upwards, ForceMode::Impulse);
    Vec3 v = w.GetVelocity(b);
    EXPECT_NEAR(v.Length(), c.expectedSpeed, 1e-3f);
    if (c.expectedSpeed == 0) continue;
    Vec3 away = c.at.Normalized();
    EXPECT_GT(Dot(v, away), 0.0f);
    if (c.lifted) {
      EXPECT_NEAR(v.y, v.x, 1e-3f);
    } else {
      EXPECT_NEAR(v.y, 0.0f, 1e-4f);
    }
  }
}

TEST(WorldExplosionTest, ZeroRadiusPushesAtAnyDistance) {
  World w(WorldSettings{{0, 0, 0}, 0.02f});
  BodyId b = AddBody(w, {0, 0, 100});
  w.CreateCollider(b, Ball(0.5f));
  w.AddExplosionForce(b, 10, {}, 0, 0, ForceMode::VelocityChange);
  EXPECT_NEAR(w.GetVelocity(b).z, 10.0f, 1e-4f);
}

}  // namespace
}  // namespace engine::physics

namespace engine::physics {
namespace {

// A level's floor slab is huge and a car's wheel rays are short and far from its centre: each
// must land exactly on the top face, or the suspension shakes the parked car.
TEST(WorldRaycastTest, ShortRaysOnAHugeSlabFarFromItsCentreHitExactly) {
  World w;
  ColliderDef slab = testing::Box({600, 1, 6000});
  w.CreateStaticCollider({{0, -0.5f, 2900}}, slab);
  ColliderDef turned = testing::Box({2, 2, 2});
  w.CreateStaticCollider({{50, 1, 50}, Quat::AngleAxis(45, Vec3::Up())}, turned);
  for (int i = 0; i < 200; ++i) {
    RayQuery q;
    q.origin = {0.8f + i * 0.013f, 0.5f + 0.0007f * i, 1.3f - i * 0.01f};
    q.direction = {0, -1, 0};
    q.maxDistance = 0.64f;
    auto hit = w.Raycast(q);
    ASSERT_TRUE(hit) << i;
    EXPECT_NEAR(hit->distance, q.origin.y, 1e-5f) << i;
    EXPECT_NEAR(hit->normal.y, 1.0f, 1e-6f);
  }
  // A turned box shows its corner edge: the ray along x meets the face at 45 degrees.
  RayQuery q;
  q.origin = {40, 1, 50};
  q.direction = {1, 0, 0};
  auto hit = w.Raycast(q);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->point.x, 50 - std::sqrt(2.0f), 1e-4f);
  EXPECT_NEAR(hit->normal.x, -std::sqrt(0.5f), 1e-4f);
}

}  // namespace
}  // namespace engine::physics
