"""The main menu and the level selection, assets/scenes/Menu.json and LevelSelection.json: both over a live
sea with a boat bobbing on it, seen by a camera that circles slowly.

Object names follow the scene conventions: an object a field refers to is named like the field, a button by
the click name it passes (the privacy notice's "PrivacyOK", the exit question's "Exit" and the promotion
panel "CrossPopUp" by their fixed names). The canvases lean to the screen's width, so the rows of buttons fit
a tall screen too; what is anchored to an edge stays at that edge."""
from .common import *
from . import settings

MENU = "/MenuPageHandler"
TITLE_INK = (0.06, 0.14, 0.26, 0.85)


def menu_click(name):
    return call(MENU, "MenuPageHandler", "OnClick", name)


def pressed(name):
    """A menu button's press: its spring first, then its click name."""
    return [call(MENU, "MenuPageHandler", "OnButtonActiveEffect", name), menu_click(name)]


def panel_switch(path, method):
    return call(path, "PopUpSwitch", method)


def slide(mode, time=0.6, delay=0.0):
    return {"type": "MoveEffectHandler", "_moveMode": mode, "moveTime": time, "moveDelay": delay}


UP, DOWN, LEFT, RIGHT = 0, 1, 2, 3


def popup(name, board_sprite, size, title, ribbon, children, extra=()):
    """A panel over the darkened screen: the darkening fades in and the board grows from nothing."""
    panel = entrance(dim(name, [board(board_sprite, size, title, ribbon, children, y=-20)]), grow_time=0.35)
    panel["components"].extend(extra)
    return panel


def title(value, size, pos, anchor=(0.5, 0.5), box=(900, 120), name="Title", colour=(1, 1, 1, 1), drop=5):
    """Letters over a dark copy of them a little lower, so they read on sky and sea alike."""
    return ui(name, box, pos, anchor, children=[
        label("Shadow", value, size, box, (drop * 0.8, -drop), color=TITLE_INK),
        label("Text", value, size, box, color=colour),
    ])


# ---------------------------------------------------------------- the live backdrop

def backdrop(pitch=12.5, camera=(3.2, -11.5)):
    """The sea with its swell, a boat bobbing on it, a lighthouse and two islands on the horizon, and a
    camera on an arm that turns once round the boat in 90 seconds, at camera (height, distance behind), looking
    down by pitch degrees: from close by and 12.5 down the boat shows just above the screen's middle."""
    island = ["Sand", "Grass", "WoodDark", "Leaf", "Rock"]
    return [
        obj("Directional Light", rot=[40, 35, 0], comps=[{"type": "Light", "intensity": 1.0}]),
        obj("Environment", comps=[{"type": "RenderEnvironment", "fog": True, "fogStart": 90, "fogEnd": 420}]),
        obj("CameraRig", comps=[{"type": "StarRotation", "x_rot": 0, "y_rot": 4, "z_rot": 0}], children=[
            obj("MainCamera", [0, camera[0], camera[1]], [pitch, 0, 0], tag="MainCamera", comps=[
                {"type": "Camera", "fieldOfView": 40, "nearClipPlane": 0.3, "farClipPlane": 700},
            ]),
        ]),
        obj("Water", comps=[{"type": "WaterSurface"}, {"type": "SeaRenderer"}]),
        # The boat rides up and down on its own swing, a little to the side as it rises.
        obj("ShowBoat", [0, 0.1, 0], children=[
            obj("Hull", comps=mesh("boat0") + [
                {"type": "MoverRotator", "isMovable": True, "moveSpeed": 0.7, "endPos": "../BobEnd"},
            ]),
            obj("BobEnd", [0.1, 0.3, 0]),
        ]),
        obj("Horizon", children=[
            obj("Beacon", [60, 0, 95], children=[
                obj("Tower", comps=mesh("beacon")),
                obj("Lamp", [0, 9.05, 0], comps=mesh("beaconlamp") + [{"type": "StarRotation", "x_rot": 0, "y_rot": 90, "z_rot": 0}]),
            ]),
            pieces("island", island, "IslandWest", [-120, 0, 150], 30, 1.2),
            pieces("island", island, "IslandSouth", [90, 0, -170], 200, 1.0),
        ]),
        obj("Buoys", children=[
            obj(f"Buoy{i}", [x, 0, z], children=[
                obj("Float", comps=mesh("buoy") + [{"type": "MoverRotator", "isMovable": True, "moveSpeed": 0.5 + 0.1 * i,
                                                    "endPos": "../SwingEnd"}]),
                obj("SwingEnd", [0.2, 0.3, 0]),
            ]) for i, (x, z) in enumerate([(-9, 14), (11, -12), (7, 26)])
        ]),
    ]


