#!/usr/bin/env python3
"""How long a bet sent from a phone takes to show on the shared screen.

hoofbeat-term --party on the loopback network in a pseudo-terminal, at
each player's bet form in turn: a phone's request (as the phone's page
sends it) for a bet with an amount of its own, timed from the request to
the moment the terminal has drawn that amount. Prints the median and the
spread in milliseconds.
    bench/party_latency.py PATH/TO/hoofbeat-term [PLAYERS]
"""
import json
import os
import pty
import re
import select
import shutil
import socket
import statistics
import sys
import tempfile
import time

term_program = os.path.realpath(sys.argv[1])
players = int(sys.argv[2]) if len(sys.argv) > 2 else 3
bets_each = 9  # the tenth would end the form by itself
escapes = re.compile(rb"\x1b(\[[0-9;?]*[ -/]*[@-~]|\][^\x07]*\x07|[()][0-9A-Za-z]|.)")

work = tempfile.mkdtemp()
shutil.copy(term_program, os.path.join(work, "hoofbeat-term"))
open(os.path.join(work, "hoofbeat"), "w").close()
pid, master = pty.fork()
if pid == 0:
    os.chdir(work)
    os.environ["TERM"] = "xterm"
    os.environ["HOOFBEAT_CLOCK_SPEED"] = "10"
    os.execv("./hoofbeat-term", ["hoofbeat-term", "--no-sound", "--time", "3600", "--party",
                                 "--party-address", "127.0.0.1"])

output = b""


def pump(seconds):
    global output
    end = time.monotonic() + seconds
    while True:
        left = end - time.monotonic()
        if left <= 0:
            return
        ready, _, _ = select.select([master], [], [], left)
        if ready:
            try:
                output += os.read(master, 65536)
            except OSError:
                return


def wait_for(text, seconds=60, since=0):
    global output
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if text in escapes.sub(b"", output[since:]):
            return time.monotonic()
        ready, _, _ = select.select([master], [], [], max(0, end - time.monotonic()))
        if ready:
            output += os.read(master, 65536)
    sys.exit(f"party_latency: {text!r} never shown")


def request(method, path, body="", token=""):
    with socket.create_connection(("127.0.0.1", port)) as s:
        head = f"{method} {path} HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n"
        if token:
            head += f"X-Phone: {token}\r\n"
        if method == "POST":
            head += f"Content-Type: application/x-www-form-urlencoded\r\nContent-Length: {len(body)}\r\n"
        s.sendall((head + "\r\n" + body).encode())
        answer = b""
        while chunk := s.recv(65536):
            answer += chunk
    status = int(answer[9:12])
    return status, answer.split(b"\r\n\r\n", 1)[1]


def wait_until_can_bet(token):
    # Within the server's rate of requests, reading the terminal meanwhile.
    while True:
        status, body = request("GET", at + "state?since=0", token=token)
        if status == 200 and json.loads(body)["canBet"]:
            return
        pump(0.05)


def typed(keys):
    os.write(master, keys.encode())


found = re.search(rb"http://127\.0\.0\.1:(\d+)(/p/[0-9a-f]{32}/)", (wait_for(b"/p/") and output))
port, at = int(found.group(1)), found.group(2).decode()
typed("\r")
for words, keys in [(b"CREATE A NEW", "n"), (b"WHICH TYPE", "c"), (b"E N J O Y", " "), (b"MUSIC YOU HEARD", " "),
                    (b"HOW MANY RACES", f"1\r{players}\r"), ]:
    wait_for(words, since=len(output) - 4000 if len(output) > 4000 else 0)
    typed(keys)
for p in range(1, players + 1):
    wait_for(b"ENTER NAME OF PLAYER", since=max(0, len(output) - 3000))
    typed(f"p{p}\r")
    pump(0.05)
tokens = []
for word, key in [(b"PRESS  (v)", "v"), (b"BEGIN ENTERING BETS", " "), (b"PRINTED RECORD", "n")]:
    wait_for(word, since=max(0, len(output) - 5000))
    typed(key)
samples = []
for p in range(1, players + 1):
    status, body = request("POST", at + "claim", f"player={p}")
    token = json.loads(body)["token"]
    for b in range(bets_each):
        # The game must be back at the amount before the phone may bet again.
        wait_until_can_bet(token)
        amount = f"{2 + p}.{10 + b}"
        since = len(output)
        sent = time.monotonic()
        status, _ = request("POST", at + "bet", f"amount={amount}&horse=1&type=w", token)
        if status != 200:
            sys.exit(f"party_latency: the bet was refused ({status})")
        samples.append((wait_for(amount.encode(), since=since) - sent) * 1000)
    wait_until_can_bet(token)
    request("POST", at + "done", "", token)
os.kill(pid, 9)
os.waitpid(pid, 0)
shutil.rmtree(work)
samples.sort()
print(f"bet from a phone to the shared screen, {len(samples)} bets: median {statistics.median(samples):.1f} ms, "
      f"fastest {samples[0]:.1f} ms, slowest {samples[-1]:.1f} ms")
