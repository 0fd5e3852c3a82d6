#pragma once
// Reports of the racing engine: one printf-style function per level of rising severity.
//
// A report is formatted once (at most 4095 characters, longer text is cut) and written to the
// debugger output without colours and, through the replaceable console writer, to the console
// with colour escapes. The output mask gates levels 0 to 4; fatal reports always appear, show a
// message box and end the process (exit code 1). Main thread only; no report allocates.

#include <cstdarg>
#include <cstdint>

enum coreLevel : int {
    coreLevelPrintf  = 0,
    coreLevelMessage = 1,
    coreLevelDisplay = 2,
    coreLevelWarning = 3,
    coreLevelError   = 4,
    coreLevelFatal   = 5,
};

#define CORE_PRINTF_FORMAT(f, a) __attribute__((format(printf, f, a)))

void corePrintf(const char* format, ...) CORE_PRINTF_FORMAT(1, 2);
void coreMessagef(const char* format, ...) CORE_PRINTF_FORMAT(1, 2);
void coreDisplayf(const char* format, ...) CORE_PRINTF_FORMAT(1, 2);
void coreWarningf(const char* format, ...) CORE_PRINTF_FORMAT(1, 2);
void coreErrorf(const char* format, ...) CORE_PRINTF_FORMAT(1, 2);
// Never return, except when a fatal report of the same kind is already in progress.
// A null format quits at once with exit code 0 and no output.
void coreFatalf(const char* format, ...) CORE_PRINTF_FORMAT(1, 2);
// As coreFatalf, but the process ends abnormally (abort), for broken heap structures.
void coreAbortf(const char* format, ...) CORE_PRINTF_FORMAT(1, 2);

// Replaces the output mask whole: bit 2 levels 0-2, bit 4 warnings, bit 8 errors (14 at start).
void     coreSetOutputMask(std::uint32_t mask);
std::uint32_t coreGetOutputMask();

void coreOutput(int level, const char* format, std::va_list args);

// The console writer receives each finished console line, colour escapes included.
using coreConsoleWriter = void (*)(const char* text);
void              coreConsoleWrite(const char* text);   // the default writer
void              coreSetConsoleWriter(coreConsoleWriter writer);
coreConsoleWriter coreGetConsoleWriter();