def canvas(children):
    # Leaning to the width: the widest row (960 units) still fits a tall 720 x 1280 screen.
    return obj("Canvas", comps=[{"type": "Canvas", "matchWidthOrHeight": 0.25}], children=children)


# ---------------------------------------------------------------- Menu

def settings_page():
    # The shared settings rows, then the policy pages and the way back.
    return popup("SettingPage", "board_settings", (660, 560), "SETTINGS", BLUE, [
        *settings.rows(170),
        pill_button("privacy", "PRIVACY", "icon_shield", (-200, -170), BLUE, pressed("privacy"), size=(190, 76), font=28),
        pill_button("terms", "TERMS", "icon_page", (0, -170), BLUE, pressed("terms"), size=(190, 76), font=28),
        pill_button("BTN_BACK_SETTINGS", "BACK", "icon_back", (200, -170), GREEN, pressed("BTN_BACK_SETTINGS"), size=(190, 76), font=28),
    ], extra=[settings.behaviour()])


def exit_question():
    path = "/Canvas/ExitPopUp"
    return popup("ExitPopUp", "board_exit", (500, 320), "EXIT", RED, [
        label("Question", "Leave the game?", 38, (420, 60), (0, 36)),
        pill_button("yes", "YES", "icon_power", (-110, -74), RED, [menu_click("yes")], size=(200, 84), font=32),
        pill_button("no", "NO", "icon_back", (110, -74), GREEN, [panel_switch(path, "Close")], size=(200, 84), font=32),
    ], extra=[{"type": "PopUpSwitch"}])


def privacy_notice():
    """A band along the bottom, as wide as a tall screen: it tells without covering the play button, and
    slides up into view."""
    path = "/Canvas/PrivacyPopUp"
    return ui("PrivacyPopUp", (940, 176), (0, 12), (0.5, 0), pivot=(0.5, 0), active=False, comps=[
        image("board_wide"), {"type": "PopUpSwitch"}, slide(DOWN, 0.6, 0.3)], children=[
        label("Line1", "Your progress is kept on this device only.", 27, (600, 40), (-85, 19), align=-1),
        label("Line2", "Our privacy policy is in SETTINGS.", 27, (600, 40), (-85, -19), color=(0.80, 0.88, 1.0, 1), align=-1),
        pill_button("PrivacyOK", "OK", "icon_play", (345, 0), GREEN, [panel_switch(path, "Close")], size=(180, 84), font=34),
    ])


def cross_promo():
    """The promoted game: its picture (filled from the feed), a button to its page and a close button."""
    return popup("CrossPopUp", "board_promo", (660, 470), "NEW GAME", GOLD, [
        ui("crossImageSprite", (440, 250), (0, 30), comps=[image(None, (1, 1, 1, 1), raycast=False)]),
        pill_button("Cross", "GET IT", "icon_next", (0, -160), GREEN, [menu_click("Cross")], size=(260, 84)),
        round_button("ClosePromo", "icon_close", (292, 196), (0.5, 0.5), RED,
                     [call(MENU, "MenuPageHandler", "ClosePromo")], size=80),
    ])


def feed_reader():
    """The cross-promotion feed's reader for this app, number 7 of the maker's feed, in the landscape layout."""
    return obj("ReadXML", comps=[{"type": "ReadXML", "game_id": 7, "isPortrait": False,
                                  "crossImageSprite": "/Canvas/CrossPopUp/Board/crossImageSprite",
                                  "CrossPopUp": "/Canvas/CrossPopUp", "LoadingPopUp": "/Canvas/LoadingPopUp"}])


def loading_overlay():
    """Over everything while the promotion is on its way: 10 s at most, gone at once when there is no feed."""
    return ui("LoadingPopUp", (0, 0), stretch=True, comps=[image(None, (0.02, 0.08, 0.16, 0.55))], children=[
        ui("Spinner", (96, 96), (0, 20), comps=[image("spinner", raycast=False), {"type": "LoadingRotate"}]),
        label("LoadingText", "Loading...", 36, (600, 60), (0, -70)),
    ])


