"""Levels 2 to 11, one table each: the place, the time allowed and the target, where the fishing spots lie,
the fields and single pieces of scenery, the sharks, the end point and the channel that leads to it, the
light and the sea. tools/scenegen/levels.py builds the scenes from them and checks that each one is fair
(every spot clear of obstacles, the end point reachable, the time enough for a careful player with the
first boat, the sharks' waters open) and that the levels get harder one after another.

Coordinates are metres on the water, (x, z): the boat starts at the origin facing +z; the sharks are made
over x -30..70, z -40..50, which stays open water in every level. Yaws are degrees about the vertical; a
box-shaped piece (quay, breakwater, freighter, reef, arch) turns only in quarter turns.

A level's table:
  number, place, story      the scene "Level<number>"; its place and one line about it, for the scene's comment
  time, target, sharks      LevelTime (s), TargetFishCollection (kg), SharksToGenerate
  look, waves               one of the looks and seas below
  fog                       (start, end) in metres, where the look's fog is not the one wanted
  bounds, shore             the play area (x0, x1, z0, z1) and what closes each side: "coast" or "quay" (a
                            quay side gets paved land with sheds and cranes behind it)
  spots                     the fishing spots, in any order (the pointer takes the nearest first)
  pieces                    single pieces: (model, x, z, yaw) or (model, x, z, yaw, scale)
  fields                    scattered pieces (see below)
  lane                      metres kept open to either side of the straight way between spots
  decor                     buoys (a list of places) and a small beacon; no colliders but the beacon's
  end                       the end point: at (x, z), heading (the way into the berth), channel (metres
                            between its walls), length (of the walls), wall ("breakwater", "quay" or "rocks")
  shark_circle              ((x, z), radius, degrees a second) of the point the sharks chase
Models: rock, reef, island, seastack, lighthouse, cliffarch, quay, breakwater, freighter.

Fields scatter a model over a rectangle: count tries from a seeded draw, each kept only where it is clear of
the spots, the end point's approach, the start and the sharks' waters, and of the pieces already placed
(gap: the least water between two of them). The straight way from spot to spot, in the order the pointer
shows them, stays open `lane` metres to either side of fields; single pieces may stand closer (an arch to
pass under)."""

# Looks: sky (top, horizon), fog (colour, start, end), ambient light, the sun (pitch, yaw, colour, strength)
# and the sea's colours (deep, shallow).
MORNING = dict(sky=((0.30, 0.56, 0.88), (0.78, 0.87, 0.94)), fog=((0.78, 0.87, 0.94), 140, 520), ambient=(0.44, 0.47, 0.52),
               sun=(40, 60, (0.90, 0.86, 0.76), 1.0), sea=((0.05, 0.30, 0.46, 1), (0.22, 0.56, 0.68, 1)))
TROPICAL = dict(sky=((0.18, 0.52, 0.92), (0.70, 0.88, 0.96)), fog=((0.70, 0.88, 0.96), 160, 560), ambient=(0.46, 0.50, 0.52),
                sun=(55, 20, (1.0, 0.95, 0.82), 1.05), sea=((0.02, 0.30, 0.46, 1), (0.10, 0.58, 0.62, 1)))
OVERCAST = dict(sky=((0.48, 0.54, 0.62), (0.74, 0.77, 0.80)), fog=((0.72, 0.75, 0.78), 90, 400), ambient=(0.50, 0.52, 0.55),
                sun=(50, 120, (0.78, 0.78, 0.76), 0.8), sea=((0.08, 0.24, 0.32, 1), (0.24, 0.42, 0.46, 1)))
FOG = dict(sky=((0.66, 0.70, 0.74), (0.80, 0.82, 0.84)), fog=((0.78, 0.80, 0.82), 20, 170), ambient=(0.56, 0.58, 0.60),
           sun=(45, 40, (0.74, 0.74, 0.72), 0.7), sea=((0.10, 0.24, 0.30, 1), (0.30, 0.42, 0.46, 1)))
EVENING = dict(sky=((0.26, 0.30, 0.56), (0.98, 0.62, 0.36)), fog=((0.92, 0.60, 0.42), 120, 480), ambient=(0.40, 0.36, 0.42),
               sun=(12, 250, (1.0, 0.66, 0.36), 1.1), sea=((0.10, 0.20, 0.36, 1), (0.62, 0.44, 0.38, 1)))
