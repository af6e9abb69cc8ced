#pragma once
// The OpenGL 3.3 renderer. It owns GPU meshes, materials and textures behind checked handles and
// draws one frame from a SceneDrawList (every camera in depth order, with the sun's shadow map,
// sky, fog, an opaque pass batched into instanced calls and a sorted transparent pass) followed by
// an OverlayList. Frames render into an off-screen target of the requested size, so the last
// frame can always be captured and a window merely shows it with Present().
//
// A GL 3.3 core context must be current (Window or OffscreenContext) while a Renderer exists.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/draw_list.h"
#include "platform/render/draw_plan.h"
#include "platform/render/gl_api.h"
#include "platform/render/image.h"
#include "platform/render/mesh_data.h"
#include "platform/render/mesh_programs.h"
#include "platform/render/overlay.h"
#include "platform/render/slot_pool.h"

namespace engine::render {

/// Sampling of a texture.
struct TextureOptions {
  bool smooth = true;  ///< bilinear (and mipmaps) rather than nearest
  bool repeat = true;  ///< wrap rather than clamp at the edges
  bool mipmaps = true;
};

enum class Antialias {
  Off,
  PostFilter,   ///< an edge-smoothing pass over the 3D picture (cheap on software rendering)
  Multisample,  ///< 4x multisampling where the context offers it, else the post filter
};

/// How the 3D part of a frame is drawn; the UI is always drawn at the full frame size.
struct RenderQuality {
  float scale = 1.0f;  ///< 3D resolution as a fraction of the frame's, 0.25..1
  Antialias antialias = Antialias::PostFilter;
};

/// What the last frame cost.
struct FrameStats {
  uint32_t drawCalls = 0;       ///< every draw call of the frame
  uint32_t sceneDrawCalls = 0;  ///< opaque + transparent instanced calls
  uint32_t shadowDrawCalls = 0;
  uint32_t overlayDrawCalls = 0;
  uint32_t instances = 0;  ///< meshes drawn (all cameras)
  uint32_t culled = 0;
  uint64_t triangles = 0;
  uint32_t stillShadowRenders = 0;       ///< times the still world's shadows were drawn anew
  uint32_t stillShadowFullRenders = 0;   ///< of them, drawn whole rather than in part
  int sceneWidth = 0, sceneHeight = 0;   ///< pixels the 3D part was drawn at
  Antialias antialias = Antialias::Off;  ///< what smoothed it
};

class Renderer {
 public:
  /// Builds the renderer on the current context. Returns null and fills `error` on failure.
  static std::unique_ptr<Renderer> Create(std::string& error);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  /// Uploads a mesh. An empty mesh or one whose indices point past its vertices is refused
  /// (empty handle, `error` filled when given).
  MeshId CreateMesh(const MeshData& mesh, std::string* error = nullptr);
  void DestroyMesh(MeshId id);
  bool IsValid(MeshId id) const { return meshes_.Get(id) != nullptr; }
  /// Mesh-space bounds; empty box for a stale handle.
  Bounds MeshBounds(MeshId id) const;

  MaterialId CreateMaterial(const Material& material);
  /// Changes a material for every draw that uses it; false for a stale handle.
  bool UpdateMaterial(MaterialId id, const Material& material);
  const Material* GetMaterial(MaterialId id) const { return materials_.Get(id); }
  void DestroyMaterial(MaterialId id);

  TextureId CreateTexture(const Image& image, const TextureOptions& options = {});
  /// Loads a PNG/JPG file (at most kMaxImageSize per side). On failure `error` says why and the
  /// handle is a magenta and black checkerboard, so the broken picture shows where it is used.
  TextureId LoadTexture(const std::string& path, std::string& error,
                        const TextureOptions& options = {});
  void DestroyTexture(TextureId id);
  /// Pixel size of a texture; (0, 0) for a stale handle.
  void TextureSize(TextureId id, int& width, int& height) const;

  /// Draws one frame of `width` x `height` pixels into the renderer's frame target.
  void Render(const SceneDrawList& scene, const OverlayList& overlay, int width, int height);
  /// Copies the last frame to the default framebuffer of the current context, scaled to
  /// `width` x `height` (the window's drawable size). The caller swaps buffers afterwards.
  void Present(int width, int height);
  /// Writes the last rendered frame to a PNG. Returns "" or a one-line reason.
  std::string Capture(const std::string& path);
  /// Reads the last frame's pixels (RGBA8, bottom row first). False before the first frame.
  bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height);
  /// True once a frame has been rendered (and not dropped by a change of size).
  bool HasFrame() const { return haveFrame_; }

  /// Keeps a copy of the last frame; false when there is none. With SetKeptFrameAlpha above 0,
  /// later frames get the copy laid over them at that opacity (fading from one scene to the next).
  bool KeepFrame();
  /// 0 (default) to 1: how much of the kept frame covers the frames rendered from now on.
  void SetKeptFrameAlpha(float alpha) { keptAlpha_ = alpha; }

