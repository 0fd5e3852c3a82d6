/*
 * Turns lists of model, texture and palette files into the byte images the front-end loader reads,
 * and checks such an image when it comes back. vlUiAsyncArchive drives the making: for each
 * resource it builds one image and one name index, files them under their loose paths, and
 * collects the images again for the sector archive packed at the end. The packers write offsets in
 * one walk and the bytes or names they point to in another or the same one, so the walks must keep
 * the same order.
 */
#include "racing/uikit/loader/AsyncArchive.h"

#include "racing/zel/src/core/LittleEndian.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/gfx/texture/Palette.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <strings.h>

namespace {

constexpr std::uint32_t kSector = 2048;

void Put32(std::string& out, std::uint32_t v) { out.append({char(v), char(v >> 8), char(v >> 16), char(v >> 24)}); }

// Overwrites four bytes that must already exist; the string is not grown.
void Set32(std::string& out, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out[at + i] = char(v >> (8 * i));
}

std::string Lower(std::string text)
{
    for (char& c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Rounds up to whole sectors: 1 gives 2048, 2048 stays, 2049 gives 4096, and 0 stays 0.
std::uint32_t Rounded(std::size_t size) { return std::uint32_t((size + kSector - 1) / kSector * kSector); }

// Whether the palette entry from `offset` to `end` lies in the block and reads as a palette file.
bool PaletteEntryReads(const std::uint8_t* bytes, std::uint32_t size, std::uint32_t offset, std::uint32_t end,
                       std::uint32_t entry)
{
    char name[32];
    std::snprintf(name, sizeof name, "palette entry %u", entry + 1);
    // Tested before the subtraction below, since the unsigned `end - offset` would wrap to a huge
    // length for a reversed pair.
    if (offset > end || end > size) {
        coreErrorf("%s - lies outside its block", name);
        return false;
    }
    gfxPaletteFile read;
    return gfxReadPaletteBytes(bytes + offset, end - offset, name, &read);
}

} // namespace

bool vlUiCheckBlock(const std::uint8_t* bytes, std::uint32_t size)
{
    // Twelve bytes make an empty resource file: tag, count and closing offset.
    if (!bytes || size < 12 || std::memcmp(bytes, "rsc\0", 4) != 0)
        return false;
    const std::uint32_t count = coreLoadU32(bytes + 4);
    // Dividing avoids the overflow 8 * count could have, and keeps `entry + 8` inside the block:
    // 2048 bytes admit 254 entries, and the closing offset then lies at 2040.
    if (count > (size - 12) / 8)
        return false;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint8_t* entry = bytes + 8 + 8 * i;
        const std::uint32_t kind = coreLoadU32(entry + 4);
        // An entry ends where the next one begins; for the last entry the word at `entry + 8` is
        // the closing offset.
        if (kind == kUiPaletteFile && !PaletteEntryReads(bytes, size, coreLoadU32(entry), coreLoadU32(entry + 8), i))
            return false;
        if (kind != kUiModelFile && kind != kUiTextureFile && kind != kUiPaletteFile)
            return false;
    }
    return true;
}

std::string vlUiResourceImage(const std::vector<vlUiResourceEntry>& entries)
{
    std::string out("rsc\0", 4);
    Put32(out, std::uint32_t(entries.size()));
    // Two entries of 100 and 50 bytes begin at 8 + 16 + 4 = 28 and at 128, and the closing offset
    // is 178.
    std::uint32_t offset = 8 + 8 * std::uint32_t(entries.size()) + 4;
    for (const vlUiResourceEntry& e : entries) {
        Put32(out, offset);
        Put32(out, e.kind);
        offset += std::uint32_t(e.bytes.size());
    }
    Put32(out, offset);
    for (const vlUiResourceEntry& e : entries)
        out += e.bytes;
    return out;
}

std::string vlUiResourceNames(const std::vector<vlUiResourceEntry>& entries)
{
    // Sorted as the look-up searches: name without regard to case, then kind.
    std::vector<std::size_t> order(entries.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const int byName = ::strcasecmp(entries[a].name.c_str(), entries[b].name.c_str());
        return byName != 0 ? byName < 0 : entries[a].kind < entries[b].kind;
    });
    std::string out(24, '\0');
    Set32(out, 4, std::uint32_t(entries.size()));
    std::uint32_t name = 24 + 12 * std::uint32_t(entries.size());
    for (std::size_t i : order) {
        Put32(out, name);
        Put32(out, entries[i].kind);
        // The number is the entry's 1-based place in the resource image, not its place in this
        // sorted list.
        Put32(out, std::uint32_t(i + 1));
        name += std::uint32_t(entries[i].name.size() + 1);
    }
    for (std::size_t i : order)
        out += Lower(entries[i].name) + '\0';
    return out;
}

std::string vlUiPackSectors(const vlUiArchiveFiles& members)
{
    std::string heap;
    for (const auto& [name, bytes] : members)
        heap += name + '\0';
    const auto    count = std::uint32_t(members.size());
    // Two members with 40 bytes of names need 2048 + 32 + 40 = 2120 bytes, so the first member
    // begins at 4096.
    std::uint32_t data = Rounded(kSector + 16 * count + heap.size());
    std::string   out(data, '\0');
    std::memcpy(out.data(), "QWIB", 4);
    Set32(out, 4, count);
    Set32(out, 8, 16 * count);
    Set32(out, 12, std::uint32_t(heap.size()));
    std::uint32_t nameOffset = 0, i = 0;
    for (const auto& [name, bytes] : members) {
        Set32(out, kSector + 16 * i, nameOffset);
        Set32(out, kSector + 16 * i + 4, data);
        Set32(out, kSector + 16 * i + 8, std::uint32_t(bytes.size()));
        Set32(out, kSector + 16 * i + 12, std::uint32_t(bytes.size()));
        out += bytes;
        // A 3000-byte member at 4096 ends at 7096 and is padded to 8192, where the next begins. An
        // empty member takes no sector.
        out.resize(Rounded(out.size()), '\0');
        data = std::uint32_t(out.size());
        nameOffset += std::uint32_t(name.size() + 1);
        ++i;
    }
    std::memcpy(out.data() + kSector + 16 * count, heap.data(), heap.size());
    return out;
}

vlUiArchiveFiles vlUiAsyncArchive(const std::vector<vlUiArchiveResource>& vehicles,
                                  const std::vector<vlUiArchiveResource>& textures)
{
    vlUiArchiveFiles files, members;
    auto add = [&](const vlUiArchiveResource& r, const std::string& base, const char* folder) {
        const std::string image = vlUiResourceImage(r.entries), names = vlUiResourceNames(r.entries);
        // A base name given twice keeps only the later resource, here and in the loose files.
        members[base + ".rsc"] = image;
        files["resource/" + std::string(folder) + "/" + base + ".rnt"] = names;
        files["resource_x/" + std::string(folder) + "/" + base + ".rsc"] = image;
        files["resource_x/" + std::string(folder) + "/" + base + ".rnt"] = names;
    };
    for (const vlUiArchiveResource& v : vehicles)
        add(v, "frontend_" + v.name, "vehicle");
    for (const vlUiArchiveResource& t : textures)
        add(t, t.name, "fetextures");
    files["ui_asyncx.dat"] = vlUiPackSectors(members);
    return files;
}
