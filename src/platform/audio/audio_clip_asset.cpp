#include "platform/audio/audio_clip_asset.h"

#include "platform/audio/clip_loader.h"

namespace engine {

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
  clip->name = path.empty() && pcm ? pcm->name : path.substr(path.find_last_of('/') + 1);
  clip->path = std::move(path);
  clip->pcm = std::move(pcm);
  return clip;
}

}  // namespace engine
