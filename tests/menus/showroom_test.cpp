// The vehicle showroom on the real menu scene and the real vehicles.
#include <gtest/gtest.h>

#include <cmath>

#include "core/content_count.h"
#include "menu_world.h"
#include "menus/player_obj_data.h"
#include "menus/player_obj_selection_listner.h"
#include "platform/engine/time.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/image.h"

namespace {

using game::PlayerObjSelectionListner;

// Opens the menu at the vehicle page and keeps the listener in `room`. Each call of Open replaces
// that pointer, so nothing read from an earlier room may be used after it.
class Showroom : public menutest::MenuWorld {
 protected:
  // `setUp` changes the prefs for what must already hold at the room's first showing. ASSERT_NE
  // needs a void function, so the room is handed over through the field.
  void Open(const std::function<void(game::Prefs&)>& setUp = {}) {
    OpenMenu(setUp);
    handler().Show_NextUI();
    w.StepFrames(1);
    room = w.Find("VehicleSelection")->GetComponent<PlayerObjSelectionListner>();
    ASSERT_NE(room, nullptr);
  }
  // Counts whatever hangs under the spawn point, including a replaced model that is not gone yet,
  // so the tests step a frame before they ask.
  int Models() { return static_cast<int>(room->objSpawnPoint->children().size()); }
  // Reads the model that is up at this moment. Ask again after a browse step, or copy the value as
  // the price is copied below.
  const game::PlayerObjData& Shown() { return *room->SpawnedPlayerData(); }
  PlayerObjSelectionListner* room = nullptr;
};

TEST_F(Showroom, BrowsesRoundTheVehiclesWithOneModelAtATime) {
  Open();
  const int vehicles = static_cast<int>(prefs().PlayerObjectBought()->size());
  ASSERT_EQ(vehicles, game::VehicleCount()) << "one record entry per vehicle of the content";
  EXPECT_EQ(room->curIndex, 0);
  room->OnPress_Prev();
  EXPECT_EQ(room->curIndex, vehicles - 1) << "Previous from the first shows the last";
  room->OnPress_Next();
  EXPECT_EQ(room->curIndex, 0) << "Next from the last shows the first";
  // A full round ends where it began. All the steps fall between two frames, so a model left
  // behind by any of them would show in the count.
  for (int i = 0; i < vehicles; ++i) room->OnPress_Next();
  w.StepFrames(1);
  EXPECT_EQ(room->curIndex, 0);
  EXPECT_EQ(Models(), 1) << "at most one model alive";
  // The model stands still on the turntable: no physics, no engine running.
  auto* body = room->spawnedObj->GetComponent<engine::Rigidbody>();
  ASSERT_NE(body, nullptr);
  // Under gravity the model would drop during the next second, so comparing the height is enough.
  engine::Vec3 at = room->spawnedObj->transform()->position();
  w.StepSeconds(1);
  EXPECT_NEAR(room->spawnedObj->transform()->position().y, at.y, 1e-4f);
  EXPECT_TRUE(w.HasNoErrors());
}

TEST_F(Showroom, OwnedShowsPlayNotOwnedShowsUnlockAndItsPrice) {
  Open();
  EXPECT_TRUE(room->playBtn->activeSelf());
  EXPECT_FALSE(room->unlockBtn->activeSelf());
  EXPECT_FALSE(room->priceObj->activeSelf());
  // Vehicle 0 is owned from the start and vehicle 1 is not, so one step swaps all three controls.
  room->OnPress_Next();
  EXPECT_FALSE(room->playBtn->activeSelf());
  EXPECT_TRUE(room->unlockBtn->activeSelf());
  EXPECT_TRUE(room->priceObj->activeSelf());
  EXPECT_EQ(room->priceCostTxt->text, std::to_string(Shown().price));
  EXPECT_EQ(room->nameTxt->text, Shown().name);
  for (size_t i = 0; i < room->specs.size(); ++i)
    EXPECT_FLOAT_EQ(room->specs[i]->fillAmount, Shown().specs[i]);
}

TEST_F(Showroom, UnlockWithExactlyThePriceAndWithOneCoinLess) {
  // Both sides of the limit: with price - 1 coins the purchase is refused and the coins stay, with
  // exactly the price it succeeds and leaves 0. Open starts the menu anew for each.
  for (int shortBy : {1, 0}) {
    Open();
    room->OnPress_Next();
    const int price = Shown().price;
    prefs().GoldCoins() = price - shortBy;
    w.ClearLog();
    room->OnPress_Unlock();
    w.StepFrames(1);
    const bool bought = (*prefs().PlayerObjectBought())[1];
    EXPECT_EQ(bought, shortBy == 0) << "short by " << shortBy;
    EXPECT_EQ(prefs().GoldCoins(), shortBy == 0 ? 0 : price - shortBy);
    EXPECT_EQ(TextOf("Message"), shortBy == 0 ? "Congratulations! Vehicle Unlocked."
                                              : "Sorry! You don't have enough money.");
    EXPECT_EQ(room->playBtn->activeSelf(), shortBy == 0);
    EXPECT_EQ(room->priceObj->activeSelf(), shortBy != 0);
    EXPECT_EQ(room->goldTxt->text, std::to_string(prefs().GoldCoins()));
    EXPECT_EQ(prefs().LastSelectedPlayerObj(), 0) << "unlocking selects nothing";
  }
}

TEST_F(Showroom, PlaySelectsOnlyAnOwnedVehicleAndAlwaysStepsOn) {
  // Vehicle 2 is owned before the room opens, while vehicle 1 stays locked between two owned ones.
  Open([](game::Prefs& p) { (*p.PlayerObjectBought())[2] = true; });
  room->OnPress_Next();  // 1, not owned
  room->OnPress_Play();
  w.StepFrames(1);
  EXPECT_EQ(prefs().LastSelectedPlayerObj(), 0);
  // The menu moves on although vehicle 1 is not owned; only the selection is withheld and stays at
  // 0.
  EXPECT_EQ(handler().CurrentMenuNum(), 2);
  handler().Show_PrevUI();
  w.StepFrames(1);
  EXPECT_EQ(room->curIndex, 0) << "each showing starts at the selected vehicle";
  room->OnPress_Next();
  room->OnPress_Next();  // 2, owned
  room->OnPress_Play();
  w.StepFrames(1);
  EXPECT_EQ(prefs().LastSelectedPlayerObj(), 2);
  EXPECT_EQ(handler().CurrentMenuNum(), 2);
}

TEST_F(Showroom, LeavingHidesTheRoomAndComingBackShowsTheSelectedVehicle) {
  // Purchase and selection are both in the prefs before the first showing, so the room has to
  // start at 3 and not at 0.
  Open([](game::Prefs& p) {
    (*p.PlayerObjectBought())[3] = true;
    p.LastSelectedPlayerObj() = 3;
  });
  EXPECT_EQ(room->curIndex, 3);
  EXPECT_TRUE(room->environmentObj->activeSelf());
  room->OnPress_Back();
  w.StepFrames(1);
  EXPECT_FALSE(room->environmentObj->activeSelf());
  handler().Show_NextUI();
  w.StepFrames(1);
  EXPECT_TRUE(room->environmentObj->activeSelf());
  EXPECT_EQ(Shown().name, room->nameTxt->text);
  EXPECT_EQ(room->curIndex, 3);
  // Showing the room again must not leave a second model beside the first.
  EXPECT_EQ(Models(), 1);
}

TEST_F(Showroom, ADescriptionWithMoreSpecsThanBarsFillsTheBarsThereAre) {
  Open();
  // The bar goes after the first vehicle was shown, so the next step has to fill three bars from
  // four values. A loop over the values alone would run past the bars.
  room->specs.pop_back();  // three bars for four specs
  room->OnPress_Next();
  EXPECT_TRUE(w.HasNoErrors());
  for (size_t i = 0; i < room->specs.size(); ++i)
    EXPECT_FLOAT_EQ(room->specs[i]->fillAmount, Shown().specs[i]);
}

TEST_F(Showroom, TheHorizontalAxisTurnsTheModelWithScaledTime) {
  Open();
  auto yaw = [&] { return room->rotateObj->localEulerAngles().y; };
  for (float scale : {1.0f, 0.5f}) {
    // The time scale is global, so it is set back to 1 at the end for the tests that follow.
    engine::Time::SetTimeScale(scale);
    float before = yaw();
    w.SetAxis("Horizontal", 1);
    w.StepFrames(30);  // half a second
    w.ReleaseAxis("Horizontal");
    // Angles wrap at 360, so the difference is brought into -180 to 180: from 350 to 10 counts as
    // 20. Taking the absolute value leaves the direction of the turn open.
    float turned = std::remainder(yaw() - before, 360.0f);
    // Half a second of turning, times the scale: at 0.5 the model makes half the angle for the
    // same frames. The tolerance is 0.05 seconds of turning, or three frames.
    EXPECT_NEAR(std::fabs(turned), room->RotationSpeed * 0.5f * scale, room->RotationSpeed * 0.05f)
        << "time scale " << scale;
    before = yaw();
    w.StepFrames(10);
    EXPECT_NEAR(yaw(), before, 1e-3f) << "at rest the model stands still";
  }
  engine::Time::SetTimeScale(1);
}

}  // namespace
