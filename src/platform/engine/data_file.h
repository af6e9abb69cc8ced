#pragma once
// Scene and template files: a tree of objects with their components and field values (see
// docs/data-files.md). Parsing may run on any thread; building objects runs on the main thread.
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class Scene;
class Transform;
struct ParsedFile;

/// Reads and checks a scene or template file (JSON with comments). On failure returns nullptr
/// and sets `error` to one line naming the file, the place (line:column or JSON pointer) and
/// the problem.
std::shared_ptr<ParsedFile> ParseDataFile(const std::string& path, std::string* error);
std::shared_ptr<ParsedFile> ParseDataText(const std::string& text, const std::string& pathForErrors,
                                          std::string* error);

/// Creates the objects of `file` as root objects of `scene` (or children of `parent`), inside an
/// engine batch so every field and reference is set before any Awake. On error nothing of the
/// file stays in the scene and `error` says why.
bool BuildObjects(const ParsedFile& file, Scene* scene, Transform* parent,
                  std::vector<GameObject*>& roots, std::string* error);

}  // namespace engine
