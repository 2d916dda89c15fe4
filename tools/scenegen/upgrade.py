"""The boat selection, assets/scenes/Upgrade.json: the eight boats side by side on the water of a small marina,
the selection camera, and the screen's display (names, prices, padlock, arrows, buy, play, back, the coin total,
the not-enough-coins panel) with its promotions (rating, share offer, free coins, the channel button and the
download-now picture).

Object names follow the scene conventions: an object a field refers to is named like the field, a button by the
click name it passes. The top strip (about 50 units under the top edge) stays clear for the banner, and the
bottom-right corner above the download-now picture for the rewarded-video button and its line."""
import copy

from .common import *
from .levels import buoy, water
from .prefabs import BOATS, boat_prefab

SPACING = 16  # between the boats' centres along x: a neighbour shows beside the shown boat, not in front of it
# The selection camera's anchor in front of each boat (boat space: the bow faces +z, the crane is to starboard),
# a little to starboard and above the deck, and the point on the boat it looks at.
ANCHOR = (8.5, 2.4, 11.5)
LOOK_AT = (0.0, 1.6, 0.0)  # above the deck, so the boat sits below the screen's middle, clear of the name


def screen_click(name):
    return call("/Canvas", "PlayerSelectionHandler", "OnClick", name)


def showroom_boat(i):
    """The level's boat as it is (model, hull, mass, buoyancy and handling), afloat and never driven: no wheel,
    no throttle (canControl off), a silent engine and no crash effects; with its camera anchor and look-at point."""
    boat = copy.deepcopy(boat_prefab(i))
    boat["active"] = True
    boat["position"] = [round(i * SPACING, 3), 0.5, 0]
    comps = []
    for c in boat["components"]:
        if c["type"] == "CollisionHandler":
            continue
        if c["type"] == "BoatController":
            c = {k: v for k, v in c.items() if k not in ("_steerControl", "engineSound")}
            c["canControl"] = False
        comps.append(c)
    comps.append({"type": "SelectionPlayerScript", "TrainFrontViewCameraPos": "./TrainFrontViewCameraPos",
                  "TrainEngineTarget": "./TrainEngineTarget"})
    boat["components"] = comps
    boat["children"] += [obj("TrainFrontViewCameraPos", ANCHOR), obj("TrainEngineTarget", LOOK_AT)]
    return boat


def marina():
    """Behind the row of boats: a long jetty with a few people, buoys between the berths, a lighthouse on the
    point, islands far off."""
    jetty = []
    for k in range(9):
        jetty.append(obj(f"Jetty{k}", [-14 + k * 14, 0, -18], [0, 90, 0], comps=mesh("dock")))
    people = [
        {"prefab": "DockCharacter", "name": "Harbourmaster", "position": [30, 1.35, -17.0], "rotation": [0, 180, 0],
         "components": [{"type": "CharacterAnimSelector", "idle": True, "tidle": True, "yelling": True, "tyelling": True}]},
        {"prefab": "DockCharacterBlue", "name": "Waver", "position": [66, 1.35, -17.2], "rotation": [0, 200, 0],
         "components": [{"type": "CharacterAnimSelector", "talkingOnPhone": True, "ttalkingOnPhone": True}]},
        {"prefab": "DockCharacterGreen", "name": "Fishmonger", "position": [98, 1.35, -17.0], "rotation": [0, 160, 0],
         "components": [{"type": "CharacterAnimSelector", "dancing": True, "tdancing": True}]},
    ]
    island = ["Sand", "Grass", "WoodDark", "Leaf", "Rock"]
    islands = [pieces("island", island, f"Island{k}", [x, 0, z], yaw, s)
               for k, (x, z, yaw, s) in enumerate([(-90, -120, 30, 1.6), (60, -170, 200, 2.0), (210, -110, 120, 1.4)])]
    beacon = obj("Beacon", [-40, 0, -30], children=[
        obj("Tower", comps=mesh("beacon")),
        obj("Lamp", [0, 9.05, 0], comps=mesh("beaconlamp") + [{"type": "StarRotation", "x_rot": 0, "y_rot": 90, "z_rot": 0}]),
    ])
    buoys = [buoy(k, -8 + k * SPACING + SPACING * 0.5, -9) for k in range(8)]
    return [obj("Marina", comps=[{"type": "CombineChildren"}], children=jetty + islands), *people, beacon,
            obj("Buoys", children=buoys)]


# ---------------------------------------------------------------- display

TOP_LEFT, TOP, TOP_RIGHT = (0, 1), (0.5, 1), (1, 1)
LEFT, RIGHT = (0, 0.5), (1, 0.5)
BOTTOM_LEFT, BOTTOM, BOTTOM_RIGHT = (0, 0), (0.5, 0), (1, 0)
DARK = (0.18, 0.10, 0.04, 1)


