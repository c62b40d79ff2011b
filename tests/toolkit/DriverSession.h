// Runs the GUI driver on a script while this process keeps handling its
// window messages, so that the driver can work the test's own forms.
#pragma once

#include "platform/win/WinApi.h"
#include "toolkit/Handles.h"

#include <cstdint>
#include <string>

struct TDriverResult {
    int32_t exitCode = -1;
    std::string output; // UTF-8, line ends "\n"
    std::string errors;
};

class TDriverSession {
public:
    // Starts the driver with `script` (one command a line) on its input.
    explicit TDriverSession(const std::string& script);
    ~TDriverSession();
    TDriverSession(const TDriverSession&) = delete;
    TDriverSession& operator=(const TDriverSession&) = delete;

    // Handles messages until the driver ends, then gives what it printed.
    TDriverResult Finish();

private:
    std::wstring folder_;
    tk::TKernelHandle process_;
    tk::TKernelHandle finished_;
    tk::TKernelHandle watcher_;
    HANDLE watch_[3] = {}; // the driver, finished_, this thread's id: for the watcher
};

// Start and Finish in one.
TDriverResult RunDriver(const std::string& script);
