#!/usr/bin/env python3
"""Writes the start scene, the empty game scenes, build.json and the loading, consent and
message popup templates into assets/. Layouts are for a 1920x1080 landscape canvas."""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")


def dumps(o, indent=0, width=100):
    flat = json.dumps(o, ensure_ascii=False)
    if len(flat) + indent <= width or not isinstance(o, (list, dict)):
        return flat
    pad = " " * (indent + 2)
    if isinstance(o, list):
        items = [pad + dumps(v, indent + 2, width) for v in o]
        return "[\n" + ",\n".join(items) + "\n" + " " * indent + "]"
    items = [pad + json.dumps(k) + ": " + dumps(v, indent + 2, width - len(json.dumps(k)) - 2) for k, v in o.items()]
    return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"
def write(path, obj):
    path = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(dumps(obj) + "\n")


BG = "#10161FFF"; PANEL = "#1E2A38FF"; DIM = "#000000B4"; ACCENT = "#F2B134FF"; LIGHT = "#F4F1EAFF"
BTN_OK = "#3C9A5FFF"; BTN_ALT = "#3A4A5EFF"

def full(): return {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}
def box(x, y, w, h): return {"anchoredPosition": [x, y], "sizeDelta": [w, h]}
def text(name, s, rect, size, color=LIGHT, align="MiddleCenter", oid=None):
    o = {"name": name, "rect": rect, "components": [
        {"type": "Text", "text": s, "fontSize": size, "alignment": align, "color": color,
         "raycastTarget": False}]}
    if oid: o["id"] = oid
    return o
def image(name, rect, color, extra=None, oid=None, children=None):
    c = {"type": "Image", "color": color}
    c.update(extra or {})
    o = {"name": name, "rect": rect, "components": [c]}
    if oid: o["id"] = oid
    if children: o["children"] = children
    return o
def button(name, label, rect, target, method, color=BTN_OK):
    return {"name": name, "rect": rect, "components": [
        {"type": "Image", "color": color},
        {"type": "Button", "onClick": [{"target": target, "method": method}]}],
        "children": [text("Label", label, full(), 44)]}
def canvas(name, order, children, extra=None, oid=None):
    o = {"name": name, "rect": full(), "components": [
        {"type": "Canvas", "sortingOrder": order},
        {"type": "CanvasScaler", "referenceResolution": [1920, 1080], "matchWidthOrHeight": 0.5}] + (extra or []),
        "children": children}
    if oid: o["id"] = oid
    return o

def level_count():
    """The levels of the content: consecutive descriptions Templates/LevelsScriptables/0, 1, ..."""
    folder = os.path.join(ROOT, "Resources", "Templates", "LevelsScriptables")
    n = 0
    while os.path.exists(os.path.join(folder, "%d.json" % n)):
        n += 1
    return n

def prefs():
    zero = {"ticks": 0, "kind": "unspecified"}
    levels = level_count()
    return {"gameAudio": True, "gameMusic": True, "goldCoins": 250, "highScore": 0, "difficulty": 0,
      "analytic_GameRunCount": 0, "lastSelectedPlayerObj": 0, "lastSelectedMode": 0, "lastSelectedLevel": 0,
      "fbLoggedIn": False, "firstRun": True, "tutorialShowed": False, "appRated": False, "mode2Unlocked": False,
      "isSteerControl": False,
      "gameMode": [{"levelUnlocked": [i == 0 for i in range(levels)], "levelStars": [0] * levels} for _ in range(2)],
      "playerObjectBought": [i == 0 for i in range(5)],
      "firstTimeOpenTime": zero, "lastNotificationFireTime": zero, "lastClaimedRewardTime": zero, "rewardDay": 0}

def clip(n): return "Audio/" + n
sound = {"type": "SoundManager", "audioo": "#effects", "bgMusicSource": "#music",
  "menuBG": clip("music-menu"), "gameBG": clip("music-driving"), "Select": clip("ui-click"),
  "buttonPressYes": clip("ui-confirm"), "buttonPressNo": clip("ui-cancel"), "back": clip("ui-back"),
  "fail": clip("jingle-fail"), "complete": clip("jingle-complete"), "Loading": clip("loading"),
  "horn": clip("horn"), "Repair": clip("repair"), "DipperFlash": clip("dipper-flash"),
  "RadioMusic": clip("music-radio"), "Seatbelt_ON": clip("seatbelt-on"), "Seatbelt_OFF": clip("seatbelt-off"),
  "CollectReward": clip("collect-reward"),
  "Sportsmode": [clip("engine-sports-" + s) for s in ("low", "medium", "high", "idle")],
  "normalmode": [clip("engine-normal-" + s) for s in ("low", "medium", "high", "idle")]}

debug_lines = [text("Line%d" % i, "", {"anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
                "anchoredPosition": [24, -24 - 44 * i], "sizeDelta": [1400, 40]}, 30, "#FFFFFFFF", "MiddleLeft",
                oid="debug%d" % i) for i in range(5)]
# Clip fields name "Audio/<clip>", read from assets/Audio/ beside Resources/. Set this to False
# to write a start scene without clips (an engine without its audio system cannot read them).
CLIPS_READY = True
if not CLIPS_READY:
    sound = {"type": "SoundManager", "audioo": "#effects", "bgMusicSource": "#music"}
