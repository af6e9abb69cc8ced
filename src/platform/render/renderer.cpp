/*
 * Draws a scene's cameras and a 2D overlay with OpenGL into an offscreen frame, which Present,
 * ReadPixels and KeepFrame then read. Render sorts the cameras, draws them straight into the frame
 * or through a scaled or antialiased scene target, resolves that target, and puts the overlay on
 * top. For a camera, a plan of batches is made, its instances are uploaded, and depth, shading,
 * sky and transparent passes follow in that order. Meshes, materials and textures live in pools
 * looked up by id at draw time. The passes share GL state, so several rely on what the one before
 * left set, and a current GL context is needed throughout.
 */
#include "platform/render/renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/render/shaders.h"

namespace engine::render {
namespace {

// With a buffer bound, GL takes a byte offset into it through a pointer parameter; this makes that
// cast.
void* Offset(size_t bytes) {
  return reinterpret_cast<void*>(bytes);
}

void SetColor3(GLint loc, Color c, float scale = 1.0f) {
  gl::Uniform3f(loc, c.r * scale, c.g * scale, c.b * scale);
}

// Switches back-face culling to `on` unless `current` already says it is.
void CullBackFaces(bool on, bool& current) {
  if (on == current) return;
  current = on;
  if (on)
    gl::Enable(GL_CULL_FACE);
  else
    gl::Disable(GL_CULL_FACE);
}

// (Re)allocates `texture` as an RGBA8 picture of the given size, sampled filtered and clamped,
// and makes it the colour of `fbo` (left bound).
void AttachColorTexture(GLuint fbo, GLuint texture, int width, int height) {
  gl::BindTexture(GL_TEXTURE_2D, texture);
  gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // A texture's default minifying filter expects mipmaps, and with a single level it would count
  // as incomplete, so the filter has to be set.
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  gl::BindFramebuffer(GL_FRAMEBUFFER, fbo);
  gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
}

}  // namespace

// Lets the planner see our pools without knowing about GL.
class Renderer::Resources : public DrawResources {
 public:
  // Keeps a reference to the renderer that owns it, so it must not outlive that renderer.
  explicit Resources(const Renderer& r) : r_(r) {}
  // False means an id no longer resolves, and the outputs are then untouched. The draw passes
  // dereference a batch's mesh and material directly, so they depend on batches holding ids that
  // resolve.
  bool Describe(MeshId mesh, MaterialId material, bool& transparent,
                Bounds& bounds) const override {
    const GpuMesh* m = r_.meshes_.Get(mesh);
    const Material* mat = r_.materials_.Get(material);
    if (!m || !mat) return false;
    transparent = mat->transparent;
    bounds = m->bounds;
    return true;
  }

 private:
  const Renderer& r_;
};

// The loaded function pointers stand for a context here. If Init fails, the half-built renderer is
// destroyed on return and its destructor frees what had been made.
std::unique_ptr<Renderer> Renderer::Create(std::string& error) {
  if (!gl::GetString) {
    error = "no OpenGL context: functions not loaded";
    return nullptr;
  }
  std::unique_ptr<Renderer> r(new Renderer());
  if (!r->Init(error)) return nullptr;
  return r;
}

// Stops at the first failure with the reason in `error` and leaves clean-up to the destructor. The
// programs come first because the uniform lookups below need them linked.
bool Renderer::Init(std::string& error) {
  resources_ = std::make_unique<Resources>(*this);
  // Mesh programs are compiled when a draw first needs one (see mesh_programs.h).
  shadowProgram_ = BuildProgram(kShadowVertexShader, kShadowFragmentShader, "shadow", error);
  if (!shadowProgram_) return false;
  depthProgram_ = BuildProgram(kDepthVertexShader, kShadowFragmentShader, "depth", error);
  if (!depthProgram_) return false;
  skyProgram_ = BuildProgram(kSkyVertexShader, kSkyFragmentShader, "sky", error);
  if (!skyProgram_) return false;
  overlayProgram_ = BuildProgram(kOverlayVertexShader, kOverlayFragmentShader, "overlay", error);
  if (!overlayProgram_) return false;
  filterProgram_ = BuildProgram(kResolveVertexShader, kFilterFragmentShader, "filter", error);
  if (!filterProgram_) return false;
  copyProgram_ = BuildProgram(kResolveVertexShader, kCopyFragmentShader, "copy", error);
  if (!copyProgram_) return false;
  filterTexel_ = gl::GetUniformLocation(filterProgram_, "uTexel");
  filterImage_ = gl::GetUniformLocation(filterProgram_, "uImage");
  copyImage_ = gl::GetUniformLocation(copyProgram_, "uImage");
  copyAlpha_ = gl::GetUniformLocation(copyProgram_, "uAlpha");
  // EnsureSceneTarget sets this to 0 later if the driver refuses the multisampled buffers.
  gl::GetIntegerv(GL_MAX_SAMPLES, &maxSamples_);

  auto u = [](GLuint p, const char* n) { return gl::GetUniformLocation(p, n); };
  shadowViewProj_ = u(shadowProgram_, "uLightViewProj");
  depthViewProj_ = u(depthProgram_, "uViewProj");
  GLuint p = skyProgram_;
  su_ = {u(p, "uRight"), u(p, "uUp"),      u(p, "uForward"), u(p, "uGradient"),
         u(p, "uTop"),   u(p, "uHorizon"), u(p, "uBottom")};
  overlayScreen_ = u(overlayProgram_, "uScreen");
  overlayImage_ = u(overlayProgram_, "uImage");
  overlayAtlas_ = u(overlayProgram_, "uAtlas");
  overlayImageUsed_ = u(overlayProgram_, "uImageUsed");
  overlayAtlasUsed_ = u(overlayProgram_, "uAtlasUsed");

  gl::GenBuffers(1, &instanceBuffer_);
  // The full-screen passes draw three vertices without attributes, but a core profile still wants
  // a vertex array bound for a draw.
  gl::GenVertexArrays(1, &emptyVao_);

  gl::GenVertexArrays(1, &overlayVao_);
  gl::GenBuffers(1, &overlayVbo_);
  gl::GenBuffers(1, &overlayEbo_);
  // The vertex array records the element buffer bound while it is active, and each attribute
  // pointer records the current array buffer. Both must therefore be bound after this line and
  // before the pointers are set.
  gl::BindVertexArray(overlayVao_);
  gl::BindBuffer(GL_ARRAY_BUFFER, overlayVbo_);
  gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, overlayEbo_);
  // Locations 0 to 3 carry position, texture coordinates, colour and mode. They are fixed numbers
  // and have to agree with the inputs of the overlay's vertex shader.
  const GLsizei stride = sizeof(OverlayVertex);
  gl::EnableVertexAttribArray(0);
  gl::VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(OverlayVertex, x)));
  gl::EnableVertexAttribArray(1);
  gl::VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(OverlayVertex, u)));
  gl::EnableVertexAttribArray(2);
  gl::VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(OverlayVertex, r)));
  gl::EnableVertexAttribArray(3);
  gl::VertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(OverlayVertex, mode)));
  gl::BindVertexArray(0);

  const uint8_t white[4] = {255, 255, 255, 255};
  // One white texel, bound wherever a batch or material has no texture of its own, so that the
  // sampler always has a complete texture behind it.
  gl::GenTextures(1, &whiteTexture_);
  gl::BindTexture(GL_TEXTURE_2D, whiteTexture_);
  gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

  // GL keeps errors until they are read, so one raised by earlier calls on this context would also
  // be reported here.
  if (GLenum e = gl::GetError(); e != GL_NO_ERROR) {
    error = "OpenGL error " + std::to_string(e) + " while setting up the renderer";
    return false;
  }
  return true;
}

