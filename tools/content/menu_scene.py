#!/usr/bin/env python3
"""Writes the menu scene, Scenes/Menu.json (build index 1): the chain of four screens that
MenuHandler walks (main menu, vehicle showroom, mode selection, level selection) and the
showroom's lit turntable.

Layout: a 1920x1080 reference canvas that follows the screen's height, so the screens read the
same from 4:3 to 21:9; what must stay on screen keeps within the middle 1440 units, and the
corner buttons are anchored to the corners. Every screen is a FocusScope for keyboards and
controllers, with its Back button as the scope's back button.

The level selection holds one button per level description the content has
(Templates/LevelsScriptables/<n>), seven to a page; run this again when levels are added.
Run from anywhere: tools/content/menu_scene.py"""
import os

from generated import ASSETS, write_json
from showroom_data import BARS, count

BG = "#10161FFF"; PANEL = "#1E2A38E6"; ACCENT = "#F2B134FF"; LIGHT = "#F4F1EAFF"; DIM = "#000000B4"
GO = "#3C9A5FFF"; ALT = "#3A4A5EFF"; SHOP = "#7A4FB3FF"; GOLD = "#F2C94CFF"; RED = "#D9534FFF"
TILE = "Sprites/Menu/tile"
PAGE = 1300
PER_PAGE = 7


def rect(anchor=(0.5, 0.5), pos=(0, 0), size=(0, 0), pivot=None):
    return {"anchorMin": list(anchor), "anchorMax": list(anchor), "pivot": list(pivot or anchor),
            "anchoredPosition": list(pos), "sizeDelta": list(size)}


FULL = {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}


def obj(name, r, components=(), children=(), oid=None, active=None):
    o = {"name": name, "rect": r, "components": list(components)}
    if children:
        o["children"] = list(children)
    if oid:
        o["id"] = oid
    if active is not None:
        o["active"] = active
    return o


def text(name, value, r, size, color=LIGHT, align="MiddleCenter", oid=None, bold=False):
    return obj(name, r, [{"type": "Text", "text": value, "fontSize": size, "alignment": align,
                          "color": color, "raycastTarget": False}], oid=oid)


def image(name, r, color, sprite=None, oid=None, children=(), raycast=True, sliced=False, **extra):
    c = {"type": "Image", "color": color, "raycastTarget": raycast}
    if sprite:
        c["sprite"] = sprite
    if sliced:
        c["imageType"] = "Sliced"
    c.update(extra)
    return obj(name, r, [c], children, oid)


def call(target, method, arg=None):
    b = {"target": target, "method": method}
    if arg is not None:
        b["arg"] = arg
    return b


def button(name, label, r, target, method, color=GO, size=46, oid=None, arg=None, children=(),
           active=None):
    kids = [text("Label", label, FULL, size)] if label else []
    return obj(name, r, [{"type": "Image", "color": color, "sprite": TILE, "imageType": "Sliced"},
                         {"type": "Button", "onClick": [call(target, method, arg)]}],
               kids + list(children), oid, active)


def coins(oid):
    """The coin count in the top-right corner."""
    return image("Coins", rect((1, 1), (-40, -40), (300, 96)), PANEL, TILE, sliced=True,
                 raycast=False, children=[
                     image("Coin", rect((0, 0.5), (24, 0), (64, 64), (0, 0.5)), GOLD, "Sprites/Menu/coin",
                           raycast=False),
                     text("Amount", "0", rect((1, 0.5), (-24, 0), (190, 80), (1, 0.5)), 48, LIGHT,
                          "MiddleRight", oid=oid)])


def back(target, method, oid, label="Back"):
    return button(label, label, rect((0, 1), (40, -40), (230, 96)), target, method, ALT, 42, oid)


def title(value):
    # Below the corner buttons: on a 4:3 screen the corners come close to the middle.
    return text("Title", value, rect((0.5, 1), (0, -180), (1000, 100)), 64, ACCENT)


