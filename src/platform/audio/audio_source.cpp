/*
 * Mirrors the component's public fields into a source in the mixer and runs playback operations on
 * that source's state. The operations go through WithState, which finds or creates the source,
 * copies the fields and then runs the caller's function within the same edit. View only reads and
 * never creates a source; Detach gives the source back.
 */
#include "platform/audio/audio_source.h"

#include "platform/audio/audio_engine_system.h"
#include "platform/engine/game_object.h"

namespace engine {
namespace {

audio::ClipPtr PcmOf(const std::shared_ptr<AudioClip>& clip) {
  return clip ? clip->pcm() : nullptr;
}

}  // namespace

template <class F>
void AudioSource::WithState(F&& f) {
  // An id the mixer does not accept is replaced by a new source; Track ignores a component it
  // already lists.
  if (system_ == nullptr || !system_->mixer().IsValid(id_)) {
    system_ = audio::AudioEngineSystem::Current();
    if (system_ == nullptr) return;  // no audio in this engine: the source stays silent
    id_ = system_->mixer().AddSource();
    system_->Track(this);
  }
  // The fields go in before f runs, so Play starts the clip just assigned. In the other order
  // SetClip would see a changed clip and stop what f had started.
  system_->mixer().Edit(id_, [&](audio::AudioSourceState& s) {
    s.SetClip(PcmOf(clip));
    s.SetLoop(loop);
    s.SetMute(mute);
    s.SetVolume(volume);
    s.SetPitch(pitch);
    f(s);
  });
}

void AudioSource::SyncFields() {
  WithState([](audio::AudioSourceState&) {});
}

void AudioSource::Play() {
  WithState([](audio::AudioSourceState& s) { s.Play(); });
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
  WithState([&](audio::AudioSourceState& s) { s.PlayOneShot(PcmOf(oneShot), volumeScale); });
}

void AudioSource::Pause() {
  WithState([](audio::AudioSourceState& s) { s.Pause(); });
}

void AudioSource::UnPause() {
  WithState([](audio::AudioSourceState& s) { s.UnPause(); });
}

void AudioSource::Stop() {
  WithState([](audio::AudioSourceState& s) { s.Stop(); });
}

bool AudioSource::isPlaying() {
  // Stays false without an audio system, because the lambda then never runs.
  bool playing = false;
  WithState([&](audio::AudioSourceState& s) { playing = s.isPlaying(); });
  return playing;
}

float AudioSource::time() {
  double seconds = 0;
  WithState([&](audio::AudioSourceState& s) { seconds = s.time(); });
  return static_cast<float>(seconds);
}

void AudioSource::set_time(float seconds) {
  WithState([&](audio::AudioSourceState& s) { s.SetTime(seconds); });
}

audio::AudioSourceView AudioSource::View() const {
  if (system_ != nullptr) {
    if (auto view = system_->mixer().View(id_)) {
      // Settings written to the fields this frame reach the mixer at the frame's end; readers
      // see them at once.
      view->mute = mute;
      view->loop = loop;
      view->volume = volume;
      view->pitch = pitch;
      return *view;
    }
  }
  // Not in a mixer (yet): the fields are all there is.
  audio::AudioSourceView view;
  view.clip = PcmOf(clip);
  view.mute = mute;
  view.loop = loop;
  view.volume = volume;
  view.pitch = pitch;
  return view;
}

void AudioSource::Awake() {
  SyncFields();
  // After SyncFields system_ is null only if no audio system was found.
  if (system_ == nullptr) {
    Debug::LogWarning("AudioSource on '" + gameObject()->name +
                      "': this engine has no audio system, so it stays silent");
  }
}

void AudioSource::OnEnable() {
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
  Stop();
}

void AudioSource::OnDestroy() {
  Detach();
}

void AudioSource::Detach() {
  // Both OnDestroy and the destructor come here; the null system_ makes the second call do
  // nothing. Untrack matters because the audio system holds raw pointers and follows them at each
  // frame's end.
  if (system_ == nullptr) return;
  system_->mixer().RemoveSource(id_);
  system_->Untrack(this);
  system_ = nullptr;
}

}  // namespace engine