// Needs the context still current. Without loaded functions there is nothing to free, because
// Create returns before making any GL object.
Renderer::~Renderer() {
  if (!gl::DeleteProgram) return;
  meshes_.ForEach([](GpuMesh& m) {
    gl::DeleteVertexArrays(1, &m.vao);
    gl::DeleteBuffers(1, &m.vbo);
    gl::DeleteBuffers(1, &m.ebo);
  });
  textures_.ForEach([](GpuTexture& t) { gl::DeleteTextures(1, &t.name); });
  for (auto& [serial, t] : atlasTextures_) gl::DeleteTextures(1, &t.name);
  for (GLuint prog :
       {shadowProgram_, depthProgram_, skyProgram_, overlayProgram_, filterProgram_, copyProgram_})
    if (prog) gl::DeleteProgram(prog);
  // GL ignores the name 0 when deleting, so targets that were never needed take no test. The
  // counts below are literals and must follow the array lengths.
  GLuint buffers[] = {instanceBuffer_, overlayVbo_, overlayEbo_};
  gl::DeleteBuffers(3, buffers);
  GLuint vaos[] = {overlayVao_, emptyVao_};
  gl::DeleteVertexArrays(2, vaos);
  GLuint textures[] = {whiteTexture_, shadowMap_, spareMap_,   frameColor_,
                       sceneColor_,   keptColor_, smoothColor_};
  gl::DeleteTextures(7, textures);
  GLuint renderbuffers[] = {frameDepth_, sceneDepth_, msaaColor_, msaaDepth_};
  gl::DeleteRenderbuffers(4, renderbuffers);
  GLuint fbos[] = {shadowFbo_, spareFbo_, frameFbo_, sceneFbo_, msaaFbo_, keptFbo_, smoothFbo_};
  gl::DeleteFramebuffers(7, fbos);
}

// The checks run before the first GL object is made, so a refused mesh leaves nothing to free.
// `error` may be null. GL copies the arrays, and the caller can drop the MeshData afterwards.
MeshId Renderer::CreateMesh(const MeshData& mesh, std::string* error) {
  auto fail = [&](const char* why) {
    if (error) *error = why;
    return MeshId{};
  };
  if (mesh.vertices.empty() || mesh.indices.empty() || mesh.indices.size() % 3 != 0)
    return fail("mesh has no triangles");
  // GL does not report an index beyond the vertex buffer; the draw would just read outside it.
  for (uint32_t i : mesh.indices)
    if (i >= mesh.vertices.size()) return fail("mesh index past its vertices");
  GpuMesh g;
  g.bounds = mesh.ComputeBounds();
  g.indexCount = static_cast<GLsizei>(mesh.indices.size());
  gl::GenVertexArrays(1, &g.vao);
  gl::GenBuffers(1, &g.vbo);
  gl::GenBuffers(1, &g.ebo);
  gl::BindVertexArray(g.vao);
  gl::BindBuffer(GL_ARRAY_BUFFER, g.vbo);
  gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(Vertex)),
                 mesh.vertices.data(), GL_STATIC_DRAW);
  // Bound while the mesh's vertex array is active, which stores it, so the draw passes need only
  // bind the vertex array.
  gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
  gl::BufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
  const GLsizei stride = sizeof(Vertex);
  gl::EnableVertexAttribArray(kAttribPosition);
  gl::VertexAttribPointer(kAttribPosition, 3, GL_FLOAT, GL_FALSE, stride,
                          Offset(offsetof(Vertex, position)));
  gl::EnableVertexAttribArray(kAttribNormal);
  gl::VertexAttribPointer(kAttribNormal, 3, GL_FLOAT, GL_FALSE, stride,
                          Offset(offsetof(Vertex, normal)));
  gl::EnableVertexAttribArray(kAttribUv);
  gl::VertexAttribPointer(kAttribUv, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(Vertex, uv)));
  gl::EnableVertexAttribArray(kAttribColor);
  // GL_TRUE maps the bytes 0 to 255 onto 0.0 to 1.0 for the shader.
  gl::VertexAttribPointer(kAttribColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          Offset(offsetof(Vertex, color)));
  // Instance attributes read the shared instance buffer; their offsets are set per batch.
  for (GLuint a = kAttribModel0; a <= kAttribReceive; ++a) {
    gl::EnableVertexAttribArray(a);
    // A divisor of 1 advances these attributes once per instance instead of once per vertex.
    gl::VertexAttribDivisor(a, 1);
  }
  // Unbound so that a later element buffer binding does not replace the one this mesh recorded.
  gl::BindVertexArray(0);
  return meshes_.Add(g);
}

// An unknown or already removed id does nothing. Remove hands back the record, which is the last
// place the GL names are held.
void Renderer::DestroyMesh(MeshId id) {
  GpuMesh m;
  if (!meshes_.Remove(id, m)) return;
  gl::DeleteVertexArrays(1, &m.vao);
  gl::DeleteBuffers(1, &m.vbo);
  gl::DeleteBuffers(1, &m.ebo);
}

Bounds Renderer::MeshBounds(MeshId id) const {
  const GpuMesh* m = meshes_.Get(id);
  return m ? m->bounds : Bounds{};
}

MaterialId Renderer::CreateMaterial(const Material& m) {
  return materials_.Add(m);
}

// Replaces the values behind an existing id, so draws naming that id pick up the change without
// being touched. False means the id no longer resolves.
bool Renderer::UpdateMaterial(MaterialId id, const Material& m) {
  Material* cur = materials_.Get(id);
  if (!cur) return false;
  *cur = m;
  return true;
}

// A material holds no GL objects. The textures it names stay alive until DestroyTexture.
void Renderer::DestroyMaterial(MaterialId id) {
  Material m;
  materials_.Remove(id, m);
}

// Returns an empty id, before any GL call, unless the pixel array holds exactly width * height * 4
// bytes. GL reads that many bytes whatever the array's length. The product is taken in size_t so
// that it cannot overflow int.
TextureId Renderer::CreateTexture(const Image& image, const TextureOptions& o) {
  if (image.width <= 0 || image.height <= 0 || image.width > kMaxImageSize ||
      image.height > kMaxImageSize ||
      image.rgba.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4)
    return {};
  GpuTexture t;
  t.width = image.width;
  t.height = image.height;
  gl::GenTextures(1, &t.name);
  gl::BindTexture(GL_TEXTURE_2D, t.name);
  gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, image.rgba.data());
  GLint wrap = o.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  GLint mag = o.smooth ? GL_LINEAR : GL_NEAREST;
  // A mipmap filter is chosen only when levels will be uploaded, since a texture filtered by
  // mipmaps but lacking them is incomplete.
  GLint min = o.mipmaps ? (o.smooth ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST) : mag;
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
  // The levels are made here rather than by glGenerateMipmap: the software rasteriser does that
  // with built-in shaders it compiles again at every start, half a second for a level's textures.
  if (o.mipmaps) {
    // GL wants the chain complete down to 1 x 1. Level 1 is halved from the image into scratch
    // slot 1, level 2 from slot 1 into slot 0, and so on: the two slots alternate, so a level is
    // never written over its own source.
    const Image* from = &image;
    for (int level = 1; from->width > 1 || from->height > 1; ++level) {
      Image& next = mipScratch_[level % 2];
      HalveImage(*from, next);
      gl::TexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, next.width, next.height, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, next.rgba.data());
      from = &next;
    }
  }
  return textures_.Add(t);
}

