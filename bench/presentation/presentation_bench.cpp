// Per-frame costs of the presentation components in a busy level: a whole engine frame with 200
// tweening coins, 50 pulsing and spinning arrows, and one target indicator mapping its bay
// through the camera onto the HUD canvas. Prints figures; asserts nothing.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "platform/engine/engine.h"
#include "platform/engine/engine_types.h"
#include "platform/render/scene/camera.h"
#include "platform/render/scene/render_scene_types.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_registration.h"
#include "platform/ui/ui_system.h"
#include "presentation/motion_effects.h"
#include "presentation/register_presentation_types.h"
#include "presentation/size_and_shake.h"
#include "presentation/target_indicator.h"
#include "presentation/tween_movement.h"

using namespace engine;

namespace {

// Builds the scene in code on a real engine, in the order the parts need: component types, engine,
// UI and render systems, then objects. Only the number of coins varies.
struct Level {
  std::filesystem::path dir = std::filesystem::temp_directory_path() / "vh-presentation-bench";
  std::unique_ptr<Engine> eng;

  explicit Level(int coins) {
    RegisterEngineTypes();
    RegisterUiTypes();
    RegisterRenderSceneTypes();
    game::RegisterPresentationTypes();
    EngineConfig c;
    c.assetsDir = VH_ASSETS_DIR;
    c.dataDir = dir.string();
    c.seed = 1;
    eng = std::make_unique<Engine>(c);
    UiSystem::Install(*eng);
    InstallRenderScene(*eng);
    eng->scenes().CreateEmptyScene("Game", 2);
    GameObject* cam = eng->CreateGameObject("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>();
    // The HUD object is created with a RectTransform of its own, handed over at creation, before
    // the Canvas is added.
    eng->CreateGameObject("HUD", nullptr, std::make_unique<RectTransform>())
        ->AddComponent<Canvas>();
    GameObject* car = eng->CreateGameObject("Car");
    for (int i = 0; i < coins; ++i) {
      GameObject* coin = eng->CreateGameObject("Coin");
      // Coins stand in rows of twenty, one unit apart: coin 45 is at (5, 0.5, 2).
      coin->transform()->SetPosition(
          {static_cast<float>(i % 20), 0.5f, static_cast<float>(i / 20)});
      auto* follow = coin->AddComponent<game::TweenMovementToTransform>();
      follow->target = car->transform();
      follow->speed = 0.001f;
    }
    // The arrows and the indicator are there in every case, so the run with no coins is the
    // baseline; its difference from the run with 200, divided by 200, is the cost of one coin.
    for (int i = 0; i < 50; ++i) {
      GameObject* arrow = eng->CreateGameObject("Arrow");
      arrow->AddComponent<game::SizeAnimation>();
      arrow->AddComponent<game::RotateAlways>()->yRotation = true;
    }
    eng->CreateGameObject("Bay")->AddComponent<game::TargetIndicator>();
    // One frame runs here so that first-frame work stays out of the timed loop.
    eng->Tick(1.0 / 60);
  }
  ~Level() {
    // The engine is shut down before its data folder is deleted.
    eng.reset();
    std::filesystem::remove_all(dir);
  }
};

void BM_LevelFrame(benchmark::State& state) {
  Level level(static_cast<int>(state.range(0)));
  for (auto _ : state) level.eng->Tick(1.0 / 60);
  // An item is one whole frame, so the rate reads as frames per second and does not scale with the
  // coins.
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LevelFrame)->Arg(0)->Arg(200);

}  // namespace

BENCHMARK_MAIN();
