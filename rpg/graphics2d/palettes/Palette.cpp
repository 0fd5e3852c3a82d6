/*
 * Manages the memory, files and entries of palette tables and answers nearest-colour queries.
 * SetFormat decides the size of the table, and copying, loading and the builders go through it
 * before they write. Queries either search an RGB palette directly or read an inverse table, which
 * in format 6 calls the same search for each cell not yet known.
 */
#include "rpg/graphics2d/palettes/Palette.h"

#include "rpg/core/files/devices/FileStream.h"
#include "rpg/graphics2d/blits/BlitTables.h"

#include <cstdlib>
#include <cstring>

namespace {

std::uint32_t Square(std::int32_t d)
{
    return static_cast<std::uint32_t>(d * d);
}

// Weighted nearest search over entries first .. last - 1 of an RGB table; the lowest index wins
// ties and an exact match ends the search.
std::uint8_t SearchNearest(const std::uint8_t* rgb, std::uint32_t red, std::uint32_t green, std::uint32_t blue,
                           std::uint32_t first, std::uint32_t last)
{
    std::uint32_t best       = 0xFFFFFFFFu;
    // An empty range leaves the offset at 0, so the answer is first.
    std::uint32_t bestOffset = 0;
    for (std::uint32_t i = first; i < last; ++i) {
        const std::uint8_t* e    = rgb + 3 * i;
        // Table bytes run blue, green, red, hence e[2] for red. A difference of 10 costs 5900 in
        // green but only 1100 in blue. For channels in 0..255 the sum stays at or below 6502500,
        // far from overflow.
        const std::uint32_t dist = 30 * Square(static_cast<std::int32_t>(red) - e[2]) +
                                   59 * Square(static_cast<std::int32_t>(green) - e[1]) +
                                   11 * Square(static_cast<std::int32_t>(blue) - e[0]);
        if (dist < best) {
            best       = dist;
            bestOffset = i - first;
            if (dist == 0)
                break;
        }
    }
    return static_cast<std::uint8_t>(first + bestOffset);
}

}  // namespace

CPalette::~CPalette()
{
    Release();
}

void CPalette::Release()
{
    std::free(m_pData);
    // SetFormat allocates only when the pointer is null, so it must be cleared along with the
    // memory.
    m_pData = nullptr;
}

std::uint32_t CPalette::GetFormatSize(std::int32_t format)
{
    switch (format) {
    case 1: return 768;
    case 2: return 256;
    case 3: return 1024;
    case 4: return 65536;
    case 5: return 32768;
    case 6: return 32768;
    case 7: return 65536;
    default: return 0;
    }
}

void CPalette::SetFormat(std::int32_t format)
{
    if (format != m_format || format == 0)
        Release();
    m_format = format;
    const std::uint32_t size = GetFormatSize(format);
    if (m_pData == nullptr && size > 0) {
        m_pData = static_cast<std::uint8_t*>(std::malloc(size));
        for (std::uint32_t i = 0; i < size; ++i)
            m_pData[i] = static_cast<std::uint8_t>(i);
    }
}

void CPalette::CopyFrom(const CPalette& other)
{
    if (other.m_pData == nullptr || &other == this)
        return;
    // Gives this table other's size before the bytes are copied over it.
    SetFormat(other.m_format);
    std::memcpy(m_pData, other.m_pData, GetFormatSize(other.m_format));
}

bool CPalette::Differs(const CPalette& other) const
{
    if (m_format != other.m_format)
        return true;
    const std::uint32_t size = GetFormatSize(m_format);
    if (size == 0)
        return false;
    return std::memcmp(m_pData, other.m_pData, size) != 0;
}

bool CPalette::Load(const char* path, std::int32_t format)
{
    // Runs before the file is opened, so a failed load still leaves a table of the requested
    // format for a builder to fill.
    SetFormat(format);
    CFileStream stream;
    if (!stream.Open(path, kOpenRead))
        return false;
    stream.Read(m_pData, static_cast<int>(GetFormatSize(m_format)));
    stream.Close();
    return true;
}

bool CPalette::Save(const char* path, std::uint32_t openFlags) const
{
    CFileStream stream;
    if (!stream.Open(path, openFlags | kOpenCreate | kOpenWrite))
        return false;
    const int  size    = static_cast<int>(GetFormatSize(m_format));
    const bool written = stream.Write(m_pData, size) == size;
    // Close comes first in the condition so that the stream is closed even after a short write.
    return stream.Close() && written;
}

void CPalette::SetEntry(std::uint32_t index, std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    m_pData[3 * index]     = blue;
    m_pData[3 * index + 1] = green;
    m_pData[3 * index + 2] = red;
}

void CPalette::GetEntry(std::uint32_t index, std::uint8_t* red, std::uint8_t* green, std::uint8_t* blue) const
{
    *blue  = m_pData[3 * index];
    *green = m_pData[3 * index + 1];
    *red   = m_pData[3 * index + 2];
}

std::uint8_t CPalette::FindNearestIndex(std::uint32_t red, std::uint32_t green, std::uint32_t blue,
                                        std::uint32_t first, std::uint32_t last) const
{
    switch (m_format) {
    case 1:
        return SearchNearest(m_pData, red, green, blue, first, last);
    case 5:
        return m_pData[PackRGB555(red, green, blue)];
    case 6: {
        // A lazily filled table: 0 marks a colour not computed yet, so entries 0 and 255 are
        // never chosen.
        std::uint8_t& cell = m_pData[PackRGB555(red, green, blue)];
        // The search covers 1..254, so its result is never 0 and each colour is searched once. The
        // table is written although the method is const, because only the pointer is const here.
        if (cell == 0)
            cell = SearchNearest(m_pSource->m_pData, red, green, blue, 1, 255);
        return cell;
    }
    case 7:
        return m_pData[PackRGB565(red, green, blue)];
    default:
        return 0;
    }
}
