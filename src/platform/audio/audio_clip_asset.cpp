/*
 * Holds a sound either as ready PCM or as a pending decode, and turns the second into the first on
 * demand. The property getters all go through pcm(), so asking for a length can trigger the decode
 * or wait for it. Load and FromPcm fill the PCM at once, while FromPending leaves it to the first
 * getter call.
 */
#include "platform/audio/audio_clip_asset.h"

#include "platform/audio/clip_decoder.h"
#include "platform/audio/clip_loader.h"
#include "platform/engine/log.h"

namespace engine {

audio::ClipPtr AudioClip::pcm() const {
  if (pending_) {
    const audio::ClipLoadResult& decoded = pending_->Result();
    if (decoded) {
      pcm_ = decoded.clip;
    } else {
      // One broken sound must not keep the game from playing: the clip is there, silent, and
      // the line says why.
      Debug::LogError(file_ + ": " + decoded.error + "; the clip plays as silence");
      pcm_ = audio::SilentClip(path);
    }
    // Dropping pending_ makes the outcome final: later calls return pcm_ directly, and a failed
    // decode is logged just once.
    pending_.reset();
  }
  return pcm_;
}

float AudioClip::length() const {
  audio::ClipPtr p = pcm();
  // FromPcm accepts null PCM, so this getter and the three below report 0 for it.
  return p ? static_cast<float>(p->Length()) : 0.0f;
}

int AudioClip::frequency() const {
  audio::ClipPtr p = pcm();
  return p ? p->sampleRate : 0;
}

int AudioClip::channels() const {
  audio::ClipPtr p = pcm();
  return p ? p->channels : 0;
}

int AudioClip::samples() const {
  audio::ClipPtr p = pcm();
  return p ? static_cast<int>(p->FrameCount()) : 0;
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& assetsDir, const std::string& path,
                                           std::string* error) {
  const std::filesystem::path file = audio::FindClipFile(assetsDir, path);
  if (file.empty()) {
    if (error) *error = "no sound file for '" + path + "' (tried .ogg and .wav)";
    return nullptr;
  }
  audio::ClipLoadResult loaded = audio::LoadClipFile(file);
  if (!loaded) {
    if (error) *error = loaded.error;
    return nullptr;
  }
  return FromPcm(std::move(loaded.clip), path);
}

std::shared_ptr<AudioClip> AudioClip::FromPcm(audio::ClipPtr pcm, std::string path) {
  auto clip = std::make_shared<AudioClip>();
  // Without a slash, npos + 1 wraps to 0 and the whole path is the name; "Audio/ui-click" gives
  // "ui-click". This must run before path and pcm are moved from.
  clip->name = path.empty() && pcm ? pcm->name : path.substr(path.find_last_of('/') + 1);
  clip->path = std::move(path);
  clip->pcm_ = std::move(pcm);
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromPending(std::shared_ptr<audio::PendingClip> pending,
                                                  std::string path, std::string file) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = path.substr(path.find_last_of('/') + 1);
  clip->path = std::move(path);
  clip->pending_ = std::move(pending);
  clip->file_ = std::move(file);
  return clip;
}

}  // namespace engine
