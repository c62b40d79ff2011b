#!/usr/bin/env bash
# Installs every Debian package the builds, tests and benchmarks need; with
# --native only what the dev preset needs (no Windows cross compilers, no wine,
# no i386 architecture, no 32-bit or independent libraries).
# Safe to run again: packages already present are skipped by apt-get.
set -euo pipefail

# The dev preset: native g++, the unit and app tests with GoogleTest.
native=(cmake ninja-build g++ libgtest-dev googletest)

packages=(
  "${native[@]}" pkg-config libgmock-dev libbenchmark-dev
  g++-multilib qemu-user
  g++-mingw-w64-x86-64 g++-mingw-w64-i686 binutils-mingw-w64
  wine wine64 fonts-wine xvfb xauth xdotool imagemagick x11-apps
  libssl-dev libcrypto++-dev libbotan-2-dev librhash-dev rhash libgcrypt20-dev
  nettle-dev libsodium-dev libmhash-dev libxxhash-dev xxhash libmurmurhash-dev
  zlib1g-dev b3sum libisal-dev libdeflate-dev libhighwayhash-dev librust-blake3-dev
  wine32:i386
)
case "${1:-}" in
  --native) packages=("${native[@]}") ;;
  "") ;;
  *)
    echo "usage: $0 [--native]" >&2
    exit 2
    ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
# wine32 comes from the i386 architecture.
if [[ " ${packages[*]} " == *":i386 "* ]]; then
  $SUDO dpkg --add-architecture i386
fi
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${packages[@]}" >/dev/null
