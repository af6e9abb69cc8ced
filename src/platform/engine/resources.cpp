/*
 * Turns a resource path and a wanted type into a shared asset. Load and LoadFor both go through
 * TryLoad and differ in how they report failure; TryLoad picks a loader and a folder, and caches
 * what it loads. JSON files go to LoadJson, which fills a data asset through its registered fields
 * or wraps a parsed template. A field that names another asset comes back in through AssetContext
 * and LoadFor, so loads can nest, and loading_ stops a cycle.
 */
#include "platform/engine/resources.h"

#include <filesystem>

#include "platform/engine/data_file.h"
#include "platform/engine/engine.h"
#include "platform/engine/parsed_file.h"
#include "platform/engine/registry.h"

namespace engine {

namespace {

// Data assets may name other assets by path, never objects.
class AssetContext : public LoadContext {
 public:
  explicit AssetContext(Resources& r) : res_(r) {}
  void ResolveObject(const std::string& ref, std::function<void(GameObject*)>) override {
    error = "a data asset cannot refer to objects ('" + ref + "')";
  }
  std::shared_ptr<Asset> LoadAsset(const std::string& path, std::type_index type) override {
    return res_.LoadFor(*this, path, type);
  }
  // ResolveObject returns nothing, so its refusal is kept here and LoadJson checks it after each
  // field.
  std::string error;

 private:
  Resources& res_;
};

std::string TypeLabel(std::type_index t) {
  if (t == typeid(Template)) return "Template";
  if (t == typeid(Asset)) return "Asset";
  if (t == typeid(DataAsset)) return "DataAsset";
  if (const TypeInfo* info = Registry::Get().Find(t)) return info->name;
  return t.name();
}

}  // namespace

std::unique_ptr<Resources, void (*)(Resources*)> CreateResources(Engine& engine,
                                                                 const std::string& assetsDir) {
  return {new Resources(engine, assetsDir), [](Resources* r) { delete r; }};
}

// dir_ reads assetsDir before assetsDir_ moves from it, which relies on dir_ being declared first.
// The JSON loader goes in first, so it is tried before the registered ones.
Resources::Resources(Engine& engine, std::string assetsDir)
    : engine_(engine), dir_(assetsDir + "/Resources"), assetsDir_(std::move(assetsDir)) {
  loaders_.push_back({"json", typeid(Asset),
                      [this](const std::string& file, const std::string& path, std::string* err) {
                        return LoadJson(file, path, err);
                      },
                      true});
}

Resources& Resources::Current() {
  return Engine::Current().resources();
}

void Resources::RegisterLoader(std::string ext, std::type_index type, Loader loader) {
  loaders_.push_back({std::move(ext), type, std::move(loader), false});
}

// A cheap filter before the disk is touched. The type of a JSON file is known only after reading
// it, so the built-in loader accepts every registered asset type and leaves the real test to Fits.
bool Resources::Serves(const Entry& e, std::type_index wanted) const {
  if (wanted == typeid(Asset) || e.type == wanted) return true;
  if (!e.builtIn) return false;
  if (wanted == typeid(Template) || wanted == typeid(DataAsset)) return true;
  const TypeInfo* t = Registry::Get().Find(wanted);
  return t && t->kind == TypeInfo::Kind::Asset;
}

bool Resources::Fits(const Asset& a, std::type_index wanted) const {
  if (wanted == typeid(Asset) || std::type_index(typeid(a)) == wanted) return true;
  if (auto* d = dynamic_cast<const DataAsset*>(&a)) {
    if (wanted == typeid(DataAsset)) return true;
    const TypeInfo* w = Registry::Get().Find(wanted);
    // A data asset also fits a request for one of its registered bases.
    return w && d->assetType && d->assetType->IsA(w);
  }
  return false;
}

std::shared_ptr<Asset> Resources::Load(const std::string& path, std::type_index type) {
  std::string error;
  auto a = TryLoad(path, type, &error);
  if (!a) engine_.log().Write(LogLevel::Error, error);
  return a;
}

std::shared_ptr<Asset> Resources::LoadFor(LoadContext& ctx, const std::string& path,
                                          std::type_index type) {
  bool found = false;
  std::string err;
  auto asset = TryLoad(path, type, &err, &found);
  // A missing file leaves assetError empty, while one that exists but fails to load passes on its
  // reason. The assignment also clears text left by an earlier load.
  ctx.assetError = !asset && found ? err : std::string();
  return asset;
}

std::shared_ptr<Asset> Resources::TryLoad(const std::string& path, std::type_index type,
                                          std::string* error, bool* found) {
  if (found) *found = false;
  std::string err;
  // Resources/ holds templates and data; sounds and fonts keep their own folders beside it
  // ("Audio/horn" is assets/Audio/horn.wav).
  for (const std::string* root : {&dir_, &assetsDir_}) {
    for (size_t i = 0; i < loaders_.size(); ++i) {
      const Entry& e = loaders_[i];
      if (!Serves(e, type)) continue;
      const std::string file = *root + "/" + path + "." + e.ext;
      // The loader's index is part of the key, so two loaders for one extension do not share a
      // cached asset.
      const std::string key = file + "\n" + std::to_string(i);
      std::shared_ptr<Asset> asset;
      if (auto it = cache_.find(key); it != cache_.end()) {
        asset = it->second;
      } else {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec)) continue;
        if (found) *found = true;
        // If a.json names b.json and b.json names a.json, the second request for a.json finds its
        // key still here and fails instead of recursing forever.
        if (!loading_.insert(key).second) {
          err = file + ": refers to itself";
          break;
        }
        asset = e.load(file, path, &err);
        // Removed on failure too, and failures are not cached, so a later call reads the file
        // again.
        loading_.erase(key);
        if (!asset) break;  // the file is there but malformed: say so rather than "missing"
        asset->path = path;
        // "Audio/horn" gives "horn". Without a slash, npos + 1 wraps to 0 and the whole path is
        // the name.
        asset->name = path.substr(path.find_last_of('/') + 1);
        cache_[key] = asset;
      }
      if (Fits(*asset, type)) return asset;
      // A wrong type does not end the search at once: a later loader in this folder may still fit.
      // If none does, the error keeps the next folder from being tried.
      err = "Resources: '" + path + "' is not a " + TypeLabel(type);
    }
    if (!err.empty()) break;
  }
  if (err.empty()) err = "Resources: no resource '" + path + "' (" + TypeLabel(type) + ")";
  if (error) *error = err;
  return nullptr;
}

