#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages that Lumetra2's build, run and tests need and
# that are not installed yet.  Quiet when everything is there.
#   scripts/install-deps.sh [--run-only | --bench]
set -eu
packages="qt6-base-dev libqcustomplot-dev libgtest-dev libbenchmark-dev libfast-float-dev
cmake ninja-build g++ make fonts-dejavu-core xvfb xauth xdotool imagemagick x11-utils
locales clang libclang-rt-14-dev hyperfine openbox wmctrl tesseract-ocr tesseract-ocr-eng xclip"
case "${1:-}" in
  --run-only) packages="qt6-base-dev libqcustomplot-dev libfast-float-dev libgtest-dev cmake ninja-build g++ make
fonts-dejavu-core" ;;
  --bench) packages="$packages gnuplot-nox kst time" ;;   # the whole-process comparison's programs
esac

missing=""
for p in $packages; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0

echo "Installing:$missing"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq -o DPkg::Lock::Timeout=900 $missing
