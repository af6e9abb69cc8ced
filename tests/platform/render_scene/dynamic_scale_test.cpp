// The dynamic 3D resolution against machines simulated by how long a frame takes at each scale.
#include "platform/render/scene/dynamic_scale.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace engine {
namespace {

constexpr double kRefresh = 1.0 / 60;

// Runs `frames` frames whose period the machine gives for the scale in use; returns the scales.
std::vector<float> Frames(DynamicScale& d, const std::function<double(float)>& machine,
                          int frames) {
  std::vector<float> scales;
  for (int i = 0; i < frames; ++i) scales.push_back(d.Update(machine(d.scale())));
  return scales;
}

// A software rasteriser: the frame time grows with the 3D pixels on top of a fixed part.
double Rasteriser(float scale, double fixedMs, double fullMs) {
  return (fixedMs + (fullMs - fixedMs) * scale * scale) / 1000;
}

TEST(DynamicScale, FreeRunningFramesSettleUnderASixtiethOfASecond) {
  struct Case {
    double fixedMs, fullMs;  // frame time with no 3D pixels and at full resolution
    float low, high;         // where the scale must settle
  };
  const Case cases[] = {
      {6, 26, 0.60f, 0.90f},  // too slow at full size: lowered until frames fit
      {4, 12, 1.0f, 1.0f},    // fast: stays sharp
      {12, 40, 0.5f, 0.5f},   // hopeless: at the floor and no lower
  };
  for (const Case& c : cases) {
    DynamicScale d;
    auto machine = [&](float s) { return Rasteriser(s, c.fixedMs, c.fullMs); };
    std::vector<float> scales = Frames(d, machine, 3000);
    int slow = 0;
    for (int i = 2000; i < 3000; ++i) {
      EXPECT_GE(scales[i], c.low) << c.fullMs;
      EXPECT_LE(scales[i], c.high) << c.fullMs;
      slow += machine(scales[i]) > kRefresh;
    }
    if (c.fixedMs < 10) {
      EXPECT_LT(slow, 100) << "frames over 1/60 s, full " << c.fullMs << " ms";
    }
  }
}

TEST(DynamicScale, AFrameJustOverASixtiethLowersAndAPauseDoesNot) {
  DynamicScale d;
  Frames(
      d, [](float) { return 0.5; }, 50);  // the window was hidden
  EXPECT_FLOAT_EQ(d.scale(), 1.0f);
  Frames(
      d, [](float) { return 0.0168; }, 40);
  EXPECT_LT(d.scale(), 1.0f) << "59.5 fps is not 60";
  d.Reset();
  EXPECT_FLOAT_EQ(d.scale(), 1.0f);
}

TEST(DynamicScale, HeldToTheDisplayOnTimeFramesNeitherLowerNorStopItClimbing) {
  DynamicScale d;
  d.SetDisplayInterval(kRefresh);
  // A slow moment (a load) lowers it...
  Frames(
      d, [](float) { return 0.05; }, 60);
  const float low = d.scale();
  EXPECT_LE(low, 0.7f);
  // ...and with every frame on time after it, trying a step higher now and then brings it back
  // to full resolution, though an on-time frame always takes one whole refresh.
  std::vector<float> scales = Frames(
      d, [](float) { return kRefresh; }, 4000);
  EXPECT_FLOAT_EQ(d.scale(), 1.0f);
  // (Once the smoothed time has caught up with the slow moment's end, it never goes down.)
  for (size_t i = 60; i < scales.size(); ++i) EXPECT_GE(scales[i], scales[i - 1]) << i;
  // Frames on time at full size stay there.
  Frames(
      d, [](float) { return kRefresh; }, 2000);
  EXPECT_FLOAT_EQ(d.scale(), 1.0f);
}

TEST(DynamicScale, HeldToTheDisplayAStepTooManyIsTriedLessAndLessOften) {
  DynamicScale d;
  d.SetDisplayInterval(kRefresh);
  Frames(
      d, [](float) { return 0.05; }, 60);
  // Above 0.8 this machine misses every other refresh.
  bool odd = false;
  auto machine = [&](float s) {
    odd = !odd;
    return s > 0.801f && odd ? 2 * kRefresh : kRefresh;
  };
  std::vector<float> scales = Frames(d, machine, 12000);
  std::vector<int> tries;
  for (size_t i = 1; i < scales.size(); ++i)
    if (scales[i] > 0.801f && scales[i - 1] <= 0.801f) tries.push_back(static_cast<int>(i));
  ASSERT_GE(tries.size(), 3u);
  for (size_t k = 2; k < tries.size(); ++k)
    EXPECT_GT(tries[k] - tries[k - 1], tries[k - 1] - tries[k - 2]) << "waits grow";
  EXPECT_LE(scales.back(), 0.801f);
  EXPECT_GE(scales.back(), 0.799f);
}

TEST(DynamicScale, VsyncThatHoldsNothingCountsAsFreeRunning) {
  // The driver was asked for vsync but frames come faster than the refresh: there is room.
  DynamicScale d;
  d.SetDisplayInterval(kRefresh);
  Frames(
      d, [](float) { return 0.03; }, 100);
  ASSERT_LT(d.scale(), 1.0f);
  Frames(
      d, [](float) { return 0.011; }, 400);
  EXPECT_FLOAT_EQ(d.scale(), 1.0f);
}

}  // namespace
}  // namespace engine
