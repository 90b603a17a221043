#!/usr/bin/env python3
"""Writes the skin-set and pet art: walker accessory, top-down and pet pictures (SVG), house
styles, one walker skeleton per skin set and colour, and the pet skeleton.

    python3 tools/gallery/make_looks.py        (from anywhere; paths are repo-relative)

The outputs are checked in; run this again after changing a table below and look at the
gallery. Output is deterministic (sorted keys, fixed number formatting), so re-running
without changes leaves every file byte-identical.

The game selects no skin on a normal-mode walker: it swaps the skeleton data per colour and
draws the `default` skin. So each skin set gets one small skeleton file per colour, whose
default skin is the complete look (walkers/setNN_<colour>.json).
"""

import json
import math
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
CHAR = os.path.join(ROOT, "assets", "art", "characters")
WORLD = os.path.join(ROOT, "assets", "art", "world")
SKEL = os.path.join(ROOT, "assets", "skeletons")

OUTLINE = "#2B2D42"
COLORS = ["blue", "green", "pink", "yellow"]
FILL = {"blue": "#2F6FE8", "green": "#2EAF4E", "pink": "#F25CB0", "yellow": "#FFD540"}
DARK = {"blue": "#1D4BAA", "green": "#1E7A35", "pink": "#B8367F", "yellow": "#C79A12"}
EASE = [0.37, 0, 0.63, 1]


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def svg(w, h, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
            f'viewBox="0 0 {w} {h}">\n{body}</svg>\n')


def mark(color, cx, cy, r, fill="#FFFFFF", sw=1.5):
    """The colour's mark (circle, triangle, diamond, star) of radius r centred at cx, cy."""
    st = f'fill="{fill}" stroke="{OUTLINE}" stroke-width="{sw}" stroke-linejoin="round"'
    if color == "blue":
        return f'<circle cx="{cx}" cy="{cy}" r="{r * 0.8:.1f}" {st}/>'
    if color == "green":
        pts = [(cx + r * math.sin(a), cy - r * math.cos(a)) for a in (0, 2.0944, 4.1888)]
    elif color == "pink":
        pts = [(cx, cy - r), (cx + r * 0.8, cy), (cx, cy + r), (cx - r * 0.8, cy)]
    else:
        pts = []
        for i in range(10):
            rr = r if i % 2 == 0 else r * 0.45
            a = i * math.pi / 5
            pts.append((cx + rr * math.sin(a), cy - rr * math.cos(a)))
    p = " ".join(f"{x:.1f},{y:.1f}" for x, y in pts)
    return f'<polygon points="{p}" {st}/>'


# --------------------------------------------------------------------------------------
# Side-view walker accessories (colour-free: the shirt carries the colour and its mark)

WALKER_PARTS = {
    "hair_blond": svg(52, 30, f'<path d="M4,26 Q2,4 26,3 Q50,3 48,22 Q40,12 30,14 Q20,16 12,12 '
                      f'Q8,18 8,28 Z" fill="#F2C14E" stroke="{OUTLINE}" stroke-width="3" '
                      'stroke-linejoin="round"/>\n'),
    "beanie": svg(54, 40, f'<path d="M6,34 Q6,10 27,10 Q48,10 48,34 Z" fill="#E4572E" '
                  f'stroke="{OUTLINE}" stroke-width="3" stroke-linejoin="round"/>\n'
                  f'<rect x="3" y="27" width="48" height="10" rx="5" fill="#F7F7F2" '
                  f'stroke="{OUTLINE}" stroke-width="3"/>\n'
                  f'<circle cx="27" cy="8" r="6" fill="#F7F7F2" stroke="{OUTLINE}" stroke-width="2.5"/>\n'),
    "chef": svg(46, 44, f'<path d="M10,40 L10,22 Q2,20 4,12 Q6,4 15,7 Q18,1 23,2 Q30,1 32,7 '
                f'Q42,4 42,13 Q43,21 36,22 L36,40 Z" fill="#FFFFFF" stroke="{OUTLINE}" '
                'stroke-width="3" stroke-linejoin="round"/>\n'
                '<path d="M12,33 L34,33" stroke="#D9DDE3" stroke-width="3"/>\n'),
    "cowboy": svg(70, 30, f'<path d="M18,22 Q18,4 35,4 Q52,4 52,22 Z" fill="#8B5A2B" '
                  f'stroke="{OUTLINE}" stroke-width="3" stroke-linejoin="round"/>\n'
                  '<rect x="18" y="15" width="34" height="5" fill="#5C3A1A"/>\n'
                  f'<path d="M3,20 Q8,27 35,27 Q62,27 67,20 Q60,22 35,22 Q10,22 3,20 Z" '
                  f'fill="#A0693A" stroke="{OUTLINE}" stroke-width="3" stroke-linejoin="round"/>\n'),
    "wizard": svg(46, 62, f'<path d="M6,56 L26,3 Q30,14 40,56 Z" fill="#6C4AB6" stroke="{OUTLINE}" '
                  'stroke-width="3" stroke-linejoin="round"/>\n'
                  f'<rect x="2" y="52" width="42" height="8" rx="4" fill="#4B2E8F" '
                  f'stroke="{OUTLINE}" stroke-width="3"/>\n'
                  + mark("yellow", 22, 36, 6, fill="#FFD540", sw=1) + "\n"
                  + '<circle cx="27" cy="20" r="2" fill="#FFD540"/>\n'),
    "helmet": svg(58, 30, f'<path d="M8,24 Q8,4 29,4 Q50,4 50,24 Z" fill="#F39C12" '
                  f'stroke="{OUTLINE}" stroke-width="3" stroke-linejoin="round"/>\n'
                  '<path d="M29,5 L29,22" stroke="#D35400" stroke-width="4"/>\n'
                  f'<rect x="3" y="21" width="54" height="7" rx="3.5" fill="#E67E22" '
                  f'stroke="{OUTLINE}" stroke-width="3"/>\n'),
    "flowers": svg(58, 18, '<path d="M4,12 Q29,2 54,12" fill="none" stroke="#3E8E41" '
                   'stroke-width="3"/>\n'
                   + "".join(f'<circle cx="{x}" cy="{y}" r="5" fill="{c}" stroke="{OUTLINE}" '
                             f'stroke-width="2"/><circle cx="{x}" cy="{y}" r="1.8" fill="#FFE066"/>'
                             for x, y, c in ((9, 10, "#FF6F91"), (22, 6, "#FFFFFF"),
                                             (36, 6, "#FF9671"), (49, 10, "#C3A6FF")))
                   + "\n"),
    "bandana": svg(60, 28, f'<path d="M10,24 Q8,4 32,3 Q54,3 54,22 Z" fill="#D63031" '
                   f'stroke="{OUTLINE}" stroke-width="3" stroke-linejoin="round"/>\n'
                   f'<path d="M12,18 L2,24 L6,14 Z" fill="#D63031" stroke="{OUTLINE}" '
                   'stroke-width="2.5" stroke-linejoin="round"/>\n'
                   + "".join(f'<circle cx="{x}" cy="{y}" r="2" fill="#FFFFFF"/>'
                             for x, y in ((22, 10), (34, 8), (44, 13), (28, 17), (16, 16)))
                   + "\n"),
    "crown": svg(44, 32, f'<path d="M4,28 L4,8 L13,17 L22,3 L31,17 L40,8 L40,28 Z" fill="#FFC83D" '
                 f'stroke="{OUTLINE}" stroke-width="3" stroke-linejoin="round"/>\n'
                 '<rect x="6" y="21" width="32" height="4" fill="#E0A100"/>\n'
                 '<circle cx="22" cy="14" r="3" fill="#E84A5F"/>'
                 '<circle cx="11" cy="22" r="2.2" fill="#3FA7D6"/>'
                 '<circle cx="33" cy="22" r="2.2" fill="#3FA7D6"/>\n'),
    "cape": svg(50, 62, f'<path d="M14,3 L38,3 Q46,30 48,58 Q25,62 2,58 Q6,30 14,3 Z" fill="#B0233B" '
                f'stroke="{OUTLINE}" stroke-width="3" stroke-linejoin="round"/>\n'
                '<path d="M5,54 Q25,58 45,54" fill="none" stroke="#FFC83D" stroke-width="4"/>\n'
                '<path d="M14,3 L38,3" stroke="#FFFFFF" stroke-width="5"/>\n'),
    "glasses": svg(30, 12, f'<circle cx="8" cy="6" r="4.5" fill="#BFE3F2" stroke="{OUTLINE}" '
                   'stroke-width="2"/>\n'
                   f'<circle cx="22" cy="6" r="4.5" fill="#BFE3F2" stroke="{OUTLINE}" stroke-width="2"/>\n'
                   f'<path d="M12.5,6 L17.5,6 M3.5,5 L0,3" stroke="{OUTLINE}" stroke-width="2"/>\n'),
    "eyepatch": svg(50, 20, f'<path d="M2,4 L48,14" stroke="{OUTLINE}" stroke-width="2"/>\n'
                    f'<ellipse cx="38" cy="12" rx="5" ry="5.5" fill="{OUTLINE}"/>\n'),
    "beard": svg(30, 26, f'<path d="M3,3 Q15,8 27,3 Q28,16 15,24 Q2,16 3,3 Z" fill="#F2F2F2" '
                 f'stroke="{OUTLINE}" stroke-width="2.5" stroke-linejoin="round"/>\n'),
    "neckerchief": svg(26, 14, f'<path d="M2,2 L24,2 L13,13 Z" fill="#D63031" stroke="{OUTLINE}" '
                       'stroke-width="2" stroke-linejoin="round"/>\n'),
    "scarf": svg(34, 16, f'<rect x="2" y="2" width="30" height="7" rx="3.5" fill="#E4572E" '
                 f'stroke="{OUTLINE}" stroke-width="2"/>\n'
                 f'<rect x="4" y="6" width="7" height="9" rx="2" fill="#E4572E" stroke="{OUTLINE}" '
                 'stroke-width="2"/>\n<path d="M12,3 L12,8 M20,3 L20,8" stroke="#F7F7F2" stroke-width="3"/>\n'),
}

