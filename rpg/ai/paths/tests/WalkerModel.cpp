/*
 * Makes a walking model in memory and returns it as bytes, then, in a separate step, looks it up
 * in the model list. The caller has to store the bytes in the data folder between the two calls.
 * Bounds are set only after the lookup, since the bytes do not carry them.
 */
#include "rpg/ai/paths/tests/WalkerModel.h"

#include "rpg/core/streams/ObjectFileStream.h"
#include "rpg/core/tests/ObjectStreamHelpers.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/polygons/Poly2D.h"
#include "rpg/models/Model.h"
#include "rpg/models/ModelList.h"
#include "rpg/models/sequences/RotationSequence.h"

#include <cmath>

namespace {

constexpr int kRotations = 16;
constexpr int kFrames = 4;

}  // namespace

std::string CompiledWalkerModel()
{
    CModel model;
    model.ResetToDefaults();
    for (const char* name : {"Idle", "Walk"}) {
        auto* sequence = new CRotationSequence;
        sequence->ResetToDefaults();
        // Frames lie rotation by rotation: rotation r owns frames r * 4 to r * 4 + 3, 64 in all.
        for (int i = 0; i < kRotations * kFrames; ++i) {
            auto* frame = new CFrame;
            frame->Create(4, 2, 16);
            sequence->AppendFrame(frame);
        }
        sequence->SetRotationCount(kRotations);
        sequence->SetPropertyFromText("Frames Per Second", "16", nullptr);
        if (std::string(name) == "Walk")
            for (int r = 0; r < kRotations; ++r) {
                const float angle = static_cast<float>(r) * 6.2831855f / kRotations;
                // Rounds the whole distance from the start of the cycle, so errors do not add up:
                // at 45 degrees x runs 4, 8, 13, 17, where rounded single steps would reach only
                // 16.
                const auto  at = [&](float frames, int axis) {
                    const float v = frames * kWalkerStride * (axis == 0 ? std::cos(angle) : std::sin(angle));
                    return static_cast<std::int32_t>(std::lround(v));
                };
                // A rotation's first frame holds the movement of the full cycle, the others their
                // distance from its start: rotation 0 gets 24, 6, 12, 18 along x.
                sequence->SetFrameDelta(r * kFrames, at(kFrames, 0), at(kFrames, 1));
                for (int f = 1; f < kFrames; ++f) sequence->SetFrameDelta(r * kFrames + f, at(f, 0), at(f, 1));
            }
        model.AddSequence(name, sequence);
    }
    model.SetCompiledName("-Walker");
    return WriteToMemory(StreamMode::File, [&](CObjectFileStream& stream) { model.WriteBinary(stream); });
}

std::uint32_t InstallWalkerModel()
{
    GetModelList().SetFolder("Models", "Models", 0);
    CPoly2D box;
    for (Poly2DPoint corner : {Poly2DPoint{-3, -3}, Poly2DPoint{3, -3}, Poly2DPoint{3, 3}, Poly2DPoint{-3, 3}})
        box.AddPoint(corner.x, corner.y);
    box.Close();
    const std::uint32_t index = GetModelList().FindIndexByName("Walker", kNoIndex);
    GetModelList().GetAt(index)->SetBoundsPoly(box);
    return index;
}
