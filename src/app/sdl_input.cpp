/*
 * Translates SDL events into engine input. Handle is the entry point: keys go to the engine's
 * Input, mouse and fingers to the UI's event system in drawable pixels, pad buttons to the UI
 * system, and sticks and triggers through UpdateSticks to the device axes. The object remembers
 * which keys, pointers and pad buttons are held, so repeated reports can be dropped and ReleaseAll
 * can end what is down. Pads are opened on "added" events and closed before the controller
 * subsystem is shut down.
 */
#include "app/sdl_input.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <system_error>

#include "platform/engine/engine.h"
#include "platform/ui/event_system.h"
#include "platform/ui/ui_system.h"

namespace game {

using engine::KeyCode;
using engine::PadButton;

// The ranges work by offset, so letters, digits 1 to 9 and F1 to F12 must each be contiguous in
// KeyCode as they are in SDL: SDL_SCANCODE_A + 2 becomes KeyCode::A + 2. Anything unmapped gives
// None, which HandleKey drops.
KeyCode KeyFromScancode(SDL_Scancode sc) {
  if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (sc - SDL_SCANCODE_A));
  if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + (sc - SDL_SCANCODE_1));
  if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (sc - SDL_SCANCODE_F1));
  switch (sc) {
    // SDL places 0 after 9, so it falls outside the 1 to 9 range above.
    case SDL_SCANCODE_0:
      return KeyCode::Alpha0;
    case SDL_SCANCODE_ESCAPE:
    case SDL_SCANCODE_AC_BACK:  // the back button of phones and remotes
      return KeyCode::Escape;
    case SDL_SCANCODE_SPACE:
      return KeyCode::Space;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
      return KeyCode::Return;
    case SDL_SCANCODE_BACKSPACE:
      return KeyCode::Backspace;
    case SDL_SCANCODE_TAB:
      return KeyCode::Tab;
    case SDL_SCANCODE_LSHIFT:
      return KeyCode::LeftShift;
    case SDL_SCANCODE_RSHIFT:
      return KeyCode::RightShift;
    case SDL_SCANCODE_LCTRL:
      return KeyCode::LeftControl;
    case SDL_SCANCODE_RCTRL:
      return KeyCode::RightControl;
    case SDL_SCANCODE_LALT:
      return KeyCode::LeftAlt;
    case SDL_SCANCODE_RALT:
      return KeyCode::RightAlt;
    case SDL_SCANCODE_UP:
      return KeyCode::UpArrow;
    case SDL_SCANCODE_DOWN:
      return KeyCode::DownArrow;
    case SDL_SCANCODE_LEFT:
      return KeyCode::LeftArrow;
    case SDL_SCANCODE_RIGHT:
      return KeyCode::RightArrow;
    case SDL_SCANCODE_DELETE:
      return KeyCode::Delete;
    case SDL_SCANCODE_HOME:
      return KeyCode::Home;
    case SDL_SCANCODE_END:
      return KeyCode::End;
    default:
      return KeyCode::None;
  }
}

// On a high-density screen the drawable is larger than the window: with 1280 against 2560 pixels,
// x 100 becomes 200. A window size of 0 gives a factor of 1 rather than a division by zero.
engine::Vec2 WindowToDrawable(engine::Vec2 p, const SurfaceSize& s) {
  float sx = s.windowWidth > 0 ? static_cast<float>(s.drawableWidth) / s.windowWidth : 1.0f;
  float sy = s.windowHeight > 0 ? static_cast<float>(s.drawableHeight) / s.windowHeight : 1.0f;
  return {p.x * sx, p.y * sy};
}

// SDL gives finger positions as fractions of the window, so 0.5 on a drawable 2560 wide is 1280.
engine::Vec2 TouchToDrawable(engine::Vec2 n, const SurfaceSize& s) {
  return {n.x * static_cast<float>(s.drawableWidth), n.y * static_cast<float>(s.drawableHeight)};
}

SdlInput::SdlInput(engine::Engine& engine, bool openControllers) : engine_(engine) {
  if (openControllers && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
    // Set only after a successful init: it lets OpenController open devices and makes the
    // destructor quit the subsystem.
    ownsControllerApi_ = true;
    // Before the first pad arrives; pads plugged in before the start arrive as "added" events,
    // like later ones. SDL has already read $SDL_GAMECONTROLLERCONFIG.
    LoadControllerMappings(
        ControllerMappingFiles(engine.config().assetsDir, engine.config().configDir), engine.log());
  }
}

