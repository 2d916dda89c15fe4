"""The levels, assets/scenes/LevelN.json. Object names follow the scene conventions: an object a field refers
to is named like the field, a button by the click name it passes. Scenery is laid out in single-material pieces
so the mesh combiner merges it."""
import math, random

from .common import *
from .prefabs import BOATS, hud_level_parts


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
                   "Generated by tools/make_scenes.py.",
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



def write_all(out):
    write(out, "assets/scenes/Level1.json", level1())
