#!/usr/bin/env python3
"""Writes scenes/mouldSelection.json, the gameplay scene, from the layout below.

The scene is large and its slot tables point at objects by path, so it is described here once,
with each slot next to the object that fills it, and written out as the scene file.
Usage: mould_selection.py [OUT]   (default: scenes/mouldSelection.json beside this tool's repo)
"""
import json
import os
import sys

# ---- building blocks ------------------------------------------------------------------------------


class Node:
    def __init__(self, name, pos=(0, 0), comps=(), children=(), tag=None, active=True, rot=0, scale=None):
        self.name, self.pos, self.comps, self.tag = name, pos, list(comps), tag
        self.active, self.rot, self.scale = active, rot, scale
        self.children, self.parent = [], None
        for c in children:
            self.add(c)

    def add(self, child):
        child.parent = self
        self.children.append(child)
        return child

    def path(self):
        return self.name if self.parent is None else self.parent.path() + "/" + self.name

    def json(self):
        out = {"name": self.name}
        if self.tag:
            out["tag"] = self.tag
        if not self.active:
            out["active"] = False
        p = list(self.pos) + [0] * (3 - len(self.pos))
        out["pos"] = [round(v, 4) for v in p]
        if self.rot:
            out["rot"] = self.rot
        if self.scale is not None:
            s = self.scale if isinstance(self.scale, (list, tuple)) else (self.scale, self.scale)
            out["scale"] = [round(s[0], 4), round(s[1], 4), 1]
        if self.comps:
            out["components"] = [resolve(c) for c in self.comps]
        if self.children:
            out["children"] = [c.json() for c in self.children]
        return out


class Copy(Node):
    """A copy of a prefab (scenes/prefabs/<prefab>.json) by its root's name; its components set
    fields of the root's own or add to them."""
    def __init__(self, prefab, name, comps=()):
        super().__init__(name, comps=comps)
        self.prefab = prefab

    def add(self, child):
        raise ValueError("a prefab copy takes no children")

    def json(self):
        out = {"prefab": self.prefab}
        if self.comps:
            out["components"] = [resolve(c) for c in self.comps]
        return out


def resolve(value):
    """Nodes inside component fields become their scene paths."""
    if isinstance(value, Node):
        return value.path()
    if isinstance(value, dict):
        return {k: resolve(v) for k, v in value.items()}
    if isinstance(value, (list, tuple)):
        return [resolve(v) for v in value]
    return value


def sprite(key, order, alpha=None, flip=False, mask=None, color=None):
    c = {"type": "SpriteRenderer", "sprite": key, "sortingOrder": order}
    if color or alpha is not None:
        base = color or "#FFFFFF"
        c["color"] = base + ("%02X" % round(255 * alpha) if alpha is not None else "")
    if flip:
        c["flipX"] = True
    if mask:
        c["maskInteraction"] = mask
    return c


def box(w, h, trigger=False, enabled=True, offset=None):
    c = {"type": "BoxCollider2D", "size": [w, h]}
    if trigger:
        c["isTrigger"] = True
    if offset:
        c["offset"] = list(offset)
    if not enabled:
        c["enabled"] = False
    return c


BODY = {"type": "Rigidbody2D"}
DRAG = {"type": "Drag"}
ROUTER = {"type": "Collisions"}


def world_button(method, param=None):
    c = {"type": "MyButton", "targetObject": GAMEPLAY, "methodName": method}
    if param is not None:
        c["parameterInt"] = param
    return c


BANK = Node("EffectBank")


def bank_button(op):
    """A press on this object also runs one operation of the effect and voice bank."""
    return {"type": "MyButton", "targetObject": BANK, "methodName": op}


def bank_call(op):
    """A screen button's call into the effect and voice bank."""
    return {"target": BANK, "op": op}


def with_bank(comp, *ops):
    """A screen button whose click also runs operations of the bank."""
    comp["onClick"] += [bank_call(op) for op in ops]
    return comp


def pulse(scale=1.08, period=0.9, enabled=True):
    c = {"type": "ScalePulse", "scale": scale, "period": period}
    if not enabled:
        c["enabled"] = False
    return c


def bob(y, height=0.18, period=0.9):
    """A hint that bobs along y around its place (the animator writes its local y)."""
    return {"type": "Animator", "length": period, "loop": True,
            "tracks": [{"path": "", "property": "posY",
                        "keys": [[0, y], [period / 2, y + height], [period, y]]}]}


def spin(period, degrees=-360):
    """A slow turn: a sign that something is at work, unlike the pulse of a control."""
    return {"type": "Animator", "length": period, "loop": True,
            "tracks": [{"path": "", "property": "rotation", "keys": [[0, 0], [period, degrees]]}]}


def hide_while_held(*held, gone=False):
    """A drag hint that steps aside while the player carries one of `held` (back on release if still due)."""
    c = {"type": "HideWhileHeld", "heldObjects": list(held)}
    if gone:
        c["goneAfterHold"] = True
    return c


def image(key, w, h, raycast=False, color=None, fill=None, preserve=False):
    c = {"type": "Image", "sprite": key, "size": [w, h]}
    if not raycast:
        c["raycastTarget"] = False
    if color:
        c["color"] = color
    if fill is not None:
        c["fillAmount"] = fill
    if preserve:
        c["preserveAspect"] = True
    return c


def button(target, op, arg=None):
    call = {"target": target, "op": op}
    if arg is not None:
        call["arg"] = arg
    return {"type": "Button", "onClick": [call]}


def screen_anchor(edge):
    """Keeps a screen control at its edge of the screen (see engine/ui/ScreenAnchor.h)."""
    return {"type": "ScreenAnchor", "edge": edge}


def text(s, size=56, color="#FFFFFF", w=800, h=100, font="ui"):
    return {"type": "Text", "text": s, "font": font, "fontSize": size, "color": color, "size": [w, h]}


# The hint pointers (ui/hand_point's finger tip is 0.15 left of and 0.55 above its centre).
def point_at(name, x, y, order=92, active=True, ring=True):
    """A pointing hand whose finger tip touches (x, y), with a tap ring there."""
    hx, hy = x + 0.15, y - 0.55
    kids = [Node("Ring", (x - hx, y - hy), [sprite("ui/tap_ring", order - 1), pulse(1.25, 1.0)])] if ring else []
    return Node(name, (hx, hy), [sprite("ui/hand_point", order), bob(hy, -0.15)], kids, active=active)


