#pragma once
// Frames for skin tests: put into the global frame list as converted cache records of the
// 16-bit screen ("Data/Cache/Resources/Skin/<name>.frm16" beside an empty TGA that names it),
// and theme text read from a string.

#include "rpg/core/files/devices/FileBuf.h"
#include "rpg/core/streams/TextObjectReader.h"
#include "rpg/core/tests/PropertyTestSupport.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/lists/FrameList.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

// colour(x, y) gives each pixel.
inline void PutSkinFrame(const std::string& name, std::uint32_t width, std::uint32_t height, std::uint32_t bits,
                         const std::function<CColor(std::int32_t, std::int32_t)>& colour, std::int32_t offsetX = 0,
                         std::int32_t offsetY = 0)
{
    CFrame frame;
    frame.Create(width, height, bits);
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x) {
            const CColor c = colour(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y));
            frame.SetPixel(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y), &c);
        }
    frame.SetOffset(offsetX, offsetY);
    CMemoryStream stream;
    frame.WriteFrameRecord(&stream);
    std::filesystem::create_directories("Data/Resources/Skin");
    std::filesystem::create_directories("Data/Cache/Resources/Skin");
    std::ofstream("Data/Resources/Skin/" + name + ".tga");
    std::ofstream("Data/Cache/Resources/Skin/" + name + ".frm16", std::ios::binary) << stream.GetText();
    GetFrameList().Refresh();
}

template <typename T>
std::unique_ptr<T> ReadSkinObject(const std::string& text)
{
    CFileBuf buffer(const_cast<char*>(text.data()), static_cast<int>(text.size()), false);
    return std::unique_ptr<T>(dynamic_cast<T*>(LoadObjectFromBuffer(buffer, 0, nullptr)));
}
