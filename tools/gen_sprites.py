#!/usr/bin/env python3
"""Writes the game's sprites as SVG files into content/sprites (or the folder given as argument).

Every picture is drawn here in code so that the whole set shares one palette, one stroke width and one
flat style, and so that a change to, say, the stickman's pose reaches all seven stickmen at once. The
output is plain SVG that nanosvg (SDL_image's rasteriser) reads: paths, rects, circles, ellipses,
polygons and lines with flat fills, opacity and linear gradients; no filters, text, masks or classes.

Each viewBox has the aspect of the size the picture is drawn at in world units, at 108 px per unit
(the scale of the 1080-px-high reference screen), so 2 px in a viewBox is 2 px on that screen.
The output is deterministic: running the script twice gives the same files.

    python3 tools/gen_sprites.py [output folder]
"""

import math
import os
import random
import sys

PX = 108.0  # viewBox pixels per world unit

# Palette. The first block is the game's shared palette; the rest are shades derived from it for the
# pictures (rims, outlines, landscape layers).
INK = "#1d1d1f"
GOLD = "#f5b700"
GOLD_SHADOW = "#b07f00"
BLUE = "#2f80ed"
BLUE_LIGHT = "#8ec5ff"
BLUE_DARK = "#1d5bb5"
BLUE_DEEP = "#163f7a"
RED = "#e5484d"
RED_DARK = "#a8292e"
PANEL = "#fbf7ef"
WHITE = "#ffffff"
VIOLET = "#8b5cf6"
VIOLET_LIGHT = "#c4b5fd"
VIOLET_DARK = "#6d3fd8"
GREEN = "#3fa34d"
GREEN_DARK = "#2b7a37"
STEEL = "#d5dbe3"
STEEL_DARK = "#6b7480"
WOOD = "#a0672f"
WOOD_DARK = "#5a3a1a"
STONE = "#8d9096"
STONE_DARK = "#5c5f65"

STROKE = 13  # stickman strokes: 0.12 world units


def n(value):
    """A number in the shortest form that keeps 0.1 px."""
    text = f"{value:.1f}"
    return text[:-2] if text.endswith(".0") else text


def pts(points):
    return " ".join(f"{n(x)},{n(y)}" for x, y in points)


def smooth_path(points, close_to=None):
    """A path through the points with quadratic curves between midpoints, closed down to y=close_to."""
    d = [f"M{n(points[0][0])} {n(points[0][1])}"]
    for i in range(1, len(points) - 1):
        x, y = points[i]
        mx, my = (x + points[i + 1][0]) / 2, (y + points[i + 1][1]) / 2
        d.append(f"Q{n(x)} {n(y)} {n(mx)} {n(my)}")
    d.append(f"L{n(points[-1][0])} {n(points[-1][1])}")
    if close_to is not None:
        d.append(f"L{n(points[-1][0])} {n(close_to)} L{n(points[0][0])} {n(close_to)} Z")
    return " ".join(d)


def document(width_units, height_units, body, defs=""):
    w, h = width_units * PX, height_units * PX
    return document_px(w, h, body, defs)


def document_px(w, h, body, defs=""):
    head = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{n(w)}" height="{n(h)}" '
            f'viewBox="0 0 {n(w)} {n(h)}">\n')
    if defs:
        head += f"<defs>\n{defs}</defs>\n"
    return head + body + "</svg>\n"


def vgradient(gid, stops, y1=0, y2=1080):
    """A vertical linear gradient in viewBox units; stops are (offset 0..1, colour)."""
    s = "".join(f'<stop offset="{o}" stop-color="{c}"/>' for o, c in stops)
    return (f'<linearGradient id="{gid}" x1="0" y1="{n(y1)}" x2="0" y2="{n(y2)}" '
            f'gradientUnits="userSpaceOnUse">{s}</linearGradient>\n')


# --------------------------------------------------------------------------------------------------
# Stickmen: 1.0 x 1.6 units, facing right. Poses share one skeleton description; the seven stickmen
# differ only by the accessory drawn on the head.

POSES = {
    # head centre, head tilt (degrees), limbs as polylines
    "stand": {
        "head": (57, 42), "tilt": 0,
        "limbs": [
            [(55, 62), (55, 112)],                    # body
            [(55, 112), (45, 139), (38, 165)],        # back leg
            [(55, 112), (64, 139), (72, 165)],        # front leg
            [(55, 75), (42, 95), (36, 116)],          # back arm, hanging
            [(55, 75), (75, 90), (92, 80)],           # front arm, holding the shield's grip
        ],
    },
    "fall": {
        "head": (54, 46), "tilt": -8,
        "limbs": [
            [(54, 66), (55, 112)],
            [(55, 112), (40, 132), (44, 158)],
            [(55, 112), (71, 129), (81, 152)],
            [(54, 78), (34, 64), (22, 42)],           # arms thrown up
            [(54, 78), (76, 62), (88, 42)],
        ],
    },
    "land": {
        "head": (66, 68), "tilt": 12,
        "limbs": [
            [(61, 88), (50, 130)],                    # body leaning forward
            [(50, 130), (77, 141), (73, 165)],        # knees bent
            [(50, 130), (31, 146), (27, 165)],
            [(59, 99), (82, 110), (99, 103)],         # arms out for balance
            [(59, 99), (36, 110), (18, 104)],
        ],
    },
}

HEAD_R = 17


def accessory(variant):
    """Shapes in head coordinates (origin at the head's centre, y down), drawn over the head."""
    if variant == 0:
        return ""  # the plain stickman
    if variant == 1:  # red headband with two tails flying back
        return (f'<path d="M-14 -9 Q-26 -7 -33 3" fill="none" stroke="{RED}" stroke-width="5" '
                f'stroke-linecap="round"/>'
                f'<path d="M-14 -10 Q-27 -15 -36 -9" fill="none" stroke="{RED}" stroke-width="5" '
                f'stroke-linecap="round"/>'
                f'<path d="M-16 -11 Q0 -6 16 -11" fill="none" stroke="{RED}" stroke-width="7" '
                f'stroke-linecap="round"/>')
    if variant == 2:  # blue cap with its visor forward
        return (f'<path d="M-18 -3 A18 18 0 0 1 18 -3 Z" fill="{BLUE}"/>'
                f'<path d="M8 -5 L31 -3 Q32 2 26 2 L10 1 Z" fill="{BLUE_DARK}"/>'
                f'<circle cx="0" cy="-19" r="3" fill="{BLUE_LIGHT}"/>')
    if variant == 3:  # golden crown with a red stone
        return (f'<path d="M-15 -10 L-16 -31 L-7 -21 L0 -34 L7 -21 L16 -31 L15 -10 Z" fill="{GOLD}" '
                f'stroke="{GOLD_SHADOW}" stroke-width="2" stroke-linejoin="round"/>'
                f'<circle cx="0" cy="-16" r="3.5" fill="{RED}"/>')
    if variant == 4:  # violet pointed hat, tip bent back, with a gold star
        return (f'<path d="M-14 -13 Q-6 -26 -14 -40 Q4 -30 15 -13 Z" fill="{VIOLET}" '
                f'stroke="{VIOLET_DARK}" stroke-width="2" stroke-linejoin="round"/>'
                f'<ellipse cx="0" cy="-13" rx="23" ry="5" fill="{VIOLET_DARK}"/>'
                f'<polygon points="{pts(star(1, -24, 5, 2.2, 5))}" fill="{GOLD}"/>')
    if variant == 5:  # green scarf round the neck, ends blowing back
        return (f'<path d="M-6 24 Q-18 27 -30 37" fill="none" stroke="{GREEN}" stroke-width="6" '
                f'stroke-linecap="round"/>'
                f'<path d="M-9 21 Q0 27 9 21" fill="none" stroke="{GREEN}" stroke-width="8" '
                f'stroke-linecap="round"/>')
    if variant == 6:  # black top hat with a red band
        return (f'<rect x="-13" y="-39" width="26" height="25" rx="2" fill="{INK}"/>'
                f'<rect x="-13" y="-22" width="26" height="5" fill="{RED}"/>'
                f'<rect x="-21" y="-17" width="42" height="5" rx="2.5" fill="{INK}"/>')
    raise ValueError(variant)


def star(cx, cy, outer, inner, points, rotation=-90):
    result = []
    for i in range(points * 2):
        r = outer if i % 2 == 0 else inner
        a = math.radians(rotation + i * 180 / points)
        result.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return result


def stickman(pose_name, variant):
    pose = POSES[pose_name]
    hx, hy = pose["head"]
    body = []
    for limb in pose["limbs"]:
        if len(limb) == 2:
            (x1, y1), (x2, y2) = limb
            body.append(f'<line x1="{n(x1)}" y1="{n(y1)}" x2="{n(x2)}" y2="{n(y2)}"/>')
        else:
            body.append(f'<polyline points="{pts(limb)}"/>')
    limbs = (f'<g fill="none" stroke="{INK}" stroke-width="{STROKE}" stroke-linecap="round" '
             f'stroke-linejoin="round">' + "".join(body) + "</g>\n")
    # The head is a solid disc; one white eye on its right shows which way he faces.
    head = (f'<g transform="translate({n(hx)} {n(hy)}) rotate({pose["tilt"]})">'
            f'<circle cx="0" cy="0" r="{HEAD_R}" fill="{INK}"/>'
            f'<circle cx="7" cy="-1" r="3.5" fill="{WHITE}"/>'
            + accessory(variant) + "</g>\n")
    return document(1.0, 1.6, limbs + head)


# --------------------------------------------------------------------------------------------------
# Shield, weapons, wind.

def crescent(cx, cy):
    """The shield's highlight: a band inside the rim along the upper left, thick in the middle."""
    outer, inner = [], []
    for i in range(17):
        t = i / 16
        a = math.radians(190 + 85 * t)
        thickness = 2 + 9 * math.sin(math.pi * t)
        outer.append((cx + 52 * math.cos(a), cy + 66 * math.sin(a)))
        inner.append((cx + (52 - thickness) * math.cos(a), cy + (66 - thickness) * math.sin(a)))
    ring = outer + inner[::-1]
    return "M" + " L".join(f"{n(x)} {n(y)}" for x, y in ring) + " Z"


def shield():
    w, h = 1.3 * PX, 1.6 * PX
    cx, cy = w / 2, h / 2
    body = (
        f'<ellipse cx="{n(cx)}" cy="{n(cy + 3)}" rx="67" ry="83" fill="{BLUE_DEEP}" fill-opacity="0.35"/>\n'
        f'<ellipse cx="{n(cx)}" cy="{n(cy)}" rx="67" ry="83" fill="{BLUE_DARK}" stroke="{BLUE_DEEP}" '
        f'stroke-width="2"/>\n'
        f'<ellipse cx="{n(cx)}" cy="{n(cy)}" rx="56" ry="71" fill="{BLUE}"/>\n'
        f'<ellipse cx="{n(cx)}" cy="{n(cy)}" rx="43" ry="56" fill="none" stroke="{BLUE_LIGHT}" '
        f'stroke-width="5" stroke-opacity="0.8"/>\n'
        f'<circle cx="{n(cx)}" cy="{n(cy)}" r="16" fill="{BLUE_LIGHT}" stroke="{BLUE_DARK}" stroke-width="3"/>\n'
        f'<circle cx="{n(cx)}" cy="{n(cy)}" r="6" fill="{BLUE_DARK}"/>\n'
        # the one highlight: a soft crescent along the upper left of the face
        f'<path d="{crescent(cx, cy)}" fill="{WHITE}" fill-opacity="0.5"/>\n'
    )
    return document(1.3, 1.6, body)


