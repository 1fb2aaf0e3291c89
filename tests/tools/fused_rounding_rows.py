#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Kestravo developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""Rows for tst_arithmetic that a fused multiply-add would change.

The placement rules (src/scene/Placement.cpp) are evaluated as written: every
product and every sum rounded on its own. A compiler that contracts one
product and the addition that follows into a fused multiply-add rounds once
where the rules round twice. tst_arithmetic must notice every single such
fusion, so for each multiply-add of each rule and coordinate its table needs
a row whose expected double changes when that one operation is fused.

This tool writes the rules out once more in Python, one IEEE double operation
at a time, and lets any one of their multiply-adds be fused: the exact value
of a * b + c (fractions.Fraction) rounded once to a double. Then it

  rows      prints the expected values of the rows listed below as C hex
            floats, and for each row which fusions change it;
  places    prints the expected single-precision places of the planetPlace
            rows, still and step;
  coverage  names every multiply-add and the rows that catch it (exit status
            1 when one is caught by no row);
  search    looks for inputs that catch a given multiply-add (or every one),
            among inputs the program can reach: the drawing areas of the
            tests, views reached by the view commands (zoom by 1.1, tilt by
            0.045, pan by a sixth of the unit length), the planets, and the
            times of the animation's 0.05 grid.

Python's math.cos and math.sin are the C library's, as in the program.

    python3 tests/tools/fused_rounding_rows.py coverage
    python3 tests/tools/fused_rounding_rows.py search pluto.still.y.amplitude
