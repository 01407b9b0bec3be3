#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when missing.
set -euo pipefail

packages=(g++ cmake ninja-build ccache pkg-config libgtest-dev libgmock-dev libbenchmark-dev
          libpng-dev zlib1g-dev libsodium-dev qt6-base-dev qt6-serialport-dev qt6-svg-dev libxkbcommon-dev
          fonts-liberation fonts-liberation2 clang-14 libclang-rt-14-dev xvfb xauth python3 poppler-utils
          qt6-translations-l10n desktop-file-utils libxml2-utils shared-mime-info
          g++-mingw-w64-x86-64-posix wine64 nsis xdotool dpkg-dev autoconf automake libtool nlohmann-json3-dev
          python3-sphinx
          # SUMO, the traffic microsimulator the tests run (netconvert, sumo;
          # its Python tools read the signal-group CSV)
          sumo sumo-tools)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
