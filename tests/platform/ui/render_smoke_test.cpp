// A canvas drawn by the real renderer (off-screen GL) and clicked through SDL events: the pixels
// show the widgets where the layout puts them, and the click lands on the button drawn there.
#include <gtest/gtest.h>

#include "platform/render/font.h"
#include "platform/render/offscreen_context.h"
#include "platform/render/renderer.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_overlay.h"
#include "platform/ui/ui_sdl_input.h"
#include "platform/ui/ui_texture_cache.h"
#include "ui_fixture.h"

using namespace engine;
using uitest::UiTest;

namespace {

constexpr int kW = 640, kH = 360;

struct Pixel {
  int r, g, b;
};

class RenderSmoke : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    std::string error;
    ctx = render::OffscreenContext::Open(error);
    ASSERT_TRUE(ctx) << error;
    renderer = render::Renderer::Create(error);
    ASSERT_TRUE(renderer) << error;
    font = render::Font::LoadFile(std::string(VH_ASSETS_DIR) + "/Fonts/DejaVuSans.ttf", error);
    ASSERT_TRUE(font) << error;
    ui->SetScreenSize({kW, kH});
    canvasGo->AddComponent<CanvasScaler>();  // a third of the reference size
    render::CameraView cam;
    cam.clearFlags = render::ClearFlags::SolidColor;
    cam.background = Color::Black();
    scene.cameras.push_back(cam);
  }
  void TearDown() override {
    textures.reset();
    renderer.reset();
    ctx.reset();
    UiTest::TearDown();
  }
  void Draw() {
    if (!textures) textures = std::make_unique<UiTextureCache>(*renderer);
    UiDrawList list;
    ui->BuildDrawList(list);
    UiOverlayBuilder builder(*font, nullptr, textures->Lookup());
    render::OverlayList overlay;
    builder.Append(list, overlay);
    renderer->Render(scene, overlay, kW, kH);
    int w = 0, h = 0;
    ASSERT_TRUE(renderer->ReadPixels(pixels, w, h));
    ASSERT_EQ(w, kW);
    ASSERT_EQ(h, kH);
  }
  /// The pixel at screen point (x, y), origin top-left.
  Pixel At(Vec2 p) {
    int x = static_cast<int>(p.x), y = kH - 1 - static_cast<int>(p.y);
    size_t i = (static_cast<size_t>(y) * kW + static_cast<size_t>(x)) * 4;
    return {pixels[i], pixels[i + 1], pixels[i + 2]};
  }

  std::unique_ptr<render::OffscreenContext> ctx;
  std::unique_ptr<render::Renderer> renderer;
  std::shared_ptr<render::Font> font;
  std::unique_ptr<UiTextureCache> textures;
  render::SceneDrawList scene;
  std::vector<uint8_t> pixels;
};

TEST_F(RenderSmoke, WidgetsDrawWhereTheyAreAndTheClickLandsOnTheButton) {
  auto* play = MakeButton("play", {-300, 0}, {600, 300});
  play->go->GetComponent<Image>()->color = {1, 0, 0, 1};
  auto* label = Rect("label", {0, 0}, {600, 300}, play->go)->AddComponent<Text>();
  label->text = "PLAY";
  label->fontSize = 120;
  label->color = Color::White();
  label->alignment = TextAnchor::MiddleCenter;

  GameObject* banner = Rect("banner", {500, 0}, {300, 300});
  auto* raw = banner->AddComponent<RawImage>();
  auto tex = std::make_shared<Texture2D>();
  tex->width = tex->height = 2;
  tex->rgba.assign(2 * 2 * 4, 0);
  for (size_t i = 0; i < 4; ++i) {
    tex->rgba[i * 4 + 2] = 255;  // blue
    tex->rgba[i * 4 + 3] = 255;
  }
  raw->texture = tex;

  Draw();
  Vec2 playCenter = CenterOf(play->go);
  EXPECT_NEAR(playCenter.x, 320 - 100, 1e-3f);
  Pixel edge = At(playCenter + Vec2{-90, -45});  // inside the button, clear of the label
  EXPECT_GT(edge.r, 200);
  EXPECT_LT(edge.g, 40);
  Pixel b = At(CenterOf(banner));
  EXPECT_GT(b.b, 200);
  EXPECT_LT(b.r, 40);
  Pixel outside = At({5, 5});
  EXPECT_LT(outside.r + outside.g + outside.b, 30);
  // The label's white glyphs sit on the red somewhere along the button's middle row.
  int white = 0;
  for (int x = -90; x <= 90; ++x) {
    Pixel p = At(playCenter + Vec2{static_cast<float>(x), 0});
    white += p.r > 200 && p.g > 200 && p.b > 200;
  }
  EXPECT_GT(white, 5);

  // New pixels of the runtime texture are uploaded again.
  for (size_t i = 0; i < 4; ++i) {
    tex->rgba[i * 4 + 1] = 255;
    tex->rgba[i * 4 + 2] = 0;
  }
  ++tex->version;
  Draw();
  EXPECT_GT(At(CenterOf(banner)).g, 200);
  EXPECT_EQ(textures->size(), 1u);

  UiSdlInput sdl(*ui);
  sdl.SetSizes(kW, kH, kW, kH);
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = static_cast<int>(playCenter.x);
  e.button.y = static_cast<int>(playCenter.y);
  sdl.Handle(e);
  e.type = SDL_MOUSEBUTTONUP;
  sdl.Handle(e);
  EXPECT_EQ(play->clicks, 1);
  Draw();
  EXPECT_GT(At(playCenter + Vec2{-90, -45}).r, 200) << "back to normal after the click";
}

}  // namespace
