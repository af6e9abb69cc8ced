// The online configuration's records in the engine's type registry: the start scene carries the
// configuration as DB's "serverPrefs" field, and a downloaded JSON text is read through the same
// fields (ParseServerPrefs).

#include <algorithm>

#include "platform/engine/json_record_reader.h"
#include "platform/engine/registry.h"
#include "platform/ui/sprite.h"
#include "progress/online_config.h"

namespace engine {

/// A GameData entry is shared (see ServerPrefs), but reads and writes as a plain record.
template <>
struct FieldCodec<std::shared_ptr<game::GameData>> {
  static std::string Read(const nlohmann::json& j, std::shared_ptr<game::GameData>& v,
                          LoadContext& ctx) {
    auto entry = std::make_shared<game::GameData>();
    std::string err = FieldCodec<game::GameData>::Read(j, *entry, ctx);
    if (err.empty()) v = std::move(entry);
    return err;
  }
  static nlohmann::json Write(const std::shared_ptr<game::GameData>& v) {
    return v ? FieldCodec<game::GameData>::Write(*v) : nlohmann::json(nullptr);
  }
};

}  // namespace engine

namespace game {

bool GameData::IsCrossPromotionAdIndex(int _val) const {
  return std::find(showCpAtPositions.begin(), showCpAtPositions.end(), _val) !=
         showCpAtPositions.end();
}

void RegisterOnlineConfigTypes() {
  engine::Registry& r = engine::Registry::Get();
  r.Record<GameData>("GameData")
      .Field("appBundle", &GameData::appBundle)
      .Field("showAdDelay", &GameData::showAdDelay)
      .Field("showCpAtPositions", &GameData::showCpAtPositions)
      .Field("cpIndex", &GameData::cpIndex)
      .Field("showBAds", &GameData::showBAds)
      .Field("showIAds", &GameData::showIAds);
  r.Record<CrossPromotionData>("CrossPromotionData")
      .Field("appBundle", &CrossPromotionData::appBundle)
      .Field("appLink", &CrossPromotionData::appLink)
      .Field("tex", &CrossPromotionData::tex)
      .Field("texturePath", &CrossPromotionData::texturePath);
  r.Record<ServerPrefs>("ServerPrefs")
      .Field("gameData", &ServerPrefs::gameData)
      .Field("cpData", &ServerPrefs::cpData);
}

std::string ParseServerPrefs(const std::string& text, ServerPrefs& out) {
  ServerPrefs fresh;
  std::string error = engine::ReadJsonRecord(text, fresh);
  if (error.empty()) out = std::move(fresh);
  return error;
}

}  // namespace game
