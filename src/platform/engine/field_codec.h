#pragma once
// How a field's value is read from a data file and written to a dump. FieldCodec<F> is
// specialised for every field type the registry accepts (see field_codecs.h for the full set).
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <typeindex>

namespace engine {

class GameObject;
class Asset;

/// What a field reader may ask of the file being loaded.
class LoadContext {
 public:
  virtual ~LoadContext() = default;
  /// Resolves a reference to an object of the same file ("#id", ".." for the parent of the
  /// object being read). `set` is called once every object of the file exists; a missing id is an
  /// error of the whole file.
  virtual void ResolveObject(const std::string& ref, std::function<void(GameObject*)> set) = 0;
  /// Loads an asset by resource path (no extension) of the given registered asset type.
  virtual std::shared_ptr<Asset> LoadAsset(const std::string& path, std::type_index type) = 0;
  /// Path of the file being read, for error lines.
  std::string file;
  /// Why the last LoadAsset found the asset's file but could not read it (empty: no file).
  std::string assetError;
  /// JSON text from outside the game (a download): keys that name no field are skipped, and
  /// asset paths and object references are left alone, so such text can neither reach into the
  /// game's resources nor fail on keys a newer server adds.
  bool fromOutsideText = false;
};

template <class F, class Enable = void>
struct FieldCodec;  // Read(json, F&, LoadContext&) -> error text (empty on success); Write(F) ->
                    // json

}  // namespace engine

#include "platform/engine/field_codecs.h"