def screen(name, oid, listener, children, back_id, first=None, pass_keys=None, background=True):
    scope = {"type": "FocusScope", "backButton": "#" + back_id}
    if first:
        scope["firstSelected"] = "#" + first
    if pass_keys:
        scope["passKeys"] = pass_keys
    kids = ([image("Background", FULL, BG, raycast=False)] if background else []) + children
    return obj(name, FULL, [listener, scope], kids, oid, active=False)


# The main menu -------------------------------------------------------------------------------
def main_menu():
    # Named apart from the dialogs they open ("Settings", "Shop", "DailyReward").
    row1 = [("DailyRewardButton", "Daily Reward", "OnPress_DailyReward", GOLD),
            ("ShopButton", "Shop", "OnPress_Shop", SHOP),
            ("SettingsButton", "Settings", "OnPress_Settings", ALT)]
    buttons = []
    for i, (name, label, method, color) in enumerate(row1):
        kids = []
        if name == "DailyRewardButton":
            kids = [image("Badge", rect((1, 1), (-14, -14), (44, 44)), RED, "Sprites/HUD/round",
                          oid="dailyBadge", raycast=False, children=[text("Mark", "!", FULL, 34)])]
        b = button(name, label, rect((0.5, 0.5), (-420 + 420 * i, -150), (380, 120)), "#mainMenu", method,
                   color, 44, children=kids)
        if name == "DailyRewardButton":
            b["children"][0]["components"][0]["color"] = "#1E2A38FF"
        buttons.append(b)
    buttons += [
        button("RateUs", "Rate Us", rect((0.5, 0.5), (-210, -300), (380, 110)), "#mainMenu",
               "OnPress_RateUs", ALT, 42),
        button("MoreGames", "More Games", rect((0.5, 0.5), (210, -300), (380, 110)), "#mainMenu",
               "OnPress_MoreGames", ALT, 42),
        button("Social", "Our page", rect((1, 0), (-40, 40), (260, 96), (1, 0)), "#mainMenu", "OnPress_Fb",
               ALT, 40, oid="fbButton")]
    return screen("MainMenu", "mainMenu", {
        "type": "MainMenuListner", "goldTxt": "#mainCoins", "dailyRewardBadge": "#dailyBadge",
        "fbButton": "#fbButton"}, [
        text("Title", "VORNHALLOW", rect((0.5, 0.5), (0, 330), (1400, 170)), 140, ACCENT),
        text("Tagline", "Park it. Perfectly.", rect((0.5, 0.5), (0, 220), (1000, 70)), 46),
        button("Play", "PLAY", rect((0.5, 0.5), (0, 30), (560, 160)), "#mainMenu", "OnPress_Next", GO, 72,
               oid="mainPlay"),
        *buttons,
        back("#mainMenu", "OnPress_Quit", "mainQuit", "Quit"),
        coins("mainCoins")], "mainQuit", first="mainPlay")


