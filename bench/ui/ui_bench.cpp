// The UI's per-frame costs on a HUD-sized screen of 150 widgets: building the draw list, turning
// it into overlay geometry, a raycast per pointer event, and a whole engine frame (selectables
// tint, hotkeys poll). Prints figures; asserts nothing.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "platform/engine/engine.h"
#include "platform/render/font.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_overlay.h"
#include "platform/ui/ui_system.h"

using namespace engine;

namespace {

// Sets up an engine with a canvas of 50 buttons for the benchmarks to measure. Each benchmark
// makes its own Screen before its timed loop, so building the widgets is not counted. The UI
// system writes the widgets into a draw list, and the overlay builder turns that list into
// vertices and batches; the two stages are timed apart. Raycasts and whole engine ticks run on the
// same kind of screen.
struct Screen {
  std::filesystem::path dir = std::filesystem::temp_directory_path() / "vh-ui-bench";
  std::unique_ptr<Engine> eng;
  UiSystem* ui = nullptr;

  Screen() {
    EngineConfig c;
    c.assetsDir = VH_ASSETS_DIR;
    c.dataDir = dir.string();
    c.seed = 1;
    eng = std::make_unique<Engine>(c);
    ui = &UiSystem::Install(*eng);
    ui->SetScreenSize({1280, 720});
    GameObject* root = eng->CreateGameObject("Canvas", nullptr, std::make_unique<RectTransform>());
    root->AddComponent<Canvas>();
    root->AddComponent<CanvasScaler>()->matchWidthOrHeight = 1;
    // 50 buttons, each an image with a label and an icon: 150 widgets.
    for (int i = 0; i < 50; ++i) {
      // Ten columns by five rows at a pitch of 170, which leaves gaps of 20 between the 150-wide
      // buttons: x runs from -800 to 730 and y from -400 to 280.
      GameObject* b =
          Make("button", root, {-800.0f + (i % 10) * 170, -400.0f + (i / 10) * 170}, {150, 150});
      b->AddComponent<Image>();
      auto* button = b->AddComponent<Button>();
      // Button 0 gets W, the key BM_EngineFrame holds down. The others share F1 to F12: button 1
      // has F2, button 12 has F1 and button 13 has F2 again.
      button->hotkeys = {i == 0 ? "W" : "F" + std::to_string(i % 12 + 1)};
      Make("label", b, {0, -50}, {140, 40})->AddComponent<Text>()->text = "Garage 12";
      auto* icon = Make("icon", b, {0, 20}, {80, 80})->AddComponent<Image>();
      icon->type = ImageType::Filled;
      icon->fillAmount = 0.6f;
    }
  }
  ~Screen() {
    // Members are destroyed after this body, so without the reset the engine would still be alive
    // while its data folder is deleted.
    eng.reset();
    std::filesystem::remove_all(dir);
  }
  GameObject* Make(const char* name, GameObject* parent, Vec2 pos, Vec2 size) {
    // Position and size are set before the move below, which leaves rt null.
    auto rt = std::make_unique<RectTransform>();
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    GameObject* go = eng->CreateGameObject(name, nullptr, std::move(rt));
    go->transform()->SetParent(parent->transform(), false);
    return go;
  }
};

void BM_BuildDrawList(benchmark::State& state) {
  Screen s;
  UiDrawList list;
  for (auto _ : state) {
    list.Clear();
    s.ui->BuildDrawList(list);
    benchmark::DoNotOptimize(list.commands().data());
  }
  state.counters["commands"] = static_cast<double>(list.size());
}
BENCHMARK(BM_BuildDrawList);

void BM_OverlayGeometry(benchmark::State& state) {
  Screen s;
  std::string error;
  auto font = render::Font::LoadFile(std::string(VH_ASSETS_DIR) + "/Fonts/DejaVuSans.ttf", error);
  if (!font) {
    state.SkipWithError(error.c_str());
    return;
  }
  UiDrawList list;
  // Built once, as the widgets do not change; the loop times the geometry alone.
  s.ui->BuildDrawList(list);
  UiOverlayBuilder builder(*font, nullptr, {});
  render::OverlayList out;
  for (auto _ : state) {
    // Keeps the counters below at one frame's figures instead of a running total.
    out.Clear();
    builder.Append(list, out);
    benchmark::DoNotOptimize(out.Vertices().data());
  }
  state.counters["vertices"] = static_cast<double>(out.Vertices().size());
  state.counters["batches"] = static_cast<double>(out.Batches().size());
}
BENCHMARK(BM_OverlayGeometry);

void BM_Raycast(benchmark::State& state) {
  Screen s;
  float x = 0;
  for (auto _ : state) {
    // Sweeps the row y = 400 in steps of 13 up to 1287, one step past the screen's edge, then
    // starts again at 0: 100 different points.
    x = x > 1280 ? 0 : x + 13;
    benchmark::DoNotOptimize(s.ui->Raycast({x, 400}));
  }
}
BENCHMARK(BM_Raycast);

void BM_EngineFrame(benchmark::State& state) {
  Screen s;
  s.eng->input().SetKey(KeyCode::W, true);  // one hotkey held, as when driving
  // A fixed step, so the game time per frame does not depend on how fast the machine runs.
  for (auto _ : state) s.eng->Tick(1.0 / 60);
}
BENCHMARK(BM_EngineFrame);

}  // namespace

BENCHMARK_MAIN();
