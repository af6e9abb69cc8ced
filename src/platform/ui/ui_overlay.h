#pragma once
// Hands the UI's draw list to the overlay renderer: quads become overlay quads (sprites and raw
// images through a texture lookup the renderer's owner supplies), texts are laid out with the
// shipped fonts, and a focused input field's caret becomes a thin quad. Kept apart from vh_ui so
// the UI itself builds and runs without the renderer.
#include <functional>

#include "platform/render/overlay.h"
#include "platform/render/text_layout.h"
#include "platform/ui/ui_draw_list.h"

namespace engine {

/// The renderer's texture for a UI texture (uploaded on first use); an empty id draws the quad
/// in its plain colour.
using UiTextureLookup = std::function<render::TextureId(const Texture2D& texture)>;

class UiOverlayBuilder {
 public:
  /// `bold` may be null (bold runs then use `regular`).
  UiOverlayBuilder(render::Font& regular, render::Font* bold, UiTextureLookup textures);

  /// Appends every command of `list`, in order, to `out`.
  void Append(const UiDrawList& list, render::OverlayList& out);

  /// The overlay quad for a quad command (exposed for tests).
  render::QuadCommand QuadFor(const UiDrawCommand& cmd) const;
  static render::TextStyle StyleFor(const UiDrawCommand& cmd);

  /// Width of the input caret in pixels for a text of `fontSize` pixels.
  static float CaretWidth(int fontSize);

 private:
  void AddText(const UiDrawCommand& cmd, render::OverlayList& out);

  render::Font& regular_;
  render::Font* bold_;
  UiTextureLookup textures_;
  render::TextLayout layout_;
};

}  // namespace engine
