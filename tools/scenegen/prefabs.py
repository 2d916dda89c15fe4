"""The pieces every level shares, assets/prefabs/: the eight boats ("Boat0".."Boat7", all in "Ships"), the net
rig under a boat ("NetRig"), the heads-up display ("HUD", the canvas with the game's controls), its catch plate
("CatchPlate") and its three panels ("PausePopUp", "LC_PopUp", "LF_PopUp"). A level adds the plate and the
panels to its HUD itself (hud_level_parts), the plate with the progress line of the level's own target."""
from .common import *


# ---------------------------------------------------------------- boats

# One row per boat, by index (the boat-selection screen's order): its price in coins (the first boat within
# reach after two or three completed levels, the last one a goal beyond a first round of all eleven), and the handling its
# BoatController fields give it (the others keep their defaults). Boat 0 is the game's default boat. The
# buoyancy grows with the mass (volume three times the mass), so every boat floats at the same line. A dearer
# boat has more power for its weight: it is faster (top speed on calm water in the last column, as
# tests/app/Level1RunTest.cpp measures it) and its stronger rudder turns it quicker. The stern's thrust
# pitches a boat up; the deeper centre of mass of the stronger boats keeps them upright under it.
#          name           price  mass  motorForce rudder angularDrag  cogY    top m/s
BOATS = [
    ("Dinghy",            0,     3000, 10000,     45,    0.80,        -0.5),  # 18
    ("Trawler",           18000, 3600, 12500,     48,    0.80,        -0.8),  # 20
    ("Speedboat",         30000, 2600, 10300,     50,    0.75,        -0.9),  # 21.5
    ("Tug",               45000, 3500, 14200,     56,    0.75,        -1.0),  # 23
    ("Catamaran",         60000, 3000, 13000,     60,    0.70,        -1.0),  # 24.5
    ("Fishing boat",      80000, 3400, 15500,     63,    0.70,        -1.1),  # 26
    ("Houseboat",         110000, 3800, 17800,     66,    0.70,        -1.2),  # 27.5
    ("Sailboat",          150000, 3000, 16000,     70,    0.65,        -1.1),  # 30
]

# Hull box of each model (width, length, centre along z) for its collider and the buoyancy's size, and where
# the net rig stands: the deck's height and how far aft. From the models' own measurements.
HULLS = [
    # width length centreZ  deckY  rigZ
    (2.6, 5.4, -0.25,        -0.25, -1.4),
    (3.2, 7.4, 0.0,          -0.05, -2.3),
    (2.6, 7.1, -0.33,        -0.15, -1.5),
    (3.4, 6.3, 0.08,          0.0,  -2.0),
    (3.2, 6.6, 0.0,           0.43, -1.2),
    (3.0, 6.8, 0.0,          -0.05, -2.4),
    (3.4, 7.8, 0.0,           0.2,   2.9),
    (2.7, 7.4, 0.0,           0.25, -2.2),
]


def boat_prefab(i):
    name, price, mass, force, rudder, angular, cog = BOATS[i]
    width, length, cz, deck, rig_z = HULLS[i]
    half = width * 0.5
    return obj(f"Boat{i}", [0, 0.5, 0], tag="Player", active=False, comps=[
        {"type": "Rigidbody", "mass": mass, "interpolate": True},
        {"type": "BoxCollider", "size": [width - 0.2, 2.2, length - 0.2], "center": [0, -0.4, cz]},
        # The engine's source starts as it idles, so its first frame is not a burst at full pitch and volume.
        {"type": "AudioSource", "volume": 0.5, "pitch": 0.3},
        {"type": "BoatController", "_steerControl": "/Canvas/SteeringWheel", "engineSound": "engine",
         "engineSpume": "./Spume", "mass": mass, "motorForce": force, "rudderSensivity": rudder,
         "angularDrag": angular, "cogY": cog, "volume": mass * 3, "size": [width, 3, length]},
        {"type": "CollisionHandler", "_cCollider": "./", "_Particle": "/Effects/CrashEffect",
         "_crackers": "/Effects/SpotCelebration"},
    ], children=[
        obj("Model", comps=mesh(f"boat{i}")),
        obj("View", [0, 1.5, 0]),
        # The wake: a foam ribbon from the stern, about the hull's width there, spreading as it ages.
        obj("Spume", [0, -0.6, cz - length * 0.5 + 0.2], comps=[
            {"type": "TrailRenderer", "time": 3.5, "minVertexDistance": 1.0, "startWidth": width * 0.85,
             "endWidth": width * 2.7, "startAlpha": 0.6, "maxPoints": 64},
        ]),
        # The rig stands at the starboard rail: its crane swings the net out over the side.
        {"prefab": "NetRig", "position": [round(half - 0.3, 3), deck, rig_z]},
    ])


