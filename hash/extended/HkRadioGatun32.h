// RadioGatun[32]: 32-bit words, 12-byte blocks, a 256-bit digest.
#pragma once

#include "hash/extended/HkRadioGatun.h"

class TRadioGatun32 final : public TRadioGatunOn<TRadioGatun32, uint32_t> {};