ARM = {"width": 0.16, "height": 0.36, "pivotY": 0.93}
BODY = {"width": 0.48, "height": 0.5, "pivotY": 0.1}
HEAD = {"width": 0.5, "height": 0.5, "pivotY": 0.1}

# Placement of each accessory: (slot, attachment fields).
PLACE = {
    "hair_brown": ("hair", {"width": 0.52, "height": 0.3, "y": 0.47, "pivotY": 1}),
    "hair_black": ("hair", {"width": 0.52, "height": 0.34, "y": 0.48, "pivotY": 1}),
    "hair_blond": ("hair", {"width": 0.52, "height": 0.3, "y": 0.47, "pivotY": 1}),
    "beanie": ("hat", {"width": 0.54, "height": 0.38, "y": 0.67, "pivotY": 1}),
    "chef": ("hat", {"width": 0.42, "height": 0.4, "x": 0.0, "y": 0.33, "pivotY": 0, "rotation": 6}),
    "cowboy": ("hat", {"width": 0.7, "height": 0.3, "y": 0.3, "pivotY": 0, "rotation": -4}),
    "wizard": ("hat", {"width": 0.44, "height": 0.6, "x": -0.02, "y": 0.32, "pivotY": 0,
                       "rotation": 8}),
    "helmet": ("hat", {"width": 0.58, "height": 0.3, "y": 0.3, "pivotY": 0}),
    "flowers": ("hat", {"width": 0.56, "height": 0.17, "y": 0.44}),
    "bandana": ("hat", {"width": 0.58, "height": 0.28, "x": -0.02, "y": 0.5, "pivotY": 1}),
    "crown": ("hat", {"width": 0.38, "height": 0.28, "x": 0.01, "y": 0.38, "pivotY": 0,
                      "rotation": -5}),
    "cape": ("cape", {"width": 0.5, "height": 0.62, "x": -0.07, "y": 0.44, "pivotY": 1}),
    "glasses": ("face", {"width": 0.3, "height": 0.12, "x": 0.07, "y": 0.21}),
    "eyepatch": ("face", {"width": 0.5, "height": 0.2, "x": 0.0, "y": 0.2}),
    "beard": ("face", {"width": 0.3, "height": 0.26, "x": 0.09, "y": 0.12, "pivotY": 1}),
    "neckerchief": ("neck", {"width": 0.26, "height": 0.14, "x": 0.02, "y": 0.38}),
    "scarf": ("neck", {"width": 0.36, "height": 0.17, "x": 0.0, "y": 0.4}),
    "bowtie": ("neck", {"width": 0.26, "height": 0.14, "x": 0.02, "y": 0.38}),
    "tophat": ("hat", {"width": 0.44, "height": 0.44, "x": 0.01, "y": 0.36, "pivotY": 0,
                       "rotation": -4}),
}

# --------------------------------------------------------------------------------------
# Top-down walker: seen from above, facing +y (the game turns the up axis along the way)


