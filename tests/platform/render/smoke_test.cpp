// Opens a real window under a virtual X server, draws a lit cube on a ground plane and a UI
// button with a label, captures the frame and checks the pixels of both.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>

#include "platform/render/gl_driver_preload.h"
#include "platform/render/matrices.h"
#include "platform/render/mesh_programs.h"
#include "platform/render/offscreen_context.h"
#include "platform/render/primitives.h"
#include "platform/render/renderer.h"
#include "platform/render/window.h"

#include "tests/support/alloc_counter.h"

namespace engine::render {
namespace {

constexpr int kW = 640, kH = 360;
const Color kSky{0.2f, 0.4f, 0.9f};
const Color kButton{0.9f, 0.3f, 0.1f};
const Rect kButtonRect{40, 40, 240, 80};

struct Pixel {
  int r, g, b;
};

Pixel At(const Image& img, int x, int yFromTop) {
  const uint8_t* p =
      &img.rgba[(static_cast<size_t>(img.height - 1 - yFromTop) * img.width + x) * 4];
  return {p[0], p[1], p[2]};
}

bool Near(Pixel p, Color c, int tol = 6) {
  return std::abs(p.r - static_cast<int>(c.r * 255 + 0.5f)) <= tol &&
         std::abs(p.g - static_cast<int>(c.g * 255 + 0.5f)) <= tol &&
         std::abs(p.b - static_cast<int>(c.b * 255 + 0.5f)) <= tol;
}

// Screen pixel (from the top-left) of a world point.
void Project(const Mat4& viewProj, Vec3 p, int& x, int& y) {
  Vec4f c = TransformPoint4(viewProj, p);
  x = static_cast<int>((c.x / c.w * 0.5f + 0.5f) * kW);
  y = static_cast<int>((0.5f - c.y / c.w * 0.5f) * kH);
}

class Scene {
 public:
  explicit Scene(Renderer& r) {
    cube = r.CreateMesh(MakeBox());
    plane = r.CreateMesh(MakePlane());
    Material red;
    red.baseColor = Color(0.8f, 0.15f, 0.15f);
    cubeMat = r.CreateMaterial(red);
    Material grey;
    grey.baseColor = Color(0.7f, 0.7f, 0.7f);
    groundMat = r.CreateMaterial(grey);

    CameraView cam;
    cam.position = {0, 2.5f, -5};
    cam.rotation = Quat::AngleAxis(25, Vec3::Right());
    cam.clearFlags = ClearFlags::Sky;
    list.cameras.push_back(cam);
    list.sky.gradient = false;
    list.sky.top = kSky;
    list.light.direction = {0.6f, -1.0f, 0.4f};
    list.ambient = Color(0.2f, 0.2f, 0.2f);

    MeshDraw c;
    c.mesh = cube;
    c.material = cubeMat;
    c.model = ComposeTrs({0, 0.5f, 0}, Quat::AngleAxis(35, Vec3::Up()), Vec3::One());
    list.draws.push_back(c);
    MeshDraw g;
    g.mesh = plane;
    g.material = groundMat;
    g.model = ComposeTrs({}, Quat::Identity(), Vec3::One());
    list.draws.push_back(g);

    viewProj = Multiply(
        PerspectiveMatrix(cam.fieldOfView, static_cast<float>(kW) / kH, cam.nearClip, cam.farClip),
        ViewMatrix(cam.position, cam.rotation));
  }

  void AddButton(Font& font) {
    QuadCommand q;
    q.rect = kButtonRect;
    q.color = kButton;
    overlay.AddQuad(q);
    TextStyle s;
    s.fontSize = 40;
    s.hAlign = HAlign::Center;
    s.vAlign = VAlign::Middle;
    s.color = Color::White();
    overlay.AddText(kButtonRect, font, nullptr, "PLAY", s);
  }

