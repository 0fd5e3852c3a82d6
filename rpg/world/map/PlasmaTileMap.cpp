/*
 * Keeps a map's per-tile byte layers and moves them to and from files, as text rows of hex digits
 * or as raw binary. The map size must be set before either form is read, because the tile counts
 * decide how many bytes a row or layer has. In text, elevation row 0 allocates every layer, and
 * each layer then takes its rows in order through its own counter. Damaged text ends the program,
 * while damaged binary makes the reader return false. The two visibility layers are not saved and
 * start at zero.
 */
#include "rpg/world/map/PlasmaTileMap.h"

#include "platform/win32/system/Process.h"
#include "rpg/core/files/CurrentFileName.h"
#include "rpg/core/files/FileStream.h"
#include "rpg/core/shell/HostServices.h"
#include "rpg/core/streams/ObjectFileStream.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

IMPLEMENT_CLASS_INFO(CPlasmaTileMap, CObject, 1.0f)

void CPlasmaTileMap::RegisterProperties(CClassInfo& info) { info.SetReportUnknownProperties(true); }

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

// Answers -1 for anything but a hex digit; lower case is accepted although rows are written in
// upper case.
int HexValue(char digit)
{
    if (digit >= '0' && digit <= '9') return digit - '0';
    if (digit >= 'A' && digit <= 'F') return digit - 'A' + 10;
    if (digit >= 'a' && digit <= 'f') return digit - 'a' + 10;
    return -1;
}

void WriteHexRow(CFileStream& stream, const char* format, std::int32_t row, const std::uint8_t* bytes,
                 std::uint32_t count)
{
    char label[48];
    std::snprintf(label, sizeof label, format, row);
    std::string line(label);
    line.reserve(line.size() + count * 2);
    for (std::uint32_t i = 0; i < count; ++i) {
        // The high half goes first, so the byte 0x3C becomes "3C", the order ReadRow expects.
        line += kHexDigits[bytes[i] >> 4];
        line += kHexDigits[bytes[i] & 15];
    }
    stream.WriteLine(line.c_str());
}

// The row number after `prefix` in `name`, or -1 when the name is not such a row.
std::int64_t RowNumber(const char* name, const char* prefix)
{
    const std::size_t length = std::strlen(prefix);
    if (std::strncmp(name, prefix, length) != 0) return -1;
    const char* digits = name + length;
    // The number parser would also take leading blanks or a sign, so the first character has to be
    // a digit.
    if (*digits < '0' || *digits > '9') return -1;
    char* end = nullptr;
    const long long value = std::strtoll(digits, &end, 10);
    // The digits must reach the end of the name: "Texture 12" gives 12, "Texture 12x" gives -1.
    return *end == '\0' && value >= 0 ? value : -1;
}

// Does not return, so callers carry on after a check as if the row were good.
[[noreturn]] void RefuseRow(const char* name)
{
    CStr text("Damaged terrain line \"");
    text.Append(name).Append("\" while processing file \"").Append(GetCurrentFileName()).Append("\"");
    ShowErrorBox("Fatal Error", text.GetCString());
    ExitProcess(static_cast<UINT>(-1));
}

// A stream without saved-game references counts as fresh; in text form, fog rows are neither
// written to nor read from one.
bool IsFreshStream(CFileStream* stream) { return GetSavedGameReferences(stream) == nullptr; }

bool ReadBytes(CFileStream& stream, std::vector<std::uint8_t>& bytes)
{
    return bytes.empty() || stream.Read(bytes.data(), static_cast<int>(bytes.size())) == static_cast<int>(bytes.size());
}

}  // namespace

CPlasmaTileMap::~CPlasmaTileMap() { DestroyOwnFields(); }

void CPlasmaTileMap::SetMapSize(std::int32_t widthPixels, std::int32_t heightPixels)
{
    // Rounds up, so one pixel beyond a whole tile adds another tile; a negative size counts as 0.
    m_nTilesAcross = (std::max(widthPixels, 0) + kTileSize - 1) / kTileSize;
    m_nTilesDown = (std::max(heightPixels, 0) + kTileSize - 1) / kTileSize;
    // The layers are laid out by the old tile counts and cannot be kept under new ones.
    DropMaps();
    m_nNextElevationRow = m_nNextLightRow = m_nNextFogRow = 0;
}