std::shared_ptr<Asset> Resources::LoadJson(const std::string& file, const std::string& /*path*/,
                                           std::string* error) {
  std::string text;
  if (!ReadTextFile(file, text, error)) return nullptr;
  nlohmann::json doc;
  if (!ParseJsonText(text, file, doc, error)) return nullptr;
  if (doc.is_object() && doc.contains("asset")) {
    const nlohmann::json& name = doc["asset"];
    const TypeInfo* t = name.is_string() ? Registry::Get().Find(name.get<std::string>()) : nullptr;
    if (!t || t->kind != TypeInfo::Kind::Asset) {
      *error = file + ": /asset: unknown asset type " + name.dump();
      return nullptr;
    }
    void* raw = t->create();
    // Owned from here on, so each early return below frees the half-filled object through the
    // type's own destroy function. The cast from void* needs Asset to sit at the start of the
    // type.
    std::shared_ptr<Asset> holder(static_cast<Asset*>(raw), [t, raw](Asset*) { t->destroy(raw); });
    auto* asset = dynamic_cast<DataAsset*>(holder.get());
    if (!asset) {
      *error = file + ": /asset: " + t->name + " does not derive from DataAsset";
      return nullptr;
    }
    asset->assetType = t;
    AssetContext ctx(*this);
    ctx.file = file;
    for (auto& [key, value] : doc.items()) {
      if (key == "asset") continue;
      // Accepted in any data asset and ignored, but only as a string.
      if (key == "generated") {
        if (value.is_string()) continue;
        *error = file + ": /generated: " + codec::Expected("a string", value);
        return nullptr;
      }
      const FieldInfo* f = t->FindField(key);
      if (!f) {
        *error = file + ": /" + key + ": unknown field '" + key + "' of " + t->name;
        return nullptr;
      }
      std::string e = f->read(raw, value, ctx);
      if (e.empty()) e = ctx.error;
      // Nested errors already begin with a path: key "pos" with "/x: bad" becomes "/pos/x: bad",
      // while a plain "bad" becomes "/pos: bad".
      if (!e.empty()) {
        *error = file + ": /" + key + (e.rfind('/', 0) == 0 ? e : ": " + e);
        return nullptr;
      }
    }
    return holder;
  }
  // Anything without an "asset" key is parsed again from the text as a template, and a scene is
  // refused.
  auto parsed = ParseDataText(text, file, error);
  if (!parsed) return nullptr;
  if (!parsed->isTemplate) {
    *error = file + ": /: a resource template has \"root\", not \"objects\"";
    return nullptr;
  }
  auto tpl = std::make_shared<Template>();
  tpl->file = std::move(parsed);
  return tpl;
}

}  // namespace engine
