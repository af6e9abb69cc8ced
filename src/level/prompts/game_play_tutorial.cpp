#include "level/prompts/game_play_tutorial.h"

#include <stdexcept>

#include "core/require.h"
#include "platform/engine/game_object.h"
#include "platform/ui/text.h"
#include "presentation/size_and_shake.h"

namespace game {

engine::GameObject& GamePlayTutorial::Pointer(int k) const {
  engine::GameObject& parent = Require(Pointers.get(), "GamePlayTutorial.Pointers");
  engine::Transform* child = parent.transform()->GetChild(k);
  if (!child)
    throw std::out_of_range("GamePlayTutorial: Pointers has no child " + std::to_string(k));
  return *child->gameObject();
}

void GamePlayTutorial::OnEnable() {
  // Activated again after it closed, `no` is past the last description: this fails with an
  // index error before anything changes.
  const std::string& text = AllDescriptions.at(static_cast<size_t>(no));
  Require(textbox.get(), "GamePlayTutorial.textbox").text = text;
  Pointer(no).SetActive(true);
}

void GamePlayTutorial::OnPress_Tutorial() {
  ++no;
  if (no >= static_cast<int>(AllDescriptions.size())) {
    // The last pointer is left as it is.
    gameObject()->SetActive(false);
    return;
  }
  Require(textbox.get(), "GamePlayTutorial.textbox").text =
      AllDescriptions[static_cast<size_t>(no)];
  Pointer(no - 1).SetActive(false);
  engine::GameObject& pointer = Pointer(no);
  pointer.SetActive(true);
  auto* pulse = pointer.AddComponent<SizeAnimation>();
  pulse->speed = 0.007f;
  pulse->minSize = 0.9f;
  pulse->maxSize = 1;
}

}  // namespace game
