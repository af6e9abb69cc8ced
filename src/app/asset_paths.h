#pragma once
// Where the game's content folder is when the command line names none: beside the running
// binary (share/vornhallow of an installed prefix, or the source tree's assets/ above a build
// folder), then $VORNHALLOW_ASSETS. A folder counts when it holds build.json.
#include <filesystem>
#include <string>
#include <vector>

namespace game {

struct AssetSearch {
  std::filesystem::path found;                ///< empty when no place had the assets
  std::vector<std::filesystem::path> looked;  ///< every place tried, in order
};

/// The environment variable that names the content folder.
inline constexpr const char* kAssetsEnv = "VORNHALLOW_ASSETS";

/// Tries the places beside `exeDir`, then `envValue` (null or empty: not set).
AssetSearch FindAssets(const std::filesystem::path& exeDir, const char* envValue);
/// The one line for a search that found nothing: where it looked, and that --assets helps.
std::string AssetsNotFoundLine(const AssetSearch& search, const char* envValue);
/// The folder of the running executable (/proc/self/exe); empty when unknown.
std::filesystem::path ExecutableDir();

}  // namespace game
