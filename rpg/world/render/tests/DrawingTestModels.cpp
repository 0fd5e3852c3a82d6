/*
 * Builds each model in memory from solid single-colour frames, sets its sequences up from the
 * table entry and hands the finished model to InstallModel together with its text properties. A
 * separate helper prepares a map's terrain so that ground light and fog do not alter the colours
 * drawn on it.
 */
#include "rpg/world/render/tests/DrawingTestModels.h"

#include "rpg/graphics2d/Frame.h"
#include "rpg/models/Model.h"
#include "rpg/models/sequences/RotationSequence.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/map/LayerSaveData.h"
#include "rpg/world/map/terrain/PlasmaTileMap.h"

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
            // Integer halving puts the odd pixel on the right: a width of 5 gives an offset of -2,
            // so the frame covers x - 2 to x + 3.
            frame->SetOffset(static_cast<std::int16_t>(-(entry.width / 2)), static_cast<std::int16_t>(-entry.height));
            sequence->AppendFrame(frame);
        }
        sequence->SetRotationCount(entry.rotations);
        sequence->SetLoadFlags(entry.flags);
        sequence->SetPropertyFromText("Image/Frames Per Second", "8", nullptr);
        // Each cutting line brings the sorting y of the strip to its right. Strip 0, left of the
        // first line, has no line of its own, so its value is set separately below.
        for (const auto& [x, sortingY] : entry.cuts)
            sequence->AddCuttingLine(x, sortingY);
        sequence->SetStripSortingYOffset(0, entry.sortingYOffset);
        model.AddSequence(entry.name, sequence);
    }
    InstallModel(name, model, properties);
}

void OpenNeutralGround(CLayer& map)
{
    CPlasmaTileMap& terrain = *map.GetSaveData().GetTerrain();
    terrain.DisableFogOfWar();
    for (std::uint32_t row = 0; row < terrain.GetRowCount(); ++row)
        for (std::uint32_t column = 0; column < terrain.GetColumnCount(); ++column) terrain.SetLight(column, row, 0x808080);
}