# The net rig, placed at the foot of its crane on the starboard rail (boat space: +x to starboard). Heights the
# haul works with are world heights: the net rises until its hoop is 2 above the water's top and sinks back until
# it is 3.28 below, so it rests there, under the surface beside the boat.
CRANE_REACH = 1.45  # the crane's arm, from the post to the wheel (the model's own)
WHEEL_CENTRE = (0, 2.3, 1.45)  # in the crane model's space, arm along +z


def net_rig():
    # The crane model's arm points along +z; turned 90 degrees it points out to starboard (+x).
    wheel = [CRANE_REACH, WHEEL_CENTRE[1], 0]
    net_x = CRANE_REACH
    return obj("NetRig", children=[
        obj("Crane", rot=[0, 90, 0], children=[
            obj("Crane Metal", comps=mesh("pulley:Metal")),
            obj("Crane Rope", comps=mesh("pulley:Rope")),
        ]),
        # The wheel turns about its own axle while the net is hauled.
        obj("Pulley", wheel, [0, 90, 0], tag="Pulley", comps=[
            {"type": "MoverRotator", "enabled": False, "isRotate": True, "rotateSpeed": 40, "RotationDir": 3},
        ], children=[obj("Wheel", [-v for v in WHEEL_CENTRE], comps=mesh("pulley:PulleyWheel"))]),
        # Full of fish, hanging at its resting depth under the wheel (the boat's origin floats 0.5 above the top).
        obj("FilledFishNet", [net_x, -3.85, 0], tag="FILLED_FISH", children=[
            obj("Net", comps=mesh("net")),
            obj("Catch", [0, -1.35, 0], scale=1.3, comps=mesh("fishpile")),
        ]),
        # The landed fish on deck, shown after the first haul.
        obj("CollectedFish", [-0.85, 0.02, 0.2], tag="COLLECTED_FISH", scale=1.1, comps=mesh("fishpile", enabled=False)),
        # Sharks that swim into the water round the net count as big fish; one shows hanging from the wheel.
        obj("SharkCatchNet", [net_x, -1.6, 0], comps=[
            {"type": "BoxCollider", "isTrigger": True, "size": [5.0, 3.6, 9.0]},
            {"type": "SharkCatchNet", "BigFish": "./BigFish"},
        ], children=[
            obj("BigFish", [0, 3.25, 0], [-80, 0, 0], scale=0.55, active=False, comps=mesh("shark")),
        ]),
    ])


def ships_prefab():
    return obj("Ships", children=[{"prefab": f"Boat{i}"} for i in range(len(BOATS))])


# ---------------------------------------------------------------- heads-up display and panels

def pause_panel():
    w, h = 560, 448
    return entrance(dim("PausePopUp", [board("board_pause", (w, h), "PAUSED", BLUE, [
        pill_button("pClose", "RESUME", "icon_play", (0, 40), GREEN, [in_game_click("pClose")], size=(300, 96)),
        round_button("pRetry", "icon_retry", (-183, -110), (0.5, 0.5), ORANGE, [in_game_click("pRetry")], size=100),
        round_button("pHome", "icon_home", (-61, -110), (0.5, 0.5), BLUE, [in_game_click("pHome")], size=100),
        sound_button(round_button("pSound", "icon_sound", (61, -110), (0.5, 0.5), GREY, [in_game_click("pSound")], size=100)),
        # The settings open over this panel; their BACK returns here.
        round_button("pSettings", "icon_settings", (183, -110), (0.5, 0.5), BLUE,
                     [call("../../SettingsPanel", "SettingsPanel", "Open")], size=100),
    ]), {"prefab": "SettingsPanel"}]))


