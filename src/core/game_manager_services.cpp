// Analytics events, the reminder due time and the debug log of the game manager.
#include <algorithm>

#include "core/analytics_service.h"
#include "core/game_manager.h"
#include "core/level_links.h"
#include "core/require.h"
#include "core/toolbox.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/ui/text.h"
#include "progress/db.h"

namespace game {

namespace {
using engine::analytics::ProgressionStatus;

// Throws when no level run is published in the Toolbox, so level events can be sent only while one
// exists.
bool IsLevelsScene() {
  const LevelRun* run = Toolbox::GameplayScript<LevelRun>();
  if (!run) throw std::runtime_error("Toolbox.GameplayScript is missing");
  return run->IsLevelsScene();
}

// Mode 2 with level 5 is sent as "Mode_2" and "_Level_5"; outside a levels scene only "Mode_2"
// goes out. Both numbers are the last selection in the preferences, so they must still describe
// the run when the event is sent.
void SendLevelEvent(ProgressionStatus status) {
  const Prefs& prefs = Require(Toolbox::DB(), "Toolbox.DB").prefs;
  std::string mode = "Mode_" + std::to_string(prefs.LastSelectedMode());
  if (IsLevelsScene())
    AnalyticsService::Get().sdk().AddProgressionEvent(
        status, mode, "_Level_" + std::to_string(prefs.LastSelectedLevel()));
  else
    AnalyticsService::Get().sdk().AddProgressionEvent(status, mode);
}
}  // namespace

// The log line comes first, so it appears even when sending throws for want of a level run. The
// complete and fail events work the same way.
void GameManager::Analytics_LevelStart() {
  Log("Analytics_Start");
  SendLevelEvent(ProgressionStatus::kStart);
}

void GameManager::Analytics_LevelComplete() {
  Log("Analytics_Complete");
  SendLevelEvent(ProgressionStatus::kComplete);
}

void GameManager::Analytics_LevelFail() {
  Log("Analytics_Fail");
  SendLevelEvent(ProgressionStatus::kFail);
}

void GameManager::Analytics_Design(std::string _event) {
  if (!IsNetworkAvailable()) return;  // dropped, not queued
  // Spaces become underscores before both the log and the event, so "Shop Open" is recorded as
  // "Shop_Open" in each.
  std::replace(_event.begin(), _event.end(), ' ', '_');
  Log("AnalyticEvent_Design = (" + _event + ")");
  AnalyticsService::Get().sdk().AddDesignEvent(_event);
}

bool GameManager::IsNetworkAvailable() {
  return AnalyticsService::Get().reachability().IsNetworkAvailable();
}

void GameManager::Log(std::string str) {
  engine::Debug::Log("<color=yellow> LOG -> </color>" + str);
}

// Kept for screens bound to them; they write nothing.
void GameManager::Log(std::string, std::string) {}
void GameManager::Log_ImplementationError(std::string) {}

void GameManager::NotificationHandling() {
  Prefs& prefs = Require(Toolbox::DB(), "Toolbox.DB").prefs;
  DateTime now = DateTime::Now();
  // Start sets the first due time 24 hours after the first launch; until the due time is reached a
  // call changes nothing.
  if (now < prefs.LastNotificationFireTime()) return;
  // The next due time counts from now, not from the old one. If it was due on Monday and the call
  // comes on Thursday, the next is Friday, and the missed days are not made up one by one.
  prefs.LastNotificationFireTime() = now.AddDays(1);
  Log("NEW_Notification = " + prefs.LastNotificationFireTime().ToString());
}

// The game posts no notifications; these stay for the screens and scripts that call them.
void GameManager::Schedule_Notification(DateTime) {}
void GameManager::AddNotificationChannel() {}
void GameManager::CheckNotificationStatus() {}

// Uses the text lines as a ring: each message overwrites the line at the cursor, which then moves
// on, and the newest message is the yellow one. With showDebug off the cursor stays where it is.
void GameManager::Set_DebugLog(std::string str) {
  if (!showDebug) return;
  // A cursor outside the lines (set from data, or lines removed) stops the step before any line
  // changes.
  if (debugCursor < 0 || debugCursor >= static_cast<int>(debugTxt.size()))
    throw std::out_of_range("GameManager.debugCursor " + std::to_string(debugCursor) +
                            " is outside its " + std::to_string(debugTxt.size()) + " lines");
  // The line to write is looked up before the loop recolours any, so a missing one is noticed
  // while the display is still unchanged.
  engine::Text& current =
      Require(debugTxt[static_cast<size_t>(debugCursor)].get(), "a debugTxt line");
  // The loop whitens the current line too, so yellow has to be set after it.
  for (auto& line : debugTxt) Require(line.get(), "a debugTxt line").color = engine::Color::White();
  current.text = str;
  current.color = engine::Color::Yellow();
  debugCursor++;
  // With three lines the cursor runs 0, 1, 2 and back to 0.
  if (debugCursor >= static_cast<int>(debugTxt.size())) debugCursor = 0;
}

// Shows or hides the canvas only. Whether messages are written depends on showDebug, which this
// leaves alone.
void GameManager::DebugLogs_Status(bool val) {
  Require(debugCanvas.get(), "GameManager.debugCanvas").SetActive(val);
}

}  // namespace game
