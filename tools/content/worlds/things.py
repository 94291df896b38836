"""Bones, props and the finish along a track that make_levels.py laid out: plain bones in rows on
level ground and hills, bones worth 2 where a ramp, a ledge or a climb lifts the truck to them, worth
10 where only a jump (or the top of a level's highest climb) does; the world's props on level
ground away from jumps and pools; the finish 50 m before the end."""
import math, random
from terrain import profile, surface

PROPS = {
    "Rainforest": ["Log", "Rock", "Barrel", "Crate", "Log", "Rope"],
    "Desert": ["Cactus", "DesertRock", "Barrel", "Tyre", "Cactus", "BeachBall", "Crate"],
    "Himalayans": ["SnowRock", "Log", "IceBlock", "Snowman", "Crate", "SnowRock"],
    "GreatWall": ["Barrel", "Rock", "Crate", "Rope", "Barrel"],
    "Russia": ["BirchLog", "Snowman", "IceBlock", "SnowRock", "Crate", "Snowman"],
}
UMBRELLA_BY_POOL = {"Rainforest": "Water", "Desert": "Splash"}


def r(v):
    v = round(v, 2)
    return int(v) if v == int(v) else v


class Things:
    def __init__(self, pieces):
        self.pts, self.end, _ = profile(pieces)
        self.bones = []
        self.props = []
        self.busy = []  # stretches where no prop goes

    def ground(self, x):
        return surface(self.pts, x)

    def clear(self, x, above, half=1.0, need=0.6):
        """A bone at `above` over the ground at x clears the ground within `half` of it by `need` (the
        level loader asks 0.55 m within 1 m)."""
        y = self.ground(x) + above
        return all(y - need >= self.ground(x + dx) for dx in (-half, -half / 2, 0, half / 2, half))

    def bone(self, kind, x, above, count=1, spacing=2.0):
        xs = [x + spacing * i for i in range(count)]
        if any(not self.clear(b, above) for b in xs):
            return False
        e = {"kind": kind, "x": r(x), "above": r(above)}
        if count > 1:
            e["count"] = count
            e["spacing"] = r(spacing)
        self.bones.append(e)
        return True

    def prop(self, kind, x, above=None):
        e = {"type": kind, "x": r(x)}
        if above is not None:
            e["above"] = r(above)
        self.props.append(e)


def lay(world, n, track, pieces):
    rng = random.Random(f"{world}{n}things")
    th = Things(pieces)
    finish = track.x - 50
    ev = track.events
    ramps = [e for e in ev if e[0] == "ramp"]
    plateaus = [e for e in ev if e[0] == "plateau"]
    highest = max((p[3] for p in plateaus), default=None)
    for e in ev:
        kind = e[0]
        if kind == "ramp":
            _, x0, lip, h = e
            th.busy.append((x0 - 2, lip + 14))
            th.bone(1, lip - 7, 1.0, 3, 2.0)
            th.bone(2, lip + 1.1, h + 0.5)
            th.bone(2, lip + 2.3, h + 0.1)
            if n >= 2 and ramps.index(e) % 2 == (n % 2):
                th.bone(10, lip + 1.6, h + 3.8)  # only a jump on the ramp reaches it
        elif kind == "drop":
            _, x, d = e
            th.busy.append((x - 3, x + 10))
            th.bone(2, x + 1.2, d + 0.4)
        elif kind == "plateau":
            _, a, b, y = e
            th.busy.append((a - 1, b + 1))
            if y == highest and n >= 4 and plateaus.index(e) == max(i for i, p in enumerate(plateaus) if p[3] == highest):
                th.bone(10, a + (b - a) / 2, 1.2)
            else:
                th.bone(2, a + 3, 1.0, 2, 2.2)
        elif kind == "step":
            _, a, b = e
            th.busy.append((a - 4, b))
            th.bone(1, a + 2, 1.0)
        elif kind == "pool":
            _, a, b, zone = e
            th.busy.append((a - 2, b + 2))
            th.bone(1, a + 3, 1.0, max(2, min(6, int((b - a - 6) / 2.5))), 2.5)
        elif kind == "hills":
            _, a, b, h, wl = e
            waves = round((b - a) / wl)
            for i in range(waves):
                crest = a + wl / 2 + i * wl
                if h >= 2.2:
                    th.bone(2, crest, 1.3)
                else:
                    th.bone(1, crest - 2, 1.0, 3, 2.0)
                # the trough after a crest: a row of plain bones
                if i + 1 < waves:
                    th.bone(1, crest + wl / 2 - 2, 1.0, 3, 2.0)
        elif kind == "flat":
            _, a, b = e
            if b - a >= 14 and a > 4 and b < finish - 5 and rng.random() < 0.7:
                count = min(6, int((b - a - 8) / 2))
                th.bone(1, a + 4, 1.0, count, 2.0)
    # The start: a few bones straight away.
    th.bone(1, 6, 1.0, 4, 2.0)

    # Props on flat ground, away from jumps, ledges, climbs and pools, not at the finish.
    flats = [(e[1], e[2]) for e in ev if e[0] == "flat" and e[2] - e[1] >= 8]
    spots = []
    for a, b in flats:
        for x in range(int(a) + 3, int(b) - 2, 2):
            if x < 15 or x > finish - 12:
                continue
            if any(lo <= x <= hi for lo, hi in th.busy):
                continue
            if abs(th.ground(x - 1.2) - th.ground(x + 1.2)) > 0.01:
                continue
            spots.append(x)
    want = 2 + n // 2 + (1 if n >= 7 else 0)
    chosen = []
    rng.shuffle(spots)
    for x in spots:
        if len(chosen) >= want:
            break
        if all(abs(x - c) > 25 for c in chosen):
            chosen.append(x)
    kinds = PROPS[world]
    for i, x in enumerate(sorted(chosen)):
        th.prop(kinds[(i + n) % len(kinds)], x)
    # An umbrella to bounce on beside the world's pool or puddle.
    pool = UMBRELLA_BY_POOL.get(world)
    if pool:
        for e in ev:
            if e[0] == "pool" and e[3] == pool and e[1] - 5 > 15:
                th.prop("BeachUmbrella", e[1] - 4)
                break
    # The great wall's paper lanterns hang from their posts over level ground, high enough for a
    # jump to touch.
    if world == "GreatWall":
        hung = 0
        for a, b in flats:
            if hung >= 1 + n // 3:
                break
            if b - a >= 12 and a > 10 and b < finish - 10 and not any(lo <= (a + b) / 2 <= hi for lo, hi in th.busy):
                mid = (a + b) / 2
                th.prop("LanternPost", mid - 3.5)
                th.prop("LanternPost", mid + 1.5)
                hung += 1
    th.bones.sort(key=lambda e: e["x"])
    th.props.sort(key=lambda e: e["x"])
    return r(finish), th.bones, th.props
