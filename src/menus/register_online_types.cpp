/*
 * Describes two online components to the engine's registry, pairing name strings with member
 * pointers.
 */
#include "menus/register_online_types.h"

#include "menus/cross_promotion_listner.h"
#include "menus/native_android_share_to_particular_app.h"
#include "platform/engine/registry.h"
#include "platform/ui/image.h"

namespace game {

void RegisterOnlineTypes() {
  engine::Registry& r = engine::Registry::Get();
  using C = CrossPromotionListner;
  r.Component<C>()
      .Field("promotionTexture", &C::promotionTexture)
      .Method("IncreaseCpIndex", &C::IncreaseCpIndex)
      .Method("OnPress_Close", &C::OnPress_Close)
      .Method("OnClickLink", &C::OnClickLink);
  using S = NativeAndroidShareToParticularApp;
  // This component offers one method and no fields, so its chain is a single call.
  r.Component<S>().Method("ShareText", &S::ShareText);
}

}  // namespace game
