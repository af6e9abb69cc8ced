#pragma once
// A headless engine with the UI system and a canvas, plus helpers to build widgets in code.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/registry.h"

#include "platform/engine/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace uitest {

class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("vh-ui-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    engine::EngineConfig c;
    c.assetsDir = assetsDir;
    c.dataDir = dir.string();
    c.seed = 1;
    eng = std::make_unique<engine::Engine>(c);
    ui = &engine::UiSystem::Install(*eng);
    ui->SetScreenSize({1920, 1080});
    canvasGo = eng->CreateGameObject("Canvas", nullptr, std::make_unique<engine::RectTransform>());
    canvas = canvasGo->AddComponent<engine::Canvas>();
  }
  void TearDown() override {
    eng.reset();
    std::filesystem::remove_all(dir);
  }

  /// A child rect transform, anchored at the parent's centre unless told otherwise.
  engine::GameObject* Rect(const std::string& name, engine::Vec2 pos, engine::Vec2 size,
                           engine::GameObject* parent = nullptr) {
    auto rt = std::make_unique<engine::RectTransform>();
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    engine::GameObject* go = eng->CreateGameObject(name, nullptr, std::move(rt));
    go->transform()->SetParent((parent ? parent : canvasGo)->transform(), false);
    return go;
  }
  engine::RectTransform* RT(engine::GameObject* go) {
    return dynamic_cast<engine::RectTransform*>(go->transform());
  }
  /// A button with an image, counting its events.
  struct Counted {
    engine::GameObject* go;
    engine::Button* button;
    int downs = 0, ups = 0, clicks = 0;
  };
  Counted* MakeButton(const std::string& name, engine::Vec2 pos, engine::Vec2 size,
                      engine::GameObject* parent = nullptr) {
    auto c = std::make_unique<Counted>();
    c->go = Rect(name, pos, size, parent);
    c->go->AddComponent<engine::Image>();
    c->button = c->go->AddComponent<engine::Button>();
    Counted* raw = c.get();
    c->button->onPointerDown.AddListener([raw] { ++raw->downs; });
    c->button->onPointerUp.AddListener([raw] { ++raw->ups; });
    c->button->onClick.AddListener([raw] { ++raw->clicks; });
    buttons.push_back(std::move(c));
    return raw;
  }
  /// Screen pixels of a canvas point (canvas is 1920x1080 units at scale 1 unless changed).
  engine::Vec2 Screen(engine::Vec2 canvasPoint) { return canvas->CanvasToScreen(canvasPoint); }
  engine::Vec2 CenterOf(engine::GameObject* go) { return ui->ScreenCenter(*RT(go)); }
  void Frames(int n, double dt = 1.0 / 60) {
    for (int i = 0; i < n; ++i) eng->Tick(dt);
  }

  std::filesystem::path dir;
  /// Set before UiTest::SetUp to boot on other assets.
  std::string assetsDir = VH_FIXTURES_DIR;
  std::unique_ptr<engine::Engine> eng;
  engine::UiSystem* ui = nullptr;
  engine::GameObject* canvasGo = nullptr;
  engine::Canvas* canvas = nullptr;
  std::vector<std::unique_ptr<Counted>> buttons;
};

}  // namespace uitest
