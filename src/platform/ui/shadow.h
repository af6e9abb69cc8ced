#pragma once
// Text and icons that read on any background: a Shadow on the same object as a graphic draws a
// copy of it in its effect colour, offset, under it; an Outline draws eight copies all round it,
// so light text keeps a dark edge on snow and on a bright sky alike.
#include "platform/engine/math.h"
#include "platform/ui/ui_behaviour.h"
#include "platform/ui/ui_draw_list.h"

namespace engine {

struct UiDrawContext;

class Shadow : public UIBehaviour {
  VH_COMPONENT(Shadow)
 public:
  Color effectColor = Color(0, 0, 0, 0.5f);
  /// Canvas units, x to the right and y up (the default falls below and to the right).
  Vec2 effectDistance = Vec2(1, -1);
  /// The copies fade with the graphic (its colour's alpha and the canvas groups').
  bool useGraphicAlpha = true;

  Shadow* asEffect() override { return this; }
  /// Puts the copies of the commands the object's graphics added from `first` on in front of
  /// them, so they draw underneath.
  void ModifyCommands(UiDrawList& list, size_t first, const UiDrawContext& ctx) const;

 protected:
  /// Where the copies go, in units of effectDistance; at most eight.
  virtual int Offsets(Vec2* out) const;
};

class Outline : public Shadow {
  VH_COMPONENT(Outline)
 public:
  Outline() { effectDistance = Vec2(1, 1); }

 protected:
  int Offsets(Vec2* out) const override;
};

}  // namespace engine
