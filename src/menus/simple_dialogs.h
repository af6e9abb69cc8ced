#pragma once
// The small dialogs: shop, quit, review, confirmation, player name, the reward picture, and the
// leaderboard record. Each is created by the screen factory and closes by destroying itself;
// none touches the time scale.
#include <memory>
#include <string>
#include <vector>

#include "core/screen_messages.h"
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"

namespace engine {
class Button;
class Image;
class InputField;
class Sprite;
class Text;
}  // namespace engine

namespace game {

class ShopListner : public engine::Behaviour {
  VH_COMPONENT(ShopListner)
 public:
  engine::Ref<engine::Text> goldTxt;

  void OnEnable() override;
  void UpdateTxt();
  /// A rewarded video worth 100 coins; the coin text shows the new balance only the next time
  /// the shop becomes active.
  void OnPress_FreeCoins();
  void OnPress_Close();
};

class QuitGameListner : public engine::Behaviour {
  VH_COMPONENT(QuitGameListner)
 public:
  /// The back key closes the dialog.
  void Update() override;
  /// Quits through the app's quit step, which saves the progress record.
  void OnPress_Yes();
  void OnPress_No();
};

class ReviewListner : public engine::Behaviour {
  VH_COMPONENT(ReviewListner)
 public:
  void onPressReview();
  void OnPress_Close();
};

class SureListner : public engine::Behaviour {
  VH_COMPONENT(SureListner)
 public:
  void Press_YesButton();
  void Press_NoButton();
};

class SetNameListner : public engine::Behaviour, public NameEntryScreen {
  VH_COMPONENT(SetNameListner)
 public:
  static constexpr int kMinCharacters = 3;

  engine::Ref<engine::InputField> field;
  engine::Ref<engine::Button> btn;

  void Start() override;
  /// Counts characters, not bytes: "Zoë" is long enough.
  void CheckReq();
  void Click_SetName() override;

 private:
  void ShowEnabled(bool on);
  engine::Color defaultColor;
};

class RewardListner : public engine::Behaviour {
  VH_COMPONENT(RewardListner)
 public:
  std::vector<std::shared_ptr<engine::Sprite>> rewardImages;
  engine::Ref<engine::Image> img;

  /// A random picture, never the last one of the list (one picture: that one).
  void Start() override;
};

struct LeaderboardPlayer {
  std::string name;
  std::string score;
  LeaderboardPlayer() = default;
  LeaderboardPlayer(std::string _name, std::string _score)
      : name(std::move(_name)), score(std::move(_score)) {}
};

/// Characters of UTF-8 text (its code points); a stray byte counts as one.
int CharacterCount(std::string_view text);

}  // namespace game
