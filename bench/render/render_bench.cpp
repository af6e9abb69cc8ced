// Frame time of a busy scene under whatever GL the machine offers (Mesa's software rasteriser
// on CI): 500 meshes of 20 materials, the sun's shadow map, and 150 UI widgets at 1280x720.
// Draw calls per frame are reported as counters.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>

#include "platform/render/matrices.h"
#include "platform/render/offscreen_context.h"
#include "platform/render/primitives.h"
#include "platform/render/renderer.h"

namespace engine::render {
namespace {

// Opens one GL context, fills one scene and one overlay list, and times drawing them whole or in
// parts. Shared() builds the fixture on its first call, and the benchmarks then use the same
// objects, so a benchmark that changes the scene must put it back before it returns. Each timed
// loop that draws ends its frame with a GL finish, and the renderer's statistics are read once the
// loop is over.
constexpr int kW = 1280, kH = 720;

struct Fixture {
  // Members are destroyed in reverse order, so the context outlives the renderer created on it.
  // Keep it declared first.
  std::unique_ptr<OffscreenContext> context;
  std::unique_ptr<Renderer> renderer;
  std::shared_ptr<Font> font;
  SceneDrawList scene;
  OverlayList overlay;
  std::string error;

  // Stops at the first step that fails and leaves the later members null, with the reason in
  // error. The benchmarks test those pointers to decide whether to skip.
  bool Open() {
    context = OffscreenContext::Open(error);
    if (!context) return false;
    renderer = Renderer::Create(error);
    if (!renderer) return false;
    font = Font::LoadFile(std::string(VH_ASSETS_DIR) + "/Fonts/DejaVuSans.ttf", error);
    if (!font) return false;
    std::fprintf(stderr, "GL: %s\n", context->Description().c_str());

    const PrimitiveType types[] = {PrimitiveType::Box, PrimitiveType::Sphere,
                                   PrimitiveType::Cylinder, PrimitiveType::Cone};
    MeshId meshes[4];
    for (int i = 0; i < 4; ++i) meshes[i] = renderer->CreateMesh(MakePrimitive(types[i]));
    MeshId ground = renderer->CreateMesh(MakePlane());
    MaterialId materials[20];
    for (int i = 0; i < 20; ++i) {
      Material m;
      // Over 20 materials red climbs from 0.3 to 0.965 and green falls from 0.8 to 0.23, so both
      // stay within 0 to 1 and no two colours match.
      m.baseColor =
          Color(0.3f + 0.035f * static_cast<float>(i), 0.8f - 0.03f * static_cast<float>(i), 0.5f);
      m.transparent = i >= 18;  // two see-through materials exercise the sorted pass
      if (m.transparent) m.baseColor.a = 0.5f;
      materials[i] = renderer->CreateMaterial(m);
    }
    CameraView cam;
    cam.position = {0, 18, -45};
    cam.rotation = Quat::AngleAxis(22, Vec3::Right());
    scene.cameras.push_back(cam);
    scene.fog.mode = FogMode::Linear;
    scene.fog.start = 40;
    scene.fog.end = 150;

    // The ground is one draw and the loop below adds 499, which makes the 500.
    MeshDraw g;
    g.mesh = ground;
    g.material = materials[0];
    g.model = ComposeTrs({}, Quat::Identity(), {10, 1, 10});
    scene.draws.push_back(g);
    for (int i = 0; i < 499; ++i) {
      MeshDraw d;
      d.mesh = meshes[i % 4];
      // 7 shares no factor with 20, so any 20 draws in a row use every material once. The shape
      // repeats every 4 draws and 4 divides 20, so there are just 20 pairs of shape and material.
      // The see-through materials 18 and 19 fall on i = 14 and 17 of each 20, 50 draws in all.
      d.material = materials[(i * 7) % 20];
      // A grid 25 wide: x runs from -36 to 36 and z from -20 to 37, all ahead of the camera at z =
      // -45.
      float x = static_cast<float>(i % 25) * 3.0f - 36.0f;
      float z = static_cast<float>(i / 25) * 3.0f - 20.0f;
      d.model = ComposeTrs({x, 1.0f, z}, Quat::AngleAxis(static_cast<float>(i * 13), Vec3::Up()),
                           Vec3::One());
      scene.draws.push_back(d);
    }
    return true;
  }

