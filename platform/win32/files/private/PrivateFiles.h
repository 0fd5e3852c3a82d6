#pragma once
// Whole-file reads and replacing writes of the plain files in one private folder of this user
// (PrivateFolder.h), for what a program keeps per user: its options and save games.
//
// `name` is a plain name in the folder, which the caller has checked (no separator, no ".."). The
// folder is opened without following a link to it, and the file without following a link. A
// write goes to a fresh temporary file in the same folder, synced, that then replaces the old
// file, so a failed write leaves the old file whole. Thread-safe (no shared state).

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Reads the regular file whole into `bytes`, but at most `limit` bytes. False when the folder or
// the file cannot be opened or read.
bool ReadPrivateFile(const std::string& folder, const char* name, std::vector<std::uint8_t>& bytes,
                     std::size_t limit);

// Replaces the file by the bytes; false (and the old file as it was) on any failure.
bool ReplacePrivateFile(const std::string& folder, const char* name, const void* bytes, std::size_t size);

struct PrivateFileInfo {
    std::string name;
    std::int64_t modified = 0;   // seconds since 1970
};

// The regular files (links are skipped) of the folder whose names end with `suffix`, in name
// order, at most `limit` of them: the first in name order when there are more. Empty when the
// folder cannot be opened.
std::vector<PrivateFileInfo> ListPrivateFiles(const std::string& folder, const char* suffix, std::size_t limit);
