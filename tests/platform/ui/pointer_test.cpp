/*
 * Feeds hand-made pointer presses, moves and releases into the UI's event system and checks which
 * object hears them. A press is raycast to the topmost target and handed to a handler there or
 * further up the parents; that widget then gets the matching release wherever the pointer ends up,
 * while a click also needs the release to land on it. Buttons come from the fixture and count
 * their events, and Pedal records its calls in order, so the tests compare exact sequences.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/ui/canvas.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/text.h"
#include "ui_fixture.h"

using namespace engine;
using uitest::UiTest;

namespace {

/// A game component that hears pointers the way the HUD's pedals do.
class Pedal : public Behaviour, public IPointerDownHandler, public IPointerUpHandler {
  VH_COMPONENT(Pedal)
 public:
  // Call order across pointers, with the id appended: a press by pointer 3 is stored as "down3".
  std::vector<std::string> calls;
  void OnPointerDown(const PointerEventData& e) override {
    calls.push_back("down" + std::to_string(e.pointerId));
  }
  void OnPointerUp(const PointerEventData& e) override {
    calls.push_back("up" + std::to_string(e.pointerId));
  }
};

/// Game code that fails while handling a press (a screen looking up something that is not there).
class BrokenPedal : public Behaviour, public IPointerDownHandler {
  VH_COMPONENT(BrokenPedal)
 public:
  void OnPointerDown(const PointerEventData&) override {
    // The exception's text reappears in the logged line that the first test compares, so the two
    // must change together.
    throw std::out_of_range("vector::at: no such gear");
  }
};

// Both handlers sit on one object and the failing one is added first. Pedal must still get the
// press and the later release, and since BrokenPedal has no release handler, the whole gesture
// logs a single error.
TEST_F(UiTest, AHandlerThatThrowsCostsOneLineAndTheOtherHandlersStillHear) {
  std::vector<std::string> errors;
  eng->log().AddSink([&](const LogLine& l) {
    if (l.level == LogLevel::Error) errors.push_back(l.text);
  });
  GameObject* pedalGo = Rect("pedal", {0, 0}, {300, 300});
  pedalGo->AddComponent<BrokenPedal>();
  auto* pedal = pedalGo->AddComponent<Pedal>();
  // The pedals draw nothing themselves; the image gives the raycast something to hit.
  pedalGo->AddComponent<Image>();
  ui->events().PointerDown(0, CenterOf(pedalGo));
  ui->events().PointerUp(0, CenterOf(pedalGo));
  EXPECT_EQ(pedal->calls, (std::vector<std::string>{"down0", "up0"}));
  EXPECT_EQ(errors,
            std::vector<std::string>{"UI: pointer handler of BrokenPedal on 'pedal' failed: "
                                     "vector::at: no such gear"});
  // The engine must still be able to run a frame after the failure.
  Frames(1);
}

// Presses are tracked per pointer id, so lifting finger 1 must leave finger 0's press and its
// button's Pressed state alone.
TEST_F(UiTest, EachPointerPressesAndReleasesItsOwnWidget) {
  auto* gas = MakeButton("gas", {700, -300}, {200, 200});
  auto* brake = MakeButton("brake", {-700, -300}, {200, 200});
  ui->events().PointerDown(0, CenterOf(gas->go));    // thumb on the accelerator
  ui->events().PointerDown(1, CenterOf(brake->go));  // another finger
  EXPECT_EQ(gas->downs, 1);
  EXPECT_EQ(brake->downs, 1);
  EXPECT_EQ(ui->events().heldCount(), 2);

  ui->events().PointerUp(1, CenterOf(brake->go));
  EXPECT_EQ(brake->ups, 1);
  EXPECT_EQ(brake->clicks, 1);
  EXPECT_EQ(gas->ups, 0) << "the other finger still holds the accelerator";
  EXPECT_EQ(gas->button->currentState(), SelectionState::Pressed);
  EXPECT_EQ(brake->button->currentState(), SelectionState::Normal);

  ui->events().PointerUp(0, CenterOf(gas->go));
  EXPECT_EQ(gas->ups, 1);
}

TEST_F(UiTest, TopmostRaycastTargetTakesThePointer) {
  auto* below = MakeButton("below", {0, 0}, {400, 400});
  auto* above = MakeButton("above", {0, 0}, {200, 200});  // later sibling: drawn on top
  Vec2 middle = CenterOf(above->go);
  // `below` reaches 200 units either side of the centre at 960 and `above` 100, so an offset of
  // 150 hits just the larger one.
  Vec2 edge = Screen({960 + 150, 540});  // inside `below` only

  EXPECT_EQ(ui->Raycast(middle), above->go);
  EXPECT_EQ(ui->Raycast(edge), below->go);

  above->go->SetActive(false);
  EXPECT_EQ(ui->Raycast(middle), below->go) << "inactive objects take no pointer";
  // Put back before the next check, so that each way of letting the pointer through is tested
  // alone.
  above->go->SetActive(true);

  above->go->GetComponent<Image>()->raycastTarget = false;
  EXPECT_EQ(ui->Raycast(middle), below->go);
  above->go->GetComponent<Image>()->raycastTarget = true;

  auto* group = above->go->AddComponent<CanvasGroup>();
  group->blocksRaycasts = false;
  EXPECT_EQ(ui->Raycast(middle), below->go);
  group->blocksRaycasts = true;

  // A later canvas draws over an earlier one, whatever the hierarchy.
  GameObject* popup = eng->CreateGameObject("Popup", nullptr, std::make_unique<RectTransform>());
  popup->AddComponent<Canvas>();
  auto* cover = MakeButton("cover", {0, 0}, {300, 300}, popup);
  EXPECT_EQ(ui->Raycast(middle), cover->go);
  // The popup keeps its default order; 5 lifts the fixture's canvas over it even though the popup
  // was created later.
  canvas->sortingOrder = 5;
  EXPECT_EQ(ui->Raycast(middle), above->go) << "a higher sorting order draws on top";
  EXPECT_EQ(ui->Raycast(Screen({5, 5})), nullptr);
}

// The button covers 860 to 1060 across and 490 to 590 down the canvas, so (100, 100) is well clear
// of it. The release still goes to the pressed button, otherwise it would stay held.
TEST_F(UiTest, ReleaseOutsideStillLetsGoOfTheWidgetButDoesNotClick) {
  auto* b = MakeButton("b", {0, 0}, {200, 100});
  ui->events().PointerDown(0, CenterOf(b->go));
  ui->events().PointerMove(0, Screen({100, 100}));
  ui->events().PointerUp(0, Screen({100, 100}));
  EXPECT_EQ(b->downs, 1);
  EXPECT_EQ(b->ups, 1);
  EXPECT_EQ(b->clicks, 0);
  EXPECT_EQ(ui->events().heldCount(), 0);
}

TEST_F(UiTest, ClickOnlyWhenReleasedOverTheSameWidget) {
  auto* a = MakeButton("a", {-300, 0}, {200, 100});
  auto* b = MakeButton("b", {300, 0}, {200, 100});
  ui->events().PointerDown(0, CenterOf(a->go));
  ui->events().PointerUp(0, CenterOf(b->go));
  EXPECT_EQ(a->ups, 1);
  EXPECT_EQ(a->clicks + b->clicks, 0);
  // The button under the release hears nothing, because it did not take the press.
  EXPECT_EQ(b->downs + b->ups, 0);

  // A label on the button takes the raycast; the click still reaches the button above it.
  GameObject* label = Rect("label", {0, 0}, {100, 50}, a->go);
  label->AddComponent<Text>();
  ui->events().PointerDown(EventSystem::kMousePointer, CenterOf(a->go));
  // The label reaches 50 units from the centre and the button 100. The press therefore hits the
  // label and the release, 80 to the side, hits the button itself; both must resolve to the same
  // button for the click to count.
  ui->events().PointerUp(EventSystem::kMousePointer, CenterOf(a->go) + Vec2{80, 0});
  EXPECT_EQ(a->clicks, 1);
}

TEST_F(UiTest, NonInteractableButtonIgnoresPointersButStillBlocksThem) {
  auto* under = MakeButton("under", {0, 0}, {400, 400});
  auto* b = MakeButton("b", {0, 0}, {200, 100});
  b->button->interactable = false;
  ui->events().PointerDown(0, CenterOf(b->go));
  ui->events().PointerUp(0, CenterOf(b->go));
  EXPECT_EQ(b->downs + b->ups + b->clicks, 0);
  EXPECT_EQ(under->downs + under->clicks, 0) << "a greyed-out button is not a hole";
  EXPECT_EQ(b->button->currentState(), SelectionState::Disabled);

  // A canvas group that is not interactable disables every selectable in it.
  b->button->interactable = true;
  // The button's own flag is true again here, so the missing click can come from the group alone.
  b->go->AddComponent<CanvasGroup>()->interactable = false;
  ui->events().PointerDown(0, CenterOf(b->go));
  ui->events().PointerUp(0, CenterOf(b->go));
  EXPECT_EQ(b->clicks, 0);
}

TEST_F(UiTest, ButtonTurnedNonInteractableWhileHeldStillReportsItsRelease) {
  auto* b = MakeButton("b", {0, 0}, {200, 100});
  ui->events().PointerDown(0, CenterOf(b->go));
  // Switched off between press and release: the release is still reported, but the click is
  // withheld.
  b->button->interactable = false;
  ui->events().PointerUp(0, CenterOf(b->go));
  EXPECT_EQ(b->downs, 1);
  EXPECT_EQ(b->ups, 1) << "a pedal must not stay held";
  EXPECT_EQ(b->clicks, 0);
}

TEST_F(UiTest, HandlersAreFoundUpTheParents) {
  // The pedal has no image of its own. The raycast hits its child `art`, and the handler is found
  // by walking up from there.
  GameObject* pedalGo = Rect("pedal", {0, 0}, {300, 300});
  auto* pedal = pedalGo->AddComponent<Pedal>();
  GameObject* art = Rect("art", {0, 0}, {300, 300}, pedalGo);
  art->AddComponent<Image>();
  ui->events().PointerDown(3, CenterOf(art));
  ui->events().PointerDown(4, CenterOf(art));
  ui->events().PointerUp(3, Screen({0, 0}));
  // A cancelled pointer has no position, yet the handler hears it as an ordinary release, "up4",
  // so a held pedal is let go.
  ui->events().PointerCancel(4);
  EXPECT_EQ(pedal->calls, (std::vector<std::string>{"down3", "down4", "up3", "up4"}));
}

TEST_F(UiTest, MouseHoverHighlightsAndDestroyedTargetsAreSkipped) {
  auto* b = MakeButton("b", {0, 0}, {200, 100});
  ui->events().PointerMove(EventSystem::kMousePointer, CenterOf(b->go));
  EXPECT_EQ(b->button->currentState(), SelectionState::Highlighted);
  ui->events().PointerMove(EventSystem::kMousePointer, Screen({10, 10}));
  EXPECT_EQ(b->button->currentState(), SelectionState::Normal);

  ui->events().PointerDown(0, CenterOf(b->go));
  eng->Destroy(b->go);
  // Runs a frame between the destroy and the release, so the pointer is still down when its target
  // has gone.
  Frames(1);
  ui->events().PointerUp(0, Screen({10, 10}));  // nothing left to call; must not crash
  EXPECT_EQ(ui->events().heldCount(), 0);
}

}  // namespace
