#!/usr/bin/python3
"""Prints the accessible tree of one application as assistive technology sees
it through AT-SPI, one object per line, as tab-separated fields:

    depth  role  name  description  states  actions  relations  text

Usage: atspi_dump.py APPLICATION-NAME [SECONDS]
Waits up to SECONDS (default 20) for the application to appear on the
accessibility bus. Exits 2 when it does not."""

import sys
import time

import pyatspi


def clean(text):
    return (text or "").replace("\t", " ").replace("\n", " ")


def describe(obj, depth, out):
    try:
        role = obj.getRoleName()
        name = obj.name
        description = obj.description
        states = sorted(pyatspi.stateToString(s) for s in obj.getState().getStates())
    except Exception:  # an object gone while it was read
        return
    actions = []
    try:
        action = obj.queryAction()
        actions = [action.getName(i) for i in range(action.nActions)]
    except NotImplementedError:
        pass
    relations = []
    for relation in obj.getRelationSet():
        relations.append(pyatspi.relationToString(relation.getRelationType()))
    text = ""
    try:
        contents = obj.queryText()
        text = contents.getText(0, contents.characterCount)
    except NotImplementedError:
        pass
    out.append("\t".join([str(depth), role, clean(name), clean(description), ",".join(states),
                          ",".join(actions), ",".join(relations), clean(text)]))
    for i in range(obj.childCount):
        child = obj.getChildAtIndex(i)
        if child is not None:
            describe(child, depth + 1, out)


def main():
    wanted = sys.argv[1]
    seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 20.0
    deadline = time.time() + seconds
    while True:
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == wanted and app.childCount > 0:
                out = []
                describe(app, 0, out)
                print("\n".join(out))
                return 0
        if time.time() > deadline:
            return 2
        time.sleep(0.5)


if __name__ == "__main__":
    sys.exit(main())
