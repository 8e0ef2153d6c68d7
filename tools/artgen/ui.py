"""Screen controls, hint pointers, result displays, particles and test fixtures."""
import math
from svgkit import PAL, INK, add, circle, ellipse, rect, path, line, g, shine, star, heart_d, defs, f, poly


def round_button(w, col, icon):
    fill, ol = PAL[col]
    r = w / 2 - 6
    c = w / 2
    return (circle(c, c + 5, r, ol) + circle(c, c, r, fill, ol, 5) + g(icon, f"translate({f(c)} {f(c)}) scale({f(r / 50)})")
            + shine(c - r * 0.42, c - r * 0.5, r * 0.32, r * 0.16))


def pill(w, h, col, icon):
    fill, ol = PAL[col]
    return (rect(6, 12, w - 12, h - 18, (h - 18) / 2, ol) + rect(6, 6, w - 12, h - 18, (h - 18) / 2, fill, ol, 5)
            + g(icon, f"translate({f(w / 2)} {f(h / 2 - 3)}) scale({f((h - 18) / 100)})")
            + rect(30, 16, w - 60, 10, 5, "#FFFFFF", extra='opacity="0.45"'))


# Icons are drawn in a 100 x 100 box centred on (0, 0), white with a soft shade outline.
W_ = "#FFFFFF"


