#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs window_atspi_test.py against the membaca binary given as $1, in a fresh
# folder holding a sample file, under its own X server and D-Bus session.
# Exits 77 (skipped) when the tools for that are not installed.
set -euo pipefail

program=$1

if ! command -v xvfb-run >/dev/null || ! command -v dbus-run-session >/dev/null \
    || ! /usr/bin/python3 -c 'import pyatspi' 2>/dev/null; then
  echo "skipped: needs xvfb-run, dbus-run-session and python3-pyatspi"
  exit 77
fi

here=$(cd "$(dirname "$0")" && pwd)
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
printf '2\r\n3\r\n0\r\n128\r\n255\r\n' >"$folder/sample.txt"

# The session bus inside the X server's run: the accessibility registry it
# starts needs the display to make the test's mouse clicks.
timeout 50 xvfb-run -a -s '-screen 0 1024x768x24' dbus-run-session -- \
  /usr/bin/python3 "$here/window_atspi_test.py" "$program" "$folder"
