/*
 * Describes the 3D enums, records, materials and components to the registry by string name and
 * member pointer, and equips an engine with the live scene and its loaders. Engine and UI types go
 * in first, and the enums precede the components that use them. State that the render code writes
 * for itself at run time gets no field. No ranges are given here; the scene draw builder limits
 * several values as it reads them.
 */
#include "platform/render/scene/render_scene_types.h"

#include "platform/engine/engine_types.h"
#include "platform/engine/registry.h"
#include "platform/render/scene/camera.h"
#include "platform/render/scene/light.h"
#include "platform/render/scene/material_asset.h"
#include "platform/render/scene/mesh_renderer.h"
#include "platform/render/scene/model.h"
#include "platform/render/scene/model_asset.h"
#include "platform/render/scene/precipitation.h"
#include "platform/render/scene/render_scene.h"
#include "platform/render/scene/render_settings.h"
#include "platform/render/scene/sprite_renderer.h"
#include "platform/ui/sprite.h"
#include "platform/ui/ui_registration.h"

namespace engine {

void RegisterRenderSceneTypes() {
  Registry& r = Registry::Get();
  // Transform stands for the whole set of engine types: once it is found, they are taken as
  // registered and not added again.
  if (!r.Find<Transform>()) RegisterEngineTypes();
  RegisterUiTypes();  // Sprite and Texture2D fields

  // The strings are the names registered for the values, separate from the C++ identifiers:
  // renaming an enumerator need not change its string.
  r.Enum<CameraClearFlags>("CameraClearFlags", {{"Skybox", CameraClearFlags::Skybox},
                                                {"SolidColor", CameraClearFlags::SolidColor},
                                                {"Depth", CameraClearFlags::Depth},
                                                {"Nothing", CameraClearFlags::Nothing}});
  r.Enum<LightType>("LightType", {{"Directional", LightType::Directional},
                                  {"Spot", LightType::Spot},
                                  {"Point", LightType::Point}});
  r.Enum<LightShadows>(
      "LightShadows",
      {{"None", LightShadows::None}, {"Hard", LightShadows::Hard}, {"Soft", LightShadows::Soft}});
  // Off and the fog switch of RenderSettings lead to the same result: while fog is false, the draw
  // builder passes Off whatever fogMode holds.
  r.Enum<render::FogMode>("FogMode", {{"Off", render::FogMode::Off},
                                      {"Linear", render::FogMode::Linear},
                                      {"Exponential", render::FogMode::Exponential},
                                      {"ExponentialSquared", render::FogMode::ExponentialSquared}});

  r.Record<render::ViewportRect>("ViewportRect")
      .Field("x", &render::ViewportRect::x)
      .Field("y", &render::ViewportRect::y)
      .Field("width", &render::ViewportRect::width)
      .Field("height", &render::ViewportRect::height);

  r.Asset<Material, DataAsset>("Material")
      .Field("color", &Material::color)
      .Field("mainTexture", &Material::mainTexture)
      .Field("textureScale", &Material::textureScale)
      .Field("textureOffset", &Material::textureOffset)
      .Field("emissionColor", &Material::emissionColor)
      .Field("emissionMap", &Material::emissionMap)
      .Field("smoothness", &Material::smoothness)
      .Field("reflectivity", &Material::reflectivity)
      .Field("transparent", &Material::transparent)
      .Field("unlit", &Material::unlit)
      .Field("doubleSided", &Material::doubleSided);

  // sceneIndex, lastWorld and stillFrames are left out because the render scene and the draw
  // builder rewrite them at run time. A null material has a meaning: each part of a multi-part
  // mesh then uses its own.
  r.Component<MeshRenderer>()
      .Field("mesh", &MeshRenderer::mesh)
      .Field("material", &MeshRenderer::material)
      .Field("castShadows", &MeshRenderer::castShadows)
      .Field("receiveShadows", &MeshRenderer::receiveShadows);

  r.Component<Model>()
      .Field("model", &Model::model)
      .Field("material", &Model::material)
      .Field("castShadows", &Model::castShadows)
      .Field("receiveShadows", &Model::receiveShadows);

  r.Enum<PrecipitationKind>("PrecipitationKind",
                            {{"Rain", PrecipitationKind::Rain}, {"Snow", PrecipitationKind::Snow}});
  // elapsed and sceneIndex are run-time state and get no field. The draw builder limits the rest:
  // intensity to 0..1, count to at most 5000, radius and height to at least 1. An intensity of 3
  // therefore acts as 1.
  r.Component<Precipitation>()
      .Field("kind", &Precipitation::kind)
      .Field("intensity", &Precipitation::intensity)
      .Field("count", &Precipitation::count)
      .Field("radius", &Precipitation::radius)
      .Field("height", &Precipitation::height)
      .Field("material", &Precipitation::material);

  // The drawn size is no field: WorldSize() derives it from the sprite, and the object's transform
  // scales it further.
  r.Component<SpriteRenderer>()
      .Field("sprite", &SpriteRenderer::sprite)
      .Field("color", &SpriteRenderer::color);

  r.Component<Camera>()
      .Field("fieldOfView", &Camera::fieldOfView)
      .Field("nearClipPlane", &Camera::nearClipPlane)
      .Field("farClipPlane", &Camera::farClipPlane)
      .Field("orthographic", &Camera::orthographic)
      .Field("orthographicSize", &Camera::orthographicSize)
      .Field("rect", &Camera::rect)
      .Field("depth", &Camera::depth)
      .Field("clearFlags", &Camera::clearFlags)
      .Field("backgroundColor", &Camera::backgroundColor)
      .Field("cullingMask", &Camera::cullingMask);

  // The registered name is lightType although the member is called type. The draw builder reads
  // spotAngle for spot lights only, raising it to at least 1, and reads the shadow fields only for
  // the light chosen as the sun.
  r.Component<Light>()
      .Field("lightType", &Light::type)
      .Field("color", &Light::color)
      .Field("intensity", &Light::intensity)
      .Field("shadows", &Light::shadows)
      .Field("shadowStrength", &Light::shadowStrength)
      .Field("range", &Light::range)
      .Field("spotAngle", &Light::spotAngle);

  // fogMode takes effect only while fog is true, and defaultLight is consulted only when no
  // directional light is enabled.
  r.Component<RenderSettings>()
      .Field("ambientLight", &RenderSettings::ambientLight)
      .Field("fog", &RenderSettings::fog)
      .Field("fogMode", &RenderSettings::fogMode)
      .Field("fogColor", &RenderSettings::fogColor)
      .Field("fogStartDistance", &RenderSettings::fogStartDistance)
      .Field("fogEndDistance", &RenderSettings::fogEndDistance)
      .Field("fogDensity", &RenderSettings::fogDensity)
      .Field("skyGradient", &RenderSettings::skyGradient)
      .Field("skyTopColor", &RenderSettings::skyTopColor)
      .Field("skyHorizonColor", &RenderSettings::skyHorizonColor)
      .Field("skyBottomColor", &RenderSettings::skyBottomColor)
      .Field("defaultLight", &RenderSettings::defaultLight);
}

// The scene's presence also marks the loaders as registered, so a repeated call adds nothing
// twice. RenderScene::Install alone registers no loaders, and calling it beforehand makes this
// function return early.
void InstallRenderScene(Engine& engine) {
  if (engine.GetSystem<RenderScene>()) return;
  RenderScene::Install(engine);
  RegisterMeshLoader(engine.resources());
  RegisterModelLoader(engine.resources());
}

}  // namespace engine
