#include "platform/vehicle/vehicle_camera_model.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine::vehicle {
namespace {

using M = CameraMode;

VehicleCameraSettings Only(std::vector<M> modes) {
  VehicleCameraSettings s;
  s.enabled.fill(false);
  for (M m : modes) s.enabled[static_cast<int>(m)] = true;
  return s;
}

TEST(VehicleCameraModelTest, NextViewSkipsDisabledModesAndWraps) {
  struct Case {
    const char* name;
    std::vector<M> enabled;
    std::vector<M> visits;  // the first mode, then after each NextView
  };
  const Case cases[] = {
      {"all",
       {M::Chase, M::FarChase, M::TopDown, M::Cockpit, M::Orbit},
       {M::Chase, M::FarChase, M::TopDown, M::Cockpit, M::Orbit, M::Chase}},
      {"gaps", {M::FarChase, M::Cockpit}, {M::FarChase, M::Cockpit, M::FarChase, M::Cockpit}},
      {"last and first", {M::Chase, M::Orbit}, {M::Chase, M::Orbit, M::Chase}},
      {"one", {M::TopDown}, {M::TopDown, M::TopDown}},
  };
  for (const Case& c : cases) {
    VehicleCameraModel cam(Only(c.enabled));
    std::vector<M> seen{cam.Mode()};
    for (std::size_t i = 1; i < c.visits.size(); ++i) {
      cam.NextView();
      seen.push_back(cam.Mode());
    }
    EXPECT_EQ(seen, c.visits) << c.name;
  }
}

TEST(VehicleCameraModelTest, SetModeRefusesDisabledModes) {
  VehicleCameraModel cam(Only({M::Chase, M::TopDown}));
  EXPECT_FALSE(cam.SetMode(M::Cockpit));
  EXPECT_EQ(cam.Mode(), M::Chase);
  EXPECT_TRUE(cam.SetMode(M::TopDown));
  // A template that turns the current mode off moves the camera on to an enabled one.
  cam.Settings().enabled[static_cast<int>(M::TopDown)] = false;
  cam.Update(0.02f, {}, nullptr);
  EXPECT_EQ(cam.Mode(), M::Chase);
}

TEST(VehicleCameraModelTest, ChaseSitsBehindAndAboveLookingAtTheCar) {
  VehicleCameraModel cam;
  CameraTarget t;
  t.pose = {{10, 0, 5}, Quat::AngleAxis(90, Vec3::Up())};  // nose to +x
  physics::Pose p = cam.Update(0.02f, t, nullptr);         // first frame snaps
  const VehicleCameraSettings& s = cam.Settings();
  EXPECT_NEAR(p.position.x, 10 - s.chaseDistance, 1e-3f);
  EXPECT_NEAR(p.position.y, s.lookHeight + s.chaseHeight, 1e-3f);
  EXPECT_NEAR(p.position.z, 5, 1e-3f);
  Vec3 view = p.rotation * Vec3::Forward();
  Vec3 toCar = (Vec3{10, s.lookHeight, 5} - p.position).Normalized();
  EXPECT_NEAR(Dot(view, toCar), 1.0f, 1e-4f);
  EXPECT_GT((p.rotation * Vec3::Up()).y, 0.5f);
}

TEST(VehicleCameraModelTest, FollowIsSmoothAndCatchesUp) {
  VehicleCameraModel cam;
  CameraTarget t;
  cam.Update(0.02f, t, nullptr);
  t.pose.position = {0, 0, 20};
  float before = cam.Current().position.z;
  float first = cam.Update(0.02f, t, nullptr).position.z;
  EXPECT_GT(first, before);
  EXPECT_LT(first, before + 5);  // a fraction of the 20 units, not a jump
  for (int i = 0; i < 300; ++i) cam.Update(0.02f, t, nullptr);
  EXPECT_NEAR(cam.Current().position.z, 20 - cam.Settings().chaseDistance, 1e-2f);
}

TEST(VehicleCameraModelTest, WallBetweenCarAndCameraPullsTheCameraIn) {
  physics::World world;
  physics::ColliderDef wall;
  wall.shape = physics::ShapeType::Box;
  wall.size = {10, 10, 0.5f};
  world.CreateStaticCollider({{0, 0, -3}}, wall);  // 3 behind the car, the chase sits at 6
  physics::ColliderDef zone = wall;
  zone.isTrigger = true;
  world.CreateStaticCollider({{0, 0, -1.5f}}, zone);  // a trigger never blocks the view
  // The car's own body is ignored even though the ray starts inside it.
  physics::BodyDef def;
  def.useGravity = false;
  physics::BodyId car = world.CreateBody(def);
  physics::ColliderDef box;
  box.size = {2, 2, 4};
  world.CreateCollider(car, box);
  VehicleCameraModel cam;
  CameraTarget t;
  t.body = car;
  physics::Pose p = cam.Update(0.02f, t, &world);
  EXPECT_GT(p.position.z, -3.0f + 0.25f);  // in front of the wall's face
  EXPECT_LT(p.position.z, -1.0f);          // but not inside the car
  // Without the wall check it would stand behind the wall.
  VehicleCameraModel blind;
  EXPECT_LT(blind.Update(0.02f, t, nullptr).position.z, -5.0f);
}

TEST(VehicleCameraModelTest, CockpitTopDownAndOrbitPlaces) {
  CameraTarget t;
  t.pose = {{0, 0, 0}, Quat::AngleAxis(180, Vec3::Up())};  // nose to -z
  VehicleCameraModel cam(Only({M::Cockpit, M::TopDown, M::Orbit}));
  ASSERT_EQ(cam.Mode(), M::TopDown);
  physics::Pose top = cam.Update(0.02f, t, nullptr);
  EXPECT_NEAR(top.position.y, cam.Settings().lookHeight + cam.Settings().topDownHeight, 1e-3f);
  EXPECT_NEAR((top.rotation * Vec3::Forward()).y, -1.0f, 1e-4f);  // looking down
  EXPECT_NEAR((top.rotation * Vec3::Up()).z, -1.0f, 1e-4f);       // the nose at the top

  cam.NextView();
  ASSERT_EQ(cam.Mode(), M::Cockpit);
  physics::Pose eye = cam.Update(0.02f, t, nullptr);
  Vec3 expected = t.pose.rotation * cam.Settings().cockpitOffset;
  EXPECT_NEAR(Distance(eye.position, expected), 0.0f, 1e-4f);
  EXPECT_NEAR((eye.rotation * Vec3::Forward()).z, -1.0f, 1e-4f);

  cam.NextView();
  ASSERT_EQ(cam.Mode(), M::Orbit);
  cam.Snap();
  cam.Orbit(90, 0);
  physics::Pose orbit = cam.Update(0.02f, t, nullptr);
  Vec3 pivot{0, cam.Settings().lookHeight, 0};
  EXPECT_NEAR(Distance(orbit.position, pivot), cam.Settings().orbitDistance, 1e-3f);
  EXPECT_GT(orbit.position.y, pivot.y);  // pitched above the horizon
}

}  // namespace
}  // namespace engine::vehicle
