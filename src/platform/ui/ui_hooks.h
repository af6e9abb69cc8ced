#pragma once
// The UI's hooks into the loader, the script runner and the dump.
//  - A data file's "rect" block makes the object's transform a RectTransform.
//  - The script runner's press, release and click put a pointer on the widget's centre through
//    the event system, as a finger would; a widget that is hidden or covered there is an error
//    of the step rather than a silent miss.
//  - The dump shows what a widget shows: Text text, Image sprite and fillAmount, Button and
//    Toggle interactable, Toggle isOn, InputField text, and every rect transform's bounds in
//    screen pixels (screenRect: x, y from the top-left, width, height).
#include <string>

namespace engine {

class GameObject;

void InstallUiHooks();

/// The pointer id the script runner holds on `widget` with.
int ScriptPointerId(const GameObject& widget);

bool UiPressWidget(GameObject& widget, std::string* error);
bool UiReleaseWidget(GameObject& widget, std::string* error);
bool UiClickWidget(GameObject& widget, std::string* error);

}  // namespace engine
