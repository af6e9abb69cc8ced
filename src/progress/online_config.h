#pragma once

// The online configuration records the progress store holds. Their members belong to the online
// configuration work, which replaces these two empty records with the real ones; the store only
// carries them.

namespace game {

/// Online configuration record (kept empty until the online configuration lands).
struct ServerPrefs {};

/// Cached configuration entry of this app (kept empty until the online configuration lands).
struct GameData {};

}  // namespace game
