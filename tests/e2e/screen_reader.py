# SPDX-License-Identifier: GPL-3.0-or-later
"""Reads the running program through AT-SPI, as a screen reader does: each control's role, name
and value, the range dialog's fields, a field's tool tip, each character's place on the screen, a
mistyped field's invalid text, the text-inserted event after Go!, the focus after Remove, and
About... and Exit answering their press at once. Keys go in through
xdotool, as a person's would.
Usage: screen_reader.py PID (the program's)"""
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

INT32_MIN, INT32_MAX = -(2**31), 2**31 - 1

# The main window: role, name, and (value, minimum, maximum) where the control has them.
WINDOW = [
    ("frame", "Tallyloom", None),
    ("panel", "Replacement Table", None),
    ("list", "Replacement Table", None),
    ("push button", "Add", None),
    ("push button", "Edit", None),
    ("push button", "Remove", None),
    ("panel", "Input", None),
    ("text", "Input", None),
    ("panel", "Output", None),
    ("text", "Output", None),
    ("panel", "Run", None),
    ("push button", "Go!", None),
    ("label", "Iterations", None),
    ("spin button", "Iterations", (1, 1, 9999)),
    ("menu item", "Exit", None),
    ("menu item", "About...", None),
]

DIALOG = [
    ("dialog", "Add Number Range", None),
    ("spin button", "From", (0, 0, INT32_MAX)),
    ("label", "To", None),
    ("spin button", "To", (0, 0, INT32_MAX)),
    ("push button", "Ok", None),
    ("push button", "Cancel", None),
]

inserted = []  # the texts of text-inserted events from the Output pane
input_edits = []  # the Input pane's text-changed events: ("insert" or "delete", offset, text)
value_changes = []  # the names of the controls that told of a new value


def fail(message):
    print(f"FAIL: {message}", file=sys.stderr)
    sys.exit(1)


