#!/usr/bin/env bash
# Installs every Debian package the builds, tests and benchmarks need.
# Safe to run again: packages already present are skipped by apt-get.
set -euo pipefail

packages=(
  cmake ninja-build g++ g++-multilib qemu-user pkg-config
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  g++-mingw-w64-x86-64 g++-mingw-w64-i686 binutils-mingw-w64
  wine wine64 fonts-wine xvfb xauth xdotool imagemagick x11-apps
  libssl-dev libcrypto++-dev libbotan-2-dev librhash-dev rhash libgcrypt20-dev
  nettle-dev libsodium-dev libmhash-dev libxxhash-dev xxhash libmurmurhash-dev
  zlib1g-dev b3sum libisal-dev libdeflate-dev libhighwayhash-dev librust-blake3-dev
)

missing=()
for p in "${packages[@]}" wine32:i386; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO dpkg --add-architecture i386
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${packages[@]}" wine32:i386 >/dev/null
