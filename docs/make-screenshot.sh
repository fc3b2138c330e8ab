#!/usr/bin/env bash
# Makes docs/main-window.png, the README's picture of the main window: the sample project
# (sample_project.py) opened by the built program on a virtual screen, saved once the label
# view has painted.
#   docs/make-screenshot.sh [BUILD_DIR]     (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 docs/sample_project.py "$work/Summer Mix.vlm"
# A settings folder of its own, so the picture does not depend on who makes it.
XDG_CONFIG_HOME="$work/config" VELLUMARK_SCREENSHOT="$PWD/docs/main-window.png" \
    xvfb-run -a -s "-screen 0 1280x880x24" "$build/bin/vellumark" "$work/Summer Mix.vlm"
echo "wrote docs/main-window.png"
