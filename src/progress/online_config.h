#pragma once
// The online configuration: per-app settings (one GameData entry per app of ours, found by the
// app's package identifier) and the apps the cross-promotion panel shows, each with its store
// link and picture. The start scene gives the store one; a downloaded one may replace it. It is
// never written to the progress file.

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Texture2D;
}

namespace game {

/// Settings for one app, matched by `appBundle`.
struct GameData {
  std::string appBundle;
  /// Carried for the server's sake; nothing in this game reads it.
  float showAdDelay = 60;
  std::vector<int> showCpAtPositions;
  /// Index into ServerPrefs::cpData of the next app to promote; moved by the promotion panel.
  int cpIndex = 0;
  /// Carried for the server's sake; nothing in this game reads them.
  bool showBAds = true;
  bool showIAds = true;

  /// True when `_val` is one of showCpAtPositions.
  bool IsCrossPromotionAdIndex(int _val) const;
};

/// One app to promote.
struct CrossPromotionData {
  std::string appBundle;
  /// Store link opened when the player taps the picture.
  std::string appLink;
  /// The picture: from the start scene, or downloaded from texturePath. Never read from JSON.
  std::shared_ptr<engine::Texture2D> tex;
  std::string texturePath;
};

struct ServerPrefs {
  /// Shared entries: the store caches its own app's entry, and the panel's index moves in that
  /// very entry even after a downloaded configuration replaces this list.
  std::vector<std::shared_ptr<GameData>> gameData;
  std::vector<CrossPromotionData> cpData;
};

/// Registers ServerPrefs, GameData and CrossPromotionData as records (start scene and JSON text).
void RegisterOnlineConfigTypes();

/// Reads the configuration's JSON text into a fresh ServerPrefs: keys as the field names, unknown
/// keys skipped, missing ones at their constructed values. Returns "" or why it cannot be read.
std::string ParseServerPrefs(const std::string& text, ServerPrefs& out);

}  // namespace game
