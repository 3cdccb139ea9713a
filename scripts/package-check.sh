#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package in the build folder BUILD (default build) and
# checks it as a user would meet it: lintian (no error, no warning; an
# override needs a comment that says why it is right), the files it must
# hold, its control fields, the desktop entry and metainfo as it ships them
# (desktop-file-validate, appstreamcli), the changelog against the version,
# the manual page as man renders it, the icon's size, and the program started
# offscreen from the unpacked tree, a prefix of no importance.
#
# As root, it also installs the package for real with apt, starts the
# installed program offscreen, reads `man lumetra2` and removes the package
# again; it leaves alone a lumetra2 package that was installed before it ran.
set -eu
cd "$(dirname "$0")/.."
build=${BUILD:-build}
work=$(mktemp -d /tmp/lumetra2-package.XXXXXX)
trap 'rm -rf "$work"' EXIT

fail() { echo "package: FAILED: $*"; exit 1; }

# Starts a program offscreen from an unrelated folder and wants it still
# running, with nothing of its own on stderr, after a few seconds: a missing
# panel file or library ends it at once.
runs_offscreen() {
    status=0
    (cd "$work" && QT_QPA_PLATFORM=offscreen timeout 5 "$1" 2> "$work/stderr") || status=$?
    [ "$status" -eq 124 ] || { cat "$work/stderr"; fail "$1 ended with status $status"; }
    ! grep "^lumetra2:" "$work/stderr" || fail "$1 complained"
}

cmake --build "$build" --target package > "$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; fail "cpack"; }
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
deb=$(ls "$build"/lumetra2_"$version"_*.deb) || fail "no lumetra2_${version}_*.deb in $build"

# lintian says "running with root privileges is not recommended" as root: a
# note of its own, not a finding on the package.
lintian --fail-on error,warning "$deb" > "$work/lintian" 2>&1 || { cat "$work/lintian"; fail "lintian"; }
grep -v "root privileges" "$work/lintian" || true

dpkg-deb -c "$deb" | awk '{ print $6 }' > "$work/contents"
for path in usr/bin/lumetra2 usr/share/lumetra2/Lumetra2.uir usr/share/applications/lumetra2.desktop \
            usr/share/icons/hicolor/scalable/apps/lumetra2.svg usr/share/icons/hicolor/256x256/apps/lumetra2.png \
            usr/share/metainfo/org.example.lumetra2.metainfo.xml usr/share/doc/lumetra2/copyright \
            usr/share/doc/lumetra2/changelog.gz usr/share/man/man1/lumetra2.1.gz; do
    grep -qx "./$path" "$work/contents" || fail "$path is not in the package"
done
[ "$(dpkg-deb -f "$deb" Section)" = science ] || fail "section is not science"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "version is not $version"
dpkg-deb -f "$deb" Depends | grep -q 'libqt6widgets6' || fail "Depends, from shlibdeps, names no Qt"
[ "$(dpkg-deb -f "$deb" Recommends)" = qt6-wayland ] || fail "Recommends is not qt6-wayland"

tree=$work/tree
dpkg-deb -x "$deb" "$tree"
# Both say their warnings (and appstreamcli its pedantic notes) without failing.
desktop-file-validate "$tree/usr/share/applications/lumetra2.desktop" > "$work/desktop" 2>&1 &&
    [ ! -s "$work/desktop" ] || { cat "$work/desktop"; fail "desktop entry"; }
appstreamcli validate --pedantic --no-net "$tree/usr/share/metainfo/org.example.lumetra2.metainfo.xml" \
    > "$work/appstream" 2>&1 && ! grep -q "^[EWIP]: " "$work/appstream" || { cat "$work/appstream"; fail "metainfo"; }
keywords() { tr ';' '\n' | grep . | sort; }
[ "$(sed -n 's/^Keywords=//p' "$tree/usr/share/applications/lumetra2.desktop" | keywords)" = \
  "$(sed -n 's|.*<keyword>\(.*\)</keyword>.*|\1|p' "$tree/usr/share/metainfo/org.example.lumetra2.metainfo.xml" | keywords)" ] ||
    fail "the desktop entry and the metainfo name other keywords"
# A PNG's width and height are the big-endian words at bytes 16 and 20.
size=$(od -An -tu1 -j16 -N8 "$tree/usr/share/icons/hicolor/256x256/apps/lumetra2.png" | tr -s ' ')
[ "$size" = " 0 0 1 0 0 0 1 0" ] || fail "the icon is not 256 x 256 pixels ($size)"
grep -q "GPL-3" "$tree/usr/share/doc/lumetra2/copyright" || fail "the copyright file names no licence"
[ "$(dpkg-parsechangelog -l "$tree/usr/share/doc/lumetra2/changelog.gz" -S Version)" = "$version" ] ||
    fail "the changelog's newest entry is not $version"
# man warns of what it cannot set (a bad request, a line too long) on stderr.
MANWIDTH=80 man --warnings -l "$tree/usr/share/man/man1/lumetra2.1.gz" > "$work/man" 2> "$work/man-warnings" ||
    fail "man cannot read the manual page"
[ ! -s "$work/man-warnings" ] || { cat "$work/man-warnings"; fail "man warns of the manual page"; }
grep -q "File > Open" "$work/man" || fail "the manual page does not render"
runs_offscreen "$tree/usr/bin/lumetra2"
echo "package: $(basename "$deb"), $(du -k "$deb" | cut -f1) KiB; Depends: $(dpkg-deb -f "$deb" Depends)"

if [ "$(id -u)" -ne 0 ]; then
    echo "package: not root, so not installed for real"
    exit 0
fi
if dpkg-query -W -f='${Status}' lumetra2 2>/dev/null | grep -q "ok installed"; then
    echo "package: a lumetra2 package is installed already; left alone, not installed for real"
    exit 0
fi
apt_get() { DEBIAN_FRONTEND=noninteractive apt-get -y -qq -o DPkg::Lock::Timeout=900 "$@" > "$work/apt.log" 2>&1 ||
                { cat "$work/apt.log"; fail "apt-get $*"; }; }
trap 'apt-get -y -qq -o DPkg::Lock::Timeout=900 purge lumetra2 > /dev/null 2>&1; rm -rf "$work"' EXIT
apt_get install "$(realpath "$deb")"
[ -x /usr/bin/lumetra2 ] || fail "no /usr/bin/lumetra2 once installed"
runs_offscreen /usr/bin/lumetra2
if [ -e /usr/share/man/man1/lumetra2.1.gz ]; then
    MANWIDTH=80 man lumetra2 2>&1 | grep -q "takes no arguments" || fail "man lumetra2 does not show the manual page"
elif grep -qs "^path-exclude=/usr/share/man" /etc/dpkg/dpkg.cfg.d/*; then
    echo "package: dpkg here leaves out manual pages (path-exclude), so man lumetra2 is not tried"
else
    fail "the manual page was not installed"
fi
apt_get purge lumetra2
[ ! -e /usr/bin/lumetra2 ] && [ ! -e /usr/share/lumetra2 ] || fail "files left after removal"
trap 'rm -rf "$work"' EXIT
echo "package: installed, ran offscreen and removed"
