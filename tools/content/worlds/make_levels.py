#!/usr/bin/env python3
"""Lays out the levels of the Rainforest, Desert, Himalayans, GreatWall and Russia worlds.

Each world has its hills and its specials (jungle rivers and mud pits, desert mesas and sandstorms,
mountain climbs to ledges, the wall's stone terraces, winter ponds); a level gets more of them and a
longer track from level 1 to 9, and each world is a little harder than the one before. The draws
are seeded by the level's name, so a run writes the same 45 files again. Run it after changing a
recipe (it rewrites all 45 files, hand edits included); a small change to one level is best made
in its file by hand. Then drive them: build/ci/tests/play/level_finish_tests, and look at them:
tools/contact_sheet.sh.

    tools/content/worlds/make_levels.py [FOLDER]   (content/levels by default)
"""
import json, math, os, random, sys

import things

OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "content", "levels")

WORLD = {"Rainforest": 1, "Desert": 2, "Himalayans": 3, "GreatWall": 4, "Russia": 5}
START_BEHIND = 20


class Track:
    def __init__(self):
        self.x = -START_BEHIND
        self.y = 0.0
        self.pieces = []
        self.zones = []
        self.lo = 0.0
        self.hi = 0.0
        self.steepest = 0.0
        self.features = {}
        self.events = []   # what each piece made, for laying bones and props afterwards

    def event(self, *e):
        self.events.append(e)

    def note(self, feature):
        self.features[feature] = self.features.get(feature, 0) + 1

    def _move(self, dx, dy):
        self.x += dx
        self.y += dy
        self.lo = min(self.lo, self.y)
        self.hi = max(self.hi, self.y)

    def flat(self, n, zone=None, pad=None):
        x0 = self.x
        self.pieces.append({"flat": r(n)})
        self._move(n, 0)
        if zone:
            p = pad if pad is not None else 5
            self.zone(zone, x0 + p, x0 + n - p)
            self.event("pool", x0 + p, x0 + n - p, zone)
        else:
            self.event("flat", x0, self.x)
        return x0

    def hills(self, n_waves, h, wl):
        x0 = self.x
        n = n_waves * wl
        self.pieces.append({"hills": r(n), "height": r(h), "wavelength": r(wl)})
        self.steepest = max(self.steepest, math.degrees(math.atan(math.pi * h / wl)))
        self.hi = max(self.hi, self.y + h)
        self._move(n, 0)
        self.event("hills", x0, self.x, h, wl)
        return x0

    def slope(self, n, rise):
        x0 = self.x
        self.pieces.append({"slope": r(n), "rise": r(rise)})
        self.steepest = max(self.steepest, math.degrees(math.atan(abs(rise) / n)))
        self._move(n, rise)
        return x0

    def ramp(self, n, h):
        x0 = self.x
        self.pieces.append({"ramp": r(n), "height": r(h)})
        self.steepest = max(self.steepest, math.degrees(math.atan(h / n)))
        self.hi = max(self.hi, self.y + h)
        self.event("ramp", x0, x0 + n, h)
        self._move(n + 0.6, 0)
        return x0

    def drop(self, d):
        self.pieces.append({"drop": r(d)})
        self.event("drop", self.x, d)
        self._move(0.2, -d)

    def zone(self, kind, a, b):
        self.zones.append({"kind": kind, "from": r(a), "to": r(b)})


def r(v):
    v = round(v, 2)
    return int(v) if v == int(v) else v


# ---------------------------------------------------------------- sections

def sec_hills(t, k, rng, hmin=1.2, hmax=4.0, wlmin=18, wlmax=30, waves=None):
    h = hmin + (hmax - hmin) * k * rng.uniform(0.75, 1.0)
    wl = rng.choice(range(wlmin, wlmax + 1, 2))
    wl = max(wl, math.ceil(h * 6))  # no hillside steeper than about 28 degrees
    t.hills(waves or rng.choice([1, 2, 2, 3]), h, wl)
    t.flat(rng.choice([8, 10, 12]))


def sec_ramp(t, k, rng, hmin=1.4, hmax=3.2, land=None):
    h = hmin + (hmax - hmin) * k * rng.uniform(0.8, 1.0)
    n = max(7.0, h * 4.0)
    x = t.ramp(n, h)
    t.note("jump")
    t.flat(land or rng.choice([20, 24, 28]))
    return x


TOP = 5.5      # the highest the track goes: from higher up the camera sees under the backdrop where the ground falls away
MOST_DROP = 4.5


