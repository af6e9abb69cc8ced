// The camera's mappings between world, viewport and screen, which the target indicator relies
// on, and which camera is the main one.
#include "platform/render/scene/camera.h"
#include "platform/render/matrices.h"
#include "scene_fixture.h"

namespace rstest {
namespace {

using engine::Camera;
using engine::Quat;
using engine::Vec3;

void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

class CameraTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    world->engine().scenes().CreateEmptyScene("test");
    scene().SetScreenSize(1000, 500);
  }
  Camera* MakeCamera(const char* name, Vec3 pos = {}, Quat rot = Quat::Identity()) {
    engine::GameObject* go = world->engine().CreateGameObject(name);
    go->transform()->localPosition = pos;
    go->transform()->localRotation = rot;
    return go->AddComponent<Camera>();
  }
};

TEST_F(CameraTest, WorldToViewportPointMapsTheViewFrustum) {
  // fov 90 on a 2:1 screen: at 10 m ahead the view spans y -10..10 and x -20..20.
  Camera* cam = MakeCamera("Cam");
  cam->fieldOfView = 90;
  struct Case {
    Vec3 world;
    Vec3 viewport;
  };
  const Case cases[] = {
      {{0, 0, 10}, {0.5f, 0.5f, 10}},
      {{20, 0, 10}, {1, 0.5f, 10}},
      {{0, 10, 10}, {0.5f, 1, 10}},
      {{-10, -5, 10}, {0.25f, 0.25f, 10}},
      {{40, 0, 10}, {1.5f, 0.5f, 10}},  // off screen to the right
      // Behind the camera the projection mirrors, and z says so.
      {{10, 0, -10}, {0.25f, 0.5f, -10}},
  };
  for (const Case& c : cases) ExpectNear(cam->WorldToViewportPoint(c.world), c.viewport);
}

TEST_F(CameraTest, ViewportPointsAgreeWithTheRenderersProjection) {
  Camera* cam = MakeCamera("Cam", {3, 4, -6}, Quat::Euler(20, -35, 5));
  cam->fieldOfView = 55;
  engine::Mat4 viewProj =
      engine::render::Multiply(cam->projectionMatrix(), cam->worldToCameraMatrix());
  for (Vec3 p : {Vec3{0, 0, 0}, Vec3{2, 1, 3}, Vec3{-1, 5, 2}, Vec3{4, -2, 10}}) {
    SCOPED_TRACE(p.x);
    auto clip = engine::render::TransformPoint4(viewProj, p);
    Vec3 v = cam->WorldToViewportPoint(p);
    EXPECT_NEAR(v.x, 0.5f + 0.5f * clip.x / clip.w, 1e-4f);
    EXPECT_NEAR(v.y, 0.5f + 0.5f * clip.y / clip.w, 1e-4f);
    EXPECT_NEAR(v.z, clip.w, 1e-3f);  // GL's w is the depth in front of the camera
  }
}

TEST_F(CameraTest, ViewportAndScreenMappingsRoundTripAndRaysHitThePoint) {
  for (bool ortho : {false, true}) {
    SCOPED_TRACE(ortho ? "orthographic" : "perspective");
    Camera* cam = MakeCamera("Cam", {1, 2, -3}, Quat::Euler(10, 30, 0));
    cam->orthographic = ortho;
    cam->orthographicSize = 4;
    cam->rect = {0.5f, 0, 0.5f, 1};  // the right half of the screen
    for (Vec3 p : {Vec3{0, 0, 5}, Vec3{3, 1, 4}, Vec3{-2, 3, 8}}) {
      ExpectNear(cam->ViewportToWorldPoint(cam->WorldToViewportPoint(p)), p);
      Vec3 s = cam->WorldToScreenPoint(p);
      ExpectNear(cam->ScreenToWorldPoint(s), p);
      engine::Ray ray = cam->ScreenPointToRay(s);
      EXPECT_NEAR(ray.direction.Length(), 1, 1e-4f);
      // The point lies on the ray.
      Vec3 to = p - ray.origin;
      float along = engine::Dot(to, ray.direction);
      ExpectNear(ray.GetPoint(along), p, 2e-3f);
    }
    // The centre of the camera's half of the screen looks straight ahead.
    engine::Ray centre = cam->ScreenPointToRay({750, 250, 0});
    ExpectNear(centre.direction, cam->transform()->forward());
    EXPECT_NEAR(cam->WorldToViewportPoint(centre.origin).z, cam->nearClipPlane, 1e-3f);
    world->engine().Destroy(cam->gameObject());
    world->StepFrames(1);
  }
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
  Camera* other = MakeCamera("Other");
  EXPECT_EQ(Camera::main(), nullptr);
  Camera* first = MakeCamera("First");
  first->gameObject()->tag = "MainCamera";
  Camera* second = MakeCamera("Second");
  second->gameObject()->tag = "MainCamera";
  EXPECT_EQ(Camera::main(), first);
  first->set_enabled(false);
  EXPECT_EQ(Camera::main(), second);
  second->gameObject()->SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
  first->set_enabled(true);
  EXPECT_EQ(Camera::main(), first);
  EXPECT_NE(Camera::main(), other);
  EXPECT_EQ(first->pixelWidth(), 1000);
  EXPECT_FLOAT_EQ(first->aspect(), 2);
}

}  // namespace
}  // namespace rstest
