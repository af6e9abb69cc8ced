#pragma once
// The game's own keys in the settings store, beside the progress record: what the player chose on
// the settings screen and outside the record's two sound switches. Every reader has a default, so
// a store without the key (a first launch, an older settings file) behaves as the game shipped.
#include <string>

namespace game::player_settings {

/// 1 once the player agreed to personalised ads and to analytics leaving this machine (the
/// consent popup's Agree, or the settings screen's privacy switch); absent or 0: not agreed.
inline const std::string kConsent = "privacy.consent";
/// Effects and music volume in percent (0..100, default 100); the record's switches still mute.
inline const std::string kEffectsVolume = "sound.effectsVolume";
inline const std::string kMusicVolume = "sound.musicVolume";
/// The renderer's shadow switch (1 on, the default; 0 off), read by it every frame.
inline const std::string kShadows = "render.shadows";
/// Window settings the window layer applies as soon as they change (0 or 1).
inline const std::string kFullscreen = "display.fullscreen";
inline const std::string kVsync = "display.vsync";

/// A 0/1 switch of the settings store; absent reads as `fallback`.
bool Switch(const std::string& key, bool fallback);
void SetSwitch(const std::string& key, bool on);

bool HasConsent();
void SetConsent(bool agreed);

/// 0..100, clamped whatever the file holds.
int Volume(const std::string& key);
void SetVolume(const std::string& key, int percent);

}  // namespace game::player_settings
