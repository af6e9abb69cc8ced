#pragma once
// Registers the 3D components and assets (MeshRenderer, SpriteRenderer, Camera, Light,
// RenderSettings, Material) with the registry, and installs what every run needs to load and
// track them: the .obj mesh loader and the live render scene. docs/rendering-content.md tells
// content authors how to use them.

namespace engine {

class Engine;

void RegisterRenderSceneTypes();
/// The render scene system and the model loader (headless runs too).
void InstallRenderScene(Engine& engine);

}  // namespace engine
