// The graphics choices of the settings screen reach the real frame renderer from the next frame:
// the game's start scene drawn into an off-screen context while the settings are open.
#include <memory>
#include <string>

#include "menus/settings_listner.h"
#include "platform/render/offscreen_context.h"
#include "platform/render/scene/frame_renderer.h"
#include "platform/ui/ui_system.h"
#include "tests/menus/dialogs_world.h"

namespace dialogstest {
namespace {

class SettingsRender : public DialogsWorld {
 protected:
  void SetUp() override {
    DialogsWorld::SetUp();
    std::string error;
    context = engine::render::OffscreenContext::Open(error);
    ASSERT_TRUE(context) << error;
    frames = engine::FrameRenderer::Create(w.engine(), error);
    ASSERT_TRUE(frames) << error;
  }
  void TearDown() override {
    if (context) context->MakeCurrent();
    frames.reset();
    context.reset();
  }
  void Frame() {
    w.StepFrames(1);
    context->MakeCurrent();
    frames->Draw(1280, 720);
  }
  const engine::render::RenderQuality& Quality() { return frames->renderer().Quality(); }

  std::unique_ptr<engine::render::OffscreenContext> context;
  std::unique_ptr<engine::FrameRenderer> frames;
};

TEST_F(SettingsRender, EachChoiceShowsFromTheNextFrame) {
  ASSERT_NE(Open<game::SettingsListner>(&game::GameManager::Instantiate_SettingsMenu, "Settings"),
            nullptr);
  // A fixed resolution, so a slow frame of the software rasteriser cannot lower it meanwhile.
  ASSERT_TRUE(w.Click("DynamicScaleSwitch"));
  Frame();
  EXPECT_FLOAT_EQ(Quality().scale, 1.0f);
  EXPECT_EQ(Quality().antialias, engine::render::Antialias::PostFilter);

  ASSERT_TRUE(w.Click("ResolutionLower"));
  ASSERT_TRUE(w.Click("ResolutionLower"));
  Frame();
  EXPECT_FLOAT_EQ(Quality().scale, 0.8f);
  EXPECT_FLOAT_EQ(frames->dynamicScale(), 1.0f);

  for (auto [press, want] : {std::pair{"AntialiasLower", engine::render::Antialias::Off},
                             {"AntialiasHigher", engine::render::Antialias::PostFilter},
                             {"AntialiasHigher", engine::render::Antialias::Multisample}}) {
    ASSERT_TRUE(w.Click(press));
    Frame();
    EXPECT_EQ(Quality().antialias, want) << press;
  }

  ASSERT_TRUE(w.Click("TabDisplay"));
  Frame();
  ASSERT_TRUE(w.Click("UiScaleLower"));
  Frame();
  EXPECT_FLOAT_EQ(engine::UiSystem::Find()->userScale(), 0.95f);
  EXPECT_TRUE(w.HasNoErrors());
}

}  // namespace
}  // namespace dialogstest
