#!/usr/bin/env bash
# Installs the Debian packages the project needs to build, test and run.
# Only what is missing is installed; safe to run again; quiet when nothing is to do.
set -euo pipefail

packages=(
  # toolchain and test tools
  g++ cmake ninja-build pkg-config git ccache
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev lld
  # libraries the engine calls
  zlib1g-dev libpng-dev libfreetype-dev libjpeg-dev libgif-dev libvorbisidec-dev
  libpcre3-dev libjson-c-dev libzip-dev libutf8proc-dev libbox2d-dev libcurl4-openssl-dev
  libmd-dev
  # the dialogs beyond message boxes
  libgtk-3-dev
  libsdl2-dev libgl-dev libegl-dev libgl1-mesa-dri
  # the test-tone Ogg encoder (a program of its own: it must not share a binary with Tremor)
  libvorbis-dev
  # demo data fonts and headless window tests
  fonts-dejavu-core xvfb
)

missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$package")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
[[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