ICON = {
    "play": path("M-16 -26 L28 0 L-16 26 Z", W_, W_, 12),
    "gear": path(poly([(28 * math.cos(math.radians(a)) if (a // 22.5) % 2 == 0 else 20 * math.cos(math.radians(a)),
                        28 * math.sin(math.radians(a)) if (a // 22.5) % 2 == 0 else 20 * math.sin(math.radians(a)))
                       for a in [i * 22.5 + 11.25 for i in range(16)]]), W_, W_, 6) + circle(0, 0, 9, "#8C67CC"),
    "shield": path("M0 -30 L26 -20 Q26 14 0 30 Q-26 14 -26 -20 Z", W_, W_, 5) + path("M-10 0 L-2 8 L12 -8", "none", "#4E9ED6", 6),
    "more": "".join(rect(x, y, 22, 22, 7, W_) for x in (-25, 3) for y in (-25, 3)),
    "star": star(0, 2, 30, 14, W_, W_, 6),
    "home": path("M-28 0 L0 -26 L28 0 L20 0 L20 26 L-20 26 L-20 0 Z", W_, W_, 6) + rect(-7, 8, 14, 18, 4, "#3A9C59"),
    "replay": path("M22 -8 A24 24 0 1 0 20 14", "none", W_, 10) + path("M12 -16 L30 -16 L26 2 Z", W_, W_, 5),
    "next": path("M-24 -8 L4 -8 L4 -22 L28 0 L4 22 L4 8 L-24 8 Z", W_, W_, 6),
    "close": line(-18, -18, 18, 18, W_, 12) + line(18, -18, -18, 18, W_, 12),
    "check": path("M-22 0 L-6 16 L24 -16", "none", W_, 13),
    "bell": path("M-24 16 Q-22 -24 0 -26 Q22 -24 24 16 Z", W_, W_, 5) + rect(-30, 14, 60, 10, 5, W_) + circle(0, -28, 6, W_) + circle(0, 28, 6, W_),
    "speaker": path("M-26 -10 L-12 -10 L4 -24 L4 24 L-12 10 L-26 10 Z", W_, W_, 5),
    "waves": path("M14 -12 Q22 0 14 12", "none", W_, 6) + path("M22 -22 Q36 0 22 22", "none", W_, 6),
    "note": path("M-12 18 L-12 -20 L22 -28 L22 10", "none", W_, 7) + ellipse(-18, 18, 10, 8, W_) + ellipse(16, 10, 10, 8, W_),
    "phone": rect(-12, -24, 24, 48, 7, "none", W_, 6),
    "buzz": path("M-24 -12 L-20 -6 L-24 0 L-20 6 L-24 12", "none", W_, 4) + path("M24 -12 L20 -6 L24 0 L20 6 L24 12", "none", W_, 4),
    "slash": line(-28, -28, 28, 28, "#FF6F7E", 9),
}


def hand(grab=False):
    """Cartoon glove pointing up; finger tip near (38, 10)."""
    ol = "#8C67CC"
    palm = "M22 62 Q20 100 44 118 Q70 128 92 110 Q106 94 102 66 L100 54 Q98 44 88 46 Q86 38 76 38 Q72 32 62 36 L56 36 L56 60 Z"
    finger = "M30 64 L30 18 Q30 6 40 6 Q50 6 50 18 L50 62 Z" if not grab else "M30 64 L30 46 Q30 36 40 36 Q50 36 50 46 L50 62 Z"
    thumb = "M32 70 Q12 62 8 74 Q6 86 26 94 Z"
    return (path(finger, "#FFFFFF", ol, 5) + path(palm, "#FFFFFF", ol, 5) + path(thumb, "#FFFFFF", ol, 5)
            + path("M62 40 L62 62 M76 42 L76 62 M88 50 L88 66", "none", ol, 4)
            + rect(40, 108, 56, 18, 8, "#FF9EC4", "#D9668F", 4))


def arrow(rot, w, h):
    d = "M0 -46 L32 -8 L12 -8 L12 46 L-12 46 L-12 -8 L-32 -8 Z"
    return g(path(d, "#FFFFFF", "#FFFFFF", 14) + path(d, "#FFB347", "#E07F12", 5), f"translate({w / 2} {h / 2}) rotate({rot})")


def card(w, h, selected=False):
    fill = "#FFF4FA" if not selected else "#FFF1B8"
    ol = "#E0A3C8" if not selected else "#E0A81E"
    return rect(6, 12, w - 12, h - 18, 26, ol) + rect(6, 6, w - 12, h - 18, 26, fill, ol, 6)


def panel(w, h, head_col="pink", dots=True):
    hf, ho = PAL[head_col]
    return (rect(8, 18, w - 16, h - 24, 40, "#B391C9") + rect(8, 8, w - 16, h - 24, 40, "#FFF8FC", "#B391C9", 6)
            + path(f"M14 48 Q14 14 48 14 L{w - 48} 14 Q{w - 14} 14 {w - 14} 48 L{w - 14} 92 L14 92 Z", hf, ho, 5)
            + rect(40, 26, w - 80, 10, 5, "#FFFFFF", extra='opacity="0.5"')
            + ("".join(circle(x, 53, 7, "#FFFFFF", extra='opacity="0.7"') for x in (w / 2 - 30, w / 2, w / 2 + 30)) if dots else ""))


def badge_win():
    rays = "".join(path(f"M220 200 L{f(220 + 230 * math.cos(math.radians(a - 6)))} {f(200 + 230 * math.sin(math.radians(a - 6)))} "
                        f"L{f(220 + 230 * math.cos(math.radians(a + 6)))} {f(200 + 230 * math.sin(math.radians(a + 6)))} Z", "#FFF1B8",
                        extra='opacity="0.8"') for a in range(0, 360, 30))
    smile = (circle(188, 196, 12, INK) + circle(252, 196, 12, INK) + circle(192, 192, 4, "#FFFFFF") + circle(256, 192, 4, "#FFFFFF")
             + path("M180 226 Q220 266 260 226 Z", INK) + path("M198 244 Q220 258 242 244 Q220 262 198 244 Z", "#FF7A9C")
             + ellipse(164, 228, 14, 8, "#FF7A9C", extra='opacity="0.6"') + ellipse(276, 228, 14, 8, "#FF7A9C", extra='opacity="0.6"'))
    return (g(rays, extra='clip-path="url(#wc)"') + defs('<clipPath id="wc"><rect width="440" height="360"/></clipPath>')
            + circle(220, 212, 120, "#D9A93A") + circle(220, 204, 120, "#FFE08A", "#D9A93A", 7) + circle(220, 204, 96, "#FFF1B8")
            + smile + star(92, 96, 46, 20, "#FFD35C", "#D19A1E", 6, rot=-110) + star(220, 58, 56, 24, "#FFD35C", "#D19A1E", 6)
            + star(348, 96, 46, 20, "#FFD35C", "#D19A1E", 6, rot=-70)
            + "".join(star(x, y, 10, 4, "#FFFFFF", n=4, rot=0) for x, y in [(60, 200), (380, 210), (120, 300), (330, 310)]))


def badge_lose():
    return (circle(220, 212, 120, "#8D90A3") + circle(220, 204, 120, "#C9CBD6", "#8D90A3", 7) + circle(220, 204, 96, "#E6E8F0")
            + path("M176 186 Q188 178 200 186", "none", INK, 7) + path("M240 186 Q252 178 264 186", "none", INK, 7)
            + path("M186 250 Q220 222 254 250", "none", INK, 8)
            + path("M266 196 Q276 214 268 222 Q258 226 256 214 Q258 204 266 196 Z", "#9ED8FF", "#4E9ED6", 3)
            + path("M120 90 Q140 60 170 76 Q190 50 220 70 Q250 48 272 74 Q306 62 318 92 Z", "#B9BCCB", "#8D90A3", 5)
            + "".join(line(x, 104, x - 8, 124, "#7FB8FF", 5) for x in (150, 190, 230, 270, 300)))


def register():
    add("ui/btn_play", 260, 150, "big green play pill with a triangle (menu `buttons[0]`, `Play`)", lambda: pill(260, 150, "green", ICON["play"]))
    rb = [("settings", 100, "lilac", "gear", "round gear button (settings; menu `buttons[1]`, scene settings controls)"),
          ("privacy", 110, "sky", "shield", "round shield button (privacy policy)"),
          ("more", 110, "peach", "more", "round four-squares button (more games)"),
          ("rate", 110, "butter", "star", "round star button (rate us)"),
          ("home", 110, "green", "home", "round house button (home)"),
          ("replay", 110, "sky", "replay", "round circular-arrow button (replay)"),
          ("next", 120, "green", "next", "round green arrow: every station's next control, and next customer"),
          ("close", 80, "red", "close", "round red X (closes a panel)"),
          ("done", 120, "green", "check", "round green check (reshape done, sauce done)"),
          ("serve", 130, "gold", "bell", "golden bell: the topping scene's finish control (`T_items[25]`)")]
    for name, w, col, icon, desc in rb:
        add(f"ui/btn_{name}", w, w, desc, lambda w=w, col=col, icon=icon: round_button(w, col, ICON[icon]))
    add("ui/btn_yes", 140, 80, "green pill with a check (exit panel: quit)", lambda: pill(140, 80, "green", ICON["check"]))
    add("ui/btn_no", 140, 80, "red pill with an X (exit panel: stay)", lambda: pill(140, 80, "red", ICON["close"]))
    add("ui/panel", 460, 600, "settings panel card with a pink header band (settings panel background)", lambda: panel(460, 600))
    add("ui/panel_titled", 460, 600, "dialog card with a plain pink header band for a title (age consent)",
        lambda: panel(460, 600, dots=False))
    add("ui/panel_small", 420, 300, "small dialog card with a sky header (exit panel, age consent)", lambda: panel(420, 300, "sky"))
    for name, icon, on in [("sound", ICON["speaker"] + ICON["waves"], True), ("music", ICON["note"], True), ("vib", ICON["phone"] + ICON["buzz"], True)]:
        add(f"ui/{name}_on", 110, 110, f"{name} switch face, on (green)", lambda icon=icon: round_button(110, "green", icon))
        add(f"ui/{name}_off", 110, 110, f"{name} switch face, off (grey, crossed)", lambda icon=icon: round_button(110, "grey", icon + ICON["slash"]))
    add("ui/loading_frame", 420, 60, "loading bar frame", lambda: rect(4, 8, 412, 50, 25, "#D9668F") + rect(4, 4, 412, 50, 25, "#FFF4FA", "#D9668F", 5))
    add("ui/loading_fill", 400, 40, "loading bar fill, candy stripes (`LoadingManager.slider`, horizontal fill)",
        lambda: defs('<clipPath id="lf"><rect x="2" y="2" width="396" height="36" rx="18"/></clipPath>')
        + g(rect(0, 0, 400, 40, 0, "#FF86B5") + "".join(path(f"M{x} 0 l18 0 l-20 40 l-18 0 Z", "#FFB7D0") for x in range(0, 440, 36))
            + rect(10, 7, 380, 7, 3.5, "#FFFFFF", extra='opacity="0.55"'), extra='clip-path="url(#lf)"')
        + rect(2, 2, 396, 36, 18, "none", "#D9668F", 3))
    add("ui/slider_track", 440, 56, "age slider track (consent dialog)",
        lambda: rect(4, 10, 432, 42, 21, "#8C67CC") + rect(4, 4, 432, 42, 21, "#F3EAFF", "#8C67CC", 5))
    add("ui/slider_fill", 420, 30, "age slider fill, pink with a shine (consent dialog, horizontal fill)",
        lambda: rect(0, 0, 420, 30, 15, "#FF86B5", "#D9668F", 3) + rect(12, 6, 396, 6, 3, "#FFFFFF", extra='opacity="0.55"'))
    add("ui/slider_knob", 96, 96, "age slider knob: white ball with a pink heart (consent dialog)",
        lambda: circle(48, 52, 40, "#D9668F") + circle(48, 48, 40, "#FFFFFF", "#D9668F", 6)
        + path(heart_d(48, 50, 18), "#FF86B5", "#D9668F", 3) + shine(32, 30, 9, 5))
    add("ui/btn_wide", 300, 100, "wide green pill for a worded button (consent dialog: continue)",
        lambda: pill(300, 100, "green", ""))
    add("ui/btn_link", 240, 80, "sky pill for a worded link (consent dialog: privacy policy, terms of use)",
        lambda: pill(240, 80, "sky", ""))
    add("ui/countdown_badge", 260, 260, "round badge behind the countdown digit (`AdPanel`)",
        lambda: circle(130, 138, 112, "#8C67CC") + circle(130, 130, 112, "#C9A7F5", "#8C67CC", 7) + circle(130, 130, 88, "#FFFFFF", "#8C67CC", 4)
        + "".join(star(130 + 100 * math.cos(math.radians(a)), 130 + 100 * math.sin(math.radians(a)), 9, 4, "#FFFFFF", n=4, rot=0) for a in range(0, 360, 45)))
    add("ui/banner", 420, 120, "ribbon banner with folded ends (mould panel title `G_items[31]`)",
        lambda: path("M4 40 L60 30 L60 100 L4 106 L24 72 Z", "#D9668F", "#B0446C", 4) + path("M416 40 L360 30 L360 100 L416 106 L396 72 Z", "#D9668F", "#B0446C", 4)
        + path("M40 20 Q210 0 380 20 L380 92 Q210 72 40 92 Z", "#FF9EC4", "#D9668F", 5) + path("M60 30 Q210 12 360 30", "none", "#FFFFFF", 4, 'opacity="0.6"'))
    add("ui/hint_bubble", 260, 340, "order hint bubble (`G_items[19]`, topping hint): round white card, tail at the lower left; place the treat layers at (0, 10) px from its centre at scale 0.55",
        lambda: path("M40 290 L22 334 L86 296 Z", "#FFFFFF", "#C7A6DA", 5) + rect(6, 10, 248, 290, 60, "#C7A6DA") + rect(6, 4, 248, 290, 60, "#FFFFFF", "#C7A6DA", 6)
        + path("M40 288 L26 326 L74 292", "#FFFFFF") + rect(30, 16, 200, 10, 5, "#F3E8FA"))
    add("ui/magnifier", 120, 120, "magnifying glass: press and hold the order hint to enlarge it",
        lambda: line(78, 78, 106, 106, "#8C67CC", 18) + line(78, 78, 104, 104, "#C9A7F5", 10) + circle(50, 50, 36, "#E6F4FF", "#8C67CC", 8, 'fill-opacity="0.85"')
        + path("M30 40 Q36 28 50 26", "none", "#FFFFFF", 6))
    add("ui/hand_point", 110, 130, "hint hand pointing up, finger tip at (-15, -55) px from the centre: \"press here\"", lambda: hand())
    add("ui/hand_drag", 110, 130, "hint hand in a grab pose: \"drag this\"", lambda: hand(True))
    add("ui/arrow_down", 80, 110, "orange hint arrow pointing down (bounce it above a target)", lambda: g(arrow(180, 100, 110), "translate(-10 0) scale(1 1)"))
    add("ui/arrow_right", 110, 80, "orange hint arrow pointing right", lambda: g(arrow(90, 110, 110), "translate(0 -15)"))
    add("ui/arrow_curve", 200, 140, "dashed curved drag path with an arrow head, left to right",
        lambda: path("M20 120 Q90 -10 168 70", "none", "#FFFFFF", 14, 'stroke-dasharray="1 26"')
        + path("M20 120 Q90 -10 168 70", "none", "#FFB347", 8, 'stroke-dasharray="1 26"')
        + path("M150 52 L186 92 L140 96 Z", "#FFB347", "#E07F12", 5))
    add("ui/tap_ring", 120, 120, "tap ripple: two soft rings (scale and fade it on a target)",
        lambda: circle(60, 60, 52, "none", "#FFFFFF", 7, 'opacity="0.9"') + circle(60, 60, 34, "none", "#FFFFFF", 6, 'opacity="0.6"') + circle(60, 60, 14, "#FFFFFF", extra='opacity="0.5"'))
    tabs = {
        "sauce": rect(-12, -18, 24, 44, 9, W_) + path("M-5 -20 L5 -20 L3 -32 L-3 -32 Z", W_, W_, 3),
        "cone": path("M-20 -10 L20 -10 L2 30 Q0 34 -2 30 Z", W_, W_, 5) + circle(0, -16, 16, W_),
        "face": circle(0, 0, 28, "none", W_, 7) + circle(-10, -6, 5, W_) + circle(10, -6, 5, W_) + path("M-12 8 Q0 20 12 8", "none", W_, 6),
        "ribbon": path("M0 0 C-14 -16 -30 -20 -30 -2 C-30 14 -12 12 0 0 C12 12 30 14 30 -2 C30 -20 14 -16 0 0 Z", W_, W_, 4) + path("M-4 2 L-14 26 M4 2 L14 26", "none", W_, 7),
        "fruit": path("M-22 -8 Q-20 -20 0 -18 Q20 -20 22 -8 Q20 12 0 28 Q-20 12 -22 -8 Z", W_, W_, 4) + path("M-8 -20 L0 -30 L8 -20", "none", W_, 5),
    }
    cols = {"sauce": "choco", "cone": "waffle", "face": "pink", "ribbon": "lilac", "fruit": "red"}
    for name, icon in tabs.items():
        add(f"ui/tab_{name}", 130, 130, f"canvas: topping panel button with a {name} icon (`MainButtons`)",
            lambda icon=icon, name=name: round_button(130, cols[name], icon))
    add("ui/choice_card", 150, 150, "canvas: rounded card behind one choice (cone, face, ribbon, fruit, bottle, cone shape)", lambda: card(150, 150))
    add("ui/choice_card_selected", 150, 150, "canvas: the same card, highlighted in gold for the current choice", lambda: card(150, 150, True))
    add("ui/choice_tray", 1000, 220, "canvas: strip that holds a row of choice cards",
        lambda: rect(6, 16, 988, 198, 50, "#E0A3C8") + rect(6, 6, 988, 198, 50, "#FFE6F1", "#E0A3C8", 6) + rect(40, 20, 920, 10, 5, "#FFFFFF", extra='opacity="0.6"'))
    add("ui/lock", 70, 80, "padlock (rewarded unlock: locked item)",
        lambda: path("M18 36 L18 24 Q18 6 35 6 Q52 6 52 24 L52 36", "none", "#8D90A3", 9) + rect(8, 34, 54, 42, 12, "#FFD35C", "#D19A1E", 5) + circle(35, 52, 6, "#D19A1E") + rect(32, 52, 6, 14, 3, "#D19A1E"))
    add("ui/ad_badge", 80, 60, "small video-camera badge (rewarded unlock: watch to unlock)",
        lambda: rect(4, 4, 72, 52, 16, "#FF7A85", "#D0455A", 4) + rect(16, 18, 30, 24, 6, "#FFFFFF") + path("M46 26 L62 18 L62 42 L46 34 Z", "#FFFFFF"))
    add("result/win", 440, 360, "win display (`T_items[32]`): golden smiling badge, three stars, rays", badge_win)
    add("result/lose", 440, 360, "lose display (`T_items[33]`): grey sad badge under a rain cloud", badge_lose)
    add("fx/particle_dot", 4, 4, "white dot particle", lambda: circle(2, 2, 2, "#FFFFFF"))
    add("fx/particle_star", 16, 16, "white five-point star particle", lambda: star(8, 8.6, 7.8, 3.4, "#FFFFFF"))
    add("fx/sparkle", 32, 32, "white four-point sparkle", lambda: star(16, 16, 15, 3.5, "#FFFFFF", n=4, rot=0) + circle(16, 16, 3, "#FFFFFF"))
    add("fx/drop", 16, 24, "white water drop (tint it blue for the jug's stream)", lambda: path("M8 1 Q15 12 15 16 Q15 23 8 23 Q1 23 1 16 Q1 12 8 1 Z", "#FFFFFF"))
    add("fx/snow", 24, 24, "white snowflake", lambda: star(12, 12, 11, 3, "#FFFFFF", n=6, rot=0))
    add("fx/heart", 24, 22, "white heart", lambda: path(heart_d(12, 11, 11), "#FFFFFF"))
    add("fx/confetti", 8, 14, "white confetti strip (tint per particle)", lambda: rect(0, 0, 8, 14, 2, "#FFFFFF"))
    add("fx/puff", 48, 48, "soft white puff (smoke, frost breath)",
        lambda: defs('<radialGradient id="pf"><stop offset="0" stop-color="#FFFFFF" stop-opacity="0.95"/><stop offset="1" stop-color="#FFFFFF" stop-opacity="0"/></radialGradient>')
        + circle(24, 24, 24, "url(#pf)"))
    add("fixture_a/same", 32, 32, "test fixture: red square, named \"same\" like fixture_b/same", lambda: rect(2, 2, 28, 28, 4, "#E53946"))
    add("fixture_b/same", 32, 32, "test fixture: blue circle, named \"same\" like fixture_a/same", lambda: circle(16, 16, 14, "#2F6FDB"))