// On a failed load this still returns a texture, a checkerboard that shows up in the scene. The
// message in `error` is what tells the caller that the file was not read.
TextureId Renderer::LoadTexture(const std::string& path, std::string& error,
                                const TextureOptions& options) {
  Image img;
  error = LoadImageFile(path, img);
  if (error.empty()) return CreateTexture(img, options);
  Image placeholder;
  placeholder.width = placeholder.height = 8;
  placeholder.rgba.resize(8 * 8 * 4);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      uint8_t* p = placeholder.rgba.data() + (y * 8 + x) * 4;
      // Whole-number division makes squares of 2 x 2 pixels: (0, 0) gives 0 and is magenta, (2, 0)
      // gives 1 and is black, (2, 2) gives 2 and is magenta again.
      const bool magenta = ((x / 2) + (y / 2)) % 2 == 0;
      p[0] = p[2] = magenta ? 255 : 0;
      p[1] = 0;
      p[3] = 255;
    }
  // Keeps the caller's wrapping but turns smoothing and mipmaps off, so the squares stay
  // hard-edged and do not blur together in the distance.
  TextureOptions nearest = options;
  nearest.smooth = false;
  nearest.mipmaps = false;
  return CreateTexture(placeholder, nearest);
}

void Renderer::DestroyTexture(TextureId id) {
  GpuTexture t;
  if (textures_.Remove(id, t)) gl::DeleteTextures(1, &t.name);
}

// Gives 0 x 0 for an id that does not resolve.
void Renderer::TextureSize(TextureId id, int& w, int& h) const {
  const GpuTexture* t = textures_.Get(id);
  w = t ? t->width : 0;
  h = t ? t->height : 0;
}

// The GL names are made once and kept; a new size just reallocates their storage. With an
// unchanged size the call returns at once, so Render can make it every frame.
void Renderer::EnsureTarget(int width, int height) {
  if (frameFbo_ && width == frameWidth_ && height == frameHeight_) return;
  if (!frameFbo_) {
    gl::GenFramebuffers(1, &frameFbo_);
    gl::GenTextures(1, &frameColor_);
    gl::GenRenderbuffers(1, &frameDepth_);
  }
  frameWidth_ = width;
  frameHeight_ = height;
  gl::BindTexture(GL_TEXTURE_2D, frameColor_);
  gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // Shown pixel for pixel; a window resized since the frame was drawn gets it stretched once.
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  gl::BindRenderbuffer(GL_RENDERBUFFER, frameDepth_);
  gl::RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  gl::BindFramebuffer(GL_FRAMEBUFFER, frameFbo_);
  gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, frameColor_, 0);
  gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, frameDepth_);
  // The new storage has undefined contents, so the frame counts as missing until Render finishes
  // one.
  haveFrame_ = false;
}

// Sizes the 3D picture's own target. `samples` of 0 means plain rendering into sceneFbo_; above 0,
// drawing goes to msaaFbo_ and sceneFbo_ becomes the target it is resolved into, which is why the
// plain one is set up in both cases.
void Renderer::EnsureSceneTarget(int width, int height, int samples) {
  if (sceneFbo_ && width == sceneWidth_ && height == sceneHeight_ && samples == sceneSamples_)
    return;
  if (!sceneFbo_) {
    gl::GenFramebuffers(1, &sceneFbo_);
    gl::GenTextures(1, &sceneColor_);
    gl::GenRenderbuffers(1, &sceneDepth_);
  }
  sceneWidth_ = width;
  sceneHeight_ = height;
  sceneSamples_ = samples;
  gl::BindRenderbuffer(GL_RENDERBUFFER, sceneDepth_);
  gl::RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  AttachColorTexture(sceneFbo_, sceneColor_, width, height);
  gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth_);
  if (samples > 0) {
    if (!msaaFbo_) {
      gl::GenFramebuffers(1, &msaaFbo_);
      gl::GenRenderbuffers(1, &msaaColor_);
      gl::GenRenderbuffers(1, &msaaDepth_);
    }
    gl::BindRenderbuffer(GL_RENDERBUFFER, msaaColor_);
    gl::RenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
    gl::BindRenderbuffer(GL_RENDERBUFFER, msaaDepth_);
    gl::RenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width,
                                       height);
    gl::BindFramebuffer(GL_FRAMEBUFFER, msaaFbo_);
    gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaaColor_);
    gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msaaDepth_);
    // A driver may refuse this sample count. Setting maxSamples_ to 0 is the signal Render checks
    // right after the call, and it then asks again with 0 samples.
    if (gl::CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) maxSamples_ = 0;
  }
}

// Follows the scene target's size, so EnsureSceneTarget has to run first in a frame.
void Renderer::EnsureSmoothTarget() {
  if (smoothFbo_ && smoothWidth_ == sceneWidth_ && smoothHeight_ == sceneHeight_) return;
  if (!smoothFbo_) {
    gl::GenFramebuffers(1, &smoothFbo_);
    gl::GenTextures(1, &smoothColor_);
  }
  smoothWidth_ = sceneWidth_;
  smoothHeight_ = sceneHeight_;
  AttachColorTexture(smoothFbo_, smoothColor_, smoothWidth_, smoothHeight_);
}

// Covers the bound framebuffer's viewport with one triangle; the caller sets the framebuffer,
// viewport and blending beforehand. `alpha` is used by the copy program only and shows only with
// blending on.
void Renderer::DrawScreenPass(GLuint source, bool filter, float alpha) {
  if (filter) {
    gl::UseProgram(filterProgram_);
    gl::Uniform1i(filterImage_, 0);
    // The step is one texel of the scene target, so filtering assumes that `source` has that
    // target's size.
    gl::Uniform2f(filterTexel_, 1.0f / static_cast<float>(sceneWidth_),
                  1.0f / static_cast<float>(sceneHeight_));
  } else {
    gl::UseProgram(copyProgram_);
    gl::Uniform1i(copyImage_, 0);
    gl::Uniform1f(copyAlpha_, alpha);
  }
  gl::ActiveTexture(GL_TEXTURE0);
  gl::BindTexture(GL_TEXTURE_2D, source);
  gl::BindVertexArray(emptyVao_);
  gl::DrawArrays(GL_TRIANGLES, 0, 3);
}

