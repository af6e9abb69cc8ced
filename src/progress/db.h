#pragma once

// DB, the progress store component on the start scene's persistent object: holds the one
// progress record in use, reads it when created and writes it whole at every save point. It also
// holds the online configuration in use (db_online.cpp), which is never saved.

#include <functional>
#include <memory>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/routine.h"
#include "progress/online_config.h"
#include "progress/prefs.h"
#include "progress/progress_store.h"

namespace game {

class DB : public engine::Behaviour {
  VH_COMPONENT(DB)
 public:
  /// Before the load: the default record the start scene gives. After it: the record in use.
  Prefs prefs;
  /// The online configuration in use: the start scene's, or a downloaded one.
  ServerPrefs serverPrefs;
  /// This app's entry once GetMyAppGameData found it; empty until then.
  std::shared_ptr<GameData> mygameData;

  /// Reads the progress record: runs once, when the component is created.
  void Awake() override;
  /// The debug screenshot key, F1.
  void Update() override;

  /// Writes `prefs` whole to the file, atomically; on failure an error line, the old file stays.
  void Save_Binary_Prefs();
  /// Reads the file into `prefs` (no file: writes the default; unreadable: moved aside).
  void Load_Binary_Prefs();
  /// The persistent data folder followed by "/file".
  std::string Get_FilePath();

  /// Writes a PNG of the screen to the given path; true when it did. Set by the renderer of the
  /// current engine's world (each engine has its own); until then F1 writes an error line
  /// instead of a picture.
  using ScreenCapture = std::function<bool(const std::string& path)>;
  static ScreenCapture& screenCapture();

  /// This app's entry (the last one whose appBundle is the package identifier), cached for the
  /// rest of the run; empty when there is none.
  std::shared_ptr<GameData> GetMyAppGameData();
  /// True when the configuration has at least one gameData and one cpData entry.
  bool isServerPrefAvailable();

  // Nothing in the game starts these two; the fetch runs only where someone sets
  // Constants::serverPrefsLink and starts it with that link (the link is core's, above this
  // folder).
  /// Fetches the configuration from `link` and puts it in use.
  engine::Routine GetOnlineData(std::string link);
  /// Downloads the picture of cpData[curIndex], then of the entries after it, one at a time.
  engine::Routine GetCrossPromotionTexture(int curIndex);

  /// The file name F1 writes into the data folder: "Screenshot_2026-12-23_14-05-09.png".
  static std::string ScreenshotFileName(DateTime when);

 private:
  // The structure check and migration (isArrayStructureSame, HandleChanges) are steps of the
  // store's load.
  ProgressStore& Store();

  std::unique_ptr<ProgressStore> store_;
};

/// Registers DB and the records Prefs and GameMode in the engine's type registry, so that the start
/// scene's file carries the default record as DB's "prefs" field, in the JSON form vh-progress
/// prints (fields left out keep their constructed values).
void RegisterProgressTypes();

}  // namespace game
