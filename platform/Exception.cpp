#include "platform/Exception.h"

// Out of line so that the class has one home for its vtable.
Exception::~Exception() = default;
