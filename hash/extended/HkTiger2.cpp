/*
 * Compiles TTigerFamily once for Tiger2's traits, whose padding starts with 0x80.
 */
#include "hash/extended/HkTiger2.h"

template class TTigerFamily<hktiger2::Traits>;
