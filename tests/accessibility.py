"""The program's window as a screen reader reads it over AT-SPI: a frame
named Form1 with its four buttons, each measurement button controlling its
result label, the labels' text readable item by item with every query
answered, no description on a button before its first result, and the
result of a press announced by its label and by the focused button, each
event carrying the new text. Calls any client of the bus may send, without
their arguments or with absurd ranges, get an error or an answer cut to the
text, and leave the program answering and measuring. Run by
tst_accessibility.sh, on a session bus and a display; it starts the program
itself once it listens, so that the program knows of the listener from its
start."""

import os
import re
import subprocess
import sys
import time

import pyatspi
from gi.repository import Atspi, Gio, GLib

# Every call into the program gets ten seconds to answer, far more than
# any answer takes on a busy machine: one that does not is a program
# frozen for good, which fails the test, not the test runner's timeout.
CALL_TIMEOUT = 10
Atspi.set_timeout(CALL_TIMEOUT * 1000, 15000)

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


BOUNDARIES = [(name, getattr(pyatspi, "TEXT_BOUNDARY_" + name))
              for name in ("CHAR", "WORD_START", "WORD_END", "SENTENCE_START", "SENTENCE_END", "LINE_START",
                           "LINE_END")]


def unanswered(label):
    """Asks the label's text for each kind of item before, at and after the
    offsets a reader starts from (the start, the second character, the
    middle, the last character, the end, and -1); answers the first query
    that got no answer, or None."""
    text = label.queryText()
    count = text.characterCount
    queries = [(f"character at {offset}", text.getCharacterAtOffset, (offset,))
               for offset in (0, 1, count // 2, count - 1, count, -1)]
    queries += [(f"{call.__name__}({offset}, {name})", call, (offset, boundary))
                for name, boundary in BOUNDARIES
                for offset in (0, 1, count // 2, count - 1, count, -1)
                for call in (text.getTextBeforeOffset, text.getTextAtOffset, text.getTextAfterOffset)]
    for what, call, arguments in queries:
        try:
            call(*arguments)
        except GLib.Error as error:
            return f"{what}: {error.message}"
    return None


def read_every_item(label, what):
    """Checks that every query answers; a program that stops answering is
    frozen for good, so the test ends there."""
    missing = unanswered(label)
    check(missing is None, f"{what}: every query of its text answers"
                           + (f" (no answer to {missing})" if missing else ""))
    if missing:
        program.kill()
        sys.exit(1)


# What the buttons and labels announce, as a screen reader hears it:
# listened for from the start, so that the program knows of the listener
# before any press.
heard = []
inserted = []
loop = GLib.MainLoop()


def on_description(event):
    # What the event itself carries, as a reader speaks it: not the
    # description read afresh.
    heard.append((event.source, event.any_data))
    loop.quit()


def on_text_inserted(event):
    inserted.append((event.source, event.any_data))
    loop.quit()


pyatspi.Registry.registerEventListener(on_description, "object:property-change:accessible-description")
pyatspi.Registry.registerEventListener(on_text_inserted, "object:text-changed:insert")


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
    read_every_item(label, f"label {index + 1} with '...'")
# The items whose search once never returned.
text = labels[0].queryText()
check(tuple(text.getTextAtOffset(0, pyatspi.TEXT_BOUNDARY_WORD_START)) == ("...", 0, 3),
      "the word at the start of '...' is '...'")
check(all(buttons[name].description == "" for name in buttons),
      f"before any result the buttons have no description (seen: {[b.description for b in buttons.values()]})")


def bus_to(accessible):
    """A connection of the test's own to the accessibility bus, on which it
    sends what it likes to the accessible's application."""
    session = Gio.bus_get_sync(Gio.BusType.SESSION)
    address = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", None,
                                GLib.VariantType("(s)"), Gio.DBusCallFlags.NONE, -1).unpack()[0]
    return Gio.DBusConnection.new_for_address_sync(
        address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION)


def send(bus, accessible, interface, method, arguments=None):
    """The answer to the call as sent, or the name of the D-Bus error it
    got; a time-out or a program gone is an error the bus or the test's
    own side names."""
    try:
        return bus.call_sync(accessible.app.bus_name, accessible.path, interface, method, arguments, None,
                             Gio.DBusCallFlags.NONE, CALL_TIMEOUT * 1000).unpack()
    except GLib.Error as error:
        return Gio.DBusError.get_remote_error(error) or error.message


TEXT = "org.a11y.atspi.Text"
REFUSED = ("org.freedesktop.DBus.Error.InvalidArgs", "org.freedesktop.DBus.Error.UnknownMethod")
bus = bus_to(labels[0])
# Calls without the arguments their method takes, or that would have the
# toolkit read arguments that are not there, edit a label or make a
# string as long as asked: each gets an error from the program.
MALFORMED = [
    (labels[0], TEXT, "GetText", None),
    (labels[0], TEXT, "GetTextAtOffset", None),
    (labels[0], TEXT, "GetCharacterExtents", None),
    (buttons["Close"], "org.a11y.atspi.Component", "GetExtents", None),
    (buttons["Close"], "org.a11y.atspi.Action", "DoAction", None),
    (labels[0], "org.freedesktop.DBus.Properties", "GetAll", GLib.Variant("(s)", (TEXT,))),
    (labels[0], "org.freedesktop.DBus.Properties", "Get", GLib.Variant("(ss)", (TEXT, "RangeExtents"))),
    (buttons["Close"], "org.a11y.atspi.EditableText", "InsertText", GLib.Variant("(isi)", (0, "x", 2147483647))),
]
for accessible, interface, method, arguments in MALFORMED:
    answer = send(bus, accessible, interface, method, arguments)
    check(answer in REFUSED and program.poll() is None,
          f"{interface}.{method}{arguments or '()'} gets an error and the program goes on (got {answer}, "
          f"program {'running' if program.poll() is None else 'ended with ' + str(program.returncode)})")
    if answer not in REFUSED or program.poll() is not None:
        program.kill()
        sys.exit(1)
# Ranges past the text are cut to it: the answer is the text's own.
count = labels[0].queryText().characterCount
for start, end, within in [(0, 2147483647, (0, count)), (-2147483648, 2147483647, (0, count)),
                           (1, 2147483647, (1, count))]:
    extents = [send(bus, labels[0], TEXT, "GetRangeExtents", GLib.Variant("(iiu)", (s, e, pyatspi.DESKTOP_COORDS)))
               for s, e in ((start, end), within)]
    check(isinstance(extents[0], tuple) and extents[0] == extents[1],
          f"the extents of {start} to {end} are those of {within[0]} to {within[1]} (got {extents})")
    if not isinstance(extents[0], tuple):
        program.kill()
        sys.exit(1)
check(send(bus, labels[0], TEXT, "GetText", GLib.Variant("(ii)", (0, -1))) == ("...",),
      "after them all label 1 still answers with its text")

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
    inserted.clear()
    button.queryComponent().grabFocus()
    for _ in range(50):
        if button.getState().contains(pyatspi.STATE_FOCUSED):
            break
        spin(0.1)
    check(button.getState().contains(pyatspi.STATE_FOCUSED), f"'{name}' takes the focus")
    subprocess.run(["xdotool", "key", "Return"], check=True)
    announced = wait_for_description(button, 20)
    said = announced[-1] if announced else ""
    check(isinstance(said, str) and bool(SENTENCE.match(said)),
          f"pressing '{name}' makes it say the result, which its change event carries (heard: {announced})")
    check(said == label_text(labels[index]), f"what '{name}' says is what label {index + 1} shows")
    shown = [text for source, text in inserted if source == labels[index]]
    check(shown == [said], f"label {index + 1} announces its new text once (heard: {shown})")
    read_every_item(labels[index], f"label {index + 1} with its result")
    text, shown = labels[index].queryText(), label_text(labels[index])
    characters = [text.getCharacterAtOffset(offset) for offset in (0, len(shown) - 1, len(shown))]
    check(characters == [ord(shown[0]), ord(shown[-1]), 0],
          f"label {index + 1} tells the code points of its first and last characters, and none past its end "
          f"(got {characters})")
    text = labels[index].queryText()
    check(tuple(text.getTextAtOffset(text.characterCount, pyatspi.TEXT_BOUNDARY_SENTENCE_START))
          == (said, 0, len(said)), f"the sentence at the end of label {index + 1} is its whole result")
    # Both change events of a press are sent together: any other would
    # have come in by now.
    spin(0.5)
    told = [description for source, description in heard if source == button]
    check(told == [said], f"'{name}' announces its result once (heard: {told})")
    after = {other: buttons[other].description for other in buttons if other != name}
    check(after == before, f"the other buttons say what they said before pressing '{name}'")

program.terminate()
try:
    program.wait(10)
except subprocess.TimeoutExpired:
    check(False, "the program ends when asked to")
    program.kill()
sys.exit(1 if failures else 0)
