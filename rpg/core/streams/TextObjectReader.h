#pragma once
// Loading objects from text object files.
//
// A text object file holds one object: its class name on the first line, then a braced body of
// property lines ("Name=value"); objects held by properties are nested blocks of the same shape.
// The body reader itself is CObject::ReadText.
//
// Contract: the game's own data is read in the fatal mode (ObjectReadingMode.h): an unregistered
// or abstract class on the first line ends the process through the fatal error box (class
// registry), as do unknown names further in. Data from a peer is read in the refusing mode,
// where any of these refuses the object. A body that cannot be read makes the loaders delete the new
// object and answer null. The current file name is the path while a file is read and is restored
// afterwards. Main thread only.

#include "platform/win32/Win32Types.h"

class CClassInfo;
class CFileBuf;
class CObject;
class CStr;

// Opens the file in file mode (flags + read + into memory), creates the object named by the
// first line, and reads it; with `writeBack`, a successful read is saved back to the same path
// (which leaves the file alone when nothing changed). `created` receives the new object before
// its body is read (it may be null).
CObject* LoadObjectFromFile(const CStr& path, UINT openFlags, bool writeBack, CObject** created);
// Reads the file into an object that already exists, so that whoever holds the object sees the
// new values: false, with the object untouched, when the file cannot be opened or its first line
// names another class than the object's own (a changed class cannot be read in place). A body
// that fails part-way leaves the object as far as it was read. `writeBack` as above.
bool ReloadObjectFromFile(CObject& object, const CStr& path, UINT openFlags, bool writeBack);
// The same on a memory buffer (not taken over), without the current file name or write-back.
CObject* LoadObjectFromBuffer(CFileBuf& buffer, UINT openFlags, CObject** created);
// Data from a peer: reads the buffer in the refusing mode; null when anything in it would have
// been fatal in the game's own data, when the body cannot be read, or when the object is not of
// the required class (or derived from it).
CObject* LoadPeerObjectFromBuffer(CFileBuf& buffer, const CClassInfo& required);
