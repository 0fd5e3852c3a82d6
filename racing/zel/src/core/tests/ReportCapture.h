#pragma once
// Captures what the reports write to the console and the debugger output during a test.

#include "platform/win32/system/output/Console.h"

#include <string>

struct ReportCapture {
    std::string console;
    std::string debug;
    ReportCapture()
    {
        SetConsoleCapture(&console);
        SetDebugOutputCapture(&debug);
    }
    ~ReportCapture()
    {
        SetConsoleCapture(nullptr);
        SetDebugOutputCapture(nullptr);
    }
    void Clear()
    {
        console.clear();
        debug.clear();
    }
};
