/*
 * Describes the UI's types to the registry by name, so that data files and scripts can reach their
 * fields and methods through strings. RegisterUiTypes is the way in: it makes sure the engine's
 * own types are there, then adds enums, then records and components, and installs the hooks last.
 * The strings are the outside names and are independent of the C++ members, so renaming a member
 * must not change its string, or existing data stops matching. Image loading is separate, because
 * it belongs to one Resources object and not to the global registry.
 */
#include "platform/ui/ui_registration.h"

#include "platform/engine/engine_types.h"
#include "platform/engine/parsed_file.h"
#include "platform/engine/registry.h"
#include "platform/engine/resources.h"
#include "platform/ui/axis_drag.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/focus_scope.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/shadow.h"
#include "platform/ui/shine_effect.h"
#include "platform/ui/sprite.h"
#include "platform/ui/steering_wheel.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_hooks.h"

namespace engine {

namespace {

using Strings = std::vector<std::string>;

// The registry only makes concrete types, so the fields of the abstract bases are added to each
// concrete type through these.
template <class T>
TypeBuilder<T>& WidgetFields(TypeBuilder<T>& b) {
  // The field type is spelled out because the member belongs to a base of T: a pointer to a base
  // member converts to a pointer to a member of T, but template deduction does not apply that
  // conversion. The word "template" is needed because b's type depends on T, and without it the
  // "<" would be read as less-than.
  return b.template Field<Strings>("hotkeys", &UIBehaviour::hotkeys)
      .template Field<Strings>("padButtons", &UIBehaviour::padButtons);
}

template <class T>
TypeBuilder<T>& GraphicFields(TypeBuilder<T>& b) {
  // The widget fields come in here, so a type that uses GraphicFields or SelectableFields must not
  // call WidgetFields as well. Each helper returns the same builder, which lets the caller go on
  // chaining its own fields.
  WidgetFields(b);
  return b.template Field<Color>("color", &Graphic::color)
      .template Field<bool>("raycastTarget", &Graphic::raycastTarget);
}

template <class T>
TypeBuilder<T>& SelectableFields(TypeBuilder<T>& b) {
  WidgetFields(b);
  return b.template Field<bool>("interactable", &Selectable::interactable)
      .template Field<Transition>("transition", &Selectable::transition)
      .template Field<ColorBlock>("colors", &Selectable::colors)
      .template Field<Ref<Graphic>>("targetGraphic", &Selectable::targetGraphic);
}

void RegisterEnums(Registry& r) {
  // Each name is tied to its value explicitly, so the order of this table is free. The numeric
  // order of the enum itself is not: the overlay's StyleFor gets the row and column from it by
  // division.
  r.Enum<TextAnchor>("TextAnchor", {{"UpperLeft", TextAnchor::UpperLeft},
                                    {"UpperCenter", TextAnchor::UpperCenter},
                                    {"UpperRight", TextAnchor::UpperRight},
                                    {"MiddleLeft", TextAnchor::MiddleLeft},
                                    {"MiddleCenter", TextAnchor::MiddleCenter},
                                    {"MiddleRight", TextAnchor::MiddleRight},
                                    {"LowerLeft", TextAnchor::LowerLeft},
                                    {"LowerCenter", TextAnchor::LowerCenter},
                                    {"LowerRight", TextAnchor::LowerRight},
                                    // Short names for the common one-line labels.
                                    {"left", TextAnchor::MiddleLeft},
                                    {"center", TextAnchor::MiddleCenter},
                                    {"right", TextAnchor::MiddleRight}});
  r.Enum<ImageType>("ImageType", {{"Simple", ImageType::Simple},
                                  {"Filled", ImageType::Filled},
                                  {"Sliced", ImageType::Sliced}});
  // A new fill method needs a name here and a case in the overlay's ToFill, which turns a value it
  // doesn't list into None.
  r.Enum<FillMethod>("FillMethod", {{"Horizontal", FillMethod::Horizontal},
                                    {"Vertical", FillMethod::Vertical},
                                    {"Radial360", FillMethod::Radial360}});
  r.Enum<Transition>("Transition",
                     {{"None", Transition::None}, {"ColorTint", Transition::ColorTint}});
  r.Enum<ScaleMode>("ScaleMode", {{"ConstantPixelSize", ScaleMode::ConstantPixelSize},
                                  {"ScaleWithScreenSize", ScaleMode::ScaleWithScreenSize}});
}

void RegisterTypes(Registry& r) {
  // Records are plain values held inside components. ColorBlock is the type of the "colors" field
  // that SelectableFields adds to buttons, toggles and input fields.
  r.Record<ColorBlock>("ColorBlock")
      .Field("normalColor", &ColorBlock::normalColor)
      .Field("highlightedColor", &ColorBlock::highlightedColor)
      .Field("pressedColor", &ColorBlock::pressedColor)
      .Field("disabledColor", &ColorBlock::disabledColor)
      .Field("colorMultiplier", &ColorBlock::colorMultiplier);
  // The outside name is "Rect", although the C++ type is UiRect.
  r.Record<UiRect>("Rect")
      .Field("x", &UiRect::x)
      .Field("y", &UiRect::y)
      .Field("width", &UiRect::width)
      .Field("height", &UiRect::height);

  // Transform is named as the second type here, and RegisterUiTypes has made sure it is registered
  // before this line runs.
  r.Component<RectTransform, Transform>()
      .Field("anchorMin", &RectTransform::anchorMin)
      .Field("anchorMax", &RectTransform::anchorMax)
      .Field("pivot", &RectTransform::pivot)
      .Field("anchoredPosition", &RectTransform::anchoredPosition)
      .Field("sizeDelta", &RectTransform::sizeDelta);

  // UiSystem walks canvases from the lowest order to the highest, so a higher number draws later
  // and gets the pointer first. Equal orders fall back to the order in which the canvases were
  // added.
  r.Component<Canvas>().Field("sortingOrder", &Canvas::sortingOrder);
  r.Component<CanvasScaler>()
      .Field("uiScaleMode", &CanvasScaler::uiScaleMode)
      .Field("referenceResolution", &CanvasScaler::referenceResolution)
      .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)
      .Field("scaleFactor", &CanvasScaler::scaleFactor);
  r.Component<CanvasGroup>()
      .Field("alpha", &CanvasGroup::alpha)
      .Field("interactable", &CanvasGroup::interactable)
      .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
      .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);

