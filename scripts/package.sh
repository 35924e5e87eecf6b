#!/bin/bash
# Builds the Debian package of Zovuzor (installing what is missing first) and prints the package file's
# path as its last line. Install it with: apt-get install ./zovuzor_<version>_<arch>.deb
#
#   bash scripts/package.sh             configures and builds with the CMake preset "default" in ./build
#   bash scripts/package.sh BUILD_DIR   packages a build folder that is configured already
#
# Everything but that path goes to standard error, so that deb=$(bash scripts/package.sh) works.
set -euo pipefail
cd "$(dirname "$0")/.."
# the package's folders must be readable by everyone, whatever the caller's umask
umask 022

{
    bash scripts/deps.sh package
    if [ $# -gt 0 ]; then
        build=$(cd "$1" && pwd)
    else
        cmake --preset default
        build=$PWD/build
    fi
    cmake --build "$build" --target zovuzor zovuzor_theme_icons zovuzor_docs
    out=$build/package
    rm -f "$out"/*.deb
    cpack --config "$build/CPackConfig.cmake" -B "$out"
} >&2

debs=("$out"/*.deb)
if [ ${#debs[@]} != 1 ] || [ ! -f "${debs[0]}" ]; then
    echo "package: cpack made no single package in $out" >&2
    exit 1
fi
echo "${debs[0]}"
