#pragma once
// Creature tests: a private asset folder made current for the test's life, the files a test
// writes into it, and little-endian clip images.

#include "racing/zel/src/dat/AssetManager.h"

#include "platform/win32/files/private/PrivateScratchFolder.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

class CreatureFiles {
public:
    CreatureFiles() : m_folder("zel-creature-test")
    {
        datAssetManager::SetBasePath((m_folder.Path().string() + "/").c_str());
    }
    void Write(const std::string& path, const std::string& bytes) const
    {
        std::filesystem::create_directories((m_folder.Path() / path).parent_path());
        m_folder.WriteFile(path, bytes.data(), bytes.size());
    }

private:
    PrivateScratchFolder m_folder;
    datAssetManagerTree  m_assets;
};

// Little-endian bytes of an ".anim" file.
struct ClipBytes {
    std::string bytes;
    ClipBytes& U32(std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            bytes += static_cast<char>((v >> (8 * i)) & 0xFF);
        return *this;
    }
    ClipBytes& S16(std::int16_t v)
    {
        const auto u = static_cast<std::uint16_t>(v);
        bytes += static_cast<char>(u & 0xFF);
        bytes += static_cast<char>(u >> 8);
        return *this;
    }
    ClipBytes& F32(float v)
    {
        std::uint32_t u;
        std::memcpy(&u, &v, 4);
        return U32(u);
    }
    ClipBytes& Byte(std::uint8_t v)
    {
        bytes += static_cast<char>(v);
        return *this;
    }
};

// The four-bone skeleton of the tests, version 101: root, spine, and the arms under the spine.
inline const char* kWalkSkel =
    "version: 101\nNumBones 4\n"
    "bone root { offset 0 1 0 transX transY transZ rotX rotY rotZ\n"
    "  bone spine { offset 0 0.5 0 rotX rotY rotZ\n"
    "    bone arm_l { offset 0.3 0.2 0 rotX rotY rotZ }\n"
    "    bone arm_r { offset -0.3 0.2 0 rotX rotY rotZ }\n"
    "  }\n"
    "}\n";