def top_parts():
    parts = {}
    for c in COLORS:
        parts[f"shoulders_{c}"] = svg(76, 40, (
            f'<rect x="3" y="4" width="70" height="32" rx="16" fill="{FILL[c]}" stroke="{OUTLINE}" '
            'stroke-width="3"/>\n'
            f'<rect x="10" y="24" width="56" height="8" rx="4" fill="{DARK[c]}"/>\n'
            + mark(c, 12, 19, 7, sw=1.5) + mark(c, 64, 19, 7, sw=1.5) + "\n"))
    parts["shadow"] = svg(64, 44, '<ellipse cx="32" cy="22" rx="30" ry="20" fill="#000000" opacity="0.2"/>\n')
    parts["foot"] = svg(18, 24, f'<rect x="2" y="2" width="14" height="20" rx="7" fill="#3A4A6B" '
                        f'stroke="{OUTLINE}" stroke-width="2.5"/>\n'
                        '<rect x="4" y="3" width="10" height="6" rx="3" fill="#2B2D42"/>\n')
    parts["hand"] = svg(18, 18, f'<circle cx="9" cy="9" r="6.5" fill="#F6CFA8" stroke="{OUTLINE}" '
                        'stroke-width="2.5"/>\n')
    parts["head_brown"] = svg(44, 44, (
        f'<circle cx="22" cy="22" r="18" fill="#F6CFA8" stroke="{OUTLINE}" stroke-width="3"/>\n'
        # Seen from above the hair covers the back and crown; the brow shows at the front
        # (the top of the picture is the way the walker faces).
        f'<path d="M5,21 Q10,12 22,14 Q34,12 39,21 Q41,39 22,40 Q3,39 5,21 Z" fill="#6B3F1F" '
        f'stroke="{OUTLINE}" stroke-width="2.5" stroke-linejoin="round"/>\n'
        f'<ellipse cx="4.5" cy="21" rx="3" ry="4.5" fill="#F6CFA8" stroke="{OUTLINE}" stroke-width="1.5"/>'
        f'<ellipse cx="39.5" cy="21" rx="3" ry="4.5" fill="#F6CFA8" stroke="{OUTLINE}" stroke-width="1.5"/>\n'
        f'<ellipse cx="22" cy="4.5" rx="3" ry="2" fill="#E8B68C"/>\n'))
    parts["head_cap"] = svg(44, 48, (
        f'<path d="M10,10 Q22,-1 34,10 L36,16 L8,16 Z" fill="#D63031" stroke="{OUTLINE}" '
        'stroke-width="2.5" stroke-linejoin="round"/>\n'
        f'<circle cx="22" cy="28" r="17" fill="#D63031" stroke="{OUTLINE}" stroke-width="3"/>\n'
        '<path d="M22,12 L22,44 M8,22 Q22,30 36,22" stroke="#A31F22" stroke-width="2" fill="none"/>\n'
        f'<circle cx="22" cy="28" r="3" fill="#FFFFFF" stroke="{OUTLINE}" stroke-width="1.5"/>\n'))
    parts["head_straw"] = svg(56, 56, (
        f'<circle cx="28" cy="28" r="25" fill="#F2D27A" stroke="{OUTLINE}" stroke-width="3"/>\n'
        '<circle cx="28" cy="28" r="19" fill="none" stroke="#D9B24C" stroke-width="2"/>\n'
        f'<circle cx="28" cy="28" r="13" fill="#F7DE8E" stroke="{OUTLINE}" stroke-width="2.5"/>\n'
        '<path d="M15,28 A13,13 0 0 1 41,28" fill="none" stroke="#3FA7D6" stroke-width="4"/>\n'))
    return parts


# --------------------------------------------------------------------------------------
# Pets, side view facing right (mirrored by the game like the walkers)

KINDS = {
    # fur, darker fur, inner (ears, nose)
    "cat": ("#F4A259", "#C97A35", "#F7C9B6"),
    "dog": ("#C98F5A", "#7A4E2A", "#F2D3B3"),
    "bunny": ("#F4F1EC", "#C9C2B8", "#F7B6C8"),
    "chick": ("#FFE066", "#F2B705", "#FF9F1C"),
}
TOYS = {"cat": "fish", "dog": "bone", "bunny": "carrot", "chick": "worm"}


