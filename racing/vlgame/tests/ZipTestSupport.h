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
