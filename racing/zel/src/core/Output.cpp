/*
 * Sends formatted reports to the debugger and to a replaceable console writer. The ordinary report
 * functions test the mask before they call coreOutput, while the fatal ones call it directly and
 * then end the process. coreOutput builds a plain line and a coloured one from the same message,
 * using one style table. The default writer turns the colour escapes into console attributes.
 */
#include "racing/zel/src/core/Output.h"

#include "platform/win32/system/output/Console.h"
#include "platform/win32/system/processes/Process.h"
#include "platform/win32/ui/MessageBox.h"

#include <algorithm>
#include <cfenv>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kBufferSize = 4096;

struct LevelStyle {
    std::uint32_t maskBit;   // 0: always on
    const char*   prefix;
    const char*   suffix;
};

// The colour escape at the front of a prefix is always five characters ("\x1b[33m").
constexpr int kEscapeLength = 5;

// Indexed by coreLevel, so the order must match that enum.
const LevelStyle kLevels[] = {
    {2, "", ""},
    {2, "", "\x1b[0m\n"},
    {2, "", "\x1b[0m\n"},
    {4, "\x1b[33mWarning: ", "\x1b[0m\n"},
    {8, "\x1b[31mError: ", "\x1b[0m\n"},
    {0, "\x1b[31mFatal Error: ", "\x1b[0m\n"},
};

std::uint32_t     g_outputMask    = 14;
coreConsoleWriter g_consoleWriter = coreConsoleWrite;
bool              g_fatalActive   = false;
bool              g_abortActive   = false;

const char* PlainPrefix(const char* prefix)
{
    // "\x1b[31mError: " becomes "Error: "; an empty prefix is returned as it is.
    return prefix[0] == '\x1b' ? prefix + kEscapeLength : prefix;
}

// prefix + message + suffix into a line buffer; a message too long for it is cut so that the
// suffix (the colour reset and line end) still fits.
void JoinCut(char (&line)[kBufferSize], const char* prefix, const char* message, const char* suffix)
{
    const std::size_t prefixLength = std::strlen(prefix);
    const std::size_t suffixLength = std::strlen(suffix);
    // One byte is kept for the terminator. A coloured warning has a 14-character prefix and a
    // 5-character suffix, which leaves 4095 - 14 - 5 = 4076 for the message.
    const std::size_t room = kBufferSize - 1 - prefixLength - suffixLength;
    const std::size_t messageLength = std::min(std::strlen(message), room);
    std::memcpy(line, prefix, prefixLength);
    std::memcpy(line + prefixLength, message, messageLength);
    // The extra byte copies the suffix's terminator, which ends the line.
    std::memcpy(line + prefixLength + messageLength, suffix, suffixLength + 1);
}

bool Enabled(int level)
{
    // Meant for the masked levels only: the fatal entry has no mask bit and would answer false
    // here.
    return (g_outputMask & kLevels[level].maskBit) != 0;
}

// Clears a fatal-in-progress flag only when a test intercepts the exit and unwinds through
// the report; a real exit never comes back here, so the flag stays set for exit handlers.
struct FatalFlagScope {
    bool& flag;
    explicit FatalFlagScope(bool& f) : flag(f) { flag = true; }
    ~FatalFlagScope() { flag = false; }
};

WORD ConsoleAttributeFor(unsigned number, bool* known)
{
    *known = true;
    switch (number) {
    case 0:  return 7;
    case 31: return 12;
    case 32: return 10;
    case 33: return 14;
    case 34:
    case 38: return 9;
    case 35: return 13;
    case 36: return 11;
    case 37: return 15;
    default: *known = false; return 0;
    }
}

} // namespace

// Returns from the enclosing function before any formatting when the level is off. That function
// must name its parameter `format`.
#define CORE_REPORT(level)                       \
    if (!Enabled(level))                         \
        return;                                  \
    std::va_list args;                           \
    va_start(args, format);                      \
    coreOutput(level, format, args);             \
    va_end(args)

void corePrintf(const char* format, ...)   { CORE_REPORT(coreLevelPrintf); }
void coreMessagef(const char* format, ...) { CORE_REPORT(coreLevelMessage); }
void coreDisplayf(const char* format, ...) { CORE_REPORT(coreLevelDisplay); }
void coreWarningf(const char* format, ...) { CORE_REPORT(coreLevelWarning); }
void coreErrorf(const char* format, ...)   { CORE_REPORT(coreLevelError); }

