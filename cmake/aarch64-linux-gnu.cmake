# SPDX-License-Identifier: GPL-3.0-or-later
# Cross-compiling for 64-bit ARM with Debian's cross compiler
# (g++-aarch64-linux-gnu), against the arm64 libraries installed beside the
# amd64 ones (dpkg --add-architecture arm64; qt6-base-dev:arm64 ...).  The
# programs run under qemu-user, which is also how the build lists the tests.
# Used by scripts/portable-check.sh.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64)

# Qt's build tools (moc) are the host's.
set(QT_HOST_PATH /usr)
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake)
