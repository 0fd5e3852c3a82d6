/*
 * Maps the Windows console calls onto the C streams for standard output and standard error, and
 * debugger text onto standard error or nowhere. StreamOf turns a pseudo-handle into its stream,
 * and writing or colouring through any other handle fails. Capture sinks take precedence over the
 * streams, but the console sink receives standard output only. The sinks are borrowed pointers, so
 * a string must stay alive until its capture is cleared.
 */
#include "platform/win32/system/output/Console.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

// Standard handles are pseudo-handles that no kernel object handle can equal.
HANDLE const kStdInput  = reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-10));
HANDLE const kStdOutput = reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-11));
HANDLE const kStdError  = reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-12));

// One attribute shared by both output streams; it is updated even when no colour sequence is
// written.
WORD         g_attribute     = 7;
std::string* g_consoleSink   = nullptr;
std::string* g_debugSink     = nullptr;

std::FILE* StreamOf(HANDLE console)
{
    if (console == kStdOutput) return stdout;
    if (console == kStdError)  return stderr;
    // The input handle ends here too, so it cannot be written to or coloured.
    return nullptr;
}

// ANSI foreground for a console attribute: Windows orders the colour bits blue, green, red;
// ANSI orders them red, green, blue.
void WriteAnsiColour(std::FILE* out, WORD attribute)
{
    const int windows = attribute & 7;
    // Swaps the blue and red bits and keeps green. Attribute 14 has intensity, red and green set:
    // its low bits 6 become 3, and the sequence is 1;33, bold yellow.
    const int ansi = ((windows & 1) << 2) | (windows & 2) | ((windows & 4) >> 2);
    // The default attribute resets everything instead of selecting white, so the terminal returns
    // to its own colours.
    if (attribute == 7)
        std::fputs("\x1b[0m", out);
    else
        std::fprintf(out, "\x1b[%d;%dm", (attribute & FOREGROUND_INTENSITY) ? 1 : 22, 30 + ansi);
}

} // namespace

HANDLE GetStdHandle(DWORD which)
{
    switch (which) {
    case STD_INPUT_HANDLE:  return kStdInput;
    case STD_OUTPUT_HANDLE: return kStdOutput;
    case STD_ERROR_HANDLE:  return kStdError;
    default:                return INVALID_HANDLE_VALUE;
    }
}

BOOL WriteConsoleA(HANDLE console, const void* text, DWORD count, DWORD* written, void*)
{
    std::FILE* out = StreamOf(console);
    if (!out)
        return FALSE;
    if (g_consoleSink && console == kStdOutput)
        g_consoleSink->append(static_cast<const char*>(text), count);
    else
        std::fwrite(text, 1, count, out);
    if (written)
        *written = count;
    return TRUE;
}

BOOL SetConsoleTextAttribute(HANDLE console, WORD attribute)
{
    std::FILE* out = StreamOf(console);
    if (!out)
        return FALSE;
    g_attribute = attribute;
    if (g_consoleSink && console == kStdOutput) {
        g_consoleSink->append(1, '{').append(std::to_string(attribute)).push_back('}');
        return TRUE;
    }
    // Sends out text still in the buffer before the terminal check and the colour sequence.
    std::fflush(out);
    if (isatty(fileno(out)))
        WriteAnsiColour(out, attribute);
    return TRUE;
}

WORD GetConsoleTextAttribute(HANDLE) { return g_attribute; }

void OutputDebugStringA(const char* text)
{
    if (!text)
        return;
    if (g_debugSink) {
        *g_debugSink += text;
        return;
    }
    const char* mode = std::getenv("WIN32_DEBUG_OUTPUT");
    if (mode && std::strcmp(mode, "stderr") == 0)
        std::fputs(text, stderr);
}

void SetConsoleCapture(std::string* sink) { g_consoleSink = sink; }
void SetDebugOutputCapture(std::string* sink) { g_debugSink = sink; }