def drag_hint(name, x, y, arrow=None, order=92, active=True, alpha=None):
    """A grabbing hand at (x, y) and, optionally, a dashed arrow (x, y, rot, flip) showing where to drag."""
    kids = []
    if arrow:
        ax, ay, rot, flip = arrow
        kids.append(Node("Arrow", (ax - x, ay - y), [sprite("ui/arrow_curve", order - 1, flip=flip)], rot=rot))
    return Node(name, (x, y), [sprite("ui/hand_drag", order, alpha=alpha)], kids, active=active)


def next_control(name, method):
    """A station's next control: waits off screen on the right until its station is done."""
    return Node(name, (5.0, -2.32), [sprite("ui/btn_next", 96), box(1.2, 1.2), world_button(method), pulse()])


# ---- the scene --------------------------------------------------------------------------------------

GAMEPLAY = Node("GamePlay")
G = [None] * 71          # G_items
panels = [None] * 10     # panelScenes

camera = Node("Main Camera", (0, 0, -10), [{"type": "Camera", "orthographicSize": 5, "background": "#F9E3EE"}, {"type": "AudioListener"}])
kitchen = Node("Kitchen", (0, 0), [sprite("bg/kitchen", -100)])
canvas = Node("Canvas", (0, 0), [{"type": "Canvas"}])

# -- 9: the shop. A customer walks in and shows the order in the hint bubble.
shop = panels[9] = Node("Shop")
shop.add(Node("Wall", (0, 0), [sprite("bg/shop", -90)]))
shop.add(Node("Awning", (0, 4.3), [sprite("shop/awning", 30)]))
customers = [shop.add(Node("Customer%d" % i, (-5.6, -0.4), [sprite("shop/customer_%d" % i, 10), box(1.7, 3.4),
                                                              bank_button("P_Hit_Place"), bank_button("Click_s")],
                           active=False, scale=1.2))
             for i in range(4)]
shop.add(Node("Counter", (0, -3.7), [sprite("shop/counter", 20)]))  # in front of the customer's legs

hint = G[19] = shop.add(Node("OrderHint", (5.4, 3.1), [box(2.1, 2.75), {"type": "machienOnAtmouseDown"}],
                             tag="Hint", active=False))
bubble = hint.add(Node("Bubble", (0, 0), [sprite("ui/hint_bubble", 80)], scale=0.8))
hint_cone = bubble.add(Node("Cone", (0, 0.1), [sprite("cone/cone_0", 81)], scale=0.55))
hint_ice = bubble.add(Node("Ice", (0, 0.1), [sprite("topping/ice_0_sauce_0", 82)], scale=0.55))
hint_ribbon = bubble.add(Node("Ribbon", (0, 0.1), [sprite("ribbon/ribbon_0", 83)], scale=0.55))
bubble.add(Node("Magnifier", (0.75, -1.35), [sprite("ui/magnifier", 84), pulse(1.12, 1.2)], scale=0.55))

sign = shop.add(Node("ChalkboardSign", (1.95, -0.3), [sprite("shop/chalkboard_sign", 15), box(1.3, 1.5)], scale=0.9))
board = shop.add(Node("Chalkboard", (0, 0), active=False))
board.add(Node("Shade", (0, 0), [sprite(None, 149), box(6, 10)]))
board.add(Node("Board", (0, 0.2), [sprite("shop/chalkboard", 150)]))
chalk_lines = board.add(Node("Drawings"))
chalk_templates = board.add(Node("Templates", active=False))
chalk = chalk_templates.add(Node("Chalk", (0, 0), [{
    "type": "LineRenderer", "color": "#F4F1E8", "sortingOrder": 152, "positions": [[0, 0, 0]]}]))
board.comps.append({"type": "DrawLine", "line": chalk, "lineParent": chalk_lines, "startWidth": 0.09, "endWidth": 0.07})
# The shelf under the board: three chalk pieces (a tap picks the colour of the next lines) and the
# sponge (a tap wipes the board, its lines fading into the board's green). The lines go under the
# shelf; the targets stand 0.15 apart (29 design px).
shelf = board.add(Node("Shelf", (0, -3.15), [sprite("shop/chalk_tray", 153)]))
chalk_glow = shelf.add(Node("Picked", (-1.95, 0.32), [sprite("shop/chalk_pick", 154)]))
CHALK_COLOURS = ["#F4F1E8", "#FF9EC4", "#9ED8FF"]
chalk_pieces = [shelf.add(Node("Chalk%d" % i, (-1.95 + 1.05 * i, 0.16), [
    sprite("shop/chalk_%d" % i, 155), box(0.9, 0.72),
    {"type": "MyButton", "targetObject": board, "methodName": "PickChalk", "parameterInt": i}, bank_button("Click_s")]))
    for i in range(len(CHALK_COLOURS))]
sponge = shelf.add(Node("Sponge", (1.5, 0.18), [
    sprite("shop/sponge", 156), box(1.3, 0.72), {"type": "MyButton", "targetObject": board, "methodName": "Wipe"},
    bank_button("v_o_spounge")]))
board.comps.append({"type": "ChalkTray", "pen": board, "chalks": chalk_pieces, "colors": CHALK_COLOURS, "glow": chalk_glow,
                    "sponge": sponge, "sweep": [[-1.3, 5.2], [1.3, 4.1], [-1.3, 3.0], [1.3, 1.9], [-0.9, 1.0]],
                    "fadeTo": "#3E5A52"})  # the board's green
board.add(Node("Close", (2.1, 3.05), [sprite("ui/btn_close", 155), box(0.9, 0.9),
                                      {"type": "MyButton", "targetObject": sign, "methodName": "Hide"},
                                      bank_button("P_Hit_Boom"), bank_button("b_light_off")], scale=0.75))
sign.comps += [{"type": "ActiveSwitch", "target": board}, {"type": "MyButton", "targetObject": sign, "methodName": "Show"},
               {"type": "MyButton", "targetObject": board, "methodName": "LeaveNoChalk"},  # the press opened the board
               bank_button("P_Magic_Wall"), bank_button("b_light_on")]
shop.add(Node("Pinwheel", (-2.05, -3.55), [sprite("shop/pinwheel", 25), box(1.2, 1.2), {"type": "DragRotation"},
                                          bank_button("Part_s"), bank_button("P_V_FX_Thin_Star"),
                                          bank_button("P_Hit_Boom_S")], scale=0.75))

G[21] = shop.add(Node("ShopGo", (0, 0), children=[
    Node("GoButton", (1.84, -2.32), [sprite("ui/btn_next", 96), box(1.2, 1.2), world_button("ShopSceneOf"), pulse(),
                                     bank_button("P_Hit")]),
    point_at("Hand", 1.84, -2.75, order=97, ring=False)], active=False))

