#pragma once
// Screens whose message takes more than one value. Their controllers live in folders built after
// this one; they implement these interfaces so the factory can hand the values over:
//   class TutorialListner : public engine::Behaviour, public game::TutorialMessage { ... };
#include <string>

namespace game {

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