def weapon(index):
    if index == 0:  # a stone
        outline = [(14, 30), (20, 15), (38, 7), (62, 6), (84, 13), (95, 27), (90, 41), (70, 49), (40, 49),
                   (22, 43)]
        facet = [(52, 47), (70, 49), (90, 41), (95, 27), (80, 36), (62, 41)]
        body = (f'<polygon points="{pts(outline)}" fill="{STONE}" stroke="{STONE_DARK}" stroke-width="2" '
                f'stroke-linejoin="round"/>\n'
                f'<polygon points="{pts(facet)}" fill="#74777d" stroke-linejoin="round"/>\n'
                f'<path d="M26 24 Q32 13 50 12" fill="none" stroke="#c3c6cb" stroke-width="5" '
                f'stroke-linecap="round"/>\n'
                f'<polygon points="{pts(outline)}" fill="none" stroke="{STONE_DARK}" stroke-width="2" '
                f'stroke-linejoin="round"/>\n')
    elif index == 1:  # a knife, tip to the left
        body = (f'<path d="M5 28 Q28 17 63 18 L63 36 L30 35 Q14 33 5 28 Z" fill="{STEEL}" '
                f'stroke="{STEEL_DARK}" stroke-width="2" stroke-linejoin="round"/>\n'
                f'<path d="M13 26 Q33 20.5 58 21.5" fill="none" stroke="{WHITE}" stroke-width="3" '
                f'stroke-linecap="round"/>\n'
                f'<rect x="63" y="13" width="8" height="28" rx="2.5" fill="{GOLD}" stroke="{GOLD_SHADOW}" '
                f'stroke-width="2"/>\n'
                f'<rect x="71" y="20" width="27" height="14" rx="5" fill="{WOOD}" stroke="{WOOD_DARK}" '
                f'stroke-width="2"/>\n'
                f'<line x1="80" y1="21" x2="80" y2="33" stroke="{WOOD_DARK}" stroke-width="2"/>\n'
                f'<line x1="89" y1="21" x2="89" y2="33" stroke="{WOOD_DARK}" stroke-width="2"/>\n'
                f'<circle cx="100" cy="27" r="5" fill="{GOLD}" stroke="{GOLD_SHADOW}" stroke-width="2"/>\n')
    elif index == 2:  # an axe, head first
        body = (f'<rect x="30" y="22.5" width="73" height="9" rx="4" fill="{WOOD}" stroke="{WOOD_DARK}" '
                f'stroke-width="2"/>\n'
                f'<rect x="88" y="21" width="14" height="12" rx="3" fill="{WOOD_DARK}"/>\n'
                f'<path d="M40 16 L23 5 Q4 27 23 49 L40 38 Z" fill="{STEEL}" stroke="{STEEL_DARK}" '
                f'stroke-width="2" stroke-linejoin="round"/>\n'
                f'<path d="M19 12 Q9 27 19 42" fill="none" stroke="{WHITE}" stroke-width="3" '
                f'stroke-linecap="round"/>\n'
                f'<rect x="36" y="15" width="13" height="24" rx="3" fill="{STEEL_DARK}" stroke="#4a515b" '
                f'stroke-width="2"/>\n')
    else:
        body = more_weapons(index)
    return document(1.0, 0.5, body)


def outlined(shape, fill, outline, extra=""):
    """A flat shape with the weapons' 2 px darker outline."""
    return shape.replace("/>", f' fill="{fill}" stroke="{outline}" stroke-width="2" stroke-linejoin="round"{extra}/>')


def shine(d, width=3, opacity=0.7):
    return (f'<path d="{d}" fill="none" stroke="{WHITE}" stroke-width="{width}" stroke-linecap="round" '
            f'stroke-opacity="{opacity}"/>\n')


def more_weapons(index):
    """Throw weapons 3 to 16 on the 108 x 54 box, flying to the left (tip or head at the left)."""
    if index == 3:  # shuriken
        return (outlined(f'<polygon points="{pts(star(54, 27, 24, 7, 4, -45))}"/>', STEEL, STEEL_DARK) +
                f'<circle cx="54" cy="27" r="5" fill="{STEEL_DARK}"/>\n' + shine("M44 17 L50 23", 2.5))
    if index == 4:  # spear
        return (outlined('<rect x="30" y="24" width="74" height="6" rx="3"/>', WOOD, WOOD_DARK) +
                outlined('<polygon points="4,27 30,17 36,27 30,37"/>', STEEL, STEEL_DARK) +
                f'<rect x="34" y="21" width="6" height="12" rx="2" fill="{RED}"/>\n' + shine("M12 25 L28 20", 2.5))
    if index == 5:  # hammer
        return (outlined('<rect x="36" y="23" width="66" height="8" rx="4"/>', WOOD, WOOD_DARK) +
                outlined('<rect x="12" y="8" width="28" height="38" rx="4"/>', STONE, STONE_DARK) +
                shine("M18 14 L18 38", 3, 0.5))
    if index == 6:  # boomerang
        return (outlined('<path d="M8 40 Q54 -6 100 40 Q92 46 84 40 Q54 14 24 40 Q16 46 8 40 Z"/>', WOOD, WOOD_DARK) +
                f'<path d="M30 30 Q54 12 78 30" fill="none" stroke="{RED}" stroke-width="4"/>\n' +
                shine("M18 34 Q34 18 48 14", 2.5, 0.5))
    if index == 7:  # brick
        return (outlined('<rect x="10" y="10" width="88" height="34" rx="4"/>', "#c2553f", "#7d2f21") +
                f'<g stroke="#e9c9b9" stroke-width="2"><line x1="10" y1="27" x2="98" y2="27"/>'
                f'<line x1="40" y1="10" x2="40" y2="27"/><line x1="70" y1="10" x2="70" y2="27"/>'
                f'<line x1="55" y1="27" x2="55" y2="44"/><line x1="25" y1="27" x2="25" y2="44"/>'
                f'<line x1="85" y1="27" x2="85" y2="44"/></g>\n' + shine("M16 15 L34 15", 3, 0.4))
    if index == 8:  # dagger, violet grip
        return (outlined('<path d="M12 27 L50 19 L50 35 Z"/>', STEEL, STEEL_DARK) +
                outlined('<rect x="50" y="14" width="6" height="26" rx="2"/>', GOLD, GOLD_SHADOW) +
                outlined('<rect x="56" y="22" width="30" height="10" rx="4"/>', VIOLET, VIOLET_DARK) +
                f'<circle cx="90" cy="27" r="5" fill="{VIOLET_LIGHT}" stroke="{VIOLET_DARK}" stroke-width="2"/>\n' +
                shine("M20 26 L46 21", 2))
    if index == 9:  # arrow
        return (f'<line x1="20" y1="27" x2="96" y2="27" stroke="{WOOD_DARK}" stroke-width="5" stroke-linecap="round"/>\n' +
                outlined('<polygon points="4,27 24,17 20,27 24,37"/>', STEEL, STEEL_DARK) +
                outlined('<polygon points="80,27 100,13 106,15 92,27 106,39 100,41"/>', RED, RED_DARK))
    if index == 10:  # mace: spiked ball on a handle
        spikes = pts(star(28, 27, 24, 15, 8))
        return (outlined('<rect x="40" y="23" width="62" height="8" rx="4"/>', WOOD, WOOD_DARK) +
                outlined(f'<polygon points="{spikes}"/>', STEEL_DARK, "#4a515b") +
                outlined('<circle cx="28" cy="27" r="15"/>', STONE, STONE_DARK) + shine("M20 20 Q24 15 30 15", 2.5))
    if index == 11:  # sickle
        return (outlined('<path d="M60 30 Q40 -2 10 12 Q30 6 44 22 Q52 30 52 34 Z"/>', STEEL, STEEL_DARK) +
                outlined('<rect x="52" y="28" width="48" height="9" rx="4"/>', GREEN, GREEN_DARK) +
                shine("M16 12 Q34 8 46 20", 2))
    if index == 12:  # kunai with a ring
        return (outlined('<polygon points="4,27 34,18 44,27 34,36"/>', "#3b3f46", INK) +
                f'<rect x="44" y="23" width="40" height="8" rx="3" fill="{RED}" stroke="{RED_DARK}" stroke-width="2"/>\n'
                f'<circle cx="94" cy="27" r="9" fill="none" stroke="#3b3f46" stroke-width="4"/>\n' +
                shine("M12 26 L32 21", 2, 0.5))
    if index == 13:  # bomb with a burning fuse
        return (outlined('<circle cx="40" cy="30" r="21"/>', "#2a2c31", INK) +
                f'<rect x="56" y="12" width="12" height="10" rx="2" fill="{STONE}" transform="rotate(35 62 17)"/>\n'
                f'<path d="M66 12 Q78 4 86 12" fill="none" stroke="{WOOD}" stroke-width="3"/>\n'
                f'<polygon points="{pts(star(90, 12, 9, 3.5, 5))}" fill="{GOLD}"/>\n' + shine("M28 20 Q32 14 40 13", 4, 0.4))
    if index == 14:  # trident
        return (outlined('<rect x="34" y="24" width="70" height="6" rx="3"/>', GOLD, GOLD_SHADOW) +
                outlined('<path d="M36 12 L36 42 L30 42 L30 30 L20 30 L20 38 L14 38 L14 30 L4 27 L14 24 L14 16 '
                         'L20 16 L20 24 L30 24 L30 12 Z"/>', GOLD, GOLD_SHADOW) + shine("M16 20 L16 22", 2))
    if index == 15:  # crystal
        return (outlined('<polygon points="8,27 34,8 80,12 100,27 80,42 34,46"/>', VIOLET, VIOLET_DARK) +
                f'<polygon points="34,8 50,27 34,46 8,27" fill="{VIOLET_LIGHT}" fill-opacity="0.6"/>\n'
                f'<polygon points="50,27 80,12 100,27 80,42" fill="{VIOLET_DARK}" fill-opacity="0.5"/>\n' +
                shine("M20 22 L34 13", 3))
    if index == 16:  # golden star
        return (outlined(f'<polygon points="{pts(star(54, 29, 26, 11, 5))}"/>', GOLD, GOLD_SHADOW) +
                f'<polygon points="{pts(star(54, 29, 11, 5, 5))}" fill="#ffe27a"/>\n' + shine("M44 16 L50 10", 3))
    raise ValueError(index)


# --------------------------------------------------------------------------------------------------
# Shop pictures: shields, helmets, the character's weapons and the other upgrades, 1 x 1 each
# (shields keep the world shield's 1.3 x 1.6).

SHIELD_LOOKS = [
    # rim, face, light, emblem
    (BLUE_DARK, BLUE, BLUE_LIGHT, "boss"),
    (WOOD_DARK, WOOD, "#d9a066", "boss"),
    (STEEL_DARK, STEEL, WHITE, "cross"),
    ("#7a4a1c", "#c98a3b", "#f0c27a", "boss"),
    (STONE_DARK, STONE, STEEL, "bands"),
    (BLUE_DEEP, "#e9edf3", RED, "cross"),
    ("#2b5d34", GREEN, "#9ee0a5", "dragon"),
    (GOLD_SHADOW, GOLD, "#fff1b8", "star"),
]


def shop_shield(index):
    if index == 0:
        return shield()
    rim, face, light, emblem = SHIELD_LOOKS[index]
    w, h = 1.3 * PX, 1.6 * PX
    cx, cy = w / 2, h / 2
    body = (f'<ellipse cx="{n(cx)}" cy="{n(cy + 3)}" rx="67" ry="83" fill="{INK}" fill-opacity="0.25"/>\n'
            f'<ellipse cx="{n(cx)}" cy="{n(cy)}" rx="67" ry="83" fill="{rim}"/>\n'
            f'<ellipse cx="{n(cx)}" cy="{n(cy)}" rx="56" ry="71" fill="{face}"/>\n')
    if emblem == "boss":
        body += (f'<circle cx="{n(cx)}" cy="{n(cy)}" r="18" fill="{light}" stroke="{rim}" stroke-width="3"/>\n')
    elif emblem == "cross":
        body += (f'<rect x="{n(cx - 9)}" y="{n(cy - 60)}" width="18" height="120" fill="{light}"/>\n'
                 f'<rect x="{n(cx - 48)}" y="{n(cy - 9)}" width="96" height="18" fill="{light}"/>\n')
    elif emblem == "bands":
        for dy in (-36, 0, 36):
            body += f'<rect x="{n(cx - 54)}" y="{n(cy + dy - 5)}" width="108" height="10" fill="{light}"/>\n'
    elif emblem == "dragon":
        body += (f'<path d="M{n(cx - 30)} {n(cy + 30)} Q{n(cx - 40)} {n(cy - 30)} {n(cx + 10)} {n(cy - 40)} '
                 f'Q{n(cx + 40)} {n(cy - 30)} {n(cx + 20)} {n(cy)} Q{n(cx)} {n(cy + 10)} {n(cx + 25)} {n(cy + 40)}" '
                 f'fill="none" stroke="{light}" stroke-width="9" stroke-linecap="round"/>\n'
                 f'<circle cx="{n(cx + 8)}" cy="{n(cy - 28)}" r="5" fill="{RED}"/>\n')
    elif emblem == "star":
        body += f'<polygon points="{pts(star(cx, cy, 38, 16, 5))}" fill="{light}"/>\n'
    body += f'<path d="{crescent(cx, cy)}" fill="{WHITE}" fill-opacity="0.4"/>\n'
    return document(1.3, 1.6, body)