# -- 0: mould choice (screen panel): a banner drops in, four mould buttons.
mould_choice = panels[0] = canvas.add(Node("MouldChoice", (0, 0), active=False))
# It starts just under the Home and settings row (its top edge at 760, their bottom at 765) so
# it never passes over them, and grows in as it drops.
G[31] = mould_choice.add(Node("Banner", (0, 640), [image("ui/banner", 840, 240), {
    "type": "Animator", "length": 0.35, "tracks": [{"path": "", "property": "scale", "keys": [[0, 0.3], [0.35, 1]]}]}], [
    Node("Title", (0, 18), [text("Pick a mould", 64)])]))
for i, (x, y) in enumerate([(-230, 60), (230, 60), (-230, -400), (230, -400)]):
    mould_choice.add(Node("Mould%d" % i, (x, y), [
        image("mould/button_%d" % i, 400, 400, raycast=True), with_bank(button(GAMEPLAY, "SelectButton", i), "superb_part")]))

# -- 1: pouring. The jug is carried onto the mould four times.
pouring = panels[1] = Node("Pouring", active=False)
# The mould slides to world x 0.03 and the jug pours from (mark + 0.8, mark + 1.9): with the jug at
# 0.8 (its pouring picture 2.1 wide), a mould at 0.84 is the largest whose last cavity still keeps the
# jug inside the screen's right edge, its spout over the cavity. The mould sits just under the
# middle, so the drag from the jug's rest stays in the lower half.
holder = pouring.add(Node("MouldHolder", (0, -0.25), scale=0.84))
MOULDS = ["heart", "star", "flower", "fish"]
mould_objects, mould_data = [], []
for i, label in enumerate(MOULDS):
    m = holder.add(Node("Mould%d" % i, (-8, 0), [
        sprite("mould/mould_%d" % i, 40), box(4.0, 1.7, trigger=True), BODY, ROUTER], tag="waterMould", active=False))
    waters, ices = [], []
    for k in range(4):  # children 0..3: the pour marks at the cavity centres, holding that cavity's layers
        cx = -1.35 + 0.9 * k
        mark = m.add(Node("Pour%d" % k, (cx, -0.05)))
        waters.append(mark.add(Node("Water", (0, 0.05), [sprite("mould/mould_%d_water_%d" % (i, k), 41, alpha=0)])))
        ices.append(mark.add(Node("Ice", (-cx, 0.05), [sprite(None, 42, alpha=0)])))
    for k in range(4):  # children 4..7: the ice pieces, behind the tray until the first knock brings them forward
        m.add(Node("Piece%d" % k, (-1.35 + 0.9 * k, -0.05), [sprite("mould/mould_%d_piece_%d" % (i, k), 38)], scale=1.4))
    mould_objects.append(m)
    mould_data.append({"mouldID": label, "mouldObject": m, "waterLayers": waters, "iceSpriteRender": ices,
                       "iceLayers": ["mould/mould_%d_ice_%d" % (i, k) for k in range(4)]})

jug = G[0] = pouring.add(Node("Jug", (6.2, -2.24), [sprite("kitchen/jug_upright", 50), box(1.3, 1.5), BODY, DRAG,
                                                    bank_button("v_o_shower")], tag="Jug", scale=0.8))
stream = jug.add(Node("WaterStream", (-0.95, 0.45), [{
    "type": "ParticleSystem", "sprite": "fx/drop", "looping": True, "burst": 0, "rate": 50, "lifetime": 0.7,
    "speed": 1.5, "directionDegrees": -90, "spreadDegrees": 12, "gravity": 6, "startSize": 0.2, "endSize": 0.12,
    "startColor": "#8FD3FF", "endColor": "#8FD3FF80", "sortingOrder": 45}]))
# The first drag hint fades in once the jug has arrived; the later one shows after each pour.
G[45] = jug.add(drag_hint("FirstPourHint", 0.2, -0.25, arrow=(-1.2, 1.1, 0, True), alpha=0))
G[45].comps.append(hide_while_held(jug))
G[70] = jug.add(drag_hint("NextPourHint", 0.2, -0.25, arrow=(-1.2, 1.1, 0, True), active=False))
G[70].comps.append(hide_while_held(jug))  # the jug's own handle hides it too; this keeps every drag hint alike
sources = pouring.add(Node("JugPictures", active=False))
G[66] = sources.add(Node("Pouring", (0, 0), [sprite("kitchen/jug_pouring", 0)]))
G[67] = sources.add(Node("Upright", (0, 0), [sprite("kitchen/jug_upright", 0)]))
G[1] = pouring.add(next_control("PouringNext", "OffPouringScene"))
# The layers poured so far (screen text, shown with the pouring panel): each drag pours one.
pour_count = canvas.add(Node("PourCount", (-120, -330), [text("Drag the jug onto the mould: 4 layers", 46, "#2F4F7A", 700, 70)],
                             active=False))
canvas.comps.append({"type": "ActiveWhen", "allOf": [pouring], "target": pour_count})

# -- 2: freezer. Open the door, carry the mould in, set the dials, start, take the ice out.
freezer = panels[2] = Node("Freezer", active=False)
freezer.add(Node("Body", (0, 1.0), [sprite("freezer/body", 10)], scale=0.9))
G[5] = freezer.add(Node("Inside", (0, 1.0), [box(2.6, 2.6, trigger=True, enabled=False), BODY, ROUTER]))
door = G[2] = freezer.add(Node("Door", (0, 1.0), [sprite("freezer/door", 60), box(4.2, 5.6), world_button("OnFreezerDoor")], scale=0.9))
G[10] = door.add(Node("FrostTop", (0, 1.45), [sprite("freezer/frost_0", 61, alpha=0)]))
G[11] = door.add(Node("FrostBottom", (0, 0.1), [sprite("freezer/frost_1", 61, alpha=0)]))
HANDLE = (1.33, -0.1)
G[3] = freezer.add(point_at("OpenDoorHint", *HANDLE, active=False))
G[12] = freezer.add(Node("DoorAgain", (0, 1.0), [box(3.78, 5.04, enabled=False), world_button("OnFreezerDoor2")], active=False))
G[13] = freezer.add(Node("TakeOut", (0, 0.6), [box(2.8, 1.6, enabled=False), world_button("ItemOutFromFreezer")]))
G[46] = freezer.add(drag_hint("CarryInHint", 0.3, -3.45, arrow=(0.35, -1.6, 80, False), active=False))
G[46].comps.append(hide_while_held(*mould_objects))
G[47] = freezer.add(point_at("TakeOutHint", 0, 0.6, active=False))
display = freezer.add(Node("Display", (0.35, 4.15), [sprite("freezer/display", 20)], scale=0.7))
G[15] = display.add(Node("TimeHand", (-0.75, 0), [sprite("freezer/hand_time", 21)]))
G[16] = display.add(Node("TempHand", (0.75, 0), [sprite("freezer/hand_temp", 21)]))
G[44] = freezer.add(Node("FreezingBadge", (-2.25, -1.9), [sprite("freezer/snowflake", 22), spin(6)], active=False, scale=0.8))
dials = G[6] = freezer.add(Node("DialPanel", (-0.6, -3.0), [sprite("freezer/dial_panel", 50)], active=False))
G[7] = dials.add(Node("TimeDial", (-0.8, 0.1), [sprite("freezer/dial_time", 52), box(1.2, 1.2), pulse(1.1, 0.8),
                                               world_button("TimeSetting")]))
