/*
 * Drives two audio sources, one for one-shot effects and one for the looping track. Volumes come
 * from the settings store and mutes from the progress record's prefs, and the listener is silenced
 * when both sources are muted. Start applies everything once; later changes take effect when the
 * matching Apply or Update method is called.
 */
#include "core/sound_manager.h"

#include "core/player_settings.h"
#include "core/require.h"
#include "core/toolbox.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "progress/db.h"

namespace game {

namespace {
// Takes the bare member name, so an unset effects source throws "SoundManager.audioo is missing".
engine::AudioSource& Source(const engine::Ref<engine::AudioSource>& s, const char* field) {
  return Require(s.get(), std::string("SoundManager.") + field);
}
const Prefs& Settings() {
  return Require(Toolbox::DB(), "Toolbox.DB").prefs;
}
}  // namespace

void SoundManager::Start() {
  PlayBGSound(menuBG);
  ApplyVolumes();
  UpdateSoundStatus();
  UpdateMusicStatus();
}

void SoundManager::ApplyVolumes() {
  // The cast comes before the division: 35 percent gives 0.35, where integer division would give
  // 0.
  Source(audioo, "audioo").volume =
      static_cast<float>(player_settings::Volume(player_settings::kEffectsVolume)) / 100.0f;
  Source(bgMusicSource, "bgMusicSource").volume =
      static_cast<float>(player_settings::Volume(player_settings::kMusicVolume)) / 100.0f;
}

void SoundManager::PlaySound(Clip _clip) {
  if (!_clip) return;
  Source(audioo, "audioo").PlayOneShot(std::move(_clip));
}

void SoundManager::PlayBGSound(Clip _clip) {
  engine::AudioSource& music = Source(bgMusicSource, "bgMusicSource");
  music.clip = std::move(_clip);
  music.Play();
  music.loop = true;
}

void SoundManager::UpdateSoundStatus() {
  Source(audioo, "audioo").mute = !Settings().GameAudio();
  ApplyOutputVolume();
}

void SoundManager::UpdateMusicStatus() {
  Source(bgMusicSource, "bgMusicSource").mute = !Settings().GameMusic();
  ApplyOutputVolume();
}

void SoundManager::ApplyOutputVolume() {
  // Reads the mute flags back from the sources, so callers set theirs first. During Start the
  // first call still sees the music source's earlier flag, and UpdateMusicStatus then settles the
  // result.
  bool bothMuted = Source(audioo, "audioo").mute && Source(bgMusicSource, "bgMusicSource").mute;
  engine::AudioListener::set_volume(bothMuted ? 0.0f : 1.0f);
}

void SoundManager::Pause_All() {
  Source(audioo, "audioo").Pause();
  Source(bgMusicSource, "bgMusicSource").Pause();
}

void SoundManager::UnPause_All() {
  Source(audioo, "audioo").UnPause();
  Source(bgMusicSource, "bgMusicSource").UnPause();
}

void SoundManager::Pause_Sound() {
  Source(audioo, "audioo").Pause();
}

void SoundManager::Stop_PlayingSound() {
  Source(audioo, "audioo").Stop();
}

void SoundManager::Stop_PlayingBGSound() {
  Source(bgMusicSource, "bgMusicSource").Stop();
}

}  // namespace game
