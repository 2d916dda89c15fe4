"""The settings panel ("SettingsPanel") the pause panel opens over itself, and its rows of controls, which the
menu's settings page holds too: the sound switch, a slider each for the effects and the music volume (a track
whose knob the pointer drags, with - and + buttons for touch, keys and gamepads, the value as a percentage),
the full-screen switch. Every control is a child of the panel's board, so its bindings reach the panel's
behaviour and its neighbours by the same relative paths in both places."""
from .common import *

CAPTION = (0.80, 0.88, 1.0, 1)
ROW_STEP = 78
PANEL = "../.."  # from a control on the board to the panel's root, where SettingsPanel is
TOGGLE_X = 195  # the switches' centre


def caption(name, value, y, width=150):
    return label(name, value, 30, (width, 56), (-285 + width * 0.5, y), color=CAPTION, align=-1)


def step_button(name, sign, pos, bindings):
    return ui(name, (64, 64), pos, comps=[image("round", BLUE), {"type": "Button", "onClick": bindings}], children=[
        label("Label", sign, 40, (64, 64), (0, 3)),
    ])


def volume_row(prefix, title, channel, y):
    track = f"{prefix}Track"
    width = 170
    return [
        caption(f"{prefix}Caption", title, y),
        step_button(f"{prefix}Down", "-", (-100, y), [call(f"../{track}", "VolumeSlider", "Down")]),
        # The track is taller than its bar, so a finger finds it.
        ui(track, (width, 56), (25, y), comps=[
            image(None, (1, 1, 1, 0)),
            {"type": "VolumeSlider", "channel": channel, "knob": "./Knob", "fill": "./Bar/Fill",
             "valueText": f"../{prefix}Value"},
        ], children=[
            ui("Bar", (width, 18), comps=[image("bar_track", raycast=False)], children=[
                ui("Fill", None, stretch=True, comps=[image("bar_fill", raycast=False)]),
            ]),
            ui("Knob", (40, 40), comps=[image("round", CREAM, raycast=False)]),
        ]),
        step_button(f"{prefix}Up", "+", (150, y), [call(f"../{track}", "VolumeSlider", "Up")]),
        label(f"{prefix}Value", "100%", 28, (80, 56), (240, y), align=1),
    ]


def rows(top):
    """The four rows from top (board units) downwards."""
    sound = sound_button(round_button("Sound", "icon_sound", (TOGGLE_X, top), (0.5, 0.5), GREY,
                                      [call("./Icon", "SoundButtonIcon", "Toggle")], size=72))
    full = top - 3 * ROW_STEP
    return [
        caption("SoundCaption", "SOUND", top),
        sound,
        *volume_row("Effects", "EFFECTS", "effects", top - ROW_STEP),
        *volume_row("Music", "MUSIC", "music", top - 2 * ROW_STEP),
        caption("FullScreenCaption", "FULL SCREEN", full, width=260),
        # Its label tells the state: "ON" or "OFF".
        ui("FullScreen", (160, 68), (TOGGLE_X, full), comps=[
            image("pill", GREY), {"type": "Button", "onClick": [call(PANEL, "SettingsPanel", "ToggleFullScreen")]}], children=[
            label("Label", "OFF", 30, (140, 68), (0, 2)),
        ]),
    ]


def behaviour():
    return {"type": "SettingsPanel", "fullScreenText": "./Board/FullScreen/Label"}


def settings_panel():
    """Opened over the pause panel; its BACK returns to it."""
    panel = entrance(dim("SettingsPanel", [board("board_pause", (660, 500), "SETTINGS", BLUE, [
        *rows(130),
        pill_button("SettingsBack", "BACK", "icon_back", (0, -190), GREEN,
                    [call(PANEL, "SettingsPanel", "Close")], size=(240, 80), font=30),
    ])]))
    panel["components"].append(behaviour())
    return panel


def write_all(out):
    write(out, "assets/prefabs/SettingsPanel.json", settings_panel())
