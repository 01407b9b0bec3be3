#!/usr/bin/env bash
# Builds the libraries the Windows programs need and Debian ships no MinGW
# build of: Qt Base (shared DLLs), libpng, zlib and libsodium (static), each from
# Debian's own source packages, cross-compiled with mingw-w64 (posix flavour).
# The results live in a cache outside the work tree, keyed by the versions
# and this recipe, and are reused when present:
#   ${ZENOD_WINDOWS_CACHE:-~/.cache/zenod}/qt-<version>-mingw-<hash>
#   ${ZENOD_WINDOWS_CACHE:-~/.cache/zenod}/deps-mingw-<hash>   (libpng, zlib, libsodium)
# Prints the two prefixes on its last two lines: "qt=<dir>" and "deps=<dir>".
# The first Qt build takes about 10 minutes on two cores.
set -euo pipefail
cache=${ZENOD_WINDOWS_CACHE:-$HOME/.cache/zenod}
mkdir -p "$cache"

sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)

qt_version=6.4.2
qt_flags=(-DCMAKE_BUILD_TYPE=Release -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF
  -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_concurrent=OFF
  -DFEATURE_tabletevent=OFF -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF
  -DFEATURE_system_freetype=OFF -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_pcre2=OFF
  -DFEATURE_system_jpeg=OFF
  # Only what the Windows programs load: Core, Gui, Widgets, the windows
  # platform and style plugins. Xml, PrintSupport, Test and the GIF, ICO and
  # JPEG readers are never used there.
  -DFEATURE_xml=OFF -DFEATURE_printsupport=OFF -DFEATURE_testlib=OFF
  -DFEATURE_gif=OFF -DFEATURE_ico=OFF -DFEATURE_jpeg=OFF -DFEATURE_imageformatplugin=OFF)
# The toolchain of these builds: the posix flavour with the shared MinGW
# runtime (Qt's DLLs need it anyway). Kept in the cache, because Qt's
# qt.toolchain.cmake loads it again by path when the programs are built.
toolchain_text='set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)'
recipe_hash=$( { printf '%s\n' "${qt_flags[@]}"; echo "$toolchain_text"; } | sha256sum | cut -c1-12)
toolchain="$cache/toolchain-mingw-$recipe_hash.cmake"
[ -f "$toolchain" ] || echo "$toolchain_text" >"$toolchain"
deps_hash=$( { sed -n '/^# deps recipe/,/^# end deps recipe/p' "$0"; echo "$recipe_hash"; } | sha256sum | cut -c1-12)
qt_prefix="$cache/qt-$qt_version-mingw-$recipe_hash"
deps_prefix="$cache/deps-mingw-$deps_hash"
src_dir="$cache/src"