HELMET_LOOKS = [
    # dome, shade, extra
    ("#a0672f", "#5a3a1a", "cap"),
    (STEEL, STEEL_DARK, "nose"),
    ("#b9c0c9", STEEL_DARK, "viking"),
    (STEEL, STEEL_DARK, "visor"),
    ("#b23a3a", "#6e1f1f", "crest"),
    (STONE, STONE_DARK, "horns"),
    (VIOLET_LIGHT, VIOLET_DARK, "gem"),
    (GOLD, GOLD_SHADOW, "plume"),
]


def helmet(index):
    dome, shade, extra = HELMET_LOOKS[index]
    body = ""
    if extra == "horns" or extra == "viking":
        horn = WHITE if extra == "horns" else "#efe6d2"
        body += (f'<path d="M26 56 Q8 44 12 18 Q22 40 34 46 Z" fill="{horn}" stroke="{STONE_DARK}" stroke-width="2"/>'
                 f'<path d="M82 56 Q100 44 96 18 Q86 40 74 46 Z" fill="{horn}" stroke="{STONE_DARK}" stroke-width="2"/>\n')
    if extra == "plume":
        body += f'<path d="M54 20 Q70 0 92 8 Q74 10 62 26 Z" fill="{RED}"/>\n'
    if extra == "crest":
        body += f'<path d="M54 30 Q30 6 22 14 Q40 18 50 34 Z M54 30 Q78 6 86 14 Q68 18 58 34 Z" fill="{GOLD}"/>\n'
    body += (f'<path d="M20 70 Q20 24 54 24 Q88 24 88 70 Z" fill="{dome}" stroke="{shade}" stroke-width="2"/>\n'
             f'<rect x="16" y="66" width="76" height="12" rx="5" fill="{shade}"/>\n')
    if extra == "nose" or extra == "viking":
        body += f'<rect x="50" y="62" width="8" height="26" rx="3" fill="{shade}"/>\n'
    if extra == "visor":
        body += (f'<rect x="26" y="46" width="56" height="20" rx="4" fill="{shade}"/>'
                 f'<g stroke="{INK}" stroke-width="3"><line x1="34" y1="56" x2="48" y2="56"/>'
                 f'<line x1="60" y1="56" x2="74" y2="56"/></g>\n')
    if extra == "gem":
        body += f'<polygon points="54,34 62,46 54,58 46,46" fill="{BLUE_LIGHT}" stroke="{VIOLET_DARK}" stroke-width="2"/>\n'
    if extra == "cap":
        body += f'<path d="M60 66 L96 70 Q96 78 88 78 L60 76 Z" fill="{shade}"/>\n'
    body += shine("M30 52 Q32 34 48 30", 5, 0.45)
    return document(1, 1, body)


def char_weapon(index):
    """The character's weapons, drawn upright and turned 45 degrees."""
    if index == 0:  # stick
        g = f'<rect x="50" y="12" width="8" height="84" rx="4" fill="{WOOD}" stroke="{WOOD_DARK}" stroke-width="2"/>'
    elif index == 1:  # club
        g = (f'<path d="M50 96 L47 40 Q44 10 54 10 Q64 10 61 40 L58 96 Z" fill="{WOOD}" stroke="{WOOD_DARK}" '
             f'stroke-width="2"/>')
    elif index in (2, 5, 7):  # swords of three lengths
        top = {2: 30, 5: 8, 7: 10}[index]
        blade, edge = (GOLD, GOLD_SHADOW) if index == 7 else (STEEL, STEEL_DARK)
        g = (f'<polygon points="49,72 49,{top + 8} 54,{top} 59,{top + 8} 59,72" fill="{blade}" stroke="{edge}" '
             f'stroke-width="2"/>'
             f'<rect x="38" y="70" width="32" height="7" rx="3" fill="{GOLD if index != 7 else RED}"/>'
             f'<rect x="50" y="77" width="8" height="16" rx="2" fill="{WOOD_DARK}"/>'
             f'<circle cx="54" cy="96" r="5" fill="{GOLD}"/>')
    elif index == 3:  # battle axe
        g = (f'<rect x="50" y="14" width="8" height="82" rx="4" fill="{WOOD}" stroke="{WOOD_DARK}" stroke-width="2"/>'
             f'<path d="M58 22 Q88 14 90 40 Q88 60 58 52 Z" fill="{STEEL}" stroke="{STEEL_DARK}" stroke-width="2"/>'
             f'<path d="M50 22 Q26 18 24 38 Q26 56 50 52 Z" fill="{STEEL}" stroke="{STEEL_DARK}" stroke-width="2"/>')
    elif index == 4:  # katana
        g = (f'<path d="M52 74 Q48 40 60 8 Q58 42 58 74 Z" fill="{STEEL}" stroke="{STEEL_DARK}" stroke-width="2"/>'
             f'<ellipse cx="55" cy="76" rx="12" ry="4" fill="{GOLD}"/>'
             f'<rect x="51" y="79" width="8" height="20" rx="2" fill="{INK}"/>')
    elif index == 6:  # war hammer
        g = (f'<rect x="50" y="24" width="8" height="72" rx="4" fill="{WOOD}" stroke="{WOOD_DARK}" stroke-width="2"/>'
             f'<rect x="26" y="12" width="56" height="26" rx="5" fill="{STONE}" stroke="{STONE_DARK}" stroke-width="2"/>'
             f'<rect x="30" y="16" width="48" height="5" rx="2" fill="{WHITE}" fill-opacity="0.35"/>')
    else:
        raise ValueError(index)
    return document(1, 1, f'<g transform="rotate(45 54 54)">{g}</g>\n')


def upgrade_icon(index):
    """A round badge per other upgrade, with a glyph that says what it does."""
    colours = [BLUE, VIOLET, "#4b5bb5", GREEN, GOLD, RED, "#e07a2f", GOLD, GOLD, GOLD, GOLD, GOLD, GOLD,
               GREEN, RED]
    fill = colours[index]
    glyph = ""
    if index == 0:  # a shield with a plus
        glyph = (f'<ellipse cx="54" cy="56" rx="22" ry="28" fill="{WHITE}"/>'
                 f'<rect x="51" y="42" width="6" height="28" fill="{fill}"/><rect x="40" y="53" width="28" height="6" fill="{fill}"/>')
    elif index == 1:  # a slow arrow
        glyph = (f'<polygon points="24,54 48,36 48,46 84,46 84,62 48,62 48,72" fill="{WHITE}"/>')
    elif index == 2:  # a moon
        glyph = f'<path d="M64 26 A30 30 0 1 0 80 70 A24 24 0 1 1 64 26 Z" fill="{WHITE}"/>'
    elif index == 3:  # a price tag
        glyph = (f'<path d="M30 30 L60 30 L84 54 L60 78 L30 48 Z" fill="{WHITE}"/>'
                 f'<circle cx="42" cy="42" r="5" fill="{fill}"/>')
    elif index == 4:  # a star
        glyph = f'<polygon points="{pts(star(54, 56, 30, 13, 5))}" fill="{WHITE}"/>'
    elif index == 5:  # a gift
        glyph = (f'<rect x="30" y="46" width="48" height="34" rx="3" fill="{WHITE}"/>'
                 f'<rect x="26" y="36" width="56" height="12" rx="3" fill="{WHITE}"/>'
                 f'<rect x="50" y="36" width="8" height="44" fill="{fill}"/>')
    elif index == 6:  # a dumbbell
        glyph = (f'<rect x="30" y="51" width="48" height="6" rx="3" fill="{WHITE}"/>'
                 f'<rect x="22" y="36" width="10" height="36" rx="4" fill="{WHITE}"/>'
                 f'<rect x="76" y="36" width="10" height="36" rx="4" fill="{WHITE}"/>')
    elif index == 7:  # two coins
        glyph = (f'<circle cx="44" cy="60" r="18" fill="{WHITE}" stroke="{GOLD_SHADOW}" stroke-width="3"/>'
                 f'<circle cx="64" cy="48" r="18" fill="{WHITE}" stroke="{GOLD_SHADOW}" stroke-width="3"/>')
    elif index == 13:  # a four-leaf clover
        glyph = "".join(f'<circle cx="{54 + dx}" cy="{52 + dy}" r="12" fill="{WHITE}"/>'
                        for dx, dy in ((-11, -11), (11, -11), (-11, 11), (11, 11)))
        glyph += f'<path d="M54 62 Q58 78 66 84" fill="none" stroke="{WHITE}" stroke-width="5" stroke-linecap="round"/>'
    else:  # the boost entries: a stack of coins, one more coin for each stronger entry
        coins = {8: 1, 9: 2, 10: 3, 11: 4, 12: 5, 14: 6}[index]
        for c in range(coins):
            y = 78 - c * 9
            glyph += (f'<ellipse cx="54" cy="{y}" rx="22" ry="7" fill="{WHITE}" stroke="{GOLD_SHADOW}" '
                      f'stroke-width="2.5"/>')
        glyph += f'<polygon points="{pts([(80, 24), (92, 38), (84, 38), (84, 52), (76, 52), (76, 38), (68, 38)])}" fill="{WHITE}"/>'
    body = (f'<circle cx="54" cy="57" r="48" fill="{INK}" fill-opacity="0.25"/>'
            f'<circle cx="54" cy="54" r="48" fill="{fill}"/>\n' + glyph + "\n")
    return document(1, 1, body)


def wind():
    body = (f'<g fill="none" stroke="{WHITE}" stroke-linecap="round" stroke-opacity="0.6">'
            f'<path d="M12 38 Q58 28 100 34 Q136 39 139 22 Q140 9 126 10 Q114 12 118 24" stroke-width="6"/>'
            f'<path d="M34 52 Q86 46 150 50" stroke-width="4.5"/>'
            f'<path d="M48 20 Q70 16 88 19" stroke-width="3.5"/>'
            f'</g>\n')
    return document(1.6, 0.6, body)


# --------------------------------------------------------------------------------------------------
# Effects: 1 x 1 each, centred.

def fx_ring():
    body = (f'<circle cx="54" cy="54" r="44" fill="{BLUE_LIGHT}" fill-opacity="0.15"/>\n'
            f'<circle cx="54" cy="54" r="44" fill="none" stroke="{BLUE_LIGHT}" stroke-width="8"/>\n'
            f'<circle cx="54" cy="54" r="35" fill="none" stroke="{WHITE}" stroke-width="3" stroke-opacity="0.8"/>\n')
    ticks = []
    for i in range(8):
        a = math.radians(i * 45 + 22.5)
        x1, y1 = 54 + 48 * math.cos(a), 54 + 48 * math.sin(a)
        x2, y2 = 54 + 53 * math.cos(a), 54 + 53 * math.sin(a)
        ticks.append(f'<line x1="{n(x1)}" y1="{n(y1)}" x2="{n(x2)}" y2="{n(y2)}"/>')
    body += (f'<g stroke="{WHITE}" stroke-width="3" stroke-linecap="round">' + "".join(ticks) + "</g>\n")
    return document(1, 1, body)


def fx_spark():
    body = (f'<polygon points="{pts(star(54, 54, 46, 9, 4))}" fill="{GOLD}"/>\n'
            f'<polygon points="{pts(star(54, 54, 30, 7, 4, -45))}" fill="{GOLD}" fill-opacity="0.8"/>\n'
            f'<polygon points="{pts(star(54, 54, 22, 5, 4))}" fill="{WHITE}"/>\n'
            f'<circle cx="54" cy="54" r="6" fill="{WHITE}"/>\n')
    for cx, cy, r in ((18, 24, 5), (92, 30, 4), (86, 88, 5), (22, 84, 4)):
        body += f'<polygon points="{pts(star(cx, cy, r + 2, r * 0.45, 4))}" fill="{WHITE}"/>\n'
    return document(1, 1, body)