# A result panel sits low on the screen: its ribbon below the countdown and the message line (which stay in
# view, the countdown showing when the run ended), its board clear of the bottom edge.
RESULT_RIBBON_TOP = 158  # canvas units above the screen's centre; the message line ends 190 below the top


def result_board_y(h):
    return RESULT_RIBBON_TOP - RIBBON_RISE - h * 0.5


def complete_panel():
    w, h = 640, 450
    rows = (value_row(112, "FISH", "LC_FISHCOINS", "0", 460) + value_row(66, "BIG FISH", "LC_Coins", "0", 460)
            + value_row(20, "TIME BONUS", "LC_Distance", "0", 460)
            + [ui("Rule", (440, 4), (0, -10), comps=[image(None, (1.0, 0.85, 0.45, 0.7), raycast=False)])]
            + value_row(-50, "TOTAL", "LC_CollectedCoinsINLevel", "0", 460, big=True))
    return entrance(dim("LC_PopUp", [board("board_complete", (w, h), "LEVEL COMPLETE", GOLD, well=(33, 236), y=result_board_y(h), children=rows + [
        round_button("LC_Close", "icon_home", (-170, -147), (0.5, 0.5), BLUE, [in_game_click("LC_Close")], size=96),
        pill_button("LC_Next", "NEXT", "icon_next", (60, -147), GREEN, [in_game_click("LC_Next")], size=(290, 92)),
    ])]))


def fail_panel():
    w, h = 600, 400
    rows = (value_row(62, "FISH", "LF_Coins", "0", 440)
            + [ui("Rule", (420, 4), (0, 24), comps=[image(None, (1.0, 0.85, 0.45, 0.7), raycast=False)])]
            + value_row(-18, "TOTAL", "LF_CollectedCoinsINLevel", "0", 440, big=True))
    return entrance(dim("LF_PopUp", [board("board_fail", (w, h), "LEVEL FAILED", RED, well=(22, 180), y=result_board_y(h), children=rows + [
        round_button("LF_Close", "icon_home", (-160, -125), (0.5, 0.5), BLUE, [in_game_click("LF_Close")], size=96),
        pill_button("LF_Retry", "RETRY", "icon_retry", (60, -125), ORANGE, [in_game_click("LF_Retry")], size=(290, 92)),
    ])]))