def wait_for(what, found, seconds=60):
    """Polls `found`, delivering AT-SPI events meanwhile, until it gives something."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        while GLib.MainContext.default().iteration(False):
            pass
        result = found()
        if result:
            return result
        time.sleep(0.05)
    fail(f"no {what} within {seconds} s")


def nodes(root):
    stack = [root]
    while stack:
        node = stack.pop()
        if node is not None:
            yield node
            stack.extend(node)


def find(root, role, name):
    return next((n for n in nodes(root) if n.getRoleName() == role and n.name == name), None)


def application(pid):
    for app in pyatspi.Registry.getDesktop(0):
        try:
            if app is not None and app.get_process_id() == pid:
                return app
        except GLib.Error:
            pass  # an application on its way out
    return None


def value_of(node):
    value = node.queryValue()
    return (value.currentValue, value.minimumValue, value.maximumValue)


def check_table(root, table):
    for role, name, value in table:
        node = wait_for(f"{role} «{name}»", lambda: find(root, role, name))
        if value is not None and value_of(node) != value:
            fail(f"{role} «{name}» reports {value_of(node)}, not {value}")


def keys(*names):
    subprocess.run(["xdotool", "key", "--delay", "60", *names], check=True)


def type_text(text):
    subprocess.run(["xdotool", "type", "--delay", "60", text], check=True)


def focus_window():
    subprocess.run(["xdotool", "search", "--sync", "--name", "^Tallyloom$", "windowfocus",
                    "--sync"], check=True, timeout=60)
    time.sleep(0.3)


def focused(node):
    return node.getState().contains(pyatspi.STATE_FOCUSED)


def record_insertion(event):
    if event.source is not None and event.source.name == "Output":
        inserted.append(event.any_data)


def record_input_edit(event):
    if event.source is not None and event.source.name == "Input":
        input_edits.append((event.type.split(":")[-1], event.detail1, event.any_data))


def record_value_change(event):
    if event.source is not None:
        value_changes.append(event.source.name)


def check_named(root, what):
    unnamed = sorted({n.getRoleName() for n in nodes(root) if not n.name})
    if unnamed:
        fail(f"objects a reader cannot name in {what}: {unnamed}")


def main():
    pid = int(sys.argv[1])
    app = wait_for("application", lambda: application(pid))
    check_table(app, WINDOW)
    check_named(app, "the window")
    frames = [n.name for n in nodes(app) if n.getRoleName() == "frame"]
    if frames != ["Tallyloom"]:
        fail(f"windows to a reader: {frames}")
    window = find(app, "frame", "Tallyloom")
    ranges = find(window, "list", "Replacement Table")

    # Add «1-3» through the dialog, read as the window's own fields are.
    focus_window()
    wait_for("the range list focused", lambda: focused(ranges))
    keys("Tab", "Return")
    check_table(app, DIALOG)
    dialog = find(app, "dialog", "Add Number Range")
    check_named(dialog, "the range dialog")
    to_label = find(dialog, "label", "To")
    targets = [t.name for r in to_label.getRelationSet()
               if r.getRelationType() == pyatspi.RELATION_LABEL_FOR
               for t in (r.getTarget(i) for i in range(r.getNTargets()))]
    if targets != ["To"]:
        fail(f"«To» labels {targets}")
    # Below its minimum, a value set through the value interface ends at 0, as typed keys do.
    low = find(dialog, "spin button", "From")
    low.queryValue().currentValue = 7
    wait_for("From at 7", lambda: value_of(low)[0] == 7)
    low.queryValue().currentValue = -5
    wait_for("-5 kept at 0", lambda: value_of(low)[0] == 0)
    keys("ctrl+a")
    type_text("1")
    keys("Tab")
    type_text("3")
    keys("Tab", "Return")
    wait_for("the range «1-3», read as words",
             lambda: [c.name for c in ranges] == ["1 to 3"])

    # A mistyped field explains itself where the caret rests.
    focus_window()  # with no window manager, the closed dialog hands nothing back
    keys("Tab", "Tab")  # output pane, input pane
    pyatspi.Registry.registerEventListener(record_input_edit, "object:text-changed")
    type_text("^0^ ^4^")
    tip = "there is no range 4: the list has range 0"
    wait_for("the field's tool tip", lambda: next((n for n in nodes(app) if n.name == tip), None))

    # Each character is where it shows, for a magnifier that follows the caret, and the mistyped
    # field reads as a misspelling, where the valid one does not.
    keys("Return")
    type_text("x")
    input_text = find(window, "text", "Input").queryText()
    wait_for("the second line read", lambda: input_text.getText(0, -1) == "^0^ ^4^\nx")
    first, fifth, second_line = (input_text.getCharacterExtents(offset, pyatspi.DESKTOP_COORDS)
                                 for offset in (0, 4, 8))
    if not (fifth[0] > first[0] and fifth[1] == first[1] and first[2] > 0):
        fail(f"offsets 0 and 4 of a line at {first} and {fifth}")
    if not (second_line[0] == first[0] and second_line[1] >= first[1] + first[3]):
        fail(f"the second line's first character at {second_line}, the first's at {first}")
    if input_text.getOffsetAtPoint(fifth[0] + 1, fifth[1] + 1, pyatspi.DESKTOP_COORDS) != 4:
        fail("the point of offset 4 gives another offset")
    wait_for("the mistyped field marked invalid",
             lambda: "invalid:spelling" in input_text.getAttributes(5)[0])
    attributes = input_text.getAttributes(1)
    if "invalid" in attributes[0] or attributes[1:] != [0, 4]:
        fail(f"the valid field reads {attributes}")
    keys("BackSpace", "BackSpace")
    wait_for("the second line gone", lambda: input_text.getText(0, -1) == "^0^ ^4^")
    # Each edit was told where it fell, by characters; a large one by its start only.
    edits = [("insert", 7, "\n"), ("insert", 8, "x"), ("delete", 8, "x"), ("delete", 7, "\n")]
    wait_for("the edits told", lambda: input_edits[-4:] == edits)
    many = "\u00e9" * 5000
    find(window, "text", "Input").queryEditableText().insertText(7, many, len(many))
    wait_for("a large insertion told in part", lambda: input_edits[-1] == ("insert", 7, many[:2048]))
    find(window, "text", "Input").queryEditableText().deleteText(7, 7 + len(many))
    wait_for("its removal told", lambda: input_edits[-1] == ("delete", 7, many[:2048]))

    # Two iterations set through the value interface, then Go! pressed through its action.
    iterations = find(window, "spin button", "Iterations")
    pyatspi.Registry.registerEventListener(record_value_change,
                                           "object:property-change:accessible-value")
    iterations.queryValue().currentValue = 2
    if value_of(iterations)[0] != 2:
        fail(f"Iterations took no value: {value_of(iterations)}")
    wait_for("the new value told", lambda: "Iterations" in value_changes)
    pyatspi.Registry.registerEventListener(record_insertion, "object:text-changed:insert")
    find(window, "push button", "Go!").queryAction().doAction(0)
    wait_for("the output's text-inserted event", lambda: "1 \n2 \n" in inserted)
    output = find(window, "text", "Output").queryText()
    if output.caretOffset != output.characterCount:
        fail(f"the caret at {output.caretOffset} of {output.characterCount}")
    # A large output is told by its start only.
    iterations.queryValue().currentValue = 5000
    find(window, "push button", "Go!").queryAction().doAction(0)
    start = ("1 \n2 \n3 \n" * 5000)[:4096]
    wait_for("the start of a large output told", lambda: start in inserted)

    # A reader moves the focus to the range list as to any other control, and back.
    input_pane = find(window, "text", "Input")
    ranges.queryComponent().grabFocus()
    wait_for("the range list focused by the reader", lambda: focused(ranges))
    if [c.name for c in ranges if c.getState().contains(pyatspi.STATE_FOCUSED)] != ["1 to 3"]:
        fail("the focused range is not «1 to 3»")
    input_pane.queryComponent().grabFocus()
    wait_for("the Input pane focused by the reader", lambda: focused(input_pane))

    # Remove, pressed from the keyboard, leaves the focus on the list.
    keys("shift+Tab", "shift+Tab", "shift+Tab")  # output pane, Add, the list
    wait_for("the range list focused", lambda: focused(ranges))
    type_text("1")  # the range that starts so is selected
    keys("Tab", "Tab", "Tab")  # Add, Edit, Remove
    remove = find(window, "push button", "Remove")
    wait_for("Remove focused", lambda: focused(remove))
    keys("space")
    wait_for("the range list focused after Remove", lambda: focused(ranges))
    if focused(find(window, "text", "Output")):
        fail("the Output pane has the focus")

    # About... answers its press at once; its box opens after.
    started = time.monotonic()
    find(app, "menu item", "About...").queryAction().doAction(0)
    if time.monotonic() - started > 5:
        fail("About... held its press")
    about = wait_for("the About box", lambda: find(app, "alert", "About"))
    check_named(about, "the About box")
    keys("Return")
    wait_for("the About box closed", lambda: find(app, "alert", "About") is None)
    find(app, "menu item", "Exit").queryAction().doAction(0)
    wait_for("the program gone", lambda: application(pid) is None)


main()
