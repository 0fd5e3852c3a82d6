#pragma once
// The version block our Linux programs carry, as Windows programs carry their version
// resource: VS_VERSIONINFO with its VS_FIXEDFILEINFO and no string tables, little-endian,
// in the ELF section ".rsrc_version". A program declares it once at namespace scope:
//
//     PLATFORM_VERSION_RECORD(5, 1, 2, 3);

#include <array>
#include <cstdint>

constexpr std::size_t kVersionRecordSize = 92;

constexpr std::array<std::uint8_t, kVersionRecordSize> MakeVersionRecord(std::uint16_t major, std::uint16_t minor,
                                                                         std::uint16_t release, std::uint16_t build)
{
    std::array<std::uint8_t, kVersionRecordSize> out{};
    auto put16 = [&out](std::size_t at, std::uint32_t value) {
        out[at]     = static_cast<std::uint8_t>(value);
        out[at + 1] = static_cast<std::uint8_t>(value >> 8);
    };
    auto put32 = [&](std::size_t at, std::uint32_t value) {
        put16(at, value & 0xFFFF);
        put16(at + 2, value >> 16);
    };
    put16(0, kVersionRecordSize);  // wLength
    put16(2, 52);                  // wValueLength: the fixed part
    put16(4, 0);                   // wType: binary
    constexpr char key[] = "VS_VERSION_INFO";
    for (std::size_t i = 0; i < sizeof key; ++i)
        put16(6 + 2 * i, static_cast<std::uint8_t>(key[i]));
    // The key ends at 38; the value starts on the next 32-bit boundary.
    put32(40, 0xFEEF04BD);                                       // dwSignature
    put32(44, 0x00010000);                                       // dwStrucVersion
    put32(48, static_cast<std::uint32_t>(major) << 16 | minor);  // dwFileVersionMS
    put32(52, static_cast<std::uint32_t>(release) << 16 | build);
    put32(56, static_cast<std::uint32_t>(major) << 16 | minor);  // dwProductVersionMS
    put32(60, static_cast<std::uint32_t>(release) << 16 | build);
    put32(76, 0x00000001);                                       // dwFileType: application
    return out;
}

#define PLATFORM_VERSION_RECORD(major, minor, release, build)                                          \
    [[gnu::section(".rsrc_version"), gnu::used]] constexpr std::array<std::uint8_t, kVersionRecordSize> \
        g_platformVersionRecord = MakeVersionRecord(major, minor, release, build)
