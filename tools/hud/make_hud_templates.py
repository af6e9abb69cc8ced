#!/usr/bin/env python3
"""Writes the in-level screens: the HUD, the level-complete, level-fail and pause screens.

The layouts are for a phone in landscape (1920x1080 reference, scaled to any window); every
driving control also answers to keys and game-controller buttons for desktop play. Run from the
repository root: tools/hud/make_hud_templates.py
"""
import json
from pathlib import Path

OUT = Path("assets/Resources/Menues")
INK = "#F4F1EAFF"  # text and icons
DIM = "#000000A0"  # behind a screen's panel
PANEL = "#1E2A38E6"
KEY = "#F4F1EA99"  # the small key hints

FULL = {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}


def rect(anchor, pos, size, pivot=None):
    return {"anchorMin": anchor, "anchorMax": anchor, "pivot": pivot or anchor,
            "anchoredPosition": pos, "sizeDelta": size}


# A dark edge round light text and a dark drop under light icons, so both read on snow and on
# a bright sky as well as on asphalt.
OUTLINE = {"type": "Outline", "effectColor": "#000000B0", "effectDistance": [2, 2]}
DROP = {"type": "Shadow", "effectColor": "#00000099", "effectDistance": [5, -5]}


def text(name, value, size, align="MiddleCenter", r=None, color=INK, id_=None, outline=True):
    o = {"name": name, "rect": r or FULL,
         "components": [{"type": "Text", "text": value, "fontSize": size, "alignment": align,
                         "color": color, "raycastTarget": False}]}
    if outline:
        o["components"].append(dict(OUTLINE))
    if id_:
        o["id"] = id_
    return o


def hint(keys):
    """The desktop key of a control on a dark badge over its top-left corner, so the
    control's picture never covers it and it reads on any ground. The text object stays "Key"
    (key remapping writes the letter there); the badge is drawn first, under it."""
    width = max(44, 20 + 17 * len(keys))
    r = {"anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1], "anchoredPosition": [-10, 10],
         "sizeDelta": [width, 40]}
    badge = {"name": "KeyBadge", "rect": r,
             "components": [{"type": "Image", "sprite": "Sprites/HUD/panel", "color": "#000000C0",
                             "raycastTarget": False}]}
    return [badge, text("Key", keys, 26, "MiddleCenter", r, INK, outline=False)]


def call(method, target="#hud"):
    return {"target": target, "method": method}


def button(name, r, sprite, color, click=(), down=(), up=(), keys=(), pads=(), label=None,
           id_=None, key_hint=None, target="#hud", keep_aspect=True, drop=False):
    b = {"type": "Button"}
    if click:
        b["onClick"] = [call(m, target) for m in click]
    if down:
        b["onPointerDown"] = [call(m, target) for m in down]
    if up:
        b["onPointerUp"] = [call(m, target) for m in up]
    if keys:
        b["hotkeys"] = list(keys)
    if pads:
        b["padButtons"] = list(pads)
    comps = [{"type": "Image", "sprite": sprite, "color": color, "preserveAspect": keep_aspect}, b]
    if drop:
        comps.append(dict(DROP))
    o = {"name": name, "rect": r, "components": comps, "children": []}
    if label:
        o["children"].append(label)
    if key_hint:
        o["children"] += hint(key_hint)
    if id_:
        o["id"] = id_
    return o


def toggle(name, r, sprite, changed, keys=(), pads=(), id_=None, key_hint=None):
    """A switch: its icon dim while off, a lit copy over it while on."""
    lit = f"{id_}On"
    return {
        "id": id_, "name": name, "rect": r,
        "components": [
            {"type": "Image", "sprite": "Sprites/HUD/round", "color": "#00000080"},
            {"type": "Toggle", "isOn": False, "graphic": f"#{lit}",
             "onValueChanged": [call(changed)], "hotkeys": list(keys), "padButtons": list(pads)},
        ],
        "children": [
            {"name": "Icon", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1],
                                      "sizeDelta": [-36, -36]},
             "components": [{"type": "Image", "sprite": sprite, "color": "#F4F1EA66",
                             "preserveAspect": True, "raycastTarget": False}]},
            {"id": lit, "name": "On", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1],
                                              "sizeDelta": [-36, -36]},
             "components": [{"type": "Image", "sprite": sprite, "color": "#FFC940FF",
                             "preserveAspect": True, "raycastTarget": False}]},
            *hint(key_hint or ""),
        ],
    }