// Brings the 3D picture into the frame at `width` x `height` and leaves frameFbo_ bound for the
// overlay.
void Renderer::ResolveScene(int width, int height, bool filter) {
  if (sceneSamples_ > 0) {
    gl::BindFramebuffer(GL_READ_FRAMEBUFFER, msaaFbo_);
    gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, sceneFbo_);
    // Averages the samples into the plain texture, which the passes below can then sample. GL
    // demands equal source and destination sizes for a multisampled blit, so scaling has to wait
    // for a later pass.
    gl::BlitFramebuffer(0, 0, sceneWidth_, sceneHeight_, 0, 0, sceneWidth_, sceneHeight_,
                        GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
  gl::Disable(GL_SCISSOR_TEST);
  gl::Disable(GL_DEPTH_TEST);
  gl::Disable(GL_BLEND);
  gl::Disable(GL_CULL_FACE);
  gl::DepthMask(GL_FALSE);
  GLuint source = sceneColor_;
  // For a 960 x 540 scene in a 1920 x 1080 frame, smoothing first touches a quarter of the pixels.
  // At equal sizes this block is skipped and the filter writes straight into the frame.
  if (filter && (sceneWidth_ < width || sceneHeight_ < height)) {
    // The smoothing takes several lookups a pixel: done at the 3D picture's own size when that
    // is below the frame's, then scaled up with one filtered lookup a pixel.
    EnsureSmoothTarget();
    gl::BindFramebuffer(GL_FRAMEBUFFER, smoothFbo_);
    gl::Viewport(0, 0, sceneWidth_, sceneHeight_);
    DrawScreenPass(sceneColor_, true);
    ++stats_.sceneDrawCalls;
    source = smoothColor_;
    filter = false;
  }
  gl::BindFramebuffer(GL_FRAMEBUFFER, frameFbo_);
  gl::Viewport(0, 0, width, height);
  DrawScreenPass(source, filter);
  ++stats_.sceneDrawCalls;
  // Depth writes come back on because clearing depth obeys this mask.
  gl::DepthMask(GL_TRUE);
}

namespace {

// Cameras that see no layer and clear to a colour (the menus' stand-in camera) make no 3D
// picture: there is nothing to draw smaller or smooth.
bool OnlyClears(const SceneDrawList& scene) {
  // An empty camera list also returns true and takes the direct route. A sky counts as a picture,
  // even for a camera that sees no layer.
  for (const CameraView& c : scene.cameras)
    if (c.cullingMask != 0 || c.clearFlags == ClearFlags::Sky) return false;
  return true;
}

}  // namespace

// Draws one complete frame offscreen; nothing reaches the window until Present. The steps are
// order-bound: targets, cameras by depth, resolve, overlay, then the kept frame on top.
void Renderer::Render(const SceneDrawList& scene, const OverlayList& overlay, int width,
                      int height) {
  // A minimised window can report a size of 0, which would leave the framebuffer incomplete.
  width = std::clamp(width, 1, 16384);
  height = std::clamp(height, 1, 16384);
  stats_ = {};
  ++frameNumber_;
  // DrawBatches reads the fog through this pointer. It refers to the caller's list and is
  // therefore reset to null before the call ends.
  scene_ = &scene;
  EnsureTarget(width, height);
  // The 3D part goes through its own target when it is drawn smaller or smoothed.
  const float scale = std::clamp(quality_.scale, 0.25f, 1.0f);
  Antialias aa = quality_.antialias;
  if (aa == Antialias::Multisample && MultisampleLevel() == 0) aa = Antialias::PostFilter;
  // A scale of 0.999 or more counts as full size, so rounding in a setting does not cost an extra
  // target and copy.
  const bool indirect = !OnlyClears(scene) && (scale < 0.999f || aa != Antialias::Off);
  gl::BindFramebuffer(GL_FRAMEBUFFER, frameFbo_);
  gl::Viewport(0, 0, width, height);
  gl::Disable(GL_SCISSOR_TEST);
  // Clearing obeys the scissor and the write masks, so anything left over from earlier work is
  // undone before the clear.
  gl::ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  gl::DepthMask(GL_TRUE);
  gl::ClearColor(0, 0, 0, 1);
  gl::ClearDepth(1.0);
  // Through its own target, the 3D picture is copied over every pixel of the frame later.
  if (!indirect) gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  int sw = width, sh = height;
  targetFbo_ = frameFbo_;
  if (indirect) {
    // Rounded rather than cut off: 1366 * 0.75 = 1024.5 becomes 1025. The lower bound of 1 covers
    // very small frames.
    sw = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * scale)));
    sh = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * scale)));
    const int samples = aa == Antialias::Multisample ? MultisampleLevel() : 0;
    EnsureSceneTarget(sw, sh, samples);
    if (samples > 0 && maxSamples_ == 0) {  // the multisampled buffers were refused
      aa = Antialias::PostFilter;
      // The sample count now differs from the stored one, so this second call does not return
      // early and records 0 samples.
      EnsureSceneTarget(sw, sh, 0);
    }
    targetFbo_ = sceneSamples_ > 0 ? msaaFbo_ : sceneFbo_;
    gl::BindFramebuffer(GL_FRAMEBUFFER, targetFbo_);
    gl::Viewport(0, 0, sw, sh);
    gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  // The figures report what was really used, after fallbacks, and may differ from the quality
  // settings.
  stats_.sceneWidth = sw;
  stats_.sceneHeight = sh;
  stats_.antialias = aa;

  cameraOrder_.clear();
  for (uint32_t i = 0; i < scene.cameras.size(); ++i) cameraOrder_.push_back(i);
  // Insertion sort: stable like the cameras' depth order needs, and unlike std::stable_sort it
  // takes no temporary buffer from the heap each frame.
  for (size_t i = 1; i < cameraOrder_.size(); ++i) {
    uint32_t c = cameraOrder_[i];
    size_t j = i;
    // The strict comparison keeps equal depths in list order. Depths {1, 0, 1} give the order 1,
    // 0, 2: camera 1 moves ahead of camera 0, and camera 2 stays behind its equal.
    for (; j > 0 && scene.cameras[cameraOrder_[j - 1]].depth > scene.cameras[c].depth; --j)
      cameraOrder_[j] = cameraOrder_[j - 1];
    cameraOrder_[j] = c;
  }
  // Later cameras draw over earlier ones in the same target.
  for (uint32_t i : cameraOrder_) RenderCamera(scene, scene.cameras[i], sw, sh);
  if (indirect) ResolveScene(width, height, aa == Antialias::PostFilter);

  // Drawn after the resolve and at the frame's full size, so text stays sharp when the 3D part is
  // scaled down.
  RenderOverlay(overlay, width, height);
  if (keptAlpha_ > 0) DrawKeptFrame(width, height);
  // Summed last because the resolve, the overlay and the kept frame add to these counters too.
  stats_.drawCalls = stats_.sceneDrawCalls + stats_.shadowDrawCalls + stats_.overlayDrawCalls;
  haveFrame_ = true;
  scene_ = nullptr;

  // Font atlases nobody drew with for a while go; their fonts may have dropped them already.
  for (auto it = atlasTextures_.begin(); it != atlasTextures_.end();) {
    // 600 frames are about ten seconds at 60 frames a second. erase returns the following entry,
    // so the iterator is advanced only in the other branch.
    if (frameNumber_ - it->second.lastFrame > 600) {
      gl::DeleteTextures(1, &it->second.name);
      it = atlasTextures_.erase(it);
    } else {
      ++it;
    }
  }
}

// Writes the per-instance data in plan order, so a batch is a contiguous run starting at its
// firstInstance. With order {5, 2, 7}, a batch whose first instance is 1 begins with draw 2. The
// buffer is shared and the next upload replaces its contents.
void Renderer::UploadInstances(const SceneDrawList& scene, const DrawPlan& plan) {
  instances_.resize(plan.order.size());
  for (size_t k = 0; k < plan.order.size(); ++k) {
    const MeshDraw& d = scene.draws[plan.order[k]];
    Instance& inst = instances_[k];
    std::memcpy(inst.model, d.model.m, sizeof inst.model);
    // Normals get a matrix of their own because an uneven scale in the model matrix would tilt
    // them off the surface.
    NormalMatrix(d.model, inst.normal);
    inst.receive = d.receiveShadows ? 1.0f : 0.0f;
  }
  gl::BindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  size_t bytes = instances_.size() * sizeof(Instance);
  if (bytes > instanceCapacity_) {
    // Growing to at least double keeps a slowly filling scene from needing a larger buffer each
    // frame: from 1000 bytes, a need of 1100 gives 2000.
    instanceCapacity_ = std::max(bytes, instanceCapacity_ * 2);
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr,
                   GL_STREAM_DRAW);
  } else {
    // Orphan the storage so the driver need not wait for the previous pass.
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr,
                   GL_STREAM_DRAW);
  }
  if (bytes)
    gl::BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances_.data());
}

// Points the bound vertex array's instance attributes at the batch starting with `first`. The draw
// calls used here always count instances from 0, so the start has to go into the offsets. The
// mesh's vertex array must be bound first, as it is what stores them.
void Renderer::BindInstances(uint32_t first, bool withNormals) {
  gl::BindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  const GLsizei stride = sizeof(Instance);
  const size_t base = static_cast<size_t>(first) * sizeof(Instance);
  // A matrix attribute takes one location per column, so the model matrix is four attributes of 4
  // floats, 16 bytes apart.
  for (GLuint c = 0; c < 4; ++c) {
    gl::VertexAttribPointer(kAttribModel0 + c, 4, GL_FLOAT, GL_FALSE, stride,
                            Offset(base + offsetof(Instance, model) + c * 4 * sizeof(float)));
  }
  // The depth pass needs positions alone and skips four pointer calls per batch.
  if (!withNormals) return;
  for (GLuint c = 0; c < 3; ++c) {
    gl::VertexAttribPointer(kAttribNormal0 + c, 3, GL_FLOAT, GL_FALSE, stride,
                            Offset(base + offsetof(Instance, normal) + c * 3 * sizeof(float)));
  }
  gl::VertexAttribPointer(kAttribReceive, 1, GL_FLOAT, GL_FALSE, stride,
                          Offset(base + offsetof(Instance, receive)));
}

