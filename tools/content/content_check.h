#pragma once
// The content check behind `vh-content check [ASSETS]`: everything the game will load or form a
// path to, tried before a player does. One problem per line, each with the file (relative to the
// assets folder) and the JSON place in it.
#include <string>
#include <vector>

namespace content {

struct Problem {
  std::string file;   ///< relative to the assets folder ("Resources/Templates/Levels/4.json")
  std::string place;  ///< JSON pointer in the file, "" for the file as a whole
  std::string what;
  std::string Line() const;
};

/// Checks the assets folder `assetsDir`:
/// - every scene of build.json and every template and data asset under Resources/ loads (which
///   covers its event bindings, and the clips, sprites, meshes, materials and fonts it names);
/// - every resource path the game forms for the levels and vehicles of the default record (the
///   start scene's DB) resolves, each level's game scene exists and holds a LevelsManager, and
///   every "Menues/" screen the GameManager's factory methods create exists;
/// - each level's spawn point stands on the ground with the level's vehicle clear of everything
///   solid, and its finish triggers can be reached by that vehicle's finish sensor with the car
///   standing clear of everything solid.
std::vector<Problem> CheckContent(const std::string& assetsDir);

}  // namespace content
