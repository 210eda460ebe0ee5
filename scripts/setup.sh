#!/usr/bin/env bash
# Installs every Debian package the project needs. Quick when all is present.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config clang-format python3
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libcurl4-openssl-dev nlohmann-json3-dev libpugixml-dev libssl-dev
  libfontconfig-dev fonts-noto-cjk fonts-dejavu-core
  libegl1 libgles2 libgl1 libgl1-mesa-dri libegl-mesa0 libglapi-mesa
  libsecret-1-dev
  clang libclang-rt-14-dev
  python3-pil lame
  xvfb imagemagick
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
if ! $sudo apt-get install -y --no-install-recommends "${missing[@]}"; then
  $sudo apt-get update
  $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi
