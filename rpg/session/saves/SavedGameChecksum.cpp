/*
 * Ends a finished save with a line holding the CRC-32 of its bytes, and checks and strips that
 * line on load. Both directions build the line with the same helper, so a load compares text with
 * a freshly made line and parses no digits. Appending has to be the last write, because the sum
 * covers what the buffer holds at that moment.
 */
#include "rpg/session/saves/SavedGameChecksum.h"

#include "rpg/core/files/archives/Crc32.h"
#include "rpg/core/files/devices/FileBuf.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace {

constexpr char        kFormat[] = "\n#### CRC32 %08x ####\n";
// 12 opening characters, 8 digits and 6 ending ones; a change to kFormat has to change all three
// lengths.
constexpr std::size_t kLineLength = 26;
constexpr std::size_t kOpeningLength = 12;  // "\n#### CRC32 "
constexpr std::size_t kEndingLength = 6;    // " ####\n"

std::string CheckLine(const std::uint8_t* bytes, std::size_t count)
{
    // The extra byte takes snprintf's terminating zero; without it the final newline would be cut
    // off.
    char line[kLineLength + 1];
    std::snprintf(line, sizeof line, kFormat, static_cast<unsigned>(Crc32End(Crc32Update(Crc32Begin(), bytes, count))));
    return std::string(line, kLineLength);
}

}  // namespace

bool AppendSavedGameChecksum(CFileBuf& buffer)
{
    const std::string line = CheckLine(buffer.GetData(), static_cast<std::size_t>(buffer.GetSize()));
    return buffer.Seek(buffer.GetSize()) &&
           buffer.Write(line.data(), static_cast<int>(line.size())) == static_cast<int>(line.size());
}

CFileBuf* TakeCheckedSavedGame(CFileBuf* file)
{
    std::unique_ptr<CFileBuf> whole(file);
    if (!whole) return nullptr;
    const std::size_t size = static_cast<std::size_t>(whole->GetSize());
    const std::uint8_t* bytes = whole->GetData();
    if (size < kLineLength) return whole.release();
    const std::size_t body = size - kLineLength;
    // One damaged byte leaves the line's opening or its end as written, so a damaged line is
    // still known as one.
    const std::string expected = CheckLine(bytes, body);
    const bool opening = std::memcmp(bytes + body, expected.data(), kOpeningLength) == 0;
    const bool ending = std::memcmp(bytes + size - kEndingLength, expected.data() + kLineLength - kEndingLength,
                                    kEndingLength) == 0;
    if (!opening && !ending) return whole.release();
    // Part of the line matched, so the file has one, and any difference in it or in the digits
    // refuses the save.
    if (std::memcmp(bytes + body, expected.data(), kLineLength) != 0) return nullptr;
    void* copy = ::operator new(body ? body : 1);
    std::memcpy(copy, bytes, body);
    return new CFileBuf(copy, static_cast<int>(body), true);
}
