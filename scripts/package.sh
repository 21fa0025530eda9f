#!/usr/bin/env bash
# Builds the Debian package in build-package/ (install prefix /usr, Debian's
# compiler and linker hardening flags, no tests) and prints its path.
#   scripts/package.sh
# Install it with: sudo apt install ./<printed path>
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
igate_install_missing "${IGATE_BUILD_PACKAGES[@]}" "${IGATE_PACKAGE_PACKAGES[@]}"

builddir=build-package
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
LDFLAGS="$(dpkg-buildflags --get LDFLAGS)"
export CXXFLAGS LDFLAGS
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)

# The build's progress goes to stderr: stdout is the package's path alone.
{
    cmake -S . -B "$builddir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX=/usr -DBUILD_TESTING=OFF "${launcher[@]}"
    cmake --build "$builddir" --parallel
    rm -f "$builddir"/*.deb
    (cd "$builddir" && cpack -G DEB)
} >&2

debs=("$PWD/$builddir"/*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
    echo "package.sh: expected one .deb in $builddir, found: ${debs[*]}" >&2
    exit 1
fi
echo "${debs[0]}"