def fx_splash():
    rng = random.Random(7)
    points = []
    spikes = 11
    for i in range(spikes * 2):
        a = 2 * math.pi * i / (spikes * 2)
        r = (rng.uniform(36, 46) if i % 2 == 0 else rng.uniform(20, 26))
        points.append((54 + r * math.cos(a), 54 + r * math.sin(a)))
    points.append(points[0])
    points.append(points[1])
    d = smooth_path(points) + " Z"
    body = f'<path d="{d}" fill="{INK}"/>\n'
    for _ in range(7):
        a = rng.uniform(0, 2 * math.pi)
        r = rng.uniform(44, 50)
        body += (f'<circle cx="{n(54 + r * math.cos(a))}" cy="{n(54 + r * math.sin(a))}" '
                 f'r="{n(rng.uniform(2.5, 4.5))}" fill="{INK}"/>\n')
    body += f'<circle cx="46" cy="46" r="6" fill="{WHITE}" fill-opacity="0.22"/>\n'
    return document(1, 1, body)


def spiral(cx, cy, r0, r1, turns, phase=0.0, steps=60):
    result = []
    for i in range(steps + 1):
        t = i / steps
        a = phase + t * turns * 2 * math.pi
        r = r0 + (r1 - r0) * t
        result.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return result


def fx_swirl():
    outer = spiral(54, 54, 4, 46, 1.6)
    inner = spiral(54, 54, 3, 30, 1.3, math.pi)
    body = (f'<circle cx="54" cy="54" r="40" fill="{VIOLET}" fill-opacity="0.15"/>\n'
            f'<path d="{smooth_path(outer)}" fill="none" stroke="{VIOLET}" stroke-width="8" '
            f'stroke-linecap="round"/>\n'
            f'<path d="{smooth_path(inner)}" fill="none" stroke="{VIOLET_LIGHT}" stroke-width="5" '
            f'stroke-linecap="round"/>\n')
    for cx, cy, r in ((20, 22, 4), (90, 26, 3), (94, 84, 4), (16, 80, 3)):
        body += f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="{VIOLET_LIGHT}"/>\n'
    return document(1, 1, body)


# --------------------------------------------------------------------------------------------------
# Interface icons: 1 x 1, white glyphs (with a soft shadow) to sit on a coloured round button.

SHADOW = 'fill="#000000" fill-opacity="0.18"'


def icon(glyph, shadow_glyph=None):
    """Draws the glyph over a copy of itself shifted 3 px down in translucent black."""
    shade = shadow_glyph if shadow_glyph is not None else glyph
    body = (f'<g transform="translate(0 3)" opacity="0.18">{shade}</g>\n' + glyph)
    return document(1, 1, body)


def shadowed(shapes):
    """The same shapes in black, for icon()'s shadow."""
    return (shapes.replace(WHITE, "#000000").replace(GOLD_SHADOW, "#000000").replace(GOLD, "#000000")
            .replace(RED, "#000000").replace(BLUE_LIGHT, "#000000").replace(BLUE, "#000000")
            .replace(INK, "#000000"))


def icon_shop():
    g = (f'<path d="M40 46 V36 Q40 22 54 22 Q68 22 68 36 V46" fill="none" stroke="{WHITE}" stroke-width="7" '
         f'stroke-linecap="round"/>\n'
         f'<path d="M26 42 L82 42 L86 84 Q86 90 80 90 L28 90 Q22 90 22 84 Z" fill="{WHITE}"/>\n'
         f'<circle cx="54" cy="66" r="10" fill="{GOLD}" stroke="{GOLD_SHADOW}" stroke-width="2.5"/>\n')
    return icon(g, shadowed(g))


def icon_stats():
    g = (f'<rect x="25" y="60" width="15" height="26" rx="3" fill="{WHITE}"/>\n'
         f'<rect x="47" y="44" width="15" height="42" rx="3" fill="{WHITE}"/>\n'
         f'<rect x="69" y="26" width="15" height="60" rx="3" fill="{WHITE}"/>\n'
         f'<line x1="20" y1="90" x2="89" y2="90" stroke="{WHITE}" stroke-width="5" stroke-linecap="round"/>\n')
    return icon(g, shadowed(g))


def icon_training():
    g = (f'<g transform="rotate(-30 54 54)">'
         f'<rect x="30" y="50" width="48" height="8" rx="3" fill="{WHITE}"/>'
         f'<rect x="18" y="34" width="10" height="40" rx="4" fill="{WHITE}"/>'
         f'<rect x="29" y="40" width="8" height="28" rx="3" fill="{WHITE}"/>'
         f'<rect x="80" y="34" width="10" height="40" rx="4" fill="{WHITE}"/>'
         f'<rect x="71" y="40" width="8" height="28" rx="3" fill="{WHITE}"/>'
         f'</g>\n')
    return icon(g, shadowed(g))


def sword_up():
    """A sword pointing up, centred on (54, 54)."""
    return (f'<polygon points="50,68 50,24 54,15 58,24 58,68" fill="{WHITE}"/>'
            f'<rect x="42" y="67" width="24" height="7" rx="3" fill="{GOLD}"/>'
            f'<rect x="50.5" y="73" width="7" height="14" rx="2" fill="{WHITE}"/>'
            f'<circle cx="54" cy="90" r="5" fill="{GOLD}"/>')


def icon_fight():
    g = (f'<g transform="rotate(-40 54 54)">{sword_up()}</g>'
         f'<g transform="rotate(40 54 54)">{sword_up()}</g>\n')
    return icon(g, shadowed(g))


def icon_settings():
    teeth = 8
    outer, inner = 35, 27
    points = []
    for i in range(teeth):
        base = 2 * math.pi * i / teeth
        half = math.pi / teeth
        for a, r in ((base - half * 0.95, inner), (base - half * 0.5, outer), (base + half * 0.5, outer),
                     (base + half * 0.95, inner)):
            points.append((54 + r * math.cos(a), 54 + r * math.sin(a)))
    gear = "M" + " L".join(f"{n(x)} {n(y)}" for x, y in points) + " Z"
    hole = "M54 41 A13 13 0 1 0 54 67 A13 13 0 1 0 54 41 Z"
    g = f'<path d="{gear} {hole}" fill="{WHITE}" fill-rule="evenodd"/>\n'
    return icon(g, shadowed(g))


def icon_cloud():
    cloud = (f'<circle cx="38" cy="60" r="16" fill="{WHITE}"/>'
             f'<circle cx="57" cy="48" r="21" fill="{WHITE}"/>'
             f'<circle cx="75" cy="61" r="15" fill="{WHITE}"/>'
             f'<rect x="38" y="56" width="38" height="20" fill="{WHITE}"/>')
    arrow = (f'<g fill="none" stroke="{BLUE}" stroke-width="6" stroke-linecap="round" stroke-linejoin="round">'
             f'<line x1="57" y1="70" x2="57" y2="46"/><polyline points="48,55 57,46 66,55"/></g>')
    return icon(cloud + arrow + "\n", shadowed(cloud))


def icon_daily():
    g = (f'<rect x="26" y="50" width="56" height="38" rx="4" fill="{WHITE}"/>'
         f'<rect x="21" y="38" width="66" height="14" rx="4" fill="{WHITE}"/>'
         f'<rect x="49" y="38" width="10" height="50" fill="{RED}"/>'
         f'<path d="M54 38 Q38 18 32 30 Q30 38 54 38 Z" fill="{RED}"/>'
         f'<path d="M54 38 Q70 18 76 30 Q78 38 54 38 Z" fill="{RED}"/>\n')
    return icon(g, shadowed(g))


def icon_lock():
    # The lock on a shop item that cannot be bought yet: muted ink, so it reads as "not yet", not as
    # danger.
    body = (f'<path d="M36 50 V38 Q36 20 54 20 Q72 20 72 38 V50" fill="none" stroke="#55555c" '
            f'stroke-width="9" stroke-linecap="round"/>\n'
            f'<rect x="24" y="46" width="60" height="46" rx="9" fill="#55555c"/>\n'
            f'<circle cx="54" cy="65" r="7" fill="#ebe5d9"/>'
            f'<rect x="51" y="66" width="6" height="14" rx="3" fill="#ebe5d9"/>\n')
    return document(1, 1, body)


def icon_video():
    # A screen with a golden play triangle: the offers that pay for watching a video.
    screen = (f'<rect x="16" y="24" width="76" height="54" rx="9" fill="{WHITE}"/>'
              f'<rect x="40" y="82" width="28" height="7" rx="3.5" fill="{WHITE}"/>')
    play = (f'<polygon points="46,38 66,51 46,64" fill="{GOLD}" stroke="{GOLD}" stroke-width="6" '
            f'stroke-linejoin="round"/>')
    return icon(screen + play + "\n", shadowed(screen))


def icon_start():
    # Ink on the golden start control: a big rounded play triangle, flat like the other icons (a thin
    # shine line on it read as a stray mark at button size).
    g = (f'<polygon points="36,22 86,54 36,86" fill="{INK}" stroke="{INK}" stroke-width="12" '
         f'stroke-linejoin="round"/>\n')
    return icon(g, shadowed(g))


def icon_shieldbutton():
    outline = "M54 15 L86 27 V52 Q86 80 54 94 Q22 80 22 52 V27 Z"
    g = (f'<path d="{outline}" fill="{WHITE}"/>'
         f'<path d="M54 25 L77 34 V53 Q77 73 54 84 Z" fill="{BLUE_LIGHT}"/>\n')
    return icon(g, f'<path d="{outline}" fill="#000000"/>')


def coin():
    body = (f'<circle cx="54" cy="58" r="45" fill="{GOLD_SHADOW}"/>\n'
            f'<circle cx="54" cy="52" r="45" fill="{GOLD}"/>\n'
            f'<circle cx="54" cy="52" r="34" fill="none" stroke="{GOLD_SHADOW}" stroke-width="4" '
            f'stroke-opacity="0.55"/>\n'
            f'<g fill="none" stroke="{GOLD_SHADOW}" stroke-width="7" stroke-linecap="round">'
            f'<path d="M66 38 Q60 32 53 32 Q42 32 42 41 Q42 49 54 52 Q66 55 66 63 Q66 72 54 72 Q46 72 41 66"/>'
            f'<line x1="54" y1="25" x2="54" y2="79"/></g>\n'
            f'<path d="M22 40 Q28 20 50 14" fill="none" stroke="{WHITE}" stroke-width="6" '
            f'stroke-linecap="round" stroke-opacity="0.6"/>\n')
    return document(1, 1, body)


def button_round(fill, shade):
    body = (f'<circle cx="54" cy="57" r="50" fill="{shade}"/>\n'
            f'<circle cx="54" cy="52" r="50" fill="{fill}"/>\n'
            f'<ellipse cx="54" cy="24" rx="26" ry="8" fill="{WHITE}" fill-opacity="0.14"/>\n')
    return document(1, 1, body)


def panel_title():
    # A ribbon 6 x 1 units: folded tails behind a golden band.
    w, h = 6 * PX, 1 * PX
    body = (f'<polygon points="0,34 70,34 70,100 0,100 22,67" fill="{GOLD_SHADOW}"/>\n'
            f'<polygon points="{n(w)},34 {n(w - 70)},34 {n(w - 70)},100 {n(w)},100 {n(w - 22)},67" '
            f'fill="{GOLD_SHADOW}"/>\n'
            f'<polygon points="50,86 70,100 70,86" fill="#7d5a00"/>\n'
            f'<polygon points="{n(w - 50)},86 {n(w - 70)},100 {n(w - 70)},86" fill="#7d5a00"/>\n'
            f'<rect x="50" y="8" width="{n(w - 100)}" height="78" rx="6" fill="{GOLD}"/>\n'
            f'<rect x="50" y="8" width="{n(w - 100)}" height="12" rx="6" fill="{WHITE}" fill-opacity="0.25"/>\n'
            f'<rect x="50" y="74" width="{n(w - 100)}" height="12" rx="6" fill="{GOLD_SHADOW}" '
            f'fill-opacity="0.35"/>\n')
    return document(6, 1, body)