def pet_parts():
    parts = {}
    for k, (fur, dark, inner) in KINDS.items():
        st = f'stroke="{OUTLINE}" stroke-width="3" stroke-linejoin="round"'
        if k == "chick":
            parts[f"{k}_body"] = svg(58, 40, f'<ellipse cx="28" cy="21" rx="25" ry="17" fill="{fur}" {st}/>\n'
                                     f'<path d="M12,18 Q22,30 32,18" fill="none" stroke="{dark}" stroke-width="3"/>\n')
        else:
            spots = ""
            if k == "cat":
                spots = (f'<path d="M22,6 L24,16 M32,6 L32,16 M42,7 L40,16" stroke="{dark}" '
                         'stroke-width="4" stroke-linecap="round"/>\n')
            if k == "dog":
                spots = f'<ellipse cx="22" cy="14" rx="8" ry="6" fill="{dark}"/>\n'
            parts[f"{k}_body"] = svg(58, 38, f'<rect x="3" y="3" width="52" height="32" rx="16" fill="{fur}" {st}/>\n'
                                     f'<ellipse cx="30" cy="27" rx="16" ry="6" fill="#FFFFFF" opacity="0.5"/>\n' + spots)
        if k == "cat":
            head = (f'<circle cx="22" cy="24" r="18" fill="{fur}" {st}/>\n'
                    f'<path d="M34,30 L40,29 M34,33 L40,34" stroke="{OUTLINE}" stroke-width="1.5"/>\n'
                    f'<path d="M32,28 L36,28 L34,31 Z" fill="{inner}" stroke="{OUTLINE}" stroke-width="1.5"/>\n'
                    f'<path d="M30,34 Q34,36 37,33" fill="none" stroke="{OUTLINE}" stroke-width="2"/>\n')
        elif k == "dog":
            head = (f'<circle cx="20" cy="22" r="17" fill="{fur}" {st}/>\n'
                    f'<ellipse cx="32" cy="30" rx="10" ry="8" fill="{inner}" {st}/>\n'
                    f'<ellipse cx="39" cy="27" rx="3.5" ry="3" fill="{OUTLINE}"/>\n'
                    f'<path d="M30,35 Q34,38 38,34" fill="none" stroke="{OUTLINE}" stroke-width="2"/>\n')
        elif k == "bunny":
            head = (f'<circle cx="22" cy="24" r="18" fill="{fur}" {st}/>\n'
                    f'<circle cx="37" cy="29" r="2.6" fill="{inner}" stroke="{OUTLINE}" stroke-width="1.5"/>\n'
                    f'<path d="M37,32 L37,35 M33,36 Q37,38 40,35" fill="none" stroke="{OUTLINE}" stroke-width="1.8"/>\n'
                    f'<ellipse cx="26" cy="33" rx="4" ry="2.5" fill="{inner}" opacity="0.7"/>\n')
        else:
            head = (f'<circle cx="20" cy="24" r="17" fill="{fur}" {st}/>\n'
                    f'<path d="M33,24 L44,28 L33,32 Z" fill="{inner}" stroke="{OUTLINE}" stroke-width="2.5" '
                    'stroke-linejoin="round"/>\n'
                    f'<ellipse cx="24" cy="32" rx="4" ry="2.5" fill="#FF8FA3" opacity="0.7"/>\n')
        parts[f"{k}_head"] = svg(46, 44, head)
        if k == "cat":
            ear = svg(40, 20, f'<path d="M6,19 L10,2 L20,17 Z" fill="{fur}" {st}/>'
                      f'<path d="M22,18 L30,2 L36,19 Z" fill="{fur}" {st}/>\n'
                      f'<path d="M11,14 L12,8 L16,14 Z" fill="{inner}"/><path d="M27,14 L30,8 L32,15 Z" fill="{inner}"/>\n')
        elif k == "dog":
            ear = svg(22, 30, f'<path d="M6,3 Q20,2 18,18 Q16,29 8,27 Q2,24 3,12 Z" fill="{dark}" {st}/>\n')
        elif k == "bunny":
            ear = svg(34, 46, f'<ellipse cx="11" cy="24" rx="7" ry="20" fill="{fur}" {st} transform="rotate(-8 11 24)"/>'
                      f'<ellipse cx="24" cy="24" rx="7" ry="20" fill="{fur}" {st} transform="rotate(10 24 24)"/>\n'
                      f'<ellipse cx="11" cy="25" rx="3" ry="13" fill="{inner}" transform="rotate(-8 11 24)"/>'
                      f'<ellipse cx="24" cy="25" rx="3" ry="13" fill="{inner}" transform="rotate(10 24 24)"/>\n')
        else:
            ear = svg(20, 18, f'<path d="M10,17 Q4,6 8,2 Q11,8 12,2 Q17,7 11,17 Z" fill="{dark}" {st}/>\n')
        parts[f"{k}_ear"] = ear
        if k == "cat":
            tail = svg(20, 44, f'<path d="M14,42 Q2,30 8,14 Q10,4 15,3" fill="none" stroke="{OUTLINE}" '
                       'stroke-width="10" stroke-linecap="round"/>'
                       f'<path d="M14,42 Q2,30 8,14 Q10,4 15,3" fill="none" stroke="{fur}" '
                       'stroke-width="5" stroke-linecap="round"/>\n')
        elif k == "dog":
            tail = svg(16, 30, f'<path d="M9,28 Q4,14 10,3" fill="none" stroke="{OUTLINE}" stroke-width="9" '
                       'stroke-linecap="round"/>'
                       f'<path d="M9,28 Q4,14 10,3" fill="none" stroke="{fur}" stroke-width="4.5" '
                       'stroke-linecap="round"/>\n')
        elif k == "bunny":
            tail = svg(22, 22, f'<circle cx="11" cy="11" r="8.5" fill="#FFFFFF" {st}/>\n')
        else:
            tail = svg(22, 20, f'<path d="M20,14 L3,4 L8,12 L2,16 L20,18 Z" fill="{dark}" {st}/>\n')
        parts[f"{k}_tail"] = tail
        if k == "chick":
            parts[f"{k}_foot"] = svg(16, 18, f'<path d="M8,1 L8,12 M8,12 L2,16 M8,12 L14,16 M8,12 L8,17" '
                                     f'stroke="{inner}" stroke-width="3" stroke-linecap="round"/>\n')
        else:
            parts[f"{k}_foot"] = svg(14, 18, f'<rect x="2" y="1" width="10" height="16" rx="5" fill="{fur}" '
                                     f'stroke="{OUTLINE}" stroke-width="2.5"/>\n')
    for c in COLORS:
        parts[f"collar_{c}"] = svg(30, 30, f'<rect x="3" y="2" width="24" height="8" rx="4" fill="{FILL[c]}" '
                                   f'stroke="{OUTLINE}" stroke-width="2.5"/>\n'
                                   f'<circle cx="15" cy="18" r="10" fill="{FILL[c]}" stroke="{OUTLINE}" '
                                   'stroke-width="2.5"/>\n' + mark(c, 15, 18, 6.5, sw=1.2) + "\n")
        # A ring of the crowd's colour on the ground: pets of one kind look alike otherwise.
        parts[f"ring_{c}"] = svg(72, 22, f'<ellipse cx="36" cy="11" rx="33" ry="8.5" fill="{FILL[c]}" '
                                 f'fill-opacity="0.45" stroke="{FILL[c]}" stroke-width="3"/>\n')
    parts["eyes"] = svg(26, 12, f'<ellipse cx="6" cy="6" rx="3.5" ry="4.5" fill="{OUTLINE}"/>'
                        f'<ellipse cx="20" cy="6" rx="3.5" ry="4.5" fill="{OUTLINE}"/>\n'
                        '<circle cx="7" cy="4.5" r="1.3" fill="#FFFFFF"/><circle cx="21" cy="4.5" r="1.3" fill="#FFFFFF"/>\n')
    parts["eyes_happy"] = svg(26, 12, f'<path d="M2,9 Q6,1 10,9 M16,9 Q20,1 24,9" fill="none" '
                              f'stroke="{OUTLINE}" stroke-width="2.5" stroke-linecap="round"/>\n')
    parts["fish"] = svg(30, 16, f'<path d="M4,8 Q12,1 21,8 Q12,15 4,8 Z M21,8 L28,3 L28,13 Z" fill="#7FB7D9" '
                        f'stroke="{OUTLINE}" stroke-width="2" stroke-linejoin="round"/>\n'
                        f'<circle cx="9" cy="7" r="1.3" fill="{OUTLINE}"/>\n')
    parts["bone"] = svg(30, 14, f'<path d="M7,4 L23,4 A3.5,3.5 0 1 1 25,8 A3.5,3.5 0 1 1 23,11 L7,11 '
                        f'A3.5,3.5 0 1 1 5,7 A3.5,3.5 0 1 1 7,4 Z" fill="#FFF6E5" stroke="{OUTLINE}" '
                        'stroke-width="2" stroke-linejoin="round"/>\n')
    parts["carrot"] = svg(30, 16, f'<path d="M3,8 L22,3 L22,13 Z" fill="#FF8C1A" stroke="{OUTLINE}" '
                          'stroke-width="2" stroke-linejoin="round"/>\n'
                          f'<path d="M22,8 L29,3 M22,8 L29,8 M22,8 L29,13" stroke="#3E8E41" stroke-width="2.5" '
                          'stroke-linecap="round"/>\n')
    parts["worm"] = svg(26, 14, f'<path d="M3,9 Q7,2 11,9 Q15,15 19,8 Q21,4 24,6" fill="none" stroke="{OUTLINE}" '
                        'stroke-width="6" stroke-linecap="round"/>'
                        '<path d="M3,9 Q7,2 11,9 Q15,15 19,8 Q21,4 24,6" fill="none" stroke="#F28CA0" '
                        'stroke-width="3" stroke-linecap="round"/>\n')
    return parts


