#pragma once

// The file work behind the progress store component: where the file lives, reading it with its
// structure check and migration, and writing it whole and atomically.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/atomic_file.h"
#include "progress/prefs.h"
#include "progress/prefs_codec.h"

namespace game {

enum class LogLevel : uint8_t { Info, Warning, Error };
/// Where the store's log lines go; the component passes the platform log.
using ProgressLog = std::function<void(LogLevel, std::string_view)>;

/// A real save is a few kilobytes; anything past this is not one and is not read.
inline constexpr std::size_t kMaxProgressFileBytes = std::size_t{16} << 20;

class ProgressStore {
 public:
  /// `dataFolder` is the app's persistent data folder; `libraryName` the library name written.
  ProgressStore(std::string dataFolder, ProgressLog log,
                std::string libraryName = std::string(kDefaultLibraryName),
                engine::FileOps& ops = engine::FileOps::System());

  /// The data folder followed by "/file".
  std::string Get_FilePath() const;

  /// Reads the file into `prefs`, which holds the default record on entry. No file: saves the
  /// default. A file that cannot be read or decoded: logs an error, moves it aside as
  /// "file.unreadable-<local date and time>" and keeps the default. Otherwise the stored record
  /// replaces `prefs`, migrated to the default's modes and levels when its structure is older.
  void Load_Binary_Prefs(Prefs& prefs);

  /// Writes `prefs` whole; on failure logs an error, keeps the previous file and returns false.
  bool Save_Binary_Prefs(const Prefs& prefs);

  /// Does the stored record have at least the default's modes and, in each, its levels? Logs
  /// "Exception In Array Structure Check. Error = ..." and answers false when an array is missing.
  bool isArrayStructureSame(const Prefs& loaded, const Prefs& defaults) const;

  /// Copies the stored unlocks and stars into the default's modes, then gives `loaded` the
  /// default's (now updated) mode array. `loaded` becomes the record to use.
  static void HandleChanges(Prefs& loaded, Prefs& defaults);

  /// Where the last unreadable file was moved to, empty if none was.
  const std::string& MovedAsidePath() const { return movedAside_; }

 private:
  void Log(LogLevel level, std::string_view line) const {
    if (log_) log_(level, line);
  }
  void MoveAside(const std::string& path);
  void KeepSelectionInRange(Prefs& prefs) const;

  std::string folder_;
  ProgressLog log_;
  std::string libraryName_;
  engine::FileOps& ops_;
  std::vector<uint8_t> buffer_;
  std::string movedAside_;
};

}  // namespace game