const DrawResources& Renderer::PlanResources() const {
  return *resources_;
}

// Packs the chosen lights into three arrays of four floats per light, the layout
// ApplyCameraShading uploads. Slots beyond lightCount may hold an earlier camera's lights and are
// not sent.
void Renderer::SetLocalLights(const SceneDrawList& scene, const CameraView& cam) {
  // The lights nearest the camera (counting their reach) win the few slots the shader has.
  lightPicks_.clear();
  for (uint32_t i = 0; i < scene.lights.size(); ++i) {
    const LocalLight& l = scene.lights[i];
    // Skips lights that add nothing, and keeps a range of 0 out of the division 1 / range below.
    if (l.range <= 0 || l.intensity <= 0) continue;
    // Distance to the edge of the light's reach, negative when the camera is inside it. A light 30
    // away with range 25 scores 5 and beats one 12 away with range 2, which scores 10.
    float score = (l.position - cam.position).Length() - l.range;
    lightPicks_.push_back({score, i});
  }
  const size_t n = std::min(lightPicks_.size(), kMaxLocalLights);
  // Only the first n places need sorting; the rest stay in no particular order and are ignored.
  std::partial_sort(lightPicks_.begin(), lightPicks_.begin() + static_cast<long>(n),
                    lightPicks_.end(),
                    [](const LightPick& a, const LightPick& b) { return a.score < b.score; });
  float* pos = shading_.lightPos;
  float* dir = shading_.lightDir;
  float* col = shading_.lightColors;
  for (size_t k = 0; k < n; ++k) {
    const LocalLight& l = scene.lights[lightPicks_[k].index];
    // A zero vector has no direction to normalise, so forward stands in for it.
    Vec3 d = l.direction.SqrLength() > 1e-8f ? l.direction.Normalized() : Vec3::Forward();
    float half = std::clamp(l.spotAngle, 0.0f, 179.0f) * 0.5f * kDeg2Rad;
    bool spot = l.spotAngle > 0;
    // The edge of the cone fades over its outer fifth: a ramp from 0 at the outer cone's cosine
    // to 1 at the inner one's; a point light's is 1 every way.
    float rampScale = 0, rampOffset = 1;
    if (spot) {
      // For a 60 degree spot, half is 30: outer is cos 30 = 0.866, inner is cos 24 = 0.914, the
      // scale about 21.0 and the offset about -18.2. Cosine * scale + offset then gives 0 at the
      // outer edge and 1 at the inner one.
      const float outer = std::cos(half), inner = std::cos(half * 0.8f);
      rampScale = 1.0f / std::max(inner - outer, 1e-4f);
      rampOffset = -outer * rampScale;
    }
    float* p = &pos[k * 4];
    // The spare fourth values carry the inverse range here, the ramp's scale with the direction
    // and its offset with the colour.
    p[0] = l.position.x, p[1] = l.position.y, p[2] = l.position.z, p[3] = 1.0f / l.range;
    float* q = &dir[k * 4];
    q[0] = d.x, q[1] = d.y, q[2] = d.z, q[3] = rampScale;
    float* c = &col[k * 4];
    c[0] = l.color.r * l.intensity, c[1] = l.color.g * l.intensity, c[2] = l.color.b * l.intensity,
    c[3] = rampOffset;
  }
  shading_.lightCount = static_cast<int>(n);
}

// Right and up are stretched to half the view's width and height at distance 1, so forward + x *
// right + y * up, with x and y from -1 to 1, spans the view. At 60 degrees and 16:9, up has length
// 0.577 and right 1.026.
void Renderer::DrawSky(const SceneDrawList& scene, const CameraView& cam, float aspect) {
  gl::UseProgram(skyProgram_);
  float t = std::tan(cam.fieldOfView * kDeg2Rad * 0.5f);
  Vec3 r = cam.rotation * Vec3::Right() * (t * aspect);
  Vec3 u = cam.rotation * Vec3::Up() * t;
  Vec3 f = cam.rotation * Vec3::Forward();
  gl::Uniform3f(su_.right, r.x, r.y, r.z);
  gl::Uniform3f(su_.up, u.x, u.y, u.z);
  gl::Uniform3f(su_.forward, f.x, f.y, f.z);
  gl::Uniform1i(su_.gradient, scene.sky.gradient ? 1 : 0);
  SetColor3(su_.top, scene.sky.top);
  SetColor3(su_.horizon, scene.sky.horizon);
  SetColor3(su_.bottom, scene.sky.bottom);
  // Drawn after the opaque pass at the far plane: only pixels no geometry covered get shaded,
  // which matters when the rasteriser is the CPU.
  gl::Enable(GL_DEPTH_TEST);
  // Depth is cleared to 1, the far plane's own value, so a strict GL_LESS would reject the whole
  // sky.
  gl::DepthFunc(GL_LEQUAL);
  gl::DepthMask(GL_FALSE);
  gl::Disable(GL_BLEND);
  gl::Disable(GL_CULL_FACE);
  gl::BindVertexArray(emptyVao_);
  gl::DrawArrays(GL_TRIANGLES, 0, 3);
  ++stats_.sceneDrawCalls;
  // The transparent pass comes next, and DrawBatches starts from the assumption that culling is
  // on.
  gl::DepthMask(GL_TRUE);
  gl::Enable(GL_CULL_FACE);
}

