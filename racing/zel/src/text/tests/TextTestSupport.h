#pragma once
// Builders of small font and string-table files for the text tests, and a scratch folder.

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "racing/zel/src/dat/AssetManager.h"

struct ByteWriter {
    std::vector<std::uint8_t> bytes;
    void U8(std::uint8_t v) { bytes.push_back(v); }
    void U16(std::uint16_t v) { U8(v & 0xFF); U8(v >> 8); }
    void U32(std::uint32_t v) { U16(v & 0xFFFF); U16(v >> 16); }
    void F32(float f) { std::uint32_t b; std::memcpy(&b, &f, 4); U32(b); }
    void Text(const std::string& s) { bytes.insert(bytes.end(), s.begin(), s.end()); }
    void PatchU32(std::size_t at, std::uint32_t v) { for (int i = 0; i < 4; ++i) bytes[at + i] = (v >> (8 * i)) & 0xFF; }
    void Save(const std::string& path) const {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
};

struct TestGlyph { std::uint32_t code; std::uint8_t x, y, w, h; std::int8_t yOffset, adjust; };

// A version 1.02 font file (or 1.0 when `version` says so).
inline ByteWriter FontFile(float version, int lineHeight, int spacing, int spaceWidth,
                           const std::vector<TestGlyph>& glyphs, const std::vector<std::uint32_t>& pageEnds,
                           int glyphYOffset = 0, int extraHeight = 0) {
    ByteWriter w;
    w.F32(version);
    w.U32(lineHeight);
    w.U32(spacing);
    w.U32(spaceWidth);
    if (version >= 1.01f) w.U32(99);
    if (version >= 1.02f) { w.U32(glyphYOffset); w.U32(extraHeight); for (int i = 0; i < 4; ++i) w.U32(0); }
    w.U32(static_cast<std::uint32_t>(glyphs.size()));
    for (const TestGlyph& g : glyphs) {
        w.U32(g.code); w.U8(g.x); w.U8(g.y); w.U8(g.w); w.U8(g.h); w.U8(std::uint8_t(g.yOffset)); w.U8(std::uint8_t(g.adjust));
    }
    w.U32(static_cast<std::uint32_t>(pageEnds.size()));
    for (std::uint32_t e : pageEnds) w.U32(e);
    return w;
}

inline std::vector<std::uint16_t> Wide(const std::string& s) {
    std::vector<std::uint16_t> w(s.begin(), s.end());
    w.push_back(0);
    return w;
}

// A fresh folder of the running test's own under the working directory (named after the test,
// so test processes running side by side never share one), made the asset base path, with a
// "fonts" folder in which fonts that are not found by their plain name are looked up.
struct TextScratch {
    datAssetManagerTree assets;
    std::string         folder;

    TextScratch() {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        // Relative, short and lower case: font names are cut to 79 characters and lowered
        // before their files are opened.
        std::string leaf = std::string(test->test_suite_name()).substr(0, 12) + "." + std::string(test->name()).substr(0, 28);
        for (char& c : leaf)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const std::filesystem::path p = std::filesystem::path("scratch") / leaf;
        std::filesystem::remove_all(p);
        std::filesystem::create_directories(p / "fonts");
        folder = p.string();
        datAssetManager::SetBasePath((folder + "/").c_str());
    }
    std::string Font(const char* name) const { return folder + "/fonts/" + name + ".fonttex"; }
};
