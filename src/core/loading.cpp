#include "core/loading.h"

#include "core/ads_link.h"
#include "core/game_manager.h"
#include "core/require.h"
#include "core/sound_manager.h"
#include "core/toolbox.h"
#include "platform/engine/engine.h"
#include "platform/ui/image.h"

namespace game {

void Loading::OnEnable() {
  SoundManager& sound = Require(Toolbox::Soundmanager(), "Toolbox.Soundmanager");
  sound.PlaySound(sound.Loading);
}

void Loading::Start() {
  if (isTemporaryLoading) gameObject()->DontDestroyOnLoad();
}

void Loading::Update() {
  GameManager& manager = Require(Toolbox::GameManager(), "Toolbox.GameManager");
  if (engine::Image* bar = loadingBar.get(); bar && manager.async)
    bar->fillAmount = manager.async->progress;
  if (!isTemporaryLoading) return;
  delayTime -= engine::Time::deltaTime();
  if (delayTime > 0) return;
  isTemporaryLoading = false;
  engine::Scene* active = engine::SceneManagement::GetActiveScene();
  if (active && active->buildIndex == manager.nextSceneIndex) engine::Destroy(gameObject());
}

void Loading::OnDestroy() {
  if (AdsLink* ads = Toolbox::Ads()) ads->HideBannerAd();
}

}  // namespace game
