/*
 * Loads the progress record at startup, adapts an older one to the current modes and levels, and
 * saves it back. Loading runs in a fixed order: leftover temporary files go, a missing file is
 * created from the defaults, and otherwise the file is read, decoded, migrated if it is too small,
 * and its selection clamped. A read or decode failure moves the file aside and leaves the caller's
 * defaults in place. Loading and saving share buffer_ as scratch space, so they must not overlap
 * on one store.
 */
#include "progress/progress_store.h"

#include "platform/engine/file_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace game {
namespace {

// lstat does not follow a symbolic link, so a link with a missing target still counts as existing.
// Any lstat error counts as absent.
bool Exists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

}  // namespace

ProgressStore::ProgressStore(std::string dataFolder, ProgressLog log, std::string libraryName,
                             engine::FileOps& ops)
    : folder_(std::move(dataFolder)),
      log_(std::move(log)),
      libraryName_(std::move(libraryName)),
      ops_(ops) {}

std::string ProgressStore::Get_FilePath() const {
  return folder_ + "/file";
}

void ProgressStore::Load_Binary_Prefs(Prefs& prefs) {
  const std::string path = Get_FilePath();
  // Nothing else writes here while the game starts: a temporary file is a save a crash cut
  // short, or something planted; neither is wanted.
  if (const int removed = engine::RemoveStaleTemporaryFiles(path))
    Log(LogLevel::Warning, "Removed " + std::to_string(removed) +
                               " temporary file(s) left beside " + path + " by an earlier save");
  // On a first start the defaults go to disk at once. The result of the save is not needed here: a
  // failure is already logged and the game goes on with the record in memory.
  if (!Exists(path)) {
    Save_Binary_Prefs(prefs);
    return;
  }
  // A FIFO or a huge file in its place is unreadable like a damaged one: refused without
  // waiting or reading, and moved aside so the next save can write a real file.
  if (engine::FileReadResult read = engine::ReadRegularFile(path, buffer_, kMaxProgressFileBytes);
      !read) {
    Log(LogLevel::Error, "Cannot read the progress file " + read.error);
    MoveAside(path);
    return;
  }
  nrbf::DecodeError error;
  std::optional<Prefs> loaded = DecodePrefs(buffer_, error);
  if (!loaded) {
    Log(LogLevel::Error, "Cannot decode the progress file " + path + " at " + error.ToString());
    MoveAside(path);
    return;
  }
  if (isArrayStructureSame(*loaded, prefs)) {
    prefs = std::move(*loaded);
  } else {
    // This must come before the move below: it fills the defaults' arrays from the stored ones,
    // then puts the result into loaded. All other fields, such as goldCoins, come from the file
    // unchanged.
    HandleChanges(*loaded, prefs);
    prefs = std::move(*loaded);
  }
  // Clamping comes last because its limits are the sizes of the mode array finally in use, which
  // migration may have replaced.
  KeepSelectionInRange(prefs);
}

// A stored selection past the record's modes or levels would send the game to a level that is
// not there; the nearest one that is takes its place.
void ProgressStore::KeepSelectionInRange(Prefs& prefs) const {
  const auto& modes = prefs.GameMode();
  if (!modes || modes->empty()) return;
  // With 3 modes, a stored 7 becomes 2 and a stored -1 becomes 0. The count must be at least 1,
  // since std::clamp is undefined when its upper bound is below its lower one; both callers return
  // early on empty arrays.
  auto nearest = [](int32_t value, size_t count) {
    return std::clamp<int32_t>(value, 0, static_cast<int32_t>(count) - 1);
  };
  const int32_t mode = nearest(prefs.LastSelectedMode(), modes->size());
  if (mode != prefs.LastSelectedMode()) {
    Log(LogLevel::Warning, "The stored lastSelectedMode " +
                               std::to_string(prefs.LastSelectedMode()) + " is out of range (" +
                               std::to_string(modes->size()) + " modes); mode " +
                               std::to_string(mode) + " is selected instead");
    prefs.LastSelectedMode() = mode;
  }
  // Looks at the corrected mode, so the level is checked against the mode that will really be
  // selected. If that mode has no entry or no levels, the stored level stays as it is.
  const auto& selected = (*modes)[static_cast<size_t>(mode)];
  if (!selected || !selected->LevelUnlocked() || selected->LevelUnlocked()->empty()) return;
  const size_t levels = selected->LevelUnlocked()->size();
  const int32_t level = nearest(prefs.LastSelectedLevel(), levels);
  if (level != prefs.LastSelectedLevel()) {
    Log(LogLevel::Warning, "The stored lastSelectedLevel " +
                               std::to_string(prefs.LastSelectedLevel()) + " is out of range (" +
                               std::to_string(levels) + " levels in mode " + std::to_string(mode) +
                               "); level " + std::to_string(level) + " is selected instead");
    prefs.LastSelectedLevel() = level;
  }
}

