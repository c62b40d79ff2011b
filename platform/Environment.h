// What the program learns from its process: arguments, its own folder,
// environment variables, the user's number format, a tick counter and the
// processors it may run on.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The command line split into arguments, the program's own name first.
std::vector<std::string> CommandLineArguments();

// The number of command-line arguments after the program's own name.
int32_t ParamCount();
// Argument `index` (1 to ParamCount; 0 is the program itself), UTF-8;
// empty when there is no such argument.
std::string ParamStr(int32_t index);

// The folder of the running executable, ending in the folder separator.
std::string ExecutableFolder();

// The value of an environment variable; empty when it is not set.
std::string GetEnvironmentText(const std::string& name);

// The decimal separator of the user's number format.
std::string UserDecimalSeparator();

// Milliseconds since some fixed moment (system start on Windows).
uint64_t TickCount64();

// How many processors this process may run on (its affinity, which
// `taskset` or a job object can narrow), not how many the machine has; at
// least 1.
int32_t UsableProcessorCount();
