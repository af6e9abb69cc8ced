/*
 * Fills the five texts of a ride message and destroys its object when the button is pressed; both
 * limits pass through GeneralNumber.
 */
#include "level/prompts/passenger_msg_listner.h"

#include <cstdio>

#include "core/require.h"
#include "core/sound_manager.h"
#include "core/toolbox.h"
#include "platform/engine/engine.h"
#include "platform/ui/text.h"

namespace game {

// Rounding to 7 digits hides float noise: 0.1f, slightly above 0.1 as a double, gives "0.1". The
// longest result has 13 characters, well within the buffer.
std::string PassengerMsgListner::GeneralNumber(float value) {
  char buf[32];
  // The general format writes its exponent with a capital E ("1.234568E+07").
  std::snprintf(buf, sizeof buf, "%.7G", static_cast<double>(value));
  return buf;
}

void PassengerMsgListner::UpdateMsg(std::string _name, std::string _destination,
                                    std::string _description, float _timeLimit, float _speedLimit) {
  // Written in order, so a missing text stops the update with the earlier ones already changed.
  Require(passengerName.get(), "PassengerMsgListner.passengerName").text = std::move(_name);
  Require(destination.get(), "PassengerMsgListner.destination").text = std::move(_destination);
  Require(description.get(), "PassengerMsgListner.description").text = std::move(_description);
  Require(timeLimit.get(), "PassengerMsgListner.timeLimit").text = GeneralNumber(_timeLimit);
  Require(speedLimit.get(), "PassengerMsgListner.speedLimit").text = GeneralNumber(_speedLimit);
}

void PassengerMsgListner::OnPress_Close() {
  SoundManager& sound = Require(Toolbox::Soundmanager(), "Toolbox.soundManager");
  sound.PlaySound(sound.buttonPressYes);
  engine::Destroy(gameObject());
}

}  // namespace game
