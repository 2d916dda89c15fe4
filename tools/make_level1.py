#!/usr/bin/env python3
"""Writes the first level, assets/scenes/Level1.json, and the pieces every level shares, assets/prefabs/:
the eight boats ("Boat0".."Boat7", all in "Ships"), the net rig under a boat ("NetRig"), the heads-up display
("HUD", the canvas with the game's controls), its catch plate ("CatchPlate") and its three panels ("PausePopUp",
"LC_PopUp", "LF_PopUp"). A level adds the plate and the panels to its HUD itself, the plate with the progress
line of the level's own target.

Object names follow the scene conventions: an object a field refers to is named like the field, a button by
the click name it passes. Scenery is laid out in single-material pieces so the mesh combiner merges it.

Run it after changing the tables below; tests read the files it writes."""
import json, math, os, random

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")


# ---------------------------------------------------------------- helpers

def obj(name, pos=None, rot=None, scale=None, comps=None, children=None, tag=None, active=None):
    o = {"name": name}
    if tag: o["tag"] = tag
    if active is not None: o["active"] = active
    if pos is not None: o["position"] = [round(v, 3) for v in pos]
    if rot is not None: o["rotation"] = [round(v, 2) for v in rot]
    if scale is not None: o["scale"] = [round(v, 3) for v in (scale if isinstance(scale, (list, tuple)) else [scale] * 3)]
    if comps: o["components"] = comps
    if children: o["children"] = children
    return o


def mesh(name, enabled=None):
    renderer = {"type": "MeshRenderer"}
    if enabled is not None: renderer["enabled"] = enabled
    return [{"type": "MeshFilter", "mesh": name}, renderer]


def pieces(model, materials, name, pos, rot, scale=1.0, collider=None, tag=None):
    kids = [obj(f"{name} {m}", comps=mesh(f"{model}:{m}")) for m in materials]
    return obj(name, pos, [0, rot, 0], scale, comps=collider, children=kids, tag=tag)


def write(rel, doc):
    path = os.path.join(ROOT, rel)
    with open(path, "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")


