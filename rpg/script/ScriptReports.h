#pragma once
// Script reports
//
// Scripts hand their error reports (a target that names nothing, a runaway loop ...) to the game
// object's report operation, one text per call. The game shows nothing for them; a listener,
// such as a log window or a test, may be installed to receive them.

// Hands one report text on to the installed listener; nothing without one.
void ReportScriptMessage(const char* text);

using ScriptReportListener = void (*)(const char* text, void* context);
// Installs the listener (null removes it); answers the one it replaces.
ScriptReportListener SetScriptReportListener(ScriptReportListener listener, void* context);
