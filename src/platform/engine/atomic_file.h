#pragma once

// Writing a whole file so that a crash, a full disk or a failing call at any point leaves either
// the old content or the new one, never a mixture or nothing.

#include <sys/types.h>

#include <cstdint>
#include <span>
#include <string>

namespace engine {

/// The system calls an atomic write makes. Tests swap in one that fails on cue.
class FileOps {
 public:
  virtual ~FileOps() = default;
  virtual int Open(const char* path, int flags, mode_t mode);
  virtual ssize_t Write(int fd, const void* data, size_t size);
  virtual int Fsync(int fd);
  virtual int Close(int fd);
  virtual int Rename(const char* from, const char* to);
  virtual int Unlink(const char* path);

  /// The plain system calls.
  static FileOps& System();
};

/// Writes `data` to a new temporary file "<path>.tmp-XXXXXX" in the same folder (created
/// exclusively, so an existing file or symlink of that name is never written through), flushes
/// it to the disk, renames it over `path` and flushes the folder. On failure removes the
/// temporary file, leaves `path` as it was and returns false with `error` naming the step and
/// the system's reason.
bool WriteFileAtomically(const std::string& path, std::span<const uint8_t> data, std::string& error,
                         FileOps& ops = FileOps::System());
/// Removes what saves of `path` cut short by a crash left behind ("<path>.tmp-XXXXXX" and the
/// older "<path>.tmp"); a symlink of such a name goes, not its target. Returns how many went.
int RemoveStaleTemporaryFiles(const std::string& path);
/// The same for text, making the folder first when it is missing; returns "" or the error.
std::string WriteFileAtomically(const std::string& path, const std::string& text);

}  // namespace engine
