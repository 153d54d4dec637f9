#!/usr/bin/env bash
# Run as root: builds the committed tree again as a normal user in a home
# only that user may enter (0700), and runs the CTest suites there, so that
# no test relies on being root or on the folder it is cloned into.
#   ./scripts/user-test.sh [USER]    USER defaults to grafwalk-test
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh

user=${1:-grafwalk-test}
if [ "$(id -u)" -ne 0 ]; then
  echo "user-test.sh: run it as root; as $(id -un) the suites run as a normal user already" >&2
  exit 2
fi
grafwalk_install_deps build run test e2e
id "$user" >/dev/null 2>&1 || useradd --create-home --shell /bin/bash "$user"
home=$(getent passwd "$user" | cut -d: -f6)
chmod 700 "$home"

# A copy of what is committed, as a fresh clone would have it.
tree="$home/grafwalk"
rm -rf "$tree"
install -d -o "$user" -g "$user" -m 700 "$tree"
git archive --format=tar HEAD | runuser -u "$user" -- tar -x -C "$tree"

werror=OFF
[ -n "${CI:-}" ] && werror=ON
runuser -u "$user" -- env -C "$tree" HOME="$home" QT_QPA_PLATFORM=offscreen \
  bash -c "set -o pipefail && cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGRAFWALK_WERROR=$werror \
             -DGRAFWALK_TESTS=ON >/dev/null &&
           cmake --build build -j $(grafwalk_jobs) >/dev/null &&
           ctest --test-dir build --output-on-failure -j $(grafwalk_jobs) | tail -n 20"
