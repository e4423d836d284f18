#!/bin/sh
# Builds Zarnith Editor and runs it or its tests, installing the Debian
# packages it needs first when they are missing.
#
#   sh build.sh run     build, then start the editor
#   sh build.sh test    build, then run every test
set -eu

cd "$(dirname "$0")"
BUILD_DIR=${BUILD_DIR:-build}
PACKAGES="cmake ninja-build g++ qt6-base-dev libgl-dev libgtest-dev libgmock-dev libbenchmark-dev fonts-dejavu-core"

install_missing_packages() {
    missing=""
    for package in $PACKAGES; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
            missing="$missing $package"
        fi
    done
    [ -z "$missing" ] && return 0
    echo "Installing:$missing"
    if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
    $sudo apt-get update
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends $missing
}

build() {
    cmake -S . -B "$BUILD_DIR" -G Ninja "$@"
    cmake --build "$BUILD_DIR"
}

case "${1:-}" in
    run)
        install_missing_packages
        build
        exec "$BUILD_DIR/zarnith-editor"
        ;;
    test)
        install_missing_packages
        build
        cd "$BUILD_DIR"
        QT_QPA_PLATFORM=offscreen ctest --output-on-failure --timeout 600
        ;;
    *)
        echo "usage: sh build.sh run|test" >&2
        exit 2
        ;;
esac
