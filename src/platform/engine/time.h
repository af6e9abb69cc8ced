#pragma once
// Game time. Scaled time follows the global time scale (0 freezes it); unscaled time always runs.
// Waits, invokes and fixed steps follow scaled time; per-frame steps run at time scale 0 too.

namespace engine {

/// Where the last frame's time went, seconds of the wall clock.
struct FrameTimings {
  double fixedSteps = 0;  ///< physics steps with their FixedUpdate calls
  double updates = 0;     ///< Update, routines, invokes, LateUpdate and scene loading
  double render = 0;      ///< the systems' render step (drawing and showing the frame)
};

struct TimeState {
  double timeScale = 1.0;
  double deltaTime = 0;  // scaled; the fixed step while inside FixedUpdate
  double unscaledDeltaTime = 0;
  double time = 0;  // scaled seconds since start
  double unscaledTime = 0;
  double fixedDeltaTime = 0.02;
  double fixedTime = 0;
  double maximumDeltaTime = 1.0 / 3.0;  // a long hitch does not run a storm of fixed steps
  long long frameCount = 0;
  bool inFixedStep = false;
  FrameTimings lastFrame;
};

/// Static view of the current engine's clock, for game code.
struct Time {
  static float deltaTime();
  static float unscaledDeltaTime();
  static float time();
  static float unscaledTime();
  static float fixedDeltaTime();
  static float timeScale();
  static void SetTimeScale(float scale);
  static long long frameCount();
};

}  // namespace engine
