// The dialogs' fields and handlers, as the screen templates bind them.
#include "menus/coins_effect.h"
#include "menus/daily_reward.h"
#include "menus/dialog_fit.h"
#include "menus/key_remap_panel.h"
#include "menus/register_menus_types.h"
#include "menus/setting_choice.h"
#include "menus/settings_listner.h"
#include "menus/simple_dialogs.h"
#include "platform/engine/registry.h"
#include "platform/physics/animation_clip.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"

namespace game {

// Ties the names used by the templates to class members. The string is the contract with the
// content and the member pointer the link to the code: after a C++ rename the old string can stay,
// but a changed string no longer matches a template that holds the old one.
void RegisterDialogsTypes() {
  // Kept as a reference, so the entries below go into the registry itself and not into a copy.
  engine::Registry& r = engine::Registry::Get();
  {
    using S = SettingsListner;
    // The braces limit the short alias to one class, which lets C stand for two different classes
    // further down. Each of the eight toggles has a field and a handler of its own, so adding a
    // toggle here takes two entries.
    r.Component<S>()
        .Field("soundToggle", &S::soundToggle)
        .Field("musicToggle", &S::musicToggle)
        .Field("shadowsToggle", &S::shadowsToggle)
        .Field("dynamicScaleToggle", &S::dynamicScaleToggle)
        .Field("fullscreenToggle", &S::fullscreenToggle)
        .Field("vsyncToggle", &S::vsyncToggle)
        .Field("wheelToggle", &S::wheelToggle)
        .Field("personalisedAdsToggle", &S::personalisedAdsToggle)
        .Field("panels", &S::panels)
        .Field("tabImages", &S::tabImages)
        .Method("OnSoundToggle", &S::OnSoundToggle)
        .Method("OnMusicToggle", &S::OnMusicToggle)
        .Method("OnShadowsToggle", &S::OnShadowsToggle)
        .Method("OnDynamicScaleToggle", &S::OnDynamicScaleToggle)
        .Method("OnFullscreenToggle", &S::OnFullscreenToggle)
        .Method("OnVsyncToggle", &S::OnVsyncToggle)
        .Method("OnWheelToggle", &S::OnWheelToggle)
        .Method("OnPersonalisedAdsToggle", &S::OnPersonalisedAdsToggle)
        .Method("OnPress_Tab", &S::OnPress_Tab)
        .Method("OnPress_Close", &S::OnPress_Close);
  }
  {
    using V = VolumeSlider;
    // The key and the step are fields, so a template can give each slider its own setting and step
    // size without a new class.
    r.Component<V>()
        .Field("settingKey", &V::settingKey)
        .Field("fill", &V::fill)
        .Field("valueTxt", &V::valueTxt)
        .Field("step", &V::step)
        .Method("Press_Lower", &V::Press_Lower)
        .Method("Press_Higher", &V::Press_Higher)
        .Method("SetValue", &V::SetValue);
  }
  {
    using C = SettingChoice;
    // Several names, such as settingKey and Press_Lower, are the same as the slider's. They are
    // entered under a different component type, and each pointer leads to this class's own member.
    r.Component<C>()
        .Field("settingKey", &C::settingKey)
        .Field("values", &C::values)
        .Field("labels", &C::labels)
        .Field("suffix", &C::suffix)
        .Field("defaultValue", &C::defaultValue)
        .Field("valueTxt", &C::valueTxt)
        .Method("Press_Lower", &C::Press_Lower)
        .Method("Press_Higher", &C::Press_Higher);
  }
  // Has one value to set and no handler, so there is nothing here for a button to bind to.
  r.Component<DialogFit>().Field("margin", &DialogFit::margin);
  {
    using K = KeyRemapPanel;
    // The paging values firstRow and rowsPerPage are entered as fields beside the two page
    // handlers, so their starting values can come from the template.
    r.Component<K>()
        .Field("rows", &K::rows)
        .Field("statusTxt", &K::statusTxt)
        .Field("listeningScope", &K::listeningScope)
        .Field("firstRow", &K::firstRow)
        .Field("rowsPerPage", &K::rowsPerPage)
        .Method("Press_Key1", &K::Press_Key1)
        .Method("Press_Key2", &K::Press_Key2)
        .Method("Press_Pad", &K::Press_Pad)
        .Method("Press_Clear", &K::Press_Clear)
        .Method("Press_ResetDefaults", &K::Press_ResetDefaults)
        .Method("Press_NextPage", &K::Press_NextPage)
        .Method("Press_PreviousPage", &K::Press_PreviousPage);
  }
  {
    using D = DailyReward;
    // The strings repeat the members' exact spelling and capitals, CheckRewardEligibilty included.
    // Tidying a string alone would part it from templates that use it.
    r.Component<D>()
        .Field("EachDayReward", &D::EachDayReward)
        .Field("RewardBoxes", &D::RewardBoxes)
        .Field("CollectableBtn", &D::CollectableBtn)
        .Field("glowObj", &D::glowObj)
        .Field("Controller", &D::Controller)
        .Method("CheckRewardEligibilty", &D::CheckRewardEligibilty)
        .Method("AssignEverything", &D::AssignEverything)
        .Method("CollectReward", &D::CollectReward)
        .Method("OnPress_Close", &D::OnPress_Close);
  }
  {
    using C = CoinsEffect;
    // Only fields are entered, so a template can set up the effect but cannot start it through a
    // method named here.
    r.Component<C>()
        .Field("coins", &C::coins)
        .Field("target", &C::target)
        .Field("duration", &C::duration);
  }
  // UpdateTxt is entered beside the two button handlers, so it can be bound by name as they are.
  r.Component<ShopListner>()
      .Field("goldTxt", &ShopListner::goldTxt)
      .Method("UpdateTxt", &ShopListner::UpdateTxt)
      .Method("OnPress_FreeCoins", &ShopListner::OnPress_FreeCoins)
      .Method("OnPress_Close", &ShopListner::OnPress_Close);
  // This dialog has no fields to fill; its template only needs the two handler names.
  r.Component<QuitGameListner>()
      .Method("OnPress_Yes", &QuitGameListner::OnPress_Yes)
      .Method("OnPress_No", &QuitGameListner::OnPress_No);
  // onPressReview starts with a small letter, unlike the handler next to it, and a binding has to
  // use the same form.
  r.Component<ReviewListner>()
      .Method("onPressReview", &ReviewListner::onPressReview)
      .Method("OnPress_Close", &ReviewListner::OnPress_Close);
  // The yes and no handlers are named differently from the quit dialog's, so buttons copied from
  // one dialog to the other must be bound again.
  r.Component<SureListner>()
      .Method("Press_YesButton", &SureListner::Press_YesButton)
      .Method("Press_NoButton", &SureListner::Press_NoButton);
  // Needs both kinds of entry: the template supplies the field and btn references and binds the
  // two handlers by name.
  r.Component<SetNameListner>()
      .Field("field", &SetNameListner::field)
      .Field("btn", &SetNameListner::btn)
      .Method("CheckReq", &SetNameListner::CheckReq)
      .Method("Click_SetName", &SetNameListner::Click_SetName);
  // Takes its images from the template and enters no handler, so a button cannot be bound to it
  // through this registration.
  r.Component<RewardListner>()
      .Field("rewardImages", &RewardListner::rewardImages)
      .Field("img", &RewardListner::img);
}

}  // namespace game
