// The loading screen of a real restart from the pause menu, frame by frame on the real assets:
// its bar fills over the frames it is up, is shown full before the level replaces it, and the
// restart still takes only a few frames.
#include <gtest/gtest.h>

#include <vector>

#include "app/app_main.h"
#include "app/game_systems.h"
#include "core/loading.h"
#include "core/toolbox.h"
#include "platform/ui/image.h"
#include "progress/db.h"
#include "tests/support/headless_world.h"

namespace {

TEST(LoadingBar, FillsOverTheFramesOfARestartAndShowsFullBeforeTheLevel) {
  vhtest::HeadlessWorld::Options o;
  o.registerTypes = game::RegisterAllTypes;
  o.installSystems = game::InstallGameSystems;
  vhtest::HeadlessWorld w(o);
  ASSERT_TRUE(w.LoadScene(0));
  game::Prefs& prefs = game::Toolbox::DB()->prefs;
  prefs.FirstRun() = false;
  auto& open = *(*prefs.GameMode())[0]->LevelUnlocked();
  for (size_t i = 0; i < open.size(); ++i) open[i] = i <= 1;
  prefs.LastSelectedLevel() = 1;
  ASSERT_TRUE(w.LoadScene(2));
  w.StepSeconds(1);
  ASSERT_TRUE(w.Click("PauseButton"));
  ASSERT_TRUE(w.StepUntil([&] { return w.Find("Pause") != nullptr; }, 2));

  const int before = w.engine().scenes().activations();
  ASSERT_TRUE(w.Click("Restart"));
  // The bar as each frame left it, while the old scene was still the one drawn.
  std::vector<float> shown;
  int frames = 0;
  while (w.engine().scenes().activations() == before && frames < 30) {
    w.StepFrames(1);
    ++frames;
    if (w.engine().scenes().activations() != before) break;
    engine::GameObject* screen = w.Find("Loading");
    ASSERT_NE(screen, nullptr) << "frame " << frames << " showed no loading screen";
    game::Loading* loading = screen->GetComponent<game::Loading>();
    ASSERT_NE(loading, nullptr);
    ASSERT_NE(loading->loadingBar.get(), nullptr);
    shown.push_back(loading->loadingBar->fillAmount);
  }
  ASSERT_NE(w.engine().scenes().activations(), before) << "the level never came back";
  EXPECT_LE(frames, 10) << "the restart took " << frames << " frames";

  ASSERT_GE(shown.size(), 2u);
  EXPECT_EQ(shown.front(), 0.0f);
  EXPECT_EQ(shown.back(), 1.0f) << "the level replaced a bar that was not full";
  int partial = 0;
  for (size_t i = 0; i < shown.size(); ++i) {
    if (shown[i] > 0 && shown[i] < 1) ++partial;
    if (i > 0) {
      EXPECT_GE(shown[i], shown[i - 1]) << "the bar went back at frame " << i + 1;
    }
  }
  EXPECT_GE(partial, 3) << "the bar jumped instead of filling";
  EXPECT_TRUE(w.HasNoErrors());
}

}  // namespace
