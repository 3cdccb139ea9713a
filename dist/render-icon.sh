#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Renders the 256 px icon from the drawing, after a change to lumetra2.svg
# (needs rsvg-convert: apt-get install librsvg2-bin).  The PNG is kept in git,
# so that neither the build nor the package needs an SVG renderer.
set -eu
cd "$(dirname "$0")"
rsvg-convert -w 256 -h 256 lumetra2.svg -o lumetra2.png