# --------------------------------------------------------------------------------------
# House styles (160 x 176 like the first style; door, mark and windows in the same places so
# the walk-in point and the label sit alike on every style)


def window(x, y, lit):
    f = "#FFE27A" if lit else "#BFD7EA"
    glow = f'<circle cx="{x + 12}" cy="{y + 13}" r="20" fill="#FFE27A" opacity="0.35"/>' if lit else ""
    return glow + f'<rect x="{x}" y="{y}" width="24" height="26" rx="4" fill="{f}" stroke="{OUTLINE}" stroke-width="3"/>'


def emblem(c, cx, cy, r=17):
    return (f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="#FFFFFF" stroke="{OUTLINE}" stroke-width="3"/>'
            + mark(c, cx, cy, r * 0.62, fill=FILL[c], sw=2))


def door(c, x=62):
    return (f'<path d="M{x},162 L{x},120 Q{x + 18},104 {x + 36},120 L{x + 36},162 Z" fill="{DARK[c]}" '
            f'stroke="{OUTLINE}" stroke-width="4" stroke-linejoin="round"/>'
            f'<circle cx="{x + 29}" cy="142" r="3" fill="#FFD166"/>')


def flag(c):
    return (f'<path d="M118,30 L118,6" stroke="{OUTLINE}" stroke-width="3"/>'
            f'<path d="M118,22 L118,6 L140,12 L118,18" fill="{FILL[c]}" stroke="{OUTLINE}" stroke-width="3" '
            'stroke-linejoin="round"/>')


def house(style, c, full):
    shadow = '<ellipse cx="80" cy="164" rx="72" ry="8" fill="#000000" opacity="0.18"/>'
    st4 = f'stroke="{OUTLINE}" stroke-width="4" stroke-linejoin="round"'
    extra = ""
    if style == "cottage":
        body = (f'<rect x="112" y="24" width="20" height="34" fill="#B5651D" {st4}/>'
                f'<rect x="108" y="19" width="28" height="8" rx="2" fill="#8E4C14" stroke="{OUTLINE}" stroke-width="3"/>'
                + (f'<circle cx="124" cy="11" r="4.5" fill="#FFFFFF" stroke="{OUTLINE}" stroke-width="1.5"/><circle cx="138" cy="7" r="5.5" fill="#FFFFFF" stroke="{OUTLINE}" stroke-width="1.5" '
                   '/>' if full else "")
                + f'<rect x="20" y="74" width="120" height="88" rx="4" fill="#F2D7B0" {st4}/>'
                '<path d="M20,100 L140,100 M20,128 L140,128" stroke="#D9B98C" stroke-width="3"/>'
                + window(28, 98, full) + window(108, 98, full) + door(c)
                + f'<path d="M10,80 L40,24 L120,24 L150,80 Q152,86 146,86 L14,86 Q8,86 10,80 Z" fill="{FILL[c]}" {st4}/>'
                f'<path d="M24,66 L136,66" stroke="{DARK[c]}" stroke-width="4"/>' + emblem(c, 80, 48, 15))
    elif style == "dome":
        body = (f'<path d="M14,162 L14,104 Q14,30 80,30 Q146,30 146,104 L146,162 Z" fill="#FFFFFF" {st4}/>'
                f'<path d="M22,76 Q80,48 138,76" fill="none" stroke="{FILL[c]}" stroke-width="12"/>'
                f'<path d="M16,120 L144,120" stroke="#D9E4EC" stroke-width="3"/>'
                + window(26, 100, full) + window(110, 100, full) + door(c)
                + emblem(c, 80, 62, 16)
                + f'<circle cx="80" cy="30" r="8" fill="{FILL[c]}" stroke="{OUTLINE}" stroke-width="3"/>')
    elif style == "tower":
        body = (f'<rect x="36" y="56" width="88" height="106" rx="4" fill="#E8E1D5" {st4}/>'
                '<path d="M36,88 L124,88 M36,120 L124,120" stroke="#CFC5B4" stroke-width="3"/>'
                + window(44, 92, full).replace('rx="4"', 'rx="12"') + window(92, 92, full).replace('rx="4"', 'rx="12"')
                + door(c)
                + f'<path d="M26,64 L80,4 L134,64 Q136,70 130,70 L30,70 Q24,70 26,64 Z" fill="{FILL[c]}" {st4}/>'
                + emblem(c, 80, 46, 14)
)
    elif style == "castle":
        # Stone walls, gold trim: the roofs and banners keep the colour readable on the
        # yellow house too.
        gold, gdark, stone, sdark = "#F2C94C", "#C99A2E", "#EDE6F2", "#CFC3DB"
        crenel = "".join(f'<rect x="{x}" y="56" width="16" height="18" fill="{gold}" stroke="{OUTLINE}" stroke-width="3"/>'
                         for x in (14, 46, 98, 130))
        body = (crenel + f'<rect x="14" y="70" width="132" height="92" rx="3" fill="{stone}" {st4}/>'
                f'<path d="M14,98 L146,98 M14,128 L146,128" stroke="{sdark}" stroke-width="3"/>'
                f'<rect x="14" y="70" width="132" height="8" fill="{gold}" stroke="{OUTLINE}" stroke-width="3"/>'
                + window(24, 100, full) + window(112, 100, full) + door(c)
                + f'<rect x="58" y="22" width="44" height="60" fill="{stone}" {st4}/>'
                f'<rect x="58" y="76" width="44" height="6" fill="{gdark}"/>'
                f'<path d="M54,28 L80,2 L106,28 Z" fill="{FILL[c]}" {st4}/>'
                + emblem(c, 80, 54, 15)
                + f'<path d="M30,56 L30,34" stroke="{OUTLINE}" stroke-width="3"/><path d="M30,42 L30,34 L46,38 Z" fill="{FILL[c]}" stroke="{OUTLINE}" stroke-width="2.5"/>'
                f'<path d="M130,56 L130,34" stroke="{OUTLINE}" stroke-width="3"/><path d="M130,42 L130,34 L146,38 Z" fill="{FILL[c]}" stroke="{OUTLINE}" stroke-width="2.5"/>')
        if full:
            extra = "".join(mark("yellow", x, y, 6, fill="#FFF3B0", sw=1) for x, y in ((12, 20), (148, 18), (118, 6)))
    else:  # kennel
        body = (f'<path d="M22,162 L22,88 L80,40 L138,88 L138,162 Z" fill="#C98F5A" {st4}/>'
                '<path d="M22,110 L138,110 M22,136 L138,136" stroke="#A9713F" stroke-width="3"/>'
                f'<path d="M56,162 L56,118 Q80,90 104,118 L104,162 Z" fill="#3B2A1E" {st4}/>'
                f'<path d="M8,96 L80,30 L152,96 Q154,102 148,102 L138,102 L80,50 L22,102 L12,102 Q6,102 8,96 Z" fill="{FILL[c]}" {st4}/>'
                f'<path d="M52,172 L108,172" stroke="none"/>'
                + f'<rect x="50" y="60" width="60" height="28" rx="14" fill="#FFF6E5" stroke="{OUTLINE}" stroke-width="3"/>'
                + mark(c, 80, 74, 11, fill=FILL[c], sw=2)
                + f'<ellipse cx="126" cy="158" rx="16" ry="7" fill="{FILL[c]}" stroke="{OUTLINE}" stroke-width="3"/>')
        if full:
            extra = (f'<path d="M80,22 C72,10 56,16 64,28 L80,40 L96,28 C104,16 88,10 80,22 Z" fill="#FF5C8A" '
                     f'stroke="{OUTLINE}" stroke-width="3" stroke-linejoin="round"/>'
                     '<ellipse cx="126" cy="154" rx="10" ry="3" fill="#C98F5A"/>')
    if full and style not in ("kennel", "castle", "cottage"):
        extra = flag(c)
    return svg(160, 176, "  " + shadow + "\n  " + body + "\n  " + extra + "\n")


