"""The program's window as a screen reader reads it over AT-SPI: a frame
named Form1 with its four buttons, each measurement button controlling its
result label, the labels' text readable, and the result of a press said by
the focused button. Run by tst_accessibility.sh, on a session bus and a
display; it starts the program itself once it listens, so that the program
knows of the listener from its start."""

import os
import re
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

SENTENCE = re.compile(r"^걸린시간은 -?\d+\.\d{8} 초 입니다\.$")
BUTTONS = ["sleep 1000", "for lool 10000000", "while loop 10000000", "Close"]
# Each measurement button and the label that shows its result, by the
# label's place among the window's children.
PAIRS = [("sleep 1000", 0), ("for lool 10000000", 1), ("while loop 10000000", 2)]

failures = []


def check(condition, what):
    print(("PASS: " if condition else "FAIL: ") + what)
    if not condition:
        failures.append(what)


def spin(seconds):
    """Lets the bus's events in (the desktop's list of applications among
    them) for the time given."""
    GLib.timeout_add(int(seconds * 1000), loop.quit)
    loop.run()


def application(name):
    for _ in range(200):
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == name:
                return app
        spin(0.1)
    sys.exit(f"FAIL: no application {name} on the accessibility bus")


def related(accessible, relation_type):
    return [relation.getTarget(index)
            for relation in accessible.getRelationSet() if relation.getRelationType() == relation_type
            for index in range(relation.getNTargets())]


def label_text(label):
    text = label.queryText()
    return text.getText(0, text.characterCount)


# What the buttons announce, as a screen reader hears it: listened for from
# the start, so that the program knows of the listener before any press.
heard = []
loop = GLib.MainLoop()


def on_description(event):
    heard.append((event.source, event.source.description))
    loop.quit()


pyatspi.Registry.registerEventListener(on_description, "object:property-change:accessible-description")


def wait_for_description(button, timeout):
    """What the button announced as its new description, waiting for it."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        said = [description for source, description in heard if source == button]
        if said:
            return said
        spin(0.1)
    return []


program = subprocess.Popen([sys.argv[1]])
try:
    app = application(os.path.basename(sys.argv[1]))
except SystemExit:
    program.kill()
    raise
windows = list(app)
check(len(windows) == 1 and windows[0].getRole() == pyatspi.ROLE_FRAME and windows[0].name == "Form1",
      f"one window, a frame named Form1 (seen: {[(w.getRoleName(), w.name) for w in windows]})")
form = windows[0]
children = list(form)
buttons = {child.name: child for child in children if child.getRole() == pyatspi.ROLE_PUSH_BUTTON}
labels = [child for child in children if child.getRole() == pyatspi.ROLE_LABEL]
check(sorted(buttons) == sorted(BUTTONS), f"the four buttons (seen: {sorted(buttons)})")
check(len(labels) == 3, f"three labels (seen: {len(labels)})")
for index, label in enumerate(labels):
    check("Text" in pyatspi.listInterfaces(label) and label_text(label) == "...",
          f"label {index + 1} reads '...' through the Text interface")

for name, index in PAIRS:
    button, label = buttons[name], labels[index]
    check(related(button, pyatspi.RELATION_CONTROLLER_FOR) == [label],
          f"'{name}' controls label {index + 1}")
    check(related(label, pyatspi.RELATION_CONTROLLED_BY) == [button],
          f"label {index + 1} is controlled by '{name}'")
check(not buttons["Close"].getRelationSet(), "'Close' is related to no label")

# Each press, from the keyboard on the focused button: the button says the
# result, which is the label's text; the other buttons keep theirs.
for name, index in PAIRS:
    button = buttons[name]
    before = {other: buttons[other].description for other in buttons if other != name}
    heard.clear()
    button.queryComponent().grabFocus()
    for _ in range(50):
        if button.getState().contains(pyatspi.STATE_FOCUSED):
            break
        spin(0.1)
    check(button.getState().contains(pyatspi.STATE_FOCUSED), f"'{name}' takes the focus")
    subprocess.run(["xdotool", "key", "Return"], check=True)
    announced = wait_for_description(button, 20)
    said = announced[-1] if announced else ""
    check(bool(SENTENCE.match(said)), f"pressing '{name}' makes it say the result (heard: {announced})")
    check(said == label_text(labels[index]), f"what '{name}' says is what label {index + 1} shows")
    after = {other: buttons[other].description for other in buttons if other != name}
    check(after == before, f"the other buttons say what they said before pressing '{name}'")

program.terminate()
program.wait()
sys.exit(1 if failures else 0)