// Order matters: among these files, a later mapping for the same pad replaces an earlier one, so
// the file in configDir has the last word.
std::vector<std::filesystem::path> ControllerMappingFiles(const std::filesystem::path& assetsDir,
                                                          const std::filesystem::path& configDir) {
  return {assetsDir / kControllerDbName, assetsDir.parent_path() / kControllerDbName,
          configDir / kControllerDbName};
}

int LoadControllerMappings(const std::vector<std::filesystem::path>& files, engine::Log& log) {
  int total = 0;
  for (const std::filesystem::path& file : files) {
    std::error_code ec;
    // These files are optional, so a missing one is passed over silently; one that exists but
    // cannot be read gets a warning, and the rest still load.
    if (!std::filesystem::is_regular_file(file, ec)) continue;
    int n = SDL_GameControllerAddMappingsFromFile(file.c_str());
    if (n < 0) {
      log.Write(engine::LogLevel::Warning,
                "game controllers: cannot read " + file.string() + ": " + SDL_GetError());
      continue;
    }
    log.Write(engine::LogLevel::Debug,
              "game controllers: " + std::to_string(n) + " mappings from " + file.string());
    total += n;
  }
  return total;
}

void SdlInput::PlayRumble() {
  engine::Input::RumbleRequest r = engine_.input().TakeRumble();
  if (r.strength <= 0) return;
  // Strength must not exceed 1 to fit SDL's 16-bit range; 0.5 becomes 32767. The same level drives
  // both motors, and 0.25 seconds becomes 250 ms.
  const auto level = static_cast<Uint16>(r.strength * 0xFFFF);
  const auto ms = static_cast<Uint32>(r.seconds * 1000);
  for (const Pad& p : pads_)
    if (p.controller && SDL_GameControllerHasRumble(p.controller))
      SDL_GameControllerRumble(p.controller, level, level, ms);
}

SdlInput::~SdlInput() {
  for (Pad& p : pads_)
    if (p.controller) SDL_GameControllerClose(p.controller);
  if (ownsControllerApi_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlInput::Handle(const SDL_Event& e, const SurfaceSize& s) {
  // Looked up for each event because there may be no UI system; text and pointer events are then
  // ignored, while keys still reach the engine.
  engine::UiSystem* ui = engine::UiSystem::Find();
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      HandleKey(e.key, e.type == SDL_KEYDOWN);
      break;
    case SDL_TEXTINPUT:
      if (ui) ui->TypeText(e.text.text);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // Touches arrive as finger events too; the mouse copies SDL makes of them are dropped.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !ui) break;
      engine::Vec2 p =
          WindowToDrawable({static_cast<float>(e.button.x), static_cast<float>(e.button.y)}, s);
      bool down = e.type == SDL_MOUSEBUTTONDOWN;
      // Drops reports that change nothing, such as the release of a button that ReleaseAll has
      // already let go.
      if (down == mouseDown_) break;
      mouseDown_ = down;
      if (down)
        ui->events().PointerDown(engine::EventSystem::kMousePointer, p);
      else
        ui->events().PointerUp(engine::EventSystem::kMousePointer, p);
      break;
    }
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID || !ui) break;
      ui->events().PointerMove(
          engine::EventSystem::kMousePointer,
          WindowToDrawable({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)}, s));
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      HandleFinger(e.tfinger, e.type, s);
      break;
    case SDL_CONTROLLERDEVICEADDED:
      OpenController(e.cdevice.which);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      RemovePad(e.cdevice.which);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      // A button without a counterpart is dropped before PadFor could add an entry for it.
      PadButton b = PadButtonFromSdl(e.cbutton.button);
      if (b != PadButton::None)
        SetPadButton(PadFor(e.cbutton.which), b, e.type == SDL_CONTROLLERBUTTONDOWN);
      break;
    }
    case SDL_CONTROLLERAXISMOTION: {
      Pad& pad = PadFor(e.caxis.which);
      // Full deflection one way is 32767, giving 1; the other way is -32768, slightly beyond -1,
      // which UpdateSticks clamps for the sticks.
      float v = static_cast<float>(e.caxis.value) / 32767.0f;
      switch (e.caxis.axis) {
        case SDL_CONTROLLER_AXIS_LEFTX:
          pad.leftX = v;
          UpdateSticks();
          break;
        case SDL_CONTROLLER_AXIS_LEFTY:
          pad.leftY = -v;  // SDL's y grows downwards; pushing the stick forward is +1
          UpdateSticks();
          break;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
          // A trigger acts as an axis and as a button, and both use this threshold so they agree
          // on when it is pulled. SetPadButton ignores an unchanged state, so a stream of motion
          // events makes one press.
          pad.leftTrigger = v > kTriggerDeadZone ? v : 0.0f;
          SetPadButton(pad, PadButton::LeftTrigger, pad.leftTrigger > 0);
          UpdateSticks();
          break;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
          pad.rightTrigger = v > kTriggerDeadZone ? v : 0.0f;
          SetPadButton(pad, PadButton::RightTrigger, pad.rightTrigger > 0);
          UpdateSticks();
          break;
        default:
          break;
      }
      break;
    }
    default:
      break;
  }
}

