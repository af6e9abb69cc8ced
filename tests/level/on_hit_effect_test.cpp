// The blink of a struck obstacle: own material, blink material, own material, every blinkTime.
#include <gtest/gtest.h>

#include "level/on_hit_effect.h"
#include "level/vehicle_trigger_handler.h"
#include "level_world.h"
#include "platform/engine/resources.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/render/scene/mesh_renderer.h"

namespace leveltest {
namespace {

class OnHitEffectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The world member is constructed before SetUp runs, so the start scene is loaded by now.
    // These registrations are in place before the game scene and the cone's materials are loaded.
    engine::Registry::Get().Asset<engine::Material, engine::DataAsset>("Material");
    engine::Registry::Get().Component<engine::MeshRenderer, engine::Behaviour>().Field(
        "material", &engine::MeshRenderer::material);
    w.Play(0);
    w.Frames(1);
    ASSERT_NE(w.run()->PlayerObject(), nullptr);
  }
  // The renderer gets its own material before the effect is added, and the effect's fields are
  // filled before the next frame runs. The tests then step one frame before the strike, so the
  // effect has started with these values.
  engine::GameObject* Cone(float blinkTime) {
    engine::GameObject* go = w.eng().CreateGameObject("Cone");
    go->tag = "Obstacle";
    go->AddComponent<engine::BoxCollider>();
    go->AddComponent<engine::MeshRenderer>()->material =
        engine::Resources::Current().Load<engine::Material>("Materials/Cone");
    auto* fx = go->AddComponent<game::OnHitEffect>();
    fx->onHitMaterial = engine::Resources::Current().Load<engine::Material>("Materials/ConeHit");
    fx->blinkTime = blinkTime;
    return go;
  }
  // Calls the player's collision handler directly with a hand-filled contact, so the cone needs no
  // physical contact and the hit falls exactly between two frames.
  void Strike(engine::GameObject* go) {
    engine::Collision c;
    c.collider = go->GetComponent<engine::BoxCollider>();
    c.gameObject = go;
    c.transform = go->transform();
    w.run()->PlayerObject()->GetComponent<game::VehicleTriggerHandler>()->OnCollisionEnter(c);
  }
  std::string Shown(engine::GameObject* go) {
    return go->GetComponent<engine::MeshRenderer>()->material->path;
  }
  LevelWorld w;
};

TEST_F(OnHitEffectTest, BlinksFromPointTwoToPointFourThenBackEveryPointTwo) {
  engine::GameObject* cone = Cone(0.2f);
  w.Frames(1);
  w.Seconds(2);  // nothing happens before the hit
  EXPECT_EQ(Shown(cone), "Materials/Cone");
  Strike(cone);
  EXPECT_TRUE(cone->GetComponent<game::OnHitEffect>()->isHit);
  EXPECT_TRUE(w.run()->levelFailed);
  // Frames of 1/64 s: the first swap falls in frame 13 (0.203 s), then every 13 frames.
  struct Sample {
    int frame;
    const char* material;
  };
  // Frames are stepped by the difference from the last sample, so the numbers count from the
  // strike. 0.2 s is 12.8 frames, hence the swap in frame 13; the samples at 12 and 13, 25 and 26,
  // 38 and 39 sit on both sides of a swap.
  int at = 0;
  for (Sample s :
       {Sample{12, "Materials/Cone"}, Sample{13, "Materials/ConeHit"},
        Sample{25, "Materials/ConeHit"}, Sample{26, "Materials/Cone"}, Sample{38, "Materials/Cone"},
        Sample{39, "Materials/ConeHit"}, Sample{52, "Materials/Cone"}}) {
    w.Frames(s.frame - at);
    at = s.frame;
    EXPECT_EQ(Shown(cone), s.material) << "frame " << s.frame;
  }
  EXPECT_TRUE(w.Errors().empty());
}

TEST_F(OnHitEffectTest, TheTemplatesBlinkTimeSetsThePace) {
  engine::GameObject* cone = Cone(0.5f);
  w.Frames(1);
  Strike(cone);
  w.Frames(31);  // 0.48 s
  EXPECT_EQ(Shown(cone), "Materials/Cone");
  // 0.5 s is exactly 32 frames. The checks at 31 and 33 leave open whether the swap falls in the
  // frame that reaches the limit or in the next.
  w.Frames(2);
  EXPECT_EQ(Shown(cone), "Materials/ConeHit");
}

}  // namespace
}  // namespace leveltest
