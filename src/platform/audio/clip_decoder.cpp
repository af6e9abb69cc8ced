/*
 * Decodes a clip's bytes at most once, on whichever thread claims it first. Claim moves the stage
 * from queued to decoding under the clip's mutex; the winner runs Decode, and Result waits for the
 * done stage. The background thread offers the same claim to each clip it takes from its queue, so
 * one already taken costs it nothing.
 */
#include "platform/audio/clip_decoder.h"

#include "platform/audio/clip_loader.h"

namespace engine::audio {

bool PendingClip::Claim() {
  std::lock_guard lock(mutex_);
  if (stage_ != Stage::kQueued) return false;
  stage_ = Stage::kDecoding;
  return true;
}

void PendingClip::Decode() {
  // Outside the lock: a long decode must not hold up a thread that only asks whether it is done.
  ClipLoadResult result = DecodeClip(bytes_, name_);
  std::lock_guard lock(mutex_);
  result_ = std::move(result);
  // Swapping with an empty temporary gives the memory back; clear() would keep the capacity.
  std::vector<std::uint8_t>().swap(bytes_);
  stage_ = Stage::kDone;
  done_.notify_all();
}

void PendingClip::DecodeIfQueued() {
  if (Claim()) Decode();
}

const ClipLoadResult& PendingClip::Result() {
  DecodeIfQueued();
  std::unique_lock lock(mutex_);
  done_.wait(lock, [this] { return stage_ == Stage::kDone; });
  // The reference may outlive the lock because result_ is not written again after kDone.
  return result_;
}

bool PendingClip::Done() const {
  std::lock_guard lock(mutex_);
  return stage_ == Stage::kDone;
}

ClipDecoder::~ClipDecoder() {
  {
    // Set under the mutex so that Run cannot miss it between testing its condition and going to
    // sleep.
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_one();
  if (thread_.joinable()) thread_.join();
}

void ClipDecoder::Start() {
  if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
}

void ClipDecoder::Queue(std::shared_ptr<PendingClip> clip) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(clip));
  }
  wake_.notify_one();
}

void ClipDecoder::Run() {
  for (;;) {
    std::shared_ptr<PendingClip> next;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
      // Tested before the queue, so the destructor waits for one decode at most, not for the
      // backlog.
      if (stop_) return;
      next = std::move(queue_.front());
      queue_.pop_front();
    }
    // Runs with the queue unlocked, so Queue does not block for the length of a decode.
    next->DecodeIfQueued();
  }
}

}  // namespace engine::audio