  MeshId cube, plane;
  MaterialId cubeMat, groundMat;
  SceneDrawList list;
  OverlayList overlay;
  Mat4 viewProj;
};

std::shared_ptr<Font> LoadSans() {
  std::string error;
  auto f = Font::LoadFile(std::string(VH_ASSETS_DIR) + "/Fonts/DejaVuSans.ttf", error);
  EXPECT_TRUE(f) << error;
  return f;
}

void CheckFrame(const Image& img, const Scene& scene) {
  ASSERT_EQ(img.width, kW);
  ASSERT_EQ(img.height, kH);
  // Sky above everything.
  EXPECT_TRUE(Near(At(img, kW / 2, 5), kSky)) << "sky";

  // The cube: its top face (facing the light) is lit well above ambient; a side facing away
  // from the light is darker but still not background.
  int tx, ty, sx, sy;
  Project(scene.viewProj, {0, 1.0f, 0}, tx, ty);
  Project(scene.viewProj, {-0.25f, 0.5f, -0.35f}, sx, sy);
  Pixel top = At(img, tx, ty + 3), side = At(img, sx, sy);
  EXPECT_FALSE(Near(top, kSky, 30));
  EXPECT_GT(top.r, 0.8f * 0.2f * 255 + 40) << "top face lit";
  EXPECT_GT(top.r, top.g + 40) << "red material";
  EXPECT_NE(top.r, side.r) << "faces shaded differently";

  // The ground right behind the cube away from the sun lies in its shadow, darker than open
  // ground on the sunny side.
  int shx, shy, opx, opy;
  Project(scene.viewProj, {0.9f, 0.0f, 0.6f}, shx, shy);
  Project(scene.viewProj, {-2.0f, 0.0f, -1.0f}, opx, opy);
  EXPECT_LT(At(img, shx, shy).g + 25, At(img, opx, opy).g) << "shadow on the ground";

  // The button: its colour in a corner, white label pixels in its middle.
  EXPECT_TRUE(Near(At(img, 50, 50), kButton)) << "button colour";
  EXPECT_TRUE(Near(At(img, 270, 110), kButton));
  int white = 0;
  for (int y = 50; y < 110; ++y)
    for (int x = 100; x < 220; ++x) {
      Pixel p = At(img, x, y);
      white += p.r > 240 && p.g > 240 && p.b > 240;
    }
  EXPECT_GT(white, 200) << "label drawn";
}

// First in this file, so that no window has loaded the GL libraries before: the background
// thread loads them, the window waits for it and then opens with a working context.
TEST(RenderSmoke, GlLibrariesLoadedAheadServeTheWindow) {
  ASSERT_EQ(dlopen("libGL.so.1", RTLD_NOW | RTLD_NOLOAD), nullptr) << "loaded before the test";
  StartGlDriverPreload();
  StartGlDriverPreload();  // a second start is no second thread
  std::string error;
  WindowConfig cfg;
  cfg.width = kW;
  cfg.height = kH;
  cfg.hidden = true;
  auto window = Window::Open(cfg, error);
  ASSERT_TRUE(window) << error;
  const std::string& note = window->PreloadNote();
  EXPECT_EQ(note.find("no "), std::string::npos) << note;
  for (const char* file : {"libGL.so.1", "libGLX_mesa.so.0", "/dri/swrast_dri.so", " ms"})
    EXPECT_NE(note.find(file), std::string::npos) << file << " missing from: " << note;
  EXPECT_NE(dlopen("libGL.so.1", RTLD_NOW | RTLD_NOLOAD), nullptr);
  EXPECT_NE(window->Description().find("|"), std::string::npos) << window->Description();
  EXPECT_EQ(FinishGlDriverPreload(), note) << "finishing again waits for nothing new";
}

TEST(RenderSmoke, WindowDrawsLitCubeAndButtonAndCapturesThem) {
  std::string error;
  WindowConfig cfg;
  cfg.width = kW;
  cfg.height = kH;
  cfg.vsync = false;
  auto window = Window::Open(cfg, error);
  ASSERT_TRUE(window) << error;
  auto renderer = Renderer::Create(error);
  ASSERT_TRUE(renderer) << error;
  std::string path = (std::filesystem::temp_directory_path() / "vh_render_smoke.png").string();
  EXPECT_EQ(renderer->Capture(path), path + ": cannot capture the screen: no frame rendered yet");

  auto font = LoadSans();
  Scene scene(*renderer);
  scene.AddButton(*font);
  SDL_Event e;
  for (int frame = 0; frame < 2; ++frame) {
    while (window->PollEvent(e)) {
    }
    renderer->Render(scene.list, scene.overlay, kW, kH);
    renderer->Present(window->DrawableWidth(), window->DrawableHeight());
    window->SwapBuffers();
  }
  const FrameStats& st = renderer->Stats();
  EXPECT_EQ(st.instances, 2u);
  EXPECT_EQ(st.overlayDrawCalls, 1u);  // the button and its label share one call

  ASSERT_EQ(renderer->Capture(path), "");
  Image img;
  ASSERT_EQ(LoadImageFile(path, img), "");
  std::remove(path.c_str());
  CheckFrame(img, scene);
}

TEST(RenderSmoke, OffscreenContextRendersTheSameFrame) {
  std::string error;
  auto ctx = OffscreenContext::Open(error);
  ASSERT_TRUE(ctx) << error;
  auto renderer = Renderer::Create(error);
  ASSERT_TRUE(renderer) << error;
  auto font = LoadSans();
  Scene scene(*renderer);
  scene.AddButton(*font);
  renderer->Render(scene.list, scene.overlay, kW, kH);
  Image img;
  ASSERT_TRUE(renderer->ReadPixels(img.rgba, img.width, img.height));
  CheckFrame(img, scene);

  // A steady frame, lists refilled the way the engine refills them each frame, allocates
  // nothing of ours.
  auto refill = [&] {
    std::vector<MeshDraw> draws = scene.list.draws;
    std::vector<CameraView> cams = scene.list.cameras;
    return vhtest::CountAllocations([&] {
      scene.list.Clear();
      for (const MeshDraw& d : draws) scene.list.draws.push_back(d);
      for (const CameraView& c : cams) scene.list.cameras.push_back(c);
      scene.overlay.Clear();
      scene.AddButton(*font);
      renderer->Render(scene.list, scene.overlay, kW, kH);
    });
  };
  refill();
  refill();
  EXPECT_EQ(refill(), 0) << "heap allocations in a steady frame";

  // A destroyed mesh leaves the next frame without it instead of crashing it.
  renderer->DestroyMesh(scene.cube);
  renderer->Render(scene.list, scene.overlay, kW, kH);
  EXPECT_EQ(renderer->Stats().instances, 1u);
}

// Each pixel shows its nearest surface whatever order the draws come in: depth is laid down
// first and the shading pass must meet it exactly (no pixel left at the cleared black), and what
// the shading pass leaves out (a one-sided face seen from behind) must not hide what is behind.
TEST(RenderSmoke, NearestSurfaceShowsWhateverTheDrawOrder) {
  std::string error;
  auto ctx = OffscreenContext::Open(error);
  ASSERT_TRUE(ctx) << error;
  auto renderer = Renderer::Create(error);
  ASSERT_TRUE(renderer) << error;
  auto flat = [&](Color c, bool doubleSided) {
    Material m;
    m.baseColor = c;
    m.unlit = true;
    m.doubleSided = doubleSided;
    return renderer->CreateMaterial(m);
  };
  const Color wall{0.1f, 0.2f, 0.9f}, twoSided{0.1f, 0.8f, 0.2f};
  const MeshId quad = renderer->CreateMesh(MakeQuad());
  const Quat back = Quat::AngleAxis(180, Vec3::Up());
  SceneDrawList list;
  CameraView cam;  // at the origin looking along +z
  cam.clearFlags = ClearFlags::Sky;
  list.cameras.push_back(cam);
  list.sky.gradient = false;
  list.sky.top = kSky;
  list.light.direction = {0.3f, -1.0f, 0.5f};
  list.ambient = Color(0.3f, 0.3f, 0.3f);
  auto add = [&](MeshId mesh, MaterialId mat, Vec3 at, Quat rot, Vec3 size) {
    MeshDraw d;
    d.mesh = mesh;
    d.material = mat;
    d.model = ComposeTrs(at, rot, size);
    list.draws.push_back(d);
  };
  add(quad, flat(wall, false), {0, 0, 12}, Quat::Identity(), {40, 40, 1});
  add(quad, flat(Color(0.9f, 0.1f, 0.1f), false), {-2, 0, 6}, back, {2.5f, 2.5f, 1});
  add(quad, flat(twoSided, true), {2, 0, 6}, back, {2.5f, 2.5f, 1});
  Material grey;
  grey.baseColor = Color(0.7f, 0.7f, 0.7f);
  grey.smoothness = 0.5f;
  add(renderer->CreateMesh(MakeSphere()), renderer->CreateMaterial(grey), {0, -1.5f, 5},
      Quat::Identity(), {1.5f, 1.5f, 1.5f});
  add(renderer->CreateMesh(MakeBox()), renderer->CreateMaterial(grey), {0, 1.6f, 7},
      Quat::AngleAxis(30, Vec3::Up()), {1.5f, 1.5f, 1.5f});

  const Mat4 viewProj = Multiply(
      PerspectiveMatrix(cam.fieldOfView, static_cast<float>(kW) / kH, cam.nearClip, cam.farClip),
      ViewMatrix(cam.position, cam.rotation));
  OverlayList overlay;
  Image pictures[2];
  for (Image& img : pictures) {
    renderer->Render(list, overlay, kW, kH);
    ASSERT_TRUE(renderer->ReadPixels(img.rgba, img.width, img.height));
    std::reverse(list.draws.begin(), list.draws.end());
  }
  EXPECT_EQ(pictures[0].rgba, pictures[1].rgba) << "the draw order shows";
  const Image& img = pictures[0];
  int x, y;
  Project(viewProj, {-2, 0, 6}, x, y);
  EXPECT_TRUE(Near(At(img, x, y), wall)) << "a one-sided face seen from behind hides nothing";
  Project(viewProj, {2, 0, 6}, x, y);
  EXPECT_TRUE(Near(At(img, x, y), twoSided)) << "a two-sided face shows from behind";
  int black = 0;
  for (int py = 0; py < kH; ++py)
    for (int px = 0; px < kW; ++px) {
      Pixel p = At(img, px, py);
      black += p.r == 0 && p.g == 0 && p.b == 0;
    }
  EXPECT_EQ(black, 0) << "pixels whose shading failed the depth laid down for them";
}

// Variants are compiled only when a draw needs one, so a variant the shipped scenes do not use
// yet would fail in front of a player: every combination of the switches, with each fog mode,
// and light counts from none to the most, has to compile and link.
TEST(RenderSmoke, EveryMeshShaderVariantCompiles) {
  std::string error;
  auto ctx = OffscreenContext::Open(error);
  ASSERT_TRUE(ctx) << error;
  MeshPrograms programs;
  const uint32_t switches = kMeshTexture | kMeshEmissiveMap | kMeshUnlit | kMeshShadows |
                            kMeshSpecular | kMeshReflect | kMeshWeather;
  const uint32_t lightCounts[] = {0, 1, kMaxLocalLights};
  int tried = 0;
  for (uint32_t fog = 0; fog < 4; ++fog) {
    for (uint32_t bits = 0; bits <= switches; ++bits) {
      if ((bits & ~switches) != 0) continue;
      const uint32_t lights = lightCounts[(bits + fog) % 3];
      const uint32_t features = bits | fog << kMeshFogShift | lights << kMeshLightShift;
      ASSERT_NE(programs.Get(features), nullptr)
          << "features 0x" << std::hex << features << ": " << programs.Error();
      ++tried;
    }
  }
  EXPECT_EQ(tried, 4 * 128);
  // Unlit variants ignore lighting, so equal shaders are shared rather than compiled again.
  EXPECT_LT(programs.Compiled(), static_cast<size_t>(tried));
  EXPECT_EQ(programs.Get(kMeshUnlit | kMeshShadows | kMeshReflect), programs.Get(kMeshUnlit));
  // Asking for more lights than the shader has slots gets the largest variant, not a broken one.
  EXPECT_EQ(programs.Get(15u << kMeshLightShift), programs.Get(kMaxLocalLights << kMeshLightShift));
}

TEST(RenderSmoke, OsMesaGivesAContextWhenNothingElseDoes) {
  std::string error;
  auto ctx = OffscreenContext::Open(error, OffscreenBackend::OsMesa);
  ASSERT_TRUE(ctx) << error;
  EXPECT_EQ(ctx->Description().rfind("OSMesa: ", 0), 0u) << ctx->Description();
  auto renderer = Renderer::Create(error);
  ASSERT_TRUE(renderer) << error;
  auto font = LoadSans();
  Scene scene(*renderer);
  scene.AddButton(*font);
  renderer->Render(scene.list, scene.overlay, kW, kH);
  Image img;
  ASSERT_TRUE(renderer->ReadPixels(img.rgba, img.width, img.height));
  CheckFrame(img, scene);
}

TEST(RenderSmoke, NoContextGivesOneClearLine) {
  ASSERT_FALSE(SDL_WasInit(SDL_INIT_VIDEO));
  setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
  std::string error;
  auto ctx = OffscreenContext::Open(error, OffscreenBackend::Sdl);
  unsetenv("SDL_VIDEODRIVER");
  EXPECT_EQ(ctx, nullptr);
  EXPECT_EQ(error.rfind("no OpenGL context: no-such-driver: ", 0), 0u) << error;
  std::string line = CaptureUnavailable("shot.png", error);
  EXPECT_EQ(line, "shot.png: cannot capture the screen: " + error);
  EXPECT_EQ(line.find('\n'), std::string::npos);
}

TEST(RenderSmoke, CamerasDrawInDepthOrderInsideTheirViewports) {
  std::string error;
  auto ctx = OffscreenContext::Open(error);
  ASSERT_TRUE(ctx) << error;
  auto renderer = Renderer::Create(error);
  ASSERT_TRUE(renderer) << error;
  Scene scene(*renderer);
  // A corner camera listed first but with the higher depth must end up on top; the one listed
  // after it with a lower depth is drawn over.
  CameraView corner = scene.list.cameras[0];
  corner.viewport = {0, 0, 0.25f, 0.25f};  // bottom-left
  corner.clearFlags = ClearFlags::SolidColor;
  corner.cullingMask = 0;  // sees nothing but its background
  corner.background = Color(0.1f, 0.8f, 0.2f);
  corner.depth = 5;
  CameraView hidden = corner;
  hidden.background = Color(0.9f, 0.1f, 0.9f);
  hidden.depth = 1;
  scene.list.cameras.insert(scene.list.cameras.begin(), corner);
  scene.list.cameras.push_back(hidden);
  // A half-transparent white pane in front of the main camera lightens the sky behind it.
  Material glass;
  glass.baseColor = Color(1, 1, 1, 0.5f);
  glass.transparent = true;
  glass.unlit = true;
  MeshDraw pane;
  pane.mesh = renderer->CreateMesh(MakeQuad());
  pane.material = renderer->CreateMaterial(glass);
  // Far behind the ground's end, where only sky is behind it.
  const Vec3 paneAt{0, 3.4f, 20};
  pane.model = ComposeTrs(paneAt, Quat::Identity(), {4, 4, 1});
  scene.list.draws.push_back(pane);

  renderer->Render(scene.list, scene.overlay, kW, kH);
  Image img;
  ASSERT_TRUE(renderer->ReadPixels(img.rgba, img.width, img.height));
  EXPECT_TRUE(Near(At(img, 20, kH - 20), corner.background)) << "corner camera on top";
  EXPECT_FALSE(Near(At(img, kW / 4 + 10, kH - 20), corner.background, 30))
      << "corner camera stays inside its viewport";
  EXPECT_FALSE(Near(At(img, 20, kH - kH / 4 - 10), corner.background, 30));
  int px, py;
  Project(scene.viewProj, paneAt, px, py);
  Color half{(kSky.r + 1) / 2, (kSky.g + 1) / 2, (kSky.b + 1) / 2};
  EXPECT_TRUE(Near(At(img, px, py), half, 10))
      << "pane blended half over the sky: " << At(img, px, py).r << "," << At(img, px, py).g << ","
      << At(img, px, py).b << " at " << px << "," << py;
}

TEST(RenderSmoke, EventPumpReportsFocusAndQuitAndHandsEveryEventOn) {
  std::string error;
  WindowConfig cfg;
  cfg.width = 320;
  cfg.height = 200;
  auto window = Window::Open(cfg, error);
  ASSERT_TRUE(window) << error;
  SDL_Event e;
  while (window->PollEvent(e)) {
  }
  auto push = [&](Uint8 what) {
    SDL_Event w{};
    w.type = SDL_WINDOWEVENT;
    w.window.windowID = SDL_GetWindowID(window->Handle());
    w.window.event = what;
    SDL_PushEvent(&w);
  };
  push(SDL_WINDOWEVENT_FOCUS_LOST);
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_F11;
  SDL_PushEvent(&key);
  int seenKeys = 0, seenFocus = 0;
  while (window->PollEvent(e)) {
    seenKeys += e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11;
    seenFocus += e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_LOST;
  }
  EXPECT_EQ(seenKeys, 1) << "the input layer gets the key";
  EXPECT_EQ(seenFocus, 1);
  EXPECT_FALSE(window->HasFocus());
  push(SDL_WINDOWEVENT_FOCUS_GAINED);
  while (window->PollEvent(e)) {
  }
  EXPECT_TRUE(window->HasFocus());

  EXPECT_FALSE(window->QuitRequested());
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  while (window->PollEvent(e)) {
  }
  EXPECT_TRUE(window->QuitRequested());
}

TEST(RenderSmoke, FullscreenToggleFillsTheScreenAndComesBack) {
  std::string error;
  WindowConfig cfg;
  cfg.width = 320;
  cfg.height = 200;
  auto window = Window::Open(cfg, error);
  ASSERT_TRUE(window) << error;
  SDL_Event e;
  while (window->PollEvent(e)) {
  }
  EXPECT_EQ(window->DrawableWidth(), 320);
  window->ToggleFullscreen();
  ASSERT_TRUE(window->IsFullscreen());
  SDL_DisplayMode mode;
  ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &mode), 0) << SDL_GetError();
  // The X server applies the change on its own time; wait for it, up to a generous bound.
  for (int i = 0; i < 500 && window->DrawableWidth() != mode.w; ++i) {
    SDL_Delay(10);
    while (window->PollEvent(e)) {
    }
  }
  EXPECT_EQ(window->DrawableWidth(), mode.w);
  EXPECT_EQ(window->DrawableHeight(), mode.h);
  window->ToggleFullscreen();
  EXPECT_FALSE(window->IsFullscreen());
  for (int i = 0; i < 500 && window->DrawableWidth() != 320; ++i) {
    SDL_Delay(10);
    while (window->PollEvent(e)) {
    }
  }
  EXPECT_EQ(window->DrawableWidth(), 320);
}

}  // namespace
}  // namespace engine::render