# --------------------------------------------------------------------------------------------------
# World: ground, wall, backgrounds.

def ground():
    # Tiles side by side, so both ends match: the pebbles stay clear of the left and right edges.
    w, h = 20 * PX, 1.2 * PX
    rng = random.Random(11)
    body = (f'<rect x="0" y="0" width="{n(w)}" height="{n(h)}" fill="#5b4d43"/>\n'
            f'<rect x="0" y="0" width="{n(w)}" height="20" fill="#7b6a5c"/>\n'
            f'<rect x="0" y="0" width="{n(w)}" height="5" fill="#9c8a78"/>\n'
            f'<rect x="0" y="20" width="{n(w)}" height="4" fill="#4e423a"/>\n')
    for _ in range(70):
        x = rng.uniform(30, w - 30)
        y = rng.uniform(34, 86)
        rx = rng.uniform(5, 14)
        shade = rng.choice(("#4f433a", "#685848", "#544840"))
        body += (f'<ellipse cx="{n(x)}" cy="{n(y)}" rx="{n(rx)}" ry="{n(rx * rng.uniform(0.45, 0.65))}" '
                 f'fill="{shade}"/>\n')
    for _ in range(40):
        x = rng.uniform(20, w - 20)
        body += f'<rect x="{n(x)}" y="8" width="{n(rng.uniform(8, 22))}" height="3" rx="1.5" fill="#8c7a69"/>\n'
    return document(20, 1.2, body)


def ground_tile(top, body, seed, details):
    """A 20 x 1.2 unit ground tile: a top band of `top` colours (from the surface down, each as
    (height px, colour)), the body colour, which the earth under the tile continues, and details
    drawn by `details(rng, w, h)`. Details stay clear of the left and right edges so tiles join."""
    w, h = 20 * PX, 1.2 * PX
    rng = random.Random(seed)
    out = f'<rect x="0" y="0" width="{n(w)}" height="{n(h)}" fill="{body}"/>\n'
    y = 0
    bands = ""
    for height, colour in top:
        bands += f'<rect x="0" y="{n(y)}" width="{n(w)}" height="{n(height)}" fill="{colour}"/>\n'
        y += height
    return document(20, 1.2, out + details(rng, w, h, y) + bands)


def pebbles(shades, count, rx=(5, 14)):
    def draw(rng, w, h, top):
        out = ""
        for _ in range(count):
            x = rng.uniform(30, w - 30)
            y = rng.uniform(top + 12, h - 8)
            r = rng.uniform(*rx)
            out += (f'<ellipse cx="{n(x)}" cy="{n(y)}" rx="{n(r)}" ry="{n(r * rng.uniform(0.45, 0.65))}" '
                    f'fill="{rng.choice(shades)}"/>\n')
        return out
    return draw


# The ground of each background; the last colour of each is its "earth" in content/scene.json.
GROUND_MEADOW_EARTH = "#6b4f3a"
GROUND_DESERT_EARTH = "#b8733f"
GROUND_CITY_EARTH = "#2f3553"
GROUND_PEAKS_EARTH = "#6f7d99"


def ground_meadow():
    def details(rng, w, h, top):
        out = pebbles(("#5e4532", "#7a5b43", "#634a37"), 50)(rng, w, h, top)
        for _ in range(90):  # tufts of grass hanging over the edge of the turf
            x = rng.uniform(20, w - 20)
            out += (f'<path d="M{n(x - 7)} 20 Q{n(x)} {n(30 + rng.uniform(0, 8))} {n(x + 7)} 20 Z" '
                    f'fill="#4f9a45"/>\n')
        return out
    return ground_tile([(6, "#8fd47e"), (14, "#5fae52"), (3, "#3f8a3a")], GROUND_MEADOW_EARTH, 11, details)


def ground_desert():
    def details(rng, w, h, top):
        out = pebbles(("#a9683a", "#c9834c", "#a0612f"), 45, (4, 11))(rng, w, h, top)
        for _ in range(30):  # wind ripples in the sand
            x = rng.uniform(30, w - 90)
            out += (f'<path d="M{n(x)} {n(top + 10)} Q{n(x + 30)} {n(top + 4)} {n(x + 60)} {n(top + 10)}" '
                    f'fill="none" stroke="#d9955a" stroke-width="3"/>\n')
        return out
    return ground_tile([(5, "#f6c98b"), (15, "#e3a765"), (3, "#c98a52")], GROUND_DESERT_EARTH, 12, details)


def ground_city():
    def details(rng, w, h, top):
        out = ""
        x = 40.0
        while x < w - 120:  # the dashed line of the road
            out += f'<rect x="{n(x)}" y="{n(top + 36)}" width="80" height="6" rx="3" fill="#c9b25a"/>\n'
            x += 160
        return out + pebbles(("#363d5e", "#2a3049"), 30, (3, 7))(rng, w, h, top + 20)
    # a pale kerb, its dark edge, then the asphalt
    return ground_tile([(6, "#a4aed6"), (12, "#7d88b8"), (5, "#3a4166")], GROUND_CITY_EARTH, 13, details)


def ground_peaks():
    def details(rng, w, h, top):
        out = pebbles(("#5f6c88", "#7d8aa6", "#66738f"), 40)(rng, w, h, top)
        # the snow's edge hangs over the rock in soft scallops; the tile's ends meet at the band
        d = f"M0 {n(top - 2)}"
        x = 0.0
        while x < w:
            step = min(w - x, rng.uniform(36, 64))
            d += f" Q{n(x + step / 2)} {n(top + rng.uniform(6, 12))} {n(x + step)} {n(top - 2)}"
            x += step
        return out + f'<path d="{d} Z" fill="#dde7f4"/>\n'
    return ground_tile([(6, "#ffffff"), (16, "#eef4fb"), (4, "#c5d4e8")], GROUND_PEAKS_EARTH, 14, details)


def marker_chip():
    # The edge marker of an off-screen stickman: a white chip with a thick ink ring and his figure.
    w = h = 1.1 * PX
    c = w / 2
    body = (f'<circle cx="{n(c)}" cy="{n(c + 3)}" r="{n(c - 4)}" fill="#000000" fill-opacity="0.2"/>\n'
            f'<circle cx="{n(c)}" cy="{n(c)}" r="{n(c - 5)}" fill="{WHITE}" stroke="{INK}" stroke-width="6"/>\n'
            f'<circle cx="{n(c)}" cy="{n(c - 22)}" r="10" fill="{INK}"/>\n'
            f'<g fill="none" stroke="{INK}" stroke-width="8" stroke-linecap="round" stroke-linejoin="round">'
            f'<line x1="{n(c)}" y1="{n(c - 10)}" x2="{n(c)}" y2="{n(c + 14)}"/>'
            f'<polyline points="{pts([(c - 12, c + 32), (c, c + 14), (c + 12, c + 32)])}"/>'
            f'<polyline points="{pts([(c - 14, c + 4), (c, c - 4), (c + 14, c + 4)])}"/></g>\n')
    return document(1.1, 1.1, body)


def marker_arrow():
    w = h = 0.5 * PX
    body = (f'<polygon points="{pts([(8, 6), (w - 6, h / 2), (8, h - 6)])}" fill="{GOLD}" stroke="{INK}" '
            f'stroke-width="5" stroke-linejoin="round"/>\n')
    return document(0.5, 0.5, body)


def wall():
    w, h = 1.8 * PX, 4.0 * PX
    rng = random.Random(5)
    body = f'<rect x="0" y="0" width="{n(w)}" height="{n(h)}" fill="#5f656c"/>\n'
    row_h = 46
    y = 26.0
    row = 0
    while y < h - 2:
        bh = min(row_h, h - 2 - y)
        x = -50.0 if row % 2 else -4.0
        while x < w:
            bw = rng.uniform(64, 84)
            x1, x2 = max(x + 3, 3), min(x + bw - 3, w - 3)
            if x2 - x1 > 10:
                shade = rng.choice(("#a3a9b0", "#9aa1a8", "#aab0b7", "#959ca4"))
                body += (f'<rect x="{n(x1)}" y="{n(y + 3)}" width="{n(x2 - x1)}" height="{n(bh - 6)}" rx="4" '
                         f'fill="{shade}"/>\n'
                         f'<rect x="{n(x1 + 3)}" y="{n(y + 5)}" width="{n(max(4, x2 - x1 - 6))}" height="4" '
                         f'rx="2" fill="#ffffff" fill-opacity="0.18"/>\n')
            x += bw
        y += row_h
        row += 1
    # The cap slab the stickman stands on, and a darker base where the block meets the ground.
    body += (f'<rect x="0" y="0" width="{n(w)}" height="26" rx="4" fill="#c3c8ce"/>\n'
             f'<rect x="0" y="20" width="{n(w)}" height="6" fill="#8f959c"/>\n'
             f'<rect x="0" y="{n(h - 10)}" width="{n(w)}" height="10" fill="#4a5057" fill-opacity="0.6"/>\n'
             f'<rect x="1" y="1" width="{n(w - 2)}" height="{n(h - 2)}" rx="4" fill="none" stroke="#4a5057" '
             f'stroke-width="2"/>\n')
    return document(1.8, 4.0, body)


W, H = 1920, 1080


def ridge(base, parts, step=40, x0=-40, x1=W + 40):
    """A landscape silhouette: y = base + a sum of sines, as points from x0 to x1."""
    result = []
    x = x0
    while x <= x1:
        y = base + sum(a * math.sin(x / period * 2 * math.pi + phase) for a, period, phase in parts)
        result.append((x, y))
        x += step
    return result


def layer(points, fill, extra=""):
    return f'<path d="{smooth_path(points, close_to=H)}" fill="{fill}"{extra}/>\n'


def cloud(cx, cy, s, opacity):
    return (f'<g fill="{WHITE}" fill-opacity="{opacity}">'
            f'<circle cx="{n(cx - 40 * s)}" cy="{n(cy)}" r="{n(26 * s)}"/>'
            f'<circle cx="{n(cx)}" cy="{n(cy - 16 * s)}" r="{n(36 * s)}"/>'
            f'<circle cx="{n(cx + 42 * s)}" cy="{n(cy - 2 * s)}" r="{n(24 * s)}"/>'
            f'<rect x="{n(cx - 40 * s)}" y="{n(cy - 4 * s)}" width="{n(82 * s)}" height="{n(30 * s)}" '
            f'rx="{n(15 * s)}"/></g>\n')


def bg_meadow():
    defs = vgradient("sky", [(0, "#6fb6f7"), (0.7, "#bfe2ff"), (1, "#d9efff")], 0, 800)
    body = f'<rect x="0" y="0" width="{W}" height="{H}" fill="url(#sky)"/>\n'
    # the sun stands clear of the level display in the top right corner
    body += (f'<circle cx="1290" cy="300" r="120" fill="#fff8d6" fill-opacity="0.35"/>\n'
             f'<circle cx="1290" cy="300" r="72" fill="#fff3b8"/>\n')
    body += cloud(360, 200, 1.3, 0.9) + cloud(980, 130, 1.0, 0.8) + cloud(1620, 330, 0.8, 0.7)
    body += layer(ridge(600, [(46, 900, 0.5), (24, 430, 2.0)]), "#b5e0a4")
    rng = random.Random(3)
    for _ in range(9):  # round trees on the far hills
        x = rng.uniform(80, 1840)
        y = 600 + 46 * math.sin(x / 900 * 2 * math.pi + 0.5) + 24 * math.sin(x / 430 * 2 * math.pi + 2.0)
        r = rng.uniform(18, 28)
        body += (f'<rect x="{n(x - 3)}" y="{n(y - 6)}" width="6" height="{n(r * 0.9)}" fill="#7aa867"/>\n'
                 f'<circle cx="{n(x)}" cy="{n(y - r * 0.9)}" r="{n(r)}" fill="#8cc77c"/>\n')
    body += layer(ridge(730, [(28, 1100, 1.3), (14, 520, 0.2)]), "#97d189")
    body += layer(ridge(850, [(10, 1500, 2.2), (5, 640, 1.0)]), "#84c777")
    return document_px(W, H, body, defs)


