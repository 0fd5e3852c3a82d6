// The terrain's stored forms: hexadecimal rows of map files and the binary block of saved games.

#include "rpg/world/map/terrain/PlasmaTileMap.h"

#include "rpg/core/files/devices/FileStream.h"
#include "rpg/core/streams/ObjectFileStream.h"
#include "rpg/graphics2d/lists/FrameList.h"
#include "rpg/world/textures/TextureLists.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

std::uint32_t HexValue(char digit)
{
    if (digit >= '0' && digit <= '9') return static_cast<std::uint32_t>(digit - '0');
    if (digit >= 'A' && digit <= 'F') return static_cast<std::uint32_t>(digit - 'A' + 10);
    if (digit >= 'a' && digit <= 'f') return static_cast<std::uint32_t>(digit - 'a' + 10);
    return 0;  // the writer never makes other characters; they read as 0
}

// The format must hold exactly one %u. Row 3 with the bytes 10 and 255 becomes "Elevations Row
// 3=0AFF". The longest label, a light row with a ten-digit number, takes 30 of the 48 characters
// with its terminator.
void WriteHexRow(CFileStream& stream, const char* format, std::uint32_t row, const std::uint8_t* bytes,
                 std::size_t count)
{
    char label[48];
    std::snprintf(label, sizeof label, format, static_cast<unsigned>(row));
    std::string line(label);
    line.reserve(line.size() + count * 2);
    for (std::size_t i = 0; i < count; ++i) {
        line += kHexDigits[bytes[i] >> 4];
        line += kHexDigits[bytes[i] & 15];
    }
    stream.WriteLine(line.c_str());
}

// Decodes as many whole bytes as the value holds, at most `count`; the rest stays as it was.
void ReadHexRow(const char* value, std::uint8_t* out, std::size_t count)
{
    // An odd last digit is dropped: "0AF" gives one byte, 10. The cut at `count` keeps a long line
    // from running into the next row.
    const std::size_t bytes = std::min(std::strlen(value) / 2, count);
    for (std::size_t i = 0; i < bytes; ++i)
        out[i] = static_cast<std::uint8_t>(HexValue(value[2 * i]) << 4 | HexValue(value[2 * i + 1]));
}

// The number after `prefix` in `name`; -1 when the name is not such a line.
std::int64_t NumberAfter(const char* name, const char* prefix)
{
    const std::size_t length = std::strlen(prefix);
    if (std::strncmp(name, prefix, length) != 0) return -1;
    const char* digits = name + length;
    // strtoll would accept blanks and a sign, so the first character must be a digit: "Texture 12"
    // gives 12, "Texture -1" and "Texture 12a" give -1. A number too large for strtoll comes back
    // as its maximum, which the callers' bounds then drop.
    if (*digits < '0' || *digits > '9') return -1;
    char* end = nullptr;
    const long long value = std::strtoll(digits, &end, 10);
    return *end == '\0' ? value : -1;
}

// Streams of saved map state carry object identities, and with them the fog rows.
bool WritesObjectIds(CFileStream* stream) { return GetSavedGameReferences(stream) != nullptr; }

// The ground-texture list's entry of that name; its first entry when it has none of that name.
std::uint32_t FindGroundTexture(const char* name)
{
    if (std::strlen(name) > CPlasmaTileMap::kMaxTextureName) return 0;
    const std::uint32_t index = GetGroundTextureList().FindIndexByName(name, 0);
    // An empty list also gives 0, so the result is not proof that an entry exists.
    return index < GetGroundTextureList().GetCount() ? index : 0;
}

bool ReadBlock(CFileStream& stream, std::vector<std::uint8_t>& bytes)
{
    // An empty map counts as read, without touching the stream; a short read is a failure.
    return bytes.empty() || stream.Read(bytes.data(), static_cast<int>(bytes.size())) == static_cast<int>(bytes.size());
}

}  // namespace

void CPlasmaTileMap::SetTextures(const std::vector<std::uint32_t>& groundTextureIndexes)
{
    // Only the indexes are stored. The ramp and the tile images keep the old textures until
    // BuildElevationTable runs.
    m_Textures = groundTextureIndexes;
    // The same limit as in both readers, so a list stored here can be read back from a file or a
    // saved game.
    if (m_Textures.size() > kMaxTextures) m_Textures.resize(kMaxTextures);
}

void CPlasmaTileMap::WriteCustomProperties(CFileStream& stream) const
{
    char line[64];
    // The count goes out before the names because the reader sizes its list from it and drops
    // texture lines beyond that size.
    std::snprintf(line, sizeof line, "Num Textures=%d", static_cast<int>(m_Textures.size()));
    stream.WriteLine(line);
    for (std::size_t i = 0; i < m_Textures.size(); ++i) {
        std::snprintf(line, sizeof line, "Texture %d=", static_cast<int>(i));
        CStr text(line);
        // A texture without a name leaves the value empty but keeps its line, so the later indexes
        // do not shift.
        if (const char* name = GetGroundTextureList().GetItemName(m_Textures[i])) text.Append(name);
        stream.WriteLine(text);
    }
    const std::size_t columns = m_nColumns;
    for (std::uint32_t row = 0; row < m_nRows; ++row)
        WriteHexRow(stream, "Elevations Row %u=", row, &m_Elevations[row * columns], columns);
    for (std::uint32_t row = 0; row < m_nRows; ++row)
        WriteHexRow(stream, "Light Overlay Row %u=", row, &m_Light[row * columns * 3], columns * 3);
    if (!WritesObjectIds(&stream)) return;
    for (std::uint32_t row = 0; row < m_nRows; ++row)
        WriteHexRow(stream, "Fog Of War 5 Row %u=", row, &m_Fog[row * columns], columns);
}

