#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Drives the real membaca window through the desktop's accessibility bus, as a
screen reader would: finds its controls by role and name, reads the boxes,
toggles "don't simulate", presses "Load", answers the file dialog and reads
the header the program put into the boxes; then opens the voltage chart's
context menu with a right click and finds its commands by name.

Usage: window_atspi_test.py MEMBACA FOLDER. FOLDER holds sample.txt and is
the program's current folder. Needs a display and a D-Bus session."""

import os
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

TIMEOUT = 10.0
HEADER = ("2", "3")
CHART_COMMANDS = ("Restore scales", "Copy image", "Save image\u2026", "Export data\u2026",
                  "Export visible data\u2026", "Statistics\u2026")


def wait_for(what, probe, timeout=TIMEOUT):
    """Polls `probe` until it answers something true; the tree of a starting
    program comes and goes, so a failing look-up counts as not yet."""
    deadline = time.monotonic() + timeout
    while True:
        try:
            found = probe()
        except Exception:  # noqa: BLE001 - any bus error means "not there yet"
            found = None
        if found:
            return found
        if time.monotonic() > deadline:
            raise AssertionError(f"timed out waiting for {what}")
        time.sleep(0.1)


def application(name):
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == name:
            return app
    return None


def find(root, role, name=None, showing=False):
    def matches(node):
        return (node.getRole() == role
                and (name is None or node.name == name)
                and (not showing or node.getState().contains(pyatspi.STATE_SHOWING)))
    return pyatspi.findDescendant(root, matches)


def control(root, role, name):
    found = find(root, role, name)
    check(found is not None, f"no {pyatspi.Role(role)} named {name!r}")
    return found


def act(node, action):
    actions = node.queryAction()
    names = [actions.getName(i) for i in range(actions.nActions)]
    for index, found in enumerate(names):
        if found.lower() == action:
            actions.doAction(index)
            return
    raise AssertionError(f"{node.name!r} offers {names}, not {action!r}")


def text(node):
    return node.queryText().getText(0, -1)


def enabled(node):
    return node.getState().contains(pyatspi.STATE_ENABLED)


def check(condition, message):
    if not condition:
        raise AssertionError(message)


def drive(folder):
    app = wait_for("the application membaca", lambda: application("membaca"))
    load = wait_for('"Load"', lambda: find(app, pyatspi.ROLE_PUSH_BUTTON, "Load"))
    lowest = control(app, pyatspi.ROLE_TEXT, "Lowest point")
    span = control(app, pyatspi.ROLE_TEXT, "Range")
    dont_simulate = control(app, pyatspi.ROLE_CHECK_BOX, "don't simulate")
    for tab in ("Setting", "Voltage", "Degree"):
        control(app, pyatspi.ROLE_PAGE_TAB, tab)
    voltage = control(app, pyatspi.ROLE_FILLER, "Voltage")
    check(text(lowest) == "" and text(span) == "", "the boxes are not empty at start")
    check(not enabled(voltage), 'the "Voltage" page is usable before a Load')

    act(dont_simulate, "toggle")
    wait_for('"don\'t simulate" checked',
             lambda: dont_simulate.getState().contains(pyatspi.STATE_CHECKED))

    act(load, "press")
    dialog = wait_for("the file dialog", lambda: find(app, pyatspi.ROLE_DIALOG, showing=True))
    name_box = wait_for("the file name box", lambda: find(dialog, pyatspi.ROLE_TEXT, "File name:"))
    name_box.queryEditableText().setTextContents(os.path.join(folder, "sample.txt"))
    act(control(dialog, pyatspi.ROLE_PUSH_BUTTON, "Open"), "press")

    # The pages become usable as the Load's last step.
    wait_for('the "Voltage" page usable', lambda: enabled(voltage))
    check((text(lowest), text(span)) == HEADER, "the boxes do not show the header")
    # Plotted in one go: playback stays off while "don't simulate" is checked.
    check(not enabled(control(app, pyatspi.ROLE_PUSH_BUTTON, "Simulasi")),
          '"Simulasi" is usable')
    check(find(app, pyatspi.ROLE_DIALOG, showing=True) is None
          and find(app, pyatspi.ROLE_ALERT, showing=True) is None,
          "a dialog or an error report is still up")

    open_chart_menu(app)


def popup_menu_shown_by(trigger):
    """Runs `trigger` and returns the popup menu that shows up. A menu is no
    child of its application in the tree: it is known by the event of its
    showing."""
    shown = []

    def on_showing(event):
        try:
            if event.detail1 and event.source.getRole() == pyatspi.ROLE_POPUP_MENU:
                shown.append(event.source)
                pyatspi.Registry.stop()
        except Exception:  # noqa: BLE001 - a node gone meanwhile is not the menu
            pass

    def once(action):
        action()
        return False

    pyatspi.Registry.registerEventListener(on_showing, "object:state-changed:showing")
    # The program hears of the new listener through the bus before it sends
    # the event.
    GLib.timeout_add(500, once, trigger)
    GLib.timeout_add(int(TIMEOUT * 1000), once, pyatspi.Registry.stop)
    pyatspi.Registry.start()
    pyatspi.Registry.deregisterEventListener(on_showing, "object:state-changed:showing")
    check(shown, "no popup menu showed up")
    return shown[0]


def open_chart_menu(app):
    act(control(app, pyatspi.ROLE_PAGE_TAB, "Voltage"), "press")
    chart = wait_for('the voltage chart shown',
                     lambda: find(app, pyatspi.ROLE_FILLER, "Pengukuran Dalam Tegangan", showing=True))
    box = chart.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    menu = popup_menu_shown_by(lambda: pyatspi.Registry.generateMouseEvent(
        box.x + box.width // 2, box.y + box.height // 2, pyatspi.MOUSE_B3C))
    for command in CHART_COMMANDS:
        item = control(menu, pyatspi.ROLE_MENU_ITEM, command)
        check(enabled(item), f"{command!r} is not usable")


def main():
    program, folder = sys.argv[1], os.path.abspath(sys.argv[2])
    environment = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_ACCESSIBILITY="1",
                       QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    window = subprocess.Popen([program], cwd=folder, env=environment)
    try:
        drive(folder)
    finally:
        window.terminate()
        try:
            window.wait(timeout=5)
        except subprocess.TimeoutExpired:
            window.kill()
            window.wait()
    print("membaca as assistive tools see it: OK")


if __name__ == "__main__":
    main()