# Debian's source packages, verified by apt like any package: a deb-src
# entry for the same suites and keyring as the binary packages.
fetch_source() {   # package version -> the orig tarball's path on stdout
  local package=$1 version=$2
  mkdir -p "$src_dir"
  local upstream=${version#*:}; upstream=${upstream%-*}
  local tarball
  tarball=$(ls "$src_dir/${package}_${upstream}".orig.tar.* 2>/dev/null | head -1 || true)
  if [ -z "$tarball" ]; then
    if ! grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ && ! grep -qs '^deb-src' /etc/apt/sources.list; then
      sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources \
        | "${sudo_cmd[@]}" tee /etc/apt/sources.list.d/zenod-deb-src.sources >/dev/null
      "${sudo_cmd[@]}" apt-get update -qq
    fi
    # The version the Linux build uses, or else the newest of the same
    # upstream release (a security update may have replaced the exact one).
    (cd "$src_dir" && apt-get source --download-only -qq "$package=$version" >&2 2>/dev/null) ||
      (cd "$src_dir" && apt-get source --download-only -qq "$package" >&2)
    tarball=$(ls "$src_dir/${package}_${upstream}".orig.tar.* 2>/dev/null | head -1 || true)
    [ -n "$tarball" ] || { echo "windows-deps: no $package $upstream source from apt" >&2; exit 1; }
  fi
  echo "$tarball"
}

source_version() {  # the version of the source package a binary package was built from
  local v
  v=$(dpkg-query -W -f='${source:Version}' "$1" 2>/dev/null || true)
  [ -n "$v" ] || v=$(apt-cache policy "$1" | sed -n 's/^ *Candidate: //p')
  echo "$v"
}

jobs=$(nproc)

# deps recipe: zlib, libpng and libsodium as static libraries
if [ ! -f "$deps_prefix/.complete" ]; then
  work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
  rm -rf "$deps_prefix"
  zlib_tar=$(fetch_source zlib "$(source_version zlib1g)")
  png_tar=$(fetch_source libpng1.6 "$(source_version libpng16-16)")
  mkdir -p "$work/zlib" "$work/png"
  tar -xf "$zlib_tar" -C "$work/zlib" --strip-components=1
  tar -xf "$png_tar" -C "$work/png" --strip-components=1
  cmake -S "$work/zlib" -B "$work/zlib-build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$deps_prefix" >/dev/null
  cmake --build "$work/zlib-build" -j "$jobs" --target zlibstatic >/dev/null
  mkdir -p "$deps_prefix/lib" "$deps_prefix/include"
  cp "$work/zlib-build"/libzlibstatic.a "$deps_prefix/lib/libz.a"
  cp "$work/zlib/zlib.h" "$work/zlib-build/zconf.h" "$deps_prefix/include/"
  cmake -S "$work/png" -B "$work/png-build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$deps_prefix" -DPNG_SHARED=OFF \
    -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF -DPNG_TOOLS=OFF \
    -DZLIB_LIBRARY="$deps_prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$deps_prefix/include" >/dev/null
  cmake --build "$work/png-build" -j "$jobs" >/dev/null
  cmake --install "$work/png-build" >/dev/null
  # libsodium: Debian's orig tarball is the release tag without a configure
  # script (autoreconf makes it), and Debian's own patches go on top of it.
  sodium_version=$(source_version libsodium23)
  sodium_tar=$(fetch_source libsodium "$sodium_version")
  mkdir -p "$work/sodium"
  tar -xf "$sodium_tar" -C "$work/sodium" --strip-components=1
  sodium_debian=$(ls "$src_dir"/libsodium_"${sodium_version%-*}"-*.debian.tar.* 2>/dev/null | sort -V | tail -1 || true)
  if [ -n "$sodium_debian" ]; then
    tar -xf "$sodium_debian" -C "$work/sodium"
    if [ -f "$work/sodium/debian/patches/series" ]; then
      sed -e 's/#.*//' -e '/^[[:space:]]*$/d' "$work/sodium/debian/patches/series" | while read -r sodium_patch _; do
        patch -d "$work/sodium" -p1 -s <"$work/sodium/debian/patches/$sodium_patch"
      done
    fi
  fi
  if ! (cd "$work/sodium" && autoreconf -fi &&
    ./configure --host=x86_64-w64-mingw32 --prefix="$deps_prefix" --disable-shared --enable-static \
      --disable-dependency-tracking CC=x86_64-w64-mingw32-gcc-posix &&
    nice make -j "$jobs" && make install) >"$work/sodium.log" 2>&1; then
    tail -n 30 "$work/sodium.log" >&2
    echo "windows-deps: libsodium did not build" >&2
    exit 1
  fi
  touch "$deps_prefix/.complete"
  rm -rf "$work"; trap - EXIT
fi
# end deps recipe

if [ ! -f "$qt_prefix/.complete" ]; then
  echo "Building Qt Base $qt_version for Windows into $qt_prefix (about 10 minutes on two cores)" >&2
  work="$cache/qt-build-$recipe_hash"
  qt_tar=$(fetch_source qt6-base "$(source_version qt6-base-dev)")
  if [ ! -d "$work/src" ]; then
    rm -rf "$work"; mkdir -p "$work/src"
    tar -xf "$qt_tar" -C "$work/src" --strip-components=1
  fi
  cmake -S "$work/src" -B "$work/build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DQt6HostInfo_DIR=/usr/lib/x86_64-linux-gnu/cmake/Qt6HostInfo \
    -DCMAKE_INSTALL_PREFIX="$qt_prefix" "${qt_flags[@]}" >"$work/configure.log"
  nice cmake --build "$work/build" -j "$jobs" >"$work/build.log"
  cmake --install "$work/build" >/dev/null
  touch "$qt_prefix/.complete"
  rm -rf "$work"
fi

echo "qt=$qt_prefix"
echo "deps=$deps_prefix"
