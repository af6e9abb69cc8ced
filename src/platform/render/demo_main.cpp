// vh-render-demo: a lit scene with a few of every primitive and some UI, for checking the
// renderer by eye. `--capture FILE` renders one frame off-screen to a PNG and exits.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/render/matrices.h"
#include "platform/render/offscreen_context.h"
#include "platform/render/primitives.h"
#include "platform/render/renderer.h"
#include "platform/render/window.h"

using namespace engine;
using namespace engine::render;

namespace {

struct Demo {
  SceneDrawList scene;
  OverlayList overlay;
  std::shared_ptr<Font> font, bold;
  MeshId meshes[6];
  MaterialId materials[6];
  MaterialId glass;

  // Renderer resources come first, then both fonts. Either font failing makes the whole build
  // fail, so Fill may dereference `font` without a check as long as it runs only after Build
  // returned true.
  bool Build(Renderer& r, std::string& error) {
    // Fill picks meshes and colours by position in these arrays: 4 is the plane and 5 the quad.
    // Reordering one means updating the indices there.
    const PrimitiveType types[] = {PrimitiveType::Box,      PrimitiveType::Sphere,
                                   PrimitiveType::Cylinder, PrimitiveType::Cone,
                                   PrimitiveType::Plane,    PrimitiveType::Quad};
    for (int i = 0; i < 6; ++i) meshes[i] = r.CreateMesh(MakePrimitive(types[i]));
    const Color colors[] = {{0.85f, 0.2f, 0.2f}, {0.2f, 0.6f, 0.9f},    {0.95f, 0.75f, 0.2f},
                            {0.3f, 0.8f, 0.35f}, {0.55f, 0.55f, 0.58f}, {1, 1, 1}};
    for (int i = 0; i < 6; ++i) {
      Material m;
      m.baseColor = colors[i];
      materials[i] = r.CreateMaterial(m);
    }
    Material g;
    g.baseColor = Color(0.6f, 0.9f, 1.0f, 0.45f);
    g.transparent = true;
    // The pane turns about the vertical axis, so its back faces the camera for part of each turn
    // and has to be drawn too.
    g.doubleSided = true;
    glass = r.CreateMaterial(g);
    std::string fonts = std::string(VH_ASSETS_DIR) + "/Fonts/";
    font = Font::LoadFile(fonts + "DejaVuSans.ttf", error);
    bold = Font::LoadFile(fonts + "DejaVuSans-Bold.ttf", error);
    return font && bold;
  }

  // Rebuilds both lists from nothing for time `t` in seconds, so the same arguments give the same
  // frame. The size only places the dial.
  void Fill(float t, int w, int h) {
    scene.Clear();
    overlay.Clear();
    CameraView cam;
    // The camera circles at radius 12 and height 5 by 0.2 radians a second, one lap in about 31
    // seconds.
    float a = t * 0.2f;
    cam.position = {std::sin(a) * -12, 5, std::cos(a) * -12};
    Vec3 fwd = (Vec3{0, 0.5f, 0} - cam.position).Normalized();
    float yaw = std::atan2(fwd.x, fwd.z) * kRad2Deg;
    // Negated because looking down is a positive pitch. At t = 0 the camera is at (0, 5, -12), fwd
    // is about (0, -0.35, 0.94), yaw is 0 and pitch is about +20.6 degrees.
    float pitch = -std::asin(fwd.y) * kRad2Deg;
    cam.rotation = Quat::Euler(pitch, yaw, 0);
    scene.cameras.push_back(cam);
    scene.fog.mode = FogMode::Linear;
    // Sharing the horizon colour lets distant surfaces fade into the sky instead of ending in a
    // visible band.
    scene.fog.color = scene.sky.horizon;
    scene.fog.start = 20;
    scene.fog.end = 80;
    auto add = [&](int mesh, int mat, Vec3 p, Vec3 s = Vec3::One(), float spin = 0) {
      MeshDraw d;
      d.mesh = meshes[mesh];
      d.material = materials[mat];
      d.model = ComposeTrs(p, Quat::AngleAxis(spin, Vec3::Up()), s);
      scene.draws.push_back(d);
    };
    add(4, 4, {0, 0, 0}, {4, 1, 4});
    for (int i = 0; i < 4; ++i) {
      // Four shapes stand a quarter turn apart on a circle of radius 4. At t = 0, shape 1 has
      // angle pi/2 and lands at (0, 1, 4).
      float ang = static_cast<float>(i) * kPi / 2 + t * 0.3f;
      Vec3 p{std::cos(ang) * 4, i == 0 ? 0.5f : 1.0f, std::sin(ang) * 4};
      add(i, i, p, Vec3::One(), t * 30);
    }
    // Built by hand because `add` only reaches the `materials` array and the glass is kept outside
    // it.
    MeshDraw pane;
    pane.mesh = meshes[5];
    pane.material = glass;
    pane.model = ComposeTrs({0, 1.5f, -1}, Quat::AngleAxis(t * 20, Vec3::Up()), {3, 3, 1});
    scene.draws.push_back(pane);

    QuadCommand bar;
    bar.rect = {20, 20, 360, 120};
    bar.color = Color(0.1f, 0.1f, 0.15f, 0.75f);
    overlay.AddQuad(bar);
    TextStyle s;
    s.fontSize = 32;
    s.color = Color::White();
    s.vAlign = VAlign::Middle;
    s.hAlign = HAlign::Center;
    overlay.AddText(bar.rect, *font, bold.get(), "<b>Vornhallow</b> <color=yellow>render</color>",
                    s);
    QuadCommand dial;
    // Measured from the far edges: 160 minus the size of 120 leaves a gap of 40 pixels. At 1280 x
    // 720 the dial starts at (1120, 560).
    dial.rect = {static_cast<float>(w) - 160, static_cast<float>(h) - 160, 120, 120};
    dial.color = Color(0.2f, 0.9f, 0.4f, 0.9f);
    dial.fill = FillMethod::Radial360;
    // One sweep takes four seconds and then restarts: t = 2 gives 0.5, t = 5 gives 1.25 and wraps
    // to 0.25.
    dial.fillAmount = std::fmod(t * 0.25f, 1.0f);
    overlay.AddQuad(dial);
  }
};

}  // namespace

