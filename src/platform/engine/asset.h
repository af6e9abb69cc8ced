#pragma once
// Loaded content: object templates, data assets, audio clips, sprites, textures, materials.
// Shared by every holder; the resource cache keeps one instance per path.
#include <memory>
#include <string>

namespace engine {

class Asset {
 public:
  virtual ~Asset() = default;
  /// Resource path without extension ("Menues/Pause").
  std::string path;
  /// Display name: the last part of the path.
  std::string name;
};

using AssetPtr = std::shared_ptr<Asset>;

}  // namespace engine
