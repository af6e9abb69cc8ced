// Visual effect components: the size pulse and pop-up frame by frame, the shake timeline, the
// random material, the drift and spin, the camera shake, the blast and the picture effects.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/scene/material_asset.h"
#include "platform/render/scene/mesh_renderer.h"
#include "platform/render/scene/sprite_renderer.h"
#include "platform/ui/image.h"
#include "platform/ui/sprite.h"
#include "presentation/camera_effects.h"
#include "presentation/image_effects.h"
#include "presentation/motion_effects.h"
#include "presentation/size_and_shake.h"
#include "presentation_world.h"

namespace prestest {
namespace {

using engine::Quat;
using engine::Vec3;

// The scale moves by speed once a frame, not by speed times delta.
TEST(SizeAnimation, HeartbeatShrinksToMinThenGrowsPastMaxFrameByFrame) {
  World w;
  auto* pulse = w.Make("Arrow")->AddComponent<game::SizeAnimation>();
  pulse->speed = 0.25f;
  pulse->minSize = 1;
  pulse->maxSize = 1.5f;
  w.Frames(1);  // "Initialize" comes after this frame's updates
  EXPECT_EQ(pulse->transform()->localScale.x, 1);
  // From 1 the first step goes down to 0.75, and being at or under minSize turns it round.
  // Growing, 1.5 only equals maxSize, so it goes on to 1.75 before turning. On the way back 1.0 is
  // enough to turn again. Quarters are exact in binary, so exact comparison works.
  const float expected[] = {0.75f, 1.0f, 1.25f, 1.5f, 1.75f, 1.5f, 1.25f, 1.0f, 1.25f};
  for (float e : expected) {
    w.Frames(1);
    EXPECT_EQ(pulse->transform()->localScale, Vec3(e, e, e));
  }
}

TEST(SizeAnimation, PopupStartsAtZeroWaitsItsDelayAndStopsPastMax) {
  World w;
  engine::GameObject* go = w.MakeInactive("Badge");
  auto* pop = go->AddComponent<game::SizeAnimation>();
  pop->animationState = game::SizeAnimation::state::POPUP;
  pop->startDelay = 1;
  pop->speed = 0.25f;
  pop->maxSize = 1;
  go->SetActive(true);
  // No frame has run yet: activating the object is what sets the scale to zero, so the badge is
  // never seen at full size first.
  EXPECT_EQ(go->transform()->localScale, Vec3::Zero());
  // 0.95 s rounds to 61 frames, about 0.953 s, just short of the one second delay.
  w.Seconds(0.95);
  EXPECT_EQ(go->transform()->localScale, Vec3::Zero());
  // 32 more frames reach about 1.45 s. After the delay the scale needs five steps of 0.25: 1.0
  // does not stop it, 1.25 is past maxSize and does. The value stays there, and mStart goes false
  // while the component stays enabled.
  w.Seconds(0.5);
  EXPECT_EQ(go->transform()->localScale, Vec3(1.25f, 1.25f, 1.25f));
  EXPECT_FALSE(pop->mStart);
  EXPECT_TRUE(pop->enabled());
}

TEST(ShakeAnimation, SqueezesWigglesThenRestoresAndSwitchesOff) {
  World w;
  auto* shake = w.Make("Button")->AddComponent<game::ShakeAnimation>();
  // The squeeze is in place as soon as the component is added, before the first frame.
  EXPECT_EQ(shake->transform()->localScale, Vec3(0.8f, 0.8f, 0.8f));
  std::vector<std::pair<float, float>> tilts;  // (time, z angle in -180..180)
  Quat last = Quat::Identity();
  // The time limit turns a shake that never ends into a failed check instead of an endless loop.
  while (shake->enabled() && w.Time() < 2) {
    w.Frames(1);
    Quat q = shake->transform()->rotation();
    // Only changes of rotation are recorded. The enabled check leaves out the last change, the
    // return to no rotation when the component switches itself off.
    if (!(q == last) && shake->enabled()) {
      float z = shake->transform()->eulerAngles().z;
      // The angle can come back as 350 for a tilt of -10, so values over 180 are brought down by
      // 360.
      tilts.push_back({w.Time(), z > 180 ? z - 360 : z});
    }
    last = q;
  }
  EXPECT_FALSE(shake->enabled());
  // Changes land on whole frames, so a time may be off by about one frame; 1.5 frames is the
  // margin. For example, 0.05 s is 3.2 frames and shows up as a gap of 3 or 4.
  EXPECT_NEAR(w.Time(), 0.6f, 1.5f / 64);
  EXPECT_EQ(shake->transform()->localScale, Vec3::One());
  EXPECT_EQ(shake->transform()->rotation(), Quat::Identity());
  ASSERT_GE(tilts.size(), 8u);
  EXPECT_NEAR(tilts[0].first, 0.05f, 1.5f / 64);
  for (size_t i = 0; i < tilts.size(); ++i) {
    EXPECT_NEAR(tilts[i].second, i % 2 == 0 ? -10 : 10, 1e-3) << "tilt " << i;
    if (i > 0) {
      EXPECT_NEAR(tilts[i].first - tilts[i - 1].first, 0.05f, 1.5f / 64);
    }
  }
}

TEST(RandomCarColor, NeverPicksTheLastMaterialAndOneIsAlwaysItself) {
  World w;
  auto a = std::make_shared<engine::Material>(), b = std::make_shared<engine::Material>(),
       c = std::make_shared<engine::Material>();
  engine::GameObject* car = w.MakeInactive("Car");
  auto* body = car->AddComponent<engine::MeshRenderer>();
  auto* paint = car->AddComponent<game::RandomCarColor>();
  paint->CarBody = body;
  paint->BodyMat = {a, b, c};
  std::set<engine::Material*> seen;
  // Each activation draws a material again. With 200 draws both allowed ones are practically
  // certain to turn up, so the exact set comparison shows that c is left out and that a and b are
  // both used.
  for (int i = 0; i < 200; ++i) {
    car->SetActive(true);
    seen.insert(body->material.get());
    car->SetActive(false);
  }
  EXPECT_EQ(seen, (std::set<engine::Material*>{a.get(), b.get()}));

  // The loop left the car inactive, so the next activation makes a new draw. With a single entry,
  // the last one is also the only choice.
  paint->BodyMat = {c};
  car->SetActive(true);
  EXPECT_EQ(body->material, c);
}

TEST(MoveInDir, OwnAxesFollowTheObjectAndWorldAxesDoNot) {
  struct Case {
    bool global;
    float dy;  // after one second, upside down, moving along -Y
  };
  // Turned 180 degrees about z, the object's own -Y points up in the world, hence +1. With global
  // set the turn is ignored and it sinks, hence -1.
  for (Case k : {Case{false, +1}, Case{true, -1}}) {
    World w;
    engine::GameObject* go = w.Make("Drifter");
    go->transform()->SetRotation(Quat::Euler(0, 0, 180));
    auto* move = go->AddComponent<game::MoveInDir>();
    move->state = game::MoveInDir::State::neg_Y;
    move->global = k.global;
    w.Frames(1);  // Start; the first step is in this frame too
    // One step has already been made, so it is taken off again to get the starting height. With
    // the 64 frames that follow, 65 steps are measured: 65/64 of dy.
    const float y0 = go->transform()->position().y - static_cast<float>(World::kFrame) * k.dy;
    w.Seconds(1);
    EXPECT_NEAR(go->transform()->position().y - y0, k.dy * (1 + World::kFrame), 1e-3)
        << "global " << k.global;
  }
}

TEST(RotateAlways, TurnsItsSpeedInDegreesPerPhysicsStepAboutItsOwnAxis) {
  World w;
  engine::GameObject* go = w.Make("Wheel");
  const Quat tilt = Quat::Euler(90, 0, 0);
  go->transform()->SetRotation(tilt);
  auto* spin = go->AddComponent<game::RotateAlways>();
  spin->speed = 2;
  spin->yRotation = true;
  w.Seconds(0.5);
  // The steps actually run are counted from the fixed clock, since frames of 1/64 s do not line up
  // with physics steps of 0.02 s. Half a second is about 25 steps, or 50 degrees.
  const double steps = std::round(w.engine().time().fixedTime / 0.02);
  EXPECT_GT(steps, 20);
  // Multiplying on the right of tilt turns about the object's own up axis; on the left it would be
  // the world's.
  const Quat expected = tilt * Quat::AngleAxis(static_cast<float>(2 * steps), Vec3::Up());
  EXPECT_LT(Quat::Angle(go->transform()->rotation(), expected), 0.2f);  // degrees, a step is 2
}

TEST(CameraShake, JittersWhileTheDurationLastsThenRestsAtItsPlace) {
  World w;
  engine::GameObject* cam = w.Make("Camera", {0, 2, -5});
  auto* shake = cam->AddComponent<game::CameraShake>();
  EXPECT_EQ(shake->camTransform.get(), cam->transform());
  w.Frames(1);
  shake->shakeDuration = 0.5f;
  bool moved = false;
  for (int f = 0; f < 24; ++f) {  // 0.375 s
    w.Frames(1);
    float off = engine::Distance(cam->transform()->localPosition, {0, 2, -5});
    moved = moved || off > 0;
    // The offset may not exceed 0.7; the small extra allows for rounding.
    EXPECT_LE(off, 0.7f + 1e-4f);
  }
  EXPECT_TRUE(moved);
  // 13 more frames bring the total to 37, about 0.58 s, which is past the 0.5 s duration. The
  // place must then be restored exactly and the duration end at 0, not below it.
  w.Seconds(0.2);
  EXPECT_EQ(cam->transform()->localPosition, Vec3(0, 2, -5));
  EXPECT_EQ(shake->shakeDuration, 0);

  // The Shake routine ends a long shake after one frame.
  shake->shakeDuration = 10;
  shake->StartCoroutine(shake->Shake());
  // Left to run down, 10 s would take 640 frames, so a zero after two can only come from the
  // routine.
  w.Frames(2);
  EXPECT_EQ(shake->shakeDuration, 0);
  EXPECT_EQ(cam->transform()->localPosition, Vec3(0, 2, -5));
}

/// Takes the blast's damage, as a damageable object would.
class DamageProbe : public engine::Behaviour {
  VH_COMPONENT(DamageProbe)
 public:
  float taken = 0;
  // Damage adds up, so a blast that hit the same object twice would show as 20 instead of 10.
  void ApplyDamage(float d) { taken += d; }
};

TEST(ExplisionForceOnInit, PushesBodiesInRangeAndSendsDamageWithoutNeedingAReceiver) {
  // The method is registered under its name so that the blast can reach it without knowing the
  // class.
  engine::Registry::Get().Component<DamageProbe, engine::Behaviour>().Method(
      "ApplyDamage", &DamageProbe::ApplyDamage);
  World w;
  engine::GameObject* crate = w.Make("Crate", {2, 0, 0});
  crate->AddComponent<engine::BoxCollider>();
  auto* body = crate->AddComponent<engine::Rigidbody>();
  // Without gravity, any velocity seen later comes from the blast alone.
  body->useGravity = false;
  auto* probe = crate->AddComponent<DamageProbe>();
  engine::GameObject* wall = w.Make("Wall", {-3, 0, 0});  // no body, no receiver
  wall->AddComponent<engine::BoxCollider>();
  engine::GameObject* far = w.Make("Far", {50, 0, 0});
  far->AddComponent<engine::BoxCollider>();
  auto* farBody = far->AddComponent<engine::Rigidbody>();
  farBody->useGravity = false;
  // A frame of 1/64 s is shorter than a physics step of 0.02 s; two frames cover at least one
  // step.
  w.Frames(2);

  w.Make("Blast")->AddComponent<game::ExplisionForceOnInit>();
  w.Frames(3);
  EXPECT_EQ(probe->taken, 10);
  EXPECT_GT(body->velocity().x, 0);  // away from the blast
  EXPECT_GT(body->velocity().y, 0);  // the upward modifier lifts it
  EXPECT_EQ(farBody->velocity(), Vec3::Zero());
  // The message after the check is evaluated only when it fails, so front() is never called on an
  // empty list.
  EXPECT_TRUE(w.Errors().empty()) << w.Errors().front();
}

TEST(ExplisionForceOnInit, WithNothingInRangeDoesNothing) {
  World w;
  w.Make("Blast")->AddComponent<game::ExplisionForceOnInit>();
  w.Frames(3);
  EXPECT_TRUE(w.Errors().empty());
}

TEST(CameraEventHandler, WritesItsLineAtStart) {
  World w;
  w.Make("Cam")->AddComponent<game::CameraEventHandler>();
  w.Frames(1);
  EXPECT_EQ(w.CountLines("Reference is not a bad thing here!"), 1);
}

std::shared_ptr<engine::Sprite> SpriteOf(float width) {
  auto s = std::make_shared<engine::Sprite>();
  s->rect = {0, 0, width, 10};
  return s;
}

TEST(PictureEffects, FlipBookFillAndFade) {
  World w;
  // Flip-book: the first change shows img[1]; img[0] comes back after a wrap; resized each time.
  engine::GameObject* go = w.Make("Flag");
  auto* image = go->AddComponent<engine::Image>();
  auto* anim = go->AddComponent<game::UIImageAnimation>();
  anim->img = {SpriteOf(10), SpriteOf(20), SpriteOf(30)};
  anim->delay = 0.25f;
  std::vector<engine::Sprite*> shown;
  for (int f = 0; f < 64; ++f) {
    w.Frames(1);
    // Only changes are stored, so the list gives the order of the pictures and not their number of
    // frames.
    if (shown.empty() || shown.back() != image->sprite.get()) shown.push_back(image->sprite.get());
  }
  ASSERT_EQ(shown.size(), 4u);  // frames 1, 17, 33 and 49: every 0.25 s
  EXPECT_EQ(shown[0], anim->img[1].get());
  EXPECT_EQ(shown[1], anim->img[2].get());
  EXPECT_EQ(shown[2], anim->img[0].get());
  EXPECT_EQ(shown[3], anim->img[1].get());

  // Fill: by a fixed amount per frame, never past full.
  engine::GameObject* bar = w.Make("Bar");
  auto* fillImg = bar->AddComponent<engine::Image>();
  fillImg->fillAmount = 0;
  bar->AddComponent<game::FillSpriteInTime>()->fillSpeed = 0.375f;
  w.Frames(1);
  EXPECT_FLOAT_EQ(fillImg->fillAmount, 0.375f);
  w.Frames(1);
  EXPECT_FLOAT_EQ(fillImg->fillAmount, 0.75f);
  // The third step would reach 1.125, so the value is held at 1 and the remaining frames leave it
  // there.
  w.Frames(5);
  EXPECT_FLOAT_EQ(fillImg->fillAmount, 1);

  // Fade: eases by fadeTime x delta towards the colour and never jumps; frozen at scale 0.
  engine::GameObject* glow = w.Make("Glow");
  auto* sprite = glow->AddComponent<engine::SpriteRenderer>();
  auto* fade = glow->AddComponent<game::FadeColor>();
  fade->newCol = {0, 0, 0, 0};
  fade->fadeTime = 2;
  w.Frames(1);
  // The colour starts at 1 and heads for 0. One frame covers 2 x 1/64 of the way, which leaves
  // 0.96875.
  EXPECT_FLOAT_EQ(sprite->color.r, 1 - 2.0f / 64);
  engine::Time::SetTimeScale(0);
  w.Frames(10);
  EXPECT_FLOAT_EQ(sprite->color.r, 1 - 2.0f / 64);
}

TEST(FollowTarget, SnapsToThePlayerWhenSwitchedOnThenTrails) {
  World w;
  game::GameplayScript* run = w.LevelRun();
  engine::GameObject* car = w.Make("Car", {10, 0, 0});
  // The car is handed to the run before the marker is switched on, because the snap happens inside
  // SetActive.
  run->PlayerObject(car);
  engine::GameObject* go = w.MakeInactive("Marker");
  auto* follow = go->AddComponent<game::FollowTarget>();
  follow->offset = {0, 3, 0};
  go->SetActive(true);
  EXPECT_EQ(go->transform()->position(), Vec3(10, 3, 0));
  car->transform()->SetPosition({20, 0, 0});
  w.Frames(1);
  // Half a unit per second of the way: 10 * 0.5 / 64 after one frame.
  EXPECT_NEAR(go->transform()->position().x, 10 + 10 * 0.5 / 64, 1e-4);
  EXPECT_TRUE(w.Errors().empty());
}

}  // namespace
}  // namespace prestest
