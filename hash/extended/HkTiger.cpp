/*
 * Compiles TTigerFamily once for Tiger's traits, which the header declares extern.
 */
#include "hash/extended/HkTiger.h"

template class TTigerFamily<hktiger::Traits>;
