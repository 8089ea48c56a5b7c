#!/usr/bin/env python3
"""Reads a raw mono float32 recording of the speaker (48000 Hz) and prints
the race's step tones: the intervals between their onsets against the
nearest whole number of timer ticks, and where the course ran in the file.
   tone_onsets.py FILE"""
import statistics
import struct
import sys

RATE = 48000
TICK = 1 / 18.2065
LEVEL = 0.02
QUIET = int(0.003 * RATE)  # silence before an onset

data = open(sys.argv[1], "rb").read()
samples = struct.unpack("<%df" % (len(data) // 4), data[: len(data) // 4 * 4])
bursts = []  # [start, end] in samples
quiet = QUIET
for i, x in enumerate(samples):
    if abs(x) > LEVEL:
        if quiet >= QUIET:
            bursts.append([i, i])
        elif bursts:
            bursts[-1][1] = i
        quiet = 0
    else:
        quiet += 1
# The step tones last half a tick (140 Hz) and a quarter (110 Hz); the
# course is the longest chain of them less than 1.5 s apart (a tune's notes
# may now and then last as long as one).
def step_tone(burst):
    length = (burst[1] - burst[0]) / RATE
    return any(abs(length - ticks * TICK) < 0.003 for ticks in (0.5, 0.25))


chains, chain = [], []
for burst in bursts:
    if step_tone(burst) and (not chain or burst[0] - chain[-1][0] < 1.5 * RATE):
        chain.append(burst)
        continue
    chains.append(chain)
    chain = [burst] if step_tone(burst) else []
chains.append(chain)
steps = max(chains, key=len)
errors = []
for a, b in zip(steps, steps[1:]):
    interval = (b[0] - a[0]) / RATE
    ticks = round(interval / TICK)
    errors.append((interval - ticks * TICK) * 1000)
if not errors:
    sys.exit("no step tones found")
errors.sort()
print("course: %.3f s to %.3f s of the recording" % (steps[0][0] / RATE, steps[-1][0] / RATE))
print("intervals: %d  error against whole ticks (ms): median %+.2f  min %+.2f  max %+.2f  mean %+.2f"
      % (len(errors), statistics.median(errors), errors[0], errors[-1], statistics.mean(errors)))