  /// Applies from the next frame.
  void SetQuality(const RenderQuality& quality) { quality_ = quality; }
  const RenderQuality& Quality() const { return quality_; }
  /// Samples a multisampled 3D picture gets here (0: the context offers none).
  int MultisampleLevel() const { return maxSamples_ >= 4 ? 4 : 0; }

  const FrameStats& Stats() const { return stats_; }
  /// Why a mesh shader variant did not compile ("" while all did); its draws are skipped.
  const std::string& ShaderError() const { return meshPrograms_.Error(); }
  /// Mesh shader variants compiled so far (each the first time a draw needed it).
  size_t MeshProgramsCompiled() const { return meshPrograms_.Compiled(); }
  /// Side of the square shadow map in texels.
  static constexpr int kShadowMapSize = 2048;

 private:
  struct GpuMesh {
    GLuint vao = 0, vbo = 0, ebo = 0;
    GLsizei indexCount = 0;
    Bounds bounds;
  };
  struct GpuTexture {
    GLuint name = 0;
    int width = 0, height = 0;
  };
  struct AtlasTexture {
    GLuint name = 0;
    uint64_t lastFrame = 0;
    uint32_t version = 0;  // of the atlas when it was last uploaded
  };
  struct Instance {
    float model[16];
    float normal[9];
    float receive;
  };
  class Resources;

