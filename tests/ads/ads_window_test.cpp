// Under a virtual X server: a rewarded house ad in a real window, drawn by the renderer over an
// empty scene, closed early by a tap on its close button. Nothing is paid and the game gets its
// time and focus back.
#include <cstdlib>
#include <filesystem>

#include "ads_world.h"
#include "platform/ads/ad_overlay.h"
#include "platform/render/renderer.h"
#include "platform/render/window.h"

namespace adstest {
namespace {

using engine::ads::AdPalette;
using game::AdsManager;

// One size for the window, the ad layout and the pixel buffer. The sampled points are right only
// while all three agree.
constexpr int kW = 960, kH = 540;

// Channels from 0 to 255, kept as int so that a difference between two of them can be negative.
struct Pixel {
  int r, g, b;
};

class AdsWindow : public AdsWorld {
 protected:
  // Only the ad SDK stops being headless; the engine itself still is. A headless SDK would
  // complete the show at once and leave nothing to draw or close.
  AdsWindow() : AdsWorld(/*headless=*/false) {}

  void SetUp() override {
    AdsWorld::SetUp();
    std::string error;
    engine::render::WindowConfig config;
    config.width = kW;
    config.height = kH;
    // Without vsync the frames do not wait for a display, and game time comes from the dt passed
    // to Tick.
    config.vsync = false;
    window_ = engine::render::Window::Open(config, error);
    ASSERT_TRUE(window_) << error;
    renderer_ = engine::render::Renderer::Create(error);
    ASSERT_TRUE(renderer_) << error;
    font_ =
        engine::render::Font::LoadFile(std::string(VH_ASSETS_DIR) + "/Fonts/DejaVuSans.ttf", error);
    ASSERT_TRUE(font_) << error;
  }
  void TearDown() override {
    // Released in the reverse order of creation: the renderer goes while its window still exists.
    renderer_.reset();
    window_.reset();
    AdsWorld::TearDown();
  }

  /// Frames of the game followed by drawing what the ad SDK shows, as the window loop does.
  void DrawnFrames(int n, double dt = 0.1) {
    for (int i = 0; i < n; ++i) {
      SDL_Event event;
      // Empties the event queue and drops what it finds; the test's tap goes straight to the SDK.
      while (window_->PollEvent(event)) {
      }
      engine_->Tick(dt);
      // The list is used again for each frame, so it is emptied first or the last frame's ad would
      // still be in it.
      overlay_.Clear();
      engine::ads::DrawAds(Sdk(), kW, kH, *font_, overlay_);
      renderer_->Render(scene_, overlay_, kW, kH);
      renderer_->Present(window_->DrawableWidth(), window_->DrawableHeight());
      window_->SwapBuffers();
    }
    int w = 0, h = 0;
    ASSERT_TRUE(renderer_->ReadPixels(pixels_, w, h));
    // At() computes its offsets from kW and kH, so a buffer of another size would give wrong
    // pixels.
    ASSERT_EQ(w, kW);
    ASSERT_EQ(h, kH);
  }
  Pixel At(float x, float yFromTop) const {
    const int xi = static_cast<int>(x), yi = static_cast<int>(yFromTop);
    // The rows are stored from the bottom up with four bytes a pixel. For At(4, 270) the row is
    // 540 - 1 - 270 = 269 and the offset (269 * 960 + 4) * 4 = 1032976.
    const uint8_t* p = &pixels_[(static_cast<size_t>(kH - 1 - yi) * kW + xi) * 4];
    return {p[0], p[1], p[2]};
  }
  // Turns each channel from 0..1 into a rounded byte before comparing: 0.5 becomes 128, and with a
  // tolerance of 6 the values 122 to 134 pass.
  static bool Near(Pixel p, engine::Color c, int tolerance = 6) {
    return std::abs(p.r - static_cast<int>(c.r * 255 + 0.5f)) <= tolerance &&
           std::abs(p.g - static_cast<int>(c.g * 255 + 0.5f)) <= tolerance &&
           std::abs(p.b - static_cast<int>(c.b * 255 + 0.5f)) <= tolerance;
  }

  std::unique_ptr<engine::render::Window> window_;
  std::unique_ptr<engine::render::Renderer> renderer_;
  std::shared_ptr<engine::render::Font> font_;
  engine::render::SceneDrawList scene_;
  engine::render::OverlayList overlay_;
  std::vector<uint8_t> pixels_;
};

TEST_F(AdsWindow, ARewardedHouseAdClosedEarlyPaysNothing) {
  AdsManager* m = StartedManager();
  const int before = Coins();
  m->SetNShowRewardedAd(game::RewardType::FREECOINS, 100);
  DrawnFrames(30);  // three of its fifteen seconds

  // Computed from the same SDK state and size as the drawing, so its rectangles are where the ad
  // was painted.
  const engine::ads::AdLayout layout = engine::ads::LayoutAds(Sdk(), kW, kH);
  ASSERT_TRUE(layout.panel && layout.closeButton && layout.progressTrack);
  EXPECT_TRUE(Near(At(4, kH / 2.0f), AdPalette::kBackdrop)) << "the ad covers the game";
  EXPECT_TRUE(Near(At(layout.panel->x + 4, layout.panel->y + 4), AdPalette::kPanel));
  EXPECT_TRUE(Near(At(layout.closeButton->x + 3, layout.closeButton->y + 3), AdPalette::kClose));
  const engine::render::Rect& track = *layout.progressTrack;
  // After 3 of 15 seconds the bar is filled to 20% of its width. The point at 10% lies in the
  // filled part, the one at 50% in the bare track.
  EXPECT_TRUE(
      Near(At(track.x + track.width * 0.1f, track.y + track.height / 2), AdPalette::kProgress))
      << "a fifth played";
  EXPECT_TRUE(
      Near(At(track.x + track.width * 0.5f, track.y + track.height / 2), AdPalette::kTrack));
  EXPECT_EQ(engine_->time().timeScale, 0) << "the game stands still under the ad";
  const std::string shot = (dir_ / "rewarded-ad.png").string();
  EXPECT_EQ(renderer_->Capture(shot), "");
  EXPECT_TRUE(std::filesystem::exists(shot));

  // The middle of the button, in the same coordinates from the top left as the layout.
  const engine::Vec2 onClose{layout.closeButton->x + layout.closeButton->width / 2,
                             layout.closeButton->y + layout.closeButton->height / 2};
  EXPECT_TRUE(engine::ads::TapAd(Sdk(), onClose, kW, kH));
  // Draws again, because pixels_ still holds the picture with the ad in it.
  DrawnFrames(3);
  EXPECT_FALSE(Sdk().IsFullscreenAdShowing());
  EXPECT_FALSE(Near(At(4, kH / 2.0f), AdPalette::kBackdrop)) << "the ad is gone from the screen";
  EXPECT_EQ(Coins(), before) << "closed early: nothing paid";
  EXPECT_EQ(engine_->time().timeScale, 1);
  EXPECT_TRUE(engine_->hasFocus());
}

}  // namespace
}  // namespace adstest
