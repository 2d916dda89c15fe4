"""The radar on the level's display, assets/prefabs/Radar.json: a round window on the mini-map (a top-down camera
that follows the boat and draws into the picture "MiniMap"), range rings, the compass card that turns with the
heading, the boat's mark in the centre, and the marker pictures the tracked objects' markers are copied from
("/Canvas/Radar/Markers/Spot", ".../Shark", ".../Obstacle", ".../EndPoint"). tracked(kind) is the component
that puts a level object on the radar with its kind's marker."""
import math

from .common import *

RADAR = 190  # the radar's rect: its rim, where a marker one radar radius away sits
WINDOW = 0.78  # the bezel's window as a fraction of its half-width (the bezel picture's own)
BEZEL = round(RADAR / WINDOW)
# On the left between the pause button and the wheel, a quarter of the screen's height plus a little from the top,
# which keeps it clear of both and of the message line on wide, small and tall screens alike.
ANCHOR = (0, 0.75)
CENTRE = (14 + BEZEL / 2, -90)
MARKER = 26
MARKERS = {"Spot": "marker_spot", "Shark": "marker_shark", "Obstacle": "marker_obstacle", "EndPoint": "marker_end"}
MINIMAP_LAYER = 4  # the sea's layer: the mini-map leaves it out and clears to the sea's colour instead
RANGE = 60  # world distance at the rim


def tracked(kind):
    """The component that shows a level object on the radar with the marker of its kind."""
    assert kind in MARKERS, kind
    return {"type": "BinnacleTrackedObjectScript", "radarMarkerImage": f"/Canvas/Radar/Markers/{kind}"}


def picture(name, sprite, size, color=(1, 1, 1, 1)):
    return ui(name, (size, size), comps=[image(sprite, color, raycast=False)])


def radar_prefab():
    templates = [picture(kind, sprite, MARKER) for kind, sprite in MARKERS.items()]
    templates.append(picture("Default", "marker_default", MARKER - 6))
    return obj("Radar", comps=[
        rect((RADAR, RADAR), CENTRE, ANCHOR),
        {"type": "BinnacleScript", "miniMapCamera": "./MiniMapCamera", "defaulMarkerImage": "./Markers/Default",
         "radarRadius": RANGE, "compassingObjects": ["./Compass"]},
    ], children=[
        # Drawn in this order: the dark face (what shows before the mini-map has drawn), the mini-map, the plate
        # whose round window cuts it to a disc, the rings, the compass card, the markers, the boat on top.
        picture("Face", "radar_face", RADAR + 4),
        picture("MiniMap", "MiniMap", RADAR + 6, (0.85, 0.92, 1.0, 1)),
        picture("Bezel", "radar_bezel", BEZEL),
        picture("Rings", "radar_rings", RADAR, (1, 1, 1, 0.45)),
        picture("Compass", "radar_compass", BEZEL),
        ui("__RadarLayer", None, stretch=True),
        picture("Boat", "radar_boat", 30),
        # The templates stay hidden under a switched-off holder; their copies are active and show in the layer.
        ui("Markers", None, stretch=True, active=False, children=templates),
        # Moved under the boat by the radar each frame; draws the islands and rocks into "MiniMap" over a flat sea.
        obj("MiniMapCamera", comps=[
            {"type": "Camera", "orthographic": True, "orthographicSize": RANGE, "nearClipPlane": 0.3,
             "farClipPlane": 60, "clear": "color", "backgroundColor": [0.13, 0.42, 0.60, 1],
             "cullingMask": -1 ^ (1 << MINIMAP_LAYER), "minPixelRadius": 3.5, "targetTexture": "MiniMap", "targetSize": 256},
        ]),
    ])


def write_all(out):
    write(out, "assets/prefabs/Radar.json", radar_prefab())


ROUTE_MARGIN = 22  # obstacles farther than this from the way through a level stay off the radar


def mark_near_route(objects, route, margin=ROUTE_MARGIN):
    """Puts the obstacle marker on each object of the list tagged "Obstacle" that stands within margin of the
    route; returns the list."""
    for o in objects:
        if o.get("tag") == "Obstacle" and "position" in o and near_route(o["position"][0], o["position"][2], route, margin):
            o.setdefault("components", []).append(tracked("Obstacle"))
    return objects


def near_route(x, z, route, margin=ROUTE_MARGIN):
    """Whether (x, z) lies within margin of the polyline route (a list of (x, z)): the obstacles a player steers
    round. The rest (and the coast walls) would only crowd the radar."""
    for (ax, az), (bx, bz) in zip(route, route[1:]):
        dx, dz = bx - ax, bz - az
        length2 = dx * dx + dz * dz
        t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((x - ax) * dx + (z - az) * dz) / length2))
        if math.hypot(x - (ax + t * dx), z - (az + t * dz)) <= margin:
            return True
    return False
