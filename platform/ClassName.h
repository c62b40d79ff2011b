// The declared name of a class, as the type system knows it.
#pragma once

#include <string>
#include <typeinfo>

// The unqualified name of the dynamic type described by `type`, e.g. "TMD5".
std::string DemangledClassName(const std::type_info& type);
