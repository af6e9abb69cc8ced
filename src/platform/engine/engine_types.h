#pragma once

namespace engine {

/// Registers the engine's own types (Transform and its fields) with the registry.
void RegisterEngineTypes();

}  // namespace engine