STORM = dict(sky=((0.20, 0.24, 0.30), (0.46, 0.50, 0.54)), fog=((0.42, 0.46, 0.50), 60, 330), ambient=(0.38, 0.40, 0.44),
             sun=(55, 160, (0.64, 0.66, 0.70), 0.75), sea=((0.04, 0.14, 0.20, 1), (0.18, 0.30, 0.34, 1)))
DUSK = dict(sky=((0.14, 0.18, 0.38), (0.80, 0.50, 0.46)), fog=((0.52, 0.40, 0.46), 110, 460), ambient=(0.36, 0.36, 0.44),
            sun=(18, 280, (0.98, 0.70, 0.52), 0.95), sea=((0.04, 0.12, 0.26, 1), (0.30, 0.30, 0.42, 1)))

# Waves as the water volume takes them (rad/s and the buoyancy point's shift in m); the drawn sea follows.
CALM = {}
SWELL = dict(waveFreq1=0.6, waveXMotion1=0.12, waveYMotion1=0.05, waveYMotion2=0.14, waveXMotion3=0.16)
ROUGH = dict(waveFreq1=0.9, waveXMotion1=0.2, waveYMotion1=0.09, waveFreq2=1.6, waveXMotion2=0.05, waveYMotion2=0.2,
             waveXMotion3=0.22, waveYMotion3=0.06)

