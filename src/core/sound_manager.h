#pragma once
// All of the game's own sounds: effects on one source, one looping music track on another. The
// player's two settings mute the sources; with both off the whole game's output goes silent.
#include <memory>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace game {

class SoundManager : public engine::Behaviour {
  VH_COMPONENT(SoundManager)
 public:
  using Clip = std::shared_ptr<engine::AudioClip>;

  engine::Ref<engine::AudioSource> audioo;
  engine::Ref<engine::AudioSource> bgMusicSource;
  Clip menuBG;
  Clip gameBG;
  Clip Select;
  Clip buttonPressYes;
  Clip buttonPressNo;
  Clip back;
  Clip fail;
  Clip complete;
  Clip Loading;
  std::vector<Clip> Female;
  std::vector<Clip> Male;
  std::vector<Clip> Male_Shouting;
  std::vector<Clip> Female_Shouting;
  Clip DoorOpen;
  Clip DoorClose;
  Clip horn;
  Clip WaterExplosion;
  Clip M_TaxiCall;
  Clip F_TaxiCall;
  Clip Repair;
  Clip DipperFlash;
  Clip RadioMusic;
  Clip ThankYou_F;
  Clip ThankYou_M;
  Clip Seatbelt_ON;
  Clip Seatbelt_OFF;
  Clip CollectReward;
  std::vector<Clip> Sportsmode;
  std::vector<Clip> normalmode;

  /// Plays menuBG and applies both settings.
  void Start() override;

  /// Once on the effects source, over whatever plays there; an absent clip does nothing.
  void PlaySound(Clip _clip);
  /// Puts the clip on the music source, looping, from its beginning.
  void PlayBGSound(Clip _clip);
  /// The player's effects and music volumes (settings store) on the two sources.
  void ApplyVolumes();
  void UpdateSoundStatus();
  void UpdateMusicStatus();
  void Pause_All();
  void UnPause_All();
  void Pause_Sound();
  void Stop_PlayingSound();
  void Stop_PlayingBGSound();

 private:
  void ApplyOutputVolume();
};

}  // namespace game
