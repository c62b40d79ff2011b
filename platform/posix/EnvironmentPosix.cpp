/*
 * Gives the POSIX build facts about the process, read from /proc and the C library. Each function
 * stands alone and shares no state with the others.
 */
#include "platform/Environment.h"

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <sched.h>
#include <unistd.h>
#include <vector>

std::vector<std::string> CommandLineArguments()
{
    std::ifstream file("/proc/self/cmdline", std::ios::binary);
    // /proc/self/cmdline ends every argument with a NUL. The loop stops once start reaches the
    // end, so the final NUL adds no empty argument. A file that cannot be read gives no arguments.
    const std::string all((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::vector<std::string> arguments;
    size_t start = 0;
    while (start < all.size()) {
        const size_t end = all.find('\0', start);
        arguments.push_back(all.substr(start, end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return arguments;
}

std::string ExecutableFolder()
{
    std::string path(4096, '\0');
    const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size());
    // readlink writes no terminating NUL and returns -1 on failure; that failure resizes the path
    // to empty, so the function returns an empty folder. A link target of 4096 bytes or more comes
    // back cut short.
    path.resize(length > 0 ? static_cast<size_t>(length) : 0);
    const size_t cut = path.rfind('/');
    // The folder keeps its trailing slash.
    return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

std::string GetEnvironmentText(const std::string& name)
{
    const char* value = std::getenv(name.c_str());
    return value ? std::string(value) : std::string();
}

std::string UserDecimalSeparator() { return "."; }

uint64_t TickCount64()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // CLOCK_MONOTONIC does not move when the wall clock is changed. The value is whole seconds
    // times 1000 plus whole milliseconds.
    return static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u;
}

int32_t UsableProcessorCount()
{
    // The calling thread's mask: threads inherit it, so it is the process's
    // unless the caller narrowed its own thread.
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0)
        return 1;
    return CPU_COUNT(&set) > 0 ? CPU_COUNT(&set) : 1;
}
