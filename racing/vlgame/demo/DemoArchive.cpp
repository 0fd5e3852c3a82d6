// Packing the demo's members into one stored zip archive, and the whole demo in maker order.

#include "racing/vlgame/demo/DemoContent.h"

#include <zlib.h>

#include <cstdint>
#include <cstdio>

namespace {

void Put16(std::string& out, std::uint32_t v) { out.append({char(v), char(v >> 8)}); }
void Put32(std::string& out, std::uint32_t v) { out.append({char(v), char(v >> 8), char(v >> 16), char(v >> 24)}); }

// The fields a local header and its central directory entry share, from "version needed" on.
void CommonFields(std::string& out, std::uint32_t crc, std::uint32_t size, std::size_t nameLength)
{
    Put16(out, 20);   // version needed: 2.0
    Put16(out, 0);    // flags
    Put16(out, 0);    // stored
    Put32(out, 0);    // time and date: none, so that the bytes never depend on when they were made
    Put32(out, crc);
    Put32(out, size);
    Put32(out, size);
    Put16(out, std::uint16_t(nameLength));
    Put16(out, 0);    // extra field
}

} // namespace

std::string vlPackStoredZip(const vlDemoFiles& files)
{
    std::string data, directory;
    for (const auto& [name, body] : files) {
        const auto crc = std::uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size())));
        const auto offset = std::uint32_t(data.size());
        Put32(data, 0x04034b50);
        CommonFields(data, crc, std::uint32_t(body.size()), name.size());
        data += name;
        data += body;
        Put32(directory, 0x02014b50);
        Put16(directory, 20);   // made by: 2.0
        CommonFields(directory, crc, std::uint32_t(body.size()), name.size());
        Put16(directory, 0);    // comment
        Put16(directory, 0);    // disk
        Put16(directory, 0);    // internal attributes
        Put32(directory, 0);    // external attributes
        Put32(directory, offset);
        directory += name;
    }
    std::string end;
    Put32(end, 0x06054b50);
    Put32(end, 0);   // this disk, and the directory's
    Put16(end, std::uint16_t(files.size()));
    Put16(end, std::uint16_t(files.size()));
    Put32(end, std::uint32_t(directory.size()));
    Put32(end, std::uint32_t(data.size()));
    Put16(end, 0);   // comment
    return data + directory + end;
}

bool vlMakeDemoFiles(vlDemoFiles& files, vlDemoFiles& loose, const std::string& scratch, const std::string& fontFile)
{
    if (!vlAddEffectsContent(files, scratch + "/effects"))
        return false;
    vlAddDemoCity(files);
    vlAddDemoCar(files);
    vlAddDemoStrings(files);
    if (!vlAddDemoFonts(files, fontFile) || !vlAddDemoScreens(files, loose, fontFile) ||
        !vlAddDemoSounds(files, scratch + "/sounds"))
        return false;
    // The stream archives the sound system mounts at start; the demo has no streams yet.
    loose["streams_pc.dat"] = loose["streams_d.dat"] = vlPackStoredZip({});
    if (files.size() > 0xFFFF) {
        std::fprintf(stderr, "demo: %zu members are more than one zip directory holds\n", files.size());
        return false;
    }
    loose["assets_d.dat"] = vlPackStoredZip(files);
    return true;
}
