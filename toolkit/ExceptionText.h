// The text the error box shows for an exception of any type.
#pragma once

#include <exception>
#include <string>

namespace tk {

// Our Exception: its Message(); any std::exception: what(); anything else:
// "Unknown error".
std::string ExceptionText(std::exception_ptr error);

} // namespace tk
