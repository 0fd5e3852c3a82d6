#pragma once
// The crash report: the game main runs under a fault guard that prints the registers, the
// faulting instruction and a walk of the stack, with addresses named from the program's map.
//
// The stack walk follows frame pointers and stays inside the thread's stack, so a broken
// frame ends the walk instead of faulting. Main thread only.

#include <cstdint>
#include <cstdio>

// Runs `gameMain` under the guard; answers its result, or 1 after an unhandled fault.
int ExceptMain(int (*gameMain)());

// Prints up to `count` frames from the caller's frame (to the console, or appended to `file`
// as "name," entries when a file is given).
void coreStackTrace(int count, std::FILE* file);
void coreStackWalk(int count, std::uintptr_t framePointer, std::FILE* file);
