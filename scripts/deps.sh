# Sourced by the other scripts. The Debian packages grafwalk uses, in groups by
# purpose; each script installs the groups it needs with
#   grafwalk_install_deps build run ...
declare -gA grafwalk_package_groups=(
  # compile grafwalk and grafwalk-cli (giflib and libpng write grafwalk-cli's
  # GIF and PNG files; libxcb lets the window see the window manager's close
  # requests) and make the manual pages (with groff's preconv)
  [build]="cmake g++ make qt6-base-dev libgif-dev libpng-dev libxcb1-dev groff-base"
  # start the window: a font with Cyrillic (Qt's X11 and offscreen platform
  # plugins come with its libraries)
  [run]="fonts-dejavu-core"
  # the GoogleTest and Qt Test suites and the benchmarks built beside them
  [test]="googletest libgtest-dev libbenchmark-dev libqt6test6"
  # the X11 end-to-end test and the screenshots
  [e2e]="xvfb xdotool imagemagick"
  # the libFuzzer targets
  [fuzz]="clang libclang-rt-14-dev"
  # the browser tests: Debian's chromium, driven by playwright-core from npm
  [browser]="chromium nodejs npm"
  # the WebAssembly build of the core and the web page (emcmake drives cmake)
  [web]="emscripten cmake make"
  # the Debian package: CPack's dependency lookup (dpkg-shlibdeps, file), the
  # icons' renderer and the package's checks
  [package]="dpkg-dev file librsvg2-bin lintian desktop-file-utils appstream imagemagick"
)

# True when the package is installed, or when an installed package provides
# it (Node.js from outside Debian provides npm, and asking apt for Debian's
# npm would remove that Node.js).
grafwalk_is_installed() {
  dpkg-query -W -f='${Status}\n' "$1" 2>/dev/null | grep -q 'install ok installed' && return 0
  dpkg-query -W -f='${db:Status-Abbrev} ${Provides}\n' 2>/dev/null |
    awk -v name="$1" '$1 == "ii" {
      for (i = 2; i <= NF; ++i) { field = $i; sub(/,$/, "", field); if (field == name) found = 1 }
    } END { exit !found }'
}

# Installs, in one apt-get call, the packages of the named groups that the
# machine lacks; with no group named, every group.
grafwalk_install_deps() {
  local groups=("$@")
  [ ${#groups[@]} -eq 0 ] && groups=(build run test e2e fuzz browser web package)
  local wanted=() group package
  for group in "${groups[@]}"; do
    if [ -z "${grafwalk_package_groups[$group]+set}" ]; then
      echo "deps.sh: no package group '$group'" >&2
      return 2
    fi
    # shellcheck disable=SC2206  # the group is a blank-separated list
    wanted+=(${grafwalk_package_groups[$group]})
  done
  local missing=()
  for package in $(printf '%s\n' "${wanted[@]}" | sort -u); do
    grafwalk_is_installed "$package" || missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" apt-get update
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
}

# How many compile jobs a build runs; CMAKE_BUILD_PARALLEL_LEVEL overrides it.
grafwalk_jobs() {
  echo "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
}

# Configures build/ and builds the window program and grafwalk-cli there, as
# build/src/ui/grafwalk and build/src/cli/grafwalk-cli. The test suites are
# left out here: they need the test group's packages, and test.sh turns them on.
grafwalk_build_program() {
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGRAFWALK_TESTS=OFF \
    -DGRAFWALK_BENCH=OFF >/dev/null
  cmake --build build -j "$(grafwalk_jobs)" --target grafwalk grafwalk-cli
}

# Installs tests/browser's npm packages (playwright-core, as its lock file pins
# it) when they are missing or of another version.
grafwalk_install_browser_modules() {
  (
    cd tests/browser
    local wanted have
    wanted=$(node -p "require('./package.json').devDependencies['playwright-core']")
    have=$(node -p "require('./node_modules/playwright-core/package.json').version" 2>/dev/null || true)
    [ "$have" = "$wanted" ] || npm ci --no-audit --no-fund
  )
}
