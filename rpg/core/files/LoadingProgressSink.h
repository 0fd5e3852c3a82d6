#pragma once
// CLoadingProgressSink, LogLoadingText
//
// The loading log: loading hands its progress texts ("Loading .KIV map file", "Fixing entity
// types") to the program's sink, one line each, in the order of the steps. The program's own
// sink discards them (no log file is ever opened); a tool or a test may install one that keeps
// them.
//
// Contract: the sink is not owned and must outlive its installation; null restores the
// program's sink. A text longer than one short line is cut. Main thread only.

class CLoadingProgressSink {
public:
    virtual ~CLoadingProgressSink() = default;
    virtual void AddText(const char*) {}
};

// Answers the sink it replaces.
CLoadingProgressSink* SetLoadingProgressSink(CLoadingProgressSink* sink);
void LogLoadingText(const char* format, ...) __attribute__((format(printf, 1, 2)));
