// The BLAKE3 team's code as the benchmark's peer, built once per road: for
// each road a library with their assembly and one with their intrinsics C,
// each narrowed by the team's BLAKE3_NO_* switches to the instruction sets
// that the road allows (bench/CMakeLists.txt).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// Hashes `length` bytes fed in pieces of `piece` bytes; writes 32 bytes.
using Blake3PeerHash = void (*)(const uint8_t* data, size_t length, size_t piece, uint8_t* digest);

struct Blake3Peers {
    Blake3PeerHash assembly; // null where the assembly does not build (not x86-64)
    Blake3PeerHash c;
};

// The peers for a road of the benchmark: "avx512", "avx2" (and "avx2-no-sha"),
// "sse" or "portable"; an unknown name gives the portable ones.
Blake3Peers Blake3PeersForRoad(std::string_view road);

// The road that the usable processor features (HkCpuFeatures::Usable) make.
std::string_view Blake3RoadOfUsableFeatures();
