// Placeholder until the data-file loader lands: delete this file when data_file.cpp and
// resources.cpp exist. It lets the engine runtime build and run its own tests on its own.
#include "platform/engine/data_file.h"
#include "platform/engine/engine.h"

namespace engine {

class Resources {};

std::unique_ptr<Resources, void (*)(Resources*)> CreateResources(Engine&, const std::string&) {
  return {new Resources(), [](Resources* r) { delete r; }};
}

std::shared_ptr<ParsedFile> ParseDataFile(const std::string& path, std::string* error) {
  if (error) *error = path + ": scene files are not readable yet";
  return nullptr;
}

bool BuildObjects(const ParsedFile&, Scene*, Transform*, std::vector<GameObject*>&,
                  std::string* error) {
  if (error) *error = "scene files are not readable yet";
  return false;
}

}  // namespace engine
