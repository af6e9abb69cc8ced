#pragma once
// Reading a whole file that someone else may have put there: the data folder, a script named on
// the command line, the content. A FIFO, a device or a folder in place of the file would hang
// or mislead a plain read, and a huge file would take all the memory; both are refused with a
// reason instead.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// More than any file the game reads or writes needs (the save is kilobytes, the largest font and
/// model a few megabytes).
inline constexpr std::size_t kMaxReadFileBytes = std::size_t{64} << 20;

/// Why a read was refused, so callers can tell a missing file from a hostile one.
enum class ReadFailure { kNone, kMissing, kNotRegular, kTooLarge, kSystem };

struct FileReadResult {
  ReadFailure failure = ReadFailure::kNone;
  /// "<path>: <reason>" when failure is not kNone.
  std::string error;
  explicit operator bool() const { return failure == ReadFailure::kNone; }
};

/// Reads `path` whole into `out` when it is a regular file of at most `maxBytes`; never blocks
/// on a FIFO. `out` is empty after a failure.
FileReadResult ReadRegularFile(const std::string& path, std::vector<std::uint8_t>& out,
                               std::size_t maxBytes = kMaxReadFileBytes);
FileReadResult ReadRegularFile(const std::string& path, std::string& out,
                               std::size_t maxBytes = kMaxReadFileBytes);

}  // namespace engine
