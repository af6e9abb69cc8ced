#include "core/loading.h"

#include <algorithm>

#include "core/ads_link.h"
#include "core/game_manager.h"
#include "core/require.h"
#include "core/sound_manager.h"
#include "core/toolbox.h"
#include "platform/engine/engine.h"
#include "platform/ui/image.h"

namespace game {

namespace {

// Each frame the bar closes this share of the way to its target, and at least kMinStep of it:
// from empty to full in five frames.
constexpr float kShare = 0.4f;
constexpr float kMinStep = 0.15f;

float Eased(float shown, float target) {
  if (shown >= target) return target;
  return std::min(target, shown + std::max(kMinStep, kShare * (target - shown)));
}

// A read file leaves only the switch to the new scene, which happens within one frame: the bar
// shows the load as done by then.
float Target(const engine::SceneLoadOperation& op) {
  return op.progress >= engine::SceneLoadOperation::kReadProgress ? 1.0f : op.progress;
}

}  // namespace

void Loading::OnEnable() {
  SoundManager& sound = Require(Toolbox::Soundmanager(), "Toolbox.Soundmanager");
  sound.PlaySound(sound.Loading);
}

void Loading::Start() {
  if (isTemporaryLoading) gameObject()->DontDestroyOnLoad();
}

void Loading::Update() {
  GameManager& manager = Require(Toolbox::GameManager(), "Toolbox.GameManager");
  if (engine::Image* bar = loadingBar.get(); bar && (manager.async || sawLoad_)) {
    fullShown_ = shownFill_ >= 1;  // as the last frame drew it
    // Once the load has ended (GameManager lets it go), a temporary screen fills up.
    float target = 1;
    if (manager.async) {
      sawLoad_ = true;
      target = Target(*manager.async);
    }
    shownFill_ = Eased(shownFill_, target);
    bar->fillAmount = shownFill_;
  }
  if (!isTemporaryLoading) return;
  delayTime -= engine::Time::deltaTime();
  if (delayTime > 0) return;
  isTemporaryLoading = false;
  engine::Scene* active = engine::SceneManagement::GetActiveScene();
  if (active && active->buildIndex == manager.nextSceneIndex) engine::Destroy(gameObject());
}

bool Loading::ShowsFullBar() const {
  return !loadingBar.get() || fullShown_;
}

void Loading::OnDestroy() {
  if (AdsLink* ads = Toolbox::Ads()) ads->HideBannerAd();
}

}  // namespace game