def sec_climb(t, k, rng, steps=2, rmin=1.5, rmax=4.0, down="slope"):
    """Up in steps to a plateau, then down by a slope or ledges, back to the start's height."""
    t.note("climb" if down == "slope" else "climb_drop")
    for _ in range(steps):
        rise = min(rmin + (rmax - rmin) * k * rng.uniform(0.8, 1.0), TOP - t.y)
        if rise < 1:
            break
        t.slope(rng.choice([12, 14, 16]), rise)
        a = t.x
        t.flat(rng.choice([10, 12, 15]))
        t.event("plateau", a, t.x, t.y)
    if down == "drop":
        while t.y > 0.5:
            d = min(MOST_DROP, t.y)
            t.drop(d)
            t.flat(rng.choice([14, 18, 20]))
    elif t.y > 0.5:
        t.slope(t.y * 3.2, -t.y)
        t.flat(12)


def sec_pool(t, kind, n=34, gap=7):
    t.note(kind)
    t.flat(n, zone=kind, pad=gap)


def sec_mesa(t, k, rng):
    rise = min(1.8 + 2.4 * k * rng.uniform(0.8, 1.0), TOP - t.y)
    t.note("mesa")
    t.slope(rise * 3.6, rise)
    a = t.x
    t.flat(rng.choice([16, 20, 24]))
    t.event("plateau", a, t.x, t.y)
    t.drop(rise)
    t.flat(20)


def sec_terraces(t, k, rng, steps):
    rise = 0.7 + 0.5 * k
    steps = min(steps, int((TOP - t.y) / rise))
    t.note("terraces")
    for _ in range(steps):
        t.slope(3.2, rise)
        a = t.x
        t.flat(rng.choice([5, 6, 7]))
        t.event("step", a, t.x)
    t.flat(6)
    # down the other side, a step at a time: drops a child's truck rolls off
    for _ in range(steps):
        t.drop(rise)
        t.flat(rng.choice([6, 7]))
    t.flat(6)


def finish(t):
    t.flat(60)


# ---------------------------------------------------------------- levels

def length_for(w, n):
    return 320 + 40 * (n - 1) + 10 * w


def build(world, n, extra=None):
    """Hills between the world's specials; as many more hills as the level's length asks for."""
    w = WORLD[world]
    k = min(1.0, (n - 1) / 8 + 0.04 * w)
    rng = random.Random(f"{world}{n}")
    t = Track()
    t.flat(43 - n)  # the start: level ground, shorter in later levels
    specials = SPECIALS[world](n)
    rng.shuffle(specials)
    hills = HILLS[world]
    for i, special in enumerate(specials):
        for _ in range((i == 0) + (extra.count(i) if extra else 0)):
            hills(t, k, rng, n)
        special(t, k, rng, n)
    hills(t, k * 0.6, rng, n)
    finish(t)
    if extra is None:
        # Again with the hills the length still wants, spread among the specials: the count that
        # comes nearest the level's length.
        want = length_for(w, n) + 60
        more = max(0, round((want - t.x) / 50))
        best = t
        for m in range(max(0, more - 2), more + 4):
            for seed in range(6):
                spread = random.Random(f"{world}{n}extra{seed}")
                c = build(world, n, [spread.randrange(len(specials)) for _ in range(m)] or [-1])
                if abs(c.x - want) < abs(best.x - want):
                    best = c
        return best
    return t


def jump(t, k, rng, n):
    sec_ramp(t, k, rng, 1.4, 3.3)


# ---- Rainforest: jungle hills in the rain, river pools, mud pits, puddles

def rf_hills(t, k, rng, n):
    a = t.x
    sec_hills(t, k, rng, 1.2, 4.3, 18, 28, waves=rng.choice([1, 2]))
    roll = rng.random()
    if roll < 0.35 + 0.04 * n:
        t.zone("Rain", a, t.x)
    elif roll < 0.6:
        t.zone("SkyLeaves", a, t.x)


def rf_river(t, k, rng, n):
    sec_pool(t, "Water", 28 + 2 * n, 6)


def rf_mud(t, k, rng, n):
    sec_pool(t, "Mud", 24 + 2 * n, 5)


def rf_puddle(t, k, rng, n):
    sec_pool(t, "Splash", 24, 4)


def rf_jump_into_river(t, k, rng, n):
    sec_ramp(t, k, rng, 1.6, 3.0, land=3)
    t.note("Water")
    t.flat(34, zone="Water", pad=2)


