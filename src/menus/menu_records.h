#pragma once
// Menu data that content may hold but no operation of the game reads: a sub-menu description
// asset, a main-menu button record and an introduction page record.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/event.h"
#include "platform/engine/math.h"
#include "platform/engine/resources.h"

namespace engine {
class AudioClip;
class Sprite;
}  // namespace engine

namespace game {

class SubMenuInfoContainer : public engine::DataAsset {
 public:
  std::string mainTitle;
  std::shared_ptr<engine::Sprite> mainImg;
  bool mainSetNative = false;
  bool savePrefs = true;
  std::vector<std::string> btnTitle;
  bool imgSetNative = false;
  std::vector<engine::Color> imgColor{engine::Color::White(), engine::Color::White(),
                                      engine::Color::White()};
  std::vector<std::shared_ptr<engine::Sprite>> btnImg;
  std::string folderPath;
  std::vector<std::string> activity;
};

struct MainMenuButton {
  std::string titleName;
  int activityNumber = 0;
  std::shared_ptr<engine::Sprite> img;
  engine::Event onClick;
};

struct SimpleIntroductionPage {
  std::shared_ptr<engine::AudioClip> titleSound;
  std::shared_ptr<engine::AudioClip> mainImgPressSound;
  std::shared_ptr<engine::Sprite> bgSprite;
  engine::Color mainImgColor = engine::Color::White();
};

}  // namespace game