// Draws one camera into its rectangle of the bound target; `width` and `height` are the target's
// size, which may be smaller than the frame.
void Renderer::RenderCamera(const SceneDrawList& scene, const CameraView& cam, int width,
                            int height) {
  const ViewportRect& v = cam.viewport;
  int x0 = static_cast<int>(std::lround(std::clamp(v.x, 0.0f, 1.0f) * static_cast<float>(width)));
  int y0 = static_cast<int>(std::lround(std::clamp(v.y, 0.0f, 1.0f) * static_cast<float>(height)));
  // The edges are rounded, not the size, so neighbouring viewports meet exactly. Two halves of a
  // 1001-pixel target share the edge lround(500.5) = 501, with no gap or overlap.
  int x1 = static_cast<int>(
      std::lround(std::clamp(v.x + v.width, 0.0f, 1.0f) * static_cast<float>(width)));
  int y1 = static_cast<int>(
      std::lround(std::clamp(v.y + v.height, 0.0f, 1.0f) * static_cast<float>(height)));
  int vw = x1 - x0, vh = y1 - y0;
  // Skips viewports that are empty or lie outside the target, and keeps a height of 0 out of the
  // aspect division.
  if (vw <= 0 || vh <= 0) return;
  const float aspect = static_cast<float>(vw) / static_cast<float>(vh);
  // Perspective needs a near plane above 0, and both projections divide by far minus near, so the
  // two are forced apart.
  const float nearClip = std::max(cam.nearClip, 1e-3f);
  const float farClip = std::max(cam.farClip, nearClip + 1e-3f);

  Mat4 proj;
  if (cam.orthographic) {
    // orthographicSize is half the view's height; half the width follows from the aspect.
    float h = cam.orthographicSize, w = h * aspect;
    proj = OrthographicMatrix(-w, w, -h, h, nearClip, farClip);
  } else {
    proj = PerspectiveMatrix(std::clamp(cam.fieldOfView, 1.0f, 179.0f), aspect, nearClip, farClip);
  }
  const Mat4 viewProj = Multiply(proj, ViewMatrix(cam.position, cam.rotation));
  const Vec3 forward = cam.rotation * Vec3::Forward();

  Mat4 lightViewProj;
  float texelWorld = 0;
  // A camera that sees no layer skips the shadow work altogether. The viewport and scissor are set
  // afterwards, so those of the camera hold for the drawing below.
  bool shadows = cam.cullingMask != 0 && EnsureShadowMaps() &&
                 RenderShadowMap(scene, cam, aspect, lightViewProj, texelWorld);

  gl::Viewport(x0, y0, vw, vh);
  gl::Scissor(x0, y0, vw, vh);
  // Clearing ignores the viewport but obeys the scissor, which is what confines the clears below
  // to this camera's rectangle.
  gl::Enable(GL_SCISSOR_TEST);
  switch (cam.clearFlags) {
    case ClearFlags::Sky:
      // The colour is left alone because DrawSky later fills the pixels that geometry did not
      // cover.
      gl::Clear(GL_DEPTH_BUFFER_BIT);
      break;
    case ClearFlags::SolidColor:
      gl::ClearColor(cam.background.r, cam.background.g, cam.background.b, 1);
      gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    case ClearFlags::DepthOnly:
      gl::Clear(GL_DEPTH_BUFFER_BIT);
      break;
    // Depth stays too, so this camera's objects can be hidden by those of the cameras drawn before
    // it.
    case ClearFlags::Nothing:
      break;
  }

  PlanCamera(scene.draws, *resources_, viewProj, cam.position, forward, cam.cullingMask, plan_);
  stats_.culled += plan_.culled;
  const bool sky = cam.clearFlags == ClearFlags::Sky;
  // A sky still has to be drawn with nothing else in view. The scissor is switched off on this
  // exit too, or it would cut the next full-frame pass.
  if (plan_.order.empty()) {
    if (sky) DrawSky(scene, cam, aspect);
    gl::Disable(GL_SCISSOR_TEST);
    return;
  }
  // One upload serves the depth, opaque and transparent passes, whose batches index the same
  // instance array.
  UploadInstances(scene, plan_);

  SetCameraShading(scene, cam, viewProj, lightViewProj, texelWorld, shadows);
  // Unit 1 holds the shadow map. Unit 0 is made active again because DrawBatches binds its base
  // texture without selecting a unit.
  gl::ActiveTexture(GL_TEXTURE1);
  gl::BindTexture(GL_TEXTURE_2D, shadowMap_);
  gl::ActiveTexture(GL_TEXTURE0);

  gl::Enable(GL_DEPTH_TEST);
  gl::DepthFunc(GL_LEQUAL);
  gl::Enable(GL_CULL_FACE);
  gl::CullFace(GL_BACK);
  // Our triangles wind clockwise seen from their front (left-handed world, see mesh_data.h).
  gl::FrontFace(GL_CW);
  gl::Disable(GL_BLEND);
  gl::DepthMask(GL_TRUE);
  // Lays down the nearest depths first. With writes then off and GL_LEQUAL, the shading pass runs
  // its costly shader just where a surface matches the stored depth, so hidden surfaces cost
  // little.
  DrawDepthPrePass(plan_.opaque, viewProj);
  gl::DepthMask(GL_FALSE);
  DrawBatches(plan_.opaque);
  gl::DepthMask(GL_TRUE);
  // Must come before the transparent batches: they write no depth, so a sky drawn after them would
  // paint over them.
  if (sky) DrawSky(scene, cam, aspect);

  gl::Enable(GL_BLEND);
  // Alpha is accumulated separately, as a + d * (1 - a), so an opaque pixel stays at 1 under a
  // transparent one.
  gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Transparent surfaces are tested against depth but leave none, so one does not cut away another
  // drawn after it.
  gl::DepthMask(GL_FALSE);
  DrawBatches(plan_.transparent);
  gl::DepthMask(GL_TRUE);
  gl::Disable(GL_BLEND);
  gl::Disable(GL_SCISSOR_TEST);
}

// Works out what is the same for a whole camera, once, into shading_. ApplyCameraShading later
// copies it to the programs that get used, and ProgramFor starts from the feature bits built at
// the end.
void Renderer::SetCameraShading(const SceneDrawList& scene, const CameraView& cam,
                                const Mat4& viewProj, const Mat4& lightViewProj, float texelWorld,
                                bool shadows) {
  CameraShading& c = shading_;
  // A new stamp makes the values held by the mesh programs out of date without visiting them.
  c.stamp = ++cameraStamp_;
  c.viewProj = viewProj;
  c.lightViewProj = lightViewProj;
  // One and a half shadow texels in world units, so the offset grows with the coarseness of the
  // shadow map.
  c.normalOffset = texelWorld * 1.5f;
  const DirectionalLight& light = scene.light;
  c.toLight = -light.direction.Normalized();
  // A disabled light becomes black instead of being a separate case for the shader.
  const float intensity = light.enabled ? light.intensity : 0.0f;
  c.lightColor =
      Color(light.color.r * intensity, light.color.g * intensity, light.color.b * intensity);
  // Hemisphere ambient: faces turned to the sky take a little of its colour.
  const Color& a = scene.ambient;
  const Color& top = scene.sky.top;
  float lum = 0.3f * a.r + 0.55f * a.g + 0.15f * a.b;
  float topLum = std::max(0.3f * top.r + 0.55f * top.g + 0.15f * top.b, 1e-3f);
  // The sky's colour is scaled to the ambient's brightness before mixing, so it changes the tint
  // more than the level. Ambient 0.4 grey under a sky of (0.2, 0.4, 0.8) has both brightnesses at
  // 0.4, giving (0.39, 0.46, 0.60). The 1e-3 floor keeps a black sky from dividing by 0.
  c.ambientSky =
      Color(a.r * 0.8f + top.r * lum / topLum * 0.35f, a.g * 0.8f + top.g * lum / topLum * 0.35f,
            a.b * 0.8f + top.b * lum / topLum * 0.35f);
  c.ambientGround = scene.ambientGround;
  c.shadowStrength = Clamp01(light.shadowStrength);
  // Without a gradient all three colours are the horizon's, so a reflection sees the same even
  // sky.
  c.skyTop = scene.sky.gradient ? scene.sky.top : scene.sky.horizon;
  c.skyHorizon = scene.sky.horizon;
  c.skyBottom = scene.sky.gradient ? scene.sky.bottom : scene.sky.horizon;
  c.wetness = Clamp01(scene.weather.wetness);
  c.snow = Clamp01(scene.weather.snow);
  c.cameraPos = cam.position;
  SetLocalLights(scene, cam);
  // Features are one number that picks a program: the fog mode and the light count sit in it as
  // small shifted values, the rest as single bits. SetLocalLights has to run earlier because it
  // sets the count.
  c.features = static_cast<uint32_t>(scene.fog.mode) << kMeshFogShift;
  // At strength 0 shadows would be invisible, so the program variant without them is used.
  if (shadows && c.shadowStrength > 0) c.features |= kMeshShadows;
  if (c.wetness > 0 || c.snow > 0) c.features |= kMeshWeather;
  // Wet faces shine and mirror whatever their material says.
  if (c.wetness > 0) c.features |= kMeshSpecular | kMeshReflect;
  c.features |= static_cast<uint32_t>(c.lightCount) << kMeshLightShift;
}

