"""The levels, assets/scenes/LevelN.json. Object names follow the scene conventions: an object a field refers
to is named like the field, a button by the click name it passes. Scenery is laid out in single-material pieces
so the mesh combiner merges it."""
import math, random

from .common import *
from .prefabs import BOATS, hud_level_parts
from .radar import MINIMAP_LAYER, mark_near_route, tracked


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


# ---------------------------------------------------------------- one function per kind of thing on the water

def obstacle(o):
    """Every object the boat must not touch is made through here: tagged "Obstacle" (a contact ends the run)."""
    return {"name": o["name"], "tag": "Obstacle", **{k: v for k, v in o.items() if k not in ("name", "tag")}}


def fishing_spot(number, x, z):
    """A fishing spot: a trigger volume tagged "Fuel" with a ring of floats and a tall flag."""
    return obj(f"Spot{number}", [x, 0, z], tag="Fuel", comps=[
        {"type": "SphereCollider", "isTrigger": True, "radius": 4.0, "center": [0, 0, 0]}, tracked("Spot"),
    ], children=[
        obj("Marker", comps=mesh("fishspot") + [{"type": "StarRotation", "x_rot": 0, "y_rot": 12, "z_rot": 0}]),
    ])


# The end point's trigger: the berth a boat comes to rest in, wide enough for the broadest boat with room to
# spare; its length runs along the station's forward axis, the dock at its left side.
BERTH = (8, 14)
DOCK_X = -6.5


def end_station(x, z, heading=None):
    """The end point: a dock where a boat with its catch comes to rest, people waiting on it."""
    return obj("EndStation", [x, 0, z], None if heading is None else [0, heading, 0], comps=[
        {"type": "BoxCollider", "isTrigger": True, "size": [BERTH[0], 6, BERTH[1]]}, tracked("EndPoint"),
    ], children=[
        obj("Dock", [DOCK_X, 0, 0], comps=mesh("dock") + [{"type": "BoxCollider", "size": [3.4, 6, 14], "center": [0, 0.5, 0]}]),
        {"prefab": "DockCharacter", "name": "Harbourmaster", "position": [-6.0, 1.35, 3.0], "rotation": [0, 90, 0],
         "components": [{"type": "CharacterAnimSelector", "idle": True, "tidle": True, "yelling": True, "tyelling": True}]},
        {"prefab": "DockCharacterGreen", "name": "Fishmonger", "position": [-5.8, 1.35, -2.5], "rotation": [0, 120, 0],
         "components": [{"type": "CharacterAnimSelector", "dancing": True, "tdancing": True}]},
    ])


# Where the run starts: a jetty at the boat's left with people and the radio (the boat starts at the origin).
START_JETTY = (-7, 2)


