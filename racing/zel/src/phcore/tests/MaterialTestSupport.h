/*
 * Gives material tests text and binary input from strings, and returns what a material saves as a
 * string. One input stream is open at a time: opening another closes the last, and TearDown closes
 * whatever is left. The console text is captured from SetUp until the end of TearDown.
 */
#pragma once
// Reads and writes material entries through memory streams, and deletes whatever material
// manager a test leaves current.

#include "racing/zel/src/file/Stream.h"
#include "racing/zel/src/parse/AsciiTokenizer.h"
#include "racing/zel/src/phcore/materials/Material.h"
#include "racing/zel/src/phcore/materials/MaterialMgr.h"

#include "platform/win32/system/output/Console.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class MaterialFixture : public ::testing::Test {
protected:
    void SetUp() override { SetConsoleCapture(&console); }
    void TearDown() override
    {
        CloseInput();
        delete phMaterialMgr::Current();
        // The capture points at a member of this fixture, so it must end before the fixture is
        // destroyed.
        SetConsoleCapture(nullptr);
    }

    // A tokenizer over `text`, valid until the next call.
    datAsciiTokenizer& Input(const std::string& text)
    {
        CloseInput();
        // The stream works on this member's buffer, so the old stream is closed before the
        // assignment can move or free it.
        input = text;
        stream = Stream::OpenMemory(input.data(), static_cast<int>(input.size()), false);
        tokenizer.Init("test.mtl", stream);
        return tokenizer;
    }
    Stream& BinaryInput(const std::string& bytes)
    {
        CloseInput();
        input = bytes;
        stream = Stream::OpenMemory(input.data(), static_cast<int>(input.size()), false);
        return *stream;
    }
    void CloseInput()
    {
        if (stream)
            stream->Close();
        stream = nullptr;
    }

    static std::string SaveText(const phMaterialBase& material)
    {
        std::string block(1024, '\0');
        Stream* out = Stream::OpenMemory(block.data(), static_cast<int>(block.size()), false);
        datAsciiTokenizer writer("out.mtl", out);
        material.Save(writer);
        out->Close();
        // Going through c_str cuts the string at the first zero byte, so the text must stay
        // shorter than the block.
        return block.c_str();
    }
    static std::string SaveBinary(const phMaterialBase& material)
    {
        std::string block(128, '\0');
        Stream* out = Stream::OpenMemory(block.data(), static_cast<int>(block.size()), false);
        EXPECT_TRUE(material.SaveBinary(*out));
        // Binary data may contain zero bytes, so the length comes from the stream position, which
        // must be read before Close.
        const int size = out->Tell();
        out->Close();
        return block.substr(0, size);
    }

    std::string       console;
    std::string       input;
    Stream*           stream = nullptr;
    datAsciiTokenizer tokenizer;
};
