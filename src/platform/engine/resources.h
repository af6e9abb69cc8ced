#pragma once
// Resources by path under assets/Resources/, without extension ("Menues/Pause"). Each file kind
// has a loader, registered by extension and asset type; one instance per file is kept. Built in:
// object templates (.json with "root") and data assets (.json with "asset": "LevelData").
// A missing resource gives an empty result and one error line; nothing throws.
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/engine/asset.h"
#include "platform/engine/math.h"

namespace engine {

class Engine;
class GameObject;
class Transform;
struct ParsedFile;
class LoadContext;
struct TypeInfo;

/// An object template: a checked tree of objects that Instantiate builds.
class Template : public Asset {
 public:
  std::shared_ptr<ParsedFile> file;
};

/// Base of the data-asset types registered with Registry::Asset<T, DataAsset>(name). Derive
/// singly from it: the registry hands instances around as untyped pointers.
class DataAsset : public Asset {
 public:
  /// The registered type the file named.
  const TypeInfo* assetType = nullptr;
};

class Resources {
 public:
  /// Reads `filePath` (the full file name) as the asset at `resourcePath`. Returns null and sets
  /// `error` when the file is malformed.
  using Loader = std::function<std::shared_ptr<Asset>(
      const std::string& filePath, const std::string& resourcePath, std::string* error)>;

  Resources(Engine& engine, std::string assetsDir);

  /// The asset at `path` of type T (or a type derived from it); empty plus an error line if none.
  template <class T>
  std::shared_ptr<T> Load(const std::string& path) {
    return std::dynamic_pointer_cast<T>(Load(path, typeid(T)));
  }
  std::shared_ptr<Asset> Load(const std::string& path, std::type_index type);
  /// As Load, without the error line: the reason goes to `error` (may be null). `found` (may be
  /// null) tells a file that is there but cannot be read from no file at all.
  std::shared_ptr<Asset> TryLoad(const std::string& path, std::type_index type, std::string* error,
                                 bool* found = nullptr);
  /// TryLoad for a data file's reader: a file that is there but unreadable leaves its reason in
  /// `ctx.assetError` for the reader's error line.
  std::shared_ptr<Asset> LoadFor(LoadContext& ctx, const std::string& path, std::type_index type);

  /// Files "<path>.<ext>" are read by `loader` when an asset of type `type` (or Asset) is asked
  /// for. Loaders are tried in registration order.
  void RegisterLoader(std::string ext, std::type_index type, Loader loader);
  /// Forgets every cached asset (holders keep theirs).
  void ClearCache() { cache_.clear(); }

  /// The folder resource paths are relative to (<assets>/Resources).
  const std::string& resourcesDir() const { return dir_; }

  static Resources& Current();

 private:
  struct Entry {
    std::string ext;
    std::type_index type;
    Loader load;
    bool builtIn = false;
  };
  bool Serves(const Entry& e, std::type_index wanted) const;
  bool Fits(const Asset& a, std::type_index wanted) const;
  std::shared_ptr<Asset> LoadJson(const std::string& file, const std::string& path,
                                  std::string* error);

  Engine& engine_;
  std::string dir_;
  std::string assetsDir_;
  std::vector<Entry> loaders_;
  std::unordered_map<std::string, std::shared_ptr<Asset>> cache_;
  std::unordered_set<std::string> loading_;
};

/// Creates an instance of `tpl` at its own placement, as a root of the active scene or a child of
/// `parent` (keeping the template's local placement). Awake and OnEnable of the new objects have
/// run when it returns. Null (and an error line) when the template is empty or malformed.
GameObject* Instantiate(const std::shared_ptr<Template>& tpl, Transform* parent = nullptr);
/// As above, at world position `pos` and rotation `rot`.
GameObject* Instantiate(const std::shared_ptr<Template>& tpl, Vec3 pos, Quat rot,
                        Transform* parent = nullptr);
/// Copies a live object and its children field by field through the registry. References inside
/// the copied tree point into the copy; references outside it are kept.
GameObject* Instantiate(GameObject* original, Transform* parent = nullptr);
GameObject* Instantiate(GameObject* original, Vec3 pos, Quat rot, Transform* parent = nullptr);

}  // namespace engine