  // UiSystem only offers a widget for keyboard or pad focus when an enabled FocusScope sits on its
  // object or on one of its ancestors.
  r.Component<FocusScope>()
      .Field("backButton", &FocusScope::backButton)
      .Field("firstSelected", &FocusScope::firstSelected)
      .Field("passKeys", &FocusScope::passKeys)
      .Field("modal", &FocusScope::modal);
  // There are no fields to set: UiSystem takes the clip area from the layout rectangle of the
  // object that carries the mask.
  r.Component<RectMask>();

  // The named variable gives WidgetFields something to bind its non-const reference to. The same
  // pattern is used for the other types that go through a helper.
  auto scroll = r.Component<ScrollRect>();
  WidgetFields(scroll)
      .Field("content", &ScrollRect::content)
      .Field("pageWidth", &ScrollRect::pageWidth)
      .Field("pageCount", &ScrollRect::pageCount)
      .Field("snapToPages", &ScrollRect::snapToPages)
      .Field("inertia", &ScrollRect::inertia)
      .Field("decelerationRate", &ScrollRect::decelerationRate)
      .Field("flickSpeed", &ScrollRect::flickSpeed)
      .Field("dragThreshold", &ScrollRect::dragThreshold)
      .Field("pageDots", &ScrollRect::pageDots)
      .Field("dotOnColor", &ScrollRect::dotOnColor)
      .Field("dotOffColor", &ScrollRect::dotOffColor)
      .Field("previousArrow", &ScrollRect::previousArrow)
      .Field("nextArrow", &ScrollRect::nextArrow)
      .Method("NextPage", &ScrollRect::NextPage)
      .Method("PreviousPage", &ScrollRect::PreviousPage)
      .Method("ScrollToPage", &ScrollRect::ScrollToPage)
      .Method("StopMovement", &ScrollRect::StopMovement);

  auto axisDrag = r.Component<AxisDrag>();
  WidgetFields(axisDrag)
      .Field("axisName", &AxisDrag::axisName)
      .Field("unitsForFullAxis", &AxisDrag::unitsForFullAxis);

  auto text = r.Component<Text>();
  GraphicFields(text)
      .Field("text", &Text::text)
      .Field("fontSize", &Text::fontSize)
      .Field("alignment", &Text::alignment)
      .Field("bestFit", &Text::bestFit)
      .Field("minSize", &Text::minSize)
      .Field("maxSize", &Text::maxSize)
      .Field("richText", &Text::richText)
      .Field("lineSpacing", &Text::lineSpacing);

  // Shadow's own members can be listed without a field type, since the pointers already belong to
  // the type being built.
  auto shadow = r.Component<Shadow>();
  WidgetFields(shadow)
      .Field("effectColor", &Shadow::effectColor)
      .Field("effectDistance", &Shadow::effectDistance)
      .Field("useGraphicAlpha", &Shadow::useGraphicAlpha);
  // Outline does not pick up the fields registered for Shadow, so they are listed again with their
  // types spelled out, as in WidgetFields. A field added to Shadow has to be added here too if
  // Outline is to offer it.
  auto outline = r.Component<Outline>();
  WidgetFields(outline)
      .template Field<Color>("effectColor", &Shadow::effectColor)
      .template Field<Vec2>("effectDistance", &Shadow::effectDistance)
      .template Field<bool>("useGraphicAlpha", &Shadow::useGraphicAlpha);