def hud_prefab():
    top_left, top = (0, 1), (0.5, 1)
    bottom_right, bottom = (1, 0), (0.5, 0)
    # The canvas expands rather than shrinks: at least 1280x720 units on any screen, so the controls laid out for
    # that size stay apart on a phone held upright and on a very wide screen.
    return obj("Canvas", comps=[
        {"type": "Canvas", "expand": True},
        {"type": "InGameUI", "PausePopUp": "./PausePopUp", "LC_PopUp": "./LC_PopUp", "LF_PopUp": "./LF_PopUp",
         "LC_Coins": "./LC_PopUp/Board/LC_Coins", "LC_Distance": "./LC_PopUp/Board/LC_Distance",
         "LC_FISHCOINS": "./LC_PopUp/Board/LC_FISHCOINS",
         "LC_CollectedCoinsINLevel": "./LC_PopUp/Board/LC_CollectedCoinsINLevel",
         "LF_Coins": "./LF_PopUp/Board/LF_Coins", "LF_CollectedCoinsINLevel": "./LF_PopUp/Board/LF_CollectedCoinsINLevel",
         "Time_text": "./TimePlate/Time_text", "star_text": "./CatchPlate/star_text",
         "CollectFish_Btn": "./CollectFish_Btn", "FishCollectText": "./FishCollectText"},
    ], children=[
        {"prefab": "Radar"},
        # The wheel and the throttle, clear of the camera's drag area in the middle of the screen.
        obj("SteeringWheel", comps=[
            rect((280, 280), (170, 170), (0, 0)),
            image("wheel"),
            {"type": "SteeringWheel", "UI_Element": "./"},
        ]),
        obj("Throttle", comps=[
            rect((110, 320), (-130, 200), bottom_right),
            image("throttle_track"),
            {"type": "Throttle", "axis": "Vertical", "handle": "./Knob"},
        ], children=[
            obj("Knob", comps=[rect((140, 70)), image("throttle_knob", raycast=False)]),
        ]),
        # The countdown and the catch at the top, the game's buttons down the right beside the throttle.
        # The top row steps down under an ad banner across the screen's top.
        ui("TimePlate", (270, 64), (0, -48), top, comps=[image("plate", PLATE, raycast=False), BANNER_INSET], children=[
            icon("icon_clock", 40, (-100, 0)),
            label("Time_text", "Time 02:30", 30, (210, 56), (18, 0)),
        ]),
        with_comp(round_button("Pause", "icon_pause", (64, -60), top_left, BLUE, [in_game_click("Pause")], size=88),
                  BANNER_INSET),
        round_button("Horn", "icon_horn", (-300, 300), bottom_right, ORANGE, [in_game_click("Horn")], size=96),
        round_button("AnchorDown", "icon_anchor", (-300, 185), bottom_right, BLUE,
                     [call("/Canvas", "InGameUI", "AnchorDown")], size=96),
        round_button("AnchorUp", "icon_anchor", (-300, 70), bottom_right, GREEN,
                     [call("/Canvas", "InGameUI", "AnchorUp")], size=96),
        # Small arrows on the anchor buttons: down drops it, up weighs it.
        # The collect-fish button below the camera's drag area; both halves of a haul run on one press.
        pill_button("CollectFish_Btn", "COLLECT FISH", "icon_fish", (0, 86), GREEN,
                    [call("/Fishing_Operation", "Fishing_Operation", "OnBtnColectFish"),
                     call("/Fishing_Operation", "Fishing_Operation", "generateRandomNum")],
                    size=(380, 100), anchor=bottom, font=36, active=False),
        # The message line: catches and big fish.
        ui("FishCollectText", (560, 80), (0, -150), top, active=False,
           comps=[image("banner", (1, 1, 1, 0.9), raycast=False), text("", 36, CREAM)]),
    ])


# The HUD's parts a level adds itself, in drawing order: the catch plate with the level's own target in its
# progress line, then the panels over everything.
def hud_level_parts(target):
    return [
        {"prefab": "CatchPlate", "children": [progress_line(target)]},
        {"prefab": "PausePopUp"},
        {"prefab": "LC_PopUp"},
        {"prefab": "LF_PopUp"},
    ]


def catch_plate():
    """The catch at the top right: the fish, the progress bar, and (from the level) the progress line."""
    return ui("CatchPlate", (330, 92), (-195, -60), (1, 1), comps=[image("plate", PLATE, raycast=False), BANNER_INSET], children=[
        icon("icon_fish", 48, (-128, 12)),
        ui("GreenBarTrack", (250, 20), (14, -22), comps=[image("bar_track", raycast=False)], children=[
            ui("GreenBar", None, stretch=True, comps=[dict(image("bar_fill", raycast=False), fillAmount=0)]),
        ]),
    ])


def progress_line(target):
    """The progress line as the fishing writes it, before the first catch."""
    return label("star_text", f" 0/{target}kgs", 32, (220, 44), (18, 16))


def anchor_arrows(hud):
    """Puts a small arrow on each anchor button, pointing the way the anchor goes."""
    for child in hud["children"]:
        if child.get("name") in ("AnchorDown", "AnchorUp"):
            up = child["name"] == "AnchorUp"
            child["children"].append(ui("Arrow", (30, 30), (30, -30 if not up else 30),
                                        comps=[image("icon_play", (1, 1, 1, 1), raycast=False)]))
            # The play triangle points right; turned a quarter it points down or up.
            child["children"][-1]["rotation"] = [0, 0, 90 if up else -90]
    return hud



def write_all(out):
    for i in range(len(BOATS)):
        write(out, f"assets/prefabs/Boat{i}.json", boat_prefab(i))
    write(out, "assets/prefabs/NetRig.json", net_rig())
    write(out, "assets/prefabs/Ships.json", ships_prefab())
    for panel in (pause_panel(), complete_panel(), fail_panel(), catch_plate()):
        write(out, f"assets/prefabs/{panel['name']}.json", panel)
    write(out, "assets/prefabs/HUD.json", anchor_arrows(hud_prefab()))