# The showroom --------------------------------------------------------------------------------
def showroom():
    bars = []
    for i, label in enumerate(BARS):
        y = -i * 58
        bars.append(obj("Rating%d" % i, rect((0, 1), (0, y), (620, 50), (0, 1)), [], [
            text("Label", label, rect((0, 0.5), (0, 0), (250, 50), (0, 0.5)), 34, LIGHT, "MiddleLeft"),
            image("Track", rect((0, 0.5), (260, 0), (350, 26), (0, 0.5)), "#FFFFFF30", raycast=False,
                  children=[image("Fill", FULL, ACCENT, oid="rating%d" % i, raycast=False,
                                  imageType="Filled", fillMethod="Horizontal", fillAmount=0.5)])]))
    info = image("Info", rect((0, 0), (40, 40), (680, 360), (0, 0)), PANEL, TILE, sliced=True,
                 raycast=False, children=[
                     text("Name", "", rect((0, 1), (30, -20), (620, 90), (0, 1)), 64, LIGHT, "MiddleLeft",
                          oid="carName"),
                     obj("Ratings", rect((0, 1), (30, -125), (620, 240), (0, 1)), [], bars)])
    price = image("Price", rect((1, 0), (-40, 196), (420, 96), (1, 0)), PANEL, TILE, sliced=True,
                  raycast=False, oid="priceObj", children=[
                      image("Coin", rect((0, 0.5), (30, 0), (60, 60), (0, 0.5)), GOLD, "Sprites/Menu/coin",
                            raycast=False),
                      text("Cost", "0", rect((1, 0.5), (-30, 0), (300, 80), (1, 0.5)), 52, GOLD,
                           "MiddleRight", oid="priceCost")])
    drag = obj("TurnArea", FULL, [{"type": "Image", "color": "#00000000"}, {"type": "AxisDrag"}])
    return screen("VehicleSelection", "showroom", {
        "type": "PlayerObjSelectionListner", "goldTxt": "#showroomCoins", "environmentObj": "#environment",
        "objSpawnPoint": "#spawnPoint", "rotateObj": "#turntable", "playBtn": "#playBtn",
        "unlockBtn": "#unlockBtn", "RotationSpeed": 120, "nameTxt": "#carName",
        "priceCostTxt": "#priceCost", "priceObj": "#priceObj",
        "specs": ["#rating%d" % i for i in range(len(BARS))]}, [
        drag,
        title("Choose your car"),
        button("Previous", "", rect((0, 0.5), (40, 60), (130, 170), (0, 0.5)), "#showroom", "OnPress_Prev",
               ALT, children=[image("Arrow", rect((0.5, 0.5), (0, 0), (90, 90)), LIGHT,
                                    "Sprites/HUD/arrow_left", raycast=False, preserveAspect=True)]),
        button("Next", "", rect((1, 0.5), (-40, 60), (130, 170), (1, 0.5)), "#showroom", "OnPress_Next",
               ALT, children=[image("Arrow", rect((0.5, 0.5), (0, 0), (90, 90)), LIGHT,
                                    "Sprites/HUD/arrow_right", raycast=False, preserveAspect=True)]),
        info, price,
        button("Play", "PLAY", rect((1, 0), (-40, 40), (420, 140), (1, 0)), "#showroom", "OnPress_Play",
               GO, 64, oid="playBtn"),
        button("Unlock", "UNLOCK", rect((1, 0), (-40, 40), (420, 140), (1, 0)), "#showroom",
               "OnPress_Unlock", GOLD, 60, oid="unlockBtn"),
        back("#showroom", "OnPress_Back", "showroomBack"),
        button("ShopButton", "Shop", rect((1, 1), (-360, -40), (200, 96)), "#showroom", "OnPress_Shop", SHOP, 42),
        coins("showroomCoins")], "showroomBack", first="playBtn", pass_keys=["Left", "Right"],
        background=False)


def environment():
    """The showroom's room: a dark studio, a turning disc under the car, a key and a fill light."""
    def mesh(name, shape, color, pos=(0, 0, 0), scale=(1, 1, 1), rot=(0, 0, 0), oid=None, **mat):
        m = {"color": color}
        m.update(mat)
        o = {"name": name, "position": list(pos), "rotation": list(rot), "scale": list(scale),
             "components": [{"type": "MeshRenderer", "mesh": shape, "material": m}]}
        if oid:
            o["id"] = oid
        return o
    strips = [mesh("Strip%d" % i, "box", [0.2, 0.2, 0.22], (x, 1.6, 8.3), (0.08, 3.2, 0.08),
                   emissionColor=[0.9, 0.7, 0.4]) for i, x in enumerate((-7.0, -3.5, 3.5, 7.0))]
    turntable = {"name": "Turntable", "id": "turntable", "rotation": [0, 145, 0], "children": [
        mesh("Disc", "cylinder", [0.16, 0.17, 0.2], (0, 0.12, 0), (6.4, 0.12, 6.4)),
        mesh("Rim", "cylinder", [0.55, 0.42, 0.2], (0, 0.05, 0), (6.7, 0.05, 6.7), emissionColor=[0.12, 0.08, 0.02]),
        {"name": "SpawnPoint", "id": "spawnPoint", "position": [0, 0.24, 0]}]}
    return {"name": "ShowroomEnvironment", "id": "environment", "active": False, "components": [
        {"type": "RenderSettings", "ambientLight": [0.42, 0.42, 0.48], "skyGradient": True,
         "skyTopColor": [0.05, 0.06, 0.08], "skyHorizonColor": [0.16, 0.17, 0.2],
         "skyBottomColor": [0.08, 0.08, 0.1], "defaultLight": False}],
        "children": [
            {"name": "ShowroomCamera", "tag": "MainCamera", "position": [0, 2.7, -10.5],
             "rotation": [12, 0, 0], "components": [{"type": "Camera", "fieldOfView": 34,
                                                      "farClipPlane": 80}]},
            {"name": "KeyLight", "rotation": [42, -32, 0], "components": [
                {"type": "Light", "color": [1, 0.97, 0.92], "intensity": 1.15, "shadows": "Soft",
                 "shadowStrength": 0.6}]},
            mesh("Floor", "plane", [0.1, 0.11, 0.13], (0, 0, 0), (4, 1, 4)),
            mesh("BackWall", "box", [0.13, 0.14, 0.17], (0, 4, 8.5), (30, 8, 0.2)),
            *strips,
            turntable]}


