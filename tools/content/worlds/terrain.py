"""The ground line of a level file's terrain pieces, as the game builds it, and its height at x."""
import math, json
def profile(pieces, start_x=-20.0):
    x, y = start_x, 0.0
    pts = [(x, 12.0), (x, y)]
    ramps = []
    for p in pieces:
        if "flat" in p:
            x += p["flat"]; pts.append((x, y))
        elif "hills" in p:
            L, h, w = p["hills"], p["height"], p["wavelength"]
            x0, y0 = x, y
            n = math.ceil(L / 1.0)
            for k in range(1, n + 1):
                d = L * k / n
                x = x0 + d; y = y0 + h * 0.5 * (1 - math.cos(2 * math.pi * d / w)); pts.append((x, y))
        elif "slope" in p:
            x += p["slope"]; y += p["rise"]; pts.append((x, y))
        elif "ramp" in p:
            base = y
            ramps.append((x, x + p["ramp"], base, base + p["height"]))
            x += p["ramp"]; y = base + p["height"]; pts.append((x, y))
            x += 0.6; y = base; pts.append((x, y))
        elif "drop" in p:
            x += 0.2; y -= p["drop"]; pts.append((x, y))
    end = x
    pts.append((x, y + 12))
    return pts, end, ramps

def surface(pts, x):
    best = None
    for (ax, ay), (bx, by) in zip(pts, pts[1:]):
        if x < ax or x > bx: continue
        yy = ay + (by - ay) * (x - ax) / (bx - ax) if bx > ax else max(ay, by)
        best = yy if best is None else max(best, yy)
    return best
