// A scene change as the frame renderer shows it: the frame before the change stays up until
// every behaviour of the new scene has started, then fades into it; a scene that never finishes
// starting is shown after a second all the same.
#include "look_fixture.h"
#include "platform/engine/game_object.h"

namespace rstest {
namespace {

// A camera over a ground of one colour, and a behaviour that starts like any in a level.
std::string Set(const char* color) {
  return std::string(R"({ "root": { "name": "Set", "children": [
  { "name": "Main Camera", "tag": "MainCamera", "position": [0, 5, 0], "rotation": [90, 0, 0],
    "components": [ { "type": "Camera", "fieldOfView": 60 }, { "type": "ClickCounter" } ] },
  { "name": "Environment", "components": [ { "type": "RenderSettings", "ambientLight": [1, 1, 1] } ] },
  { "name": "Ground", "scale": [4, 1, 4],
    "components": [ { "type": "MeshRenderer", "mesh": "plane",
                      "material": { "color": )") +
         color + R"(, "unlit": true } } ] } ] } })";
}

class SceneChangeTest : public LookTest {
 protected:
  /// A new active scene holding the set, activated like a scene load (its Start still due).
  void ChangeScene(const char* color) {
    world->engine().scenes().CreateEmptyScene("Next", 1);
    std::string error;
    ASSERT_TRUE(Build(Set(color), &error)) << error;
  }
  int Red() const { return At(width / 2, height / 2).r; }
};

TEST_F(SceneChangeTest, TheFrameBeforeTheChangeStaysUntilTheNewSceneStartedThenFades) {
  std::string error;
  ASSERT_TRUE(Build(Set("[1, 0, 0]"), &error)) << error;
  world->StepFrames(1);
  Render();
  ASSERT_GT(Red(), 240);  // the red scene

  ChangeScene("[0, 0, 1]");
  Render();  // activated, nothing started yet
  EXPECT_TRUE(frames->lastDrawHeld());
  EXPECT_GT(Red(), 240) << "the half-started blue scene was drawn";

  world->StepFrames(1);  // the new scene's Start runs
  Render();
  EXPECT_FALSE(frames->lastDrawHeld());
  EXPECT_GT(Red(), 200) << "the fade begins with the frame before the change";
  std::vector<int> reds;
  const int fadeFrames = static_cast<int>(engine::FrameRenderer::kSceneFadeSeconds * 60) + 2;
  for (int i = 0; i < fadeFrames; ++i) {
    world->StepFrames(1);
    Render();
    reds.push_back(Red());
  }
  for (size_t i = 1; i < reds.size(); ++i) EXPECT_LE(reds[i], reds[i - 1]) << "frame " << i;
  EXPECT_GT(reds[reds.size() / 3], 20) << "no fade: the old frame went at once";
  EXPECT_LT(reds.back(), 5) << "the old frame still shows after the fade";
  EXPECT_EQ(frames->sceneFade(), 0.0f);
}

TEST_F(SceneChangeTest, ASceneThatNeverFinishesStartingShowsAfterASecond) {
  std::string error;
  ASSERT_TRUE(Build(Set("[1, 0, 0]"), &error)) << error;
  world->StepFrames(1);
  Render();
  ChangeScene("[0, 0, 1]");
  // Frames go on being drawn but the engine never reaches its next Start pass.
  int held = 0;
  for (int i = 0; i < 200 && (Render(), frames->lastDrawHeld()); ++i) ++held;
  EXPECT_FALSE(frames->lastDrawHeld()) << "held for good";
  const double frame = world->frameTime();
  EXPECT_NEAR(held * frame, engine::FrameRenderer::kMaxHoldSeconds, 2 * frame);
}

TEST_F(SceneChangeTest, WithoutAFrameBeforeItTheNewSceneIsDrawnAtOnce) {
  ChangeScene("[0, 0, 1]");
  Render();
  EXPECT_FALSE(frames->lastDrawHeld());
  EXPECT_GT(At(width / 2, height / 2).b, 240);
}

}  // namespace
}  // namespace rstest