def icon_button(name, r, sprite, click, keys=(), pads=(), key_hint=None):
    """A round dark button with a light icon."""
    o = button(name, r, "Sprites/HUD/round", "#00000080", click=click, keys=keys, pads=pads)
    o["children"] = [
        {"name": "Icon", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1],
                                  "sizeDelta": [-36, -36]},
         "components": [{"type": "Image", "sprite": sprite, "color": INK,
                         "preserveAspect": True, "raycastTarget": False}]}]
    if key_hint:
        o["children"] += hint(key_hint)
    return o


def canvas(order):
    return [{"type": "Canvas", "sortingOrder": order},
            {"type": "CanvasScaler", "referenceResolution": [1920, 1080],
             "matchWidthOrHeight": 0.5}]


TL, TR, BL, BR, TC, BC = [0, 1], [1, 1], [0, 0], [1, 0], [0.5, 1], [0.5, 0]
S = [120, 120]


def hud():
    caption = text("LevelCaption", "Level 1", 48, "MiddleLeft",
                   rect(TL, [40, -24], [560, 80]), id_="levelTxt")
    timer = {"name": "TimerPanel", "active": False, "rect": rect(TC, [0, -20], [300, 100]),
             "components": [{"type": "Image", "sprite": "Sprites/HUD/panel",
                             "color": "#00000099"}],
             "children": [text("Time", "05 : 00", 56, id_="timeTxt")]}
    limit = {"name": "SpeedLimitPanel", "active": False, "rect": rect(TL, [40, -110], [280, 90]),
             "components": [{"type": "Image", "sprite": "Sprites/HUD/panel",
                             "color": "#B3261ECC"}],
             "children": [text("SpeedLimit", "", 44, id_="speedTxt")]}
    speed = {"name": "Speedometer", "rect": rect(BC, [0, 36], [280, 150]),
             "components": [{"type": "Image", "sprite": "Sprites/HUD/panel",
                             "color": "#000000B8", "raycastTarget": False}],
             "children": [
                 text("Speed", "0", 84, r={"anchorMin": [0, 0.3], "anchorMax": [1, 1],
                                           "sizeDelta": [0, 0]}, id_="playerSpeed"),
                 text("Unit", "km/h", 30, r={"anchorMin": [0, 0], "anchorMax": [1, 0.32],
                                             "sizeDelta": [0, 0]}, color=KEY)]}

    # Left top: switches, then the sound buttons.
    switches = [
        toggle("Sports", rect(TL, [40, -230], S), "Sprites/HUD/sports", "OnPress_Turbo",
               ["T"], ["LeftShoulder"], "sportsBtn", "T"),
        toggle("Cruise", rect(TL, [180, -230], S), "Sprites/HUD/cruise", "OnPress_Cruise",
               ["K"], ["RightShoulder"], "cruiseBtn", "K"),
        toggle("Headlights", rect(TL, [320, -230], S), "Sprites/HUD/headlights",
               "OnPress_Headlights", ["L"], [], "headlights", "L"),
        toggle("Seatbelt", rect(TL, [460, -230], S), "Sprites/HUD/seatbelt", "OnPress_Seatbelt",
               ["B"], [], "seatbelt", "B"),
    ]
    sounds = [
        icon_button("Horn", rect(TL, [40, -370], S), "Sprites/HUD/horn", ["OnPress_Horn"],
                    ["H"], ["LeftStick"], "H"),
        icon_button("Dipper", rect(TL, [180, -370], S), "Sprites/HUD/dipper", ["onPress_Dipper"],
                    ["F"], [], "F"),
        icon_button("Radio", rect(TL, [320, -370], S), "Sprites/HUD/radio", ["onPress_Radio"],
                    ["M"], [], "M"),
    ]
    # Right top: pause and settings, camera and layout, respawn and repair.
    right = [
        icon_button("PauseButton", rect(TR, [-30, -30], S), "Sprites/HUD/pause", ["Press_Pause"],
                    ["P"], ["Start"], "P"),
        icon_button("SettingsButton", rect(TR, [-170, -30], S), "Sprites/HUD/settings",
                    ["Press_Settings"]),
        icon_button("CameraButton", rect(TR, [-30, -180], S), "Sprites/HUD/camera", ["Press_Camera"],
                    ["C"], ["Y"], "C"),
        icon_button("Layout", rect(TR, [-170, -180], S), "Sprites/HUD/layout",
                    ["Press_ControlChange"], ["V"], ["Back"], "V"),
        dict(icon_button("Respawn", rect(TR, [-30, -330], S), "Sprites/HUD/respawn",
                         ["OnPress_Reset"], ["R"], ["DPadUp"], "R"), id="respawn"),
        dict(icon_button("Repair", rect(TR, [-170, -330], S), "Sprites/HUD/repair",
                         ["Onpress_Repair"], ["E"], [], "E"), id="repair"),
    ]
    # Right bottom: the pedals, the handbrake and the gear.
    pedals = [
        button("Accelerator", rect(BR, [-60, 50], [170, 330]), "Sprites/HUD/pedal_accel",
               "#E8E4DAFF", click=["onClick_Forward"], down=["OnPress_Forward"],
               up=["OnRelease_Forward"], keys=["W", "Up"], pads=["RightTrigger"],
               key_hint="W", id_="accel", drop=True),
        button("Brake", rect(BR, [-260, 50], [230, 230]), "Sprites/HUD/pedal_brake",
               "#E8E4DAFF", down=["OnPress_Reverse"], up=["OnRelease_Reverse"],
               keys=["S", "Down"], pads=["LeftTrigger"], key_hint="S", drop=True),
        button("Handbrake", rect(BR, [-520, 50], [150, 150]), "Sprites/HUD/round", "#B3261ECC",
               down=["OnPress_HandBrake"], up=["OnRelease_Handbrake"], keys=["Space"],
               pads=["A"], label=text("Label", "HAND\nBRAKE", 28), key_hint="Space"),
        # Above the brake, clear of the right-hand column of buttons even on 21:9.
        icon_button("Gear", rect(BR, [-300, 310], [140, 140]), "Sprites/HUD/gear",
                    ["OnPress_ToggleGear"], ["G"], ["X"], "G"),
    ]
    steering = {"id": "steering", "name": "SteeringLayout", "rect": FULL, "components": [],
                "children": [{
                    "name": "SteeringWheel", "rect": rect(BL, [60, 40], [400, 400]),
                    "components": [{"type": "Image", "sprite": "Sprites/HUD/wheel",
                                    "color": "#E8E4DAE6", "preserveAspect": True},
                                   dict(DROP),
                                   {"type": "SteeringWheel", "maximumSteeringAngle": 200,
                                    "wheelReleasedSpeed": 350, "axisName": "Horizontal"}]}]}
    arrows = {"id": "arrows", "name": "ArrowLayout", "rect": FULL, "active": False,
              "components": [],
              "children": [
                  button("Left", rect(BL, [50, 60], [210, 210]), "Sprites/HUD/arrow_left",
                         "#E8E4DAE6", down=["OnPress_TurnLeft"],
                         up=["OnRelease_TurnRightOrLeft"], keys=["A", "Left"],
                         pads=["DPadLeft"], key_hint="A", drop=True),
                  button("Right", rect(BL, [300, 60], [210, 210]), "Sprites/HUD/arrow_right",
                         "#E8E4DAE6", down=["OnPress_TurnRight"],
                         up=["OnRelease_TurnRightOrLeft"], keys=["D", "Right"],
                         pads=["DPadRight"], key_hint="D", drop=True),
              ]}
    controls = {"id": "controls", "name": "Controls", "rect": FULL, "components": [],
                "children": [caption, timer, limit, speed, *switches, *sounds, *right, *pedals,
                             steering, arrows]}
    hud_component = {"type": "HUDListner", "timeTxt": "#timeTxt", "speedTxt": "#speedTxt",
                     "playerSpeed": "#playerSpeed", "levelTxt": "#levelTxt",
                     "uiParent": "#controls", "controls": "#controls",
                     "steeringObj": "#steering", "arrowsObj": "#arrows",
                     "repairBtn": "#repair", "SportsBtn": "#sportsBtn",
                     "CruiseBtn": "#cruiseBtn", "Headlights": "#headlights",
                     "Seatbelt": "#seatbelt", "accelBtn": "#accel", "respawn": "#respawn",
                     "accelSwitchSpeed": 0.2, "steerSwitchSpeed": 0.2}
    return {"root": {"id": "hud", "name": "HUD", "rect": FULL,
                     "components": [*canvas(100), hud_component], "children": [controls]}}


