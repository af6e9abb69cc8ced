#pragma once

namespace engine {

/// Registers the physics components (bodies, colliders, 2D colliders, animator) and their
/// fields and methods, so data files can build them.
void RegisterPhysicsTypes();

}  // namespace engine