def coin_plate(name, field, value, pos, anchor, size=(250, 70), font=36, children=()):
    """A plate with a coin and a figure: the coin total, the shown boat's price."""
    w, h = size
    return ui(name, size, pos, anchor, comps=[image("plate", PLATE, raycast=False)], children=[
        icon("coin", h * 0.7, (-w * 0.5 + h * 0.55, 0), name=f"{name}Coin"),
        label(field, value, font, (w - h * 1.3, h - 8), (h * 0.35, 0), color=CREAM),
    ] + list(children))


def captioned(button, caption):
    """A promotion's round button with a short line beside it saying what it gives."""
    button["children"].append(ui("Caption", (96, 36), (90, 0), comps=[image("plate", PLATE, raycast=False)], children=[
        label("CaptionText", caption, 22, (90, 32), color=CREAM),
    ]))
    return button


def arrow(name, pos, anchor, left):
    button = round_button(name, "icon_play", pos, anchor, BLUE, [screen_click(name)], size=110)
    if left:
        button["children"][0]["rotation"] = [0, 0, 180]
    return button


def popup(name, title, colour, message_field, message, buttons):
    """A popup over the whole screen: a board with its title ribbon, a message and its buttons."""
    w, h = 620, 400
    line = label(message_field, message, 32, (w - 110, 170), (0, 40), color=CREAM)
    return dim(name, [board("board_pause", (w, h), title, colour, [line] + buttons, well=(40, 190))])


def rate_popup():
    return popup("RateUsPopUp", "RATE US", GOLD, "rateme_text", "If you like our game, Please Rate Us! Thank You!", [
        pill_button("RateUs", "RATE", "icon_star", (60, -125), GREEN, [screen_click("RateUs")], size=(290, 92)),
        round_button("CloseRate", "icon_close", (-170, -125), (0.5, 0.5), RED, [screen_click("CloseRate")], size=92),
    ])


def share_popup():
    return popup("SharePopUp", "SHARE", BLUE, "ShareText", "Share the game with a friend: 5000 coins and every level open!", [
        pill_button("ShareFB", "SHARE", "icon_next", (60, -125), BLUE, [screen_click("ShareFB")], size=(290, 92)),
        round_button("CloseShare", "icon_close", (-170, -125), (0.5, 0.5), RED, [screen_click("CloseShare")], size=92),
    ])


def reward_popup():
    # Its first button only closes it (it grants nothing), so the text points at the ways that do pay.
    return popup("RewardPopUp", "FREE COINS", GOLD, "RewardText", "Earn coins by playing levels, sharing the game or following our channel.", [
        pill_button("RewardWatch", "GOT IT", "icon_play", (60, -125), GREEN, [screen_click("RewardWatch")], size=(290, 92)),
        round_button("RewardClose", "icon_close", (-170, -125), (0.5, 0.5), RED, [screen_click("RewardClose")], size=92),
    ])


def not_enough_coins():
    """Parked above the screen; the profile slides it down to 200 and back up when a boat costs too much. Anchored
    and pivoted at the bottom, so parked at 1300 it is clear of a tall screen too."""
    w, h = 620, 230
    panel = ui("NEC", (w, h), (0, 0), BOTTOM, pivot=(0.5, 0), children=[
        board("board_fail", (w, h), "NOT ENOUGH COINS", RED, y=0, children=[
            icon("coin", 64, (0, 38), name="NECCoin"),
            label("NECText", "Complete levels to earn more coins!", 32, (w - 100, 60), (0, -40), color=CREAM),
        ]),
    ])
    panel["position"] = [0, 1300, 0]
    return panel


