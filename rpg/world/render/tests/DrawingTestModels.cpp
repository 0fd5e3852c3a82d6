#include "rpg/world/render/tests/DrawingTestModels.h"

#include "rpg/core/tests/ObjectStreamHelpers.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/models/Model.h"
#include "rpg/models/ModelList.h"
#include "rpg/models/RotationSequence.h"

#include <gtest/gtest.h>

#include <string>

void DrawingModels::TearDown()
{
    GetModelList().SetFolder("Models", "", 0);
    DataFolderTest::TearDown();
}

void DrawingModels::AddModel(const char* name, const std::vector<SDrawnSequence>& sequences,
                             const std::vector<std::pair<const char*, const char*>>& properties)
{
    CModel model;
    model.ResetToDefaults();
    for (const SDrawnSequence& entry : sequences) {
        auto* sequence = new CRotationSequence;
        sequence->ResetToDefaults();
        for (std::uint32_t i = 0; i < entry.frames; ++i) {
            auto* frame = new CFrame;
            frame->Create(static_cast<std::uint32_t>(entry.width), static_cast<std::uint32_t>(entry.height), 16);
            auto* pixels = reinterpret_cast<std::uint16_t*>(frame->GetPixels());
            for (std::int32_t p = 0; p < entry.width * entry.height; ++p)
                pixels[p] = entry.colour;
            frame->SetOffset(static_cast<std::int16_t>(-(entry.width / 2)), static_cast<std::int16_t>(-entry.height));
            sequence->AppendFrame(frame);
        }
        sequence->SetRotationCount(entry.rotations);
        sequence->SetLoadFlags(entry.flags);
        sequence->SetPropertyFromText("Image/Frames Per Second", "8", nullptr);
        for (const auto& [x, sortingY] : entry.cuts)
            sequence->AddCuttingLine(x, sortingY);
        sequence->SetStripSortingYOffset(0, entry.sortingYOffset);
        model.AddSequence(entry.name, sequence);
    }
    model.SetCompiledName((std::string("-") + name).c_str());
    Put(std::string("Data/Cache/Models/") + name + ".mdl16",
        WriteToMemory(StreamMode::File, [&](CObjectFileStream& stream) { model.WriteBinary(stream); }));
    GetModelList().SetFolder("Models", "Models", 0);
    CModel* loaded = GetModelList().GetAt(FindModel(name));
    ASSERT_NE(loaded, nullptr);
    for (const auto& [property, value] : properties)
        loaded->SetPropertyFromText(property, value, nullptr);
}

std::uint32_t DrawingModels::FindModel(const char* name) { return GetModelList().FindIndexByName(name, kNoIndex); }
