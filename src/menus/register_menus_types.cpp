/*
 * Brings the menus' type registration together: it runs the functions for the menu chain and the
 * dialogs, then describes the popup message component itself.
 */
#include "menus/register_menus_types.h"

#include "menus/popup_msg_listner.h"
#include "menus/register_menu_chain_types.h"
#include "platform/engine/registry.h"
#include "platform/ui/text.h"

namespace game {

void RegisterMenusTypes() {
  RegisterMenuChainTypes();
  RegisterDialogsTypes();
  using P = PopupMsgListner;
  // The registry is fetched within the expression because just one component is registered here.
  engine::Registry::Get()
      .Component<P>()
      .Field("msgTxt", &P::msgTxt)
      .Field("isPopupMsg", &P::isPopupMsg)
      .Method("UpdateMsg", &P::UpdateMsg)
      .Method("PauseTime", &P::PauseTime)
      .Method("OnPress_Close", &P::OnPress_Close)
      .Method("OnPress_UnlockMega", &P::OnPress_UnlockMega)
      .Method("OnPress_PrivacyPolicy", &P::OnPress_PrivacyPolicy)
      .Method("OnPress_AgreeOfConsent", &P::OnPress_AgreeOfConsent);
}

}  // namespace game