#undef CORE_REPORT

void coreFatalf(const char* format, ...)
{
    if (!format)
        ExitProcess(0);
    // The message box runs a message loop, so other code can report a fatal error while the first
    // is still showing; that second call returns to its caller.
    if (g_fatalActive)
        return;
    FatalFlagScope scope(g_fatalActive);
    std::va_list args;
    va_start(args, format);
    coreOutput(coreLevelFatal, format, args);
    va_end(args);
    ExitProcess(1);
}

void coreAbortf(const char* format, ...)
{
    if (!format)
        ExitProcess(0);
    if (g_abortActive)
        return;
    // Set for good: nothing clears it, as abort does not return.
    g_abortActive = true;
    std::va_list args;
    va_start(args, format);
    coreOutput(coreLevelFatal, format, args);
    va_end(args);
    // abort need not flush open C streams, so buffered output is written first.
    std::fflush(nullptr);
    std::abort();
}

void coreSetOutputMask(std::uint32_t mask) { g_outputMask = mask; }
std::uint32_t coreGetOutputMask() { return g_outputMask; }

void coreOutput(int level, const char* format, std::va_list args)
{
    // An unknown level is shown as an error, which also keeps the table index in range.
    if (level < coreLevelPrintf || level > coreLevelFatal)
        level = coreLevelError;
    const LevelStyle& style = kLevels[level];

    char message[kBufferSize];
    std::vsnprintf(message, sizeof message, format, args);

    std::fenv_t floatingPoint;
    // The message box and the console writer may change the rounding mode or exception flags; the
    // caller gets back the state that held after formatting.
    std::fegetenv(&floatingPoint);

    if (level == coreLevelFatal)
        MessageBoxA(nullptr, message, PlainPrefix(style.prefix), MB_OK | MB_ICONERROR);

    char line[kBufferSize];
    // Plain printf output gets no line end, so a caller can build a line from several calls.
    JoinCut(line, PlainPrefix(style.prefix), message, level == coreLevelPrintf ? "" : "\n");
    OutputDebugStringA(line);

    JoinCut(line, style.prefix, message, style.suffix);
    g_consoleWriter(line);

    std::fesetenv(&floatingPoint);
}

void coreConsoleWrite(const char* text)
{
    HANDLE console = GetStdHandle(STD_OUTPUT_HANDLE);
    // 0 is plain text, 1 follows the escape character, 2 is inside the number after '['.
    int state = 0;
    unsigned number = 0;
    const char* run = text;   // unwritten plain characters start here
    auto flushRun = [&](const char* end) {
        if (end > run)
            WriteConsoleA(console, run, static_cast<DWORD>(end - run), nullptr, nullptr);
    };
    for (const char* p = text; *p; ++p) {
        const char c = *p;
        switch (state) {
        case 0:
            if (c == '\x1b') {
                // Text before the escape must go out first, while the old colour is still set.
                flushRun(p);
                state = 1;
            }
            break;
        case 1:
            if (c == '[') {
                state = 2;
                number = 0;
            } else {
                // Not a colour escape: the escape character and this one are both dropped.
                state = 0;
                run = p + 1;
            }
            break;
        default:
            if (c != 'm') {
                // Builds the number digit by digit: "33" gives 3, then 33, which maps to attribute
                // 14.
                number = number * 10 + static_cast<unsigned>(c - '0');
                break;
            }
            bool known = false;
            const WORD attribute = ConsoleAttributeFor(number, &known);
            // An unknown number leaves the colour as it was, and its escape is still swallowed.
            if (known)
                SetConsoleTextAttribute(console, attribute);
            state = 0;
            run = p + 1;
            break;
        }
        // Moves the run past escape characters so that they are never printed.
        if (state != 0)
            run = p + 1;
    }
    // Writes the text after the last escape; an escape cut off by the end of the string prints
    // nothing.
    if (state == 0)
        flushRun(text + std::strlen(text));
}

// A null writer restores the default one.
void coreSetConsoleWriter(coreConsoleWriter writer) { g_consoleWriter = writer ? writer : coreConsoleWrite; }
coreConsoleWriter coreGetConsoleWriter() { return g_consoleWriter; }