HOUSE_STYLES = ["cottage", "dome", "tower", "castle", "kennel"]


def house_regions(style, c):
    if style == "house":
        return f"house/{c}", f"house/{c}_full"
    return f"house/{style}_{c}", f"house/{style}_{c}_full"


# --------------------------------------------------------------------------------------
# Skin sets. Side looks: head, then accessory parts; "stripe" selects the striped shirt.

SIDE = "side"
TOP = "top"
SETS = [
    # id, name, kind, parts, house style
    (0, "classic", SIDE, {"head": "head_light", "parts": ["hair_brown"]}, "house"),
    (1, "cap", SIDE, {"head": "head_tan", "parts": ["cap"]}, "house"),
    (2, "party", SIDE, {"head": "head_brown", "parts": ["hair_black", "party"], "stripe": True}, "cottage"),
    (3, "gent", SIDE, {"head": "head_light", "parts": ["tophat", "bowtie"]}, "cottage"),
    (4, "sunny", SIDE, {"head": "head_tan", "parts": ["hair_blond", "glasses"]}, "dome"),
    (5, "winter", SIDE, {"head": "head_light", "parts": ["beanie", "scarf"], "stripe": True}, "dome"),
    (6, "topdown", TOP, {"head": "head_brown"}, "house"),
    (7, "chef", SIDE, {"head": "head_tan", "parts": ["chef"]}, "cottage"),
    (8, "cowboy", SIDE, {"head": "head_light", "parts": ["cowboy", "neckerchief"]}, "dome"),
    (9, "wizard", SIDE, {"head": "head_brown", "parts": ["wizard", "beard"]}, "tower"),
    (10, "topdown_cap", TOP, {"head": "head_cap"}, "tower"),
    (11, "builder", SIDE, {"head": "head_tan", "parts": ["hair_brown", "helmet"], "stripe": True}, "house"),
    (12, "flower", SIDE, {"head": "head_light", "parts": ["hair_blond", "flowers"]}, "cottage"),
    (13, "topdown_straw", TOP, {"head": "head_straw"}, "dome"),
    (14, "pirate", SIDE, {"head": "head_tan", "parts": ["bandana", "eyepatch"], "stripe": True}, "tower"),
    (15, "royal", SIDE, {"head": "head_light", "parts": ["hair_brown", "crown", "cape"], "stripe": True}, "castle"),
]

PETS = ["cat", "dog", "bunny", "chick"]


def r4(v):
    return round(v, 4) if isinstance(v, float) else v


def att(region, fields):
    a = {"region": region}
    a.update({k: r4(v) for k, v in fields.items()})
    return a


def side_skeleton(base, look, c):
    skin = json.loads(json.dumps(base["skins"]["default"]))
    skin["arm_l"] = {"arm": att(f"walker/arm_{c}", ARM)}
    skin["arm_r"] = {"arm": att(f"walker/arm_{c}", ARM)}
    shirt = "body_stripe" if look.get("stripe") else "body"
    skin["body"] = {"body": att(f"walker/{shirt}_{c}", BODY)}
    skin["head"] = {"head": att(f"walker/{look['head']}", HEAD)}
    for p in look["parts"]:
        if p == "cap":
            skin["hat"] = {"hat": att(f"walker/cap_{c}", {"width": 0.54, "height": 0.3, "x": 0.03,
                                                          "y": 0.49, "pivotY": 1})}
        elif p == "party":
            skin["hat"] = {"hat": att(f"walker/party_{c}", {"width": 0.36, "height": 0.46, "x": -0.04,
                                                            "y": 0.38, "pivotY": 0, "rotation": 12})}
        else:
            slot, fields = PLACE[p]
            skin[slot] = {slot: att(f"walker/{p}", fields)}
    slots = []
    for s in base["slots"]:
        if s["name"] == "arm_r":
            slots.append({"name": "cape", "bone": "body", "attachment": "cape"})
        slots.append(s)
        if s["name"] == "head":
            slots.append({"name": "face", "bone": "head", "attachment": "face"})
    return {"bones": base["bones"], "slots": slots, "skins": {"default": skin},
            "animations": base["animations"]}


def ease(keys):
    out = []
    for i, k in enumerate(keys):
        k = dict(k)
        if i + 1 < len(keys):
            k["curve"] = EASE
        out.append(k)
    return out


