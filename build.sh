#!/bin/sh
# Builds Zarnith Editor and runs it or its tests, installing the Debian
# packages it needs first when they are missing.
#
#   sh build.sh run     build, then start the editor
#   sh build.sh test    build, then run every test
#   sh build.sh sanitize  build in build-sanitize with AddressSanitizer and
#                         UndefinedBehaviorSanitizer, then run every test
#   sh build.sh e2e     build, then drive the editor on Xvfb under openbox
#                       through the end-to-end suite
#   sh build.sh monkey [minutes] [seed]
#                       build, then a seeded random run over the whole editor
#                       on Xvfb under openbox (10 minutes unless given)
#   sh build.sh fuzz [seconds]  build the fuzz targets with clang (libFuzzer,
#                         ASan, UBSan) in build-fuzz and run each of them for
#                         the given seconds (600 unless given): fuzz/run.sh
#   sh build.sh format FILE...  clang-format the C++ files among FILEs (all
#                         tracked ones when none is given); CMake files and
#                         anything else are left as they are
set -eu

cd "$(dirname "$0")"
BUILD_DIR=${BUILD_DIR:-build}
# desktop-file-utils, appstream and shared-mime-info validate what an install
# puts in place (the menu entry, the metainfo, the scenario file type).
PACKAGES="cmake ninja-build g++ qt6-base-dev libgl-dev libgtest-dev libgmock-dev libbenchmark-dev fonts-dejavu-core libx11-dev libxext-dev desktop-file-utils appstream shared-mime-info"
# The real desktop of the end-to-end runs: an X server without a screen, a
# window manager, X input and window access for Python, and an image tool.
DESKTOP_PACKAGES="xvfb openbox python3 python3-xlib imagemagick"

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

# The system's Python, which has the Debian python3-xlib module.
python() {
    if [ -x /usr/bin/python3 ]; then /usr/bin/python3 "$@"; else python3 "$@"; fi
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
    sanitize)
        install_missing_packages
        BUILD_DIR=build-sanitize
        build -DZARNITH_SANITIZE=ON -DZARNITH_BUILD_BENCH=OFF
        cd "$BUILD_DIR"
        # Leaks count as findings too; any finding fails the run.
        ASAN_OPTIONS="detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1" \
        UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
        QT_QPA_PLATFORM=offscreen ctest --output-on-failure --timeout 1200
        ;;
    e2e)
        PACKAGES="$PACKAGES $DESKTOP_PACKAGES"
        install_missing_packages
        build
        python tests/e2e/run_suite.py --binary "$BUILD_DIR/zarnith-editor"
        ;;
    monkey)
        PACKAGES="$PACKAGES $DESKTOP_PACKAGES"
        install_missing_packages
        build
        minutes=${2:-10}
        if [ -n "${3:-}" ]; then
            python tests/e2e/monkey.py --binary "$BUILD_DIR/zarnith-editor" --minutes "$minutes" --seed "$3"
        else
            python tests/e2e/monkey.py --binary "$BUILD_DIR/zarnith-editor" --minutes "$minutes"
        fi
        ;;
    fuzz)
        # fuzz/run.sh installs clang and its fuzzer runtime when they are missing.
        sh fuzz/run.sh "${2:-600}"
        ;;
    format)
        shift
        # clang-format takes any file for C++, so only C++ sources reach it.
        if [ $# -eq 0 ]; then set -- $(git ls-files '*.h' '*.cpp'); fi
        for file in "$@"; do
            case "$file" in
                *.h|*.cpp) clang-format -i "$file" ;;
                *) echo "not formatted (not C++): $file" >&2 ;;
            esac
        done
        ;;
    *)
        echo "usage: sh build.sh run|test|sanitize|e2e|monkey|fuzz|format" >&2
        exit 2
        ;;
esac
