#pragma once
// The check line that ends a saved game file: "\n#### CRC32 xxxxxxxx ####\n", the CRC-32 of
// every byte before it in eight lower-case hex digits. The saved game's reader takes most damage
// for data (a flipped byte in a name or a number reads as another name or number), so a load
// first checks the line and refuses a file without it or whose bytes do not match it.
//
// Contract: main thread only.

class CFileBuf;

// Writes the check line of the buffer's bytes at its end.
bool AppendSavedGameChecksum(CFileBuf& buffer);
// The file's bytes before its check line, in a buffer of their own, when the line is there and
// matches them; null otherwise. Takes `file` (deleted either way).
CFileBuf* TakeCheckedSavedGame(CFileBuf* file);
