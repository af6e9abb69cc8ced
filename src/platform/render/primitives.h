#pragma once
// The built-in shapes every scene can use without a model file. Sizes follow the authoring
// conventions of our scenes: unit box, sphere of diameter 1, cylinder and capsule-free cone of
// height 2 and diameter 1, a 10 x 10 ground plane facing up and a 1 x 1 quad facing -z.
#include <string_view>

#include "platform/render/mesh_data.h"

namespace engine::render {

/// The primitive shapes, named as scene files name them.
enum class PrimitiveType { Box, Cylinder, Sphere, Plane, Quad, Cone };

/// Cube of edge 1 centred on the origin, 24 vertices (flat normals per face).
MeshData MakeBox();
/// Cylinder along y from -1 to 1, radius 0.5, with caps; `segments` >= 3 around.
MeshData MakeCylinder(int segments = 24);
/// UV sphere of radius 0.5; `rings` >= 2 from pole to pole, `segments` >= 3 around.
MeshData MakeSphere(int rings = 16, int segments = 24);
/// Plane in x-z of 10 x 10 metres facing +y, `cells` >= 1 per side.
MeshData MakePlane(int cells = 10);
/// Quad in x-y of 1 x 1 facing -z (towards a camera that looks along +z).
MeshData MakeQuad();
/// Cone along y from -1 (base, radius 0.5) to 1 (tip), with a base cap; `segments` >= 3.
MeshData MakeCone(int segments = 24);

/// Builds a primitive with its default tessellation.
MeshData MakePrimitive(PrimitiveType type);
/// Reads a primitive's name ("Box"/"Cube", "Cylinder", "Sphere", "Plane", "Quad", "Cone").
bool ParsePrimitiveType(std::string_view name, PrimitiveType& out);

}  // namespace engine::render
