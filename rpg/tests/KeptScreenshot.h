#pragma once
// Screenshots that the headless program's session script writes, checked against the pictures kept
// in the tests' data folder (QURN_TEST_DATA).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

// A picture's fingerprint (FNV-1a), for screenshots kept as digests.
inline std::uint64_t ScreenshotDigest(const std::string& bytes)
{
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char byte : bytes) hash = (hash ^ byte) * 1099511628211ull;
    return hash;
}

// The picture's digest must equal the one kept in the tests' data folder under `digestName`
// (UPDATE_QURN_SCREENSHOT writes it instead); a picture that differs is left in the temporary
// folder under `keepName` for a look.
inline void ExpectDigestMatches(const std::string& image, const char* digestName, const char* keepName)
{
    const std::filesystem::path digests = std::filesystem::path(QURN_TEST_DATA) / digestName;
    if (std::getenv("UPDATE_QURN_SCREENSHOT")) {
        std::ofstream(digests) << std::hex << ScreenshotDigest(image) << '\n';
        return;
    }
    std::uint64_t kept = 0;
    std::ifstream(digests) >> std::hex >> kept;
    const std::filesystem::path keep = std::filesystem::temp_directory_path() / keepName;
    EXPECT_EQ(ScreenshotDigest(image), kept) << "differs from the kept screenshot; this run's is " << keep;
    if (ScreenshotDigest(image) != kept) std::ofstream(keep, std::ios::binary) << image;
}

// Each named picture's digest must equal the one kept for its name in the tests' data folder's
// list `digestsName` ("name digest" lines; UPDATE_QURN_SCREENSHOT writes the list instead); a
// picture that differs is left in the temporary folder as `keepPrefix` + name + ".tga".
inline void ExpectDigestsMatch(const std::map<std::string, std::string>& shots, const char* digestsName,
                               const char* keepPrefix)
{
    const std::filesystem::path digests = std::filesystem::path(QURN_TEST_DATA) / digestsName;
    if (std::getenv("UPDATE_QURN_SCREENSHOT")) {
        std::ofstream out(digests);
        for (const auto& [name, shot] : shots) out << name << ' ' << std::hex << ScreenshotDigest(shot) << '\n';
        return;
    }
    std::map<std::string, std::uint64_t> kept;
    std::ifstream in(digests);
    std::string name;
    std::uint64_t digest = 0;
    while (in >> name >> std::hex >> digest) kept[name] = digest;
    for (const auto& [shotName, shot] : shots) {
        const std::filesystem::path keep = std::filesystem::temp_directory_path() / (keepPrefix + shotName + ".tga");
        EXPECT_EQ(ScreenshotDigest(shot), kept[shotName]) << shotName << " differs from the kept screenshot; this run's is " << keep;
        if (ScreenshotDigest(shot) != kept[shotName]) std::ofstream(keep, std::ios::binary) << shot;
    }
}

// The file's bytes, empty when it is missing.
inline std::string ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The pixels (0x00RRGGBB, top row first) of a run-length 24-bit TGA image written top row first;
// empty when it is not one.
inline std::vector<std::uint32_t> DecodeScreenshot(const std::string& image, int& width, int& height)
{
    std::vector<std::uint32_t> pixels;
    if (image.size() < 18 || image[2] != 10 || image[16] != 24)
        return pixels;
    const auto byte = [&](std::size_t at) { return std::uint32_t(static_cast<unsigned char>(image[at])); };
    width = int(byte(12) | byte(13) << 8);
    height = int(byte(14) | byte(15) << 8);
    for (std::size_t at = 18; at < image.size();) {
        const std::uint32_t packet = byte(at++);
        const std::size_t count = (packet & 0x7F) + 1, stored = packet & 0x80 ? 1 : count;
        for (std::size_t i = 0; i < count; ++i) {
            const std::size_t from = at + 3 * (stored == 1 ? 0 : i);
            if (from + 3 > image.size())
                return {};
            pixels.push_back(byte(from + 2) << 16 | byte(from + 1) << 8 | byte(from));
        }
        at += 3 * stored;
    }
    if (pixels.size() != std::size_t(width) * std::size_t(height))
        pixels.clear();
    return pixels;
}

// The screenshot of the session script at the pass, as an 800 x 600 picture that is not blank;
// it must equal the kept one (UPDATE_QURN_SCREENSHOT writes the reference instead).
inline void ExpectScreenshotMatches(const std::filesystem::path& shot, const char* referenceName)
{
    const std::string image = ReadBytes(shot);
    int width = 0, height = 0;
    const std::vector<std::uint32_t> pixels = DecodeScreenshot(image, width, height);
    ASSERT_FALSE(pixels.empty()) << "no screenshot " << shot;
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 600);
    EXPECT_GT(std::set<std::uint32_t>(pixels.begin(), pixels.end()).size(), 1u) << referenceName << " is blank";
    const std::filesystem::path reference = std::filesystem::path(QURN_TEST_DATA) / referenceName;
    if (std::getenv("UPDATE_QURN_SCREENSHOT")) {
        std::ofstream(reference, std::ios::binary) << image;
        return;
    }
    EXPECT_TRUE(image == ReadBytes(reference)) << shot << " differs from " << reference;
}

// A part of a screen: left, top, right and bottom, in pixels (right and bottom outside).
struct SScreenPart {
    int left, top, right, bottom;
};

// Like ExpectScreenshotMatches, for a screen whose other parts move with the time (the main
// menu's scene): only the pixels inside the parts must equal the kept picture's.
inline void ExpectScreenshotPartsMatch(const std::filesystem::path& shot, const char* referenceName,
                                       const std::vector<SScreenPart>& parts)
{
    const std::string image = ReadBytes(shot);
    const std::filesystem::path reference = std::filesystem::path(QURN_TEST_DATA) / referenceName;
    if (std::getenv("UPDATE_QURN_SCREENSHOT")) {
        std::ofstream(reference, std::ios::binary) << image;
        return;
    }
    int width = 0, height = 0, keptWidth = 0, keptHeight = 0;
    const std::vector<std::uint32_t> pixels = DecodeScreenshot(image, width, height);
    const std::vector<std::uint32_t> kept = DecodeScreenshot(ReadBytes(reference), keptWidth, keptHeight);
    ASSERT_FALSE(pixels.empty()) << "no screenshot " << shot;
    ASSERT_TRUE(width == keptWidth && height == keptHeight) << shot << " is not as large as " << reference;
    for (const SScreenPart& part : parts) {
        int differ = 0;
        for (int y = std::max(part.top, 0); y < std::min(part.bottom, height); ++y)
            for (int x = std::max(part.left, 0); x < std::min(part.right, width); ++x) {
                const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
                differ += pixels[at] != kept[at] ? 1 : 0;
            }
        EXPECT_EQ(differ, 0) << shot << " differs from " << reference << " in the part at " << part.left << ","
                             << part.top;
    }
}
