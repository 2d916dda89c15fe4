"""Generic pieces of the scene writers: objects, meshes, UI rect transforms, images, texts, buttons and the
game's control colours. Every module of this package builds its scenes and prefabs from them."""
import json, os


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


def write(out, rel, doc):
    """Writes one scene or prefab file under the output root, its folders made as needed."""
    path = os.path.join(out, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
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


# ---------------------------------------------------------------- panels

def dim(name, children, active=False):
    """A panel: the whole screen darkened behind it, which also keeps presses off the controls below."""
    return ui(name, None, stretch=True, active=active, comps=[image(None, (0.0, 0.03, 0.08, 0.6))], children=children)


def entrance(panel, grow_time=0.3, fade_time=0.25):
    """Each time a panel made by dim() opens: its darkening fades in and its board grows from nothing."""
    alpha = panel["components"][1]["color"][3]
    panel["components"].append({"type": "FadeEffectHandler", "_fademode": 0, "fadeAmount": alpha, "fadeTime": fade_time, "fadeDelay": 0})
    panel["children"][0]["components"].append({"type": "ScaleEffectHandler", "scaleTime": grow_time, "scaleDelay": 0})
    return panel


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


def sound_button(button):
    """The sound button's icon shows whether the game's sound is on or off."""
    button["children"][0]["components"].append({"type": "SoundButtonIcon", "onSprite": "icon_sound", "offSprite": "icon_sound_off"})
    return button


# A top-row element that steps down under an ad banner across the screen's top.
BANNER_INSET = {"type": "BannerInset"}


def with_comp(node, comp):
    node.setdefault("components", []).append(comp)
    return node