  // 150 widgets the way a HUD has them: panels and buttons, some with labels, a few fills.
  void BuildOverlay() {
    // The list is kept between frames; without this each frame would add another 150 widgets to
    // the last.
    overlay.Clear();
    TextStyle s;
    s.fontSize = 22;
    s.color = Color::White();
    s.hAlign = HAlign::Center;
    s.vAlign = VAlign::Middle;
    for (int i = 0; i < 150; ++i) {
      // 15 columns by 10 rows. The last widget ends at x = 1184 + 78 = 1262 and y = 638 + 60 =
      // 698, inside 1280x720.
      Rect r{static_cast<float>(i % 15) * 84.0f + 8, static_cast<float>(i / 15) * 70.0f + 8, 78,
             60};
      if (i % 3 == 2) {
        overlay.AddText(r, *font, nullptr, "Level 12", s);
      } else {
        QuadCommand q;
        q.rect = r;
        q.color = Color(0.2f, 0.3f, 0.6f, 0.8f);
        // Of the 15 multiples of ten, five (20, 50, 80, 110, 140) are texts, which leaves 10
        // radial fills among the 100 quads.
        if (i % 10 == 0) {
          q.fill = FillMethod::Radial360;
          q.fillAmount = 0.7f;
        }
        overlay.AddQuad(q);
      }
    }
  }
};

Fixture& Shared() {
  static Fixture f;
  // A static initialiser runs once, so a failed Open is not tried again; the message below is
  // printed at each call instead.
  static bool ok = f.Open();
  if (!ok) std::fprintf(stderr, "%s\n", CaptureUnavailable("bench", f.error).c_str());
  return f;
}

void ReportCalls(benchmark::State& state, const FrameStats& st) {
  state.counters["draw_calls"] = st.drawCalls;
  state.counters["scene_calls"] = st.sceneDrawCalls;
  state.counters["shadow_calls"] = st.shadowDrawCalls;
  state.counters["overlay_calls"] = st.overlayDrawCalls;
  state.counters["meshes_drawn"] = st.instances;
  state.counters["triangles"] = static_cast<double>(st.triangles);
}

// Whole frame: overlay rebuilt, scene planned, drawn and finished by the rasteriser.
void BM_Frame(benchmark::State& state) {
  Fixture& f = Shared();
  if (!f.renderer) {
    state.SkipWithError("no GL context");
    return;
  }
  for (auto _ : state) {
    f.BuildOverlay();
    f.renderer->Render(f.scene, f.overlay, kW, kH);
    // Waits until the GL work is done. Without it the loop would time little more than handing
    // over the commands.
    gl::Finish();
  }
  ReportCalls(state, f.renderer->Stats());
  // A rate counter is divided by the elapsed time, here wall time: 90 frames in 3 seconds show as
  // 30.
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
// Wall time, because a software rasteriser may work on threads of its own that the main thread's
// CPU time leaves out.
BENCHMARK(BM_Frame)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

// The same frame without the sun's shadows, to show what the shadow pass costs.
void BM_FrameNoShadows(benchmark::State& state) {
  Fixture& f = Shared();
  if (!f.renderer) {
    state.SkipWithError("no GL context");
    return;
  }
  f.scene.light.shadows = false;
  for (auto _ : state) {
    f.BuildOverlay();
    f.renderer->Render(f.scene, f.overlay, kW, kH);
    gl::Finish();
  }
  // The scene is shared, so BM_SceneOnly would lose its shadows if this were not set back.
  f.scene.light.shadows = true;
  ReportCalls(state, f.renderer->Stats());
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FrameNoShadows)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

// The parts alone: the scene with no widgets, and the widgets over no camera.
void BM_SceneOnly(benchmark::State& state) {
  Fixture& f = Shared();
  if (!f.renderer) {
    state.SkipWithError("no GL context");
    return;
  }
  OverlayList none;
  for (auto _ : state) {
    f.renderer->Render(f.scene, none, kW, kH);
    gl::Finish();
  }
  ReportCalls(state, f.renderer->Stats());
}
BENCHMARK(BM_SceneOnly)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

void BM_WidgetsOnly(benchmark::State& state) {
  Fixture& f = Shared();
  if (!f.renderer) {
    state.SkipWithError("no GL context");
    return;
  }
  SceneDrawList empty;
  for (auto _ : state) {
    f.BuildOverlay();
    f.renderer->Render(empty, f.overlay, kW, kH);
    gl::Finish();
  }
  ReportCalls(state, f.renderer->Stats());
}
BENCHMARK(BM_WidgetsOnly)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

// CPU side only: overlay geometry for 150 widgets (text laid out each time).
void BM_BuildOverlay(benchmark::State& state) {
  Fixture& f = Shared();
  // Needs the font but no drawing. Open loads the font last, so a machine without a GL context
  // skips this benchmark too.
  if (!f.font) {
    state.SkipWithError("no font");
    return;
  }
  for (auto _ : state) {
    f.BuildOverlay();
    benchmark::DoNotOptimize(f.overlay.Vertices().data());
  }
}
BENCHMARK(BM_BuildOverlay)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace engine::render

BENCHMARK_MAIN();
