#pragma once
// The headless world on the loader fixtures (tests/fixtures/engine).
#include "loader_types.h"
#include "platform/engine/data_file.h"
#include "platform/engine/parsed_file.h"
#include "tests/support/headless_world.h"

namespace loadertest {

inline vhtest::HeadlessWorld::Options FixtureWorld() {
  vhtest::HeadlessWorld::Options o;
  o.assetsDir = std::string(VH_FIXTURES_DIR) + "/engine";
  o.registerTypes = RegisterLoaderTypes;
  return o;
}

/// Builds `text` (a template or scene) into the active scene; the roots, or empty and `error`.
inline std::vector<engine::GameObject*> Build(const std::string& text, std::string* error,
                                              engine::Transform* parent = nullptr) {
  std::vector<engine::GameObject*> roots;
  auto parsed = engine::ParseDataText(text, "t.json", error);
  if (parsed) engine::BuildObjects(*parsed, nullptr, parent, roots, error);
  return roots;
}

}  // namespace loadertest
