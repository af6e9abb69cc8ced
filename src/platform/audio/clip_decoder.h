#pragma once
// Sound files are read when a scene asks for them but decoded only when first played, or ahead of
// that on a background thread: a start scene that names a dozen clips no longer spends its first
// frames decoding Ogg Vorbis it may never play.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace engine::audio {

/// The bytes of one sound file and, once decoded, its samples. Whichever comes first decodes it:
/// the first caller of Result() (on its own thread) or a ClipDecoder's thread; the other waits
/// for that one. Thread-safe.
class PendingClip {
 public:
  PendingClip(std::vector<std::uint8_t> bytes, std::string name)
      : bytes_(std::move(bytes)), name_(std::move(name)) {}

  /// The decoded clip or why it could not be decoded; decodes now unless it is done or under way.
  const ClipLoadResult& Result();
  /// Decodes now unless it is done or under way elsewhere (then returns at once).
  void DecodeIfQueued();
  bool Done() const;

 private:
  enum class Stage : std::uint8_t { kQueued, kDecoding, kDone };
  bool Claim();  // kQueued -> kDecoding; false when someone else has it
  void Decode();

  mutable std::mutex mutex_;
  std::condition_variable done_;
  Stage stage_ = Stage::kQueued;
  std::vector<std::uint8_t> bytes_;  // freed once decoded
  std::string name_;
  ClipLoadResult result_;
};

/// One background thread that decodes queued clips in the order they were loaded. A clip asked
/// for before its turn is decoded by the asker; the thread then skips it. Stopping leaves the
/// rest to be decoded on first use.
class ClipDecoder {
 public:
  ClipDecoder() = default;
  ~ClipDecoder();
  ClipDecoder(const ClipDecoder&) = delete;
  ClipDecoder& operator=(const ClipDecoder&) = delete;

  /// Clips queued before Start wait for it; queued after it, they are decoded at once.
  void Queue(std::shared_ptr<PendingClip> clip);
  /// Starts the thread (once; later calls do nothing). The game starts it after its first frame,
  /// so that decoding never competes with the window opening for the processor.
  void Start();

 private:
  void Run();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::shared_ptr<PendingClip>> queue_;
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace engine::audio
