#!/usr/bin/env bash
# Renders data/icons/grafwalk.svg into the PNG icons beside it
# (data/icons/grafwalk-48.png, -128.png, -256.png). Run it after changing the
# SVG and commit the results; the package check makes sure they still match.
#   ./scripts/icons.sh [FOLDER]   writes into FOLDER instead
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
grafwalk_install_deps package

out="${1:-data/icons}"
mkdir -p "$out"
for size in 48 128 256; do
  rsvg-convert --width "$size" --height "$size" --format png \
    --output "$out/grafwalk-$size.png" data/icons/grafwalk.svg
done
echo "icons: wrote $out/grafwalk-{48,128,256}.png"
