#pragma once
// A zip archive of stored (uncompressed) members, for the game folders that tests write.

#include <zlib.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace ziptest {
inline void Put16(std::string& out, std::uint32_t v) { out.append({char(v), char(v >> 8)}); }
inline void Put32(std::string& out, std::uint32_t v) { out.append({char(v), char(v >> 8), char(v >> 16), char(v >> 24)}); }
} // namespace ziptest

inline std::string StoredZip(const std::vector<std::pair<std::string, std::string>>& members)
{
    std::string data, directory;
    for (const auto& [name, body] : members) {
        const auto crc = static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size())));
        const auto offset = static_cast<std::uint32_t>(data.size());
        for (std::string* out : {&data, &directory}) {
            ziptest::Put32(*out, out == &data ? 0x04034b50 : 0x02014b50);
            if (out == &directory)
                ziptest::Put16(*out, 20);   // made by
            ziptest::Put16(*out, 20);       // needed
            ziptest::Put16(*out, 0);        // flags
            ziptest::Put16(*out, 0);        // stored
            ziptest::Put32(*out, 0);        // time and date
            ziptest::Put32(*out, crc);
            ziptest::Put32(*out, std::uint32_t(body.size()));
            ziptest::Put32(*out, std::uint32_t(body.size()));
            ziptest::Put16(*out, std::uint16_t(name.size()));
            ziptest::Put16(*out, 0);        // extra
            if (out == &directory) {
                ziptest::Put16(*out, 0);    // comment
                ziptest::Put16(*out, 0);    // disk
                ziptest::Put16(*out, 0);    // internal attributes
                ziptest::Put32(*out, 0);    // external attributes
                ziptest::Put32(*out, offset);
            }
            out->append(name);
        }
        data.append(body);
    }
    std::string end;
    ziptest::Put32(end, 0x06054b50);
    ziptest::Put32(end, 0);
    ziptest::Put16(end, std::uint16_t(members.size()));
    ziptest::Put16(end, std::uint16_t(members.size()));
    ziptest::Put32(end, std::uint32_t(directory.size()));
    ziptest::Put32(end, std::uint32_t(data.size()));
    ziptest::Put16(end, 0);
    return data + directory + end;
}

// The same, laid out as the game's stream archives are: every member's data starts on a
// 2048-byte sector, with padding members ("pad<n>") in between.
inline std::string StoredZipOnSectors(const std::vector<std::pair<std::string, std::string>>& members)
{
    constexpr std::size_t kSector = 2048, kHeader = 30;
    std::vector<std::pair<std::string, std::string>> laid;
    std::size_t offset = 0;
    for (const auto& member : members) {
        const std::size_t misaligned = (offset + kHeader + member.first.size()) % kSector;
        if (misaligned != 0) {
            const std::string pad = "pad" + std::to_string(laid.size());
            // The pad's own header comes first; a pad too small to fit takes a whole sector more.
            std::size_t size = kSector - misaligned;
            while (size < kHeader + pad.size())
                size += kSector;
            laid.emplace_back(pad, std::string(size - kHeader - pad.size(), '\0'));
            offset += size;
        }
        laid.push_back(member);
        offset += kHeader + member.first.size() + member.second.size();
    }
    return StoredZip(laid);
}