  Renderer() = default;
  bool Init(std::string& error);
  void EnsureTarget(int width, int height);
  void EnsureSceneTarget(int width, int height, int samples);
  void ResolveScene(int width, int height, bool filter);
  void EnsureSmoothTarget();
  /// One full-screen triangle reading `source`: smoothed, or copied with an alpha.
  void DrawScreenPass(GLuint source, bool filter, float alpha = 1.0f);
  void RenderCamera(const SceneDrawList& scene, const CameraView& cam, int width, int height);
  bool EnsureShadowMaps();
  const DrawResources& PlanResources() const;
  bool RenderShadowMap(const SceneDrawList& scene, const CameraView& cam, float aspect,
                       Mat4& lightViewProj, float& texelWorld);
  void DrawSky(const SceneDrawList& scene, const CameraView& cam, float aspect);
  void DrawCasters(const DrawPlan& plan, const Mat4& lightViewProj);
  struct TexelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // x1, y1 past the last texel
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
    /// The smallest rectangle holding both.
    TexelRect Union(const TexelRect& o) const;
    /// Moved by (-dx, -dy) and kept inside a map of `size` texels.
    TexelRect ShiftedBack(int dx, int dy, int size) const;
  };
  /// Where this frame's moving casters (`movingPlan_`) fall in the map.
  TexelRect MovingCastersRect(const Mat4& lightViewProj, float halfSize) const;
  static TexelRect SphereTexels(const Mat4& lightViewProj, Vec3 center, float radiusTexels);
  /// Lists this frame's still casters; true when they differ from the last frame's.
  bool ListStillCasters(const SceneDrawList& scene);
  /// Where the still casters that came, went or moved since the last frame fall in the map.
  TexelRect ChangedStillRect(const Mat4& lightViewProj, float halfSize) const;
  /// Moves the map's texels by (dx, dy): texel (x, y) takes what (x + dx, y + dy) held.
  void ShiftShadowMap(int dx, int dy);
  void SetLocalLights(const SceneDrawList& scene, const CameraView& cam);
  void SetCameraShading(const SceneDrawList& scene, const CameraView& cam, const Mat4& viewProj,
                        const Mat4& lightViewProj, float texelWorld, bool shadows);
  void ApplyCameraShading(MeshProgram& program, const Fog& fog);
  void UploadInstances(const SceneDrawList& scene, const DrawPlan& plan);
  void BindInstances(uint32_t firstInstance, bool withNormals);
  void DrawBatches(const std::vector<DrawBatch>& batches);
  /// Depth only, so the shading pass shades each pixel once rather than for every surface
  /// drawn over it.
  void DrawDepthPrePass(const std::vector<DrawBatch>& batches, const Mat4& viewProj);
  /// The mesh program variant a material needs in the current camera's shading.
  MeshProgram* ProgramFor(const Material& mat);
  void RenderOverlay(const OverlayList& overlay, int width, int height);
  void DrawKeptFrame(int width, int height);
  GLuint AtlasTextureFor(const FontAtlas& atlas);

  SlotPool<GpuMesh, MeshTag> meshes_;
  SlotPool<Material, MaterialTag> materials_;
  SlotPool<GpuTexture, TextureTag> textures_;
  std::unordered_map<uint32_t, AtlasTexture> atlasTextures_;

  MeshPrograms meshPrograms_;
  GLuint shadowProgram_ = 0, depthProgram_ = 0, skyProgram_ = 0, overlayProgram_ = 0;
  GLuint instanceBuffer_ = 0;
  size_t instanceCapacity_ = 0;
  GLuint overlayVao_ = 0, overlayVbo_ = 0, overlayEbo_ = 0;
  size_t overlayVboCapacity_ = 0, overlayEboCapacity_ = 0;
  GLuint emptyVao_ = 0;
  GLuint whiteTexture_ = 0;
  // The sun's shadow map: the still world, kept while the light, its depth range and the still
  // casters stay the same, with the moving casters drawn into it. The spare takes the kept
  // texels when the shadowed square steps.
  GLuint shadowFbo_ = 0, shadowMap_ = 0;
  GLuint spareFbo_ = 0, spareMap_ = 0;
  Image mipScratch_[2];  // the mipmap levels a texture upload halves down
  enum class MapState { None, Made, Refused } shadowMaps_ = MapState::None;
  bool shadowValid_ = false;
  uint64_t shadowKey_ = 0;
  long squareX_ = 0, squareY_ = 0;  // where the shadowed square lies, in steps
  float depthCenter_ = 0;           // the middle of the map's depth range, along the light
  TexelRect movingRect_;            // where last frame's moving casters were drawn
  uint64_t movingKey_ = 0;          // a hash of their meshes and matrices
  struct StillCaster {
    uint64_t mesh = 0, model = 0;  // the mesh and a hash of its matrix
    Vec3 center;
    float radius = 0;
  };
  std::vector<StillCaster> stillCasters_, lastStillCasters_;  // sorted by mesh and matrix
  GLuint frameFbo_ = 0, frameColor_ = 0, frameDepth_ = 0;
  int frameWidth_ = 0, frameHeight_ = 0;
  // The 3D picture when it is drawn smaller than the frame or smoothed: drawn here (into the
  // multisampled buffers first when multisampling), then scaled and filtered into the frame.
  GLuint sceneFbo_ = 0, sceneColor_ = 0, sceneDepth_ = 0;
  GLuint msaaFbo_ = 0, msaaColor_ = 0, msaaDepth_ = 0;
  int sceneWidth_ = 0, sceneHeight_ = 0, sceneSamples_ = -1;
  // The smoothed 3D picture at its own size, when it is then scaled up to the frame.
  GLuint smoothFbo_ = 0, smoothColor_ = 0;
  int smoothWidth_ = 0, smoothHeight_ = 0;
  GLuint targetFbo_ = 0;  // where cameras draw this frame
  GLuint filterProgram_ = 0, copyProgram_ = 0;
  GLint filterTexel_ = -1, filterImage_ = -1, copyImage_ = -1, copyAlpha_ = -1;
  // A copy of an earlier frame laid over the new ones while a scene change fades in.
  GLuint keptFbo_ = 0, keptColor_ = 0;
  int keptWidth_ = 0, keptHeight_ = 0;
  float keptAlpha_ = 0;
  GLint maxSamples_ = 0;
  RenderQuality quality_;
  bool haveFrame_ = false;
  uint64_t frameNumber_ = 0;

  // What the camera being drawn gives every mesh program; a program takes it over when the
  // first draw of the camera uses it (each program keeps its own uniforms).
  struct CameraShading {
    uint64_t stamp = 0;
    uint32_t features = 0;  // the camera's share of the mesh features
    Mat4 viewProj, lightViewProj;
    float normalOffset = 0, shadowStrength = 0, wetness = 0, snow = 0;
    Vec3 toLight, cameraPos;
    Color lightColor, ambientSky, ambientGround, skyTop, skyHorizon, skyBottom;
    int lightCount = 0;
    float lightPos[kMaxLocalLights * 4] = {}, lightDir[kMaxLocalLights * 4] = {},
                                     lightColors[kMaxLocalLights * 4] = {};
  } shading_;
  uint64_t cameraStamp_ = 0;
  GLint shadowViewProj_ = -1, depthViewProj_ = -1;
  struct SkyUniforms {
    GLint right, up, forward, gradient, top, horizon, bottom;
  } su_{};
  GLint overlayScreen_ = -1, overlayImage_ = -1, overlayAtlas_ = -1, overlayImageUsed_ = -1,
        overlayAtlasUsed_ = -1;

  // Per-frame scratch, kept for its capacity.
  std::vector<uint32_t> cameraOrder_;
  DrawPlan plan_;
  DrawPlan shadowPlan_, movingPlan_;
  struct LightPick {
    float score;
    uint32_t index;
  };
  std::vector<LightPick> lightPicks_;
  std::vector<Instance> instances_;
  std::vector<uint8_t> capture_;
  std::unique_ptr<Resources> resources_;
  const SceneDrawList* scene_ = nullptr;
  FrameStats stats_;
};

}  // namespace engine::render
