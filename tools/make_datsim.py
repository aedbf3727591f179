#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes data/datsim.txt, the demo sample file played by "Simulasi".

Header: lowest point 0 V, range 5 V. Then 3000 raw readings (0..255) of a
slowly varying temperature: a room at about 25 degrees that warms to about 60,
cools below zero and settles back, with a little sensor noise. A reading r
stands for r * 5 / 255 volts and (volts - 2.33) * 100 - 40 degrees, so -40..80
degrees are readings 119..180.

Run from anywhere: python3 tools/make_datsim.py
"""

import math
import pathlib
import random

SAMPLES = 3000
LOWEST_POINT = 0.0
RANGE = 5.0


def degrees_at(i: int, rng: random.Random, drift: list) -> float:
    t = i / SAMPLES
    # Slow course: warm-up, a hot spell, a cold spell, back to the room.
    course = 25.0 + 35.0 * math.exp(-((t - 0.3) / 0.08) ** 2) \
        - 30.0 * math.exp(-((t - 0.7) / 0.07) ** 2)
    # A gentle wander that returns towards zero, and a little noise.
    drift[0] = 0.995 * drift[0] + rng.gauss(0.0, 0.3)
    return course + 3.0 * math.sin(2 * math.pi * 5 * t) + drift[0] + rng.gauss(0.0, 0.4)


def reading_of(deg: float) -> int:
    volts = (deg + 40.0) / 100.0 + 2.33
    return max(0, min(255, round((volts - LOWEST_POINT) * 255.0 / RANGE)))


def main() -> None:
    rng = random.Random(20240521)
    drift = [0.0]
    lines = ["0", "5"] + [str(reading_of(degrees_at(i, rng, drift))) for i in range(SAMPLES)]
    target = pathlib.Path(__file__).resolve().parent.parent / "data" / "datsim.txt"
    target.write_text("\n".join(lines) + "\n", encoding="ascii", newline="\n")


if __name__ == "__main__":
    main()
