# Sourced by the other scripts: installs the Debian packages that grafwalk
# needs and that the machine lacks.
grafwalk_packages=(
  cmake g++ make
  googletest libgtest-dev libbenchmark-dev
  qt6-base-dev qt6-qpa-plugins libqt6test6 fonts-dejavu-core
  xvfb xdotool imagemagick
  libgif-dev
  clang libclang-rt-14-dev
)

grafwalk_install_deps() {
  local missing=()
  local package
  for package in "${grafwalk_packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$package")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" apt-get update
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
}

# Configures build/ and builds the window program there.
grafwalk_build_program() {
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build build -j "$(nproc)" --target grafwalk
}
