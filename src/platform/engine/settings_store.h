#pragma once
// Integer settings by key, persisted in the data folder and written atomically on each change.
#include <map>
#include <string>

#include "platform/engine/atomic_file.h"

namespace engine {

class Log;

class SettingsStore {
 public:
  /// Reads `<dataDir>/settings.json` when it exists; a corrupt file is moved aside to
  /// settings.json.unreadable with one error line, and the store starts empty.
  SettingsStore(std::string dataDir, Log* log);
  /// The same in `configDir`; a settings.json still in `oldDir` (where older versions kept it)
  /// is moved over first, once, when `configDir` has none yet.
  SettingsStore(std::string configDir, std::string oldDir, Log* log);
  const std::string& path() const { return path_; }
  int GetInt(const std::string& key, int fallback = 0) const;
  void SetInt(const std::string& key, int value);
  bool HasKey(const std::string& key) const { return values_.count(key) != 0; }
  void DeleteKey(const std::string& key);
  /// Writes the file now (also done by every change).
  bool Save();

 private:
  void MoveFromOldPlace(const std::string& oldPath);
  std::string path_;
  Log* log_;
  std::map<std::string, int> values_;
};

/// Static helpers over the current engine's store.
struct PlayerPrefs {
  static int GetInt(const std::string& key, int fallback = 0);
  static void SetInt(const std::string& key, int value);
  static bool HasKey(const std::string& key);
};

}  // namespace engine
