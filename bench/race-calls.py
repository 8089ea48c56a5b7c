#!/usr/bin/env python3
"""Counts what the race call says, from the trace and the transcript of one
or more runs of hoofbeat-sim (each pair of one card):
   race-calls.py [--races] TRACE TRANSCRIPT [TRACE TRANSCRIPT ...]
For every race the trace gives the positions of each course step and the
transcript its call. A horse leads a step when it stands farthest on (level
with others included); its run is the steps it has led up to and including
the one it reaches the line. --races prints a line for each race too."""
import json
import re
import sys

# A call that names one horse in front.
LEADER = re.compile(r"^(?:At [^:,]+[:,] |Past [^,]+, |Nearing [^,]+, |Into the stretch, |In the stretch, )?(\d) (?:leads|takes the lead|holds on)")


def races_of_trace(path):
    races, steps = [], []
    for line in open(path, encoding="utf-8"):
        event = json.loads(line)
        if event.get("ev") != "course":
            continue
        if event["step"] == 1 and steps:
            races.append(steps)
            steps = []
        steps.append([lane[2] for lane in event["lanes"]])
    if steps:
        races.append(steps)
    return races


def races_of_transcript(path):
    races, calls, running = [], [], False
    for line in open(path, encoding="utf-8"):
        line = line.rstrip("\n")
        if line == "And they're off!":
            running, calls = True, []
        elif running and line.startswith("Race over: "):
            races.append((calls, int(line.split()[2])))
            running = False
        elif running:
            calls.append(line)
    return races


def winner_run(steps, winner):
    """The steps the winner leads before the line, counted back from the step it reaches it."""
    finish = max(max(step) for step in steps)
    arrival = next(k for k, step in enumerate(steps) if step[winner - 1] >= finish)
    run = 0
    for step in reversed(steps[: arrival + 1]):
        if step[winner - 1] < max(step):
            break
        run += 1
    return run


def main(argv):
    show = argv and argv[0] == "--races"
    files = argv[1:] if show else argv
    if not files or len(files) % 2:
        sys.exit(__doc__)
    counts = dict.fromkeys(
        ["races", "winner led 2+ steps", "of them called as leader", "leader before the stretch",
         "calls with the first three", "calls of the leader alone", "stretch", "lead changes in the stretch",
         "line: takes the lead", "line: holds on", "line: together", "without pole or stretch"], 0)
    for trace, transcript in zip(files[::2], files[1::2]):
        for steps, (calls, winner) in zip(races_of_trace(trace), races_of_transcript(transcript)):
            leaders = [int(m.group(1)) for m in map(LEADER.match, calls) if m]
            stretch = next((k for k, call in enumerate(calls) if call.startswith("Into the stretch")), len(calls))
            run = winner_run(steps, winner)
            last_called = bool(leaders) and leaders[-1] == winner
            counts["races"] += 1
            counts["winner led 2+ steps"] += run >= 2
            counts["of them called as leader"] += run >= 2 and last_called
            counts["leader before the stretch"] += any(LEADER.match(call) for call in calls[:stretch])
            counts["calls with the first three"] += sum(";" in call for call in calls)
            counts["calls of the leader alone"] += sum(";" not in call for call in calls[:stretch])
            counts["stretch"] += stretch < len(calls)
            counts["lead changes in the stretch"] += sum(call.endswith("takes the lead!") for call in calls)
            counts["line: takes the lead"] += sum(call.endswith("takes the lead at the line!") for call in calls)
            counts["line: holds on"] += sum(call.endswith("holds on at the line!") for call in calls)
            counts["line: together"] += sum(call.endswith("together!") for call in calls)
            counts["without pole or stretch"] += sum(bool(re.match(r"^\d leads", call)) for call in calls)
            if show and not (run >= 2 and last_called):
                print(f"winner {winner} led {run} | " + " | ".join(calls))
    for name, count in counts.items():
        print(f"{name}: {count}")


if __name__ == "__main__":
    main(sys.argv[1:])