def canvas():
    handler = {
        "type": "PlayerSelectionHandler",
        "_selectionTrainScrs": [f"/Ships/Boat{i}" for i in range(len(BOATS))],
        "_cameraScr": "/MainCamera",
        "TrainCost": [b[1] for b in BOATS],
        "ShipNames": [b[0] for b in BOATS],
        "BTN_LEFT_ARROW": "./BTN_LEFT_ARROW", "BTN_RIGHT_ARROW": "./BTN_RIGHT_ARROW",
        "BTN_BUY": "./BTN_BUY", "BTN_PLAY": "./BTN_PLAY", "TEX_LOCK": "./TEX_LOCK",
        "RewardPopUp": "./RewardPopUp", "NEC": "./NEC", "SharePopUp": "./SharePopUp", "RateUsPopUp": "./RateUsPopUp",
        "rateme_text": "./RateUsPopUp/Board/rateme_text", "OfferButton": "./BTN_Offer",
        "_totalCoins": "./CoinPlate/_totalCoins", "_trainCost": "./PricePlate/_trainCost",
        "_shipnames": "./NameRibbon/_shipnames", "youtubeBTN": "./youtubeBTN", "donwloadNowImageSprite": "./DownloadNow",
    }
    plus = round_button("TEX_COINS_PLUS", "icon_plus", (150, 0), (0.5, 0.5), GREEN, [screen_click("TEX_COINS_PLUS")], size=64)
    return obj("Canvas", comps=[{"type": "Canvas"}, handler], children=[
        # Top, under the banner strip: back, the coin total, the boat's name and price.
        round_button("BTN_BACK", "icon_back", (72, -104), TOP_LEFT, BLUE, [screen_click("BTN_BACK")], size=88),
        coin_plate("CoinPlate", "_totalCoins", "0", (-200, -104), TOP_RIGHT, size=(260, 72), children=[plus]),
        ui("NameRibbon", (520, 110), (0, -205), TOP, comps=[image("ribbon", GOLD, raycast=False)], children=[
            label("_shipnames", "", 46, (380, 70), (0, 12), color=DARK),
        ]),
        coin_plate("PricePlate", "_trainCost", "0", (0, -300), TOP, size=(240, 64), font=34),
        # The padlock over a boat not owned yet.
        ui("TEX_LOCK", (140, 140), (0, -40), comps=[image("round", (0.08, 0.12, 0.22, 0.6), raycast=False)],
           active=False, children=[icon("icon_lock", 92, (0, 4))]),
        arrow("BTN_LEFT_ARROW", (90, 50), LEFT, left=True),
        arrow("BTN_RIGHT_ARROW", (-90, 50), RIGHT, left=False),
        # Buy and play share the place: one of them shows.
        pill_button("BTN_BUY", "BUY", "coin", (0, 96), ORANGE, [screen_click("BTN_BUY")], size=(290, 96), anchor=BOTTOM, font=38),
        pill_button("BTN_PLAY", "PLAY", "icon_play", (0, 96), GREEN, [screen_click("BTN_PLAY")], size=(290, 96), anchor=BOTTOM,
                    font=38),
        # Promotions down the left: the channel, the share offer, free coins.
        captioned(round_button("youtubeBTN", "icon_play", (70, 90), BOTTOM_LEFT, RED,
                               [call("/Canvas", "PlayerSelectionHandler", "goToYouTubeChannel")], size=84), "+7000"),
        captioned(round_button("BTN_Offer", "icon_share", (70, 186), BOTTOM_LEFT, BLUE, [screen_click("BTN_Offer")], size=84),
                  "+5000"),
        captioned(round_button("BTN_FreeCoins", "icon_gift", (70, 282), BOTTOM_LEFT, GOLD, [screen_click("BTN_FreeCoins")],
                           size=84), "FREE"),
        # The download-now picture from the feed, bottom right (hidden while there is none).
        ui("DownloadNow", (150, 150), (-104, 110), BOTTOM_RIGHT,
           comps=[image("panel", (1, 1, 1, 1)), {"type": "Button", "onClick": [call("/Canvas", "PlayerSelectionHandler", "GoToDownload")]}]),
        # The rewarded-video button and its line, above the download-now picture: the counter of the videos
        # watched (WatchAdManager, beside the canvas) runs the video and writes the line.
        pill_button("WatchAd", "WATCH AD", "icon_play", (-200, 262), GREEN,
                    [call("/WatchAdManager", "WatchAdManager", "OnClickWatchAd")], size=(250, 76), anchor=BOTTOM_RIGHT, font=28),
        label("WatchAdText", "", 24, (400, 40), (-200, 330), BOTTOM_RIGHT, color=CREAM),
        not_enough_coins(),
        rate_popup(),
        share_popup(),
        reward_popup(),
    ])


def upgrade():
    return {
        "comment": "Boat selection: the eight boats afloat side by side, the camera on the shown one. "
                   "Generated by tools/scenegen/upgrade.py.",
        "objects": [
            {"prefab": "GameManager"},
            obj("Directional Light", rot=[45, 30, 0], comps=[{"type": "Light", "intensity": 1.0}]),
            obj("Environment", comps=[{"type": "RenderEnvironment", "fog": True, "fogStart": 120, "fogEnd": 520}]),
            obj("MainCamera", [ANCHOR[0], ANCHOR[1] + 0.5, ANCHOR[2]], tag="MainCamera", comps=[
                {"type": "Camera", "fieldOfView": 40, "nearClipPlane": 0.3, "farClipPlane": 800},
                {"type": "PlayerSelectionCamera", "_StaticPos": "/CameraStatic", "target": "/Ships/Boat0/TrainEngineTarget",
                 "fHeightDamping": 3.0, "rotationDamping": 4.0},
                {"type": "AudioSource"},
            ]),
            # Where the camera waits while it has no boat: above the row, seeing all of it.
            obj("CameraStatic", [SPACING * 3.5, 14, 34]),
            water(),
            obj("Ships", children=[showroom_boat(i) for i in range(len(BOATS))]),
            *marina(),
            obj("WatchAdManager", comps=[{"type": "WatchAdManager", "_text": "/Canvas/WatchAdText"}]),
            canvas(),
        ],
    }


def write_all(out):
    write(out, "assets/scenes/Upgrade.json", upgrade())
