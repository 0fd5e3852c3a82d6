/*
 * Formats texts into a stack buffer for the installed sink; a do-nothing default keeps the pointer
 * from being null.
 */
#include "rpg/core/files/LoadingProgressSink.h"

#include <cstdarg>
#include <cstdio>

namespace {

CLoadingProgressSink  g_DiscardingSink;
CLoadingProgressSink* g_pSink = &g_DiscardingSink;

}  // namespace

CLoadingProgressSink* SetLoadingProgressSink(CLoadingProgressSink* sink)
{
    CLoadingProgressSink* previous = g_pSink;
    g_pSink = sink ? sink : &g_DiscardingSink;
    return previous;
}

void LogLoadingText(const char* format, ...)
{
    char    text[512];
    va_list arguments;
    va_start(arguments, format);
    // Cuts at 511 characters, leaving room for the terminator.
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    g_pSink->AddText(text);
}