def menu():
    play_row = -100
    like = round_button("BTN_LIKE", "icon_like", (0, play_row), (0.5, 0.5), (0.95, 0.36, 0.45, 1), pressed("BTN_LIKE"), size=110)
    setting = round_button("BTN_SETTING", "icon_settings", (0, play_row), (0.5, 0.5), BLUE, pressed("BTN_SETTING"), size=110)
    # They wait off screen and slide to their places beside the play button after two seconds.
    like["position"], setting["position"] = [-1000, 0, 0], [1000, 0, 0]
    return {
        "comment": "The main menu over the live sea. Generated by tools/make_scenes.py.",
        "objects": [
            {"prefab": "GameManager"},
            obj("MenuPageHandler", comps=[{"type": "MenuPageHandler", "PrivacyPopUp": "/Canvas/PrivacyPopUp",
                                           "playBG": "/Canvas/PlayBG", "likeBtn": "/Canvas/BTN_LIKE",
                                           "settingBtn": "/Canvas/BTN_SETTING", "SettingPage": "/Canvas/SettingPage",
                                           "crossPromo": "/Canvas/CrossPopUp"}]),
            feed_reader(),
            *backdrop(),
            canvas([
                # The title hangs from the top edge (over the sky on a tall screen); the buttons keep to the middle.
                title("BOAT GAME", 112, (0, -155), (0.5, 1)),
                title("FISH THE SEAS - BEAT THE CLOCK", 32, (0, -238), (0.5, 1), box=(900, 48), name="Tagline", colour=(1.0, 0.90, 0.55, 1), drop=3),
                ui("PlayBG", (440, 440), (0, play_row), comps=[image("light_rays", (1, 1, 1, 0.35), raycast=False),
                                                              {"type": "Animator", "controller": "MenuPlayLight", "enabled": False}]),
                pill_button("BTN_PLAY", "PLAY", "icon_play", (0, play_row), (1, 0.6, 0.1, 1), pressed("BTN_PLAY"), size=(320, 100), font=48),
                like,
                setting,
                pill_button("BTN_RATEUS", "RATE US", "icon_star", (-170, -235), GOLD, pressed("BTN_RATEUS"), size=(290, 84), font=30),
                pill_button("BTN_MG", "MORE GAMES", "icon_more", (170, -235), GREEN, pressed("BTN_MG"), size=(310, 84), font=30),
                with_comp(round_button("Exit", "icon_power", (-72, -72), (1, 1), RED,
                                       [call(MENU, "MenuPageHandler", "OnButtonActiveEffect", "Exit"),
                                        panel_switch("/Canvas/ExitPopUp", "Open")], size=96), BANNER_INSET),
                # The first-start band sits under the settings page and the exit question: it points to SETTINGS,
                # so a player opens that page while the band still shows.
                privacy_notice(),
                settings_page(),
                exit_question(),
                cross_promo(),
                loading_overlay(),
            ]),
        ],
    }


# ---------------------------------------------------------------- LevelSelection

LEVELS = 11
TILE = 104


def level_button(n, pos):
    return ui(f"LevelButton{n}", (TILE, TILE), pos, comps=[
        image("level_open"),
        {"type": "Button", "onClick": [call("/LevelSelection", "LevelSelection", "OnLevelClick", str(n))]},
    ], children=[
        # The number is the first child: a locked level hides it (its face shows the padlock instead).
        label("Number", str(n), 52, (TILE, TILE * 0.7), (0, 4)),
    ])


def level_selection():
    # Two rows: six levels above, five below, centred on the board.
    buttons = []
    for i in range(LEVELS):
        row, col = divmod(i, 6)
        count = 6 if row == 0 else LEVELS - 6
        x = (col - (count - 1) * 0.5) * (TILE + 22)
        buttons.append(level_button(i + 1, (x, 62 - row * (TILE + 22))))
    return {
        "comment": "Level selection over the live sea: eleven level buttons and back. Generated by tools/make_scenes.py.",
        "objects": [
            {"prefab": "GameManager"},
            obj("LevelSelection", comps=[{"type": "LevelSelection", "_sprites": ["level_open", "level_locked"],
                                          "LevelButton": [f"/Canvas/Board/LevelButton{i + 1}" for i in range(LEVELS)]}]),
            # Farther off and looking a little up: the boat rides below the board, the sky fills the top.
            *backdrop(pitch=-8, camera=(2.4, -15)),
            canvas([
                with_comp(title("SELECT LEVEL", 80, (0, -76), (0.5, 1), box=(900, 100)), BANNER_INSET),
                ui("Board", (820, 330), (0, 28), comps=[image("board_levels"), slide(UP, 0.6)], children=buttons),
                with_comp(round_button("BTN_BACK", "icon_back", (72, -72), (0, 1), BLUE,
                                       [call("/LevelSelection", "LevelSelection", "OnBackClick")], size=96), BANNER_INSET),
            ]),
        ],
    }


def write_all(out):
    write(out, "assets/scenes/Menu.json", menu())
    write(out, "assets/scenes/LevelSelection.json", level_selection())
