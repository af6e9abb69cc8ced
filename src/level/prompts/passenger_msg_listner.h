#pragma once
// The ride message screen ("Menues/Ride-Msg"): a passenger's name, destination, description,
// time limit and speed limit, closed by its button. Opened only by the screen factory.
#include <string>

#include "core/screen_messages.h"
#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace engine {
class Text;
}

namespace game {

class PassengerMsgListner : public engine::Behaviour, public RideMessage {
  VH_COMPONENT(PassengerMsgListner)
 public:
  engine::Ref<engine::Text> passengerName;
  engine::Ref<engine::Text> destination;
  engine::Ref<engine::Text> description;
  engine::Ref<engine::Text> timeLimit;
  engine::Ref<engine::Text> speedLimit;

  /// The numbers are written in the general format: up to 7 significant digits, no unit.
  void UpdateMsg(std::string _name, std::string _destination, std::string _description,
                 float _timeLimit, float _speedLimit) override;
  void OnPress_Close();

  /// 60 as "60", 2.5 as "2.5": up to 7 significant digits.
  static std::string GeneralNumber(float value);
};

}  // namespace game