def top_skeleton(look, c):
    bones = [
        {"name": "root"},
        {"name": "body", "parent": "root"},
        {"name": "head", "parent": "body", "y": 0.02},
        {"name": "arm_l", "parent": "body", "x": -0.38},
        {"name": "arm_r", "parent": "body", "x": 0.38},
        {"name": "foot_l", "parent": "root", "x": -0.13, "y": 0.02},
        {"name": "foot_r", "parent": "root", "x": 0.13, "y": 0.02},
    ]
    slots = [{"name": n, "bone": b, "attachment": a} for n, b, a in (
        ("shadow", "root", "shadow"), ("foot_l", "foot_l", "foot"), ("foot_r", "foot_r", "foot"),
        ("arm_l", "arm_l", "hand"), ("arm_r", "arm_r", "hand"), ("body", "body", "body"),
        ("head", "head", "head"))]
    head_size = {"head_brown": 0.42, "head_cap": 0.42, "head_straw": 0.46}[look["head"]]
    head_h = head_size * (48 / 44 if look["head"] == "head_cap" else 1)
    skin = {
        "shadow": {"shadow": att("top/shadow", {"width": 0.84, "height": 0.5, "x": 0.03, "y": -0.04})},
        "foot_l": {"foot": att("top/foot", {"width": 0.16, "height": 0.22})},
        "foot_r": {"foot": att("top/foot", {"width": 0.16, "height": 0.22})},
        "arm_l": {"hand": att("top/hand", {"width": 0.16, "height": 0.16})},
        "arm_r": {"hand": att("top/hand", {"width": 0.16, "height": 0.16})},
        "body": {"body": att(f"top/shoulders_{c}", {"width": 0.76, "height": 0.4})},
        "head": {"head": att(f"top/{look['head']}", {"width": head_size, "height": r4(head_h),
                                                     "y": 0.02 if look["head"] == "head_cap" else 0})},
    }
    anims = {
        "idle": {"duration": 1.6, "bones": {
            "body": {"scale": ease([{"time": 0, "x": 1, "y": 1}, {"time": 0.8, "x": 1.03, "y": 1.04},
                                    {"time": 1.6, "x": 1, "y": 1}])},
            "head": {"rotate": ease([{"time": 0, "angle": 0}, {"time": 0.8, "angle": 4},
                                     {"time": 1.6, "angle": 0}])},
            "arm_l": {"translate": ease([{"time": 0, "y": 0}, {"time": 0.8, "y": -0.02}, {"time": 1.6, "y": 0}])},
            "arm_r": {"translate": ease([{"time": 0, "y": 0}, {"time": 0.8, "y": -0.02}, {"time": 1.6, "y": 0}])},
        }},
        "run": {"duration": 0.5, "bones": {
            "foot_l": {"translate": ease([{"time": 0, "y": 0.17}, {"time": 0.25, "y": -0.17}, {"time": 0.5, "y": 0.17}])},
            "foot_r": {"translate": ease([{"time": 0, "y": -0.17}, {"time": 0.25, "y": 0.17}, {"time": 0.5, "y": -0.17}])},
            "arm_l": {"translate": ease([{"time": 0, "y": -0.14}, {"time": 0.25, "y": 0.14}, {"time": 0.5, "y": -0.14}])},
            "arm_r": {"translate": ease([{"time": 0, "y": 0.14}, {"time": 0.25, "y": -0.14}, {"time": 0.5, "y": 0.14}])},
            "body": {"rotate": ease([{"time": 0, "angle": -7}, {"time": 0.25, "angle": 7}, {"time": 0.5, "angle": -7}]),
                     "translate": [{"time": 0, "y": 0.06}]},
            "head": {"rotate": ease([{"time": 0, "angle": 5}, {"time": 0.25, "angle": -5}, {"time": 0.5, "angle": 5}])},
        }},
    }
    return {"bones": bones, "slots": slots, "skins": {"default": skin}, "animations": anims}


