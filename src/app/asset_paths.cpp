/*
 * Finds the content folder by trying candidate places in order and stopping at the first that
 * holds build.json. FindAssets records each place it tries, and AssetsNotFoundLine relies on that
 * order to tell which one came from the environment.
 */
#include "app/asset_paths.h"

#include <system_error>

namespace game {

namespace fs = std::filesystem;

namespace {

bool HasAssets(const fs::path& dir) {
  // With an error_code, a missing or unreadable folder counts as having no assets instead of
  // throwing.
  std::error_code ec;
  return fs::is_regular_file(dir / "build.json", ec);
}

// A build folder sits at most this deep under the source tree (build/dev/src/app).
constexpr int kBuildTreeDepth = 4;

}  // namespace

AssetSearch FindAssets(const fs::path& exeDir, const char* envValue) {
  AssetSearch s;
  auto tryDir = [&s](const fs::path& dir) {
    fs::path p = dir.lexically_normal();
    // "/opt/assets/" has an empty filename, and parent_path() turns it into "/opt/assets". The
    // size test leaves "/" alone.
    if (!p.empty() && p.native().size() > 1 && p.filename().empty()) p = p.parent_path();
    s.looked.push_back(p);
    if (HasAssets(p)) s.found = p;
    return !s.found.empty();
  };
  if (!exeDir.empty()) {
    if (tryDir(exeDir / ".." / "share" / "vornhallow")) return s;
    fs::path dir = exeDir;
    // From build/dev/src/app this tries app, src, dev, build and then the source root.
    for (int up = 0; up <= kBuildTreeDepth; ++up) {
      if (tryDir(dir / "assets")) return s;
      if (dir == dir.root_path() || !dir.has_parent_path()) break;
      dir = dir.parent_path();
    }
  }
  if (envValue && *envValue) tryDir(envValue);
  return s;
}

std::string AssetsNotFoundLine(const AssetSearch& search, const char* envValue) {
  std::string line =
      "vornhallow: cannot find the game's assets (a folder holding build.json); looked in";
  const bool envSet = envValue && *envValue;
  for (size_t i = 0; i < search.looked.size(); ++i) {
    // FindAssets tries the environment's folder last, so it is the final entry.
    const bool fromEnv = envSet && i + 1 == search.looked.size();
    line += (i == 0 ? " " : ", ") + search.looked[i].string();
    if (fromEnv) line += std::string(" ($") + kAssetsEnv + ")";
  }
  if (!envSet)
    line += std::string(search.looked.empty() ? " " : ", ") + "$" + kAssetsEnv + " (not set)";
  line += "; give the folder with --assets DIR";
  return line;
}

fs::path ExecutableDir() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec || exe.empty()) return {};
  return exe.parent_path();
}

}  // namespace game