void CPlasmaTileMap::ReadCustomProperties(const char* name, const char* value, CFileStream* stream)
{
    const std::size_t columns = m_nColumns;
    if (std::strcmp(name, "Num Textures") == 0) {
        const long count = std::strtol(value, nullptr, 10);
        // A count outside 0 to 4096 leaves the list as it is. Added entries start as texture 0
        // until their own line arrives.
        if (count >= 0 && count <= static_cast<long>(kMaxTextures)) m_Textures.resize(static_cast<std::size_t>(count), 0);
        return;
    }
    if (const std::int64_t index = NumberAfter(name, "Texture "); index >= 0) {
        if (index < static_cast<std::int64_t>(m_Textures.size())) m_Textures[static_cast<std::size_t>(index)] = FindGroundTexture(value);
        return;
    }
    if (const std::int64_t row = NumberAfter(name, "Elevations Row "); row >= 0) {
        // The first elevation row starts a new terrain: it clears fog and visibility and makes the
        // light neutral. Light and fog rows must therefore follow it, as the writer orders them;
        // rows read earlier would be wiped.
        if (row == 0) ResetMaps();
        // The grid must have its size before the rows are read; with no rows in the grid each line
        // is ignored. A line shorter than the grid changes only the vertices it covers.
        if (row < m_nRows) ReadHexRow(value, &m_Elevations[static_cast<std::size_t>(row) * columns], columns);
        return;
    }
    if (const std::int64_t row = NumberAfter(name, "Light Overlay Row "); row >= 0) {
        if (row < m_nRows) ReadHexRow(value, &m_Light[static_cast<std::size_t>(row) * columns * 3], columns * 3);
        return;
    }
    // In a stream without object identities a fog row is not taken here and goes on to the base
    // class.
    if (const std::int64_t row = NumberAfter(name, "Fog Of War 5 Row "); row >= 0 && WritesObjectIds(stream)) {
        if (row < m_nRows) ReadHexRow(value, &m_Fog[static_cast<std::size_t>(row) * columns], columns);
        return;
    }
    CObject::ReadCustomProperties(name, value, stream);
}

// The block holds no grid size, so it can only be read into a terrain of the same size.
// ReadCustomBinary relies on this order: texture names, then elevations, light and fog, together 5
// bytes per vertex.
void CPlasmaTileMap::WriteCustomBinary(CFileStream& stream) const
{
    stream.WriteDword(static_cast<std::uint32_t>(m_Textures.size()));
    for (const std::uint32_t index : m_Textures) {
        const char* name = GetGroundTextureList().GetItemName(index);
        stream.WriteCountedString(name ? name : "");
    }
    stream.Write(m_Elevations.data(), static_cast<int>(m_Elevations.size()));
    stream.Write(m_Light.data(), static_cast<int>(m_Light.size()));
    stream.Write(m_Fog.data(), static_cast<int>(m_Fog.size()));
}

bool CPlasmaTileMap::ReadCustomBinary(CFileStream& stream)
{
    // The difference is held at 0 so that a position past the end does not turn into a huge
    // unsigned count.
    auto left = [&] { return static_cast<std::uint64_t>(std::max(stream.GetSize() - stream.GetPosition(), 0)); };
    std::uint32_t count = 0;
    // Each name takes at least its 32-bit length.
    if (!stream.ReadDword(count) || count > kMaxTextures || count > left() / 4) return false;
    // The names go into a local list first, so a block that breaks off among them leaves the
    // current textures in place.
    std::vector<std::uint32_t> textures(count, 0);
    char name[kMaxTextureName + 1];
    for (std::uint32_t& texture : textures) {
        if (!stream.ReadCountedStringInto(name, static_cast<int>(sizeof name))) return false;
        texture = FindGroundTexture(name);
    }
    // One elevation, three light and one fog byte per vertex: a 5 x 5 grid needs 125 bytes.
    // Checking before the first assignment lets a short stream fail with the terrain unchanged.
    if (std::uint64_t{m_nColumns} * m_nRows * 5 > left()) return false;
    m_Textures = std::move(textures);
    // The block has no visibility, so the reset clears what the old state left there; the other
    // maps are overwritten by the reads that follow.
    ResetMaps();
    return ReadBlock(stream, m_Elevations) && ReadBlock(stream, m_Light) && ReadBlock(stream, m_Fog);
}