def start_jetty():
    return obj("StartJetty", [START_JETTY[0], 0, START_JETTY[1]], children=[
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


def buoy(i, x, z):
    """A channel buoy swinging on the swell."""
    return obj(f"Buoy{i}", [x, 0, z], children=[
        obj("Float", comps=mesh("buoy") + [{"type": "MoverRotator", "isMovable": True, "moveSpeed": 0.6 + 0.1 * (i % 3),
                                            "endPos": "../SwingEnd"}]),
        obj("SwingEnd", [0.25, 0.35, 0]),
    ])


# ---------------------------------------------------------------- the parts every level scene holds

def sharks(count, centre, radius, turn_rate, template_at):
    """The spawner copies the template over the sharks' fixed rectangle of the sea; all of them (and the
    template, which swims too) chase a point that circles the water there."""
    return [
        obj("SharkTargets", [centre[0], 0, centre[1]], comps=[{"type": "StarRotation", "x_rot": 0, "y_rot": turn_rate, "z_rot": 0}], children=[
            obj("SharkTarget", [0, 0, radius]),
        ]),
        {"prefab": "Shark", "name": "SharkTemplate", "position": [template_at[0], 0, template_at[1]],
         "components": [{"type": "Enemy_Shark_Attack", "target": "/SharkTargets/SharkTarget"}, tracked("Shark")]},
        obj("SharkSpawner", comps=[{"type": "spwan_enemy_shark", "enemy_shark": "/SharkTemplate", "SharksToGenerate": count}]),
    ]


def main_camera(spot_places):
    # The pointer above the view: it faces the first live target of its list, the spots in the order a player
    # meets them on the way and then the end point.
    # It rides below the line of sight, between the camera and the boat, so it is seen from above, though at a
    # low angle: the arrow's fin shows its heading when the flat arrow is seen nearly edge-on.
    pointer = obj("Pointer", [0, -0.62, 4.2], scale=0.42, comps=mesh("arrow") + [
        {"type": "PointerScript", "_pos": [f"/FishingSpots/Spot{i + 1}" for i in visiting_order(spot_places, (0, 0))] + ["/EndStation"]},
    ])
    return obj("MainCamera", [0, 6, -10], tag="MainCamera", comps=[
        {"type": "Camera", "fieldOfView": 34, "nearClipPlane": 0.3, "farClipPlane": 800},
        # Switched on by the level once the chosen boat is active.
        {"type": "CameraSmoothFollowWithRotation", "enabled": False},
        {"type": "AudioSource"},
    ], children=[pointer])


def water(waves=None, sea=None):
    return obj("Water", comps=[
        {"type": "BoxCollider", "size": [3000, 20, 3000], "center": [0, -10, 0]},
        dict({"type": "WaterSurface"}, **(waves or {})),
        # The radar's mini-map leaves the sea's layer out.
        dict({"type": "SeaRenderer", "layer": MINIMAP_LAYER}, **(sea or {})),
    ])


def level_manager(target, seconds):
    return obj("LevelManager", comps=[{"type": "LevelManager", "Ships": [f"/Ships/Boat{i}" for i in range(len(BOATS))],
                                       "GreenBar": "/Canvas/CatchPlate/GreenBarTrack/GreenBar",
                                       "TargetFishCollection": target, "LevelTime": seconds}])


def fishing_operation():
    return obj("Fishing_Operation", comps=[{"type": "Fishing_Operation", "Ran_MIN": 1, "Ran_MAX": 6}])


def sound_manager():
    return obj("SoundManager", comps=[
        {"type": "SoundManager", "boatHorn": "horn", "gameOver": "gameover", "blast": "blast", "coinHit": "coin",
         "bgEnvironment": "./Ambience", "CoinHit": "./CoinHit"},
    ], children=[
        obj("Ambience", comps=[{"type": "AudioSource", "clip": "ambience", "loop": True, "playOnAwake": True, "volume": 0.6}]),
        obj("CoinHit", comps=[{"type": "AudioSource"}]),
    ])


def effects():
    # Templates the boat copies where it crashes or reaches a spot; kept switched off here, as a burst
    # plays when it starts and then removes itself.
    return obj("Effects", children=[
        {"prefab": "CrashEffect", "active": False},
        {"prefab": "SpotCelebration", "active": False},
    ])


def beacon(x, z):
    """A small lighthouse with its turning lamp."""
    return obstacle(obj("Beacon", [x, 0, z], comps=[{"type": "SphereCollider", "radius": 3.2, "center": [0, -0.5, 0]}], children=[
        obj("Tower", comps=mesh("beacon")),
        obj("Lamp", [0, 9.05, 0], comps=mesh("beaconlamp") + [{"type": "StarRotation", "x_rot": 0, "y_rot": 90, "z_rot": 0}]),
    ]))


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
        scenery.append(obstacle(obj(f"Rock{i}", [x, 0, z], [0, yaw, 0], [s, s, s],
                                    comps=mesh("rock") + [{"type": "SphereCollider", "radius": 1.7, "center": [0, 0.3, 0]}])))
    for i, (x, z) in enumerate([(-30, 95), (34, 170), (-18, 250)]):
        scenery.append(obj(f"Reef{i}", [x, 0, z], [0, rng.uniform(0, 360), 0], comps=mesh("reef")))
    island = ["Sand", "Grass", "WoodDark", "Leaf", "Rock"]
    islands = [("Island0", (-95, 130), 20, 1.0), ("Island1", (120, 60), 140, 1.0), ("Island2", (75, 300), 250, 1.4)]
    for name, (x, z), yaw, s in islands:
        scenery.append(obstacle(pieces("island", island, name, [x, 0, z], yaw, s,
                                       [{"type": "SphereCollider", "radius": 12 * s, "center": [0, -3 * s, 0]}])))
        rocks.append((x, z, 12 * s))
    coast = ["Sand", "Rock", "Grass", "Leaf"]
    # A closed ring of cliffs, beaches facing in, keeps the boat in the play area (and on the water volume).
    coast_wall = [{"type": "BoxCollider", "size": [40, 12, 22], "center": [0, 3, 2]}]
    # Each side is combined on its own, so the sides behind the camera are left out of the picture as a whole.
    coasts = {"CoastNorth": [], "CoastSouth": [], "CoastWest": [], "CoastEast": []}
    for i in range(9):
        x = -240 + i * 60
        coasts["CoastNorth"].append(obstacle(pieces("coast", coast, f"North{i}", [x, 0, 420 + (i % 3) * 4], 0, 1.5, coast_wall)))
        coasts["CoastSouth"].append(obstacle(pieces("coast", coast, f"South{i}", [x, 0, -160 - (i % 2) * 4], 180, 1.5, coast_wall)))
    for i in range(10):
        z = -130 + i * 60
        coasts["CoastWest"].append(obstacle(pieces("coast", coast, f"West{i}", [-270, 0, z], 270, 1.5, coast_wall)))
        coasts["CoastEast"].append(obstacle(pieces("coast", coast, f"East{i}", [270, 0, z], 90, 1.5, coast_wall)))

    for (x, z) in spot_places:
        for (rx, rz, rr) in rocks:
            assert math.hypot(x - rx, z - rz) > rr + 7, f"spot {(x, z)} too near a rock at {(rx, rz)}"
    spots = [fishing_spot(i + 1, x, z) for i, (x, z) in enumerate(spot_places)]

    end = end_station(-10, 182)
    start = start_jetty()

    # Decorations: a lighthouse with its turning lamp, channel buoys swinging on the swell.
    lighthouse = beacon(47, 76)
    buoys = [buoy(i, x, z) for i, (x, z) in enumerate([(-8, 20), (8, 46), (-6, 80), (6, 128), (-10, 150), (8, 168)])]
    # The radar shows the obstacles a player steers round on the way, not every rock of the coast.
    mark_near_route(scenery + [lighthouse], [(0, 0)] + [spot_places[i] for i in visiting_order(spot_places, (0, 0))] + [(-10, 182)])

    return {
        "comment": "Level 1: fish the spots near the start, where sharks roam, then bring the catch to the dock. "
                   "Generated by tools/make_scenes.py.",
        "objects": [
            {"prefab": "GameManager"},
            obj("Directional Light", rot=[45, 30, 0], comps=[{"type": "Light", "intensity": 1.0}]),
            obj("Environment", comps=[{"type": "RenderEnvironment", "fog": True, "fogStart": 120, "fogEnd": 520}]),
            main_camera(spot_places),
            water(),
            {"prefab": "Ships"},
            end,
            start,
            obj("FishingSpots", children=spots),
            level_manager(target, 150),
            fishing_operation(),
            sound_manager(),
            *sharks(5, (20, 10), 30, 9, (30, 25)),
            effects(),
            lighthouse,
            obj("Buoys", children=buoys),
            obj("Scenery", comps=[{"type": "CombineChildren"}], children=scenery),
            *[obj(name, comps=[{"type": "CombineChildren"}], children=kids) for name, kids in coasts.items()],
            {"prefab": "HUD", "children": hud_level_parts(target)},
        ],
    }




# ---------------------------------------------------------------- levels from their descriptions

def sphere(radius, y=0.0):
    return {"type": "SphereCollider", "radius": radius, "center": [0, y, 0]}


def box(size, centre):
    return {"type": "BoxCollider", "size": list(size), "center": list(centre)}


# What each scenery model is made of (its sub-meshes, or one mesh), its colliders (model space, before the
# piece's scale), and whether it only turns in quarter turns (box colliders stay aligned with the world, as
# the level's checks and a route planner read them).
MODELS = {
    "rock": dict(mesh="rock", colliders=[sphere(1.7, 0.3)]),
    "reef": dict(mesh="reef", colliders=[box((13, 3, 9), (0, -0.5, 0))], square=True),
    "island": dict(materials=["Sand", "Grass", "WoodDark", "Leaf", "Rock"], colliders=[sphere(12, -3)]),
    "seastack": dict(materials=["Rock", "Grass"], colliders=[sphere(4.2, 1)]),
    "lighthouse": dict(materials=["Rock", "Paint_White", "Hull_Red", "Paint_Black", "Metal", "Paint_White", "Hull_Yellow",
                                  "WoodDark", "Glass"], colliders=[sphere(5.0, 0)]),
    "cliffarch": dict(materials=["Rock", "Grass"], colliders=[box((7, 16, 8), (-9.5, 3, 0)), box((7, 16, 8), (9.5, 3, 0))],
                      square=True),
    "quay": dict(materials=["Stone", "Concrete", "Paint_Black", "Rubber", "Metal"], colliders=[box((20, 8, 8), (0, -2, 0))],
                 square=True),
    "breakwater": dict(materials=["Stone", "Concrete"], colliders=[box((20, 6, 6), (0, -1.5, 0))], square=True),
    "freighter": dict(materials=["Hull_Black", "Hull_Red", "Hull_Blue", "Hull_Orange", "Hull_Green", "Paint_White", "Glass", "Metal"],
                      colliders=[box((9, 12, 40), (0, -1, 0))], square=True),
    "coast": dict(materials=["Sand", "Rock", "Grass", "Leaf"], colliders=[box((40, 12, 22), (0, 3, 2))], square=True),
    # Land and buildings behind a quay: never reached by a boat, so no colliders.
    "apron": dict(materials=["Concrete", "Hull_Yellow", "Metal"], colliders=[], square=True),
    "warehouse": dict(materials=["Wall_Cream", "Roof_Grey", "Hull_Blue", "Glass", "Hull_Red"], colliders=[]),
    "crane": dict(materials=["Hull_Yellow", "Paint_Black", "Hull_Orange", "Glass", "Metal", "Hull_Red"], colliders=[]),
}
for _m in MODELS.values():  # a model's sub-meshes each once, in order
    if "materials" in _m:
        _m["materials"] = list(dict.fromkeys(_m["materials"]))


def turn(yaw, x, z):
    """A model-space offset (x, z) turned by yaw degrees about the vertical (+z turns toward +x)."""
    a = math.radians(yaw)
    return (x * math.cos(a) + z * math.sin(a), -x * math.sin(a) + z * math.cos(a))


def footprints(model, x, z, yaw, scale):
    """What the piece's colliders cover seen from above: ("circle", cx, cz, r) or ("rect", x0, z0, x1, z1)."""
    out = []
    for c in MODELS[model]["colliders"]:
        dx, dz = turn(yaw, c["center"][0] * scale, c["center"][2] * scale)
        if c["type"] == "SphereCollider":
            out.append(("circle", x + dx, z + dz, c["radius"] * scale))
        else:
            assert round(yaw) % 90 == 0, f"{model} turns in quarter turns only (yaw {yaw})"
            sx, sz = c["size"][0] * scale * 0.5, c["size"][2] * scale * 0.5
            if round(yaw) % 180 == 90:
                sx, sz = sz, sx
            out.append(("rect", x + dx - sx, z + dz - sz, x + dx + sx, z + dz + sz))
    return out


def distance_to(shape, px, pz):
    """From a point to the nearest part of a footprint (0 inside)."""
    if shape[0] == "circle":
        return max(0.0, math.hypot(px - shape[1], pz - shape[2]) - shape[3])
    _, x0, z0, x1, z1 = shape
    return math.hypot(max(x0 - px, 0, px - x1), max(z0 - pz, 0, pz - z1))


def gap_between(a, b):
    """The least water between two footprints."""
    if a[0] == "rect" and b[0] == "rect":
        return math.hypot(max(a[1] - b[3], 0, b[1] - a[3]), max(a[2] - b[4], 0, b[2] - a[4]))
    if a[0] == "rect":
        a, b = b, a
    return max(0.0, distance_to(b, a[1], a[2]) - a[3]) if b[0] == "rect" else \
        max(0.0, math.hypot(a[1] - b[1], a[2] - b[2]) - a[3] - b[3])


def piece(model, name, x, z, yaw=0, scale=1.0, y=0.0, solid=True):
    """One piece of scenery; solid pieces (with colliders) are obstacles."""
    m = MODELS[model]
    colliders = [dict(c, center=list(c["center"])) for c in m["colliders"]] or None
    if "mesh" in m:
        o = obj(name, [x, y, z], [0, yaw, 0], scale if scale != 1.0 else None, comps=mesh(m["mesh"]) + (colliders or []))
    else:
        o = pieces(model, m["materials"], name, [x, y, z], yaw, scale, colliders)
    return obstacle(o) if solid and colliders else o


SPAWN_AREA = (-30, 70, -40, 50)  # where the sharks are made: x0, x1, z0, z1, fixed by the game's rules
SPOT_CLEAR = 10.0  # m of open water from a spot's centre to the nearest obstacle
BOAT_CLEAR = 4.0  # m a route keeps off everything: the first boat's half length and a margin
HAUL_SECONDS = 12.0  # slowing into a spot, the 5 s haul and getting under way again, for a careful player
CAREFUL_SPEED = 9.0  # m/s a careful player holds with the first boat (18 m/s flat out), turns included
TIME_MARGIN = 1.25  # the time allowed over that estimate


def haul_counts(target):
    """How many hauls of 1 to 5 kg (each as likely) land the target with 95 and with 99.9 percent certainty."""
    dist, k, found = {0: 1.0}, 0, {}
    while len(found) < 2:
        k += 1
        nxt = {}
        for total, p in dist.items():
            for kg in range(1, 6):
                nxt[total + kg] = nxt.get(total + kg, 0.0) + p / 5
        dist = nxt
        sure = sum(p for total, p in dist.items() if total >= target)
        for q in (0.95, 0.999):
            if q not in found and sure >= q:
                found[q] = k
    return found[0.95], found[0.999]


class Grid:
    """Open water on a 2 m grid, everything solid grown by BOAT_CLEAR: the way a boat can go."""
    CELL = 2.0

    def __init__(self, bounds, shapes):
        self.x0, self.x1, self.z0, self.z1 = bounds
        self.nx = int((self.x1 - self.x0) / self.CELL) + 1
        self.nz = int((self.z1 - self.z0) / self.CELL) + 1
        self.free = bytearray(b"\x01") * (self.nx * self.nz)
        for shape in shapes:  # each shape marks the cells within reach of it
            if shape[0] == "circle":
                lo, hi = (shape[1] - shape[3], shape[2] - shape[3]), (shape[1] + shape[3], shape[2] + shape[3])
            else:
                lo, hi = (shape[1], shape[2]), (shape[3], shape[4])
            ix0, iz0 = self.cell(lo[0] - BOAT_CLEAR - self.CELL, lo[1] - BOAT_CLEAR - self.CELL)
            ix1, iz1 = self.cell(hi[0] + BOAT_CLEAR + self.CELL, hi[1] + BOAT_CLEAR + self.CELL)
            for ix in range(max(ix0, 0), min(ix1, self.nx - 1) + 1):
                for iz in range(max(iz0, 0), min(iz1, self.nz - 1) + 1):
                    if self.free[ix * self.nz + iz] and distance_to(shape, *self.point(ix, iz)) <= BOAT_CLEAR:
                        self.free[ix * self.nz + iz] = 0

    def point(self, ix, iz):
        return self.x0 + ix * self.CELL, self.z0 + iz * self.CELL

    def cell(self, x, z):
        return int(round((x - self.x0) / self.CELL)), int(round((z - self.z0) / self.CELL))

    def open_at(self, x, z):
        ix, iz = self.cell(x, z)
        return 0 <= ix < self.nx and 0 <= iz < self.nz and self.free[ix * self.nz + iz]

    def way(self, a, b):
        """Length of the shortest way from a to b over open water, None when there is none."""
        import heapq
        start, goal = self.cell(*a), self.cell(*b)
        assert self.open_at(*a), f"{a} is not open water"
        assert self.open_at(*b), f"{b} is not open water"
        best = {start: 0.0}
        todo = [(math.hypot(goal[0] - start[0], goal[1] - start[1]), 0.0, start)]
        steps = [(dx, dz, math.hypot(dx, dz)) for dx in (-1, 0, 1) for dz in (-1, 0, 1) if dx or dz]
        while todo:
            _, d, (ix, iz) = heapq.heappop(todo)
            if (ix, iz) == goal:
                return d * self.CELL
            if d > best.get((ix, iz), 1e18):
                continue
            for dx, dz, w in steps:
                jx, jz = ix + dx, iz + dz
                if 0 <= jx < self.nx and 0 <= jz < self.nz and self.free[jx * self.nz + jz]:
                    nd = d + w
                    if nd < best.get((jx, jz), 1e18):
                        best[(jx, jz)] = nd
                        heapq.heappush(todo, (nd + math.hypot(goal[0] - jx, goal[1] - jz), nd, (jx, jz)))
        return None


def shore(bounds, sides):
    """The closed ring round the play area, one combined group per side: coast (beach and cliffs facing in)
    or a harbour quay with paved land behind. Returns the groups and their pieces' footprints."""
    x0, x1, z0, z1 = bounds
    groups, shapes, land = {}, [], []
    frames = {  # where a side runs, and the yaw that turns a piece's sea face (-z) inward
        "north": (lambda t: (t, z1), 0, (x0 - 30, x1 + 30)),
        "south": (lambda t: (t, z0), 180, (x0 - 30, x1 + 30)),
        "west": (lambda t: (x0, t), 270, (z0, z1)),
        "east": (lambda t: (x1, t), 90, (z0, z1)),
    }
    for side, (at, yaw, (t0, t1)) in frames.items():
        model = sides[side]
        tile, scale = (60, 1.5) if model == "coast" else (20, 1.0)
        count = int(math.ceil((t1 - t0) / tile)) + 1
        kids = []
        for i in range(count):
            t = t0 + i * tile
            bx, bz = at(t)
            jx, jz = turn(yaw, 0, (i % 3) * 4 if model == "coast" else 0)  # coast pieces stagger a little
            name = f"{side.capitalize()}{i}"
            kids.append(piece(model, name, bx + jx, bz + jz, yaw, scale))
            shapes += footprints(model, bx + jx, bz + jz, yaw, scale)
            if model == "quay":
                ax, az = turn(yaw, 0, 16)
                land.append(piece("apron", f"{name}Apron", bx + ax, bz + az, yaw))
                # Sheds and cranes along the quay, the cranes at the edge with their jibs over the water.
                if i % 4 == 1:
                    wx, wz = turn(yaw, 0, 18)
                    land.append(piece("warehouse", f"{name}Shed", bx + wx, bz + wz, yaw, y=2))
                elif i % 4 == 3:
                    cx, cz = turn(yaw, 0, 2)
                    land.append(piece("crane", f"{name}Crane", bx + cx, bz + cz, yaw, y=2))
        groups[f"Shore{side.capitalize()}"] = kids
    if land:
        groups["Quayside"] = land
    return groups, shapes


def channel(end):
    """The end point's approach: two walls along the last stretch into the berth, `channel` metres apart.
    Returns the pieces, their footprints and the mouth, where the run-in starts."""
    ex, ez = end["at"]
    heading, width, wall = end["heading"], end["channel"], end["wall"]
    back = BERTH[1] * 0.5  # the walls end where the berth begins
    kids, shapes = [], []

    def place(model, name, lx, lz, yaw, scale=1.0):
        dx, dz = turn(heading, lx, lz)
        kids.append(piece(model, name, ex + dx, ez + dz, heading + yaw, scale))
        shapes.extend(footprints(model, ex + dx, ez + dz, heading + yaw, scale))

    if wall == "rocks":
        count = int(math.ceil(end["length"] / 3.2))
        length = count * 3.2
        for side in (-1, 1):
            for i in range(count):
                place("rock", f"ChannelRock{'L' if side < 0 else 'R'}{i}", side * (width * 0.5 + 2.0), -back - 1.6 - i * 3.2,
                      (i * 47) % 360, 1.2)
    else:
        count = int(math.ceil(end["length"] / 20))
        length = count * 20
        half = {"breakwater": 3, "quay": 4}[wall]
        for side in (-1, 1):
            for i in range(count):
                # A quay's face (its -z) looks into the channel.
                place(wall, f"Channel{'L' if side < 0 else 'R'}{i}", side * (width * 0.5 + half), -back - 10 - i * 20,
                      270 if side < 0 else 90)
    mouth = turn(heading, 0, -back - length - 12)
    return kids, shapes, (ex + mouth[0], ez + mouth[1]), length


def scatter(field, keep_clear, placed, prefix):
    """A field of one model over its rectangle, each try kept only where it is clear of what must stay open
    and of the pieces already placed."""
    rng = random.Random(field["seed"])
    x0, x1, z0, z1 = field["area"]
    square = MODELS[field["model"]].get("square", False)
    kids = []
    for k in range(field["count"]):
        x, z = rng.uniform(x0, x1), rng.uniform(z0, z1)
        scale = round(rng.uniform(*field["scale"]), 2)
        yaw = rng.choice((0, 90, 180, 270)) if square else round(rng.uniform(0, 360))
        shapes = footprints(field["model"], x, z, yaw, scale)
        if not all(keep_clear(s) for s in shapes):
            continue
        if any(gap_between(s, t) < field["gap"] for s in shapes for _, others in placed for t in others):
            continue
        placed.append((f"{prefix}{k}", shapes))
        kids.append(piece(field["model"], f"{prefix}{k}", x, z, yaw, scale))
    return kids


def described_level(d):
    n = d["number"]
    ex, ez = d["end"]["at"]
    spot_places = d["spots"]
    decor = d.get("decor", {})
    placed = []  # (name, footprints) of every obstacle on the water
    scenery, beacons = [], []

    channel_kids, channel_shapes, mouth, channel_length = channel(d["end"])
    # What must stay open water: the berth with its approach and run-in, the start, the sharks' waters.
    hx, hz = turn(d["end"]["heading"], 1, 0)
    berth_zone = [(ex + a, ez + b) for a, b in [turn(d["end"]["heading"], lx, lz)
                                                for lx in (-d["end"]["channel"] * 0.5 - 12, d["end"]["channel"] * 0.5 + 12)
                                                for lz in (BERTH[1] * 0.5 + 12, -BERTH[1] * 0.5 - channel_length - 40)]]
    bx0, bx1 = min(p[0] for p in berth_zone), max(p[0] for p in berth_zone)
    bz0, bz1 = min(p[1] for p in berth_zone), max(p[1] for p in berth_zone)
    sx0, sx1, sz0, sz1 = SPAWN_AREA
    open_zones = [("rect", bx0, bz0, bx1, bz1), ("rect", sx0 - 4, sz0 - 4, sx1 + 4, sz1 + 4), ("circle", 0, 0, 14)]

    # The straight way from the start round the spots (in the order the pointer shows them) to the end point's
    # approach stays open this wide on either side, so fields never close the direct line from one to the next.
    order = visiting_order(spot_places, (0, 0))
    way = [(0, 0)] + [spot_places[i] for i in order] + [mouth]
    lane = []
    for (ax, az), (bx, bz) in zip(way, way[1:]):
        steps = max(1, int(math.hypot(bx - ax, bz - az) / 2))
        lane += [(ax + (bx - ax) * k / steps, az + (bz - az) * k / steps) for k in range(steps + 1)]

    def keep_clear(shape):
        if any(gap_between(shape, z) <= 0 for z in open_zones):
            return False
        if any(distance_to(shape, x, z) < d["lane"] for x, z in lane):
            return False
        return all(distance_to(shape, x, z) >= SPOT_CLEAR + 2 for x, z in spot_places) and \
            all(distance_to(shape, x, z) > 4 for x, z in decor.get("buoys", []))

    for i, p in enumerate(d.get("pieces", [])):
        model, x, z, yaw = p[:4]
        scale = p[4] if len(p) > 4 else 1.0
        shapes = footprints(model, x, z, yaw, scale)
        for s in shapes:
            assert all(gap_between(s, zn) > 0 for zn in open_zones), f"Level{n}: {model} at {(x, z)} in water that must stay open"
        placed.append((f"{model}{i}", shapes))
        if model == "lighthouse":
            lh = piece(model, f"Lighthouse{i}", x, z, yaw, scale)
            lh["children"].append(obj("Lamp", [0, 17.2, 0], scale=1.6, comps=mesh("beaconlamp") + [
                {"type": "StarRotation", "x_rot": 0, "y_rot": 90, "z_rot": 0}]))
            beacons.append(lh)
        else:
            scenery.append(piece(model, f"{model.capitalize()}{i}", x, z, yaw, scale))
    for f, field in enumerate(d.get("fields", [])):
        scenery += scatter(field, keep_clear, placed, f"{field['model'].capitalize()}F{f}_")
    if "beacon" in decor:
        x, z = decor["beacon"]
        beacons.append(beacon(x, z))
        placed.append(("Beacon", [("circle", x, z, 3.2)]))
    # The radar shows the obstacles by the way round the spots, not the shore's pieces or the channel's walls.
    mark_near_route(scenery + beacons, way)

    shore_groups, shore_shapes = shore(d["bounds"], d["shore"])
    obstacles = [s for _, shapes in placed for s in shapes] + channel_shapes + shore_shapes
    jetty = ("rect", START_JETTY[0] - 1.7, START_JETTY[1] - 7, START_JETTY[0] + 1.7, START_JETTY[1] + 7)
    corners = [turn(d["end"]["heading"], DOCK_X + sx * 1.7, sz * 7) for sx in (-1, 1) for sz in (-1, 1)]
    xs, zs = [ex + a for a, _ in corners], [ez + b for _, b in corners]
    dock = [("rect", min(xs), min(zs), max(xs), max(zs))]  # the berth's own pier

    # The level's own checks.
    for x, z in spot_places:
        for s in obstacles + dock:
            assert distance_to(s, x, z) >= SPOT_CLEAR, f"Level{n}: spot {(x, z)} too near an obstacle {s}"
    # No spot on the end point's approach: a boat lining up for the run-in would sail into it and drop anchor.
    approach = [turn(d["end"]["heading"], lx, lz) for lx in (-d["end"]["channel"] * 0.5 - 6, d["end"]["channel"] * 0.5 + 6)
                for lz in (BERTH[1] * 0.5, -BERTH[1] * 0.5 - channel_length - 40)]
    ax0, ax1 = ex + min(p[0] for p in approach), ex + max(p[0] for p in approach)
    az0, az1 = ez + min(p[1] for p in approach), ez + max(p[1] for p in approach)
    for x, z in spot_places:
        assert not (ax0 < x < ax1 and az0 < z < az1), f"Level{n}: spot {(x, z)} on the end point's approach"
    for i, a in enumerate(spot_places):
        for b in spot_places[i + 1:]:
            assert math.hypot(a[0] - b[0], a[1] - b[1]) >= 20, f"Level{n}: spots {a} and {b} too close"
    for s in obstacles:
        assert gap_between(s, ("rect", sx0, sz0, sx1, sz1)) > 0, f"Level{n}: an obstacle {s} in the sharks' waters"
    x0, x1, z0, z1 = d["bounds"]
    assert x0 < sx0 - 30 and x1 > sx1 + 30 and z0 < sz0 - 30, f"Level{n}: the shore cuts into the sharks' waters"
    grid = Grid(d["bounds"], obstacles + dock + [jetty])
    for x in range(sx0, sx1 + 1, 10):
        for z in range(sz0, sz1 + 1, 10):
            assert all(distance_to(s, x, z) > 0 for s in obstacles), f"Level{n}: sharks' waters blocked at {(x, z)}"
    hauls95, hauls_sure = haul_counts(d["target"])
    assert len(spot_places) >= hauls_sure, f"Level{n}: {len(spot_places)} spots may not land {d['target']} kg"
    legs, at = [], (0, 0)
    for i in order:
        leg = grid.way(at, spot_places[i])
        assert leg is not None, f"Level{n}: no way from {at} to the spot at {spot_places[i]}"
        legs.append(leg)
        at = spot_places[i]
    to_mouth = [grid.way(spot_places[i], mouth) for i in order]
    assert all(w is not None for w in to_mouth), f"Level{n}: the end point's approach at {mouth} cannot be reached"
    # The run-in from the mouth into the berth is straight and open.
    for k in range(21):
        px, pz = mouth[0] + (ex - mouth[0]) * k / 20, mouth[1] + (ez - mouth[1]) * k / 20
        assert all(distance_to(s, px, pz) > BOAT_CLEAR * 0.75 for s in obstacles), f"Level{n}: the run-in is blocked at {(px, pz)}"
    run_in = math.hypot(ex - mouth[0], ez - mouth[1])
    # Fair time: the way round the spots a careful player needs (95 of 100 runs), then to the end point.
    route = sum(legs[:hauls95]) + to_mouth[hauls95 - 1] + run_in
    estimate = route / CAREFUL_SPEED + hauls95 * HAUL_SECONDS
    assert d["time"] >= TIME_MARGIN * estimate, f"Level{n}: {d['time']} s is not enough (estimate {estimate:.0f} s)"
    stats = dict(number=n, place=d["place"], time=d["time"], target=d["target"], spots=len(spot_places), sharks=d["sharks"],
                 obstacles=len(placed) + len(channel_kids), channel=d["end"]["channel"], lane=d["lane"],
                 spacing=sum(legs) / len(legs), route=route, estimate=estimate)

    spots = [fishing_spot(i + 1, x, z) for i, (x, z) in enumerate(spot_places)]
    look = d["look"]
    (pitch, yaw, sun_colour, strength) = look["sun"]
    fog_colour, fog_start, fog_end = look["fog"]
    if "fog" in d:
        fog_start, fog_end = d["fog"]
    centre, radius, rate = d["shark_circle"]
    buoys = [buoy(i, x, z) for i, (x, z) in enumerate(decor.get("buoys", []))]
    for x, z in decor.get("buoys", []):
        assert all(distance_to(s, x, z) > 3 for s in obstacles), f"Level{n}: buoy {(x, z)} on an obstacle"

    scene = {
        "comment": f"Level {n}, {d['place']}: {d['story']} Generated by tools/make_scenes.py from "
                   "tools/scenegen/level_descriptions.py.",
        "objects": [
            {"prefab": "GameManager"},
            obj("Directional Light", rot=[pitch, yaw, 0], comps=[{"type": "Light", "color": list(sun_colour), "intensity": strength}]),
            obj("Environment", comps=[{"type": "RenderEnvironment", "skyTop": list(look["sky"][0]), "skyHorizon": list(look["sky"][1]),
                                       "fog": True, "fogColor": list(fog_colour), "fogStart": fog_start, "fogEnd": fog_end,
                                       "ambient": list(look["ambient"])}]),
            main_camera(spot_places),
            water(d["waves"], {"deepColor": list(look["sea"][0]), "shallowColor": list(look["sea"][1])}),
            {"prefab": "Ships"},
            end_station(ex, ez, d["end"]["heading"] or None),
            start_jetty(),
            obj("FishingSpots", children=spots),
            level_manager(d["target"], d["time"]),
            fishing_operation(),
            sound_manager(),
            *sharks(d["sharks"], centre, radius, rate, (centre[0] + 10, centre[1] + 15)),
            effects(),
            *beacons,
            obj("Buoys", children=buoys),
            obj("Scenery", comps=[{"type": "CombineChildren"}], children=scenery),
            obj("Channel", comps=[{"type": "CombineChildren"}], children=channel_kids),
            *[obj(name, comps=[{"type": "CombineChildren"}], children=kids) for name, kids in shore_groups.items()],
            {"prefab": "HUD", "children": hud_level_parts(d["target"])},
        ],
    }
    return scene, stats


def check_difficulty(stats):
    """Each level asks more than the one before: a larger target, more time, at least as many sharks and
    obstacles, spots at least as far apart, an approach no wider."""
    for a, b in zip(stats, stats[1:]):
        where = f"Level{b['number']} after Level{a['number']}"
        assert b["target"] > a["target"], f"{where}: the target must rise"
        assert b["time"] > a["time"], f"{where}: the time allowed must rise"
        assert b["sharks"] >= a["sharks"], f"{where}: no fewer sharks"
        assert b["obstacles"] >= a["obstacles"], f"{where}: no fewer obstacles"
        assert b["channel"] <= a["channel"], f"{where}: the approach no wider"
        assert b["lane"] <= a["lane"], f"{where}: the open way between the spots no wider"
        assert b["spacing"] >= a["spacing"] * 0.98, f"{where}: the spots no closer together"


def layout_key(scene):
    """The obstacle layout of a scene: every obstacle's position, rounded to the metre."""
    found = []

    def walk(o):
        if o.get("tag") == "Obstacle" and "position" in o:
            found.append((round(o["position"][0]), round(o["position"][2])))
        for c in o.get("children", []):
            walk(c)
    for o in scene["objects"]:
        walk(o)
    return tuple(sorted(found))


def described_levels():
    from .level_descriptions import LEVELS
    built = [described_level(d) for d in LEVELS]
    check_difficulty([s for _, s in built])
    check_distinct_layouts([level1()] + [scene for scene, _ in built])
    return built


def check_distinct_layouts(scenes):
    seen = {}
    for number, scene in enumerate(scenes, 1):
        key = layout_key(scene)
        assert key not in seen, f"Level{number} has the obstacle layout of Level{seen.get(key)}"
        seen[key] = number


def write_all(out):
    write(out, "assets/scenes/Level1.json", level1())
    for scene, stats in described_levels():
        write(out, f"assets/scenes/Level{stats['number']}.json", scene)


if __name__ == "__main__":  # prints each level's figures: python3 -m scenegen.levels (from tools/)
    for _, st in described_levels():
        print("Level{number:<3} {place:24} time {time:4} target {target:3} spots {spots:3} sharks {sharks:3} "
              "obstacles {obstacles:4} channel {channel:3} spacing {spacing:5.1f} route {route:6.0f} estimate {estimate:5.0f}".format(**st))