def screen_button(name, pos, label, method, color, size=(360, 120), keys=(), pads=(), id_=None,
                  label_size=44):
    return button(name, rect([0.5, 0.5], pos, list(size), [0.5, 0.5]), "Sprites/HUD/panel",
                  color, click=[method], keys=keys, pads=pads, id_=id_, target="#screen",
                  keep_aspect=False,
                  label=text("Label", label, label_size))


def screen(name, component, order, title, number_id, buttons):
    panel = {"name": "Panel", "rect": rect([0.5, 0.5], [0, 0], [1200, 760], [0.5, 0.5]),
             "components": [{"type": "Image", "color": PANEL}],
             "children": [
                 text("Title", title, 80, r=rect([0.5, 1], [0, -50], [1100, 110], [0.5, 1])),
                 text("LevelLabel", "LEVEL", 44, "MiddleRight",
                      rect([0.5, 1], [-10, -180], [300, 90], [1, 1])),
                 text("LevelNumber", "01", 64, "MiddleLeft",
                      rect([0.5, 1], [10, -180], [300, 90], [0, 1]), id_=number_id),
                 *buttons]}
    return {"root": {"id": "screen", "name": name, "rect": FULL,
                     "components": [*canvas(order), component],
                     "children": [{"name": "Dim", "rect": FULL,
                                   "components": [{"type": "Image", "color": DIM}]}, panel]}}


