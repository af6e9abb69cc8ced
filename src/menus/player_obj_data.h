#pragma once
// The showroom's description of one vehicle ("Templates/PlayerObjScriptables/<n>"): its name,
// its price in coins and one fill amount (0..1) per rating bar.
#include <string>
#include <vector>

#include "platform/engine/resources.h"

namespace game {

class PlayerObjData : public engine::DataAsset {
 public:
  std::string name;
  int price = 0;
  std::vector<float> specs;
};

}  // namespace game