G[8] = dials.add(Node("TempDial", (0.8, 0.1), [sprite("freezer/dial_temp", 52, alpha=0), box(1.2, 1.2, enabled=False),
                                              pulse(1.1, 0.8, enabled=False), world_button("TempSetting")]))
G[69] = dials.add(point_at("TimeHint", -0.8, -0.45, order=93, active=False, ring=False))
G[63] = dials.add(point_at("TempHint", 0.8, -0.45, order=93, active=False, ring=False))
G[9] = dials.add(Node("StartButton", (2.5, 0.1), [sprite("freezer/start_button", 52), box(1.3, 1.3),
                                                 world_button("OnfreezerButton"), pulse(1.1, 0.8),
                                                 bank_button("v_o_blower"), bank_button("P_Star_1")],
                      [point_at("Hand", 0, -0.55, order=93, ring=False)], active=False))
# After the first time tap: the temperature is next (a hand like the temperature dial's own).
temp_next = dials.add(point_at("TempNextHint", 0.8, -0.45, order=93, active=False, ring=False))
G[14] = freezer.add(next_control("FreezerNext", "OffFreezerScene"))

# The freezing progress bar (screen): frame > fill area > fill; the slider is the fill.
# Between the snowflake badge on its left and the next control, which comes in on its right.
bar = canvas.add(Node("FreezerBar", (-75, -365), [image("freezer/progress_frame", 530, 94)], active=False))
fill_area = bar.add(Node("FillArea", (0, 0)))
slider = fill_area.add(Node("Fill", (0, 0), [image("freezer/progress_fill", 498, 62, fill=0)]))

# How far along each dial is (screen text under the dials, shown with the dial panel).
dial_taps = canvas.add(Node("DialTaps", (0, 0), active=False))
time_taps = dial_taps.add(Node("Time", (-269, -705), [text("Time: 1 to 5 taps", 40, "#2F4F7A", 300, 60)]))
temp_taps = dial_taps.add(Node("Cold", (38, -705), [text("then cold", 40, "#2F4F7A", 300, 60)]))
canvas.comps.append({"type": "ActiveWhen", "allOf": [dials], "target": dial_taps})

# -- 3: unmoulding. Knock the tray with the spoon: each knock sends one piece into the bowl.
# The tray arrives at local (-1.38, 3.29) and scale 0.6 in this panel; the panel itself at 1.5 and
# placed so that the tray stands at 0.9 just over the middle, the bowl under it, the spoon low on the
# right (a short knock for the thumb). Its other objects are laid out in world units through UNMOULD.
UNMOULD_SCALE, UNMOULD_AT = 1.5, (1.38 * 1.5, 1.3 - 3.29 * 1.5)


def in_unmould(x, y):
    """Panel-local coordinates of a world point."""
    return ((x - UNMOULD_AT[0]) / UNMOULD_SCALE, (y - UNMOULD_AT[1]) / UNMOULD_SCALE)


unmould = panels[3] = Node("Unmoulding", UNMOULD_AT, active=False, scale=UNMOULD_SCALE)
knock = G[54] = unmould.add(Node("KnockStation", (0, 0)))
knock.add(Node("TrayZone", (-1.38, 3.2), [box(2.6, 1.3, trigger=True), ROUTER]))
G[53] = knock.add(Node("Knocker", in_unmould(1.85, -1.1), [sprite("kitchen/spoon", 55), box(0.8, 2.1), BODY, DRAG,
                                                         bank_button("v_o_boom"), bank_button("P_Gud_1")],
                       tag="iceMould", scale=1 / UNMOULD_SCALE))
knock_hint = drag_hint("KnockHint", 2.0, -1.35, arrow=(0.95, 0.25, 30, True), active=False)
knock_hint.pos, knock_hint.scale = in_unmould(2.0, -1.35), 1 / UNMOULD_SCALE
for child in knock_hint.children:  # the arrow's offset, in world units at the hint's world scale 1
    child.pos = (0.95 - 2.0, 0.25 + 1.35)
G[55] = unmould.add(knock_hint)
G[55].comps.append(hide_while_held(G[53]))
unmould_next = next_control("UnmouldNext", "OffTrayHitScene")
unmould_next.pos, unmould_next.scale = in_unmould(5.0, -2.32), 1 / UNMOULD_SCALE  # parked as next_control parks it
G[17] = unmould.add(unmould_next)
bowl = unmould.add(Node("Bowl", in_unmould(0, -2.15), [sprite("kitchen/bowl", 30), box(3.0, 1.5, enabled=False)],
                        scale=0.95 / UNMOULD_SCALE))
assert unmould.children.index(bowl) == 3
# The bowl's own first child: the tap hint that rides with it to the machine (scale 0.4 there).
G[48] = bowl.add(Node("TapHint", (0, -0.9), [], [point_at("Hand", 0, 0.6, order=94)], active=False, scale=2.5))

# -- 4: machine choice (screen panel).
machine_choice = panels[4] = canvas.add(Node("MachineChoice", (0, 0), active=False))
machine_choice.add(Node("Banner", (0, 640), [image("ui/banner", 840, 240)], [Node("Title", (0, 18), [text("Pick a machine", 60)])]))
# 40 px (15 pt) between the cards: a slip picks no other machine.
for m, x in enumerate([-355, 0, 355]):
    machine_choice.add(Node("Machine%d" % m, (x, -40), [
        image("machine/choice_%d" % m, 315, 385, raycast=True), with_bank(button(GAMEPLAY, "MachineSelection", m), "P_Random")]))