// The program must already be in use, since glUniform writes to the current one. Uniforms stay
// with a program, so a matching stamp means this camera's values are there and the upload is
// skipped.
void Renderer::ApplyCameraShading(MeshProgram& p, const Fog& fog) {
  if (p.cameraStamp == shading_.stamp) return;
  p.cameraStamp = shading_.stamp;
  const CameraShading& c = shading_;
  const MeshUniforms& u = p.u;
  gl::UniformMatrix4fv(u.viewProj, 1, GL_FALSE, c.viewProj.m);
  gl::UniformMatrix4fv(u.lightViewProj, 1, GL_FALSE, c.lightViewProj.m);
  gl::Uniform1f(u.normalOffset, c.normalOffset);
  // The size of one shadow map texel in texture coordinates.
  const float tap = 1.0f / static_cast<float>(kShadowMapSize);
  gl::Uniform2f(u.shadowTexel, tap, tap);
  gl::Uniform3f(u.toLight, c.toLight.x, c.toLight.y, c.toLight.z);
  SetColor3(u.lightColor, c.lightColor);
  SetColor3(u.ambientSky, c.ambientSky);
  SetColor3(u.ambientGround, c.ambientGround);
  gl::Uniform1f(u.shadowStrength, c.shadowStrength);
  gl::Uniform3f(u.cameraPos, c.cameraPos.x, c.cameraPos.y, c.cameraPos.z);
  SetColor3(u.fogColor, fog.color);
  gl::Uniform3f(u.fogParams, fog.start, fog.end, fog.density);
  SetColor3(u.skyTop, c.skyTop);
  SetColor3(u.skyHorizon, c.skyHorizon);
  SetColor3(u.skyBottom, c.skyBottom);
  gl::Uniform2f(u.weather, c.wetness, c.snow);
  if (c.lightCount > 0) {
    gl::Uniform4fv(u.lightPos, c.lightCount, c.lightPos);
    gl::Uniform4fv(u.lightDir, c.lightCount, c.lightDir);
    gl::Uniform4fv(u.lightColors, c.lightCount, c.lightColors);
  }
}

// Adds the material's needs to the camera's features, so SetCameraShading must have run, and one
// material can use different programs under different cameras. A texture id that no longer
// resolves just leaves its feature out. The result is null when no program is available.
MeshProgram* Renderer::ProgramFor(const Material& mat) {
  uint32_t features = shading_.features;
  if (textures_.Get(mat.texture)) features |= kMeshTexture;
  if (textures_.Get(mat.emissiveTexture)) features |= kMeshEmissiveMap;
  if (mat.unlit) features |= kMeshUnlit;
  if (mat.smoothness > 0.01f) features |= kMeshSpecular;
  if (mat.reflectivity > 0) features |= kMeshReflect;
  return meshPrograms_.Get(features);
}

// Writes depth only. It walks the same opaque batches as the shading pass and has to make the same
// choices about skipping and culling, or the two would disagree on what is visible.
void Renderer::DrawDepthPrePass(const std::vector<DrawBatch>& batches, const Mat4& viewProj) {
  if (batches.empty()) return;
  gl::UseProgram(depthProgram_);
  gl::UniformMatrix4fv(depthViewProj_, 1, GL_FALSE, viewProj.m);
  gl::ColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  // Mirrors GL's state on entry: RenderCamera has just enabled culling. Starting from a wrong
  // value would make CullBackFaces skip a change that is needed.
  bool culling = true;
  for (const DrawBatch& b : batches) {
    const Material* mat = materials_.Get(b.material);
    // What the shading pass will not draw must not hide what lies behind it.
    if (!ProgramFor(*mat)) continue;
    CullBackFaces(!mat->doubleSided, culling);
    const GpuMesh* m = meshes_.Get(b.mesh);
    gl::BindVertexArray(m->vao);
    BindInstances(b.firstInstance, false);
    gl::DrawElementsInstanced(GL_TRIANGLES, m->indexCount, GL_UNSIGNED_INT, nullptr,
                              static_cast<GLsizei>(b.instanceCount));
    ++stats_.sceneDrawCalls;
  }
  // A double-sided material drawn last leaves culling off, and the next pass assumes it is on.
  if (!culling) gl::Enable(GL_CULL_FACE);
  gl::ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

// Issues one instanced draw per batch and changes program and material state only when it differs
// from the previous batch's. It expects unit 0 to be active and culling to be on.
void Renderer::DrawBatches(const std::vector<DrawBatch>& batches) {
  // An index no real material is expected to have, so the first batch always sets its material.
  MaterialId bound{UINT32_MAX, 0};
  const MeshProgram* boundProgram = nullptr;
  bool culling = true;
  for (const DrawBatch& b : batches) {
    const GpuMesh* m = meshes_.Get(b.mesh);
    const Material* mat = materials_.Get(b.material);
    const GpuTexture* tex = textures_.Get(mat->texture);
    const GpuTexture* glow = textures_.Get(mat->emissiveTexture);
    MeshProgram* program = ProgramFor(*mat);
    if (!program) continue;  // the driver refused it; ShaderError() says why
    if (program != boundProgram) {
      boundProgram = program;
      // Material uniforms belong to a program, so after a switch the same material has to be sent
      // again.
      bound = MaterialId{UINT32_MAX, 0};
      gl::UseProgram(program->program);
      ApplyCameraShading(*program, scene_->fog);
    }
    if (!(b.material == bound)) {
      bound = b.material;
      const MeshUniforms& u = program->u;
      gl::Uniform4f(u.baseColor, mat->baseColor.r, mat->baseColor.g, mat->baseColor.b,
                    mat->baseColor.a);
      SetColor3(u.emissive, mat->emissive);
      gl::Uniform2f(u.surface, mat->smoothness, mat->reflectivity);
      if (glow) {
        // Unit 2 is for the emissive map. Going back to unit 0 matters because the base texture is
        // bound below without choosing a unit.
        gl::ActiveTexture(GL_TEXTURE2);
        gl::BindTexture(GL_TEXTURE_2D, glow->name);
        gl::ActiveTexture(GL_TEXTURE0);
      }
      gl::Uniform4f(u.uvTransform, mat->textureScale.x, mat->textureScale.y, mat->textureOffset.x,
                    mat->textureOffset.y);
      // Set even without a texture, or the previous material's would stay bound.
      gl::BindTexture(GL_TEXTURE_2D, tex ? tex->name : whiteTexture_);
      CullBackFaces(!mat->doubleSided, culling);
    }
    gl::BindVertexArray(m->vao);
    BindInstances(b.firstInstance, true);
    gl::DrawElementsInstanced(GL_TRIANGLES, m->indexCount, GL_UNSIGNED_INT, nullptr,
                              static_cast<GLsizei>(b.instanceCount));
    ++stats_.sceneDrawCalls;
    // Instances and triangles are counted here and not in the depth pass, so opaque objects are
    // not counted twice. A box of 36 indices drawn 5 times adds 12 * 5 = 60 triangles.
    stats_.instances += b.instanceCount;
    stats_.triangles += static_cast<uint64_t>(m->indexCount / 3) * b.instanceCount;
  }
  if (!culling) gl::Enable(GL_CULL_FACE);
}

// Returns the GL copy of a font atlas, making or refreshing it when needed. The upload binds to
// the active unit, so RenderOverlay selects unit 1 before calling.
GLuint Renderer::AtlasTextureFor(const FontAtlas& atlas) {
  auto [it, inserted] = atlasTextures_.try_emplace(atlas.serial);
  AtlasTexture& t = it->second;
  // Marks the atlas as in use, which holds off the clean-up at the end of Render.
  t.lastFrame = frameNumber_;
  if (inserted) {
    gl::GenTextures(1, &t.name);
    gl::BindTexture(GL_TEXTURE_2D, t.name);
    // Atlas rows are one byte per texel and tightly packed. Under the default alignment of 4, a
    // row of 30 bytes would be read as 32 and the glyphs would shear.
    gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas.width, atlas.height, 0, GL_RED, GL_UNSIGNED_BYTE,
                   atlas.coverage.data());
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  } else if (t.version != atlas.version) {
    // Glyphs were baked into it since (its size never changes).
    gl::BindTexture(GL_TEXTURE_2D, t.name);
    gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl::TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, atlas.width, atlas.height, GL_RED, GL_UNSIGNED_BYTE,
                      atlas.coverage.data());
  }
  // Recorded after either upload, so a second batch with the same atlas in this frame uploads
  // nothing.
  t.version = atlas.version;
  return t.name;
}

