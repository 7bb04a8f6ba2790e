# SPDX-License-Identifier: GPL-3.0-or-later
"""Listens as a screen reader does, so that the program's bridge sends what it would send to
one: text changes, caret moves, selection, focus and state. For each event it asks what a reader
asks of the object: its name, role and states, and, of a text, the caret and the caret's line.
Prints "listening" once its listeners are registered; runs until killed."""
import sys

import pyatspi

EVENTS = [
    "object:text-changed",
    "object:text-caret-moved",
    "object:text-selection-changed",
    "object:state-changed",
    "object:property-change",
    "object:children-changed",
    "focus:",
]


def heard(event):
    try:
        source = event.source
        source.name, source.getRole(), source.getState(), source.childCount
        text = source.queryText()
        text.characterCount, text.getTextAtOffset(text.caretOffset, pyatspi.TEXT_BOUNDARY_LINE_START)
    except Exception:  # no text, or an object gone meanwhile
        pass


pyatspi.Registry.registerEventListener(heard, *EVENTS)
print("listening", flush=True)
pyatspi.Registry.start()