def pet_skeleton():
    # The game lifts a side-view figure's pivot 0.628 above its feet (to turn it about its
    # middle); the root goes down as much so the feet stay on the walker's spot.
    bones = [
        {"name": "root", "y": -0.628},
        {"name": "body", "parent": "root", "y": 0.3, "length": 0.3},
        {"name": "leg_f", "parent": "body", "x": 0.15, "y": -0.12},
        {"name": "leg_b", "parent": "body", "x": -0.15, "y": -0.12},
        {"name": "tail", "parent": "body", "x": -0.25, "y": 0.06},
        {"name": "head", "parent": "body", "x": 0.2, "y": 0.25, "length": 0.3},
        {"name": "ears", "parent": "head", "y": 0.14},
    ]
    slot_list = (("shadow", "root", "shadow"), ("tail", "tail", "tail"), ("leg_b", "leg_b", "foot"),
                 ("body", "body", "body"), ("leg_f", "leg_f", "foot"), ("collar", "body", "collar"),
                 ("head", "head", "head"), ("ears", "ears", "ears"), ("eyes", "head", "eyes"),
                 ("m", "head", "toy"))
    slots = [{"name": n, "bone": b, "attachment": a} if a else {"name": n, "bone": b}
             for n, b, a in slot_list]
    default = {
        "shadow": {"shadow": att("walker/shadow", {"width": 0.66, "height": 0.16})},
        "eyes": {"eyes": att("pet/eyes", {"width": 0.2, "height": 0.09, "x": 0.06, "y": 0.04}),
                 "happy": att("pet/eyes_happy", {"width": 0.2, "height": 0.09, "x": 0.06, "y": 0.05})},
        "m": {"fish": att("pet/fish", {"width": 0.22, "height": 0.12, "x": 0.22, "y": -0.1, "rotation": -10}),
              "bone": att("pet/bone", {"width": 0.24, "height": 0.11, "x": 0.24, "y": -0.1}),
              "carrot": att("pet/carrot", {"width": 0.22, "height": 0.12, "x": 0.24, "y": -0.09, "rotation": 8}),
              "worm": att("pet/worm", {"width": 0.18, "height": 0.1, "x": 0.27, "y": -0.02, "rotation": -6})},
    }
    skins = {"default": default}
    for k in PETS:
        chick = k == "chick"
        ears = {
            "cat": {"width": 0.34, "height": 0.17, "x": -0.02, "y": 0.0, "pivotY": 0.1},
            "dog": {"width": 0.15, "height": 0.21, "x": -0.1, "y": -0.02, "pivotY": 0.9, "rotation": 12},
            "bunny": {"width": 0.24, "height": 0.33, "x": -0.04, "y": -0.02, "pivotY": 0.05},
            "chick": {"width": 0.12, "height": 0.11, "x": -0.03, "y": 0.02, "pivotY": 0.1},
        }[k]
        ears_up = dict(ears)
        ears_up["rotation"] = ears.get("rotation", 0) + (-28 if k == "dog" else 10)
        tail = {
            "cat": {"width": 0.13, "height": 0.3, "x": -0.02, "pivotX": 0.7, "pivotY": 0.05, "rotation": 20},
            "dog": {"width": 0.1, "height": 0.2, "pivotX": 0.55, "pivotY": 0.05, "rotation": 30},
            "bunny": {"width": 0.14, "height": 0.14, "x": 0.02},
            "chick": {"width": 0.16, "height": 0.14, "x": 0.02, "y": 0.02, "pivotX": 0.9},
        }[k]
        tail_up = dict(tail)
        tail_up["rotation"] = tail.get("rotation", 0) - 25
        for c in COLORS:
            skins[f"{k}_{c}"] = {
                "body": {"body": att(f"pet/{k}_body", {"width": 0.58, "height": 0.38 if not chick else 0.4})},
                "head": {"head": att(f"pet/{k}_head", {"width": 0.46, "height": 0.44})},
                "ears": {"ears": att(f"pet/{k}_ear", ears), "ears_up": att(f"pet/{k}_ear", ears_up)},
                "tail": {"tail": att(f"pet/{k}_tail", tail), "tail_up": att(f"pet/{k}_tail", tail_up)},
                "leg_f": {"foot": att(f"pet/{k}_foot", {"width": 0.12, "height": 0.17, "pivotY": 1,
                                                        "y": 0.04})},
                "leg_b": {"foot": att(f"pet/{k}_foot", {"width": 0.12, "height": 0.17, "pivotY": 1,
                                                        "y": 0.04})},
                "collar": {"collar": att(f"pet/collar_{c}", {"width": 0.24, "height": 0.24, "x": 0.2,
                                                             "y": -0.01, "rotation": 10})},
                "shadow": {"shadow": att(f"pet/ring_{c}", {"width": 0.72, "height": 0.22})},
            }
    anims = {
        "idle": {"duration": 1.6, "bones": {
            "body": {"scale": ease([{"time": 0, "x": 1, "y": 1}, {"time": 0.8, "x": 1.02, "y": 0.97},
                                    {"time": 1.6, "x": 1, "y": 1}])},
            "head": {"rotate": ease([{"time": 0, "angle": 0}, {"time": 0.8, "angle": 5}, {"time": 1.6, "angle": 0}])},
            "tail": {"rotate": ease([{"time": 0, "angle": 0}, {"time": 0.4, "angle": 12}, {"time": 0.8, "angle": 0},
                                     {"time": 1.2, "angle": 12}, {"time": 1.6, "angle": 0}])},
        }},
        "win": {"duration": 0.6, "bones": {
            "body": {"translate": [{"time": 0, "y": 0, "curve": [0.2, 0.8, 0.5, 1]}, {"time": 0.3, "y": 0.12,
                                   "curve": [0.5, 0, 0.8, 0.2]}, {"time": 0.6, "y": 0}],
                     "scale": [{"time": 0, "x": 1.08, "y": 0.92}, {"time": 0.1, "x": 0.96, "y": 1.05},
                               {"time": 0.3, "x": 1, "y": 1}, {"time": 0.55, "x": 1.02, "y": 0.98},
                               {"time": 0.6, "x": 1.08, "y": 0.92}]},
            "head": {"rotate": ease([{"time": 0, "angle": -6}, {"time": 0.3, "angle": 8}, {"time": 0.6, "angle": -6}])},
            "tail": {"rotate": [{"time": 0, "angle": -18}, {"time": 0.15, "angle": 18}, {"time": 0.3, "angle": -18},
                                {"time": 0.45, "angle": 18}, {"time": 0.6, "angle": -18}]},
            "leg_f": {"rotate": ease([{"time": 0, "angle": 0}, {"time": 0.3, "angle": 25}, {"time": 0.6, "angle": 0}])},
            "leg_b": {"rotate": ease([{"time": 0, "angle": 0}, {"time": 0.3, "angle": -20}, {"time": 0.6, "angle": 0}])},
        }},
    }
    return {"bones": bones, "slots": slots, "skins": skins, "animations": anims}


def dump(obj):
    return json.dumps(obj, indent=1, sort_keys=False) + "\n"


def main():
    for name, text in WALKER_PARTS.items():
        write(os.path.join(CHAR, "walker", name + ".svg"), text)
    for name, text in top_parts().items():
        write(os.path.join(CHAR, "top", name + ".svg"), text)
    for name, text in pet_parts().items():
        write(os.path.join(CHAR, "pet", name + ".svg"), text)
    for style in HOUSE_STYLES:
        for c in COLORS:
            normal, full = house_regions(style, c)
            write(os.path.join(WORLD, normal + ".svg"), house(style, c, False))
            write(os.path.join(WORLD, full + ".svg"), house(style, c, True))
    with open(os.path.join(SKEL, "walker.json"), encoding="utf-8") as f:
        base = json.load(f)
    for sid, _name, kind, look, _house in SETS:
        for c in COLORS:
            doc = side_skeleton(base, look, c) if kind == SIDE else top_skeleton(look, c)
            write(os.path.join(SKEL, "walkers", f"set{sid:02d}_{c}.json"), dump(doc))
    write(os.path.join(SKEL, "pet.json"), dump(pet_skeleton()))
    write(os.path.join(SKEL, "walkers", "looks.json"), dump(looks_index()))


def looks_index():
    """Which files and names each skin set and pet skin uses, in catalogue order: the
    catalogue is written from this, and the art tests and the gallery read it."""
    sets = []
    for sid, name, kind, _look, style in SETS:
        sets.append({
            "id": sid, "name": name, "lookDirection": kind == TOP,
            "walkerSkeletons": [f"walkers/set{sid:02d}_{c}.json" for c in COLORS],
            "home1Sprites": [house_regions(style, c)[0] for c in COLORS],
            "homeSuccessSprites": [house_regions(style, c)[1] for c in COLORS],
        })
    pets = []
    for pid, k in enumerate(PETS):
        pets.append({
            "id": pid, "name": k,
            "skinNames": [f"{k}_{c}" for c in COLORS],
            "attachments": [[["m", TOYS[k]]] for _ in COLORS],
            "homeAttachments": [[["eyes", "happy"], ["ears", "ears_up"], ["tail", "tail_up"]]
                                for _ in COLORS],
            "houses": [house_regions("kennel", c)[0] for c in COLORS],
            "fullHouses": [house_regions("kennel", c)[1] for c in COLORS],
        })
    return {"skeleton": "pet.json", "skinSets": sets, "petSkins": pets}


if __name__ == "__main__":
    main()
