/*
 * Keeps a separate set of component handles for each engine and hands them out through static
 * accessors. Awake fills the three service slots from its own object; other components enter
 * through the setters in the header. Accessors read the current engine's slots, whereas writers
 * use the engine their component lives in, so the two can differ when several engines exist.
 */
#include "core/toolbox.h"

#include "core/ads_link.h"

#include "core/game_manager.h"
#include "core/sound_manager.h"
#include "platform/engine/game_object.h"
#include "platform/engine/per_engine.h"
#include "progress/db.h"

namespace game {

const engine::PerEngine<Toolbox::Slots>& Toolbox::AllSlots() {
  static const engine::PerEngine<Slots> slots;
  return slots;
}

Toolbox::Slots* Toolbox::CurrentSlots() {
  return AllSlots().current();
}

Toolbox::Slots& Toolbox::SlotsFor(const engine::Component* c) {
  const engine::GameObject* go = c ? c->gameObject() : nullptr;
  return AllSlots().in(go ? go->engine() : engine::Engine::Current());
}

game::GameManager* Toolbox::GameManager() {
  const Slots* s = CurrentSlots();
  return s ? s->gameManager.get() : nullptr;
}
game::SoundManager* Toolbox::Soundmanager() {
  const Slots* s = CurrentSlots();
  return s ? s->soundManager.get() : nullptr;
}
game::DB* Toolbox::DB() {
  const Slots* s = CurrentSlots();
  return s ? s->db.get() : nullptr;
}
AdsLink* Toolbox::Ads() {
  const Slots* s = CurrentSlots();
  return s ? dynamic_cast<AdsLink*>(s->ads.get()) : nullptr;
}

namespace {
template <class T>
T* Companion(engine::GameObject& go) {
  // Reuses a component already on the object, so its settings survive; a new one is added just
  // when none is found.
  if (T* c = go.GetComponent<T>()) return c;
  return go.AddComponent<T>();
}
}  // namespace

void Toolbox::Awake() {
  engine::GameObject& go = *gameObject();
  Slots& slots = SlotsFor(this);
  slots.gameManager = Companion<game::GameManager>(go);
  slots.soundManager = Companion<game::SoundManager>(go);
  slots.db = Companion<game::DB>(go);
  go.DontDestroyOnLoad();
}

}  // namespace game
