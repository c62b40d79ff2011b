/*
 * Derives the argument count and the arguments from CommandLineArguments, whose entry 0 is the
 * program itself.
 */
#include "platform/Environment.h"

int32_t ParamCount()
{
    const size_t count = CommandLineArguments().size();
    // An empty list gives 0, not a wrapped size.
    return count == 0 ? 0 : static_cast<int32_t>(count - 1);
}

std::string ParamStr(int32_t index)
{
    const std::vector<std::string> arguments = CommandLineArguments();
    if (index < 0 || static_cast<size_t>(index) >= arguments.size())
        return std::string();
    return arguments[static_cast<size_t>(index)];
}
