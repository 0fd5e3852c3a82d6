#pragma once
// The check line that this program's saves end in: "\n#### CRC32 xxxxxxxx ####\n", the CRC-32 of
// every byte before it in eight lower-case hex digits. The saved game's reader takes most damage
// for data (a flipped byte in a name or a number reads as another name or number), so a load
// first checks the line and refuses a file whose bytes do not match it. A saved game without the
// line (the format as other writers make it) is read as it is.
//
// Contract: main thread only.

class CFileBuf;

// Writes the check line of the buffer's bytes at its end.
bool AppendSavedGameChecksum(CFileBuf& buffer);
// The file's bytes before its check line, in a buffer of their own, when the line is there and
// matches them; the file itself when it has no check line; null when its line does not match
// (or for no file). Takes `file` (deleted unless it is answered).
CFileBuf* TakeCheckedSavedGame(CFileBuf* file);