# UI: rect transforms in canvas units (1280 x 720 reference), anchors 0..1 from the bottom-left.
def rect(size, pos=(0, 0), anchor=(0.5, 0.5), pivot=None, stretch=False):
    r = {"type": "RectTransform"}
    if stretch:
        r.update({"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]})
    else:
        r.update({"anchorMin": list(anchor), "anchorMax": list(anchor), "sizeDelta": list(size), "anchoredPosition": list(pos)})
    if pivot is not None: r["pivot"] = list(pivot)
    return r


def image(sprite=None, color=(1, 1, 1, 1), raycast=None):
    i = {"type": "Image", "color": list(color)}
    if sprite: i["sprite"] = sprite
    if raycast is not None: i["raycastTarget"] = raycast
    return i


def text(value, size, color=(1, 1, 1, 1), align=0):
    t = {"type": "Text", "text": value, "fontSize": size, "color": list(color)}
    if align: t["alignment"] = align
    return t


def call(target, component, method, argument=None):
    b = {"target": target, "component": component, "method": method}
    if argument is not None: b["argument"] = argument
    return b


def ui(name, size, pos=(0, 0), anchor=(0.5, 0.5), comps=(), children=None, active=None, pivot=None, stretch=False):
    return obj(name, comps=[rect(size, pos, anchor, pivot, stretch)] + list(comps), children=children, active=active)


def icon(sprite, size, pos=(0, 0), name="Icon", color=(1, 1, 1, 1)):
    return ui(name, (size, size), pos, comps=[image(sprite, color, raycast=False)])


def label(name, value, size, box, pos=(0, 0), anchor=(0.5, 0.5), color=(1, 1, 1, 1), align=0):
    return ui(name, box, pos, anchor, comps=[text(value, size, color, align)])


# Colours of the controls: one hue per kind of action, so a player learns them at a glance.
GREEN = (0.30, 0.78, 0.32, 1)
ORANGE = (1.00, 0.62, 0.16, 1)
BLUE = (0.26, 0.58, 0.95, 1)
RED = (0.92, 0.28, 0.22, 1)
GOLD = (1.00, 0.80, 0.28, 1)
GREY = (0.62, 0.68, 0.76, 1)
CREAM = (1.0, 0.95, 0.82, 1)
PLATE = (1, 1, 1, 0.82)  # the display's plates, a little see-through


def in_game_click(name):
    return call("/Canvas", "InGameUI", "OnClick", name)


def round_button(name, sprite, pos, anchor, colour, bindings, size=96, active=None):
    return ui(name, (size, size), pos, anchor, active=active,
              comps=[image("round", colour), {"type": "Button", "onClick": bindings}],
              children=[icon(sprite, size * 0.56, (0, 2))])


def pill_button(name, caption, sprite, pos, colour, bindings, size=(260, 90), anchor=(0.5, 0.5), font=34, active=None):
    w, h = size
    kids = [label("Label", caption, font, (w - h, h), (h * 0.3, 2))]
    if sprite:
        kids.insert(0, icon(sprite, h * 0.5, (-w * 0.5 + h * 0.55, 2)))
    return ui(name, size, pos, anchor, active=active, comps=[image("pill", colour), {"type": "Button", "onClick": bindings}], children=kids)


# ---------------------------------------------------------------- boats

# One row per boat, by index (the boat-selection screen's order): its price in coins, and the handling its
# BoatController fields give it (the others keep their defaults). Boat 0 is the game's default boat. The
# buoyancy grows with the mass (volume three times the mass), so every boat floats at the same line. A dearer
# boat has more power for its weight: it is faster (top speed on calm water in the last column, as
# tests/app/Level1RunTest.cpp measures it) and its stronger rudder turns it quicker. The stern's thrust
# pitches a boat up; the deeper centre of mass of the stronger boats keeps them upright under it.
#          name           price  mass  motorForce rudder angularDrag  cogY    top m/s
BOATS = [
    ("Dinghy",            0,     3000, 10000,     45,    0.80,        -0.5),  # 18
    ("Trawler",           1500,  3600, 12500,     48,    0.80,        -0.8),  # 20
    ("Speedboat",         3000,  2600, 10300,     50,    0.75,        -0.9),  # 21.5
    ("Tug",               5000,  3500, 14200,     56,    0.75,        -1.0),  # 23
    ("Catamaran",         8000,  3000, 13000,     60,    0.70,        -1.0),  # 24.5
    ("Fishing boat",      12000, 3400, 15500,     63,    0.70,        -1.1),  # 26
    ("Houseboat",         17000, 3800, 17800,     66,    0.70,        -1.2),  # 27.5
    ("Sailboat",          25000, 3000, 16000,     70,    0.65,        -1.1),  # 30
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

def dim(name, children, active=False):
    """A panel: the whole screen darkened behind it, which also keeps presses off the controls below."""
    return ui(name, None, stretch=True, active=active, comps=[image(None, (0.0, 0.03, 0.08, 0.6))], children=children)


# The ribbon stands this far above the board's top edge.
RIBBON_RISE = 52


def board(sprite, size, title, ribbon_colour, children, well=None, y=-10):
    """The panel's board with its title ribbon, its centre y above the screen's; well (centre y, height)
    darkens the part that holds the figures."""
    w, h = size
    wells = [] if well is None else [ui("Well", (w - 90, well[1]), (0, well[0]), comps=[image("well", (1, 1, 1, 1), raycast=False)])]
    return ui("Board", size, (0, y), comps=[image(sprite)], children=wells + [
        # The band holds about 9 letters at this size; longer titles get a wider ribbon and smaller letters.
        ui("Ribbon", (480 + max(0, len(title) - 9) * 14, 120), (0, h * 0.5 + RIBBON_RISE - 60), comps=[image("ribbon", ribbon_colour, raycast=False)], children=[
            label("Title", title, 40 if len(title) <= 12 else 36, (360 + max(0, len(title) - 9) * 14, 80), (0, 12), color=(0.18, 0.10, 0.04, 1)),
        ]),
    ] + children)


def value_row(y, caption, field, value, width, coin=True, big=False):
    """A row of figures on a result panel: the caption at the left, the value (the field's text) and a coin at the right."""
    font = 40 if big else 32
    colour = GOLD if big else (1, 1, 1, 1)
    kids = [
        label(f"{field}Label", caption, font - 4, (width * 0.55, 56), (-width * 0.2, y), color=(0.80, 0.88, 1.0, 1), align=-1),
        label(field, value, font, (width * 0.3, 56), (width * 0.2, y), color=colour, align=1),
    ]
    if coin:
        kids.append(icon("coin", 44 if big else 38, (width * 0.41, y), name=f"{field}Coin"))  # clear of the value's end
    return kids


def pause_panel():
    w, h = 560, 448
    return dim("PausePopUp", [board("board_pause", (w, h), "PAUSED", BLUE, [
        pill_button("pClose", "RESUME", "icon_play", (0, 40), GREEN, [in_game_click("pClose")], size=(300, 96)),
        round_button("pRetry", "icon_retry", (-140, -110), (0.5, 0.5), ORANGE, [in_game_click("pRetry")], size=104),
        round_button("pHome", "icon_home", (0, -110), (0.5, 0.5), BLUE, [in_game_click("pHome")], size=104),
        sound_button(round_button("pSound", "icon_sound", (140, -110), (0.5, 0.5), GREY, [in_game_click("pSound")], size=104)),
    ])])


def sound_button(button):
    """The sound button's icon shows whether the game's sound is on or off."""
    button["children"][0]["components"].append({"type": "SoundButtonIcon", "onSprite": "icon_sound", "offSprite": "icon_sound_off"})
    return button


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
    return dim("LC_PopUp", [board("board_complete", (w, h), "LEVEL COMPLETE", GOLD, well=(33, 236), y=result_board_y(h), children=rows + [
        round_button("LC_Close", "icon_home", (-170, -147), (0.5, 0.5), BLUE, [in_game_click("LC_Close")], size=96),
        pill_button("LC_Next", "NEXT", "icon_next", (60, -147), GREEN, [in_game_click("LC_Next")], size=(290, 92)),
    ])])


def fail_panel():
    w, h = 600, 400
    rows = (value_row(62, "FISH", "LF_Coins", "0", 440)
            + [ui("Rule", (420, 4), (0, 24), comps=[image(None, (1.0, 0.85, 0.45, 0.7), raycast=False)])]
            + value_row(-18, "TOTAL", "LF_CollectedCoinsINLevel", "0", 440, big=True))
    return dim("LF_PopUp", [board("board_fail", (w, h), "LEVEL FAILED", RED, well=(22, 180), y=result_board_y(h), children=rows + [
        round_button("LF_Close", "icon_home", (-160, -125), (0.5, 0.5), BLUE, [in_game_click("LF_Close")], size=96),
        pill_button("LF_Retry", "RETRY", "icon_retry", (60, -125), ORANGE, [in_game_click("LF_Retry")], size=(290, 92)),
    ])])


def hud_prefab():
    top_left, top = (0, 1), (0.5, 1)
    bottom_right, bottom = (1, 0), (0.5, 0)
    return obj("Canvas", comps=[
        {"type": "Canvas"},
        {"type": "InGameUI", "PausePopUp": "./PausePopUp", "LC_PopUp": "./LC_PopUp", "LF_PopUp": "./LF_PopUp",
         "LC_Coins": "./LC_PopUp/Board/LC_Coins", "LC_Distance": "./LC_PopUp/Board/LC_Distance",
         "LC_FISHCOINS": "./LC_PopUp/Board/LC_FISHCOINS",
         "LC_CollectedCoinsINLevel": "./LC_PopUp/Board/LC_CollectedCoinsINLevel",
         "LF_Coins": "./LF_PopUp/Board/LF_Coins", "LF_CollectedCoinsINLevel": "./LF_PopUp/Board/LF_CollectedCoinsINLevel",
         "Time_text": "./TimePlate/Time_text", "star_text": "./CatchPlate/star_text",
         "CollectFish_Btn": "./CollectFish_Btn", "FishCollectText": "./FishCollectText"},
    ], children=[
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
        ui("TimePlate", (270, 64), (0, -48), top, comps=[image("plate", PLATE, raycast=False)], children=[
            icon("icon_clock", 40, (-100, 0)),
            label("Time_text", "Time 02:30", 30, (210, 56), (18, 0)),
        ]),
        round_button("Pause", "icon_pause", (64, -60), top_left, BLUE, [in_game_click("Pause")], size=88),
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
    return ui("CatchPlate", (330, 92), (-195, -60), (1, 1), comps=[image("plate", PLATE, raycast=False)], children=[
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
        if child["name"] in ("AnchorDown", "AnchorUp"):
            up = child["name"] == "AnchorUp"
            child["children"].append(ui("Arrow", (30, 30), (30, -30 if not up else 30),
                                        comps=[image("icon_play", (1, 1, 1, 1), raycast=False)]))
            # The play triangle points right; turned a quarter it points down or up.
            child["children"][-1]["rotation"] = [0, 0, 90 if up else -90]
    return hud


# ---------------------------------------------------------------- Level1

def visiting_order(places, start):
    """The spots nearest first from the start, then nearest from each: the way a player (and the autopilot)
    goes round them. The pointer takes them in this order and passes over the ones already used."""
    left, at, order = list(range(len(places))), start, []
    while left:
        i = min(left, key=lambda k: math.hypot(places[k][0] - at[0], places[k][1] - at[1]))
        order.append(i)
        left.remove(i)
        at = places[i]
    return order


def level1():
    target = 5  # kilograms of fish before the dock completes the level
    rng = random.Random(7)
    scenery = []
    rocks = []
    # Fishing spots: trigger volumes tagged "Fuel" with a ring of floats and a tall flag. The first ones lie in
    # the sharks' waters near the start; the rest along the way to the dock, in open water.
    spot_places = [(10, 30), (-6, 40), (16, 66), (-8, 86), (18, 108), (-10, 122), (14, 146)]
    # Rocks along both sides of the run to the dock, a few in the way; none so near a spot that a boat coming
    # round after a haul would sweep into it.
    for i in range(24):
        side = -1 if i % 2 == 0 else 1
        z = 25 + i * 9 + rng.uniform(-3, 3)
        x = side * rng.uniform(14, 45)
        if i % 6 == 3:
            x = rng.uniform(-6, 6)
        s = rng.uniform(0.8, 1.8)
        yaw = rng.uniform(0, 360)
        if any(math.hypot(x - sx, z - sz) < 20 for sx, sz in spot_places):
            continue
        rocks.append((x, z, 1.7 * s))
        scenery.append(obj(f"Rock{i}", [x, 0, z], [0, yaw, 0], [s, s, s], tag="Obstacle",
                           comps=mesh("rock") + [{"type": "SphereCollider", "radius": 1.7, "center": [0, 0.3, 0]}]))
    for i, (x, z) in enumerate([(-30, 95), (34, 170), (-18, 250)]):
        scenery.append(obj(f"Reef{i}", [x, 0, z], [0, rng.uniform(0, 360), 0], comps=mesh("reef")))
    island = ["Sand", "Grass", "WoodDark", "Leaf", "Rock"]
    islands = [("Island0", (-95, 130), 20, 1.0), ("Island1", (120, 60), 140, 1.0), ("Island2", (75, 300), 250, 1.4)]
    for name, (x, z), yaw, s in islands:
        scenery.append(pieces("island", island, name, [x, 0, z], yaw, s,
                              [{"type": "SphereCollider", "radius": 12 * s, "center": [0, -3 * s, 0]}], tag="Obstacle"))
        rocks.append((x, z, 12 * s))
    coast = ["Sand", "Rock", "Grass", "Leaf"]
    # A closed ring of cliffs, beaches facing in, keeps the boat in the play area (and on the water volume).
    coast_wall = [{"type": "BoxCollider", "size": [40, 12, 22], "center": [0, 3, 2]}]
    # Each side is combined on its own, so the sides behind the camera are left out of the picture as a whole.
    coasts = {"CoastNorth": [], "CoastSouth": [], "CoastWest": [], "CoastEast": []}
    for i in range(9):
        x = -240 + i * 60
        coasts["CoastNorth"].append(pieces("coast", coast, f"North{i}", [x, 0, 420 + (i % 3) * 4], 0, 1.5, coast_wall, "Obstacle"))
        coasts["CoastSouth"].append(pieces("coast", coast, f"South{i}", [x, 0, -160 - (i % 2) * 4], 180, 1.5, coast_wall, "Obstacle"))
    for i in range(10):
        z = -130 + i * 60
        coasts["CoastWest"].append(pieces("coast", coast, f"West{i}", [-270, 0, z], 270, 1.5, coast_wall, "Obstacle"))
        coasts["CoastEast"].append(pieces("coast", coast, f"East{i}", [270, 0, z], 90, 1.5, coast_wall, "Obstacle"))

    for (x, z) in spot_places:
        for (rx, rz, rr) in rocks:
            assert math.hypot(x - rx, z - rz) > rr + 7, f"spot {(x, z)} too near a rock at {(rx, rz)}"
    spots = []
    for i, (x, z) in enumerate(spot_places):
        spots.append(obj(f"Spot{i + 1}", [x, 0, z], tag="Fuel", comps=[
            {"type": "SphereCollider", "isTrigger": True, "radius": 4.0, "center": [0, 0, 0]},
        ], children=[
            obj("Marker", comps=mesh("fishspot") + [{"type": "StarRotation", "x_rot": 0, "y_rot": 12, "z_rot": 0}]),
        ]))

    # The end point: a dock where a boat with its catch comes to rest.
    # The berth is wide enough for the broadest boat to come alongside with room to spare.
    end = obj("EndStation", [-10, 0, 182], comps=[
        {"type": "BoxCollider", "isTrigger": True, "size": [8, 6, 14]},
    ], children=[
        obj("Dock", [-6.5, 0, 0], comps=mesh("dock") + [{"type": "BoxCollider", "size": [3.4, 6, 14], "center": [0, 0.5, 0]}]),
        {"prefab": "DockCharacter", "name": "Harbourmaster", "position": [-6.0, 1.35, 3.0], "rotation": [0, 90, 0],
         "components": [{"type": "CharacterAnimSelector", "idle": True, "tidle": True, "yelling": True, "tyelling": True}]},
        {"prefab": "DockCharacterGreen", "name": "Fishmonger", "position": [-5.8, 1.35, -2.5], "rotation": [0, 120, 0],
         "components": [{"type": "CharacterAnimSelector", "dancing": True, "tdancing": True}]},
    ])

    # Where the run starts: a jetty behind the boat with people and the radio.
    start = obj("StartJetty", [-7, 0, 2], children=[
        obj("Jetty", comps=mesh("dock") + [{"type": "BoxCollider", "size": [3.4, 6, 14], "center": [0, 0.5, 0]}]),
        {"prefab": "DockCharacter", "name": "Angler", "position": [1.1, 1.35, -3.0], "rotation": [0, 90, 0],
         "components": [{"type": "CharacterAnimSelector", "sitting": True, "tsitting": True}]},
        {"prefab": "DockCharacterBlue", "name": "Waver", "position": [0.4, 1.35, 2.5], "rotation": [0, 110, 0],
         "components": [{"type": "CharacterAnimSelector", "talkingOnPhone": True, "ttalkingOnPhone": True}]},
        obj("Radio", [0.9, 1.35, 0.2], [0, 80, 0], comps=mesh("radio") + [
            {"type": "AudioSource", "clip": "radio", "loop": True, "playOnAwake": True, "volume": 1.0},
            {"type": "DjSoundController"},
        ]),
    ])

    # Decorations: a lighthouse with its turning lamp, channel buoys swinging on the swell.
    beacon = obj("Beacon", [47, 0, 76], tag="Obstacle", comps=[{"type": "SphereCollider", "radius": 3.2, "center": [0, -0.5, 0]}], children=[
        obj("Tower", comps=mesh("beacon")),
        obj("Lamp", [0, 9.05, 0], comps=mesh("beaconlamp") + [{"type": "StarRotation", "x_rot": 0, "y_rot": 90, "z_rot": 0}]),
    ])
    buoys = []
    for i, (x, z) in enumerate([(-8, 20), (8, 46), (-6, 80), (6, 128), (-10, 150), (8, 168)]):
        buoys.append(obj(f"Buoy{i}", [x, 0, z], children=[
            obj("Float", comps=mesh("buoy") + [{"type": "MoverRotator", "isMovable": True, "moveSpeed": 0.6 + 0.1 * (i % 3),
                                                "endPos": "../SwingEnd"}]),
            obj("SwingEnd", [0.25, 0.35, 0]),
        ]))

    # Sharks: the spawner copies the template a few times over its rectangle of the sea; all of them (and the
    # template, which swims too) chase a point that circles the water round the first fishing spots.
    sharks = [
        obj("SharkTargets", [20, 0, 10], comps=[{"type": "StarRotation", "x_rot": 0, "y_rot": 9, "z_rot": 0}], children=[
            obj("SharkTarget", [0, 0, 30]),
        ]),
        {"prefab": "Shark", "name": "SharkTemplate", "position": [30, 0, 25],
         "components": [{"type": "Enemy_Shark_Attack", "target": "/SharkTargets/SharkTarget"}]},
        obj("SharkSpawner", comps=[{"type": "spwan_enemy_shark", "enemy_shark": "/SharkTemplate", "SharksToGenerate": 5}]),
    ]

    # The pointer above the view: it faces the first live target of its list, the spots in the order a player
    # meets them on the way and then the end point.
    # It rides below the line of sight, between the camera and the boat, so it is seen from above, though at a
    # low angle: the arrow's fin shows its heading when the flat arrow is seen nearly edge-on.
    pointer = obj("Pointer", [0, -0.62, 4.2], scale=0.42, comps=mesh("arrow") + [
        {"type": "PointerScript", "_pos": [f"/FishingSpots/Spot{i + 1}" for i in visiting_order(spot_places, (0, 0))] + ["/EndStation"]},
    ])

    sound = obj("SoundManager", comps=[
        {"type": "SoundManager", "boatHorn": "horn", "gameOver": "gameover", "blast": "blast", "coinHit": "coin",
         "bgEnvironment": "./Ambience", "CoinHit": "./CoinHit"},
    ], children=[
        obj("Ambience", comps=[{"type": "AudioSource", "clip": "ambience", "loop": True, "playOnAwake": True, "volume": 0.6}]),
        obj("CoinHit", comps=[{"type": "AudioSource"}]),
    ])

    return {
        "comment": "Level 1: fish the spots near the start, where sharks roam, then bring the catch to the dock. "
                   "Generated by tools/make_level1.py.",
        "objects": [
            {"prefab": "GameManager"},
            obj("Directional Light", rot=[45, 30, 0], comps=[{"type": "Light", "intensity": 1.0}]),
            obj("Environment", comps=[{"type": "RenderEnvironment", "fog": True, "fogStart": 120, "fogEnd": 520}]),
            obj("MainCamera", [0, 6, -10], tag="MainCamera", comps=[
                {"type": "Camera", "fieldOfView": 34, "nearClipPlane": 0.3, "farClipPlane": 800},
                # Switched on by the level once the chosen boat is active.
                {"type": "CameraSmoothFollowWithRotation", "enabled": False},
                {"type": "AudioSource"},
            ], children=[pointer]),
            obj("Water", comps=[
                {"type": "BoxCollider", "size": [3000, 20, 3000], "center": [0, -10, 0]},
                {"type": "WaterSurface"},
                {"type": "SeaRenderer"},
            ]),
            {"prefab": "Ships"},
            end,
            start,
            obj("FishingSpots", children=spots),
            obj("LevelManager", comps=[{"type": "LevelManager", "Ships": [f"/Ships/Boat{i}" for i in range(len(BOATS))],
                                        "GreenBar": "/Canvas/CatchPlate/GreenBarTrack/GreenBar",
                                        "TargetFishCollection": target, "LevelTime": 150}]),
            obj("Fishing_Operation", comps=[{"type": "Fishing_Operation", "Ran_MIN": 1, "Ran_MAX": 6}]),
            sound,
            *sharks,
            # Templates the boat copies where it crashes or reaches a spot; kept switched off here, as a burst
            # plays when it starts and then removes itself.
            obj("Effects", children=[
                {"prefab": "CrashEffect", "active": False},
                {"prefab": "SpotCelebration", "active": False},
            ]),
            beacon,
            obj("Buoys", children=buoys),
            obj("Scenery", comps=[{"type": "CombineChildren"}], children=scenery),
            *[obj(name, comps=[{"type": "CombineChildren"}], children=kids) for name, kids in coasts.items()],
            {"prefab": "HUD", "children": hud_level_parts(target)},
        ],
    }


def main():
    for i in range(len(BOATS)):
        write(f"assets/prefabs/Boat{i}.json", boat_prefab(i))
    write("assets/prefabs/NetRig.json", net_rig())
    write("assets/prefabs/Ships.json", ships_prefab())
    for panel in (pause_panel(), complete_panel(), fail_panel(), catch_plate()):
        write(f"assets/prefabs/{panel['name']}.json", panel)
    write("assets/prefabs/HUD.json", anchor_arrows(hud_prefab()))
    write("assets/scenes/Level1.json", level1())


if __name__ == "__main__":
    main()