void SdlInput::HandleKey(const SDL_KeyboardEvent& k, bool down) {
  bool alt = (k.keysym.mod & KMOD_ALT) != 0;
  // The repeat test keeps a held key from toggling again and again. F11 goes on to the engine as a
  // key afterwards.
  if (down && !k.repeat &&
      (k.keysym.scancode == SDL_SCANCODE_F11 ||
       (alt && k.keysym.scancode == SDL_SCANCODE_RETURN))) {
    if (onToggleFullscreen) onToggleFullscreen();
    // Leaving before keys_ is touched also means the later release of Enter finds nothing held and
    // is dropped.
    if (k.keysym.scancode == SDL_SCANCODE_RETURN) return;  // Alt+Enter is not Enter
  }
  KeyCode code = KeyFromScancode(k.keysym.scancode);
  if (code == KeyCode::None || k.repeat) return;
  auto i = static_cast<size_t>(code);
  // After ReleaseAll a key still physically down counts as up, so its real release stops here.
  if (keys_[i] == down) return;
  keys_[i] = down;
  engine_.input().SetKey(code, down);
}

// Returns the slot in fingers_, which doubles as the UI's pointer id, or -1 for an unknown finger
// when create is false. Slots are reused but not erased, since erasing would renumber fingers
// still down: with A on 0 and B on 1, A lifts and C lands, so C gets 0 and B keeps 1.
int SdlInput::FingerPointer(SDL_FingerID finger, bool create) {
  for (size_t i = 0; i < fingers_.size(); ++i)
    if (fingers_[i].used && fingers_[i].finger == finger) return static_cast<int>(i);
  if (!create) return -1;
  for (size_t i = 0; i < fingers_.size(); ++i)
    if (!fingers_[i].used) {
      fingers_[i] = {finger, true};
      return static_cast<int>(i);
    }
  fingers_.push_back({finger, true});
  return static_cast<int>(fingers_.size() - 1);
}

int SdlInput::fingerCount() const {
  return static_cast<int>(
      std::count_if(fingers_.begin(), fingers_.end(), [](const Finger& f) { return f.used; }));
}

void SdlInput::HandleFinger(const SDL_TouchFingerEvent& f, Uint32 type, const SurfaceSize& s) {
  engine::UiSystem* ui = engine::UiSystem::Find();
  if (!ui) return;
  // Each finger is its own pointer, numbered from 0 in the order they touched down.
  engine::Vec2 p = TouchToDrawable({f.x, f.y}, s);
  if (type == SDL_FINGERDOWN) {
    int id = FingerPointer(f.fingerId, false);
    if (id >= 0) ui->events().PointerUp(id, p);  // a lost "up": end the old touch first
    // A restarted finger still owns its slot and gets the same id back; a new finger is given one
    // here.
    ui->events().PointerDown(FingerPointer(f.fingerId, true), p);
    return;
  }
  int id = FingerPointer(f.fingerId, false);
  // A finger unknown here, for instance after ReleaseAll, is ignored until it touches down again.
  if (id < 0) return;
  if (type == SDL_FINGERMOTION) {
    ui->events().PointerMove(id, p);
  } else {
    ui->events().PointerUp(id, p);
    // Freed only after PointerUp, when the id may pass to another finger.
    fingers_[static_cast<size_t>(id)].used = false;
  }
}

// Finds the pad or adds one, so a button or axis event can create an entry that has no opened
// controller yet. The reference points into pads_: don't hold it while pads are added or removed.
SdlInput::Pad& SdlInput::PadFor(SDL_JoystickID id) {
  for (Pad& p : pads_)
    if (p.id == id) return p;
  Pad p;
  p.id = id;
  pads_.push_back(p);
  return pads_.back();
}