void CPlasmaTileMap::ResetToDefaults()
{
    CObject::ResetToDefaults();
    m_TextureNames.clear();
    SetMapSize(0, 0);
}

void CPlasmaTileMap::MakeMaps()
{
    const std::size_t tiles = static_cast<std::size_t>(m_nTilesAcross) * static_cast<std::size_t>(m_nTilesDown);
    m_Elevations.assign(tiles, 0);
    // Three bytes per tile, against one in the other layers.
    m_LightOverlay.assign(tiles * 3, 128);  // grey
    m_FogOfWar.assign(tiles, 0);
    m_Visibility.assign(tiles, 0);
    m_PreviousVisibility.assign(tiles, 0);
    m_nNextLightRow = m_nNextFogRow = 0;
}

void CPlasmaTileMap::DropMaps()
{
    for (auto* map : {&m_Elevations, &m_LightOverlay, &m_FogOfWar, &m_Visibility, &m_PreviousVisibility}) map->clear();
}

void CPlasmaTileMap::WriteCustomProperties(CFileStream& stream) const
{
    char line[64];
    std::snprintf(line, sizeof line, "Num Textures=%d", static_cast<int>(m_TextureNames.size()));
    stream.WriteLine(line);
    for (std::size_t i = 0; i < m_TextureNames.size(); ++i) {
        std::snprintf(line, sizeof line, "Texture %d=", static_cast<int>(i));
        CStr text(line);
        text.Append(m_TextureNames[i]);
        stream.WriteLine(text);
    }
    if (!HasMaps()) return;
    const std::uint32_t w = static_cast<std::uint32_t>(m_nTilesAcross);
    for (std::int32_t row = 0; row < m_nTilesDown; ++row)
        WriteHexRow(stream, "Elevations Row %d=", row, &m_Elevations[row * w], w);
    for (std::int32_t row = 0; row < m_nTilesDown; ++row)
        WriteHexRow(stream, "Light Overlay Row %d=", row, &m_LightOverlay[row * w * 3], w * 3);
    if (IsFreshStream(&stream)) return;
    for (std::int32_t row = 0; row < m_nTilesDown; ++row)
        WriteHexRow(stream, "Fog Of War 5 Row %d=", row, &m_FogOfWar[row * w], w);
}

void CPlasmaTileMap::ReadRow(const char* name, const char* value, std::vector<std::uint8_t>& map, std::uint32_t row,
                             std::uint32_t bytesPerTile, std::int32_t& nextRow)
{
    const std::uint32_t count = static_cast<std::uint32_t>(m_nTilesAcross) * bytesPerTile;
    // Rows must come as 0, 1, 2 and so on without gap or repeat, and the value must hold exactly
    // two digits per byte: with 4 tiles across, a light row has 4 * 3 * 2 = 24 digits. The length
    // check also keeps the loop below inside the string. Callers have already checked the row
    // against the map's height.
    if (map.empty() || static_cast<std::int32_t>(row) != nextRow || std::strlen(value) != count * 2) RefuseRow(name);
    std::uint8_t* out = &map[row * count];
    for (std::uint32_t i = 0; i < count; ++i) {
        const int high = HexValue(value[2 * i]), low = HexValue(value[2 * i + 1]);
        if (high < 0 || low < 0) RefuseRow(name);
        out[i] = static_cast<std::uint8_t>(high << 4 | low);
    }
    ++nextRow;
}

