// Narrows the processors this process may run on, for one scope.
#pragma once

#include <cstdint>

// Lets the process (on Linux the calling thread, whose mask the threads it
// starts inherit) run on its first usable processor only, and restores the
// mask it had at the end of the scope.
class ScopedOneProcessor {
public:
    ScopedOneProcessor();
    ~ScopedOneProcessor();
    ScopedOneProcessor(const ScopedOneProcessor&) = delete;
    ScopedOneProcessor& operator=(const ScopedOneProcessor&) = delete;

    // False where the system refused to narrow the mask.
    bool Narrowed() const { return narrowed_; }

private:
    bool narrowed_ = false;
    alignas(8) unsigned char saved_[128] = {}; // the system's mask as it was
};
