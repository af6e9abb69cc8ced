// The target indicator (on screen, off screen, behind the camera, the arrow angles) and the
// look-at and follow cameras.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/cursor.h"
#include "platform/physics/collider.h"
#include "platform/physics/collider2d.h"
#include "platform/render/scene/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/sprite.h"
#include "presentation/look_at.h"
#include "presentation/player_camera.h"
#include "presentation/target_indicator.h"
#include "presentation_world.h"

namespace prestest {
namespace {

using engine::Quat;
using engine::Vec3;

// A main camera at the origin and a canvas, both made before an indicator. The two sprites are
// separate objects, so a test can tell by pointer which one the icon shows.
struct IndicatorScene {
  World w;
  engine::Camera* camera = nullptr;
  engine::Canvas* canvas = nullptr;
  std::shared_ptr<engine::Sprite> onScreen = std::make_shared<engine::Sprite>();
  std::shared_ptr<engine::Sprite> offScreen = std::make_shared<engine::Sprite>();

  IndicatorScene() {
    engine::GameObject* cam = w.Make("Main Camera");
    cam->tag = "MainCamera";
    camera = cam->AddComponent<engine::Camera>();
    engine::GameObject* ui =
        w.engine().CreateGameObject("Canvas", nullptr, std::make_unique<engine::RectTransform>());
    canvas = ui->AddComponent<engine::Canvas>();
  }
  game::TargetIndicator* Indicator(Vec3 at, float edge = 20) {
    // The object stays inactive until the sprites, edge and scale are set, so the indicator starts
    // with these values and not its defaults.
    engine::GameObject* go = w.MakeInactive("Finish", at);
    auto* ind = go->AddComponent<game::TargetIndicator>();
    ind->m_targetIconOnScreen = onScreen;
    ind->m_targetIconOffScreen = offScreen;
    ind->m_edgeBuffer = edge;
    ind->m_targetIconScale = {0.5f, 0.5f, 1};
    go->SetActive(true);
    return ind;
  }
};

struct IndicatorCase {
  const char* name;
  Vec3 at;  // the camera sits at the origin looking along +z; the screen is 1280 x 720
  bool shown;
  Vec3 icon;  // screen pixels from the bottom-left (z: metres in front)
  float angle;
};

// GoogleTest finds this function by the type's namespace and prints the case's name in its
// messages instead of raw bytes.
void PrintTo(const IndicatorCase& c, std::ostream* os) {
  *os << c.name;
}

class Indicator : public ::testing::TestWithParam<IndicatorCase> {};

TEST_P(Indicator, ShowsAClampedTurnedArrowOnlyWhileOffScreen) {
  const IndicatorCase& k = GetParam();
  IndicatorScene s;
  game::TargetIndicator* ind = s.Indicator(k.at);
  s.w.Frames(1);
  ASSERT_TRUE(ind->m_icon);
  engine::GameObject* icon = ind->m_icon->gameObject();
  EXPECT_EQ(icon->activeSelf(), k.shown);
  EXPECT_EQ(ind->m_outOfScreen, k.shown);
  EXPECT_EQ(ind->m_iconImage->sprite, k.shown ? s.offScreen : s.onScreen);
  EXPECT_TRUE(Near(ind->IconScreenPosition(), k.icon, 0.05f));
  EXPECT_NEAR(ind->IconAngle(), k.angle, 1e-3);
  const Quat turn = Quat::Euler(0, 0, k.angle);
  // Rotations are compared here, so -180 and 180 degrees count as the same turn.
  EXPECT_LT(Quat::Angle(ind->m_icon->localRotation, turn), 0.1f);
  // Drawn where it was put: pixels of the canvas (scale 1) from its bottom-left corner.
  EXPECT_EQ(ind->m_icon->anchoredPosition,
            engine::Vec2(ind->IconScreenPosition().x, ind->IconScreenPosition().y));
  EXPECT_TRUE(s.w.Errors().empty());
}

// With an edge of 20 the icon is held at x = 1280 - 20 = 1260 on the right, y = 720 - 20 = 700
// above and x = 20 on the left. The arrow points left at angle 0, so -90 turns it up and -180
// right. A point straight behind the camera still projects to the middle of the screen and counts
// as on screen, with its depth kept negative.
INSTANTIATE_TEST_SUITE_P(
    TargetIndicator, Indicator,
    ::testing::Values(
        IndicatorCase{"OnScreen", {0, 0, 10}, false, {640, 360, 10}, 0},
        IndicatorCase{"BehindTheCameraInsideTheViewport", {0, 0, -10}, false, {640, 360, -10}, 0},
        IndicatorCase{"Right", {100, 0, 10}, true, {1260, 360, 10}, -180},
        IndicatorCase{"Above", {0, 100, 10}, true, {640, 700, 10}, -90},
        IndicatorCase{"Left", {-100, 0, 10}, true, {20, 360, 10}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TargetIndicator, TheIconLivesUnderTheFirstCanvasAndGoesWithTheIndicator) {
  IndicatorScene s;
  game::TargetIndicator* ind = s.Indicator({100, 0, 10});
  s.w.Frames(1);
  engine::RectTransform* icon = ind->m_icon.get();
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->gameObject()->name, "Finish: OTI icon");
  EXPECT_EQ(icon->parent(), s.canvas->transform());
  EXPECT_EQ(icon->localScale, Vec3(0.5f, 0.5f, 1));
  EXPECT_EQ(ind->mainCamera.get(), s.camera);
  // Back on screen the icon hides again.
  ind->transform()->SetPosition({0, 0, 10});
  s.w.Frames(1);
  EXPECT_FALSE(icon->gameObject()->activeSelf());

  // The raw pointer must not be used once the icon is destroyed. The Ref can still be asked and
  // turns false when its object is gone.
  engine::Ref<engine::GameObject> iconObj(icon->gameObject());
  // The icon hangs under the canvas and not under the indicator, so it does not go as a child; the
  // indicator has to remove it.
  engine::Destroy(ind->gameObject());
  s.w.Frames(2);
  EXPECT_FALSE(iconObj);
}

TEST(TargetIndicator, WithoutACameraMakesNoIconAndSaysWhy) {
  World w;
  // The canvas is there, so the camera is the one thing the indicator lacks.
  w.engine()
      .CreateGameObject("Canvas", nullptr, std::make_unique<engine::RectTransform>())
      ->AddComponent<engine::Canvas>();
  auto* ind = w.Make("Finish", {0, 0, 10})->AddComponent<game::TargetIndicator>();
  w.Frames(3);
  EXPECT_FALSE(ind->m_icon);
  // Three frames but one line: the complaint is not repeated each frame.
  EXPECT_EQ(w.CountLines("needs a main camera"), 1);
}

TEST(LookAtTarget, RegistersWithTheLevelRunOrHidesItsArrowOutsideOne) {
  {
    // This world has no level run, so the guide has nowhere to register and hides its arrow. The
    // block ends this engine before the next one is made.
    World w;
    engine::GameObject* arrow = w.Make("Arrow");
    auto* look = w.Make("Guide")->AddComponent<game::LookAtTarget>();
    look->arrowObj = arrow;
    w.Frames(1);
    EXPECT_FALSE(arrow->activeSelf());
  }
  {
    World w;
    // The run must exist before the guide's first frame, when the guide puts itself in the run's
    // carArrowScript.
    game::GameplayScript* run = w.LevelRun();
    engine::GameObject* arrow = w.Make("Arrow");
    engine::GameObject* bay = w.Make("Bay", {10, 0, 10});
    auto* look = w.Make("Guide")->AddComponent<game::LookAtTarget>();
    look->arrowObj = arrow;
    look->target = bay->transform();
    w.Frames(1);
    EXPECT_TRUE(arrow->activeSelf());
    EXPECT_EQ(run->carArrowScript.get(), look);
    // The guide stands at the origin and the bay at (10, 0, 10), so the way to it is halfway
    // between x and z.
    EXPECT_TRUE(Near(look->transform()->forward(), Vec3(1, 0, 1).Normalized()));
    look->Status(false);
    EXPECT_FALSE(arrow->activeSelf());
  }
}

TEST(CameraTarget, FacesItsTransformAfterEachFrameAndLogsOnceWithoutOne) {
  World w;
  engine::GameObject* spot = w.Make("Spot", {0, 10, 0});
  auto* ct = w.Make("Cam")->AddComponent<game::CameraTarget>();
  ct->m_TargetOffset = spot->transform();
  w.Frames(1);
  // The spot is straight above the camera, so facing it means looking along +y.
  EXPECT_TRUE(Near(ct->transform()->forward(), Vec3(0, 1, 0)));
  // Destroying the spot leaves the camera without a target in mid-run. It must carry on for five
  // frames and log the lack once.
  engine::Destroy(spot);
  w.Frames(5);
  EXPECT_EQ(w.CountLines("has no m_TargetOffset"), 1);
}

TEST(PlayerCamera, ClampAngleWrapsOnceThenLimits) {
  struct Case {
    float angle, expected;
  };
  // One turn at most is added or taken off before limiting. -400 becomes -40 and 400 becomes 40.
  // 750 becomes 390 and is cut to 60, where a second turn would have given 30. -300 is within one
  // turn, so it is not wrapped to 60 but limited to -40.
  for (Case k : {Case{-400, -40}, Case{400, 40}, Case{10, 10}, Case{-300, -40}, Case{750, 60}})
    EXPECT_FLOAT_EQ(game::PlayerCamera::ClampAngle(k.angle, -40, 60), k.expected) << k.angle;
}

// The car rests at the origin, so the camera's position is also its offset from the target. The
// camera starts already turned by 20 and 30 degrees, the view the tests expect it to keep.
struct FollowRig {
  World w;
  engine::GameObject* car = nullptr;
  engine::Rigidbody2D* body = nullptr;
  game::PlayerCamera* cam = nullptr;

  FollowRig() {
    car = w.Make("Car", {0, 0, 0});
    body = car->AddComponent<engine::Rigidbody2D>();
    engine::GameObject* c = w.Make("Camera");
    c->transform()->SetRotation(Quat::Euler(20, 30, 0));
    cam = c->AddComponent<game::PlayerCamera>();
    cam->target = car->transform();
    cam->visibleMouseCursor = false;
  }
};

TEST(PlayerCamera, AtRestSettlesBehindTheTargetWithoutSway) {
  FollowRig r;
  r.w.Seconds(3);
  EXPECT_FALSE(engine::Cursor::visible);
  // The cursor flag is static, so it is put back for the tests that run after this one.
  engine::Cursor::visible = true;
  EXPECT_NEAR(r.cam->x, 30, 1e-3);
  EXPECT_NEAR(r.cam->y, 20, 1e-3);
  EXPECT_EQ(r.cam->zSmooth, 0);
  EXPECT_NEAR(r.cam->xSmooth, 30, 1e-3);
  EXPECT_NEAR(r.cam->distance, 2.5f, 1e-3);  // looking down keeps the distance
  const Quat view = Quat::Euler(20, 30, 0);
  EXPECT_LT(Quat::Angle(r.cam->transform()->rotation(), view), 0.01f);
  // 2.5 straight back along the view direction, with the target at the origin.
  EXPECT_TRUE(Near(r.cam->transform()->position(), view * Vec3(0, 0, -2.5f), 1e-3f));
  EXPECT_TRUE(r.w.Errors().empty());
}

TEST(PlayerCamera, SwaysWithTheBodysSpeed) {
  FollowRig r;
  r.body->velocity = {0, 8};
  r.w.Seconds(1);
  // The sway is exactly 0 at rest, as the test before shows, so the body's speed is what makes it
  // differ here.
  EXPECT_NE(r.cam->zSmooth, 0);
  EXPECT_GT(std::fabs(r.cam->zSmooth), 0.1f);
}

TEST(PlayerCamera, AWallOnTheMaskPullsTheCameraInFrontOfIt) {
  FollowRig r;
  engine::GameObject* wall = r.w.Make("Wall");
  wall->layer = 3;
  // The wall is 0.2 thick and centred 1.5 behind the car, so its near face is at 1.5 - 0.1 = 1.4.
  // Turned to the view below, it stands square across the line of sight.
  wall->AddComponent<engine::BoxCollider>()->size = {10, 10, 0.2f};
  // 1.5 m behind the car along the camera's view line.
  const Quat view = Quat::Euler(20, 30, 0);
  wall->transform()->SetPosition(view * Vec3(0, 0, -1.5f));
  wall->transform()->SetRotation(view);
  // The mask has one bit per layer. Bit 3 matches the wall's layer; without it the camera would
  // settle at its usual 2.5.
  r.cam->lineOfSightMask = 1 << 3;
  r.w.Seconds(3);
  const float reach =
      engine::Distance(r.cam->transform()->position(), r.car->transform()->position());
  EXPECT_NEAR(reach, 1.4f, 0.02f);  // the wall's near face
}

TEST(PlayerCamera, ATargetWithoutATwoDimensionalBodyLogsOnceAndStaysPut) {
  World w;
  engine::GameObject* car = w.Make("Car", {5, 0, 0});
  // The camera is made away from the origin, so staying put can be told apart from being reset to
  // zero.
  auto* cam = w.Make("Camera", {1, 2, 3})->AddComponent<game::PlayerCamera>();
  cam->target = car->transform();
  w.Frames(5);
  EXPECT_EQ(cam->transform()->position(), Vec3(1, 2, 3));
  EXPECT_EQ(w.CountLines("has no Rigidbody2D"), 1);
}

}  // namespace
}  // namespace prestest
