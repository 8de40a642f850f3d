#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need, when
# they are missing (as root, or through sudo).
#   scripts/deps.sh             what the build, the program and the tests need
#   scripts/deps.sh fuzz        those and the fuzzers' compiler (clang, libFuzzer)
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config git clang-format
  qt6-base-dev libpng-dev libjpeg62-turbo-dev libtiff-dev zlib1g-dev
  libzip-dev libexpat1-dev
  libavcodec-dev libavformat-dev libswscale-dev libavutil-dev libwebp-dev
  libgtest-dev libbenchmark-dev libmypaint-dev desktop-file-utils dpkg-dev file
  xvfb xauth xdotool imagemagick x11-utils fonts-dejavu-core zip unzip
  libxtst-dev qt6-translations-l10n
)
if [ "${1:-}" = fuzz ]; then packages+=(clang libclang-rt-14-dev); fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  sudo=()
elif command -v sudo >/dev/null 2>&1; then
  sudo=(sudo)
else
  echo "These packages are missing and neither root nor sudo is available: ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -q
"${sudo[@]}" apt-get -o DPkg::Lock::Timeout=300 install -y -q --no-install-recommends "${missing[@]}"
