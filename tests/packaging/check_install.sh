#!/usr/bin/env bash
# usage: check_install.sh BUILD_DIR
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null

fail() { echo "FAIL: $*" >&2; exit 1; }
[ -x "$prefix/bin/vellumark" ] || fail "bin/vellumark is not installed"
[ -x "$prefix/bin/vellumark-cli" ] || fail "bin/vellumark-cli is not installed"

# The label catalogue and the user guide, where a relocated program finds them.
[ -s "$prefix/share/vellumark/lbl.ani" ] || fail "no label catalogue"
[ -s "$prefix/share/vellumark/help/index.html" ] || fail "no user guide"

desktop=$prefix/share/applications/vellumark.desktop
[ -f "$desktop" ] || fail "no launcher"
desktop-file-validate "$desktop" || fail "the launcher does not validate"
grep -qx 'MimeType=application/x-vellumark;' "$desktop" || fail "the launcher lost its file type"

# update-mime-database rejects a malformed package and builds the glob table from it.
update-mime-database "$prefix/share/mime" || fail "the file type does not load"
grep -q 'application/x-vellumark:\*\.vlm' "$prefix/share/mime/globs" ||
    fail "*.vlm is not mapped to the label file type"

for size in 16 22 24 32 48 64 128 256; do
    icon=$prefix/share/icons/hicolor/${size}x${size}/apps/vellumark.png
    [ -s "$icon" ] || fail "no ${size}px icon"
done
[ -s "$prefix/share/icons/hicolor/scalable/apps/vellumark.svg" ] || fail "no scalable icon"
echo "installed layout is complete"
