/*
 * Writes every member as a local header, name and raw bytes in turn while gathering a matching
 * central record in memory, then appends those records and the end record. One running offset ties
 * them together: it gives each record its member's place and, after the loop, the directory's own.
 */
#pragma once
// A minimal zip writer for benchmarks: stored members and the standard end record, enough for
// the archive reader and the virtual file system to mount.

#include "rpg/core/files/archives/ZipArchiveRecords.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

using StoredZipMembers = std::vector<std::pair<std::string, std::string>>;  // name, bytes

inline void WriteStoredZip(const std::string& path, const StoredZipMembers& members)
{
    std::ofstream zip(path, std::ios::binary);
    std::vector<std::uint8_t> directory;
    std::uint32_t offset = 0;
    for (const auto& [name, bytes] : members) {
        // Zeroed fields include the method, where 0 means stored; the CRC stays 0 too, which
        // CZipArchive does not compare when mounting.
        std::uint8_t record[kZipCentralBytes] = {};
        std::uint8_t* fields = record + 4;
        StoreLe32(record, kZipCentralSignature);
        StoreLe32(fields + ZipRecordField::kCompressedSize, static_cast<std::uint32_t>(bytes.size()));
        StoreLe32(fields + ZipRecordField::kSize, static_cast<std::uint32_t>(bytes.size()));
        StoreLe16(fields + ZipRecordField::kNameLength, static_cast<std::uint32_t>(name.size()));
        StoreLe32(fields + ZipRecordField::kLocalOffset, offset);
        std::uint8_t local[kZipLocalHeaderBytes];
        StoreLe32(local, kZipLocalSignature);
        // The 26 bytes from version needed to extra length have the same layout in both records,
        // so the local header copies them.
        std::memcpy(local + 4, fields + ZipRecordField::kVersionNeeded, kZipLocalHeaderBytes - 4);
        zip.write(reinterpret_cast<const char*>(local), kZipLocalHeaderBytes);
        zip << name << bytes;
        // A member "a.txt" of 5 bytes takes 30 + 5 + 5, so the next one starts at 40.
        offset += static_cast<std::uint32_t>(kZipLocalHeaderBytes + name.size() + bytes.size());
        directory.insert(directory.end(), record, record + kZipCentralBytes);
        directory.insert(directory.end(), name.begin(), name.end());
    }
    const auto count = static_cast<std::uint32_t>(members.size());
    std::uint8_t end[kZipEndRecordBytes] = {};
    StoreLe32(end, kZipEndSignature);
    StoreLe16(end + 4 + ZipEndField::kEntriesOnDisk, count);
    StoreLe16(end + 4 + ZipEndField::kTotalEntries, count);
    StoreLe32(end + 4 + ZipEndField::kDirectorySize, static_cast<std::uint32_t>(directory.size()));
    StoreLe32(end + 4 + ZipEndField::kDirectoryOffset, offset);
    zip.write(reinterpret_cast<const char*>(directory.data()), static_cast<std::streamsize>(directory.size()));
    zip.write(reinterpret_cast<const char*>(end), kZipEndRecordBytes);
}