GREEN, BLUE, GREY, GOLD = "#3C9A5FFF", "#2F6FB3FF", "#5A6472FF", "#C99A1EFF"


def replay_button(pos):
    # Between the screen's other buttons; its own component hides it when there is no attempt.
    b = screen_button("Replay", pos, "REPLAY", "OnPress_Replay", GREY, size=(220, 120),
                      id_="replay", label_size=36)
    b["components"].append({"type": "ReplayButton"})
    b["components"][1]["onClick"] = [call("OnPress_Replay", "#replay")]
    return b


def show_me_button(pos, size):
    # The autopilot drives the level once to show how; its component hides it where no plan is
    # found.
    b = screen_button("ShowMe", pos, "SHOW ME", "OnPress_ShowMe", GREEN, size=size,
                      id_="showme", label_size=38)
    b["components"].append({"type": "ShowMeButton"})
    b["components"][1]["onClick"] = [call("OnPress_ShowMe", "#showme")]
    return b


def level_complete():
    reward = 100
    return screen("LevelComplete", {"type": "LevelCompleteListner", "nextButton": "#next",
                                    "doubleRewardButton": "#double", "levelcom": "#levelcom",
                                    "levelReward": reward}, 500, "LEVEL COMPLETE", "levelcom", [
        screen_button("Next", [300, -60], "NEXT", "Press_Next", GREEN, keys=["Return", "N"],
                      pads=["A"], id_="next"),
        screen_button("Restart", [-300, -60], "RESTART", "Press_Restart", BLUE, keys=["R"],
                      pads=["X"]),
        screen_button("Home", [-300, -220], "HOME", "Press_Home", GREY, pads=["B"]),
        screen_button("DoubleReward", [300, -220], f"+{reward} COINS (AD)", "Press_2XReward",
                      GOLD, pads=["Y"], id_="double", label_size=38),
        replay_button([0, -220]),
    ])


def level_fail():
    # What ended the run, under the level number.
    reason = text("Reason", "", 40, r=rect([0.5, 1], [0, -285], [1100, 70], [0.5, 1]),
                  color="#F2B8A0FF", id_="failreason")
    return screen("LevelFail", {"type": "LevelFailListner", "skipBtn": "#skip",
                                "levelfailtext": "#levelfailtext",
                                "failReasonText": "#failreason"}, 500, "LEVEL FAILED",
                  "levelfailtext", [
        reason,
        screen_button("Restart", [-300, -60], "RESTART", "Press_Restart", BLUE,
                      keys=["Return", "R"], pads=["A"]),
        screen_button("Home", [300, -60], "HOME", "Press_Home", GREY, pads=["B"]),
        screen_button("SkipLevel", [-250, -220], "SKIP LEVEL (AD)", "Press_SkipLevel", GOLD,
                      size=(440, 120), pads=["Y"], id_="skip"),
        show_me_button([250, -220], (440, 120)),
        replay_button([0, -60]),
    ])


def pause():
    # No keys of its own: the HUD under it still owns P, R and the others. Escape resumes, and
    # so does the controller's B (the HUD leaves B free for it). The arrows, Tab, Enter and the
    # D-pad reach its buttons through the focus; it is not modal, so the HUD's keys stay live.
    data = screen("Pause", {"type": "PauseListner", "puasetext": "#puasetext"}, 550, "PAUSED",
                  "puasetext", [
        screen_button("Play", [0, -40], "RESUME", "Press_Play", GREEN, size=(480, 120),
                      pads=["B"], id_="resume"),
        screen_button("Restart", [-260, -200], "RESTART", "Press_Restart", BLUE),
        screen_button("Home", [260, -200], "HOME", "Press_Home", GREY),
    ])
    data["root"]["components"].append({"type": "FocusScope", "backButton": "#resume",
                                       "firstSelected": "#resume", "modal": False})
    return data


def write(name, data):
    path = OUT / f"{name}.json"
    path.write_text(json.dumps(data, indent=1) + "\n")
    print("wrote", path)


if __name__ == "__main__":
    write("HUD", hud())
    write("LevelComplete", level_complete())
    write("LevelFail", level_fail())
    write("Pause", pause())
