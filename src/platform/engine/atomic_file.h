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

/// Writes `data` to "<path>.tmp" in the same folder, flushes it to the disk, renames it over
/// `path` and flushes the folder. On failure removes the temporary file, leaves `path` as it was
/// and returns false with `error` naming the step and the system's reason.
bool WriteFileAtomically(const std::string& path, std::span<const uint8_t> data, std::string& error,
                         FileOps& ops = FileOps::System());
/// The same for text, making the folder first when it is missing; returns "" or the error.
std::string WriteFileAtomically(const std::string& path, const std::string& text);

}  // namespace engine
