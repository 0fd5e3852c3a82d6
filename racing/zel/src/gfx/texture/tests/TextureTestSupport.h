/*
 * Gives the texture tests a byte builder and a fixture that puts the loaders on a private folder.
 * Bytes calls are chained to assemble a file, the header helpers supply its start, and Write
 * stores it where the loaders look. SetUp points global loader settings at the fixture, so
 * TearDown has to undo the open filter and the palette setting before the base class shuts down.
 */
#pragma once
// Texture tests: the pipeline on the memory driver, a private scratch folder as the asset base
// with its "texture" folder, little-endian file builders and the count of files opened.

#include "racing/zel/src/dat/AssetManager.h"
#include "racing/zel/src/file/Stream.h"
#include "racing/zel/src/gfx/tests/GfxTestSupport.h"
#include "racing/zel/src/gfx/texture/TextureLoaders.h"

#include "platform/win32/files/private/PrivateScratchFolder.h"

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

// The builders append and return the object itself for chaining. A chain begun on a temporary has
// to be copied into a Bytes, as a reference to it would dangle.
struct Bytes : std::vector<std::uint8_t> {
    Bytes& u8(std::initializer_list<int> values)
    {
        for (int v : values)
            push_back(std::uint8_t(v));
        return *this;
    }
    // Keeps the low 16 bits of a value and writes the low byte first: 0x801F becomes 0x1F, 0x80.
    Bytes& u16(std::initializer_list<int> values)
    {
        for (int v : values)
            u8({v & 255, v >> 8 & 255});
        return *this;
    }
    Bytes& u32(std::initializer_list<std::uint32_t> values)
    {
        for (std::uint32_t v : values)
            u16({int(v & 0xFFFF), int(v >> 16)});
        return *this;
    }
    // The terminating zero is not written; callers that need one add u8({0}).
    Bytes& text(const char* s)
    {
        while (*s)
            push_back(std::uint8_t(*s++));
        return *this;
    }
    // A count of 0 adds nothing. The count must not be negative, since it is converted to an
    // unsigned size.
    Bytes& fill(int count, int value)
    {
        insert(end(), std::size_t(count), std::uint8_t(value));
        return *this;
    }
};

class TextureTest : public GfxTest {
protected:
    void SetUp() override
    {
        Start("memory");
        datAssetManager::SetBasePath((scratch.Path().string() + "/").c_str());
        gfxSetTextureFolder("texture");
        gfxForcePalettedTextures(0);
        opens = 0;
        Stream::SetOpenFilter([](const char*, bool) {
            ++opens;
            return true;
        });
    }
    void TearDown() override
    {
        Stream::SetOpenFilter(nullptr);
        gfxForcePalettedTextures(-1);
        GfxTest::TearDown();
    }
    // The file "texture/<name>" (folders in the name are made).
    void Write(const std::string& name, const Bytes& bytes) const
    {
        const std::filesystem::path path = scratch.Path() / "texture" / name;
        std::filesystem::create_directories(path.parent_path());
        // WriteFile gets the name relative to the scratch folder, such as "texture/cars/red.tga".
        scratch.WriteFile(std::filesystem::relative(path, scratch.Path()).string(), bytes.data(), bytes.size());
    }
    // A 14-byte ".tex" header.
    static Bytes TexHeader(int width, int height, int type, int levels, std::uint32_t flags = 0)
    {
        // Seven 16-bit words. The flags go in as low half, then high half: 0x00200021 becomes
        // 0x0021, 0x0020.
        return Bytes().u16({width, height, type, levels, 0, int(flags & 0xFFFF), int(flags >> 16)});
    }
    // An uncompressed Targa header.
    static Bytes TgaHeader(int width, int height, int depth, int descriptor = 0, int idLength = 0, int type = 2)
    {
        // 3 + 9 + 4 + 2 = 18 bytes. The caller appends the idLength bytes, then the pixels.
        return Bytes().u8({idLength, 0, type}).fill(9, 0).u16({width, height}).u8({depth, descriptor});
    }

    datAssetManagerTree        assets;
    PrivateScratchFolder       scratch{"zel-texture-test"};
    // Static so that the captureless open filter can reach it; SetUp zeroes it because it outlives
    // a test.
    static inline int          opens = 0;
};
