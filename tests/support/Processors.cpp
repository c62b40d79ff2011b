/*
 * Narrows the process (Windows) or the calling thread (Linux) to the lowest-numbered processor in
 * its current mask, and restores the saved mask on destruction. The mask is kept as raw bytes in
 * saved_, so the header needs no system types. narrowed_ tells the destructor whether there is
 * anything to restore.
 */
#include "support/Processors.h"

#include <cstring>

#ifdef _WIN32
#include <windows.h>

ScopedOneProcessor::ScopedOneProcessor()
{
    DWORD_PTR process = 0;
    DWORD_PTR system = 0;
    // Nothing is narrowed when the mask cannot be read or is empty.
    if (!GetProcessAffinityMask(GetCurrentProcess(), &process, &system) || process == 0)
        return;
    std::memcpy(saved_, &process, sizeof process);
    // process & (~process + 1) keeps only the lowest set bit: for mask 1100, ~mask + 1 ends in
    // 0100, giving processor 2.
    narrowed_ = SetProcessAffinityMask(GetCurrentProcess(), process & (~process + 1)) != 0;
}

ScopedOneProcessor::~ScopedOneProcessor()
{
    if (!narrowed_)
        return;
    DWORD_PTR process = 0;
    std::memcpy(&process, saved_, sizeof process);
    SetProcessAffinityMask(GetCurrentProcess(), process);
}

#else
#include <sched.h>

// saved_ holds 128 bytes, so the copy relies on cpu_set_t having exactly that size.
static_assert(sizeof(cpu_set_t) == 128, "the saved mask holds one cpu_set_t");

ScopedOneProcessor::ScopedOneProcessor()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0)
        return;
    std::memcpy(saved_, &set, sizeof set);
    // The first set bit found is the lowest-numbered usable processor. The loop returns after a
    // single attempt to narrow to it.
    for (int32_t cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (CPU_ISSET(cpu, &set)) {
            cpu_set_t one;
            CPU_ZERO(&one);
            CPU_SET(cpu, &one);
            narrowed_ = sched_setaffinity(0, sizeof one, &one) == 0;
            return;
        }
    }
}

ScopedOneProcessor::~ScopedOneProcessor()
{
    if (!narrowed_)
        return;
    cpu_set_t set;
    std::memcpy(&set, saved_, sizeof set);
    sched_setaffinity(0, sizeof set, &set);
}
#endif
