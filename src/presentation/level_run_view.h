#pragma once
// What the presentation components read of the level run, which is built above this folder (the
// level folder's GameplayScript implements it). They find it in Toolbox's gameplayScript slot:
//   if (auto* run = game::Toolbox::GameplayScript<game::LevelRunView>()) ...

namespace engine {
class AudioListener;
class Behaviour;
class GameObject;
}  // namespace engine

namespace game {

class LevelRunView {
 public:
  /// The player's vehicle, once spawned.
  virtual engine::GameObject* PlayerObject() const = 0;
  /// The listener on the level's camera.
  virtual engine::AudioListener* CameraListener() const = 0;
  /// The guide arrow hands itself over when it starts.
  virtual void SetCarArrow(engine::Behaviour* arrow) = 0;

 protected:
  ~LevelRunView() = default;
};

}  // namespace game
