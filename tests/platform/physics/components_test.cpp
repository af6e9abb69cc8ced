/*
 * Runs physics components on game objects through whole engine frames and checks what game code
 * can observe: contact messages, transform poses and query results. A test builds its objects,
 * adds colliders and bodies, advances time with Frames, then reads the ContactLog lists or the
 * transforms. Data flows both ways: a changed transform or component is carried into the physics
 * world when a frame steps, and the simulated pose comes back to the transform. A moved object
 * therefore needs a frame before its new place is checked.
 */
#include <gtest/gtest.h>

#include "platform/physics/physics_queries.h"
#include "scene_fixture.h"

namespace engine::physicstest {
namespace {

class PhysicsComponentsTest : public SceneTest {};

// The cone spans y 0 to 1 and the shell is a unit cube, so contact comes with the shell's centre
// at 1 + 0.5 = 1.5. The root has no collider of its own, so its one log entry can only come
// through the child.
TEST_F(PhysicsComponentsTest, CollisionReachesBothSidesAndTheBodyAboveOnce) {
  GameObject* obstacle = Object("Cone", {0, 0.5f, 0}, "Obstacle");
  Box(obstacle, {2, 1, 2});
  auto* obstacleLog = obstacle->AddComponent<ContactLog>();
  // A car: the body on the root, its collider on a child.
  GameObject* car = Object("Car", {0, 3, 0}, "Player");
  car->AddComponent<Rigidbody>();
  GameObject* shell = Object("Shell", {0, 3, 0}, "PlayerWing", car);
  Box(shell, {1, 1, 1});
  auto* carLog = car->AddComponent<ContactLog>();
  auto* shellLog = shell->AddComponent<ContactLog>();
  Frames(150);
  EXPECT_EQ(shellLog->seen, std::vector<std::string>{"Collision:Obstacle"});
  EXPECT_EQ(carLog->seen, std::vector<std::string>{"Collision:Obstacle"});
  // The obstacle hears of the collider that touched it: the child's tag, exactly.
  EXPECT_EQ(obstacleLog->seen, std::vector<std::string>{"Collision:PlayerWing"});
  // The body wrote its pose back: the car rests on the cone.
  EXPECT_NEAR(car->transform()->position().y, 1.5f, 0.05f);
  EXPECT_NEAR(shell->transform()->position().y, 1.5f, 0.05f);
}

TEST_F(PhysicsComponentsTest, TriggerEntryReachesBothSidesWithTheirTags) {
  Ground();
  GameObject* finish = Object("Finish", {0, 1, 0}, "finish");
  Box(finish, {4, 2, 4}, true);
  auto* finishLog = finish->AddComponent<ContactLog>();
  GameObject* car = Object("Car", {0, 5, 0}, "Player");
  car->AddComponent<Rigidbody>();
  Box(car, {1, 1, 1});
  auto* carLog = car->AddComponent<ContactLog>();
  Frames(150);
  // The zone fills y 0 to 2 and the ground's top is at 0. A car with half height 0.5 enters the
  // zone with its centre at 2.5 and lands at 0.5, which fixes the order of the two messages.
  EXPECT_EQ(carLog->seen, (std::vector<std::string>{"Trigger:finish", "Collision:Ground"}));
  EXPECT_EQ(finishLog->seen, std::vector<std::string>{"Trigger:Player"});
}

TEST_F(PhysicsComponentsTest, DisabledColliderTouchesNothingUntilEnabledAgain) {
  Ground();
  GameObject* ball = Object("Ball", {0, 0.5f, 0});
  auto* rb = ball->AddComponent<Rigidbody>();
  auto* sphere = ball->AddComponent<SphereCollider>();
  auto* log = ball->AddComponent<ContactLog>();
  Frames(20);
  EXPECT_EQ(log->seen, std::vector<std::string>{"Collision:Ground"});
  sphere->set_enabled(false);
  Frames(20);  // falls through the ground
  EXPECT_LT(ball->transform()->position().y, 0.0f);
  ball->transform()->SetPosition({0, 2, 0});
  // The fall left the ball with downward speed; clearing it lets the second drop start from rest
  // at height 2.
  rb->SetVelocity({});
  sphere->set_enabled(true);
  Frames(60);
  // Disabling ended the first contact, so landing again counts as a new one.
  EXPECT_EQ(log->seen, (std::vector<std::string>{"Collision:Ground", "Collision:Ground"}));
  EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.05f);
}

TEST_F(PhysicsComponentsTest, MovedStaticColliderAndTeleportedBodyFollowTheirTransforms) {
  GameObject* wall = Object("Wall", {0, 0, 10});
  Box(wall, {4, 4, 1});
  // The frame carries the wall into the physics world; its near face is then at 10 - 0.5 = 9.5.
  Frames(1);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
  EXPECT_EQ(hit.collider->gameObject(), wall);
  wall->transform()->SetPosition({0, 0, 20});  // an animation moved it
  Frames(1);
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, 19.5f, 1e-3f);

