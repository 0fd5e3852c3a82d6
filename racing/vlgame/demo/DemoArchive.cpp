// Packing the demo's members into one zip archive, and the whole demo in maker order.

#include "racing/vlgame/demo/DemoContent.h"

#include <zlib.h>

#include <cstdint>
#include <cstdio>

namespace {

void Put16(std::string& out, std::uint32_t v) { out.append({char(v), char(v >> 8)}); }
void Put32(std::string& out, std::uint32_t v) { out.append({char(v), char(v >> 8), char(v >> 16), char(v >> 24)}); }

// The member's data deflated at zlib's best compression (raw, as zip stores it), or empty when
// deflating does not make it smaller.
std::string Deflated(const std::string& body)
{
    z_stream z{};
    if (body.empty() || deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        return {};
    std::string out(deflateBound(&z, uLong(body.size())), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(body.data()));
    z.avail_in = uInt(body.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    const bool done = deflate(&z, Z_FINISH) == Z_STREAM_END;
    out.resize(z.total_out);
    deflateEnd(&z);
    return done && out.size() < body.size() ? out : std::string();
}

// The fields a local header and its central directory entry share, from "version needed" on.
void CommonFields(std::string& out, bool deflated, std::uint32_t crc, std::size_t packed, std::size_t size,
                  std::size_t nameLength)
{
    Put16(out, 20);               // version needed: 2.0
    Put16(out, 0);                // flags
    Put16(out, deflated ? 8 : 0);
    Put32(out, 0);                // time and date: none, so that the bytes never depend on when they were made
    Put32(out, crc);
    Put32(out, std::uint32_t(packed));
    Put32(out, std::uint32_t(size));
    Put16(out, std::uint16_t(nameLength));
    Put16(out, 0);                // extra field
}

} // namespace

std::string vlPackZip(const vlDemoFiles& files)
{
    std::string data, directory;
    for (const auto& [name, body] : files) {
        const auto        crc = std::uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size())));
        const auto        offset = std::uint32_t(data.size());
        const std::string deflated = Deflated(body);
        const std::string& packed = deflated.empty() ? body : deflated;
        Put32(data, 0x04034b50);
        CommonFields(data, !deflated.empty(), crc, packed.size(), body.size(), name.size());
        data += name;
        data += packed;
        Put32(directory, 0x02014b50);
        Put16(directory, 20);   // made by: 2.0
        CommonFields(directory, !deflated.empty(), crc, packed.size(), body.size(), name.size());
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
    vlAddDemoRaceEditor(files);
    vlAddDemoProps(files);
    vlAddDemoCar(files);
    vlAddDemoPoliceCar(files);
    vlAddDemoHelicopter(files);
    vlAddDemoBike(files);
    vlAddDemoTurntableCar(files);
    vlAddDemoStrings(files);
    vlAddDemoMenuArt(files);
    vlAddDemoListIcons(files);
    vlAddDemoOptionScreenFiles(files);
    vlAddDemoFrontEndLoadPicture(files);
    vlAddDemoTitleLayout(files);
    vlAddDemoMenuLayouts(files);
    vlAddDemoRoomLayout(files);
    vlAddDemoPerimeterLayout(files);
    vlAddDemoSmokeTune(files);
    if (!vlAddDemoFonts(files, fontFile) || !vlAddDemoScreens(files, loose, fontFile) ||
        !vlAddDemoSounds(files, scratch + "/sounds"))
        return false;
    vlAddDemoFrontEndVehicles(files, loose);
    // The stream archives the sound system mounts at start and the city's texture archive for its
    // times and weather (the demo sprint's dusk, the chase's midnight); the demo has neither streams nor textures of its own for them yet.
    loose["streams_pc.dat"] = loose["streams_d.dat"] = vlPackZip({});
    for (const char* time : {"dusk", "midnight"})
        loose["texture_x/" + std::string(kDemoCity) + "_" + time + "_clear.dat"] = vlPackZip({});
    if (files.size() > 0xFFFF) {
        std::fprintf(stderr, "demo: %zu members are more than one zip directory holds\n", files.size());
        return false;
    }
    loose["assets_d.dat"] = vlPackZip(files);
    return true;
}