# -- 5: the machines. Children 0..2 the machines, child 3 the receiver of the pieces.
machines = panels[5] = Node("Machines", active=False)
RECEIVER = (1.62, 2.64)
LANDING = [(-2.245, -2.982), (-2.775, -3.285), (-3.2025, -2.775)]  # middles of the landing ranges
def landing(m):
    return (RECEIVER[0] + 0.5 * LANDING[m][0], RECEIVER[1] + 0.5 * LANDING[m][1])
# Each machine stands so that its opening (the top of machine 0, machine 1's jar, machine 2's lid)
# is 0.35 above the landing spot: a piece, drawn behind the machine once fed, drops in out of sight.
BODY_BELOW_LANDING = [1.15, 1.375, 0.475]

machine_particles = []
run_anims = []
for m in range(3):
    mach = machines.add(Node("Machine%d" % m, (0, 0), active=False))
    lx, ly = landing(m)
    body_y = ly - BODY_BELOW_LANDING[m]
    body = mach.add(Node("Body", (lx, body_y), [sprite("machine/machine_%d" % m, 20)], scale=0.75))
    cup = (lx, body_y - [0.75, 0.95, 0.95][m])
    out_local = [(0.66, 0.25), (0.41, -0.72), (0, -0.1)][m]
    out_scale = [0.8, 0.8, 0.9][m]
    a = 0.6 / out_scale
    anchor = mach.add(Node("OutputAnchor", (cup[0] - a * out_local[0], cup[1] - a * out_local[1]), scale=a))
    output = anchor.add(Node("Output", (out_local[0], out_local[1] + 1.2), [sprite("machine/machine_%d_output" % m, 23)], scale=0.0001))
    product = output.add(Node("Product", (0, 0), [sprite("machine/machine_%d_product" % m, 24, alpha=0)]))
    G[[56, 57, 58][m]] = output
    G[[29, 30, 24][m]] = product
    G[[60, 61, 62][m]] = mach.add(Node("Cover", cup, [sprite("machine/machine_%d_part" % m, 25)], scale=0.6))
    fx = mach.add(Node("Fx", (cup[0], cup[1] + 0.6), [{
        "type": "ParticleSystem", "sprite": ["fx/sparkle", "fx/snow", "fx/puff"][m], "looping": True, "burst": 4,
        "rate": 14, "lifetime": 0.9, "speed": 1.2, "directionDegrees": 90, "spreadDegrees": 120, "gravity": -0.5,
        "startSize": 0.3, "endSize": 0.05, "startColor": ["#FFC4E1", "#DFF6FF", "#EBDDFF"][m],
        "endColor": "#FFFFFF00", "sortingOrder": 70}]))
    machine_particles.append(fx)
    if m < 2:
        # Holding the run button plays the machine: the product fades in, the body hums.
        mach.comps.append({"type": "Animator", "enabled": False, "length": 3, "loop": False, "tracks": [
            {"path": "OutputAnchor/Output/Product", "property": "alpha", "keys": [[0, 0], [3, 1]]}]})
        # ... and its running lamp blinks (the light keeps its state when the button is let go).
        lamp = body.add(Node("Lamp", [(0.32, 1.0), (0, 0.75), (0.32, 0.55)][m], [sprite("fx/sparkle", 21, alpha=0), {
            "type": "Animator", "enabled": False, "length": 0.5, "loop": True, "tracks": [
                {"path": "", "property": "alpha", "keys": [[0, 0.2], [0.25, 1], [0.5, 0.2]]}]}], scale=2.2))
        tag = ["2ndMachineOn", "HookRotater"][m]
        run = mach.add(Node("RunButton", (-1.75, -3.35), [box(1.4, 1.4, enabled=False)], tag=tag))
        own = {}
        if m == 1:
            held = run.add(Node("Held", (0, -0.05), [sprite("machine/button_hold", 59, color="#C9B8C0")], active=False, scale=0.94))
            released = run.add(Node("Released", (0, 0), [sprite("machine/button_hold", 59)]))
            own = {"G_items": [held, released]}
        else:
            run.comps.insert(0, sprite("machine/button_hold", 59))
        run.comps.append(dict({"type": "machienOnAtmouseDown", "anims": [mach, lamp]}, **own))
        G[[28, 64][m]] = run
        # Ready: a hand that presses and holds, with a ring that keeps growing while it is held.
        G[[49, 51][m]] = mach.add(Node("HoldHint", (-1.6, -3.9), [sprite("ui/hand_point", 92), {
            "type": "Animator", "length": 1.6, "loop": True, "tracks": [
                {"path": "", "property": "posY", "keys": [[0, -3.7], [0.25, -3.9], [1.3, -3.9], [1.6, -3.7]]}]}],
            [Node("Ring", (-0.15, 0.55), [sprite("ui/tap_ring", 91), {
                "type": "Animator", "length": 1.6, "loop": True, "tracks": [
                    {"path": "", "property": "scale", "keys": [[0, 0.4], [0.25, 0.4], [1.3, 1.6], [1.6, 0.4]]}]}])],
            active=False))
        G[[20, 22][m]] = mach.add(next_control("Next", "MachineOf"))
    else:
        # Ready: the start button with its hand. Pressed, it gives way to the same button dimmed
        # and still (no pulse, no hand, nothing to press) while the machine runs its 7 s.
        start = G[50] = mach.add(Node("StartControl", (-1.75, -3.35), active=False))
        running = Node("Running", (0, 0), [sprite("machine/button_start", 59, color="#B9B3C9")], active=False, scale=0.92)
        start_button = start.add(Node("StartButton", (0, 0), [sprite("machine/button_start", 59), box(1.4, 1.4),
                                                              world_button("Machine3Start"), pulse(1.08, 0.8),
                                                              bank_button("P_Third")],
                                      [point_at("Hand", 0, -0.5, order=93, ring=False)]))
        start.add(running)
        start.comps.append({"type": "ActiveSwitch", "target": running})
        start_button.comps += [{"type": "ActiveSwitch", "target": start_button},
                               {"type": "MyButton", "targetObject": start, "methodName": "Show"},
                               {"type": "MyButton", "targetObject": start_button, "methodName": "Hide"}]  # last: it hides this
        G[27] = mach.add(next_control("Next", "MachineOf"))
receiver = machines.add(Node("Receiver", RECEIVER, scale=0.5))
assert machines.children.index(receiver) == 3
# Ice inside: a few snowflakes drifting down beside the machine (plain flakes, no badge, no pulse).
def drifting_flake(k, x, y, period):
    return Node("Flake%d" % k, (x, y), [sprite("fx/snow", 30, color="#8CC4EE"), {
        "type": "Animator", "length": period, "loop": True, "tracks": [
            {"path": "", "property": "posY", "keys": [[0, y + 0.3], [period, y - 0.5]]},
            {"path": "", "property": "rotation", "keys": [[0, 0], [period, 120]]},
            {"path": "", "property": "alpha", "keys": [[0, 0], [0.5, 1], [period - 0.6, 1], [period, 0]]}]}], scale=2.4)