// The next save replaces the file with the record in use; moving the unreadable one aside first
// means that save destroys nothing the player had, and support can still look at it.
void ProgressStore::MoveAside(const std::string& path) {
  const std::string base = path + ".unreadable-" + DateTime::Now().ToFileNameText();
  std::string target = base;
  // Two failures within the same time text would share a name, so later ones get "-2", "-3" and so
  // on up to "-999".
  for (int n = 2; Exists(target) && n < 1000; ++n) target = base + "-" + std::to_string(n);
  // The existence check is repeated because the loop can end with every name taken, and a POSIX
  // rename would silently replace a file already there.
  if (Exists(target) || ops_.Rename(path.c_str(), target.c_str()) != 0) {
    Log(LogLevel::Error, "Cannot move the unreadable progress file aside to " + target + ": " +
                             std::strerror(errno));
    return;
  }
  movedAside_ = target;
  Log(LogLevel::Warning, "The unreadable progress file was kept as " + target);
}

bool ProgressStore::Save_Binary_Prefs(const Prefs& prefs) {
  EncodePrefs(prefs, libraryName_, buffer_);
  std::string error;
  if (!engine::WriteFileAtomically(Get_FilePath(), buffer_, error, ops_)) {
    Log(LogLevel::Error, "Cannot save the progress file: " + error);
    return false;
  }
  return true;
}

bool ProgressStore::isArrayStructureSame(const Prefs& loaded, const Prefs& defaults) const {
  // Logs and yields false in one step, so a missing array leads to migration just as a short one
  // does.
  auto exception = [&](const std::string& what) {
    Log(LogLevel::Error, "Exception In Array Structure Check. Error = " + what);
    return false;
  };
  const auto& stored = loaded.GameMode();
  const auto& wanted = defaults.GameMode();
  if (!stored) return exception("the stored record has no gameMode array");
  if (!wanted) return exception("the default record has no gameMode array");
  // Extra stored modes are fine: 3 stored against 2 wanted passes this test, while 2 against 3
  // calls for migration. Too few modes or levels is the normal case after an update, so it is not
  // logged.
  if (stored->size() < wanted->size()) return false;
  for (size_t i = 0; i < wanted->size(); ++i) {
    const auto& s = (*stored)[i];
    const auto& w = (*wanted)[i];
    const std::string mode = "gameMode[" + std::to_string(i) + "]";
    if (!s) return exception(mode + " is missing from the stored record");
    if (!w) return exception(mode + " is missing from the default record");
    if (!s->LevelUnlocked())
      return exception(mode + ".levelUnlocked is missing from the stored record");
    if (!w->LevelUnlocked())
      return exception(mode + ".levelUnlocked is missing from the default record");
    if (s->LevelUnlocked()->size() < w->LevelUnlocked()->size()) return false;
  }
  return true;
}

// The result has exactly the default's shape. If the default mode has 15 levels and the stored one
// 10, the first 10 unlocks come from the file and the last 5 keep their defaults; with 20 stored,
// the last 5 are dropped.
void ProgressStore::HandleChanges(Prefs& loaded, Prefs& defaults) {
  auto& stored = loaded.GameMode();
  auto& wanted = defaults.GameMode();
  if (stored && wanted) {
    const size_t modes = std::min(stored->size(), wanted->size());
    for (size_t i = 0; i < modes; ++i) {
      auto& s = (*stored)[i];
      auto& w = (*wanted)[i];
      // A mode missing on either side has nothing to copy, so the default entry stands.
      if (!s || !w) continue;
      if (s->LevelUnlocked() && w->LevelUnlocked()) {
        const size_t n = std::min(s->LevelUnlocked()->size(), w->LevelUnlocked()->size());
        for (size_t j = 0; j < n; ++j) (*w->LevelUnlocked())[j] = (*s->LevelUnlocked())[j];
      }
      if (s->LevelStars() && w->LevelStars()) {
        const size_t n = std::min(s->LevelStars()->size(), w->LevelStars()->size());
        for (size_t j = 0; j < n; ++j) (*w->LevelStars())[j] = (*s->LevelStars())[j];
      }
    }
  }
  loaded.GameMode() = wanted;
}

}  // namespace game
