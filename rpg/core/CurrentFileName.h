#pragma once
// The current file name: the game file being read right now, process-wide, so that error
// reports can say which file referred to a missing item. "Program.EXE" until a loader sets it.
// Main thread only.

class CStr;

const CStr& GetCurrentFileName();
void        SetCurrentFileName(const char* name);
