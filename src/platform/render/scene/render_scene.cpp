/*
 * Keeps raw pointers to the enabled components, one vector per kind, for the frame code to read.
 * Mesh and sprite renderers remember their own slot in sceneIndex, so removal takes constant time;
 * the other kinds are searched linearly and keep their order, which sun(), settings() and
 * precipitation() rely on. The scene owns none of them, so a component must be removed before it
 * is destroyed.
 */
#include "platform/render/scene/render_scene.h"

#include <algorithm>

#include "platform/render/scene/camera.h"
#include "platform/render/scene/light.h"
#include "platform/render/scene/mesh_renderer.h"
#include "platform/render/scene/render_settings.h"
#include "platform/render/scene/sprite_renderer.h"

namespace engine {

namespace {

// Renderers are many and their order does not matter (the renderer sorts): swap-remove by index.
template <class T>
void AddIndexed(std::vector<T*>& list, T* item) {
  // An index of -1 is the largest size_t and fails the range test; comparing the pointer too makes
  // a second Add of a listed item do nothing.
  if (item->sceneIndex < list.size() && list[item->sceneIndex] == item) return;
  item->sceneIndex = list.size();
  list.push_back(item);
}
template <class T>
void RemoveIndexed(std::vector<T*>& list, T* item) {
  size_t i = item->sceneIndex;
  if (i >= list.size() || list[i] != item) return;
  // Removing A from [A, B, C] moves C to slot 0 and leaves [C, B]. If the item is itself the last
  // one, the next line rewrites its own index, so the reset to -1 has to come at the end.
  list[i] = list.back();
  list[i]->sceneIndex = i;
  list.pop_back();
  item->sceneIndex = static_cast<size_t>(-1);
}
// Cameras, lights and settings are few and their order means something: keep it.
template <class T>
void AddOrdered(std::vector<T*>& list, T* item) {
  // Adding a listed item again leaves it at its old place; it does not become the most recent.
  if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}
template <class T>
void RemoveOrdered(std::vector<T*>& list, T* item) {
  list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

}  // namespace

RenderScene* RenderScene::Find() {
  Engine* e = Engine::TryCurrent();
  return e ? e->GetSystem<RenderScene>() : nullptr;
}

RenderScene& RenderScene::Install(Engine& engine) {
  if (auto* s = engine.GetSystem<RenderScene>()) return *s;
  return *engine.AddSystem<RenderScene>();
}

// A 0 x 0 window is stored as 1 x 1, so a ratio taken from these sizes never divides by zero.
void RenderScene::SetScreenSize(int width, int height) {
  screenWidth_ = std::max(1, width);
  screenHeight_ = std::max(1, height);
}

void RenderScene::Add(MeshRenderer* r) {
  AddIndexed(meshRenderers_, r);
}
void RenderScene::Remove(MeshRenderer* r) {
  RemoveIndexed(meshRenderers_, r);
}
void RenderScene::Add(SpriteRenderer* r) {
  AddIndexed(spriteRenderers_, r);
}
void RenderScene::Remove(SpriteRenderer* r) {
  RemoveIndexed(spriteRenderers_, r);
}
void RenderScene::Add(Camera* c) {
  AddOrdered(cameras_, c);
}
void RenderScene::Remove(Camera* c) {
  RemoveOrdered(cameras_, c);
}
Light* RenderScene::sun() const {
  for (Light* l : lights_)
    if (l->type == LightType::Directional) return l;
  return nullptr;
}

void RenderScene::Add(Precipitation* p) {
  AddOrdered(precipitation_, p);
}
void RenderScene::Remove(Precipitation* p) {
  RemoveOrdered(precipitation_, p);
}

void RenderScene::Add(Light* l) {
  AddOrdered(lights_, l);
}
void RenderScene::Remove(Light* l) {
  RemoveOrdered(lights_, l);
}
void RenderScene::Add(RenderSettings* s) {
  AddOrdered(settings_, s);
}
void RenderScene::Remove(RenderSettings* s) {
  RemoveOrdered(settings_, s);
}

void RenderScene::Shutdown() {
  // The engine disables its objects after the systems' Shutdown: they find empty lists.
  for (auto* r : meshRenderers_) r->sceneIndex = static_cast<size_t>(-1);
  // The indices are reset before clear(), which drops the pointers needed to reach the renderers.
  for (auto* r : spriteRenderers_) r->sceneIndex = static_cast<size_t>(-1);
  meshRenderers_.clear();
  spriteRenderers_.clear();
  cameras_.clear();
  lights_.clear();
  precipitation_.clear();
  settings_.clear();
}

}  // namespace engine
