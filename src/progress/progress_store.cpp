#include "progress/progress_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace game {
namespace {

bool Exists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

bool ReadWhole(const std::string& path, std::vector<uint8_t>& out, std::string& error) {
  out.clear();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  uint8_t chunk[16384];
  for (;;) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = std::strerror(errno);
      ::close(fd);
      return false;
    }
    if (n == 0) break;
    out.insert(out.end(), chunk, chunk + n);
  }
  ::close(fd);
  return true;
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
  if (!Exists(path)) {
    Save_Binary_Prefs(prefs);
    return;
  }
  std::string readError;
  if (!ReadWhole(path, buffer_, readError)) {
    Log(LogLevel::Error, "Cannot read the progress file " + path + ": " + readError);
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
    HandleChanges(*loaded, prefs);
    prefs = std::move(*loaded);
  }
}

// The next save replaces the file with the record in use; moving the unreadable one aside first
// means that save destroys nothing the player had, and support can still look at it.
void ProgressStore::MoveAside(const std::string& path) {
  const std::string base = path + ".unreadable-" + DateTime::Now().ToFileNameText();
  std::string target = base;
  for (int n = 2; Exists(target) && n < 1000; ++n) target = base + "-" + std::to_string(n);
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
  auto exception = [&](const std::string& what) {
    Log(LogLevel::Error, "Exception In Array Structure Check. Error = " + what);
    return false;
  };
  const auto& stored = loaded.GameMode();
  const auto& wanted = defaults.GameMode();
  if (!stored) return exception("the stored record has no gameMode array");
  if (!wanted) return exception("the default record has no gameMode array");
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

void ProgressStore::HandleChanges(Prefs& loaded, Prefs& defaults) {
  auto& stored = loaded.GameMode();
  auto& wanted = defaults.GameMode();
  if (stored && wanted) {
    const size_t modes = std::min(stored->size(), wanted->size());
    for (size_t i = 0; i < modes; ++i) {
      auto& s = (*stored)[i];
      auto& w = (*wanted)[i];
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
