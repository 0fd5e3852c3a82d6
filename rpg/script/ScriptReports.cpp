/*
 * Keeps one listener with its context and forwards each report to it; a null text reaches the
 * listener as an empty string.
 */
#include "rpg/script/ScriptReports.h"

namespace {

ScriptReportListener g_pListener = nullptr;
void*                g_pContext = nullptr;

}  // namespace

void ReportScriptMessage(const char* text)
{
    if (g_pListener) g_pListener(text ? text : "", g_pContext);
}

ScriptReportListener SetScriptReportListener(ScriptReportListener listener, void* context)
{
    const ScriptReportListener previous = g_pListener;
    g_pListener = listener;
    g_pContext = context;
    return previous;
}