G[25] = machines.add(Node("IceInside", (2.0, 1.9), [], [drifting_flake(0, -0.35, 0.3, 2.6), drifting_flake(1, 0.3, -0.1, 3.1),
                                                        drifting_flake(2, -0.05, -0.6, 3.7)], active=False))
G[26] = machines.add(Node("BowlTapArea", (-1.85, 2.33), [box(1.8, 1.4), world_button("IceParentChanger")]))
lid_anchor = machines.children[1].add(Node("LidAnchor", (landing(1)[0] - 0.068, landing(1)[1] + 0.525), scale=0.12))
G[59] = lid_anchor.add(Node("Lid", (0.57, 0), [sprite("machine/machine_1_lid", 26)], scale=5))

# -- 6: bowl to cone. Five spoon trips from the bowl to the cone.
to_cone = panels[6] = Node("BowlToCone", active=False)
# The bowl at 0.95 low on the left, the cone at 0.8 up on the right: a short diagonal carry.
BOWL2, CONE2 = (-1.2, -1.3), (1.35, 0.15)
bowl2 = G[39] = to_cone.add(Node("Bowl", BOWL2, [sprite("kitchen/bowl", 30)], scale=0.95))
ice_in_bowl = [bowl2.add(Node("Ice%d" % k, p, [sprite("kitchen/bowl_ice", 31 + k // 3)], scale=1.2))
               for k, p in enumerate([(-0.8, 0.05), (0, 0.1), (0.8, 0.05), (-0.4, 0.42), (0.4, 0.42)])]
G[37] = bowl2.add(Node("Target", (0, 0.2), [box(2.4, 1.2, trigger=True), ROUTER]))
bowl2.add(Node("ToCone", ((0.0 - BOWL2[0]) / 0.95, (0.35 - BOWL2[1]) / 0.95), [sprite("ui/arrow_curve", 33)], scale=1 / 0.95))
cone = G[40] = to_cone.add(Node("Cone", CONE2, [sprite("cone/cone_plain", 30)], scale=0.8))
cone.add(Node("Holder", (0, -2.2), [sprite("kitchen/cone_holder", 29)], scale=1.3))
ice_at_cone = [cone.add(Node("Ice%d" % k, p, [sprite("kitchen/cone_ice", 32 + k)], active=False, scale=1.6))
               for k, p in enumerate([(0, 0.1), (0.05, 0.55), (-0.05, 1.0), (0.03, 1.42), (0, 1.8)])]
G[38] = cone.add(Node("Target", (0, 0.8), [box(2.6, 2.4, trigger=True, enabled=False), ROUTER]))
spoon = G[35] = to_cone.add(Node("Spoon", (0.45, -3.2), [sprite("kitchen/spoon", 50), box(0.8, 2.1), BODY, DRAG], tag="spoon"))
G[34] = spoon.add(Node("Scoop", (0, 0.78), [sprite("kitchen/spoon_scoop", 51)], active=False))
# The first-scoop hint: a ring on the spoon, and a hand that takes the spoon to the bowl, then to the cone.
first_scoop = G[52] = to_cone.add(Node("FirstScoopHint", (0.55, -3.0), [sprite("ui/hand_drag", 92), {
    "type": "Animator", "enabled": False, "length": 3.0, "loop": True, "tracks": [
        {"path": "", "property": "posX", "keys": [[0, 0.55], [0.3, 0.55], [1.2, -1.0], [1.6, -1.0], [2.5, 1.4], [3.0, 1.4]]},
        {"path": "", "property": "posY", "keys": [[0, -3.0], [0.3, -3.0], [1.2, -1.15], [1.6, -1.15], [2.5, 0.55], [3.0, 0.55]]},
        {"path": "", "property": "alpha", "keys": [[0, 0], [0.2, 1], [2.7, 1], [3.0, 0]]}]}, hide_while_held(spoon)]))
spoon.add(Node("SpoonRing", (0, 0.6), [sprite("ui/tap_ring", 49), pulse(1.25, 1.0), hide_while_held(spoon)]))
G[23] = to_cone.add(next_control("ConeFillNext", "ConeFillOff"))

# -- 7: cone choice (screen panel); the order hint is moved here when the shop is left.
# The order hint arrives here keeping its world size, and rests at local scale 100 (its release
# there): so this panel's unit is 1.92 canvas units (0.01 world units), and its origin is set so
# that the hint's place, local (198, 167), falls beside the cards. Its own controls are laid out
# in canvas units through the inverse scale.
CONE_UNIT = 1.92
CONE_ORIGIN = (-200, -150)


def on_cone_panel(node):
    x, y = node.pos[0], node.pos[1]
    node.pos = ((x - CONE_ORIGIN[0]) / CONE_UNIT, (y - CONE_ORIGIN[1]) / CONE_UNIT)
    node.scale = 1 / CONE_UNIT
    return cone_choice.add(node)


cone_choice = panels[7] = canvas.add(Node("ConeChoice", CONE_ORIGIN, active=False, scale=CONE_UNIT))
on_cone_panel(Node("Banner", (0, 700), [image("ui/banner", 840, 240)], [Node("Title", (0, 18), [text("Pick a cone", 64)])]))
# 26 px (10 pt) between the cards: a slip picks no other shape.
for c, x in enumerate([-390, -130, 130, 390]):
    on_cone_panel(Node("Cone%d" % c, (x, -620), [image("ui/choice_card", 234, 330, raycast=True),
                                                 button(GAMEPLAY, "ConeSelection", c)],
                       [Node("Picture", (0, 0), [image("cone/shape_%d" % c, 190, 304, preserve=True)])]))

# -- 8: reshaping. Sweep the spatula over the ice to shape it, then press done.
reshape = panels[8] = Node("Reshaping", active=False)
treat = G[68] = reshape.add(Node("Treat", (0, 0.8)))
treat.add(Node("Stand", (0, -2.15), [sprite("kitchen/cone_holder", 19)], scale=1.5))
treat.add(Node("Cone", (0, 0), [sprite("cone/cone_plain", 20)]))
shapes = [treat.add(Node("Shape%d" % c, (0, 0), [sprite("cone/shape_%d" % c, 24, mask="insideMask")], active=False))
          for c in range(4)]
work = G[33] = reshape.add(Node("Sculpting", (0, 0)))
for k, p in enumerate([(0, 1.0), (0.1, 1.5), (-0.1, 2.0), (0.05, 2.45), (0, 2.85)]):
    # The spatula carves the scoops away where it passes, the shape showing there in their place.
    work.add(Node("Ice%d" % k, (p[0], p[1]), [sprite("kitchen/cone_ice", 21 + k // 5, mask="outsideMask")], scale=1.8))
work.add(Node("Done", (-1.84, -3.7), [sprite("ui/btn_done", 96), box(1.2, 1.2), world_button("ReshapeComplete"), pulse(),
                                      bank_button("P_Gud_2"), bank_button("P_Complete")]))
tool_rest = reshape.add(Node("SpatulaRest", (1.35, 0)))  # beside the stand
tool = G[32] = tool_rest.add(Node("Spatula", (0, -7), [{"type": "SpriteMask", "size": [1.7, 1.5], "keepTrail": True}, box(1.2, 2.2, offset=(0, -0.8)), DRAG,
                                                               bank_button("v_o_viper")],
                               [Node("Picture", (0, -0.8), [sprite("cone/reshape_tool", 60)])]))
G[65] = reshape.add(Node("SculptHint", (1.7, -2.3), [sprite("ui/hand_drag", 92, alpha=0), hide_while_held(tool)]))
G[18] = reshape.add(next_control("ReshapeNext", "ToppingScene"))

# The cream piping bag: it slides in beside the stand once the shape is done (creamBag). Dragged
# with its nozzle over the ice it pipes a line of cream, kept on the treat for the rest of the order.
piping = reshape.add(Node("Piping", (-1.95, -2.0)))
# It waits far enough out that its hint's sweep (up to 2.55 right of it) never shows at the screen's edge.
bag_slide = piping.add(Node("BagSlide", (-4.2, 0)))
area = bag_slide.add(Node("CreamArea", (0, 0), children=[Node("BL", (0.95, 1.45)), Node("TR", (2.95, 3.45))]))
bag = bag_slide.add(Node("PipingBag", (0, 0), [sprite("kitchen/piping_bag", 58), box(1.0, 1.9)], scale=0.85))
nozzle = bag.add(Node("Nozzle", (0, -1.02)))
sprinkles = nozzle.add(Node("Sprinkles", (0, 0), [{
    "type": "ParticleSystem", "sprite": "fx/particle_dot", "looping": True, "burst": 1, "rate": 0, "lifetime": 0.7,
    "speed": 1.3, "directionDegrees": -90, "spreadDegrees": 140, "gravity": 5, "startSize": 0.09, "endSize": 0.07,
    "startColor": "#FF7A9C", "endColor": "#7FB8FFB0", "sortingOrder": 33}]))
templates = reshape.add(Node("Templates", active=False))
cream_line = templates.add(Node("CreamLine", (0, 0), [{
    "type": "LineRenderer", "color": "#FF9EC4", "sortingOrder": 30, "positions": [[0, 0, 0]]}]))
bag.comps += [{"type": "DragDrop2D", "line": cream_line, "lineParent": treat, "startWidth": 0.26, "endWidth": 0.18,
               "startingPoint": nozzle, "lineDrawArea": area},
              bank_button("v_o_dust_paint_brush"), bank_button("P_Star_2")]
bag_slide.add(Node("PipeHint", (0.15, -0.35), [sprite("ui/hand_drag", 92, alpha=0), {
    "type": "Animator", "length": 2.4, "loop": True, "tracks": [
        {"path": "", "property": "posX", "keys": [[0, 0.15], [0.4, 0.15], [1.6, 2.0], [2.4, 2.0]]},
        {"path": "", "property": "posY", "keys": [[0, -0.35], [0.4, -0.35], [1.6, 1.6], [2.4, 1.6]]},
        {"path": "", "property": "alpha", "keys": [[0, 0], [0.3, 1], [1.9, 1], [2.3, 0]]}]},
    hide_while_held(bag, gone=True)]))  # piping has no end of its own: once tried, the hint has done its job
reshape.add(Node("cream_s", (0, 0), [{"type": "AudioSource", "clip": "cream_s", "loop": True, "volume": 0.8}]))

# -- the screen's fixed controls, the settings panel and the countdown panel.
canvas.add(Node("Home", (-455, 850), [image("ui/btn_home", 170, 170, raycast=True), button(GAMEPLAY, "Home"), screen_anchor("topLeft")]))
# Home loses the order at once: settings stands well clear of it (55 px, 20 pt).
canvas.add(Node("Settings", (-230, 850), [image("ui/btn_settings", 160, 160, raycast=True), button(GAMEPLAY, "Setting"),
                                         screen_anchor("topLeft")]))

# The settings panel all scenes share (scenes/prefabs/settingsPanel.json); its controller is told below
# which world controls to switch off while it is shown.
settings = canvas.add(Copy("settingsPanel", "SettingsPanel"))

ad_panel = canvas.add(Node("AdPanel", (0, 0), [{"type": "AdsPanelOpen"}], active=False))
ad_panel.add(Node("Shade", (0, 0), [image(None, 1080, 1920, raycast=True, color="#3A1F4AA0"), screen_anchor("cover")]))
ad_badge = ad_panel.add(Node("Badge", (0, 0), [image("ui/countdown_badge", 500, 500)]))
ad_count = ad_badge.add(Node("Count", (0, 0), [text("3", 200, "#7A3B69", 300, 260, font="title")]))
ad_badge.add(Node("Caption", (0, -330), [text("An ad is coming", 56, w=700)]))

# World controls behind the settings panel that stay on all scene long: off while it is shown.
always_on = [G[1], G[14], G[17], G[18], G[20], G[22], G[23], G[27], start_button, G[21].children[0], work.children[-1]]
settings.comps.append({"type": "settingManager", "deactiveButton": always_on})

# ---- the controller ------------------------------------------------------------------------------------

for i in (4, 36, 41, 42, 43):
    assert G[i] is None
missing = [i for i, g in enumerate(G) if g is None and i not in (4, 36, 41, 42, 43)]
assert not missing, missing
assert all(p is not None for p in panels)

GAMEPLAY.comps.append({
    "type": "B_GamePlay",
    "panelScenes": panels,
    "mould_selected": mould_objects,
    "G_items": G,
    "shopCharacters": customers,
    "iceInBowl": ice_in_bowl,
    "IceAtCone": ice_at_cone,
    "mouldData": mould_data,
    "hints": {"hintName": "order", "cone": hint_cone, "iceShape": hint_ice, "ribbon": hint_ribbon,
              "coneBg": ["cone/cone_%d" % c for c in range(4)],
              "iceStyle": ["topping/ice_%d_sauce_%d" % (s, s) for s in range(4)],
              "iceRibbon": ["ribbon/ribbon_%d" % r for r in range(4)]},
    "anims": [first_scoop],
    "slider": slider,
    "particles": [stream] + machine_particles + [sprinkles],
    "coneShapes": [{"conId": "shape %d" % c, "coneRenderer": shapes[c],
                    "coneFlavours": ["topping/ice_%d_sauce_%d" % (c, k) for k in range(4)]} for c in range(4)],
    "AdPanel": ad_panel,
    "AdTxt": ad_count,
    "creamBag": bag_slide,
    "dialTaps": [time_taps, temp_taps],
    "tempDialHint": temp_next,
    "pourCounter": pour_count,
})



def effect(name, sprite_key, colors, at=(0, 0.5), burst=24, speed=3.0, spread=360, gravity=0.0, size=(0.28, 0.06),
           order=160, life=0.9):
    return Node(name, at, [{
        "type": "ParticleSystem", "label": "EffectBank/" + name, "sprite": sprite_key, "looping": False, "duration": 0.2, "burst": burst, "rate": 0,
        "lifetime": life, "speed": speed, "spreadDegrees": spread, "directionDegrees": 90, "gravity": gravity,
        "startSize": size[0], "endSize": size[1], "startColor": colors[0], "endColor": colors[1], "sortingOrder": order}])


def effect_bank(bank):
    """The effect and voice bank: clips by asset name, one particle system per effect (a child each)."""
    fx = {
        "superb_partticle": effect("Superb", "fx/particle_star", ("#FFD35C", "#FF9EC400"), burst=30),
        "gud_1": effect("Good1", "fx/heart", ("#FF7A9C", "#FF9EC400"), burst=12, speed=2),
        "gud_2": effect("Good2", "fx/sparkle", ("#8FE3C8", "#9ED8FF00"), burst=18),
        "hit": effect("Hit", "fx/sparkle", ("#FFFFFF", "#FFE08A00"), burst=14, speed=2.2, life=0.5),
        "magic_wall": effect("MagicWall", "fx/particle_star", ("#C9A7F5", "#9ED8FF00"), at=(1.9, -0.3), burst=20, speed=1.6),
        "part_thread": effect("Thread", "fx/particle_dot", ("#FFC09E", "#FFE08A00"), burst=20),
        "Star_1": effect("Star1", "fx/particle_star", ("#FFE08A", "#FFFFFF00"), burst=16),
        "Star_2": effect("Star2", "fx/particle_star", ("#9ED8FF", "#FFFFFF00"), burst=16),
        "complete": effect("Complete", "fx/confetti", ("#FF9EC4", "#8FE3C800"), burst=40, speed=4, gravity=4),
        "fire_cracker_boom_Long": effect("FireCrackerLong", "fx/confetti", ("#FFD35C", "#FF7A9C00"), at=(0, -1),
                                         burst=60, speed=6, spread=70, gravity=5, life=1.6),
        "fire_cracker_boom": effect("FireCracker", "fx/sparkle", ("#FF7A85", "#FFE08A00"), at=(0, 2), burst=36, speed=4),
        "hit_boom": effect("HitBoom", "fx/puff", ("#FFFFFF", "#C9A7F500"), burst=10, speed=1.5, life=0.6),
        "vfx_thin_star": effect("ThinStar", "fx/particle_star", ("#FFFFFF", "#9ED8FF00"), burst=8, size=(0.16, 0.04)),
        "vfx_thick_star": effect("ThickStar", "fx/particle_star", ("#FFD35C", "#FF9EC400"), burst=24, size=(0.4, 0.1)),
        "End_Particle": effect("End", "fx/confetti", ("#7FD8FF", "#C59BFF00"), at=(0, 4), burst=40, speed=2,
                               spread=120, gravity=3, life=1.8),
    }
    for node in fx.values():
        bank.add(node)
    voices = ["vo_blowr", "vo_boom", "vo_dust_remover", "vo_paintbrush", "vo_shower", "vo_spider_boom", "vo_spounge",
              "vo_viper", "vo_pluck_leaves", "vo_put_strawberry"]
    bank.comps = [{"type": "AudioSource", "volume": 0.8}, dict({
        "type": "OstrelParticle", "clickSound": ["click_0", "click_1", "click_2"],
        "particleSounds": ["particle_0", "particle_1"], "celebrationSounds": ["celebration_0", "celebration_1"],
        "light_on": "light_on", "light_off": "light_off"}, **{v: v for v in voices}, **fx)]
    return bank


effect_bank(BANK)

ROOTS = [camera, kitchen, GAMEPLAY, BANK, shop, pouring, freezer, unmould, machines, to_cone, reshape, canvas]

HEADER = """// The gameplay scene "mouldSelection" (written by tools/scenes/mould_selection.py; edit that and re-run it).
// Panels in play order: Shop (panelScenes[9]), Canvas/MouldChoice [0], Pouring [1], Freezer [2],
// Unmoulding [3], Canvas/MachineChoice [4], Machines [5], BowlToCone [6], Canvas/ConeChoice [7],
// Reshaping [8]. Every G_items slot is filled except 4, 36, 41, 42 and 43, which nothing uses.
// Order catalogue (same choices, same order as the topping scene): cones cone/cone_0..3, ice shapes
// topping/ice_s_sauce_s (shape s with sauce s), ribbons ribbon/ribbon_0..3; cone choice c = ice shape c.
// The unmoulding knock: carry the spoon (tag "iceMould") onto the tray and let go; each time it
// leaves the tray's area (Unmoulding/KnockStation/TrayZone, a trigger router) one piece drops.
"""


def compact(value, indent=0, width=110):
    """JSON with small lists and objects kept on one line."""
    flat = json.dumps(value)
    if len(flat) + indent <= width or not isinstance(value, (list, dict)) or not value:
        return flat
    pad, inner = " " * indent, " " * (indent + 2)
    if isinstance(value, list):
        items = [inner + compact(v, indent + 2, width) for v in value]
        return "[\n" + ",\n".join(items) + "\n" + pad + "]"
    items = [inner + json.dumps(k) + ": " + compact(v, indent + 2, width) for k, v in value.items()]
    return "{\n" + ",\n".join(items) + "\n" + pad + "}"


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "scenes", "mouldSelection.json")
    doc = {"objects": [r.json() for r in ROOTS]}
    with open(out, "w") as f:
        f.write(HEADER)
        f.write(compact(doc))
        f.write("\n")


if __name__ == "__main__":
    main()
