// Base64 with the standard alphabet and "=" padding, no line breaks.
#pragma once

#include "platform/DynArray.h"

#include <string>

std::string EncodeBase64(const TBytes& data);
