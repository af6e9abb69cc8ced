#pragma once
// The screens the factory hands a message to or looks for. Their controllers live in folders
// built after this one; they implement these interfaces so the factory can reach them:
//   class TutorialListner : public engine::Behaviour, public game::TutorialMessage { ... };
#include <string>

namespace game {

/// The message popup ("Menues/Popup-Msg").
class PopupMessage {
 public:
  virtual ~PopupMessage() = default;
  virtual void UpdateMsg(std::string str) = 0;
};

/// The player-name dialogue ("Menues/SetName"): the factory opens at most one.
class NameEntryScreen {
 public:
  virtual ~NameEntryScreen() = default;
  /// Takes the name typed so far.
  virtual void Click_SetName() = 0;
};

/// The tutorial dialogue ("Menues/Tutorial_Msg"): message text and speaking character.
class TutorialMessage {
 public:
  virtual ~TutorialMessage() = default;
  virtual void UpdateMsg(std::string str, int charac) = 0;
};

/// The passenger message ("Menues/Ride-Msg").
class RideMessage {
 public:
  virtual ~RideMessage() = default;
  virtual void UpdateMsg(std::string _name, std::string _destination, std::string _description,
                         float _timeLimit, float _speedLimit) = 0;
};

}  // namespace game
