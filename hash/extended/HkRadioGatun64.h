// RadioGatun[64]: 64-bit words, 24-byte blocks, a 256-bit digest.
#pragma once

#include "hash/extended/HkRadioGatun.h"

class TRadioGatun64 final : public TRadioGatunOn<TRadioGatun64, uint64_t> {};