# Mode selection ------------------------------------------------------------------------------
def mode_selection():
    def card(name, index, label, blurb, color, extra=()):
        return obj(name, rect((0.5, 0.5), (-330 + 660 * index, -20), (580, 440)), [
            {"type": "Image", "color": color, "sprite": TILE, "imageType": "Sliced"},
            {"type": "Button", "onClick": [call("#mode", "OnPress_Mode", index)]}], [
            text("Label", label, rect((0.5, 0.5), (0, 90), (540, 100)), 70),
            text("Blurb", blurb, rect((0.5, 0.5), (0, -60), (500, 160)), 36)] + list(extra),
            oid="mode%d" % index)
    lock = obj("Lock", FULL, [
        {"type": "Image", "color": "#161B22FF", "sprite": TILE, "imageType": "Sliced"},
        {"type": "Button", "onClick": [call("#mode", "OnPress_ModeLock", 1)]}], [
        text("Name", "Challenge", rect((0.5, 0.5), (0, 150), (540, 90)), 56, "#F4F1EA80"),
        image("Padlock", rect((0.5, 0.5), (0, 40), (120, 120)), LIGHT, "Sprites/Menu/lock", raycast=False),
        text("Locked", "Finish Career to open", rect((0.5, 0.5), (0, -90), (520, 80)), 38)],
        oid="mode2Lock")
    return screen("ModeSelection", "mode", {"type": "ModeSelectionListner", "goldTxt": "#modeCoins",
                                            "mode2Lock": "#mode2Lock"}, [
        title("Choose a mode"),
        card("Career", 0, "Career", "Every bay, one level at a time", "#2F6F8FFF"),
        card("Challenge", 1, "Challenge", "Every bay again, from the first", "#8F4F2FFF", [lock]),
        back("#mode", "OnPress_Back", "modeBack"),
        coins("modeCoins")], "modeBack", first="mode0")


# Level selection -----------------------------------------------------------------------------
def level_tile(i):
    page, slot = divmod(i, PER_PAGE)
    row, col = (0, slot) if slot < 4 else (1, slot - 4)
    x = page * PAGE + PAGE / 2 + ((col - 1.5) if row == 0 else (col - 1)) * 310
    y = 130 if row == 0 else -130
    stars = [image("Star%d" % s, rect((0.5, 0), (-50 + 50 * s, 22), (44, 44)), "#FFFFFF40",
                   "Sprites/Menu/star", oid="star%d_%d" % (i, s), raycast=False) for s in range(3)]
    lock = obj("Lock", FULL, [
        {"type": "Image", "color": "#0B0F15D8", "sprite": TILE, "imageType": "Sliced"},
        {"type": "Button", "onClick": [call("#level%d" % i, "Press_LevelLockButton")]}], [
        image("Padlock", rect((0.5, 0.5), (0, 6), (84, 84)), LIGHT, "Sprites/Menu/lock", raycast=False)],
        oid="lock%d" % i)
    return obj("Level%d" % i, rect((0, 0.5), (x, y), (270, 220)), [
        {"type": "Image", "color": "#2B3A4DFF", "sprite": TILE, "imageType": "Sliced"},
        {"type": "Button", "onClick": [call("#level%d" % i, "Press_LevelButton")]},
        {"type": "LevelSelectionLevelBtnHandler", "lockObj": "#lock%d" % i, "buttonTxt": "#label%d" % i,
         "lvlNumber": i, "star": ["#star%d_%d" % (i, s) for s in range(3)]}], [
        text("Label", "Level %d" % (i + 1), rect((0.5, 0.5), (0, 22), (250, 90)), 48, oid="label%d" % i),
        *stars, lock], oid="level%d" % i)


