#pragma once
// The user-data folder, where the options file and the save games live, and whole-file reads
// and writes of the files in it.
//
// The folder is "vl2/userdata" in the user's configuration folder (PrivateFolder.h): per user,
// never inside the game's data, which may be shared or read-only. It is made owner-only when missing and taken
// only when it is a real folder of this user closed to group and others. A file name is a plain
// name in that folder: one with a separator, a drive colon or "..", or an empty one, is refused,
// so a profile name cannot reach outside. Files are opened without following links. A write goes
// to a fresh temporary file in the same folder that then replaces the old file, so a failed
// write leaves the old file whole. Main thread only.

#include "platform/win32/files/private/PrivateFiles.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The folder, made when missing and asked to; empty when no private folder can be had (or it is
// missing). Reads never make it; writes do.
std::string vlUserDataFolder(bool make);

// Reads the file whole into `bytes`, but at most `limit` bytes (the caller asks one more than it
// accepts to tell an over-long file). False when the name is refused or the file cannot be read.
bool vlReadUserFile(const char* name, std::vector<std::uint8_t>& bytes, std::size_t limit);

// Replaces the file by the bytes; false (and the old file as it was) on any failure.
bool vlWriteUserFile(const char* name, const void* bytes, std::size_t size);

// The plain files of the folder ending with `suffix`, the first `limit` in name order.
std::vector<PrivateFileInfo> vlListUserFiles(const char* suffix, std::size_t limit);
