#pragma once
// Pictures for the HUD tests: a plain frame of the given size (grey unless told) in the frame
// list's cache (seen after GetFrameList().Refresh()), its rectangle at the origin or at a screen
// position.

#include "rpg/core/tests/PropertyTestSupport.h"
#include "rpg/graphics2d/Color.h"
#include "rpg/graphics2d/Frame.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

inline void PutHudPicture(const std::string& name, std::int32_t width, std::int32_t height, std::int32_t x = 0,
                          std::int32_t y = 0, const CColor& colour = CColor(120, 120, 120, 255))
{
    CFrame frame;
    frame.Create(width, height, 16);
    frame.Fill(&colour);
    frame.SetOffset(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y));
    CMemoryStream record;
    frame.WriteFrameRecord(&record);
    const std::filesystem::path file = std::filesystem::path("Data/Cache/Resources") / (name + ".frm16");
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << record.GetText();
}

// The automap window's pictures: its background and its two buttons' pressed and hover looks.
inline void PutAutoMapWindowPictures()
{
    PutHudPicture("Map Window Background", 20, 20);
    std::int32_t x = 13;
    for (const char* base : {"Map Window MainMap_Button", "Map Window Close Button"}) {
        for (const char* state : {" Pressed", " Hover"}) PutHudPicture(std::string(base) + state, 70, 24, x, 122);
        x += 81;
    }
}
