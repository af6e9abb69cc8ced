/*
 * Describes the menu classes to the engine's registry by pairing name strings with member
 * pointers. One entry point fetches the shared registry and hands it by reference to four helpers,
 * split by group of screens. Each helper builds chains in which Field and Method calls follow a
 * Component, Asset or Record call. No menu method runs here; the code only passes on where the
 * members are. The strings repeat the C++ member names exactly, odd spellings and mixed case
 * included.
 */
#include "menus/register_menu_chain_types.h"

#include "menus/level_selection_listner.h"
#include "menus/main_menu_listner.h"
#include "menus/menu_handler.h"
#include "menus/menu_records.h"
#include "menus/mode_selection_listner.h"
#include "menus/player_obj_data.h"
#include "menus/player_obj_selection_listner.h"
#include "platform/audio/audio_clip_asset.h"
#include "platform/engine/registry.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"

namespace game {

namespace {

// Taking a member's address needs the complete class, so the header of each class registered here
// has to be included; a forward declaration would not compile.
void RegisterChain(engine::Registry& r) {
  // Each call in the chain acts on the result of the one before, so a further member goes in
  // before the closing semicolon.
  r.Component<MenuHandler>()
      .Field("menuList", &MenuHandler::menuList)
      .Method("Show_NextUI", &MenuHandler::Show_NextUI)
      .Method("Show_PrevUI", &MenuHandler::Show_PrevUI)
      .Method("StartMainMenu", &MenuHandler::StartMainMenu)
      .Method("LoadGameplayScene", &MenuHandler::LoadGameplayScene);
  using M = MainMenuListner;
  // Component takes no name string, unlike Asset and Record below, so the strings in this chain
  // name members only.
  r.Component<M>()
      .Field("goldTxt", &M::goldTxt)
      .Field("dailyRewardBadge", &M::dailyRewardBadge)
      .Field("fbButton", &M::fbButton)
      .Method("UpdateTxt", &M::UpdateTxt)
      .Method("OnPress_Next", &M::OnPress_Next)
      .Method("OnPress_Back", &M::OnPress_Back)
      .Method("OnPress_Settings", &M::OnPress_Settings)
      .Method("OnPress_RateUs", &M::OnPress_RateUs)
      .Method("OnPress_MoreGames", &M::OnPress_MoreGames)
      .Method("OnPress_Fb", &M::OnPress_Fb)
      .Method("OnPress_DailyReward", &M::OnPress_DailyReward)
      .Method("OnPress_Shop", &M::OnPress_Shop)
      .Method("OnPress_Quit", &M::OnPress_Quit);
}

// Four separate chains that share nothing but `r`. The aliases are local to this function, so the
// short names can be used again in the other helpers.
void RegisterSelections(engine::Registry& r) {
  using Mode = ModeSelectionListner;
  // OnPress_Back also appears in the main menu's and the showroom's chains. The member pointer
  // ties each string to its own class, so equal names stand for different functions.
  r.Component<Mode>()
      .Field("goldTxt", &Mode::goldTxt)
      .Field("mode2Lock", &Mode::mode2Lock)
      .Method("HandleModeLock", &Mode::HandleModeLock)
      .Method("UpdateCoins", &Mode::UpdateCoins)
      .Method("OnPress_Mode", &Mode::OnPress_Mode)
      .Method("OnPress_ModeLock", &Mode::OnPress_ModeLock)
      .Method("OnPress_Back", &Mode::OnPress_Back);
  using L = LevelSelectionMenuListner;
  // The back handler is called Press_BackButton here, not OnPress_Back as in the mode selection;
  // the string has to follow the member.
  r.Component<L>()
      .Field("buttons", &L::buttons)
      .Field("content", &L::content)
      .Field("selectedBtnImage", &L::selectedBtnImage)
      .Method("SetLevelsButtonLockState", &L::SetLevelsButtonLockState)
      .Method("Highlight_CurrBtn", &L::Highlight_CurrBtn)
      .Method("OnPress_LevelButton", &L::OnPress_LevelButton)
      .Method("OnPress_Shop", &L::OnPress_Shop)
      .Method("Press_BackButton", &L::Press_BackButton);
  using B = LevelSelectionLevelBtnHandler;
  r.Component<B>()
      .Field("lockObj", &B::lockObj)
      .Field("buttonTxt", &B::buttonTxt)
      .Field("lvlNumber", &B::lvlNumber)
      .Field("star", &B::star)
      .Method("SetButtonStats", &B::SetButtonStats)
      .Method("SetButtonTxt", &B::SetButtonTxt)
      .Method("Press_LevelButton", &B::Press_LevelButton)
      .Method("Press_LevelLockButton", &B::Press_LevelLockButton)
      .Method("DisableLock", &B::DisableLock)
      .Method("EnableLock", &B::EnableLock);
  r.Component<LevelLockedListner>().Method("Press_CloseButton",
                                           &LevelLockedListner::Press_CloseButton);
}

void RegisterShowroom(engine::Registry& r) {
  // Registered through Asset, with engine::DataAsset as second type and an explicit name. It has
  // fields and no methods, since it only carries data.
  r.Asset<PlayerObjData, engine::DataAsset>("PlayerObjData")
      .Field("name", &PlayerObjData::name)
      .Field("price", &PlayerObjData::price)
      .Field("specs", &PlayerObjData::specs);
  using P = PlayerObjSelectionListner;
  // RotationSpeed keeps its capital R among lower-case fields because the string repeats the
  // member's spelling.
  r.Component<P>()
      .Field("goldTxt", &P::goldTxt)
      .Field("curIndex", &P::curIndex)
      .Field("environmentObj", &P::environmentObj)
      .Field("objSpawnPoint", &P::objSpawnPoint)
      .Field("rotateObj", &P::rotateObj)
      .Field("spawnedObj", &P::spawnedObj)
      .Field("playBtn", &P::playBtn)
      .Field("unlockBtn", &P::unlockBtn)
      .Field("RotationSpeed", &P::RotationSpeed)
      .Field("nameTxt", &P::nameTxt)
      .Field("priceCostTxt", &P::priceCostTxt)
      .Field("priceObj", &P::priceObj)
      .Field("specs", &P::specs)
      .Method("UpdateTxt", &P::UpdateTxt)
      .Method("SpawnObject", &P::SpawnObject)
      .Method("UpdateUI", &P::UpdateUI)
      .Method("OnPress_Prev", &P::OnPress_Prev)
      .Method("OnPress_Next", &P::OnPress_Next)
      .Method("OnPress_Unlock", &P::OnPress_Unlock)
      .Method("OnPress_Play", &P::OnPress_Play)
      .Method("OnPress_Shop", &P::OnPress_Shop)
      .Method("OnPress_Back", &P::OnPress_Back);
}

// These chains contain fields only. The first type goes in as a data asset, the other two as
// records, which take a name but no second type.
void RegisterRecords(engine::Registry& r) {
  using S = SubMenuInfoContainer;
  r.Asset<S, engine::DataAsset>("SubMenuInfoContainer")
      .Field("mainTitle", &S::mainTitle)
      .Field("mainImg", &S::mainImg)
      .Field("mainSetNative", &S::mainSetNative)
      .Field("savePrefs", &S::savePrefs)
      .Field("btnTitle", &S::btnTitle)
      .Field("imgSetNative", &S::imgSetNative)
      .Field("imgColor", &S::imgColor)
      .Field("btnImg", &S::btnImg)
      .Field("folderPath", &S::folderPath)
      .Field("activity", &S::activity);
  // onClick is passed to Field, not Method: it is a data member of the record and not one of its
  // functions.
  r.Record<MainMenuButton>("MainMenuButton")
      .Field("titleName", &MainMenuButton::titleName)
      .Field("activityNumber", &MainMenuButton::activityNumber)
      .Field("img", &MainMenuButton::img)
      .Field("onClick", &MainMenuButton::onClick);
  r.Record<SimpleIntroductionPage>("SimpleIntroductionPage")
      .Field("titleSound", &SimpleIntroductionPage::titleSound)
      .Field("mainImgPressSound", &SimpleIntroductionPage::mainImgPressSound)
      .Field("bgSprite", &SimpleIntroductionPage::bgSprite)
      .Field("mainImgColor", &SimpleIntroductionPage::mainImgColor);
}

}  // namespace

// There is no guard against a second call here: a repeat runs all four helpers again, so what
// happens to types already registered is up to the registry.
void RegisterMenuChainTypes() {
  engine::Registry& r = engine::Registry::Get();
  // The helpers return nothing and use no result of one another; a new group of types needs its
  // own helper and a call here.
  RegisterChain(r);
  RegisterSelections(r);
  RegisterShowroom(r);
  RegisterRecords(r);
}

}  // namespace game
