#pragma once
// The render scene drawn for real: a headless world on the render fixtures with an off-screen
// GL context (under Xvfb, or Mesa's software rasteriser) and the game's frame renderer, and the
// pixel at a world point as the main camera sees it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/offscreen_context.h"
#include "platform/render/scene/camera.h"
#include "platform/render/scene/frame_renderer.h"
#include "scene_fixture.h"

namespace rstest {

struct Rgb {
  int r = 0, g = 0, b = 0;
};

inline bool Near(Rgb p, Rgb want, int tol = 10) {
  return std::abs(p.r - want.r) <= tol && std::abs(p.g - want.g) <= tol &&
         std::abs(p.b - want.b) <= tol;
}

inline std::ostream& operator<<(std::ostream& o, Rgb p) {
  return o << "(" << p.r << ", " << p.g << ", " << p.b << ")";
}

class LookTest : public SceneTest {
 protected:
  static constexpr int kW = 640, kH = 360;

  void SetUp() override {
    SceneTest::SetUp();
    std::string error;
    context = engine::render::OffscreenContext::Open(error);
    ASSERT_TRUE(context) << error;
    frames = engine::FrameRenderer::Create(world->engine(), error);
    ASSERT_TRUE(frames) << error;
  }
  void TearDown() override {
    if (context) context->MakeCurrent();
    frames.reset();
    context.reset();
  }

  /// Draws a frame and keeps its pixels.
  void Render(int w = kW, int h = kH) {
    context->MakeCurrent();
    frames->Draw(w, h);
    ASSERT_TRUE(frames->renderer().ReadPixels(pixels, width, height));
  }
  /// Pixel at screen coordinates from the bottom-left.
  Rgb At(int x, int y) const {
    x = std::clamp(x, 0, width - 1);
    y = std::clamp(y, 0, height - 1);
    const uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
    return {p[0], p[1], p[2]};
  }
  /// Pixel where the main camera sees the world point `p`.
  Rgb AtWorld(engine::Vec3 p) const {
    engine::Vec3 s = engine::Camera::main()->WorldToScreenPoint(p);
    return At(static_cast<int>(s.x), static_cast<int>(s.y));
  }

  std::unique_ptr<engine::render::OffscreenContext> context;
  std::unique_ptr<engine::FrameRenderer> frames;
  std::vector<uint8_t> pixels;
  int width = 0, height = 0;
};

}  // namespace rstest
