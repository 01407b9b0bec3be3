# Shared by scripts/run and scripts/test.
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# The compiler cache lives beside the Windows libraries, outside the work
# tree, so that a fresh clone (as CI makes one) builds from it: paths are
# taken relative to the clone's root, so any clone's objects match.
cache_root=${ZENOD_WINDOWS_CACHE:-$HOME/.cache/zenod}
export CCACHE_DIR="$cache_root/ccache" CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
build_dir="$root/build"

configure_and_build() {
  cmake -S "$root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZENOD_WERROR=ON "$@" >/dev/null
  cmake --build "$build_dir" -j "$(nproc)"
}

# The user manual alone from the Linux build, configured when it is not yet
# (scripts/package-windows: the Windows folder takes the manual's HTML from it).
build_linux_manual() {
  [ -f "$build_dir/CMakeCache.txt" ] ||
    cmake -S "$root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZENOD_WERROR=ON \
      -DZENOD_BUILD_TESTS=OFF -DZENOD_BUILD_BENCHMARKS=OFF >/dev/null
  cmake --build "$build_dir" -j "$(nproc)" --target manual
}

# The Windows build (Qt for MinGW from the cache, scripts/windows-deps.sh):
# every Windows program in build-windows/, bundled with its DLLs in
# build-windows/package/ with the setup program and the portable zip.
windows_build_dir="$root/build-windows"
wine=/usr/lib/wine/wine64

build_windows() {
  local deps qt_prefix deps_prefix
  deps=$(bash "$root/scripts/windows-deps.sh")
  qt_prefix=$(sed -n 's/^qt=//p' <<<"$deps")
  deps_prefix=$(sed -n 's/^deps=//p' <<<"$deps")
  local toolchain="$qt_prefix/lib/cmake/Qt6/qt.toolchain.cmake"
  # A folder configured with another toolchain (the Qt-free build of before,
  # or another Qt) is made anew.
  if [ -f "$windows_build_dir/CMakeCache.txt" ] &&
     ! grep -qF "CMAKE_TOOLCHAIN_FILE:FILEPATH=$toolchain" "$windows_build_dir/CMakeCache.txt"; then
    rm -rf "$windows_build_dir"
  fi
  cmake -S "$root" -B "$windows_build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_CROSSCOMPILING_EMULATOR="$wine" \
    -DPNG_LIBRARY="$deps_prefix/lib/libpng16.a" -DPNG_PNG_INCLUDE_DIR="$deps_prefix/include" \
    -DZLIB_LIBRARY="$deps_prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$deps_prefix/include" \
    -DSODIUM_LIBRARY="$deps_prefix/lib/libsodium.a" -DSODIUM_INCLUDE_DIR="$deps_prefix/include" \
    -DZENOD_QT_WINDOWS_PREFIX="$qt_prefix" -DZENOD_LINUX_BUILD_DIR="$build_dir" \
    -DZENOD_BUILD_BENCHMARKS=OFF -DZENOD_WERROR=ON "$@" >/dev/null
  cmake --build "$windows_build_dir" -j "$(nproc)"
  package_windows "$qt_prefix"
}

package_windows() {
  local qt_prefix=$1
  local version
  version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$windows_build_dir/CMakeCache.txt")
  local package="$windows_build_dir/package"
  local name="zenod-configurator-$version"
  # The user manual is built by the Linux build (Sphinx, and the pictures the
  # Linux configurator makes); the Windows folder takes its HTML.
  local linux_build manual
  linux_build=$(sed -n 's/^ZENOD_LINUX_BUILD_DIR:[A-Z]*=//p' "$windows_build_dir/CMakeCache.txt")
  manual="${linux_build:-$build_dir}/docs/manual/html"
  [ -f "$manual/index.html" ] ||
    { echo "package_windows: no user manual at $manual (build the Linux target manual first)" >&2; return 1; }
  local bundle="$package/$name"
  rm -rf "$package"
  mkdir -p "$package"
  local qm=/usr/share/qt6/translations/qtbase_ru.qm
  [ -f "$qm" ] || { echo "package_windows: $qm is missing (qt6-translations-l10n)" >&2; return 1; }
  python3 "$root/packaging/windows/bundle.py" make "$bundle" \
    --exe "$windows_build_dir/src/shell/zenod-configurator.exe" \
    --exe "$windows_build_dir/src/cli/zenod-cli.exe" \
    --exe "$windows_build_dir/src/portlist/zenod-portlist.exe" \
    --plugin-root "$qt_prefix/plugins" --plugin platforms/qwindows.dll --plugin platforms/qoffscreen.dll \
    --plugin styles/qwindowsvistastyle.dll \
    --search "$qt_prefix/bin" --search /usr/lib/gcc/x86_64-w64-mingw32/12-posix \
    --search /usr/x86_64-w64-mingw32/lib \
    --file "$qm=translations/qtbase_ru.qm" \
    --file "$root/examples/crossroads.ptm=examples/crossroads.ptm" \
    --file "$root/examples/crossroads.safety.json=examples/crossroads.safety.json" \
    --file "$root/examples/crossroads.traffic.json=examples/crossroads.traffic.json" \
    --file "$(sed -n 's/^ZENOD_LAYOUT_FONT_LICENSE:[A-Z]*=//p' "$windows_build_dir/CMakeCache.txt")=LiberationSans-LICENSE.txt" \
    --file "$windows_build_dir/packaging/zenod-configurator.ico=zenod-configurator.ico" \
    --dir "$manual=manual"
  python3 "$root/packaging/windows/bundle.py" check "$bundle"
  (cd "$package" && cmake -E tar cf "$name-windows.zip" --format=zip "$name")
  # The installer's file lists: what it copies, and what its uninstaller removes.
  local files="$package/files.nsh" unfiles="$package/unfiles.nsh"
  python3 "$root/packaging/windows/bundle.py" nsis "$bundle" "$files" "$unfiles"
  local publisher site
  publisher=$(sed -n 's/^ZENOD_COMPANY_NAME:[A-Z]*=//p' "$windows_build_dir/CMakeCache.txt")
  site=$(sed -n 's/^ZENOD_SITE_URL:[A-Z]*=//p' "$windows_build_dir/CMakeCache.txt")
  makensis -V2 -DVERSION="$version" -DBUNDLE="$bundle" -DFILES="$files" -DUNFILES="$unfiles" \
    -DPUBLISHER="${publisher:-Зенод}" -DHELPLINK="$site" \
    -DOUTFILE="$package/$name-setup.exe" "$root/packaging/windows/installer.nsi"
  rm -f "$files" "$unfiles"
}