  auto image = r.Component<Image>();
  GraphicFields(image)
      .Field("sprite", &Image::sprite)
      .Field("preserveAspect", &Image::preserveAspect)
      // "type" names the component in a data file, so the image's type is "imageType" there.
      .Field("imageType", &Image::type)
      .Field("fillMethod", &Image::fillMethod)
      .Field("fillAmount", &Image::fillAmount)
      .Field("fillOrigin", &Image::fillOrigin)
      .Field("fillClockwise", &Image::fillClockwise)
      .Method("SetNativeSize", &Image::SetNativeSize);

  auto raw = r.Component<RawImage>();
  GraphicFields(raw)
      .Field("texture", &RawImage::texture)
      .Field("uvRect", &RawImage::uvRect)
      .Method("SetNativeSize", &RawImage::SetNativeSize);

  auto button = r.Component<Button>();
  SelectableFields(button)
      .Field("onClick", &Button::onClick)
      .Field("onPointerDown", &Button::onPointerDown)
      .Field("onPointerUp", &Button::onPointerUp)
      .Method("Press", &Button::Press);

  // "isOn" is bound to the member itself, so setting the field does not go through SetIsOn.
  // Callers who want what the setter does use one of the two methods.
  auto toggle = r.Component<Toggle>();
  SelectableFields(toggle)
      .Field("isOn", &Toggle::isOn)
      .Field("graphic", &Toggle::graphic)
      .Field("onValueChanged", &Toggle::onValueChanged)
      .Method("SetIsOn", &Toggle::SetIsOn)
      .Method("SetIsOnWithoutNotify", &Toggle::SetIsOnWithoutNotify);

  // Activating and deactivating are offered by name to scripts. DeactivateInputField is also what
  // UiSystem calls when Return is pressed in the focused field.
  auto input = r.Component<InputField>();
  SelectableFields(input)
      .Field("text", &InputField::text)
      .Field("characterLimit", &InputField::characterLimit)
      .Field("textComponent", &InputField::textComponent)
      .Field("placeholder", &InputField::placeholder)
      .Field("caretBlinkRate", &InputField::caretBlinkRate)
      .Field("readOnly", &InputField::readOnly)
      .Field("onValueChanged", &InputField::onValueChanged)
      .Field("onEndEdit", &InputField::onEndEdit)
      .Method("ActivateInputField", &InputField::ActivateInputField)
      .Method("DeactivateInputField", &InputField::DeactivateInputField);

  auto wheel = r.Component<SteeringWheel>();
  WidgetFields(wheel)
      .Field("maximumSteeringAngle", &SteeringWheel::maximumSteeringAngle)
      .Field("wheelReleasedSpeed", &SteeringWheel::wheelReleasedSpeed)
      .Field("axisName", &SteeringWheel::axisName);

  // Only the widget fields are shared here, so "color" is ShineEffect's own member and no
  // "raycastTarget" is registered for it.
  auto shine = r.Component<ShineEffect>();
  WidgetFields(shine)
      .Field("color", &ShineEffect::color)
      .Field("width", &ShineEffect::width)
      .Field("angle", &ShineEffect::angle)
      .Field("duration", &ShineEffect::duration)
      .Field("loop", &ShineEffect::loop)
      .Field("loopDelay", &ShineEffect::loopDelay)
      .Field("playOnEnable", &ShineEffect::playOnEnable)
      .Field("ignoreTimeScale", &ShineEffect::ignoreTimeScale)
      .Method("Play", &ShineEffect::Play)
      .Method("Stop", &ShineEffect::Stop);
}

}  // namespace

void RegisterUiTypes() {
  Registry& r = Registry::Get();
  // Transform stands for the whole set of engine types: if it is missing they are registered now,
  // and if it is there they are not registered a second time.
  if (!r.Find<Transform>()) RegisterEngineTypes();
  RegisterEnums(r);
  RegisterTypes(r);
  InstallUiHooks();
}

void RegisterUiResourceLoaders(Resources& resources) {
  // The second string is not used. Casting a null pointer gives null again, so a failed load
  // reaches the caller as null.
  auto sprite = [](const std::string& file, const std::string&, std::string* error) {
    return std::static_pointer_cast<Asset>(LoadSpriteFile(file, error));
  };
  auto texture = [](const std::string& file, const std::string&, std::string* error) {
    // A texture is loaded by way of a sprite. The sprite itself goes away when the lambda returns,
    // while the shared pointer keeps its texture alive. The null check matters because a failed
    // load has no sprite to take the texture from.
    auto s = LoadSpriteFile(file, error);
    return s ? std::static_pointer_cast<Asset>(s->texture) : nullptr;
  };
  // One extension serves two asset types, so each loader is keyed by both: two extensions and two
  // types make four registrations, and asking for "png" as a Texture2D picks the second loader.
  for (const char* ext : {"png", "jpg"}) {
    resources.RegisterLoader(ext, typeid(Sprite), sprite);
    resources.RegisterLoader(ext, typeid(Texture2D), texture);
  }
}

}  // namespace engine
