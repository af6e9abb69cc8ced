#pragma once
// A downloaded picture as a texture the UI can show: decoded here, uploaded by the renderer
// when it first draws it.
#include <memory>
#include <string>

namespace engine {
class Texture2D;
}

namespace game {

/// Decodes PNG or JPG `bytes`; nullptr and `error` set for anything that does not decode or is
/// larger than 4096 x 4096.
std::shared_ptr<engine::Texture2D> DecodeDownloadedTexture(const std::string& bytes,
                                                           std::string* error);

}  // namespace game