def bg_desert():
    defs = vgradient("sky", [(0, "#3c2a5a"), (0.45, "#a4507a"), (0.8, "#ef8a5c"), (1, "#f7b36b")], 0, 760)
    body = f'<rect x="0" y="0" width="{W}" height="{H}" fill="url(#sky)"/>\n'
    rng = random.Random(9)
    for _ in range(26):  # the first stars of the evening, high up
        body += (f'<circle cx="{n(rng.uniform(20, 1900))}" cy="{n(rng.uniform(16, 260))}" '
                 f'r="{n(rng.uniform(1.2, 2.6))}" fill="{WHITE}" fill-opacity="{n(rng.uniform(0.35, 0.8))}"/>\n')
    body += (f'<circle cx="640" cy="610" r="190" fill="#ffc98a" fill-opacity="0.3"/>\n'
             f'<circle cx="640" cy="610" r="120" fill="#ffd98f"/>\n')
    body += (f'<ellipse cx="470" cy="372" rx="230" ry="9" fill="#f4a26f" fill-opacity="0.35"/>\n'
             f'<ellipse cx="560" cy="396" rx="140" ry="6" fill="#f4a26f" fill-opacity="0.3"/>\n'
             f'<ellipse cx="1440" cy="300" rx="280" ry="10" fill="#e07a9c" fill-opacity="0.3"/>\n')
    # far mesas
    mesa = [(-20, H), (-20, 600), (120, 600), (170, 520), (420, 520), (460, 600), (1240, 600), (1290, 480),
            (1470, 480), (1530, 600), (1940, 600), (1940, H)]
    body += f'<polygon points="{pts(mesa)}" fill="#c26b5a"/>\n'
    body += layer(ridge(650, [(34, 1300, 0.3), (18, 560, 1.7)]), "#d9875f")
    for x, s in ((1380, 1.0), (300, 0.8)):  # two saguaros on the far dune
        y = 650 + 34 * math.sin(x / 1300 * 2 * math.pi + 0.3) + 18 * math.sin(x / 560 * 2 * math.pi + 1.7)
        body += (f'<g fill="none" stroke="#a85a3f" stroke-linecap="round" stroke-linejoin="round" '
                 f'stroke-width="{n(14 * s)}">'
                 f'<line x1="{n(x)}" y1="{n(y + 4)}" x2="{n(x)}" y2="{n(y - 80 * s)}"/>'
                 f'<polyline points="{pts([(x, y - 30 * s), (x - 22 * s, y - 30 * s), (x - 22 * s, y - 56 * s)])}"/>'
                 f'<polyline points="{pts([(x, y - 44 * s), (x + 20 * s, y - 44 * s), (x + 20 * s, y - 66 * s)])}"/>'
                 f'</g>\n')
    body += layer(ridge(760, [(24, 1600, 2.4), (12, 700, 0.9)]), "#cc7650")
    body += layer(ridge(870, [(8, 1800, 1.1), (4, 760, 0.4)]), "#c06a45")
    return document_px(W, H, body, defs)


def bg_city():
    # A moonlit blue-hour night rather than a black one: the buildings stay light enough for the ink
    # stickman and the weapons to read against them, on the ground and up on the wall.
    defs = vgradient("sky", [(0, "#121a3e"), (0.55, "#27356c"), (1, "#4a5a98")], 0, 820)
    body = f'<rect x="0" y="0" width="{W}" height="{H}" fill="url(#sky)"/>\n'
    rng = random.Random(21)
    for _ in range(60):
        body += (f'<circle cx="{n(rng.uniform(10, 1910))}" cy="{n(rng.uniform(10, 380))}" '
                 f'r="{n(rng.uniform(1.0, 2.4))}" fill="{WHITE}" fill-opacity="{n(rng.uniform(0.3, 0.85))}"/>\n')
    body += (f'<circle cx="1290" cy="290" r="92" fill="#f4f1de" fill-opacity="0.08"/>\n'
             f'<circle cx="1290" cy="290" r="52" fill="#f4f1de"/>\n'
             f'<circle cx="1272" cy="276" r="10" fill="#e2dec6"/>\n'
             f'<circle cx="1306" cy="308" r="7" fill="#e2dec6"/>\n')
    # far skyline, dim windows
    x = -20
    while x < W:
        bw = rng.uniform(70, 150)
        top = rng.uniform(330, 520)
        body += f'<rect x="{n(x)}" y="{n(top)}" width="{n(bw + 2)}" height="{n(H - top)}" fill="#3d4a82"/>\n'
        for wy in range(int(top) + 24, 640, 38):
            for wx in range(int(x) + 14, int(x) + int(bw) - 14, 26):
                if rng.random() < 0.22:
                    body += f'<rect x="{wx}" y="{wy}" width="10" height="14" fill="#55639d"/>\n'
        x += bw
    # near skyline with lit windows, none in the calm lower third; the first building is tall, so a
    # stickman up on the wall stands in front of its face rather than the dark sky
    x = -30
    first = True
    while x < W:
        bw = rng.uniform(220, 260) if first else rng.uniform(120, 230)
        top = 330 if first else rng.uniform(450, 650)
        first = False
        body += f'<rect x="{n(x)}" y="{n(top)}" width="{n(bw + 2)}" height="{n(H - top)}" fill="#53619b"/>\n'
        body += f'<rect x="{n(x)}" y="{n(top)}" width="{n(bw + 2)}" height="8" fill="#6573ad"/>\n'
        if rng.random() < 0.4:  # a roof detail
            body += (f'<rect x="{n(x + bw * 0.3)}" y="{n(top - 24)}" width="{n(bw * 0.25)}" height="26" '
                     f'fill="#53619b"/>\n')
        for wy in range(int(top) + 26, 690, 40):
            for wx in range(int(x) + 18, int(x) + int(bw) - 24, 32):
                if rng.random() < 0.45:
                    colour = "#ffd66b" if rng.random() < 0.7 else "#46538c"
                    body += f'<rect x="{wx}" y="{wy}" width="14" height="18" rx="2" fill="{colour}"/>\n'
        x += bw
    # the street: a lit pavement under a darker kerb
    body += (f'<rect x="0" y="800" width="{W}" height="{H - 800}" fill="#6674ac"/>\n'
             f'<rect x="0" y="800" width="{W}" height="10" fill="#46538c"/>\n'
             f'<rect x="0" y="810" width="{W}" height="4" fill="#7a88bf"/>\n')
    return document_px(W, H, body, defs)


def peaks(apexes, base, fill, snow, snow_depth):
    """Mountains as a polygon through apexes (x, y) and the valleys between them, with snow caps."""
    outline = [(-40, H), (-40, base)]
    caps = ""
    for i, (x, y) in enumerate(apexes):
        left = apexes[i - 1] if i > 0 else (-200, base)
        right = apexes[i + 1] if i + 1 < len(apexes) else (W + 200, base)
        valley_l = ((left[0] + x) / 2, max(left[1], y) + (base - max(left[1], y)) * 0.55)
        valley_r = ((x + right[0]) / 2, max(right[1], y) + (base - max(right[1], y)) * 0.55)
        if i == 0:
            outline.append(valley_l)
        outline.append((x, y))
        outline.append(valley_r)
        # the cap follows both slopes down snow_depth and ends in a zig-zag
        def along(v, t):
            return (x + (v[0] - x) * t, y + (v[1] - y) * t)
        tl = snow_depth / (valley_l[1] - y)
        tr = snow_depth / (valley_r[1] - y)
        a, b = along(valley_l, tl), along(valley_r, tr)
        cap = [(x, y), b, ((x + b[0]) / 2 + 6, b[1] - snow_depth * 0.35), (x + (b[0] - x) * 0.2, b[1] - 4),
               (x - (x - a[0]) * 0.25, a[1] - snow_depth * 0.4), a]
        caps += f'<polygon points="{pts(cap)}" fill="{snow}"/>\n'
    outline += [(W + 40, base), (W + 40, H)]
    return f'<polygon points="{pts(outline)}" fill="{fill}"/>\n' + caps


def bg_peaks():
    defs = vgradient("sky", [(0, "#9fc2ec"), (0.6, "#d6e4f6"), (1, "#f6e7ee")], 0, 800)
    body = f'<rect x="0" y="0" width="{W}" height="{H}" fill="url(#sky)"/>\n'
    body += (f'<circle cx="330" cy="430" r="150" fill="#fff4e2" fill-opacity="0.4"/>\n'
             f'<circle cx="330" cy="430" r="64" fill="#fff1d6"/>\n')
    body += cloud(1180, 190, 1.1, 0.65) + cloud(1660, 260, 0.8, 0.55)
    body += peaks([(160, 380), (520, 250), (860, 400), (1210, 230), (1600, 350), (1880, 300)], 760,
                  "#b5c8e4", "#f2f6fb", 70)
    body += peaks([(60, 560), (420, 470), (760, 540), (1080, 450), (1450, 520), (1800, 470)], 820,
                  "#8eaad3", "#e9f0f8", 48)
    body += layer(ridge(860, [(14, 1500, 0.6), (6, 620, 2.1)]), "#e1ebf6")
    body += layer(ridge(930, [(6, 1700, 1.8)]), "#d3e1f1")
    return document_px(W, H, body, defs)


# --------------------------------------------------------------------------------------------------

# --------------------------------------------------------------------------------------------------
# Specialization pictures: one card per class and pick (1 mage, 2 warrior, 3 paladin; the second pick
# adds a golden ring and star). 2 x 2 units, the class's emblem on a tinted disc.

def class_emblem(kind):
    if kind == 1:  # mage: a staff with a glowing orb
        return (f'<line x1="78" y1="176" x2="128" y2="70" stroke="{WOOD_DARK}" stroke-width="12" '
                f'stroke-linecap="round"/>'
                f'<line x1="78" y1="176" x2="128" y2="70" stroke="{WOOD}" stroke-width="7" stroke-linecap="round"/>'
                f'<circle cx="134" cy="58" r="26" fill="{VIOLET_LIGHT}" fill-opacity="0.6"/>'
                f'<circle cx="134" cy="58" r="16" fill="{VIOLET}" stroke="{VIOLET_DARK}" stroke-width="3"/>'
                f'<circle cx="128" cy="52" r="5" fill="{WHITE}" fill-opacity="0.8"/>')
    if kind == 2:  # warrior: a broad sword
        return (f'<g transform="rotate(35 108 108)">'
                f'<polygon points="98,150 98,46 108,28 118,46 118,150" fill="{STEEL}" stroke="{STEEL_DARK}" '
                f'stroke-width="3"/>'
                f'<line x1="108" y1="44" x2="108" y2="146" stroke="{WHITE}" stroke-width="3" stroke-opacity="0.7"/>'
                f'<rect x="78" y="148" width="60" height="12" rx="5" fill="{RED}" stroke="{RED_DARK}" stroke-width="2"/>'
                f'<rect x="102" y="160" width="12" height="26" rx="3" fill="{WOOD_DARK}"/>'
                f'<circle cx="108" cy="192" r="8" fill="{RED}"/></g>')
    # paladin: a shield with a cross and a hammer behind it
    return (f'<g transform="rotate(-30 108 108)"><rect x="102" y="36" width="12" height="140" rx="4" fill="{WOOD_DARK}"/>'
            f'<rect x="80" y="28" width="56" height="30" rx="6" fill="{STEEL}" stroke="{STEEL_DARK}" stroke-width="3"/></g>'
            f'<path d="M108 62 L156 78 Q154 140 108 174 Q62 140 60 78 Z" fill="{GOLD}" stroke="{GOLD_SHADOW}" '
            f'stroke-width="4"/>'
            f'<rect x="101" y="84" width="14" height="66" rx="3" fill="{WHITE}"/>'
            f'<rect x="82" y="102" width="52" height="14" rx="3" fill="{WHITE}"/>')