LEVELS = [
    dict(number=2, lane=14, place="the harbour", time=170, target=6, sharks=6, look=MORNING, waves=CALM,
         story="Fish the harbour basin between the moored freighters, then berth at the quay beyond the breakwater.",
         bounds=(-110, 150, -80, 300), shore=dict(north="coast", south="coast", west="quay", east="quay"),
         spots=[(14, 30), (-12, 56), (22, 84), (-6, 112), (26, 140), (4, 166)],
         pieces=[("freighter", 96, 80, 0), ("freighter", 96, 150, 0), ("freighter", -62, 120, 180),
                 ("breakwater", -84, 218, 0), ("breakwater", 60, 218, 0), ("breakwater", 80, 218, 0)],
         fields=[dict(model="rock", area=(-80, 120, 40, 200), count=30, scale=(0.8, 1.4), gap=12, seed=21)],
         decor=dict(buoys=[(-10, 22), (10, 48), (-8, 98), (10, 126), (-12, 196), (12, 196)],
                    beacon=(110, 214)),
         end=dict(at=(-20, 262), heading=0, channel=40, length=30, wall="breakwater"),
         shark_circle=((20, 10), 30, 9)),
    dict(number=3, lane=13, place="the archipelago", time=185, target=7, sharks=7, look=TROPICAL, waves=CALM,
         story="Wind between green islands to the spots in their lee, then on to the jetty on the far side.",
         bounds=(-90, 330, -90, 250), shore=dict(north="coast", south="coast", west="coast", east="coast"),
         spots=[(24, 30), (54, 62), (96, 44), (132, 84), (172, 60), (206, 104), (246, 92)],
         pieces=[("island", 70, 110, 30, 1.2), ("island", 150, 20, 200, 1.0), ("island", 210, 170, 100, 1.3)],
         fields=[dict(model="island", area=(-40, 290, 60, 200), count=9, scale=(0.6, 1.0), gap=16, seed=31),
                 dict(model="rock", area=(80, 290, -40, 160), count=14, scale=(0.8, 1.6), gap=12, seed=32)],
         decor=dict(buoys=[(-8, 20), (40, 46), (112, 62), (190, 80), (238, 136)], beacon=(120, 150)),
         end=dict(at=(282, 140), heading=0, channel=36, length=30, wall="rocks"),
         shark_circle=((25, 5), 32, 10)),
    dict(number=4, lane=12, place="the reef", time=195, target=8, sharks=8, look=TROPICAL, waves=CALM,
         story="The reef's flats break the surface all round: pick a way through to the spots and the lagoon jetty.",
         bounds=(-320, 110, -90, 260), shore=dict(north="coast", south="coast", west="coast", east="coast"),
         spots=[(-14, 34), (-48, 64), (-92, 40), (-126, 84), (-170, 56), (-196, 110), (-240, 84), (-262, 140)],
         pieces=[("reef", -70, 110, 0), ("reef", -150, 12, 90), ("reef", -220, 30, 0)],
         fields=[dict(model="reef", area=(-290, 60, 60, 220), count=16, scale=(1.0, 1.0), gap=10, seed=41),
                 dict(model="rock", area=(-290, -40, -50, 200), count=18, scale=(0.8, 1.5), gap=10, seed=42)],
         decor=dict(buoys=[(-30, 50), (-110, 62), (-182, 84), (-250, 112)], beacon=(-200, 200)),
         end=dict(at=(-276, 200), heading=270, channel=32, length=30, wall="rocks"),
         shark_circle=((10, 10), 30, 11)),
    dict(number=5, lane=11, place="the sea stacks", time=205, target=9, sharks=9, look=OVERCAST, waves=SWELL,
         story="Tall stacks stand off the cliffs; the way to the landing runs under a rock arch.",
         bounds=(-100, 220, -90, 420), shore=dict(north="coast", south="coast", west="coast", east="coast"),
         spots=[(16, 36), (-16, 76), (30, 110), (-10, 150), (40, 186), (24, 214), (24, 276), (-10, 330)],
         pieces=[("cliffarch", 25, 245, 0), ("seastack", -40, 200, 0, 1.2), ("seastack", 90, 150, 0, 1.1)],
         fields=[dict(model="seastack", area=(-70, 190, 60, 320), count=24, scale=(0.7, 1.1), gap=12, seed=51),
                 dict(model="rock", area=(-70, 190, 60, 320), count=50, scale=(0.8, 1.5), gap=10, seed=52)],
         decor=dict(buoys=[(-6, 20), (10, 92), (25, 232)], beacon=(150, 260)),
         end=dict(at=(30, 386), heading=0, channel=30, length=26, wall="breakwater"),
         shark_circle=((20, 5), 30, 11)),
    dict(number=6, lane=10, place="the foggy sea", time=220, target=10, sharks=10, look=FOG, waves=SWELL,
         story="Fog hides the rocks until they are close; follow the pointer and the lighthouse to the pier.",
         bounds=(-330, 120, -90, 360), shore=dict(north="coast", south="coast", west="coast", east="coast"),
         spots=[(-8, 40), (-44, 74), (-12, 116), (-64, 146), (-110, 120), (-150, 160), (-120, 206), (-172, 236), (-220, 204)],
         pieces=[("lighthouse", -90, 60, 0)],
         fields=[dict(model="rock", area=(-300, 90, 60, 320), count=90, scale=(0.9, 1.7), gap=8, seed=61),
                 dict(model="seastack", area=(-300, 60, 90, 320), count=6, scale=(0.7, 1.0), gap=12, seed=62)],
         decor=dict(buoys=[(-24, 56), (-40, 128), (-132, 140), (-148, 214), (-230, 200)]),
         end=dict(at=(-262, 260), heading=0, channel=28, length=30, wall="breakwater"),
         shark_circle=((15, 10), 32, 12)),
    dict(number=7, lane=10, place="the evening sea", time=235, target=11, sharks=11, look=EVENING, waves=SWELL,
         story="The sun is low over the islands: fish the spots scattered wide and reach the quay before dark.",
         bounds=(-110, 420, -90, 330), shore=dict(north="coast", south="coast", west="coast", east="quay"),
         spots=[(24, 40), (70, 70), (40, 120), (96, 150), (150, 120), (196, 160), (250, 130), (290, 180), (330, 140), (360, 200)],
         pieces=[("island", 120, 40, 80, 1.2), ("island", 220, 230, 160, 1.4), ("lighthouse", 300, 60, 0)],
         fields=[dict(model="island", area=(-60, 380, 60, 290), count=10, scale=(0.6, 1.0), gap=14, seed=71),
                 dict(model="rock", area=(-60, 380, 60, 290), count=100, scale=(0.8, 1.6), gap=8, seed=72)],
         decor=dict(buoys=[(10, 20), (56, 96), (170, 140), (270, 156), (346, 170)]),
         end=dict(at=(396, 240), heading=90, channel=26, length=30, wall="quay"),
         shark_circle=((25, 10), 30, 12)),
    dict(number=8, lane=9, place="the rough water", time=250, target=12, sharks=12, look=STORM, waves=ROUGH,
         story="A gale throws the swell about: keep the boat off the stacks and bring the catch to the breakwater.",
         bounds=(-120, 200, -90, 520), shore=dict(north="coast", south="coast", west="coast", east="coast"),
         spots=[(12, 44), (-30, 86), (24, 126), (-20, 172), (40, 214), (-14, 258), (36, 300), (-26, 340), (30, 380), (-8, 420)],
         pieces=[("seastack", 70, 100, 0, 1.2), ("seastack", -70, 240, 0, 1.1), ("cliffarch", 90, 300, 90)],
         fields=[dict(model="seastack", area=(-90, 170, 60, 440), count=18, scale=(0.7, 1.0), gap=12, seed=81),
                 dict(model="rock", area=(-90, 170, 60, 440), count=110, scale=(0.9, 1.7), gap=8, seed=82)],
         decor=dict(buoys=[(-10, 24), (0, 150), (10, 280), (4, 400)], beacon=(-80, 400)),
         end=dict(at=(20, 476), heading=0, channel=24, length=32, wall="breakwater"),
         shark_circle=((20, 5), 34, 13)),
    dict(number=9, lane=9, place="the cliffs and caves", time=265, target=13, sharks=13, look=OVERCAST, waves=SWELL,
         story="A long inlet between cliffs: under the arches, round the fallen rocks, to the landing at its head.",
         bounds=(-80, 150, -90, 700), shore=dict(north="coast", south="coast", west="coast", east="coast"),
         spots=[(20, 56), (-24, 118), (10, 186), (10, 250), (-20, 316), (14, 380), (14, 446), (12, 512), (46, 566)],
         pieces=[("cliffarch", 10, 218, 0), ("cliffarch", 14, 413, 0), ("cliffarch", 12, 546, 0)],
         fields=[dict(model="rock", area=(-60, 130, 60, 640), count=120, scale=(0.9, 1.7), gap=8, seed=91),
                 dict(model="seastack", area=(-60, 130, 60, 640), count=10, scale=(0.6, 0.9), gap=10, seed=92)],
         decor=dict(buoys=[(4, 30), (-4, 150), (0, 350), (0, 480)]),
         end=dict(at=(10, 660), heading=0, channel=22, length=30, wall="breakwater"),
         shark_circle=((20, 10), 30, 13)),
    dict(number=10, lane=8, place="the container port", time=280, target=14, sharks=14, look=DUSK, waves=SWELL,
         story="Dusk in the port: thread between the freighters at anchor and berth in the narrow inner dock.",
         bounds=(-380, 130, -90, 400), shore=dict(north="quay", south="coast", west="quay", east="coast"),
         spots=[(-10, 44), (-60, 70), (-40, 130), (-100, 160), (-150, 120), (-190, 180), (-240, 150), (-260, 220), (-210, 270),
                (-150, 300), (-50, 326)],
         pieces=[("freighter", -120, 60, 0), ("freighter", -200, 100, 90), ("freighter", -300, 90, 0), ("freighter", -60, 200, 90),
                 ("freighter", -200, 226, 90), ("breakwater", -320, 280, 0), ("breakwater", -340, 280, 0)],
         fields=[dict(model="rock", area=(-350, 100, 60, 360), count=150, scale=(0.9, 1.6), gap=8, seed=101),
                 dict(model="breakwater", area=(-350, 100, 80, 340), count=6, scale=(1.0, 1.0), gap=14, seed=102)],
         decor=dict(buoys=[(-20, 20), (-80, 110), (-170, 150), (-236, 190), (-120, 280)], beacon=(-330, 220)),
         end=dict(at=(20, 350), heading=0, channel=20, length=34, wall="quay"),
         shark_circle=((15, 10), 32, 14)),
    dict(number=11, lane=8, place="the lighthouse point", time=295, target=15, sharks=15, look=STORM, waves=ROUGH,
         story="Storm and fog round the point: reefs, stacks and rocks everywhere, and a tight gap into the harbour.",
         bounds=(-120, 460, -90, 480), shore=dict(north="coast", south="coast", west="coast", east="coast"),
         spots=[(20, 46), (60, 90), (20, 140), (80, 180), (140, 140), (190, 190), (240, 140), (300, 180), (340, 240),
                (290, 290), (230, 330), (170, 290), (110, 340)],
         pieces=[("lighthouse", 250, 60, 0), ("reef", 140, 70, 0), ("reef", 360, 130, 90), ("cliffarch", 260, 240, 0)],
         fields=[dict(model="reef", area=(-80, 420, 60, 420), count=12, scale=(1.0, 1.0), gap=10, seed=111),
                 dict(model="seastack", area=(-80, 420, 60, 420), count=14, scale=(0.7, 1.0), gap=10, seed=112),
                 dict(model="rock", area=(-80, 420, 60, 420), count=170, scale=(0.9, 1.7), gap=8, seed=113)],
         decor=dict(buoys=[(0, 24), (40, 118), (166, 166), (270, 160), (260, 310), (140, 316)]),
         end=dict(at=(60, 420), heading=0, channel=18, length=34, wall="breakwater"),
         shark_circle=((20, 5), 34, 14),
         fog=(24, 260)),
]
