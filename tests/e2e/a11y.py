#!/usr/bin/env python3
"""Reads the program's windows as a screen reader does, through the desktop's accessibility bus (AT-SPI).

    a11y.py dump PID [WINDOW]          the tree of every window of PID (or of the window named WINDOW)
    a11y.py windows PID                the top-level windows: role and name, one a line
    a11y.py buttons PID WINDOW         the push buttons on show in WINDOW's tool bar: name TAB actions
    a11y.py press PID WINDOW BUTTON    runs the button's first action (its press)
    a11y.py click PID WINDOW BUTTON    presses the push button named BUTTON anywhere in WINDOW (a button that
                                       opens a dialog answers when the dialog has closed: run it in the
                                       background)
    a11y.py unnamed PID WINDOW         the controls on show in WINDOW that take the keyboard but have neither
                                       a name nor a label (exit 1 when there is one)

WINDOW and BUTTON are exact names. Exit status 1 when the program, the window or the button is not there
(yet): callers poll.
"""
import sys

import pyatspi


def application(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        try:
            if app is not None and app.get_process_id() == pid:
                return app
        except Exception:  # an application that left meanwhile
            continue
    return None


def children(acc):
    for i in range(acc.childCount):
        child = acc.getChildAtIndex(i)
        if child is not None:
            yield child


def states(acc):
    s = acc.getState()
    shown = [name for name, st in (("showing", pyatspi.STATE_SHOWING), ("focusable", pyatspi.STATE_FOCUSABLE),
                                   ("focused", pyatspi.STATE_FOCUSED), ("checked", pyatspi.STATE_CHECKED),
                                   ("enabled", pyatspi.STATE_ENABLED), ("editable", pyatspi.STATE_EDITABLE),
                                   ("read-only", getattr(pyatspi, "STATE_READ_ONLY", None)))
             if st is not None
             and s.contains(st)]
    return shown


def actions(acc):
    try:
        a = acc.queryAction()
    except NotImplementedError:
        return []
    return [a.getName(i) for i in range(a.nActions)]


def relations(acc):
    out = []
    for rel in acc.getRelationSet():
        kind = pyatspi.relationToString(rel.getRelationType()) if hasattr(pyatspi, "relationToString") \
            else str(rel.getRelationType())
        targets = [rel.getTarget(i) for i in range(rel.getNTargets())]
        out.append("%s %s" % (kind.lower().replace("_", "-"), ", ".join(repr(t.name) for t in targets if t)))
    return out


def value_text(acc):
    try:
        t = acc.queryText()
        return t.getText(0, -1)
    except NotImplementedError:
        pass
    try:
        return str(acc.queryValue().currentValue)
    except NotImplementedError:
        return None


def line(acc):
    parts = ["[%s]" % acc.getRoleName(), repr(acc.name)]
    if acc.description:
        parts.append("description=%r" % acc.description)
    text = value_text(acc)
    if text is not None and text != acc.name and acc.getRoleName() not in ("label", "push button", "check box"):
        parts.append("value=%r" % (text if len(text) <= 60 else text[:57] + "..."))
    acts = actions(acc)
    if acts:
        parts.append("actions=" + ",".join(acts))
    rels = relations(acc)
    if rels:
        parts.append("; ".join(rels))
    parts.append("{" + " ".join(states(acc)) + "}")
    return " ".join(parts)


def dump(acc, depth=0, out=sys.stdout, limit=60):
    print("  " * depth + line(acc), file=out)
    if acc.getRole() == pyatspi.ROLE_COMBO_BOX:
        # the drop-down's entries: how many, not each
        for child in children(acc):
            print("  " * (depth + 1) + "[%s] %d entries" % (child.getRoleName(), child.childCount), file=out)
        return
    for n, child in enumerate(children(acc)):
        if n >= limit:
            print("  " * (depth + 1) + "... %d more" % (acc.childCount - limit), file=out)
            break
        dump(child, depth + 1, out, limit)


def window(app, name):
    for w in children(app):
        if w.name == name:
            return w
    return None


def bar_buttons(win):
    bars = [c for c in children(win) if c.getRole() == pyatspi.ROLE_TOOL_BAR]
    for bar in bars:
        for b in children(bar):
            if b.getRole() == pyatspi.ROLE_PUSH_BUTTON and b.getState().contains(pyatspi.STATE_SHOWING):
                yield b


def find(acc, wanted):
    for child in children(acc):
        if wanted(child):
            return child
        found = find(child, wanted)
        if found is not None:
            return found
    return None


def unnamed(acc, path=""):
    """Controls that take the keyboard with nothing to call them by: no name and no label. A drop-down list
    reads as its entry, so it must have a label (or say what it is in its description); the entries inside
    it are left alone."""
    found = []
    for child in children(acc):
        st = child.getState()
        where = "%s/%s" % (path, child.getRoleName())
        if st.contains(pyatspi.STATE_FOCUSABLE) and st.contains(pyatspi.STATE_SHOWING):
            labelled = any(r.getRelationType() == pyatspi.RELATION_LABELLED_BY and
                           any(r.getTarget(i).getRole() == pyatspi.ROLE_LABEL for i in range(r.getNTargets()))
                           for r in child.getRelationSet())
            combo = child.getRole() == pyatspi.ROLE_COMBO_BOX
            if (combo and not labelled and not child.description) or (not combo and not child.name and not labelled):
                found.append("%s %r" % (where, child.name))
        if child.getRole() != pyatspi.ROLE_COMBO_BOX:
            found += unnamed(child, where)
    return found


def main(argv):
    if len(argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    cmd, pid = argv[1], int(argv[2])
    app = application(pid)
    if app is None:
        return 1
    if cmd == "dump":
        targets = [window(app, argv[3])] if len(argv) > 3 else [app]
        if targets[0] is None:
            return 1
        for t in targets:
            dump(t)
        return 0
    if cmd == "windows":
        for w in children(app):
            print("%s\t%s" % (w.getRoleName(), w.name))
        return 0
    win = window(app, argv[3]) if len(argv) > 3 else None
    if win is None:
        return 1
    if cmd == "buttons":
        for b in bar_buttons(win):
            print("%s\t%s" % (b.name, ",".join(actions(b))))
        return 0
    if cmd == "click" and len(argv) > 4:
        button = find(win, lambda a: a.getRole() == pyatspi.ROLE_PUSH_BUTTON and a.name == argv[4])
        if button is None or not actions(button):
            return 1
        button.queryAction().doAction(0)
        return 0
    if cmd == "unnamed":
        found = unnamed(win)
        for f in found:
            print(f)
        return 1 if found else 0
    if cmd == "press" and len(argv) > 4:
        for b in bar_buttons(win):
            if b.name == argv[4] and actions(b):
                b.queryAction().doAction(0)
                return 0
        return 1
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