// Draws the 2D batches in list order over the finished picture, later ones on top, into the
// framebuffer that is already bound.
void Renderer::RenderOverlay(const OverlayList& overlay, int width, int height) {
  if (overlay.Batches().empty()) return;
  const auto& vertices = overlay.Vertices();
  const auto& indices = overlay.Indices();
  // Bound first because the element buffer binding is part of it: the GL_ELEMENT_ARRAY_BUFFER
  // calls below reach overlayEbo_ through this vertex array.
  gl::BindVertexArray(overlayVao_);
  gl::BindBuffer(GL_ARRAY_BUFFER, overlayVbo_);
  size_t vbytes = vertices.size() * sizeof(OverlayVertex);
  // Capacity only grows. Allocating it afresh with a null pointer each time gives the driver new
  // storage, so it need not wait for draws still reading the old contents.
  overlayVboCapacity_ = std::max(vbytes, overlayVboCapacity_);
  gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(overlayVboCapacity_), nullptr,
                 GL_STREAM_DRAW);
  gl::BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vbytes), vertices.data());
  size_t ibytes = indices.size() * sizeof(uint32_t);
  overlayEboCapacity_ = std::max(ibytes, overlayEboCapacity_);
  gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(overlayEboCapacity_), nullptr,
                 GL_STREAM_DRAW);
  gl::BufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(ibytes), indices.data());

  gl::Viewport(0, 0, width, height);
  gl::UseProgram(overlayProgram_);
  gl::Uniform2f(overlayScreen_, static_cast<float>(width), static_cast<float>(height));
  gl::Uniform1i(overlayImage_, 0);
  gl::Uniform1i(overlayAtlas_, 1);
  gl::Disable(GL_DEPTH_TEST);
  gl::DepthMask(GL_FALSE);
  gl::Disable(GL_CULL_FACE);
  gl::Enable(GL_BLEND);
  gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  for (const OverlayBatch& b : overlay.Batches()) {
    if (b.indexCount == 0) continue;
    const GpuTexture* image = textures_.Get(b.texture);
    gl::ActiveTexture(GL_TEXTURE1);
    // Both units are bound for every drawn batch, with white where a texture is missing; the two
    // flags below tell the shader which of them count.
    gl::BindTexture(GL_TEXTURE_2D, b.atlas ? AtlasTextureFor(*b.atlas) : whiteTexture_);
    gl::ActiveTexture(GL_TEXTURE0);
    gl::BindTexture(GL_TEXTURE_2D, image ? image->name : whiteTexture_);
    gl::Uniform1i(overlayImageUsed_, image ? 1 : 0);
    gl::Uniform1i(overlayAtlasUsed_, b.atlas ? 1 : 0);
    if (b.clipped) {
      // Clip rectangles come top-left based; GL's scissor counts from the bottom.
      int cx = static_cast<int>(std::floor(b.clip.x));
      // In a frame 1080 high, a rectangle at y = 100 with height 50 ends at 150 from the top, so
      // its lower edge is 1080 - 150 = 930 from the bottom.
      int cy =
          static_cast<int>(std::floor(static_cast<float>(height) - (b.clip.y + b.clip.height)));
      int cw = static_cast<int>(std::ceil(b.clip.width));
      int ch = static_cast<int>(std::ceil(b.clip.height));
      gl::Enable(GL_SCISSOR_TEST);
      // GL rejects a negative scissor size and would keep the previous rectangle; 0 clips
      // everything away instead.
      gl::Scissor(cx, cy, std::max(cw, 0), std::max(ch, 0));
    } else {
      // Needed because the batch before may have been clipped.
      gl::Disable(GL_SCISSOR_TEST);
    }
    // The offset is in bytes, so a batch starting at index 6 begins at byte 24.
    gl::DrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT,
                     Offset(b.firstIndex * sizeof(uint32_t)));
    ++stats_.overlayDrawCalls;
  }
  // The scissor and depth mask must not carry over, as both would affect the clears of the next
  // frame.
  gl::Disable(GL_SCISSOR_TEST);
  gl::Disable(GL_BLEND);
  gl::DepthMask(GL_TRUE);
}

// Copies the last finished frame so that DrawKeptFrame can blend it over later ones. False means
// no frame is there to keep.
bool Renderer::KeepFrame() {
  if (!haveFrame_) return false;
  if (!keptFbo_) {
    gl::GenFramebuffers(1, &keptFbo_);
    gl::GenTextures(1, &keptColor_);
  }
  // The storage is remade only when the frame's size has changed. Source and destination then
  // match, so the copy is pixel for pixel.
  if (keptWidth_ != frameWidth_ || keptHeight_ != frameHeight_) {
    keptWidth_ = frameWidth_;
    keptHeight_ = frameHeight_;
    AttachColorTexture(keptFbo_, keptColor_, keptWidth_, keptHeight_);
  }
  gl::BindFramebuffer(GL_READ_FRAMEBUFFER, frameFbo_);
  gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, keptFbo_);
  gl::BlitFramebuffer(0, 0, frameWidth_, frameHeight_, 0, 0, keptWidth_, keptHeight_,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
  gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
  return true;
}

// Lays the kept picture over the new frame, stretched by linear filtering if the size has changed
// since. Nothing happens before the first KeepFrame.
void Renderer::DrawKeptFrame(int width, int height) {
  if (!keptColor_) return;
  gl::BindFramebuffer(GL_FRAMEBUFFER, frameFbo_);
  gl::Viewport(0, 0, width, height);
  gl::Disable(GL_SCISSOR_TEST);
  gl::Disable(GL_DEPTH_TEST);
  gl::Disable(GL_CULL_FACE);
  gl::DepthMask(GL_FALSE);
  gl::Enable(GL_BLEND);
  // Colour becomes kept * a + frame * (1 - a), so at 0.25 a quarter of the old picture shows. The
  // factors GL_ZERO and GL_ONE leave the frame's alpha as it was.
  gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
  DrawScreenPass(keptColor_, false, std::min(keptAlpha_, 1.0f));
  ++stats_.overlayDrawCalls;
  gl::Disable(GL_BLEND);
  gl::DepthMask(GL_TRUE);
}

// Puts the last frame into the window's framebuffer, scaled to the given size, and can be repeated
// without rendering again. It does not swap buffers. Without a frame or with an empty window it
// does nothing.
void Renderer::Present(int width, int height) {
  if (!haveFrame_ || width <= 0 || height <= 0) return;
  // Drawn with our own program rather than blitted: a blit into the window flips rows, which the
  // software rasteriser does with a built-in shader it compiles again at every start, while our
  // program's machine code comes from the driver's shader cache.
  gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
  gl::Viewport(0, 0, width, height);
  gl::Disable(GL_SCISSOR_TEST);
  gl::Disable(GL_DEPTH_TEST);
  gl::Disable(GL_BLEND);
  gl::Disable(GL_CULL_FACE);
  DrawScreenPass(frameColor_, false);
}

// Fills `rgba` with the frame at its own size, 4 bytes a pixel, rows from the bottom up as GL
// delivers them. When it returns false, the outputs are unchanged.
bool Renderer::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
  if (!haveFrame_) return false;
  width = frameWidth_;
  height = frameHeight_;
  rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  gl::BindFramebuffer(GL_READ_FRAMEBUFFER, frameFbo_);
  gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
  gl::ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
  // A screenshot is opaque whatever blending left in the alpha channel.
  for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
  return true;
}

// Saves the offscreen frame, so it does not depend on Present having been called. The pixels go
// through the member capture_, whose memory is reused by later captures.
std::string Renderer::Capture(const std::string& path) {
  int w = 0, h = 0;
  if (!ReadPixels(capture_, w, h))
    return path + ": cannot capture the screen: no frame rendered yet";
  return WritePng(path, w, h, capture_.data());
}

}  // namespace engine::render
