/*
 * Checks the engine's two calculations, torque from engine speed and the sound mix from speed and
 * load. Each takes its limits from a VehicleSettings filled in by the test and returns its result
 * directly, so no world, car or frame loop is needed. The fixed points are compared closely, while
 * the sweep checks ranges and direction.
 */
#include "platform/vehicle/engine_model.h"

#include <gtest/gtest.h>

namespace engine::vehicle {
namespace {

TEST(EngineModelTest, TorqueCurvePeaksAtItsSpeedAndStopsAtTheLimiter) {
  VehicleSettings s;
  s.minEngineRpm = 1000;
  s.maxTorqueRpm = 4000;
  s.maxEngineRpm = 7000;
  s.maxTorque = 200;
  struct Case {
    float rpm, torque;
  };
  // From 1000 to 4000 rpm torque rises in a straight line from 110 to 200, so the midpoint 2500
  // gives 155. It then falls toward 120, with 160 halfway at 5500. The pair 6999 and 7000 pins the
  // limiter as a sudden cut to zero.
  for (Case c : {Case{0, 110}, Case{1000, 110}, Case{2500, 155}, Case{4000, 200}, Case{5500, 160},
                 Case{6999, 120.03f}, Case{7000, 0}, Case{9000, 0}}) {
    EXPECT_NEAR(TorqueAt(s, c.rpm), c.torque, 0.05f) << c.rpm;
  }
}

TEST(EngineModelTest, SoundBlendsFromIdleToHighWithRisingPitch) {
  VehicleSettings s;
  s.minEngineRpm = 1000;
  s.maxEngineRpm = 9000;
  EngineSoundMix idle = MixEngineSound(s, 1000, 0);
  EXPECT_EQ(idle.idleVolume, 1.0f);
  EXPECT_EQ(idle.lowVolume + idle.mediumVolume + idle.highVolume, 0.0f);
  EXPECT_FLOAT_EQ(idle.idlePitch, 1.0f);

  EngineSoundMix low = MixEngineSound(s, 3000, 1);  // the low band's own speed
  EXPECT_FLOAT_EQ(low.lowVolume, 1.0f);
  EXPECT_FLOAT_EQ(low.lowPitch, 1.0f);
  EXPECT_EQ(low.idleVolume, 0.0f);

  // 5400 lies 0.55 of the way from 1000 to 9000.
  EngineSoundMix mid = MixEngineSound(s, 5400, 1);
  EXPECT_FLOAT_EQ(mid.mediumVolume, 1.0f);
  EXPECT_GT(mid.mediumVolume, mid.lowVolume + mid.highVolume);

  EngineSoundMix top = MixEngineSound(s, 9000, 1);
  EXPECT_FLOAT_EQ(top.highVolume, 1.0f);
  EXPECT_EQ(top.lowVolume, 0.0f);

  // Load makes the driving bands louder; pitch climbs with engine speed on every source.
  EXPECT_GT(MixEngineSound(s, 5400, 1).mediumVolume, MixEngineSound(s, 5400, 0).mediumVolume);
  float last = 0;
  // Steps of 500 are exact in float, so the sweep includes 9000 itself.
  for (float rpm = 1000; rpm <= 9000; rpm += 500) {
    EngineSoundMix m = MixEngineSound(s, rpm, 0.5f);
    EXPECT_GE(m.mediumPitch, last);
    last = m.mediumPitch;
    for (float v : {m.idleVolume, m.lowVolume, m.mediumVolume, m.highVolume}) {
      EXPECT_GE(v, 0.0f);
      EXPECT_LE(v, 1.0f);
    }
  }
  EXPECT_GT(MixEngineSound(s, 9000, 0.5f).idlePitch, MixEngineSound(s, 1000, 0.5f).idlePitch);
  EXPECT_GT(MixEngineSound(s, 9000, 0.5f).highPitch, MixEngineSound(s, 4000, 0.5f).highPitch);
}

}  // namespace
}  // namespace engine::vehicle
