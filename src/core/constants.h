#pragma once
// Scene build indices, resource folders and the links the game opens. Resource paths are plain
// concatenations: Constants::menuFolderPath + "Pause" is "Menues/Pause".
#include <string>

namespace game {

struct Constants {
  static constexpr int iAd_SceneID = 0;  ///< Start scene.
  static constexpr int sceneIndex_Menu = 1;
  static constexpr int sceneIndex_Game_1 = 2;
  static constexpr int sceneIndex_Game_2 = 3;
  static constexpr int sceneIndex_Game_3 = 4;
  static constexpr int sceneIndex_Game_4 = 5;

  static inline const std::string menuFolderPath = "Menues/";
  static inline const std::string TemplateFolderPath = "Templates/";
  static inline const std::string LevelsFolderPath = "Levels/";
  static inline const std::string LevelsScriptablesFolderPath = "LevelsScriptables/";
  static inline const std::string PlayerFolderPath = "PlayerObj/";
  static inline const std::string PlayerScriptablesFolderPath = "PlayerObjScriptables/";

  // Link settings. The store and policy pages are ours to point elsewhere before a release;
  // they stay writable so a build or a test can set them.
  static inline std::string appLink = "https://vornhallow.example/store/app";
  static inline std::string moreGamesLink = "https://vornhallow.example/store/studio";
  static inline std::string privacyPolicy = "https://vornhallow.example/privacy-policy";
  static inline std::string fb = "";
  static inline std::string serverPrefsLink = "";
};

}  // namespace game
