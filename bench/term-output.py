#!/usr/bin/env python3
"""Measures hoofbeat-term in a pseudo-terminal of the given size.

    bench/term-output.py [--program PATH] [--columns 80] [--rows 25] [--runs 3] [--sound] [--display c|h]

Each run starts the program in a fresh scratch folder, measures the CPU time
it uses while it waits at its first question (20 seconds), then types a
one-race card and records every byte it sends. Printed per run and as
medians: bytes a second during the race (from the switch to the race's
graphics screen to the switch back), the bytes of its busiest second, and
the CPU used while waiting (every thread, those that ended included), as a
share of one core.
"""
import argparse
import fcntl
import os
import pty
import select
import shutil
import statistics
import struct
import tempfile
import termios
import time

KEYS = "y{display}  1\r1\rANN\rv n2\r3\rw\r\r  y  "
# The terminal measured, and the inks terminfo gives it for graphics and text.
TERMINAL = {"TERM": "xterm-256color", "LC_ALL": "C.UTF-8"}
GRAPHICS_INK = b"\x1b(B\x1b[m\x1b[97m\x1b[40m"
TEXT_INK = b"\x1b(B\x1b[m\x1b[37m\x1b[40m"
QUESTION = b"CHAMPION DATA FILE"
WAIT_SECONDS = 20


def cpu_seconds(pid):
    """CPU time of the process, its threads that have ended included (the
    sound device's, closed between sounds): /proc/PID/stat's user and system
    time, in clock ticks."""
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def run(program, columns, rows, sound, display):
    folder = tempfile.mkdtemp(prefix="hoofbeat-term-")
    try:
        copy = os.path.join(folder, "hoofbeat-term")
        shutil.copy(program, copy)
        open(os.path.join(folder, "hoofbeat"), "w").close()
        args = [copy, "--time", "30000"] + ([] if sound else ["--no-sound"])
        pid, fd = pty.fork()
        if pid == 0:
            os.execve(copy, args, {**os.environ, **TERMINAL})
        fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", rows, columns, 0, 0))
        chunks = []  # (time, bytes)

        def pump(seconds):
            end = time.monotonic() + seconds
            while True:
                left = end - time.monotonic()
                if left <= 0:
                    return True
                ready, _, _ = select.select([fd], [], [], left)
                if ready:
                    try:
                        data = os.read(fd, 65536)
                    except OSError:
                        return False
                    if not data:
                        return False
                    chunks.append((time.monotonic(), data))

        while QUESTION not in b"".join(c for _, c in chunks):
            pump(0.1)
        pump(1.0)
        before = cpu_seconds(pid)
        pump(WAIT_SECONDS)
        waiting_cpu = (cpu_seconds(pid) - before) / WAIT_SECONDS
        os.write(fd, KEYS.format(display=display).encode())
        while pump(1.0):
            pass
        os.waitpid(pid, 0)

        # The race: from the second switch to graphics (the first is the
        # title) to the next switch back to text.
        stream = b"".join(c for _, c in chunks)
        offsets, at = [], 0
        for when, data in chunks:
            offsets.append((at, when))
            at += len(data)

        def time_at(offset):
            for start, when in reversed(offsets):
                if start <= offset:
                    return when
            return offsets[0][1]

        title = stream.find(GRAPHICS_INK)
        race = stream.find(GRAPHICS_INK, title + 1)
        back = stream.find(TEXT_INK, race)
        start, end = time_at(race), time_at(back)
        seconds = end - start
        # The busiest second of the race.
        race_chunks = [(when, len(data)) for when, data in chunks if start <= when <= end]
        busiest = max(sum(n for w, n in race_chunks if t <= w < t + 1) for t, _ in race_chunks)
        return (back - race) / seconds, seconds, back - race, busiest, waiting_cpu
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser()
    here = os.path.dirname(os.path.abspath(__file__))
    parser.add_argument("--program", default=os.path.join(here, "..", "build", "default", "hoofbeat-term"))
    parser.add_argument("--columns", type=int, default=80)
    parser.add_argument("--rows", type=int, default=25)
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--sound", action="store_true")
    parser.add_argument("--display", choices=["c", "h"], default="c")
    options = parser.parse_args()
    rates, peaks, cpus = [], [], []
    for i in range(options.runs):
        rate, seconds, total, busiest, cpu = run(options.program, options.columns, options.rows, options.sound,
                                                 options.display)
        print(f"run {i + 1}: race {total} bytes in {seconds:.2f} s = {rate:.0f} bytes/s,"
              f" busiest second {busiest} bytes; waiting for a key: {cpu * 100:.4f}% of a core")
        rates.append(rate)
        peaks.append(busiest)
        cpus.append(cpu)
    print(f"median over {options.runs} runs at {options.columns}x{options.rows}, display {options.display}:"
          f" {statistics.median(rates):.0f} bytes/s during the race,"
          f" {statistics.median(peaks):.0f} bytes in its busiest second,"
          f" {statistics.median(cpus) * 100:.4f}% of a core while waiting for a key")


if __name__ == "__main__":
    main()
