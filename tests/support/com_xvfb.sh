#!/bin/sh
# Runs a test program on a private X server of its own (xvfb-run, 1366 x 768,
# no window manager) with Qt's xcb platform. Without xvfb-run the test is
# skipped (exit code 77, which CTest reports as skipped).
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "xvfb-run not found: test skipped (install xvfb and xauth)"
  exit 77
fi
export QT_QPA_PLATFORM=xcb
exec xvfb-run -a -s "-screen 0 1366x768x24 -nolisten tcp" "$@"
