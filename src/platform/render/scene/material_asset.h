#pragma once
// Material assets: how a mesh's surface looks. A material file ("asset": "Material") is shared by
// every renderer that names it; a material written inline in a renderer's field belongs to that
// renderer alone. Changing a field in place shows from the next frame.
#include <memory>
#include <string>

#include "platform/engine/field_codec.h"
#include "platform/engine/math.h"
#include "platform/engine/resources.h"

namespace engine {

class Texture2D;

class Material : public DataAsset {
 public:
  /// Base colour, multiplied with the texture; alpha counts when transparent.
  Color color = Color::White();
  std::shared_ptr<Texture2D> mainTexture;
  Vec2 textureScale{1, 1};
  Vec2 textureOffset{0, 0};
  /// Added after lighting, never shadowed.
  Color emissionColor = Color::Black();
  /// Multiplies `emissionColor` (the lit windows of a lamp, a car's light lenses).
  std::shared_ptr<Texture2D> emissionMap;
  /// 0 matt .. 1 polished: the size and strength of the sun's highlight.
  float smoothness = 0.0f;
  /// 0 .. 1: how much of the sky the surface mirrors (car paint, glass).
  float reflectivity = 0.0f;
  bool transparent = false;
  bool unlit = false;
  bool doubleSided = false;
};

/// Material fields read a material asset path or the material's fields inline.
template <>
struct FieldCodec<std::shared_ptr<Material>> {
  static std::string Read(const nlohmann::json& j, std::shared_ptr<Material>& v, LoadContext& ctx);
  static nlohmann::json Write(const std::shared_ptr<Material>& v);
};

}  // namespace engine
