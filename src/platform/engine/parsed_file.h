#pragma once
// The checked form of a scene or template file, between ParseDataFile (any thread) and
// BuildObjects (main thread). Everything that can be checked without creating objects has been:
// the JSON itself, the object keys, component type names, field names, unique local ids.
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/math.h"

namespace engine {

struct TypeInfo;
class Transform;

struct ParsedComponent {
  std::string pointer;  // JSON pointer of the entry, for error lines
  const TypeInfo* type = nullptr;
  std::optional<bool> enabled;  // behaviours only
  nlohmann::json fields;        // field name -> value, in file order
};

struct ParsedObject {
  std::string pointer;
  std::string id;  // local id, "" when none
  std::optional<std::string> name, tag;
  std::optional<int> layer;
  std::optional<bool> active;
  std::optional<Vec3> position;
  std::optional<Quat> rotation;
  std::optional<Vec3> scale;
  /// The "rect" block of a UI object, as written; handed to the rect-transform factory.
  std::optional<nlohmann::json> rect;
  std::vector<ParsedComponent> components;
  std::vector<ParsedObject> children;
  /// A nested instance of another template ("template": "Path"); the keys above override its root.
  std::string templatePath;
};

struct ParsedFile {
  std::string path;
  bool isTemplate = false;  // "root" (a template) or "objects" (a scene)
  std::string sceneName;    // the scene's optional "name"
  std::vector<ParsedObject> roots;
  size_t objectCount = 0;
};

/// Makes the transform of an object with a "rect" block (installed by the UI layer). Returns null
/// and sets `error` when the block is malformed.
using RectTransformFactory =
    std::function<std::unique_ptr<Transform>(const nlohmann::json& rect, std::string* error)>;
void SetRectTransformFactory(RectTransformFactory factory);
const RectTransformFactory& GetRectTransformFactory();

}  // namespace engine

namespace engine {

class GameObject;

/// The "rect" block an object was built from while no factory was installed, or nullptr.
const nlohmann::json* RectDataOf(const GameObject* go);

/// How deep arrays and objects may nest in a data file (ours stay below 20): deeper files are
/// refused before anything walks them.
inline constexpr size_t kMaxJsonDepth = 128;

/// The JSON pointer of the first array or object nested deeper than `limit`, "" when none is.
std::string JsonTooDeep(const nlohmann::json& root, size_t limit = kMaxJsonDepth);
/// Parses JSON with comments. On failure sets `error` to "<path>:<line>:<column>: <problem>".
bool ParseJsonText(const std::string& text, const std::string& pathForErrors, nlohmann::json& out,
                   std::string* error);
/// Reads a whole file; false (and `error`) when it cannot be opened.
bool ReadTextFile(const std::string& path, std::string& out, std::string* error);

}  // namespace engine
