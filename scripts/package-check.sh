#!/usr/bin/env bash
# Makes the Debian package (./scripts/package.sh) and checks it: lintian finds
# no error; the desktop entry, the AppStream data and both manual pages are
# clean; the PNG icons match the SVG; `cmake --install` places the same files;
# and the package, unpacked, runs.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/package.sh
source scripts/deps.sh
grafwalk_install_deps run package

deb=$(ls build-package/grafwalk_*.deb)
work=$(mktemp -d)
window=
cleanup() {
  [ -n "$window" ] && kill "$window" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
root="$work/root"
dpkg-deb -x "$deb" "$root"
app=org.grafwalk.grafwalk

passed=0
failed=0
check() {
  local name=$1
  shift
  if "$@" >"$work/out" 2>&1; then
    passed=$((passed + 1))
    echo "ok: $name"
  else
    failed=$((failed + 1))
    echo "FAIL: $name"
    sed 's/^/    /' "$work/out"
  fi
}

lintian_clean() {
  # Lintian warns when it runs as root, which is how CI runs; that says
  # nothing about the package.
  lintian --fail-on error --display-info "$deb" 2>&1 | grep -v 'running with root privileges' | tee "$work/lintian"
  return "${PIPESTATUS[0]}"
}

# groff prints nothing at all for a page without faults, and with -k it also
# reads the page's UTF-8 as man does.
man_page_clean() {
  local page=$1 messages
  messages=$(zcat "$page" | groff -man -ww -z 2>&1; zcat "$page" | groff -k -man -ww -Tutf8 2>&1 >/dev/null)
  [ -z "$messages" ] || { echo "$messages"; return 1; }
}

icons_match_svg() {
  ./scripts/icons.sh "$work/icons" >/dev/null
  local size different status=0
  for size in 48 128 256; do
    local png="$root/usr/share/icons/hicolor/${size}x${size}/apps/grafwalk.png"
    [ "$(identify -format '%wx%h' "$png")" = "${size}x${size}" ] || { echo "$png is not ${size}x${size}"; status=1; }
    different=$(compare -metric AE -fuzz 2% "$png" "$work/icons/grafwalk-$size.png" null: 2>&1) || true
    [ "$different" = 0 ] || { echo "$png: $different pixels differ from the SVG; run ./scripts/icons.sh"; status=1; }
  done
  return $status
}

# Every path and its kind (file, folder, link), as the package holds it and as
# `cmake --install` places it.
same_files_as_install() {
  DESTDIR="$work/install" cmake --install build-package >/dev/null
  (cd "$root" && find . -mindepth 1 -printf '%P %y\n' | sort) >"$work/package-files"
  (cd "$work/install" && find . -mindepth 1 -printf '%P %y\n' | sort) >"$work/install-files"
  diff "$work/package-files" "$work/install-files"
}

depends_from_binaries() {
  local depends
  depends=$(dpkg-deb -f "$deb" Depends)
  echo "Depends: $depends"
  grep -q 'libqt6widgets6' <<<"$depends" && grep -q 'libc6' <<<"$depends" &&
    grep -q 'libpng16-16' <<<"$depends" && grep -q 'libgif7' <<<"$depends"
}

versions_agree() {
  local package changelog cli
  package=$(dpkg-deb -f "$deb" Version)
  changelog=$(dpkg-parsechangelog -l data/debian/changelog -S Version)
  cli=$("$root/usr/bin/grafwalk-cli" --version)
  echo "package $package, changelog $changelog, grafwalk-cli --version: $cli"
  [ "$changelog" = "$package" ] && [ "$cli" = "grafwalk-cli $package" ]
}

cli_loads_no_qt() {
  local libraries
  libraries=$(ldd "$root/usr/bin/grafwalk-cli")
  echo "$libraries"
  grep -q libpng <<<"$libraries" && ! grep -q Qt <<<"$libraries"
}

draws_picture() {
  "$root/usr/bin/grafwalk-cli" --picture-only --png "$work/sample.png" docs/sample.ini
  [ "$(identify -format '%m %wx%h' "$work/sample.png")" = "PNG 433x337" ]
}

# The menu's way in: grafwalk-desktop starts the window on the graph in the
# data folder, and a termination signal closes the window, which saves it.
window_saves_in_data_folder() {
  local home="$work/home"
  mkdir -p "$home"
  HOME="$home" XDG_DATA_HOME= XDG_CONFIG_HOME= QT_QPA_PLATFORM=offscreen \
    "$root/usr/bin/grafwalk-desktop" &
  window=$!
  # The window catches SIGTERM once it is up; until then the signal would
  # only kill it.
  local tries=0 caught
  while :; do
    caught=$(awk '/^SigCgt:/ { print $2 }' "/proc/$window/status" 2>/dev/null || true)
    [ -n "$caught" ] && (( 0x$caught & (1 << (15 - 1)) )) && break
    tries=$((tries + 1))
    [ $tries -lt 300 ] || { echo "the window did not come up"; return 1; }
    sleep 0.1
  done
  kill -TERM "$window"
  local status=0
  wait "$window" || status=$?
  window=
  [ $status -eq 0 ] || { echo "the window exited with status $status"; return 1; }
  local graph="$home/.local/share/grafwalk/default.ini"
  [ "$(grep -c '^value' "$graph")" = 80 ] || { echo "$graph lacks the 80 keys"; return 1; }
}

check "lintian reports no error" lintian_clean
check "desktop-file-validate" desktop-file-validate "$root/usr/share/applications/$app.desktop"
check "appstreamcli validate --no-net" appstreamcli validate --no-net "$root/usr/share/metainfo/$app.metainfo.xml"
check "grafwalk.1 renders without a warning" man_page_clean "$root/usr/share/man/man1/grafwalk.1.gz"
check "grafwalk-cli.1 renders without a warning" man_page_clean "$root/usr/share/man/man1/grafwalk-cli.1.gz"
check "the PNG icons match the SVG" icons_match_svg
check "cmake --install places the package's files" same_files_as_install
check "dependencies come from the binaries" depends_from_binaries
check "grafwalk-cli --version prints the version" versions_agree
check "grafwalk-cli loads no Qt library" cli_loads_no_qt
check "grafwalk-cli --picture-only --png writes a picture" draws_picture
check "grafwalk-desktop saves the graph in the data folder" window_saves_in_data_folder

echo "lintian said:"
sed 's/^/    /' "$work/lintian"
echo "package checks: $passed passed, $failed failed"
[ $failed -eq 0 ]
