/*
 * Steps a gear state machine once per fixed step. A shift records its destination and starts a
 * timer; while that runs the ratio is zero, and Update puts the new gear in when it expires.
 * Outside a shift, Update changes the automatic box's direction or picks a neighbouring forward
 * gear by shaft speed.
 */
#include "platform/vehicle/gearbox.h"

#include <cmath>

namespace engine::vehicle {

namespace {
constexpr float kPressed = 0.1f;
int TopGear(const VehicleSettings& s) {
  return static_cast<int>(s.gearRatios.size());
}
}  // namespace

float Gearbox::RatioOf(const VehicleSettings& s, int gear) {
  if (gear < 0) return -std::fabs(s.reverseRatio);
  if (gear == 0 || gear > TopGear(s)) return 0.0f;
  return s.gearRatios[gear - 1];
}

float Gearbox::Ratio(const VehicleSettings& s) const {
  return Shifting() ? 0.0f : RatioOf(s, gear_);
}

void Gearbox::StartShift(const VehicleSettings& s, int to) {
  pending_ = to;
  if (s.shiftDelay > 0) {
    shiftTimer_ = s.shiftDelay;
  } else {
    gear_ = to;
  }
}

void Gearbox::Reset() {
  gear_ = pending_ = 1;
  shiftTimer_ = 0;
}

void Gearbox::ShiftUp(const VehicleSettings& s) {
  // Counting from the pending gear lets quick presses add up: two from first during one delay end
  // in third, with the timer restarted.
  int from = Shifting() ? pending_ : gear_;
  if (from < TopGear(s)) StartShift(s, from + 1);
}

void Gearbox::ShiftDown(const VehicleSettings& s) {
  int from = Shifting() ? pending_ : gear_;
  if (from > -1) StartShift(s, from - 1);
}

bool Gearbox::Update(const VehicleSettings& s, const GearboxInput& in, float dt) {
  if (gear_ > TopGear(s)) gear_ = pending_ = TopGear(s);  // the settings lost gears
  if (Shifting()) {
    shiftTimer_ -= dt;
    // The tolerance absorbs rounding left by repeated subtraction, which could otherwise cost one
    // more step.
    if (shiftTimer_ <= 1e-5f) {
      shiftTimer_ = 0;
      gear_ = pending_;
    }
    return false;
  }
  if (s.gearbox == GearboxType::Manual) return false;

  if (s.gearbox == GearboxType::Automatic) {
    // The brake pedal backs the car up once it stands; the other pedal brings first back.
    // Both held: stay, or the box would flip every step.
    bool stopped = std::fabs(in.forwardSpeedKmh) < kAboutStoppedKmh;
    if (stopped && in.brake > kPressed && in.throttle <= kPressed) {
      // Changes direction without the shift delay; neutral also goes to reverse.
      gear_ = pending_ = gear_ >= 0 ? -1 : 1;
      return true;
    }
  }
  if (gear_ < 1) return false;
  float rpm = in.shaftRpm * RatioOf(s, gear_);
  if (gear_ < TopGear(s) && rpm >= s.upshiftRpm && in.throttle > kPressed) {
    // The downshift below tests the speed the lower gear would give. With upshiftRpm 6000 and
    // shiftThreshold 0.5 it waits until that falls under 3000, so a fresh upshift is not undone at
    // once.
    StartShift(s, gear_ + 1);
  } else if (gear_ > 1 && in.shaftRpm * RatioOf(s, gear_ - 1) < s.shiftThreshold * s.upshiftRpm) {
    StartShift(s, gear_ - 1);
  }
  return false;
}

}  // namespace engine::vehicle
