#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages that Lumetra2's build, run and tests need and
# that are not installed yet.  Quiet when everything is there.
#   scripts/install-deps.sh [--run-only | --package | --bench]
#     (none)      everything `make test` needs, with the arm64 development
#                 packages for the cross build (adds the arm64 architecture)
#     --run-only  what `make run` needs: the build without the tests
#     --package   what `make package` needs: the build with its tests, dpkg-shlibdeps
#     --bench     everything, and the programs the benchmarks compare with
set -eu
run="qt6-base-dev libqcustomplot-dev libfast-float-dev cmake ninja-build g++ make fonts-dejavu-core"
build="$run libgtest-dev dpkg-dev tzdata"   # tzdata: the time tests run in zones other than UTC
packages="$build libbenchmark-dev xvfb xauth xdotool imagemagick x11-utils locales clang libclang-rt-14-dev
openbox wmctrl tesseract-ocr tesseract-ocr-eng xclip desktop-file-utils appstream lintian man-db
weston qt6-wayland valgrind libxtst-dev g++-aarch64-linux-gnu qemu-user
dbus-x11
dbus at-spi2-core python3-pyatspi python3-gi gir1.2-atspi-2.0"
# dbus-x11: the end-to-end story checks that no session bus is started; dbus,
# at-spi2-core and pyatspi (with GObject introspection): tests/a11y reads the
# viewer through AT-SPI, as a screen reader does
# For scripts/cross-check.sh; their recommendations are not needed.
cross="qt6-base-dev:arm64 libqcustomplot-dev:arm64 libgtest-dev:arm64"
case "${1:-}" in
  --run-only) packages=$run cross="" ;;
  --package) packages=$build cross="" ;;
  --bench) packages="$packages gnuplot-nox kst time python3-matplotlib veusz" ;;   # the whole-process comparison's programs
esac

missing() {
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || printf ' %s' "$p"
    done
}
missing_packages=$(missing $packages)
missing_cross=$(missing $cross)
[ -z "$missing_packages$missing_cross" ] && exit 0

echo "Installing:$missing_packages$missing_cross"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
if [ -n "$missing_cross" ] && ! dpkg --print-foreign-architectures | grep -qx arm64; then
    $sudo dpkg --add-architecture arm64
fi
$sudo apt-get update -qq
apt_install() { DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq -o DPkg::Lock::Timeout=900 "$@"; }
[ -z "$missing_packages" ] || apt_install $missing_packages
[ -z "$missing_cross" ] || apt_install --no-install-recommends $missing_cross