def source(extra):
    return {"type": "AudioSource", **extra}
# The online configuration the start scene gives the store: this app's entry, under the package
# identifier the engine runs as, and no apps to promote. Constants.serverPrefsLink stays empty, so
# nothing replaces it at run time.
PACKAGE_ID = "com.vornhallow.game"
server_prefs = {"gameData": [{"appBundle": PACKAGE_ID, "showAdDelay": 60, "showCpAtPositions": [],
                              "cpIndex": 0, "showBAds": True, "showIAds": True}],
                "cpData": []}
services = {"name": "Services", "components": [
    {"type": "Toolbox"},
    {"type": "GameManager", "SceneDelay": 3, "showDebug": False, "debugCanvas": "#debugCanvas",
     "debugTxt": ["#debug%d" % i for i in range(5)]},
    sound,
    {"type": "DB", "prefs": prefs(), "serverPrefs": server_prefs}],
  "children": [
    {"id": "effects", "name": "Effects", "components": [source({"playOnAwake": False})]},
    {"id": "music", "name": "Music", "components": [source({"playOnAwake": False, "loop": True})]},
    dict(canvas("DebugCanvas", 1000, debug_lines, oid="debugCanvas"), active=False)]}

title = canvas("TitleCanvas", 0, [
    image("Background", full(), BG),
    text("Title", "VORNHALLOW", box(0, 80, 1600, 220), 150, ACCENT),
    text("Tagline", "Park it. Perfectly.", box(0, -90, 1200, 90), 54)])
# The ad manager makes its own object persistent and starts the ad SDK when it starts; it must
# exist before the menu scene opens, since the main menu calls it at once.
ads = {"name": "AdsManager", "components": [{"type": "AdsManager"}]}
write("Scenes/Start.json", {"name": "Start", "objects": [services, ads, title]})

# The menu scene is written by tools/content/menu_scene.py.
# The game scenes Game1 to Game4 are written by tools/content/game_scenes.py.
write("build.json", {"scenes": ["Scenes/Start", "Scenes/Menu", "Scenes/Game1", "Scenes/Game2",
                                "Scenes/Game3", "Scenes/Game4"]})

loading = dict(canvas("Loading", 500, [
    image("Background", full(), BG),
    text("Caption", "Loading...", box(0, 90, 1000, 110), 72),
    image("BarFrame", box(0, -60, 1004, 44), "#2B3645FF", children=[
        image("Bar", {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-4, -4]}, ACCENT,
              {"imageType": "Filled", "fillMethod": "Horizontal", "fillOrigin": 0, "fillAmount": 0},
              oid="bar")])],
    extra=[{"type": "Loading", "loadingBar": "#bar", "isTemporaryLoading": False, "delayTime": 2}]))
write("Resources/Menues/Loading.json", {"root": loading})

def popup(name, is_popup):
    return {"root": canvas(name, 600, [
        image("Dim", full(), DIM),
        image("Panel", box(0, 0, 1100, 600), PANEL, children=[
            text("Message", "", box(0, 70, 960, 320), 46, oid="message"),
            button("Close", "OK", box(0, -200, 360, 120), "#popup", "OnPress_Close")])],
        extra=[{"type": "PopupMsgListner", "msgTxt": "#message", "isPopupMsg": is_popup}], oid="popup")}
write("Resources/Menues/Popup-Msg.json", popup("Popup-Msg", True))
write("Resources/Menues/Panelty-Msg.json", popup("Panelty-Msg", False))

consent = canvas("Consent", 700, [
    image("Dim", full(), DIM),
    image("Panel", box(0, 0, 1300, 760), PANEL, children=[
        text("Heading", "Welcome to Vornhallow", box(0, 270, 1100, 110), 66, ACCENT),
        text("Body", "With your agreement we send anonymous play statistics, such as which levels "
             "are started and finished, and show ads chosen for you. Please read our privacy "
             "policy, then tap Agree to start playing. You can change this any time under "
             "Settings, Privacy.", box(0, 50, 1120, 300), 38),
        button("PrivacyPolicy", "Privacy Policy", box(-270, -260, 480, 130), "#consent",
               "OnPress_PrivacyPolicy", BTN_ALT),
        button("Agree", "Agree", box(270, -260, 480, 130), "#consent", "OnPress_AgreeOfConsent")])],
    extra=[{"type": "PopupMsgListner", "isPopupMsg": False}], oid="consent")
write("Resources/Menues/Consent.json", {"root": consent})

# The cross-promotion panel: the promoted app's picture (tap for its store page) and a close button.
cross_promotion = canvas("CrossPromotion", 650, [
    image("Dim", full(), DIM),
    {"name": "Picture", "id": "picture", "rect": box(0, 0, 1280, 720), "components": [
        {"type": "RawImage", "color": "#FFFFFFFF"},
        {"type": "Button", "onClick": [{"target": "#panel", "method": "OnClickLink"}]}]},
    button("Close", "X", box(600, 320, 110, 110), "#panel", "OnPress_Close", BTN_ALT)],
    extra=[{"type": "CrossPromotionListner", "promotionTexture": "#picture"}], oid="panel")
write("Resources/Menues/CrossPromotion.json", {"root": cross_promotion})
