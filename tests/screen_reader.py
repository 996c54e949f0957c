"""The program as a person hears it through Orca: each result is said as it
appears, with the focus still on the button pressed, and nothing stale or
"..." is said before it or as the focus moves. Run by tst_screen_reader.sh,
in a session of its own with speech going nowhere; what Orca says is read
from its debug log, written into a terminal of the test's own so that
Orca writes each line as it goes (to a file it writes only whole blocks).
Arguments: the program, and the folder the logs go to."""

import os
import re
import subprocess
import sys
import threading
import time

import pyatspi
from gi.repository import Atspi, GLib

Atspi.set_timeout(10000, 15000)

SENTENCE = re.compile(r"^걸린시간은 -?\d+\.\d{8} 초 입니다\.$")
SPOKEN = re.compile(r" - SPEECH OUTPUT: '(.*)' ?\{.*\}$")
# An event that never comes is waited for this long: far longer than Orca
# takes on a busy machine.
PATIENCE = 60

program_path, logs = sys.argv[1], sys.argv[2]
failures = []
said = []
lock = threading.Lock()


def check(condition, what):
    print(("PASS: " if condition else "FAIL: ") + what, flush=True)
    if not condition:
        failures.append(what)


def listen(terminal):
    """Keeps Orca's debug log, as Orca writes it, and what it says."""
    with open(os.path.join(logs, "orca.log"), "wb") as log:
        pending = b""
        while True:
            try:
                chunk = os.read(terminal, 65536)
            except OSError:
                return
            if not chunk:
                return
            log.write(chunk)
            log.flush()
            pending += chunk
            *lines, pending = pending.split(b"\n")
            for line in lines:
                match = SPOKEN.search(line.decode("utf-8", "replace").rstrip("\r"))
                if match:
                    with lock:
                        said.append(match.group(1).strip())


def spoken():
    with lock:
        return list(said)


def wait_until(condition, what):
    deadline = time.monotonic() + PATIENCE
    while time.monotonic() < deadline:
        value = condition()
        if value:
            return value
        time.sleep(0.1)
    check(False, f"{what} (Orca said: {spoken()})")
    finish()


def stop(process):
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(10)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


def finish():
    if program:
        stop(program)
    # What Orca said is read already, line by line: it is killed outright,
    # since the namespace's first process passes no signal on to it.
    orca.kill()
    orca.wait()
    sys.exit(1 if failures else 0)


program = None
terminal, orca_side = os.openpty()
# Orca runs in a process namespace of its own: it refuses to start while
# another Orca of the same user runs anywhere on the machine (another copy
# of this test, or the user's own screen reader). It ends with the test,
# however the test ends.
orca = subprocess.Popen(["setpriv", "--pdeathsig", "KILL", *os.environ["ORCA_NAMESPACE"].split(),
                         "orca", "--debug-file", os.ttyname(orca_side),
                         "--user-prefs", os.path.join(os.environ["HOME"], "orca")],
                        stdout=open(os.path.join(logs, "orca.out"), "w"), stderr=subprocess.STDOUT)
threading.Thread(target=listen, args=(terminal,), daemon=True).start()
wait_until(lambda: "Screen reader on." in spoken(), "Orca starts")

program = subprocess.Popen([program_path], stderr=open(os.path.join(logs, "program.err"), "w"))
wait_until(lambda: "sleep 1000 push button." in spoken(), "Orca says the window's first button as it takes the focus")
check("Form1 frame." in spoken(), f"Orca says the window (said: {spoken()})")


def labels():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == os.path.basename(program_path):
            form = app[0]
            return [child for child in form if child.getRole() == pyatspi.ROLE_LABEL]
    return None


def label_text(label):
    text = label.queryText()
    return text.getText(0, text.characterCount)


results = wait_until(labels, "the program's labels are on the accessibility bus")


def stale(line):
    return "..." in line or SENTENCE.match(line)


def press(key, index, name):
    """Presses the key on the focused button, whose result shows in label
    index: Orca says the label's new text, and nothing stale before."""
    before = len(spoken())
    subprocess.run(["xdotool", "key", key], check=True)
    shown = wait_until(lambda: SENTENCE.match(label_text(results[index])) and label_text(results[index]),
                       f"pressing {key} on '{name}' shows a result")
    new = wait_until(lambda: (lambda lines: lines if any(SENTENCE.match(line) for line in lines) else None)(
        spoken()[before:]), f"Orca says the result of {key} on '{name}'")
    first = next(at for at, line in enumerate(new) if SENTENCE.match(line))
    check(new[first] == shown, f"after {key} on '{name}' Orca says its result, '{shown}' (said: {new})")
    check(not any(stale(line) for line in new[:first]), f"nothing stale is said before it (said: {new[:first]})")


def move(key, name):
    """Moves the focus with the key: Orca says the button, and neither a
    result it does not have nor the "..." of its label."""
    before = len(spoken())
    subprocess.run(["xdotool", "key", key], check=True)
    new = wait_until(lambda: (lambda lines: lines if any(name in line for line in lines) else None)(
        spoken()[before:]), f"Orca says '{name}' as it takes the focus")
    check(not any(stale(line) for line in new), f"with the focus on '{name}' nothing stale is said (said: {new})")


press("Return", 0, "sleep 1000")
move("Tab", "for lool 10000000 push button.")
press("space", 1, "for lool 10000000")
move("Tab", "while loop 10000000 push button.")
press("Return", 2, "while loop 10000000")
finish()
