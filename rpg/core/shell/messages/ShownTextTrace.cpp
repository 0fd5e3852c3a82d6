/*
 * Joins the parts into one line for a single output call; null becomes empty text.
 */
#include "rpg/core/shell/messages/ShownTextTrace.h"

#include "platform/win32/system/output/Console.h"

#include <string>

void TraceShownText(const char* what, const char* text)
{
    const std::string line = std::string(what ? what : "") + ": " + (text ? text : "") + "\n";
    OutputDebugStringA(line.c_str());
}