int main(int argc, char** argv) {
  std::string capture;
  for (int i = 1; i < argc; ++i) {
    // The check on i + 1 keeps the read inside argv, and ++i steps over the file name so that it
    // is not parsed as an option.
    if (!std::strcmp(argv[i], "--capture") && i + 1 < argc) capture = argv[++i];
  }
  std::string error;
  if (!capture.empty()) {
    // Opened before the renderer and declared ahead of it, so the context is also destroyed after
    // it.
    auto ctx = OffscreenContext::Open(error);
    if (!ctx) {
      std::fprintf(stderr, "%s\n", CaptureUnavailable(capture, error).c_str());
      return 1;
    }
    auto r = Renderer::Create(error);
    Demo demo;
    if (!r || !demo.Build(*r, error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 1;
    }
    // A fixed time and size keep captures comparable between runs: the camera has turned 0.4
    // radians and the dial is half full.
    demo.Fill(2.0f, 1280, 720);
    r->Render(demo.scene, demo.overlay, 1280, 720);
    // Capture reports success as an empty string, which also decides the exit code below.
    error = r->Capture(capture);
    if (!error.empty()) std::fprintf(stderr, "%s\n", error.c_str());
    std::printf("%s, %u draw calls\n", ctx->Description().c_str(), r->Stats().drawCalls);
    return error.empty() ? 0 : 1;
  }

  auto window = Window::Open({}, error);
  if (!window) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  std::printf("%s\n", window->Description().c_str());
  auto r = Renderer::Create(error);
  Demo demo;
  if (!r || !demo.Build(*r, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  Uint64 start = SDL_GetPerformanceCounter();
  while (!window->QuitRequested()) {
    SDL_Event e;
    while (window->PollEvent(e)) {
      if (e.type == SDL_KEYDOWN) {
        bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
        if (e.key.keysym.sym == SDLK_F11 || (alt && e.key.keysym.sym == SDLK_RETURN))
          window->ToggleFullscreen();
        // Events are handled ahead of this pass's Render, so a capture can only show an earlier
        // frame.
        if (e.key.keysym.sym == SDLK_F1) {
          std::string err = r->Capture("vh-render-demo.png");
          std::printf("%s\n", err.empty() ? "captured vh-render-demo.png" : err.c_str());
        }
        if (e.key.keysym.sym == SDLK_ESCAPE) return 0;
      }
    }
    // The start is subtracted while both counters are still integers; converting each to float
    // first would lose the small difference between two large values.
    float t = static_cast<float>(SDL_GetPerformanceCounter() - start) /
              static_cast<float>(SDL_GetPerformanceFrequency());
    // Read again every frame, so a resize or fullscreen toggle reaches the dial and the renderer
    // at once.
    int w = window->DrawableWidth(), h = window->DrawableHeight();
    demo.Fill(t, w, h);
    r->Render(demo.scene, demo.overlay, w, h);
    r->Present(w, h);
    window->SwapBuffers();
  }
  return 0;
}
