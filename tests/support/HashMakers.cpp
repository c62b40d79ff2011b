/*
 * Keeps one process-wide map from class name to maker: registrations from static initializers fill
 * it, while lookups and the name list read it. Because it is a std::map, names come out in sorted
 * order.
 */
#include "HashMakers.h"

#include <map>

namespace {
// A function-local static is built on first use, so a registration running during another file's
// static initialization still finds the map.
std::map<std::string, HashMaker>& Makers()
{
    static std::map<std::string, HashMaker> makers;
    return makers;
}
} // namespace

bool RegisterHashMaker(const std::string& name, HashMaker maker)
{
    // A second registration under the same name replaces the first. The true result is only a
    // value for the registering macro's static bool.
    Makers()[name] = std::move(maker);
    return true;
}

HashMaker FindHashMaker(const std::string& name)
{
    const auto found = Makers().find(name);
    return found == Makers().end() ? HashMaker{} : found->second;
}

std::vector<std::string> HashMakerNames()
{
    std::vector<std::string> names;
    for (const auto& [name, maker] : Makers())
        names.push_back(name);
    return names;
}
