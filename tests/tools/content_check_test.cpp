// The content check on a small game holding one fault of each kind (tests/fixtures/content/broken):
// each is reported once, with its file and its JSON place, and the one sound level is not.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tools/content/content_check.h"

namespace {

std::vector<std::string> Lines(const std::string& assets) {
  std::vector<std::string> out;
  for (const content::Problem& p : content::CheckContent(assets)) out.push_back(p.Line());
  return out;
}

bool Has(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST(ContentCheck, EachKindOfFaultIsReportedWithItsPlace) {
  const auto lines = Lines(std::string(VH_FIXTURES_DIR) + "/content/broken");
  const char* expected[] = {
      // A scene of build.json, a template and a data asset that do not load.
      "Scenes/Broken.json: /objects/0/components/0/type: unknown component type "
      "'NoSuchComponent'",
      "Resources/Materials/Bad.json: /colour: unknown field 'colour' of Material",
      // An event binding to a method the target lacks; a clip, a material, a mesh that are not
      // there.
      "Resources/Templates/Bad/Binding.json: /root/components/0/onClick/0/target: no component "
      "of 'Panel' has method 'OnPress_Nothing'",
      "Resources/Templates/Bad/Clip.json: /root/components/0/clip: missing asset 'Audio/nothing'",
      "Resources/Templates/Bad/Material.json: /root/components/0/material: missing material "
      "'Materials/Nowhere' (Resources: no resource 'Materials/Nowhere' (Material))",
      "Resources/Templates/Bad/Mesh.json: /root/components/0/mesh: missing mesh 'Models/Nobody' "
      "(neither a primitive nor a model under Resources/)",
      // A model's node, a model and a material's picture that are not there.
      "Resources/Templates/Bad/ModelNode.json: /root/components/0/mesh: mesh "
      "'Models/TwoMaterials#Wheel_FL': the model has no node 'Wheel_FL'",
      "Resources/Templates/Bad/Model.json: /root/components/0/model: missing asset "
      "'Models/Crates'",
      "Resources/Materials/NoPicture.json: /mainTexture: missing asset 'Textures/nothing'",
      // Paths the game forms from the default record (six levels, two vehicles).
      "Resources/Templates/Levels/5.json: missing level template (the default record in "
      "Scenes/Start.json has 6 levels)",
      "Resources/Templates/LevelsScriptables/5.json: missing level data (the default record in "
      "Scenes/Start.json has 6 levels)",
      "Resources/Templates/PlayerObj/1.json: missing vehicle template (the default record in "
      "Scenes/Start.json has 2 vehicles)",
      "Resources/Templates/LevelsScriptables/3.json: /carNumber: no vehicle template "
      "Templates/PlayerObj/1",
      "Resources/Templates/LevelsScriptables/4.json: /levelGameScene: game scene 4 is not in "
      "build.json or does not load",
      // Spawn points and finish triggers.
      "Resources/Templates/Levels/1.json: /root/children/0: spawn point: the Car stands inside "
      "'Wall' (Resources/Templates/Levels/1.json /root/children/2)",
      "Resources/Templates/Levels/1.json: /root/children/1/children/0: the Car's finish sensor "
      "does not reach this finish trigger when parked under it",
      "Resources/Templates/Levels/2.json: /root/children/0: spawn point: no ground under wheels "
      "0, 1, 2, 3 of the Car",
      "Resources/Templates/Levels/2.json: /root/children/1/children/0: the Car parked over the "
      "finish stands inside 'ParkedCar' (Resources/Templates/Levels/2.json /root/children/2)",
      // A screen the factory creates, with no template.
      "Resources/Menues/Pause.json: missing: GameManager.Instantiate_PauseMenu creates it",
  };
  for (const char* line : expected) EXPECT_TRUE(Has(lines, line)) << line;
  std::string all;
  for (const std::string& l : lines) {
    all += l + "\n";
    // The sound level, the vehicle, the good game scene and the model's real nodes raise
    // nothing.
    EXPECT_EQ(l.find("Levels/0.json"), std::string::npos) << l;
    EXPECT_EQ(l.find("LevelsScriptables/0.json"), std::string::npos) << l;
    EXPECT_EQ(l.find("PlayerObj/0.json"), std::string::npos) << l;
    EXPECT_EQ(l.find("Scenes/Game.json"), std::string::npos) << l;
    EXPECT_EQ(l.find("GoodModel.json"), std::string::npos) << l;
  }
  // Nothing else but the factory's other screens.
  size_t screens = std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
    return l.find(": missing: GameManager.Instantiate_") != std::string::npos;
  });
  EXPECT_EQ(lines.size(), std::size(expected) - 1 + screens) << all;
}

TEST(ContentCheck, AFolderThatIsNoGameSaysSo) {
  const auto lines = Lines(std::string(VH_FIXTURES_DIR) + "/content/nowhere");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("no such assets folder"), std::string::npos) << lines[0];
}

}  // namespace
