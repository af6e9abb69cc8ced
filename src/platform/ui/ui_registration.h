#pragma once
// Registers the UI's component types, enums and records with the registry, and installs the UI's
// hooks into the loader (the "rect" block of data files), the script runner (press, release,
// click through the event system) and the dump (what a widget shows). Call once at start-up,
// after engine::RegisterEngineTypes.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace engine {

class Resources;
class Transform;

void RegisterUiTypes();

/// Sprites and textures from .png/.jpg files (UiSystem::Install does this for its engine).
void RegisterUiResourceLoaders(Resources& resources);

/// Makes a RectTransform from a data file's "rect" block: anchorMin, anchorMax, pivot,
/// anchoredPosition, sizeDelta, each [x, y]. Null and `error` for a malformed block.
std::unique_ptr<Transform> MakeRectTransform(const nlohmann::json& rect, std::string* error);

}  // namespace engine
