#pragma once
// Saving objects to text object files.
//
// The body writer itself is CObject::WriteText: the class name, "{", one line per property that
// the stream's mode selects, the class's custom lines, "}", with one tab per nesting level
// ("\r\n" line ends).
//
// Contract: a file whose content already equals the object's text is left untouched (its time
// stays as it was); otherwise it is rewritten whole. Main thread only.

#include "platform/win32/Win32Types.h"

class CObject;

// Writes the object in file mode. Unless the flags hold make-folders (0x0100) the virtual file
// system is asked first whether the path may be written. With compressed (0x0800) the object is
// written straight through a compressed stream. False when the file cannot be written.
bool SaveObjectToFile(const CObject& object, const char* path, UINT openFlags);
