#!/usr/bin/python3
"""Prints what AT-SPI reports of one program's windows: a line per object that is showing,
"depth<TAB>role<TAB>x<TAB>y<TAB>width<TAB>height<TAB>name", its rectangle in screen
coordinates as a magnifier or a screen reader's mouse review reads them.

    extents.py PID
"""
import sys

import pyatspi


def walk(obj, depth, out):
    try:
        states = obj.getState()
        if not states.contains(pyatspi.STATE_SHOWING):
            return
        ext = obj.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        name = (obj.name or "").replace("\t", " ").replace("\n", " ")
        out.append("%d\t%s\t%d\t%d\t%d\t%d\t%s" % (depth, obj.getRoleName(), ext.x, ext.y,
                                                     ext.width, ext.height, name))
    except Exception:  # an object without a component: nothing to measure
        pass
    for i in range(obj.childCount):
        child = obj.getChildAtIndex(i)
        if child is not None:
            walk(child, depth + 1, out)


def main():
    pid = int(sys.argv[1])
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is None:
            continue
        try:
            if app.get_process_id() != pid:
                continue
        except Exception:
            continue
        out = []
        for j in range(app.childCount):
            window = app.getChildAtIndex(j)
            if window is not None:
                walk(window, 0, out)
        print("\n".join(out))
        return 0
    print("no application with pid %d on the AT-SPI bus" % pid, file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main())