  GameObject* ball = Object("Ball", {0, 10, 0});
  auto* rb = ball->AddComponent<Rigidbody>();
  rb->useGravity = false;
  ball->AddComponent<SphereCollider>();
  Frames(1);
  ball->transform()->SetPosition({5, 0, 0});  // a reset by game code
  Frames(1);
  EXPECT_NEAR(ball->transform()->position().x, 5.0f, 1e-4f);
  EXPECT_EQ(Physics::OverlapSphere({5, 0, 0}, 0.1f),
            std::vector<Collider*>{ball->GetComponent<Collider>()});
}

TEST_F(PhysicsComponentsTest, RaycastMaskUsesTheObjectLayerAndOverlapOrderIsStable) {
  GameObject* near = Object("Near", {0, 0, 5});
  near->layer = 8;
  Box(near, {1, 1, 1});
  GameObject* far = Object("Far", {0, 0, 9});
  Box(far, {1, 1, 1});
  RaycastHit hit;
  // No frame has run since the boxes were added, so the query itself must see them. Near's front
  // face is at 4.5 and Far's at 8.5.
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.transform, near->transform());
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, INFINITY, ~(1u << 8)));
  EXPECT_EQ(hit.transform, far->transform());
  // Three units fall short of the front face at 4.5.
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 3.0f));
  auto all = Physics::OverlapSphere({0, 0, 7}, 3);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 7}, 3), all);
  // The test fixes that the order repeats, not which box comes first, so the expected one is
  // looked up.
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 7}, 3, 1u << 8),
            std::vector<Collider*>{all[0]->gameObject() == near ? all[0] : all[1]});
}

TEST_F(PhysicsComponentsTest, ExplosionPushesBodiesFoundByOverlapAwayAndUp) {
  std::vector<Rigidbody*> bodies;
  for (float x : {-3.0f, 2.0f}) {
    GameObject* crate = Object("Crate", {x, 0, 0});
    auto* rb = crate->AddComponent<Rigidbody>();
    rb->useGravity = false;
    crate->AddComponent<BoxCollider>();
    bodies.push_back(rb);
  }
  for (Collider* c : Physics::OverlapSphere({0, 0, 0}, 5)) {
    if (Rigidbody* rb = c->attachedRigidbody()) {
      rb->AddExplosionForce(100, {0, 0, 0}, 5, 3, physics::ForceMode::Impulse);
    }
  }
  // No frame runs after the impulse, so velocity() must show it at once.
  EXPECT_LT(bodies[0]->velocity().x, 0.0f);
  EXPECT_GT(bodies[1]->velocity().x, 0.0f);
  EXPECT_GT(bodies[0]->velocity().y, 0.0f);
  // Closer is harder: 1 - 2/5 against 1 - 3/5.
  EXPECT_NEAR(bodies[1]->velocity().Length() / bodies[0]->velocity().Length(), 0.6f / 0.4f, 1e-3f);
}

TEST_F(PhysicsComponentsTest, NothingMovesWhileTimeStandsStill) {
  GameObject* ball = Object("Ball", {0, 5, 0});
  ball->AddComponent<Rigidbody>();
  ball->AddComponent<SphereCollider>();
  eng->time().timeScale = 0;
  Frames(50);
  EXPECT_EQ(ball->transform()->position().y, 5.0f);
  eng->time().timeScale = 1;
  Frames(5);
  EXPECT_LT(ball->transform()->position().y, 5.0f);
}

TEST_F(PhysicsComponentsTest, BodyAddedLaterCarriesTheStaticCollidersOfItsObject) {
  Ground();
  GameObject* box = Object("Box", {0, 3, 0});
  Box(box, {1, 1, 1});
  // These frames let the box exist as a static collider before the body arrives, so the collider
  // has to change hands instead of starting out on the body.
  Frames(5);
  EXPECT_EQ(box->transform()->position().y, 3.0f);  // static: hangs in the air
  box->AddComponent<Rigidbody>();
  Frames(100);
  EXPECT_NEAR(box->transform()->position().y, 0.5f, 0.05f);
  EXPECT_EQ(box->GetComponent<BoxCollider>()->attachedRigidbody(), box->GetComponent<Rigidbody>());
}

}  // namespace
}  // namespace engine::physicstest

namespace engine::physicstest {
namespace {

TEST_F(PhysicsComponentsTest, InterpolatedPoseLiesBetweenTheLastTwoSteps) {
  GameObject* ball = Object("Ball", {0, 10, 0});
  auto* rb = ball->AddComponent<Rigidbody>();
  ball->AddComponent<SphereCollider>();
  Frames(10);
  float after = ball->transform()->position().y;
  float before = after - rb->velocity().y * 0.02f;  // about where the last step began
  // A frame that ends on a step draws one step behind, at the pose the step began from.
  EXPECT_NEAR(rb->interpolatedPose().position.y, before, 0.01f);
  // The 0.01 s tick is half of a 0.02 s step, so the drawn pose is an even blend while the
  // transform keeps the last stepped pose.
  eng->Tick(0.01);  // half a step: no fixed step runs
  EXPECT_EQ(ball->transform()->position().y, after);
  float drawn = rb->interpolatedPose().position.y;
  EXPECT_NEAR(drawn, (before + after) / 2, 0.01f);
}

}  // namespace
}  // namespace engine::physicstest