def class_card(kind, pick):
    tints = {1: (VIOLET_LIGHT, VIOLET_DARK), 2: ("#f7b2b4", RED_DARK), 3: ("#ffe08a", GOLD_SHADOW)}
    light, dark = tints[kind]
    body = (f'<circle cx="108" cy="112" r="96" fill="#000000" fill-opacity="0.15"/>'
            f'<circle cx="108" cy="108" r="96" fill="{light}" stroke="{dark}" stroke-width="5"/>\n')
    if pick == 2:
        body += (f'<circle cx="108" cy="108" r="86" fill="none" stroke="{GOLD}" stroke-width="6"/>'
                 f'<polygon points="{pts(star(170, 40, 22, 9, 5))}" fill="{GOLD}" stroke="{GOLD_SHADOW}" '
                 f'stroke-width="2"/>\n')
    body += class_emblem(kind) + "\n"
    return document(2, 2, body)


# --------------------------------------------------------------------------------------------------
# Fighters: 1.4 x 1.6 units (drawn at 2.1 x 2.4), facing right; the enemies are flipped when drawn.
# The player's fighter is his stickman with the same accessory; each enemy of the ladder has its own
# ink, eye, headgear, fists and weapon, so that the steps read as a climb from a rookie to the champion.

FIGHT_POSES = {
    "fall": {
        "head": (74, 44), "tilt": -8,
        "limbs": [
            [(74, 64), (75, 110)],
            [(75, 110), (60, 130), (64, 156)],
            [(75, 110), (91, 127), (101, 150)],
            [(74, 76), (54, 62), (42, 40)],
            [(74, 76), (96, 60), (108, 40)],
        ],
        "fists": [], "grip": None,
    },
    "idle": {
        "head": (70, 40), "tilt": 4,
        "limbs": [
            [(68, 60), (64, 108)],                    # body, a little forward
            [(64, 108), (48, 136), (36, 166)],        # back leg
            [(64, 108), (84, 134), (94, 166)],        # front leg
            [(67, 72), (80, 96), (90, 72)],           # back arm, fist up by the chin
            [(67, 72), (94, 90), (106, 64)],          # front arm, fist forward
        ],
        "fists": [(90, 70), (107, 61)], "grip": ((107, 61), -62),
    },
    "attack": {
        "head": (84, 46), "tilt": 10,
        "limbs": [
            [(80, 64), (68, 110)],                    # body leaning into the blow
            [(68, 110), (46, 138), (28, 166)],        # back leg pushing off
            [(68, 110), (94, 134), (108, 166)],       # front leg stepping in
            [(79, 76), (66, 94), (76, 74)],           # back arm guarding
            [(79, 76), (112, 72), (140, 68)],         # front arm thrown straight out
        ],
        "fists": [(76, 72), (142, 67)], "grip": ((142, 67), -8),
    },
}

# Weapons in the fist, drawn along +x from the grip at the origin.
def held_weapon(kind):
    if kind is None:
        return ""
    if kind == "stick":
        return f'<rect x="-14" y="-4" width="72" height="8" rx="4" fill="{WOOD}" stroke="{WOOD_DARK}" stroke-width="2"/>'
    if kind == "club":
        return (f'<path d="M-12 -4 L30 -7 Q56 -12 58 0 Q56 12 30 7 L-12 4 Z" fill="{WOOD}" stroke="{WOOD_DARK}" '
                f'stroke-width="2"/>')
    if kind in ("sword", "goldsword", "darksword"):
        blade, edge = {"sword": (STEEL, STEEL_DARK), "goldsword": (GOLD, GOLD_SHADOW),
                       "darksword": ("#5b1a2e", "#2a0a14")}[kind]
        return (f'<rect x="-12" y="-3.5" width="14" height="7" rx="2" fill="{WOOD_DARK}"/>'
                f'<rect x="0" y="-10" width="6" height="20" rx="2" fill="{GOLD if kind != "goldsword" else RED}"/>'
                f'<polygon points="6,-5 62,-5 72,0 62,5 6,5" fill="{blade}" stroke="{edge}" stroke-width="2"/>')
    if kind == "katana":
        return (f'<rect x="-16" y="-3.5" width="18" height="7" rx="2" fill="{INK}"/>'
                f'<ellipse cx="3" cy="0" rx="3" ry="9" fill="{GOLD}"/>'
                f'<path d="M6 -3 Q44 -7 76 -14 Q46 2 6 4 Z" fill="{STEEL}" stroke="{STEEL_DARK}" stroke-width="2"/>')
    if kind == "sabre":
        return (f'<path d="M-10 -6 Q-4 -12 4 -6 L4 6 Q-4 12 -10 6" fill="none" stroke="{GOLD}" stroke-width="3"/>'
                f'<path d="M4 -4 Q40 -6 66 -16 Q44 4 4 5 Z" fill="{STEEL}" stroke="{STEEL_DARK}" stroke-width="2"/>')
    if kind == "axe":
        return (f'<rect x="-14" y="-4" width="70" height="8" rx="4" fill="{WOOD}" stroke="{WOOD_DARK}" stroke-width="2"/>'
                f'<path d="M44 -4 Q38 -28 58 -30 Q66 -14 60 -4 Z" fill="{STEEL}" stroke="{STEEL_DARK}" stroke-width="2"/>'
                f'<path d="M44 4 Q38 28 58 30 Q66 14 60 4 Z" fill="{STEEL}" stroke="{STEEL_DARK}" stroke-width="2"/>')
    if kind in ("spear", "trident"):
        head = (f'<polygon points="66,-7 84,0 66,7" fill="{STEEL}" stroke="{STEEL_DARK}" stroke-width="2"/>'
                if kind == "spear" else
                f'<path d="M64 -12 L64 12 M64 -12 L82 -12 M64 0 L86 0 M64 12 L82 12" fill="none" '
                f'stroke="{GOLD}" stroke-width="4" stroke-linecap="round"/>')
        return (f'<rect x="-30" y="-3" width="96" height="6" rx="3" fill="{WOOD}" stroke="{WOOD_DARK}" '
                f'stroke-width="1.5"/>' + head)
    if kind == "staff":
        return (f'<rect x="-30" y="-3" width="90" height="6" rx="3" fill="{WOOD}" stroke="{WOOD_DARK}" stroke-width="1.5"/>'
                f'<circle cx="66" cy="0" r="10" fill="{VIOLET_LIGHT}" stroke="{VIOLET_DARK}" stroke-width="3"/>'
                f'<circle cx="63" cy="-3" r="3" fill="{WHITE}"/>')
    if kind == "hammer":
        return (f'<rect x="-14" y="-4" width="66" height="8" rx="4" fill="{WOOD}" stroke="{WOOD_DARK}" stroke-width="2"/>'
                f'<rect x="48" y="-20" width="22" height="40" rx="4" fill="{STONE}" stroke="{STONE_DARK}" stroke-width="2"/>')
    raise ValueError(kind)


def enemy_headgear(kind, colour):
    """Shapes in head coordinates (origin at the head's centre, y down)."""
    if kind is None:
        return ""
    if kind == "band":
        return (f'<path d="M-16 -8 Q0 -3 16 -8" fill="none" stroke="{colour}" stroke-width="7" stroke-linecap="round"/>'
                f'<path d="M-15 -8 Q-26 -4 -32 6" fill="none" stroke="{colour}" stroke-width="5" stroke-linecap="round"/>')
    if kind == "mask":
        return f'<rect x="-18" y="-7" width="36" height="10" rx="5" fill="{colour}"/><circle cx="8" cy="-2" r="3" fill="{WHITE}"/>'
    if kind == "horns":
        return (f'<path d="M-17 -4 A17 17 0 0 1 17 -4 Z" fill="{colour}"/>'
                f'<path d="M-14 -12 Q-28 -18 -26 -36 Q-18 -22 -8 -16 Z" fill="{PANEL}" stroke="{STONE_DARK}" stroke-width="2"/>'
                f'<path d="M14 -12 Q28 -18 26 -36 Q18 -22 8 -16 Z" fill="{PANEL}" stroke="{STONE_DARK}" stroke-width="2"/>')
    if kind == "helm":
        return (f'<path d="M-19 2 L-19 -6 A19 19 0 0 1 19 -6 L19 2 Z" fill="{colour}" stroke="{STEEL_DARK}" stroke-width="2"/>'
                f'<rect x="2" y="-4" width="17" height="4" fill="{INK}"/>'
                f'<path d="M0 -19 Q-10 -30 -22 -26" fill="none" stroke="{RED}" stroke-width="6" stroke-linecap="round"/>')
    if kind == "kabuto":
        return (f'<path d="M-20 -2 A20 20 0 0 1 20 -2 Z" fill="{colour}" stroke="{INK}" stroke-width="2"/>'
                f'<path d="M-8 -16 L-16 -34 L0 -20 L16 -34 L8 -16 Z" fill="{GOLD}" stroke="{GOLD_SHADOW}" stroke-width="2"/>')
    if kind == "fur":
        return f'<path d="M-20 -2 Q-22 -22 0 -24 Q22 -22 20 -2 Q10 -8 0 -6 Q-10 -8 -20 -2 Z" fill="{colour}" stroke="{WOOD_DARK}" stroke-width="2"/>'
    if kind == "tricorn":
        return (f'<path d="M-26 -10 Q0 -2 26 -10 Q16 -34 0 -32 Q-16 -34 -26 -10 Z" fill="{colour}"/>'
                f'<circle cx="0" cy="-20" r="4" fill="{WHITE}"/>')
    if kind == "wizard":
        return (f'<path d="M-16 -12 Q-4 -30 -10 -50 Q10 -34 16 -12 Z" fill="{colour}" stroke="{VIOLET_DARK}" stroke-width="2"/>'
                f'<ellipse cx="0" cy="-12" rx="24" ry="5" fill="{VIOLET_DARK}"/>'
                f'<polygon points="{pts(star(0, -26, 5, 2.2, 5))}" fill="{GOLD}"/>')
    if kind == "dark":
        return (f'<path d="M-19 4 L-19 -6 A19 19 0 0 1 19 -6 L19 4 Z" fill="{colour}" stroke="#000000" stroke-width="2"/>'
                f'<rect x="0" y="-5" width="19" height="4" fill="{RED}"/>'
                f'<path d="M-12 -14 Q-24 -30 -12 -40 Q-14 -26 -4 -18 Z" fill="{RED_DARK}"/>'
                f'<path d="M12 -14 Q24 -30 12 -40 Q14 -26 4 -18 Z" fill="{RED_DARK}"/>')
    if kind == "goldhelm":
        return (f'<path d="M-19 2 L-19 -6 A19 19 0 0 1 19 -6 L19 2 Z" fill="{GOLD}" stroke="{GOLD_SHADOW}" stroke-width="2"/>'
                f'<rect x="2" y="-4" width="17" height="4" fill="{INK}"/>'
                f'<path d="M-2 -19 L-2 -34" stroke="{BLUE}" stroke-width="7" stroke-linecap="round"/>')
    if kind == "crown":
        return (f'<path d="M-15 -10 L-16 -32 L-7 -21 L0 -36 L7 -21 L16 -32 L15 -10 Z" fill="{GOLD}" '
                f'stroke="{GOLD_SHADOW}" stroke-width="2" stroke-linejoin="round"/>'
                f'<circle cx="0" cy="-17" r="3.5" fill="{BLUE}"/><circle cx="-9" cy="-14" r="2.5" fill="{RED}"/>'
                f'<circle cx="9" cy="-14" r="2.5" fill="{RED}"/>')
    raise ValueError(kind)


