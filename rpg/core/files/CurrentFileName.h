#pragma once
// The current file name: the game file being read right now, process-wide, so that error
// reports can say which file referred to a missing item. "Program.EXE" until a loader sets it.
// Loaders set it with a CCurrentFileNameScope, which puts the previous text back when it ends,
// so nested reads (objects that load other files while being read) restore it in turn.
// Main thread only.

#include "rpg/core/text/Str.h"

const CStr& GetCurrentFileName();
void        SetCurrentFileName(const char* name);

class CCurrentFileNameScope {
public:
    explicit CCurrentFileNameScope(const char* name);
    explicit CCurrentFileNameScope(const CStr& name);
    ~CCurrentFileNameScope();
    CCurrentFileNameScope(const CCurrentFileNameScope&) = delete;
    CCurrentFileNameScope& operator=(const CCurrentFileNameScope&) = delete;

private:
    CStr m_previous;
};
