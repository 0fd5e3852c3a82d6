#pragma once
// Temporary files that level swapping keeps maps and mission snapshots in.
//
// A temporary-file field is a heap buffer of kTempFileNameSize bytes holding a file's path, or
// null for no file; the field owns the file, and clearing it deletes the file. Files are made in
// a folder of this user's own ("swap" in the private folder: not a link, owner-only), each
// created exclusively and owner-only under a new name, so no other user can read them, plant
// a link at their names or swap them. The name is "<first 3 letters of the program's file
// name><4 hex digits>.tmp"; a path that would not fit the buffer with its terminating zero is
// not made. Main thread only.

#include <cstddef>
#include <cstdint>
#include <vector>

constexpr std::size_t kTempFileNameSize = 255;

// Deletes the field's file (a missing file is no error), frees the buffer and sets it null.
void DeleteTempFile(char*& field);
// Deletes the field's file (keeping its buffer) or allocates a buffer, then makes a new empty
// file and puts its path in the field. False, with the field null, when none can be made.
bool NewTempFile(char*& field);

// The whole file; false when it cannot be read or holds more than `limit` bytes.
bool ReadTempFile(const char* path, std::vector<std::uint8_t>& bytes, std::size_t limit);
// Replaces the file's contents; false (the old contents kept) when it cannot be written.
bool WriteTempFile(const char* path, const void* bytes, std::size_t size);

// Whether the path names a file in the folder where this program makes temporary files.
bool IsTempFilePath(const char* path);
