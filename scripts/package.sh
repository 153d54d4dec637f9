#!/usr/bin/env bash
# Builds the Debian package build-package/grafwalk_<version>_<arch>.deb with
# CPack: a Release build with Debian's hardening flags and without the tests.
# Arguments go to CMake, for example -DGRAFWALK_PACKAGE_MAINTAINER="Name <address>".
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
grafwalk_install_deps build package

# CMake reads no CPPFLAGS, so the preprocessor's share (_FORTIFY_SOURCE) goes
# in with the compiler flags.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxFlags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
ldFlags="$(dpkg-buildflags --get LDFLAGS)"
cmake -S . -B build-package -DCMAKE_BUILD_TYPE=Release -DGRAFWALK_TESTS=OFF \
  -DGRAFWALK_BENCH=OFF -DCMAKE_INSTALL_PREFIX=/usr \
  -DCMAKE_CXX_FLAGS="$cxxFlags" -DCMAKE_EXE_LINKER_FLAGS="$ldFlags" "$@" >/dev/null
cmake --build build-package -j "$(grafwalk_jobs)"
rm -f build-package/grafwalk_*.deb
(cd build-package && cpack -G DEB >/dev/null)
echo "package: $(ls build-package/grafwalk_*.deb)"