"""

import math
import random
import struct
import sys
from fractions import Fraction


def single(x):
    """x rounded to single precision (C's float)."""
    return struct.unpack("f", struct.pack("f", x))[0]


def fma(a, b, c):
    """a * b + c rounded once: what a fused multiply-add gives."""
    return float(Fraction(a) * Fraction(b) + Fraction(c))


def madd(op, fused, a, b, c):
    """The multiply-add called op, fused if it is the one named by fused."""
    return fma(a, b, c) if op == fused else a * b + c


def hexfloat(x):
    """C's %a form of a double: 0x1.<13 hex digits>p<exp>."""
    if x == 0:
        return "0x0p+0"
    text = x.hex()
    mantissa, exponent = text.split("p")
    return f"{mantissa}p{int(exponent):+d}"


def hexsingle(x):
    """A float literal: the double's hex form with the f suffix."""
    return hexfloat(single(x)) + "f"


# --- the view ----------------------------------------------------------------

PI = 3.1415926536
TWIPS_PER_PIXEL = 15.0


class View:
    """The view as the program keeps it; float fields hold single values."""

    def __init__(self, width_px, height_px):
        width = single(width_px * TWIPS_PER_PIXEL)
        height = single(height_px * TWIPS_PER_PIXEL)
        self.area = (width_px, height_px)
        self.zoom = 0.5
        self.tilt = 1.0
        self.center_x = single(width / 2)
        self.center_y = single(height / 2)
        self.unit = single(height / 3)
        self.pan_x = 0.0
        self.pan_y = 0.0
        self.pi = PI
        self.commands = []

    def copy(self):
        other = View.__new__(View)
        other.__dict__.update(self.__dict__)
        other.commands = list(self.commands)
        return other

    @property
    def pluto_phase(self):
        return self.tilt * self.pi / 2

    # The view commands, with their guards (src/engine/Orrery.cpp).
    def zoom_in(self):
        if self.zoom > 3:
            return False
        self.zoom = self.zoom * 1.1
        return True

    def zoom_out(self):
        if self.zoom < 0.02:
            return False
        self.zoom = self.zoom / 1.1
        return True

    def tilt_side(self):
        if not self.tilt > 0.01:
            return False
        self.tilt = self.tilt - 0.045
        return True

    def tilt_top(self):
        if not self.tilt < 0.99:
            return False
        self.tilt = self.tilt + 0.045
        return True

    def pan_step(self):
        return single(self.unit / 6)

    def pan_left(self):
        self.pan_x = single(self.pan_x - self.pan_step())

    def pan_right(self):
        self.pan_x = single(self.pan_x + self.pan_step())

    def pan_up(self):
        self.pan_y = self.pan_y - self.pan_step()

    def pan_down(self):
        self.pan_y = self.pan_y + self.pan_step()

    def whole_system(self):
        self.zoom = 0.04

    def apply(self, commands):
        """commands: a string of F1 F2 F3 F5 F6 L R U D, one letter each
        (F1 = 'i', F2 = 'o', F3 = 'w', F5 = 's', F6 = 't')."""
        actions = {"i": self.zoom_in, "o": self.zoom_out, "w": self.whole_system,
                   "s": self.tilt_side, "t": self.tilt_top, "L": self.pan_left,
                   "R": self.pan_right, "U": self.pan_up, "D": self.pan_down}
        for command in commands:
            actions[command]()
        self.commands.append(commands)
        return self

    def describe(self):
        return (f"area {self.area[0]}x{self.area[1]} px, commands {''.join(self.commands) or '-'}: "
                f"zoom {hexfloat(self.zoom)}, tilt {hexfloat(self.tilt)}, "
                f"centre {hexsingle(self.center_x)} {hexsingle(self.center_y)}, unit {hexsingle(self.unit)}, "
                f"pan {hexsingle(self.pan_x)} {hexfloat(self.pan_y)}")


def step_frame(view):
    """radius, centre x (summed in single precision), centre y."""
    return view.zoom * view.unit, single(view.center_x + view.pan_x), view.center_y + view.pan_y


# --- the rules, with one multiply-add fused on request ----------------------

# Every multiply-add of the rules: a product whose rounded value the next
# addition takes, per rule and coordinate. Pluto's x adds two products, so
# either may be fused with the addition; its y has one inside the amplitude
# tilt * 0.8 + 0.2. The orbit ellipse rule has none (its sums add no
# product, its products feed no sum).
MULTIPLY_ADDS = [
    "planet.still.x", "planet.still.y",
    "planet.step.x", "planet.step.y",
    "pluto.still.x.orbit", "pluto.still.x.centre", "pluto.still.y.amplitude", "pluto.still.y.orbit",
    "pluto.step.x.orbit", "pluto.step.x.centre", "pluto.step.y.amplitude", "pluto.step.y.orbit",
    "belt.x", "belt.y",
]


def planet_still(R, a, v, fused=None):
    x = madd("planet.still.x", fused, R * v.zoom * v.unit, math.cos(a), v.center_x) + v.pan_x
    y = madd("planet.still.y", fused, v.tilt * R * v.zoom * v.unit, math.sin(a), v.center_y) + v.pan_y
    return x, y


def planet_step(R, a, v, fused=None):
    radius, cx, cy = step_frame(v)
    x = madd("planet.step.x", fused, R * radius, math.cos(a), cx)
    y = madd("planet.step.y", fused, v.tilt * R * radius, math.sin(a), cy)
    return x, y


def pluto_x(form, theta, v, centre, fused):
    # 30 * unit * zoom * 1.1 * cos(theta) + centre * 1.05 (still) or 1.05 * centre (step)
    size = 30 * v.unit * v.zoom * 1.1
    c = math.cos(theta)
    if fused == f"pluto.{form}.x.orbit":
        return fma(size, c, centre * 1.05)
    if fused == f"pluto.{form}.x.centre":
        return fma(centre, 1.05, size * c)
    return size * c + centre * 1.05


def pluto_y(form, theta, v, centre, fused):
    amplitude = madd(f"pluto.{form}.y.amplitude", fused, v.tilt, 0.8, 0.2)
    size = amplitude * 30 * v.unit * v.zoom
    return madd(f"pluto.{form}.y.orbit", fused, size, math.cos(theta + v.pluto_phase), centre)


def pluto_still(theta, v, fused=None):
    return (pluto_x("still", theta, v, v.center_x + v.pan_x, fused),
            pluto_y("still", theta, v, v.center_y + v.pan_y, fused))


def pluto_step(theta, v, fused=None):
    _, cx, cy = step_frame(v)
    return pluto_x("step", theta, v, cx, fused), pluto_y("step", theta, v, cy, fused)


def belt(h, vert, a, v, fused=None):
    x = madd("belt.x", fused, h * v.zoom * v.unit, math.cos(a), v.center_x) + v.pan_x
    y = madd("belt.y", fused, vert * v.zoom * v.unit * v.tilt, math.sin(a), v.center_y) + v.pan_y
    return x, y


# --- the bodies and the time grid -------------------------------------------

PLANETS = {  # name: (R, angle at t)
    "Mercury": (0.31, lambda t: 4.3 * t),
    "Venus": (0.72, lambda t: 3.1 * t),
    "Earth": (1.02, lambda t: 2.4 * t),
    "Mars": (1.63, lambda t: t),
    "Jupiter": (5.61, lambda t: t / 2.5),
    "Saturn": (9.14, lambda t: t / 4.5),
    "Uranus": (19.95, lambda t: t / 5.3),
    "Neptune": (29.95, lambda t: t / 6.7),
}


def pluto_angle(t, pi=PI):
    return pi * 2 - t / 7.2


def grid_time(steps):
    """The animation's time after `steps` advances from its first step at
    0 + 0.1: repeated addition of 0.05."""
    t = 0.0 + 0.1
    for _ in range(steps):
        t = t + 0.05
    return t


# --- the rows of tst_arithmetic ---------------------------------------------

def table_view(name):
    """The views of tst_arithmetic, by the name of their enumerator."""
    if name == "Load":
        return View(1024, 700)
    if name == "Turned":  # written out in the test, not reached by commands
        v = View(1024, 700)
        v.zoom, v.tilt, v.pan_x, v.pan_y = 0.605, 0.7, -1200.0, 900.0
        v.commands = ["(written out)"]
        return v
    if name == "Far":  # written out in the test
        v = View(1024, 700)
        v.zoom, v.tilt = 0.05, 0.3
        v.center_x, v.center_y, v.unit = 9600.0, 4000.0, single(8000 / 3)
        v.pan_x, v.pan_y = 450.0, -337.5
        v.commands = ["(written out)"]
        return v
    return REACHED_VIEWS[name]()


# Views reached from a load by the view commands, for the rows that catch a
# fusion the three written-out views miss. Design: the drawing area as
# designed, shrunk twice, tilted twelve steps toward the side (the one tilt
# of that descent at which tilt * 0.8 + 0.2 rounds differently when fused),
# panned left and up once (a centre whose sum single precision rounds).
REACHED_VIEWS = {
    "Design": lambda: View(750, 539).apply("oo" + "s" * 12 + "LU"),
}

PLANET_ROWS = [  # (view, planet name, angle); or (view, planet, ("t", steps))
    ("Load", "Earth", 0.84), ("Load", "Neptune", 5.2239), ("Load", "Jupiter", 2.0), ("Load", "Mercury", 7.31),
    ("Turned", "Earth", 0.84), ("Turned", "Neptune", 5.2239), ("Turned", "Jupiter", 2.0),
    ("Turned", "Mercury", 7.31),
    ("Far", "Earth", 0.84), ("Far", "Neptune", 5.2239), ("Far", "Jupiter", 2.0), ("Far", "Mercury", 7.31),
]
PLUTO_ROWS = [(view, theta) for view in ("Load", "Turned", "Far") for theta in (0.3, 4.1, 5.9)]
BELT_ROWS = [(view, h, vert, a) for view in ("Load", "Turned", "Far")
             for h, vert, a in ((3.25, 3.875, 1.3), (3.7, 3.1, 4.4), (3.999, 3.001, 2.9))]


def angle_of(planet, when):
    if isinstance(when, tuple):
        return PLANETS[planet][1](grid_time(when[1])) if planet != "Pluto" else pluto_angle(grid_time(when[1]))
    return when


def all_rows():
    """(label, rule, forms) for every row: forms maps 'still'/'step' to a
    function of the fused operation giving (x, y)."""
    rows = []
    for view_name, planet, when in PLANET_ROWS + EXTRA_PLANET_ROWS:
        v, R, a = table_view(view_name), PLANETS[planet][0], angle_of(planet, when)
        rows.append((f"planet {view_name} {planet} a={a!r}", {
            "still": lambda f, R=R, a=a, v=v: planet_still(R, a, v, f),
            "step": lambda f, R=R, a=a, v=v: planet_step(R, a, v, f)}))
    for view_name, theta in PLUTO_ROWS + EXTRA_PLUTO_ROWS:
        v, theta = table_view(view_name), angle_of("Pluto", theta)
        rows.append((f"pluto {view_name} theta={theta!r}", {
            "still": lambda f, theta=theta, v=v: pluto_still(theta, v, f),
            "step": lambda f, theta=theta, v=v: pluto_step(theta, v, f)}))
    for view_name, h, vert, a in BELT_ROWS + EXTRA_BELT_ROWS:
        v, h, vert = table_view(view_name), single(h), single(vert)
        rows.append((f"belt {view_name} {h!r} x {vert!r} a={a!r}", {
            "belt": lambda f, h=h, vert=vert, a=a, v=v: belt(h, vert, a, v, f)}))
    return rows


# Rows added so that every multiply-add is caught (see `coverage`): times
# on the animation's grid, given as the number of advances.
EXTRA_PLANET_ROWS = [("Design", "Neptune", ("t", 25))]
EXTRA_PLUTO_ROWS = [("Design", ("t", 192))]
EXTRA_BELT_ROWS = []

# The rows of planetPlace: in the Design view, for each planet a time at
# which the still rule and the step rule give different single-precision
# places, so that the choice of rule shows.
PLACE_ROWS = [("Mercury", 3), ("Venus", 1), ("Earth", 3), ("Mars", 3), ("Jupiter", 1), ("Saturn", 2),
              ("Uranus", 18), ("Neptune", 28), ("Pluto", 13)]


def place(planet, t, v, form):
    """planetPlace (still) or planetPlaceInStep (step), in single precision."""
    if planet == "Pluto":
        theta = pluto_angle(t, v.pi)
        x, y = pluto_still(theta, v) if form == "still" else pluto_step(theta, v)
    else:
        R, angle = PLANETS[planet]
        x, y = planet_still(R, angle(t), v) if form == "still" else planet_step(R, angle(t), v)
    return single(x), single(y)


def print_places():
    v = table_view("Design")
    print(v.describe())
    for planet, steps in PLACE_ROWS:
        t = grid_time(steps)
        still, step = place(planet, t, v, "still"), place(planet, t, v, "step")
        print(f"{planet} at t = {t!r} ({hexfloat(t)}, after {steps} advances)")
        print(f"    still: {{{hexsingle(still[0])}, {hexsingle(still[1])}}}")
        print(f"    step:  {{{hexsingle(step[0])}, {hexsingle(step[1])}}}{'' if still != step else '  (same!)'}")


def caught_by(forms):
    """The multiply-adds whose fusion alone changes one of the values."""
    caught = []
    for op in MULTIPLY_ADDS:
        for evaluate in forms.values():
            if evaluate(op) != evaluate(None):
                caught.append(op)
                break
    return caught


def print_rows():
    for label, forms in all_rows():
        print(label)
        for form, evaluate in forms.items():
            x, y = evaluate(None)
            print(f"    {form}: {{{hexfloat(x)}, {hexfloat(y)}}}")
        print(f"    fusions caught: {', '.join(caught_by(forms)) or 'none'}")


def coverage():
    rows = [(label, caught_by(forms)) for label, forms in all_rows()]
    missing = 0
    for op in MULTIPLY_ADDS:
        catching = [label for label, caught in rows if op in caught]
        missing += not catching
        print(f"{op}: {len(catching)} row(s)")
        for label in catching:
            print(f"    {label}")
    return 1 if missing else 0


# --- the search --------------------------------------------------------------

AREAS = [(1024, 700), (800, 600), (750, 539), (900, 700), (600, 900)]


def random_view(rng):
    v = View(*rng.choice(AREAS))
    if rng.random() < 0.3:
        v.apply("w")
    zooms = rng.randint(-6, 8)
    tilts = rng.randint(0, 22)
    v.apply(("i" * zooms if zooms > 0 else "o" * -zooms) + "s" * tilts
            + rng.choice("LR") * rng.randint(0, 6) + rng.choice("UD") * rng.randint(0, 6))
    return v


def candidates(rule, rng):
    """Endless reachable inputs for a rule: (description, forms)."""
    while True:
        v = random_view(rng)
        steps = rng.randint(0, 400)
        t = grid_time(steps)
        if rule == "planet":
            planet = rng.choice(list(PLANETS))
            R, a = PLANETS[planet][0], PLANETS[planet][1](t)
            yield (f"{planet} at t after {steps} steps, angle {hexfloat(a)}; {v.describe()}",
                   {"still": lambda f: planet_still(R, a, v, f), "step": lambda f: planet_step(R, a, v, f)})
        elif rule == "pluto":
            theta = pluto_angle(t)
            yield (f"Pluto at t after {steps} steps, theta {hexfloat(theta)}; {v.describe()}",
                   {"still": lambda f: pluto_still(theta, v, f), "step": lambda f: pluto_step(theta, v, f)})
        else:
            h, vert = single(3 + rng.random()), single(4 - rng.random())
            a = single(rng.random()) * 3.14 * 2
            yield (f"belt {hexsingle(h)} x {hexsingle(vert)} at {hexfloat(a)}; {v.describe()}",
                   {"belt": lambda f: belt(h, vert, a, v, f)})


def search(ops, tries=20000, seed=1):
    rng = random.Random(seed)
    for op in ops:
        rule = op.split(".")[0]
        source = candidates(rule, rng)
        for attempt in range(tries):
            description, forms = next(source)
            if op in caught_by(forms):
                print(f"{op}: after {attempt + 1} tries: {description}")
                print(f"    also catches: {', '.join(caught_by(forms))}")
                break
        else:
            print(f"{op}: nothing in {tries} tries")


def main(argv):
    command = argv[1] if len(argv) > 1 else "coverage"
    if command == "rows":
        print_rows()
        return 0
    if command == "places":
        print_places()
        return 0
    if command == "coverage":
        return coverage()
    if command == "search":
        search(argv[2:] or MULTIPLY_ADDS)
        return 0
    print(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