void SdlInput::OpenController(int deviceIndex) {
  if (!ownsControllerApi_ || !SDL_IsGameController(deviceIndex)) return;
  // "Added" events carry a device index, while the other pad events carry an instance id. pads_ is
  // keyed by the latter, so convert before searching.
  SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  for (const Pad& p : pads_)
    if (p.id == id && p.controller) return;  // already open
  SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
  if (!c) {
    engine_.log().Write(engine::LogLevel::Warning,
                        std::string("game controller not opened: ") + SDL_GetError());
    return;
  }
  PadFor(id).controller = c;
  engine_.log().Write(engine::LogLevel::Info,
                      std::string("game controller connected: ") + SDL_GameControllerName(c));
}

void SdlInput::RemovePad(SDL_JoystickID id) {
  auto it = std::find_if(pads_.begin(), pads_.end(), [id](const Pad& p) { return p.id == id; });
  if (it == pads_.end()) return;
  // Release the buttons while the pad is still in pads_, so that SetPadButton can tell the UI,
  // unless another pad holds the same one.
  for (size_t b = 0; b < it->buttons.size(); ++b)
    if (it->buttons[b]) SetPadButton(*it, static_cast<PadButton>(b), false);
  if (it->controller) SDL_GameControllerClose(it->controller);
  pads_.erase(it);
  // Without this, a pad unplugged with its stick pushed would go on steering.
  UpdateSticks();
}

// `pad` must be an element of pads_, not a copy, because the combined state is read back from
// there.
void SdlInput::SetPadButton(Pad& pad, PadButton b, bool down) {
  auto i = static_cast<size_t>(b);
  if (pad.buttons[i] == down) return;
  pad.buttons[i] = down;
  // Two pads may hold the same button: it is up once neither does.
  bool any = false;
  // If two pads hold a button and one lets go, the UI still hears "down"; it hears "up" when the
  // second lets go.
  for (const Pad& p : pads_) any = any || p.buttons[i];
  if (engine::UiSystem* ui = engine::UiSystem::Find()) ui->SetPadButton(b, any);
}

void SdlInput::UpdateSticks() {
  // The pad pushed furthest steers; small offsets of a resting stick read as zero.
  auto shape = [](float v) {
    float a = std::fabs(v);
    if (a < kStickDeadZone) return 0.0f;
    // Rescales what lies beyond the dead zone so the output starts at 0 instead of jumping. If the
    // zone were 0.2, an offset of 0.6 would give (0.6 - 0.2) / 0.8 = 0.5.
    float s = std::min(1.0f, (a - kStickDeadZone) / (1.0f - kStickDeadZone));
    return v < 0 ? -s : s;
  };
  float x = 0, y = 0, left = 0, right = 0;
  for (const Pad& p : pads_) {
    float px = shape(p.leftX), py = shape(p.leftY);
    // Compares size without sign, so -0.9 beats 0.5. Each axis is chosen separately, so x and y
    // may come from different pads; on a tie the earlier pad keeps it.
    if (std::fabs(px) > std::fabs(x)) x = px;
    if (std::fabs(py) > std::fabs(y)) y = py;
    left = std::max(left, p.leftTrigger);
    right = std::max(right, p.rightTrigger);
  }
  // Written even when no pad is left, which sets the axes back to 0.
  engine_.input().SetDeviceAxis(engine::axes::Horizontal, x);
  engine_.input().SetDeviceAxis(engine::axes::Vertical, y);
  engine_.input().SetDeviceAxis(engine::axes::LeftTrigger, left);
  engine_.input().SetDeviceAxis(engine::axes::RightTrigger, right);
}

// Brings everything held back to rest, in this object's records and in the engine alike. The pads
// stay open and work again with their next event.
void SdlInput::ReleaseAll() {
  for (size_t i = 0; i < keys_.size(); ++i)
    if (keys_[i]) {
      keys_[i] = false;
      engine_.input().SetKey(static_cast<KeyCode>(i), false);
    }
  // The mouse and finger records are cleared along with the cancel, so a later "up" from one of
  // them is not sent for a pointer that has already ended.
  if (engine::UiSystem* ui = engine::UiSystem::Find()) ui->events().CancelAll();
  mouseDown_ = false;
  for (Finger& f : fingers_) f.used = false;
  for (Pad& p : pads_) {
    for (size_t b = 0; b < p.buttons.size(); ++b)
      if (p.buttons[b]) SetPadButton(p, static_cast<PadButton>(b), false);
    // A stick still being pushed reads as centred until SDL reports a new position for it.
    p.leftX = p.leftY = 0;
    p.leftTrigger = p.rightTrigger = 0;
  }
  // Needed to pass the zeroed sticks and triggers on to the engine's axes.
  UpdateSticks();
}

}  // namespace game
