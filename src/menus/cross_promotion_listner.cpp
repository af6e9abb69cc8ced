#include "menus/cross_promotion_listner.h"

#include <string>
#include <vector>

#include "core/require.h"
#include "core/toolbox.h"
#include "platform/engine/application.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/ui/image.h"
#include "progress/db.h"

namespace game {

namespace {

const std::string& OwnBundle() {
  return engine::Application::Current().identifier();
}

std::vector<CrossPromotionData>& PromotionList() {
  return Require(Toolbox::DB(), "Toolbox.DB").serverPrefs.cpData;
}

bool IsOwn(const CrossPromotionData& entry) {
  return entry.appBundle == OwnBundle();
}

}  // namespace

void CrossPromotionListner::Start() {
  gameObject()->DontDestroyOnLoad();
  DB& db = Require(Toolbox::DB(), "Toolbox.DB");
  std::shared_ptr<GameData> mine = db.GetMyAppGameData();
  const auto& list = db.serverPrefs.cpData;
  if (!mine || mine->cpIndex < 0 || static_cast<size_t>(mine->cpIndex) >= list.size()) {
    engine::Debug::LogError(mine ? "The promotion list holds no entry " +
                                       std::to_string(mine->cpIndex)
                                 : "The online configuration has no entry for " + OwnBundle());
    engine::Destroy(gameObject());
    return;
  }
  cpIndex = mine->cpIndex;
  if (IsOwn(list[static_cast<size_t>(cpIndex)])) IncreaseCpIndex();
  // Still our own entry: the list holds nothing to promote, so nothing is shown and the index
  // stays where it was.
  if (IsOwn(list[static_cast<size_t>(cpIndex)])) {
    engine::Destroy(gameObject());
    return;
  }
  const auto& picture = list[static_cast<size_t>(cpIndex)].tex;
  Require(promotionTexture.get(), "CrossPromotionListner.promotionTexture").texture = picture;
  // Not downloaded (yet): the index moves on and the panel goes without being seen.
  if (!picture) OnPress_Close();
}

void CrossPromotionListner::IncreaseCpIndex() {
  std::vector<CrossPromotionData>& list = PromotionList();
  const int count = static_cast<int>(list.size());
  if (count < 2) return;
  // The walk below only ever lands on entries 1 onwards. Were all of them ours it would never
  // end and the game would freeze on a downloaded list; then the index stays instead.
  bool anotherApp = false;
  for (int i = 1; i < count && !anotherApp; ++i) anotherApp = !IsOwn(list[static_cast<size_t>(i)]);
  if (!anotherApp) return;
  do {
    ++cpIndex;
    // After the first pass entry 0 is not promoted again.
    if (cpIndex >= count) cpIndex = 1;
  } while (IsOwn(list[static_cast<size_t>(cpIndex)]));
  if (std::shared_ptr<GameData> mine = Require(Toolbox::DB(), "Toolbox.DB").GetMyAppGameData())
    mine->cpIndex = cpIndex;
}

void CrossPromotionListner::OnPress_Close() {
  IncreaseCpIndex();
  engine::Destroy(gameObject());
}

void CrossPromotionListner::OnClickLink() {
  std::vector<CrossPromotionData>& list = PromotionList();
  if (cpIndex < 0 || static_cast<size_t>(cpIndex) >= list.size())
    throw std::runtime_error("The promotion list holds no entry " + std::to_string(cpIndex));
  engine::Application::Current().OpenURL(list[static_cast<size_t>(cpIndex)].appLink);
  OnPress_Close();
}

}  // namespace game
