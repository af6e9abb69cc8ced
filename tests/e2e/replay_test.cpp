// Input tracks on the real game: a run recorded at 60 frames per second and played back at 30,
// 60 and 144 puts the car through the same poses at every physics step, bit for bit, and a
// replay leaves the progress record exactly as it was, though the replayed car picks up coins.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "app/app_main.h"
#include "app/game_systems.h"
#include "core/toolbox.h"
#include "level/collectable_handler.h"
#include "level/gameplay_script.h"
#include "platform/engine/engine.h"
#include "platform/vehicle/vehicle_controller.h"
#include "progress/db.h"
#include "replay/replay_director.h"
#include "tests/support/game_options.h"
#include "tests/support/headless_world.h"

namespace {

vhtest::HeadlessWorld::Options GameOptions(double fps) {
  vhtest::HeadlessWorld::Options o = vhtest::GameOptions();
  o.fps = fps;
  return o;
}

/// Boots on saved progress past the first launch with a director, lets `beforeLevel` queue a
/// replay, then opens level 0's game scene as the menu does.
game::ReplayDirector& Boot(vhtest::HeadlessWorld& w,
                           const std::function<void(game::ReplayDirector&)>& beforeLevel = {}) {
  EXPECT_TRUE(w.LoadScene(0));
  game::Prefs& prefs = game::Toolbox::DB()->prefs;
  prefs.FirstRun() = false;
  prefs.LastSelectedLevel() = 0;
  prefs.IsSteerControl() = true;  // the wheel layout: steering follows the axis
  game::ReplayDirector& director = game::InstallReplayDirector(w.engine(), "", "test");
  if (beforeLevel) beforeLevel(director);
  EXPECT_TRUE(w.LoadScene(2));
  w.StepFrames(1);
  return director;
}

/// Drives like a player through the keyboard and the wheel towards the nearest coin, picks it
/// up, and lets the car roll out.
game::InputTrack RecordCoinRun(int& coinsGained) {
  vhtest::HeadlessWorld w(GameOptions(60));
  game::ReplayDirector& director = Boot(w);
  game::GameplayScript* run = game::Toolbox::GameplayScript();
  EXPECT_NE(run, nullptr);
  engine::Transform* car = run->PlayerObject()->transform();
  auto* controller = run->PlayerObject()->GetComponent<engine::VehicleController>();
  engine::Vec3 coin{};
  float best = 1e9f;
  for (auto* c : w.engine().FindObjectsOfType<game::CollectableHandler>()) {
    float d = engine::Distance(c->transform()->position(), car->position());
    if (d < best) best = d, coin = c->transform()->position();
  }
  EXPECT_LT(best, 1e9f) << "level 0 has no coin";
  const int before = game::Toolbox::DB()->prefs.GoldCoins();
  w.StepSeconds(0.5);
  w.StepUntil(
      [&] {
        engine::Vec3 p = car->position(), f = car->forward();
        float dx = coin.x - p.x, dz = coin.z - p.z;
        float angle = std::atan2(f.z * dx - f.x * dz, f.x * dx + f.z * dz) * engine::kRad2Deg;
        w.SetAxis("Horizontal", std::clamp(angle / 25.0f, -1.0f, 1.0f));
        if (controller->CurrentSpeed() < 12)
          w.HoldKey(engine::KeyCode::W);
        else
          w.ReleaseKey(engine::KeyCode::W);
        return game::Toolbox::DB()->prefs.GoldCoins() > before || run->levelFailed;
      },
      15);
  w.ReleaseAxis("Horizontal");
  w.ReleaseKey(engine::KeyCode::W);
  w.HoldKey(engine::KeyCode::Space);
  w.StepSeconds(1.5);
  coinsGained = game::Toolbox::DB()->prefs.GoldCoins() - before;
  return director.CurrentTrack();
}

struct Played {
  std::vector<game::CarPose> poses;
  bool recordUnchanged = false;
  bool errors = false;
};

Played Replay(const game::InputTrack& track, double fps) {
  vhtest::HeadlessWorld w(GameOptions(fps));
  game::Prefs before;
  game::ReplayDirector& director = Boot(w, [&](game::ReplayDirector& d) {
    before = game::Toolbox::DB()->prefs;
    d.QueueReplay(track, game::RunOutcome::None, game::ReplayDirector::After::ReturnToScreen);
  });
  EXPECT_TRUE(director.Replaying());
  EXPECT_TRUE(w.StepUntil([&] { return !director.Replaying(); }, 60)) << "at " << fps << " fps";
  Played p;
  p.poses = director.ReplayPoses();
  p.recordUnchanged = game::Toolbox::DB()->prefs == before;
  p.errors = !w.HasNoErrors();
  return p;
}

bool SameBits(const game::CarPose& a, const game::CarPose& b) {
  return std::memcmp(&a.position, &b.position, sizeof a.position) == 0 &&
         std::memcmp(&a.rotation, &b.rotation, sizeof a.rotation) == 0;
}

TEST(Replay, SamePosesAtEveryStepWhateverTheFrameRateAndTheRecordUntouched) {
  int coins = 0;
  const game::InputTrack track = RecordCoinRun(coins);
  ASSERT_GT(coins, 0) << "the recorded run should pick up a coin";
  ASSERT_GT(track.steps.size(), 100u);
  EXPECT_EQ(track.level, 0);
  EXPECT_EQ(track.gameVersion, "test");

  const Played at60 = Replay(track, 60);
  ASSERT_EQ(at60.poses.size(), track.steps.size() + 1);
  EXPECT_TRUE(at60.recordUnchanged);
  EXPECT_FALSE(at60.errors);
  // The replayed car really drove off.
  EXPECT_GT(engine::Distance(at60.poses.front().position, at60.poses.back().position), 3.0f);
  for (double fps : {30.0, 144.0}) {
    const Played other = Replay(track, fps);
    ASSERT_EQ(other.poses.size(), at60.poses.size()) << fps << " fps";
    for (std::size_t i = 0; i < other.poses.size(); ++i)
      ASSERT_TRUE(SameBits(other.poses[i], at60.poses[i])) << fps << " fps, step " << i;
    EXPECT_TRUE(other.recordUnchanged) << fps << " fps";
  }
}

}  // namespace
