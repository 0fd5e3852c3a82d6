#pragma once
// Shared by the physics tests: captures the console, counts references, gives a fixed frame
// time of 1/60 s, serves files from a scratch folder through the asset manager and reads and
// writes bound text through memory streams. Deletes whatever material manager a test leaves.
// Also vectors compared component by component.

#include "racing/zel/src/core/FrameTimer.h"
#include "racing/zel/src/dat/AssetManager.h"
#include "racing/zel/src/file/Stream.h"
#include "racing/zel/src/parse/AsciiTokenizer.h"
#include "racing/zel/src/parse/BinTokenizer.h"
#include "racing/zel/src/phbound/Bound.h"
#include "racing/zel/src/phcore/materials/MaterialMgr.h"

#include "platform/win32/system/output/Console.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <limits>
#include <string>

class PhysicsFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetConsoleCapture(&console);
        phSetRefCounting(true);
        datFrameTimer::FixedStep(60.0f, 1);
        datFrameTimer::Update();
        folder = std::filesystem::temp_directory_path() / ("zel_phys_" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        datAssetManager::SetBasePath(folder.string().c_str());
        assets = std::make_unique<datAssetManagerTree>();
    }
    void TearDown() override
    {
        CloseInput();
        assets.reset();
        datAssetManager::SetBasePath("");
        std::filesystem::remove_all(folder);
        delete phMaterialMgr::Current();
        phSetRefCounting(false);
        SetConsoleCapture(nullptr);
    }

    void WriteFile(const std::string& relative, const std::string& bytes)
    {
        std::filesystem::create_directories((folder / relative).parent_path());
        std::ofstream(folder / relative, std::ios::binary) << bytes;
    }
    void RemoveFile(const std::string& relative) { std::filesystem::remove(folder / relative); }

    // A tokenizer over the bytes, valid until the next call.
    datAsciiTokenizer& TextInput(const std::string& text)
    {
        CloseInput();
        input = text;
        stream = Stream::OpenMemory(input.data(), static_cast<int>(input.size()), false);
        text_.Init("test.bnd", stream);
        return text_;
    }
    datBinTokenizer& BinaryInput(const std::string& bytes)
    {
        CloseInput();
        input = bytes;
        stream = Stream::OpenMemory(input.data(), static_cast<int>(input.size()), false);
        binary_.Init("test.bbnd", stream);
        return binary_;
    }
    void CloseInput()
    {
        if (stream)
            stream->Close();
        stream = nullptr;
    }
    // What `write` puts through a tokenizer of the kind over memory.
    template <class Tokenizer, class Write>
    static std::string Written(Write write)
    {
        std::string block(4096, '\0');
        Stream* out = Stream::OpenMemory(block.data(), static_cast<int>(block.size()), false);
        Tokenizer writer("out", out);
        write(writer);
        const int size = out->Tell();
        out->Close();
        return block.substr(0, static_cast<std::size_t>(size));
    }

    std::string console;
    std::filesystem::path folder;
    std::unique_ptr<datAssetManagerTree> assets;

private:
    std::string       input;
    Stream*           stream = nullptr;
    datAsciiTokenizer text_;
    datBinTokenizer   binary_;
};

// Little-endian bytes of 32-bit numbers, as the binary bound files hold them.
inline void PutInt(std::string& out, int value) { out.append(reinterpret_cast<const char*>(&value), 4); }
inline void PutFloat(std::string& out, float value) { out.append(reinterpret_cast<const char*>(&value), 4); }

// Each component of v within 1e-5 of x, y and z.
inline void ExpectVector(const Vector3& v, float x, float y, float z)
{
    EXPECT_NEAR(v.x, x, 1e-5f);
    EXPECT_NEAR(v.y, y, 1e-5f);
    EXPECT_NEAR(v.z, z, 1e-5f);
}