void CPlasmaTileMap::ReadCustomProperties(const char* name, const char* value, CFileStream* stream)
{
    if (std::strcmp(name, "Num Textures") == 0) {
        const long count = std::strtol(value, nullptr, 10);
        if (count < 0 || count > static_cast<long>(kMaxTextures)) RefuseRow(name);
        // This line has to precede the names, since each index is checked against the size set
        // here: a count of 3 admits "Texture 0" to "Texture 2".
        m_TextureNames.resize(static_cast<std::size_t>(count));
        return;
    }
    if (const std::int64_t index = RowNumber(name, "Texture "); index >= 0) {
        if (index >= static_cast<std::int64_t>(m_TextureNames.size())) RefuseRow(name);
        m_TextureNames[static_cast<std::size_t>(index)] = value;
        return;
    }
    if (const std::int64_t row = RowNumber(name, "Elevations Row "); row >= 0) {
        // Rows below the map's bottom edge are skipped, whereas a row of the wrong width is fatal.
        if (row >= m_nTilesDown) return;
        // Light or fog rows that arrive while no layers exist are refused, so elevation row 0 must
        // come before them. Another row 0 starts all layers over.
        if (row == 0) {
            MakeMaps();
            m_nNextElevationRow = 0;
        }
        ReadRow(name, value, m_Elevations, static_cast<std::uint32_t>(row), 1, m_nNextElevationRow);
        return;
    }
    if (const std::int64_t row = RowNumber(name, "Light Overlay Row "); row >= 0) {
        if (row < m_nTilesDown) ReadRow(name, value, m_LightOverlay, static_cast<std::uint32_t>(row), 3, m_nNextLightRow);
        return;
    }
    if (const std::int64_t row = RowNumber(name, "Fog Of War 5 Row "); row >= 0) {
        if (row < m_nTilesDown && !IsFreshStream(stream))
            ReadRow(name, value, m_FogOfWar, static_cast<std::uint32_t>(row), 1, m_nNextFogRow);
        return;
    }
    CObject::ReadCustomProperties(name, value, stream);
}

// The tile counts are not written, so the reader must already be set to the same map size. Unlike
// the text form, fog is written whatever the stream.
void CPlasmaTileMap::WriteCustomBinary(CFileStream& stream) const
{
    stream.WriteDword(static_cast<std::uint32_t>(m_TextureNames.size()));
    for (const CStr& name : m_TextureNames) stream.WriteCountedString(name.GetCString());
    stream.WriteDword(HasMaps() ? 1 : 0);
    if (!HasMaps()) return;
    stream.Write(m_Elevations.data(), static_cast<int>(m_Elevations.size()));
    stream.Write(m_LightOverlay.data(), static_cast<int>(m_LightOverlay.size()));
    stream.Write(m_FogOfWar.data(), static_cast<int>(m_FogOfWar.size()));
}

bool CPlasmaTileMap::ReadCustomBinary(CFileStream& stream)
{
    std::uint32_t count = 0;
    // The bytes left bound the count before anything is allocated: with 40 left, at most 10 names
    // are accepted.
    const int left = stream.GetSize() - stream.GetPosition();
    // Each name takes at least its 32-bit length.
    if (!stream.ReadDword(count) || count > kMaxTextures || count > static_cast<std::uint32_t>(std::max(left, 0)) / 4)
        return false;
    m_TextureNames.assign(count, CStr());
    for (CStr& name : m_TextureNames) {
        char* text = nullptr;
        if (!stream.ReadCountedString(text)) return false;
        name = text;
        // The stream hands over an allocated string, which is freed once its text is copied.
        delete[] text;
    }
    std::uint32_t hasMaps = 0;
    if (!stream.ReadDword(hasMaps) || hasMaps > 1) return false;
    if (!hasMaps) {
        DropMaps();
        return true;
    }
    const std::uint64_t tiles = static_cast<std::uint64_t>(m_nTilesAcross) * static_cast<std::uint64_t>(m_nTilesDown);
    // Elevation, light and fog take 1 + 3 + 1 = 5 bytes per tile, so 10 by 10 tiles need 500
    // bytes. Checking first keeps a short stream from causing a large allocation, and 64 bits keep
    // the product from wrapping.
    if (tiles * 5 > static_cast<std::uint64_t>(std::max(stream.GetSize() - stream.GetPosition(), 0))) return false;
    MakeMaps();
    // The order must match WriteCustomBinary. Reading stops at the first short layer, which leaves
    // the later ones at their starting values.
    return ReadBytes(stream, m_Elevations) && ReadBytes(stream, m_LightOverlay) && ReadBytes(stream, m_FogOfWar);
}