def level_selection(levels):
    pages = max(1, (levels + PER_PAGE - 1) // PER_PAGE)
    content = obj("Content", {"anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "pivot": [0, 0.5],
                              "anchoredPosition": [0, 0], "sizeDelta": [PAGE * pages, 540]}, [],
                  [level_tile(i) for i in range(levels)], oid="content")
    dots = obj("PageDots", rect((0.5, 0.5), (0, -335), (60 * pages, 40)), [],
               [image("Dot%d" % p, rect((0.5, 0.5), (-30 * (pages - 1) + 60 * p, 0), (26, 26)), LIGHT,
                      "Sprites/HUD/round", raycast=False) for p in range(pages)], oid="dots")
    arrow = lambda name, x, sprite, method, oid: button(
        name, "", rect((0.5, 0.5), (x, -335), (120, 90)), "#pages", method, ALT, oid=oid,
        children=[image("Arrow", rect((0.5, 0.5), (0, 0), (64, 64)), LIGHT, sprite, raycast=False,
                        preserveAspect=True)])
    viewport = obj("Pages", rect((0.5, 0.5), (0, 0), (PAGE, 560)), [
        {"type": "Image", "color": "#00000000"}, {"type": "RectMask"},
        {"type": "ScrollRect", "content": "#content", "pageWidth": PAGE, "pageCount": pages,
         "pageDots": "#dots", "dotOnColor": "#F2B134FF", "dotOffColor": "#F4F1EA55",
         "previousArrow": "#prevPage", "nextArrow": "#nextPage"}], [content], oid="pages")
    return screen("LevelSelection", "levels", {
        "type": "LevelSelectionMenuListner", "buttons": ["#level%d" % i for i in range(levels)],
        "content": "#content", "selectedBtnImage": "Sprites/Menu/tile_ring"}, [
        title("Choose a level"),
        viewport, dots,
        arrow("PreviousPage", -230 - 30 * (pages - 1), "Sprites/HUD/arrow_left", "PreviousPage", "prevPage"),
        arrow("NextPage", 230 + 30 * (pages - 1), "Sprites/HUD/arrow_right", "NextPage", "nextPage"),
        back("#levels", "Press_BackButton", "levelsBack"),
        button("ShopButton", "Shop", rect((1, 1), (-40, -40), (200, 96)), "#levels", "OnPress_Shop", SHOP, 42)],
        "levelsBack", first="level0")


def main():
    levels = count("Templates/LevelsScriptables")
    if levels == 0:
        raise SystemExit("no level descriptions under Templates/LevelsScriptables")
    screens = [main_menu(), showroom(), mode_selection(), level_selection(levels)]
    canvas = {"name": "MenuCanvas", "rect": FULL, "components": [
        {"type": "Canvas", "sortingOrder": 0},
        {"type": "CanvasScaler", "referenceResolution": [1920, 1080], "matchWidthOrHeight": 1}],
        "children": screens}
    handler = {"name": "MenuHandler", "components": [
        {"type": "MenuHandler", "menuList": ["#mainMenu", "#showroom", "#mode", "#levels"]}]}
    # The screens' bindings name their own roots ("#mainMenu" is the main menu's listener object).
    write_json("Scenes/Menu.json", {"name": "Menu", "objects": [environment(), canvas, handler]},
               "menu_scene.py")
    print("Scenes/Menu.json: %d levels on %d pages" % (levels, max(1, (levels + 6) // 7)))


if __name__ == "__main__":
    main()