def rf_climb(t, k, rng, n):
    a = t.x
    sec_climb(t, k, rng, 1 + n // 4, 1.5, 3.5)
    t.zone("Rain", a, t.x)


def rf_specials(n):
    return ([jump] * (1 + n // 3) + [rf_river] * (1 + n // 6) + [rf_mud] * ((n + 1) // 4) + [rf_puddle] * (n % 2) +
            [rf_climb] * (n // 4) + [rf_jump_into_river] * (1 if n >= 4 else 0))


# ---- Desert: dunes, mesas, sandstorms

def de_dunes(t, k, rng, n):
    a = t.x
    sec_hills(t, k, rng, 1.6, 5.2, 30, 46, waves=rng.choice([1, 1, 2]))
    roll = rng.random()
    if roll < 0.3 + 0.05 * n:
        t.zone("Sandstorm", a, t.x)
    elif roll < 0.6:
        t.zone("SkySand", a, t.x)


def de_storm(t, k, rng, n):
    a = t.flat(30)
    t.zone("Sandstorm", a, t.x)
    t.note("storm")


def de_mesa(t, k, rng, n):
    a = t.x
    sec_mesa(t, k, rng)
    if rng.random() < 0.3:
        t.zone("SkySand", a, t.x)


def de_oasis(t, k, rng, n):
    sec_pool(t, "Splash", 24, 4)


def de_specials(n):
    return [jump] * (1 + n // 3) + [de_mesa] * ((n + 1) // 3) + [de_storm] * (1 + n // 5) + [de_oasis] * (1 if n in (3, 6, 8) else 0)


# ---- Himalayans: climbs to plateaus and ledges, snow

def hi_hills(t, k, rng, n):
    a = t.x
    sec_hills(t, k, rng, 1.4, 4.6, 20, 32, waves=rng.choice([1, 2]))
    if rng.random() < 0.45:
        t.zone("SkySnowflakes", a, t.x)


def hi_climb(t, k, rng, n):
    a = t.x
    sec_climb(t, k, rng, 1 + n // 3, 1.8, 4.2)
    if rng.random() < 0.4 + 0.05 * n:
        t.zone("Snow", a, t.x)


def hi_ledges(t, k, rng, n):
    a = t.x
    sec_climb(t, k, rng, 2 + n // 4, 1.8, 3.6, down="drop")
    t.zone("Snow", a, t.x)


def hi_snowfield(t, k, rng, n):
    a = t.flat(28)
    t.zone("Snow", a, t.x)


def hi_specials(n):
    return [jump] * (1 + n // 3) + [hi_climb] * (1 + n // 5) + [hi_ledges] * (n // 4) + [hi_snowfield] * (1 + n // 6)


# ---- GreatWall: terraces, gates, lanterns

def gw_hills(t, k, rng, n):
    a = t.x
    sec_hills(t, k, rng, 1.4, 4.6, 20, 30, waves=rng.choice([1, 2]))
    roll = rng.random()
    if n >= 5 and roll < 0.3:
        t.zone("Rain", a, t.x)
    elif roll < 0.45:
        t.zone("SkyLeaves", a, t.x)


def gw_terraces(t, k, rng, n):
    sec_terraces(t, k, rng, 2 + n // 3)


def gw_climb(t, k, rng, n):
    sec_climb(t, k, rng, 1 + n // 4, 1.6, 3.8, down="drop" if n >= 5 else "slope")


def gw_puddle(t, k, rng, n):
    sec_pool(t, "Splash", 24, 4)


def gw_specials(n):
    return [jump] * (1 + n // 3) + [gw_terraces] * (1 + n // 4) + [gw_climb] * (n // 4) + [gw_puddle] * (1 if n in (2, 4, 7, 9) else 0)


# ---- Russia: snowy hills, frozen ponds, slush, snow and ice

def ru_hills(t, k, rng, n):
    a = t.x
    sec_hills(t, k, rng, 1.4, 4.8, 20, 32, waves=rng.choice([1, 2]))
    roll = rng.random()
    if roll < 0.4 + 0.05 * n:
        t.zone("Snow", a, t.x)
    elif roll < 0.65:
        t.zone("SkySnowflakes", a, t.x)


def ru_snowfield(t, k, rng, n):
    a = t.flat(30)
    t.zone("Snow", a, t.x)


def ru_pond(t, k, rng, n):
    sec_pool(t, "Water", 26 + 2 * n, 6)


def ru_slush(t, k, rng, n):
    sec_pool(t, "Splash", 26, 4)


def ru_climb(t, k, rng, n):
    a = t.x
    sec_climb(t, k, rng, 1 + n // 3, 1.8, 4.2, down="drop" if n >= 4 else "slope")
    if rng.random() < 0.5:
        t.zone("Snow", a, t.x)


def ru_specials(n):
    return ([jump] * (1 + n // 3) + [ru_climb] * (n // 3) + [ru_pond] * ((n + 1) // 4) + [ru_slush] * (1 if n in (1, 4, 6, 9) else 0) +
            [ru_snowfield] * (1 + n // 5))


SPECIALS = {"Rainforest": rf_specials, "Desert": de_specials, "Himalayans": hi_specials, "GreatWall": gw_specials, "Russia": ru_specials}
HILLS = {"Rainforest": rf_hills, "Desert": de_dunes, "Himalayans": hi_hills, "GreatWall": gw_hills, "Russia": ru_hills}


def merge_zones(zones):
    """Zones of one kind that touch are laid as one."""
    zones = sorted(zones, key=lambda z: z["from"])
    out = []
    for z in zones:
        if out and out[-1]["kind"] == z["kind"] and z["from"] - out[-1]["to"] < 1:
            out[-1]["to"] = max(out[-1]["to"], z["to"])
        else:
            out.append(dict(z))
    return out


RIDE = {"Rainforest": "jungle ride", "Desert": "desert ride", "Himalayans": "mountain ride", "GreatWall": "ride along the wall",
        "Russia": "winter ride"}
LEAD = {1: "The first {r}, gentle and short", 2: "A short {r}", 3: "A {r}", 4: "A {r}", 5: "A longer {r}", 6: "A longer {r}",
        7: "A long {r}", 8: "A long, bumpy {r}", 9: "The longest and hardest {r}"}
WORDS = {"jump": ("a jump", "{n} jumps"), "Water": ("a pool to drive through", "{n} pools to drive through"),
         "Mud": ("a mud pit", "{n} mud pits"), "Splash": ("a puddle to splash", "{n} puddles to splash"),
         "climb": ("a climb", "{n} climbs"), "climb_drop": ("a climb to ledges to drive off", "{n} climbs to ledges to drive off"),
         "mesa": ("a mesa to drive off", "{n} mesas to drive off"), "terraces": ("stone terraces up and down", "{n} flights of stone terraces")}
ZONE_WORDS = {"Rain": "rain", "Snow": "snowfall", "Sandstorm": "sandstorms", "SkyLeaves": "falling leaves", "SkySand": "blowing sand",
              "SkySnowflakes": "drifting snowflakes"}
HILLS_WORD = {"Rainforest": "jungle hills", "Desert": "dunes", "Himalayans": "snowy slopes", "GreatWall": "green hills",
              "Russia": "snowy hills"}
NUM = {2: "two", 3: "three", 4: "four", 5: "five", 6: "six"}


def describe(world, n, t):
    parts = []
    for key, (one, many) in WORDS.items():
        c = t.features.get(key, 0)
        if c:
            parts.append(one if c == 1 else many.format(n=NUM.get(c, c)))
    weather = [ZONE_WORDS[k] for k in ZONE_WORDS if any(z["kind"] == k for z in t.zones)]
    text = LEAD[n].format(r=RIDE[world]) + ": " + HILLS_WORD[world]
    if parts:
        text += ", " + ", ".join(parts[:-1]) + (" and " if len(parts) > 1 else "") + parts[-1]
    if weather:
        text += "; " + " and ".join(weather) + " on the way"
    return text + "."


def write(world, n, t, comment):
    lines = ["{"]
    lines.append(f'  "comment": {json.dumps(comment)},')
    lines.append(f'  "theme": "{world}",')
    lines.append('  "start": [0, 2.2],')
    finish, bones, props = things.lay(world, n, t, t.pieces)
    lines.append(f'  "finish": {json.dumps(finish)},')
    lines.append('  "terrain": [')
    pieces = []
    for p in t.pieces:
        if pieces and "flat" in p and "flat" in pieces[-1]:
            pieces[-1] = {"flat": r(pieces[-1]["flat"] + p["flat"])}
        else:
            pieces.append(p)
    lines.append(",\n".join("    " + json.dumps(p) for p in pieces))
    zones = merge_zones(t.zones)
    lists = [("zones", zones), ("bones", bones), ("props", props)]
    for key, entries in lists:
        if entries:
            lines.append("  ],")
            lines.append(f'  "{key}": [')
            lines.append(",\n".join("    " + json.dumps(z) for z in entries))
    lines.append("  ]")
    lines.append("}")
    with open(os.path.join(OUT, f"{world}{n}.json"), "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    for world in SPECIALS:
        for n in range(1, 10):
            t = build(world, n)


            write(world, n, t, describe(world, n, t))
            print(f"{world}{n}: end {t.x:.0f} m, heights {t.lo:.1f}..{t.hi:.1f}, steepest {t.steepest:.0f} deg, {len(t.zones)} zones")
