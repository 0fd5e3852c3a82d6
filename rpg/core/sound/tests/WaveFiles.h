/*
 * Builds WAVE files as byte strings from the inside out: PcmFormat and Samples make chunk bodies,
 * Chunk puts an id and a length before them, and Riff sets the file header before the joined
 * chunks.
 */
#pragma once
// Test helpers for sound tests: the fixture files of sound/tests/data, and small RIFF/WAVE
// files built in memory.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

inline std::string Fixture(const std::string& name)
{
    // A file that cannot be opened gives an empty string, not an error.
    std::ifstream in(std::filesystem::path(SUBSYSTEM_SOURCE_DIR) / "sound/tests/data" / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::string Le32(std::uint32_t value)
{
    return {static_cast<char>(value), static_cast<char>(value >> 8), static_cast<char>(value >> 16), static_cast<char>(value >> 24)};
}

// The size is written as given, so the header may state another length than the body has.
inline std::string Chunk(const std::string& id, const std::string& body, std::uint32_t size)
{
    std::string chunk = id + Le32(size) + body;
    // RIFF chunks start at even offsets; the pad byte is not counted in the size.
    if (body.size() % 2) chunk += '\0';
    return chunk;
}
inline std::string Chunk(const std::string& id, const std::string& body) { return Chunk(id, body, static_cast<std::uint32_t>(body.size())); }

inline std::string Riff(const std::string& chunks) { return "RIFF" + Le32(static_cast<std::uint32_t>(chunks.size() + 4)) + "WAVE" + chunks; }

inline std::string PcmFormat(int channels, int bits, int rate = 8000)
{
    // Bytes per frame: 2 channels of 16 bits give 4, which at 8000 Hz makes 32000 bytes per
    // second.
    const int align = channels * bits / 8;
    std::string fmt = std::string("\x01\x00", 2) + std::string{static_cast<char>(channels), 0} + Le32(rate) + Le32(rate * align);
    return fmt + std::string{static_cast<char>(align), 0, static_cast<char>(bits), 0};
}

inline std::string Samples(const std::vector<std::int16_t>& samples)
{
    return {reinterpret_cast<const char*>(samples.data()), samples.size() * 2};
}

// The chunks of a fixture, cut at a name ("data" gives everything behind the data header).
inline std::string FixtureFrom(const std::string& file, const std::string& id)
{
    const std::string bytes = Fixture(file);
    return bytes.substr(bytes.find(id));
}
