#include "platform/engine/json_record_reader.h"

#include <nlohmann/json.hpp>

#include "platform/engine/field_codec.h"
#include "platform/engine/parsed_file.h"

namespace engine {

namespace {

// Outside text never names the game's objects or assets (the codecs skip them), so nothing here
// is ever asked for; both answers are "nothing".
class OutsideTextContext final : public LoadContext {
 public:
  OutsideTextContext() {
    file = "downloaded JSON text";
    fromOutsideText = true;
  }
  void ResolveObject(const std::string&, std::function<void(GameObject*)>) override {}
  std::shared_ptr<Asset> LoadAsset(const std::string&, std::type_index) override { return {}; }
};

}  // namespace

std::string ReadJsonRecordInto(std::string_view text, std::type_index type, void* record) {
  nlohmann::json j = nlohmann::json::parse(text.begin(), text.end(), nullptr,
                                           /*allow_exceptions=*/false);
  if (j.is_discarded()) return "not JSON text";
  if (std::string deep = JsonTooDeep(j); !deep.empty())
    return deep + ": nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
  OutsideTextContext ctx;
  return ReadRecord(type, record, j, ctx);
}

}  // namespace engine