def fighter(pose_name, ink=INK, eye=WHITE, headgear="", fist=None, weapon=None, cape=None, accessory_svg=""):
    pose = FIGHT_POSES[pose_name]
    hx, hy = pose["head"]
    body = ""
    if cape is not None:
        (sx, sy) = pose["limbs"][0][0]
        (bx, by) = pose["limbs"][0][1]
        body += (f'<path d="M{n(sx - 4)} {n(sy + 4)} Q{n(sx - 40)} {n(by - 10)} {n(bx - 34)} {n(by + 30)} '
                 f'L{n(bx - 6)} {n(by + 10)} Z" fill="{cape}" stroke="{RED_DARK}" stroke-width="2"/>\n')
    parts = []
    for limb in pose["limbs"]:
        parts.append(f'<polyline points="{pts(limb)}"/>' if len(limb) > 2 else
                     f'<line x1="{n(limb[0][0])}" y1="{n(limb[0][1])}" x2="{n(limb[1][0])}" y2="{n(limb[1][1])}"/>')
    body += (f'<g fill="none" stroke="{ink}" stroke-width="{STROKE}" stroke-linecap="round" '
             f'stroke-linejoin="round">' + "".join(parts) + "</g>\n")
    if weapon is not None and pose["grip"] is not None:
        (gx, gy), angle = pose["grip"]
        body += f'<g transform="translate({n(gx)} {n(gy)}) rotate({angle})">{held_weapon(weapon)}</g>\n'
    for fx, fy in pose["fists"]:
        if fist is not None:
            body += f'<circle cx="{n(fx)}" cy="{n(fy)}" r="9.5" fill="{fist}" stroke="{ink}" stroke-width="2"/>\n'
    body += (f'<g transform="translate({n(hx)} {n(hy)}) rotate({pose["tilt"]})">'
             f'<circle cx="0" cy="0" r="{HEAD_R}" fill="{ink}"/>'
             f'<circle cx="7" cy="-1" r="3.5" fill="{eye}"/>' + headgear + accessory_svg + "</g>\n")
    return document(1.4, 1.6, body)


# The ladder, step 0 to 16: ink, eye, headgear (kind, colour), fists, weapon, cape. content/enemies.json
# names these pictures as enemy_N.
ENEMIES = [
    {"ink": "#55575e", "headgear": ("band", STEEL)},                                     # rookie
    {"ink": INK, "headgear": ("band", RED), "fist": PANEL},                                # street brawler
    {"ink": WOOD_DARK, "headgear": ("band", GREEN), "weapon": "stick"},                    # stick fighter
    {"ink": INK, "headgear": None, "fist": RED},                                           # boxer
    {"ink": INK, "headgear": ("band", WHITE), "fist": PANEL},                              # karateka
    {"ink": "#3b3f5c", "headgear": ("mask", INK), "eye": GOLD, "weapon": "club"},          # bandit
    {"ink": "#5a3a1a", "headgear": ("horns", STEEL_DARK), "weapon": "axe"},                # viking
    {"ink": "#4a5160", "headgear": ("helm", STEEL), "weapon": "sword"},                    # knight
    {"ink": "#101014", "headgear": ("mask", RED), "eye": RED, "weapon": "katana"},         # ninja
    {"ink": "#3a1f1f", "headgear": ("kabuto", RED_DARK), "weapon": "katana"},              # samurai
    {"ink": "#6b3f1f", "headgear": ("helm", GOLD), "weapon": "trident"},                   # gladiator
    {"ink": "#4f3a2a", "headgear": ("fur", "#a0673f"), "weapon": "hammer", "eye": RED},    # barbarian
    {"ink": "#23303f", "headgear": ("tricorn", INK), "weapon": "sabre"},                   # pirate
    {"ink": "#3d2a6b", "headgear": ("wizard", VIOLET), "weapon": "staff", "eye": VIOLET_LIGHT},  # wizard
    {"ink": "#2a0a14", "headgear": ("dark", "#1d1d1f"), "weapon": "darksword", "eye": RED},      # dark knight
    {"ink": "#4a3a10", "headgear": ("goldhelm", GOLD), "weapon": "spear", "fist": GOLD},   # champion's guard
    {"ink": "#1d1d1f", "headgear": ("crown", GOLD), "weapon": "goldsword", "eye": GOLD, "cape": RED},  # champion
]


def enemy(step, pose):
    e = ENEMIES[step]
    gear = enemy_headgear(*e["headgear"]) if e.get("headgear") else ""
    return fighter(pose, ink=e["ink"], eye=e.get("eye", WHITE), headgear=gear, fist=e.get("fist"),
                   weapon=e.get("weapon"), cape=e.get("cape"))


# Fight effects: 1 x 1, centred.

def fx_pow():
    """The blow: a white starburst with a gold core."""
    body = (f'<polygon points="{pts(star(54, 54, 50, 24, 9))}" fill="{WHITE}" stroke="{GOLD}" stroke-width="3" '
            f'stroke-linejoin="round"/>\n'
            f'<polygon points="{pts(star(54, 54, 30, 15, 7, -70))}" fill="{GOLD}"/>\n'
            f'<circle cx="54" cy="54" r="9" fill="{WHITE}"/>\n')
    return document(1, 1, body)


def fx_slash():
    """A blade's cut: two curved white strokes with a red edge."""
    body = (f'<path d="M14 86 Q44 40 96 16" fill="none" stroke="{RED}" stroke-width="14" stroke-linecap="round" '
            f'stroke-opacity="0.55"/>\n'
            f'<path d="M14 86 Q44 40 96 16" fill="none" stroke="{WHITE}" stroke-width="7" stroke-linecap="round"/>\n'
            f'<path d="M28 96 Q58 60 100 40" fill="none" stroke="{WHITE}" stroke-width="4" stroke-linecap="round" '
            f'stroke-opacity="0.8"/>\n')
    return document(1, 1, body)


def fx_stars():
    """Dizzy stars around the struck head."""
    body = ""
    for i, (r, size) in enumerate(((40, 12), (40, 9), (40, 11), (40, 8))):
        a = math.radians(i * 90 + 20)
        cx, cy = 54 + r * math.cos(a), 54 + 0.5 * r * math.sin(a)
        body += f'<polygon points="{pts(star(cx, cy, size, size * 0.45, 5))}" fill="{GOLD}" stroke="{GOLD_SHADOW}" stroke-width="1.5"/>\n'
    return document(1, 1, body)


def fx_drops():
    """Drops flying off a hard hit."""
    rng = random.Random(11)
    body = ""
    for _ in range(9):
        a = rng.uniform(0, 2 * math.pi)
        r = rng.uniform(18, 44)
        x, y = 54 + r * math.cos(a), 54 + r * math.sin(a)
        body += f'<circle cx="{n(x)}" cy="{n(y)}" r="{n(rng.uniform(3, 7))}" fill="{RED}"/>\n'
    body += f'<circle cx="54" cy="54" r="12" fill="{RED}" fill-opacity="0.8"/>\n'
    return document(1, 1, body)


def speech_tail():
    """The speech bubble's tail, pointing down to the right (towards the enemy's head)."""
    return document(0.5, 0.5, f'<path d="M4 0 L50 0 L40 52 Z" fill="{PANEL}"/>\n')


def result_badge(fill, rim, glyph):
    """The result panel's badge: a disc in the result's colour with a white glyph."""
    body = (f'<circle cx="54" cy="57" r="50" fill="#000000" fill-opacity="0.18"/>\n'
            f'<circle cx="54" cy="54" r="50" fill="{fill}" stroke="{rim}" stroke-width="4"/>\n'
            f'<circle cx="54" cy="54" r="42" fill="none" stroke="{WHITE}" stroke-width="2" stroke-opacity="0.35"/>\n'
            + glyph)
    return document(1, 1, body)


def result_win():
    """A trophy."""
    glyph = (f'<path d="M34 28 L74 28 L72 50 Q70 66 54 68 Q38 66 36 50 Z" fill="{WHITE}"/>'
             f'<path d="M34 32 Q22 32 24 44 Q26 54 38 56" fill="none" stroke="{WHITE}" stroke-width="5"/>'
             f'<path d="M74 32 Q86 32 84 44 Q82 54 70 56" fill="none" stroke="{WHITE}" stroke-width="5"/>'
             f'<rect x="50" y="66" width="8" height="10" fill="{WHITE}"/>'
             f'<rect x="40" y="76" width="28" height="8" rx="2" fill="{WHITE}"/>'
             f'<polygon points="{pts(star(54, 44, 9, 4, 5))}" fill="{GOLD}"/>\n')
    return result_badge(GOLD, GOLD_SHADOW, glyph)


def result_lose():
    """A broken sword."""
    glyph = (f'<g transform="rotate(-35 54 54)">'
             f'<polygon points="50,72 50,44 58,40 58,72" fill="{WHITE}"/>'
             f'<polygon points="50,38 50,22 54,14 58,22 58,34" fill="{WHITE}" transform="translate(6 -4) rotate(14 54 30)"/>'
             f'<rect x="42" y="71" width="24" height="7" rx="3" fill="{WHITE}"/>'
             f'<rect x="50.5" y="77" width="7" height="12" rx="2" fill="{WHITE}"/>'
             f'</g>\n')
    return result_badge(RED, RED_DARK, glyph)


def result_draw():
    """Two crossed swords."""
    glyph = (f'<g transform="rotate(-40 54 54)">{sword_up()}</g>'
             f'<g transform="rotate(40 54 54)">{sword_up()}</g>\n')
    return result_badge(BLUE, BLUE_DARK, glyph)


def result_champion():
    """A crown."""
    glyph = (f'<path d="M26 70 L24 36 L40 50 L54 28 L68 50 L84 36 L82 70 Z" fill="{WHITE}" stroke-linejoin="round"/>'
             f'<rect x="26" y="72" width="56" height="9" rx="3" fill="{WHITE}"/>'
             f'<circle cx="54" cy="58" r="5" fill="{RED}"/><circle cx="39" cy="62" r="3.5" fill="{BLUE}"/>'
             f'<circle cx="69" cy="62" r="3.5" fill="{BLUE}"/>\n')
    return result_badge(VIOLET, VIOLET_DARK, glyph)


def sprites():
    result = {
        "bg_meadow": bg_meadow(), "bg_desert": bg_desert(), "bg_city": bg_city(), "bg_peaks": bg_peaks(),
        "ground": ground(), "wall": wall(),
        "ground_meadow": ground_meadow(), "ground_desert": ground_desert(), "ground_city": ground_city(),
        "ground_peaks": ground_peaks(), "marker_chip": marker_chip(), "marker_arrow": marker_arrow(), "shield_0": shield(), "wind": wind(),
        "fx_ring": fx_ring(), "fx_spark": fx_spark(), "fx_splash": fx_splash(), "fx_swirl": fx_swirl(),
        "icon_shop": icon_shop(), "icon_stats": icon_stats(), "icon_training": icon_training(),
        "icon_fight": icon_fight(), "icon_settings": icon_settings(), "icon_cloud": icon_cloud(),
        "icon_daily": icon_daily(), "icon_video": icon_video(), "icon_start": icon_start(), "icon_lock": icon_lock(),
        "icon_shieldbutton": icon_shieldbutton(),
        "coin": coin(), "button_round": button_round(BLUE, BLUE_DARK),
        "button_round_gold": button_round(GOLD, GOLD_SHADOW), "panel_title": panel_title(),
    }
    for i in range(17):
        result[f"weapon_{i}"] = weapon(i)
    for i in range(8):
        result[f"shield_{i}"] = shop_shield(i)
        result[f"helmet_{i}"] = helmet(i)
        result[f"charweapon_{i}"] = char_weapon(i)
    for i in range(15):
        result[f"upgrade_{i}"] = upgrade_icon(i)
    for kind in (1, 2, 3):
        for pick in (1, 2):
            result[f"{kind}choseoption{pick}"] = class_card(kind, pick)
    for variant in range(7):
        for pose in ("stand", "fall", "land"):
            result[f"stickman_{variant}_{pose}"] = stickman(pose, variant)
        for pose in ("fall", "idle", "attack"):
            result[f"stickman_{variant}_fight_{pose}"] = fighter(pose, accessory_svg=accessory(variant))
    for step in range(len(ENEMIES)):
        for pose in ("fall", "idle", "attack"):
            result[f"enemy_{step}_{pose}"] = enemy(step, pose)
    result.update({"fx_pow": fx_pow(), "fx_slash": fx_slash(), "fx_stars": fx_stars(), "fx_drops": fx_drops(),
                   "speech_tail": speech_tail(), "result_win": result_win(), "result_lose": result_lose(),
                   "result_draw": result_draw(), "result_champion": result_champion()})
    return result


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "content", "sprites")
    os.makedirs(out, exist_ok=True)
    for name, text in sorted(sprites().items()):
        with open(os.path.join(out, name + ".svg"), "w", encoding="utf-8") as f:
            f.write(text)
    print(f"wrote {len(sprites())} sprites to {os.path.normpath(out)}")


if __name__ == "__main__":
    main()
