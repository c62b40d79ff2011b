/*
 * Turns the compiler's mangled type name into a readable one with the C++ ABI demangler, falling
 * back to the raw name when demangling fails.
 */
#include "platform/ClassName.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

std::string DemangledClassName(const std::type_info& type)
{
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    std::string name = (status == 0 && demangled) ? demangled.get() : type.name();
    // Keep the class's own name: drop namespaces and enclosing classes.
    const auto lastScope = name.rfind("::");
    // A template name is left whole, because its last "::" may lie inside the argument list.
    if (lastScope != std::string::npos && name.find('<') == std::string::npos)
        name.erase(0, lastScope + 2);
    return name;
}
