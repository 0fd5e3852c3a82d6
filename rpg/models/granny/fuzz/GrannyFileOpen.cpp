// Opens arbitrary bytes as skeletal files: as an animation whose root travel is measured and
// turned into move offsets, and as a model that is bound, posed by that animation, deformed and
// drawn into a small frame. Either each step works with sound values, or the program ends
// through the wrapper's fatal box (caught here); nothing reads out of range.
// Inputs up to 1 MiB: models with many bones, meshes and animation keys.
#include "platform/granny/MemoryFileReader.h"
#include "platform/win32/system/processes/Process.h"
#include "rpg/core/maths/MathTables.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/models/granny/GrannyModelFile.h"
#include "rpg/models/granny/animation/GrannyAnimationFile.h"
#include "rpg/models/pixo/PixoRenderer.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

void Measure(CGrannyAnimationFile& animation)
{
    if (!animation.LoadGrannyData("Resources/Models3D", "Walk01")) return;
    const float distance = animation.GetForwardDistance(2.0f);
    const std::uint32_t rotations = animation.GetNumRotations(), frames = animation.GetImageFrameCount();
    if (rotations == 0 || frames == 0 || frames > CGrannyAnimationFile::kMaxImageFrames) std::abort();
    std::vector<SGrannyMoveOffset> table(static_cast<std::size_t>(rotations) * frames);
    std::vector<SGrannyMoveOffset*> rows;
    for (std::uint32_t r = 0; r < rotations; ++r) rows.push_back(&table[static_cast<std::size_t>(r) * frames]);
    animation.BuildMoveOffsets(rows.data(), rotations, frames, 2.0f, nullptr);
    animation.GetPlaybackFramesPerSecond(1.0f);
    (void)distance;
}

void Draw(CGrannyModelFile& model, CGrannyAnimationFile& animation)
{
    model.Load("Resources/Models3D", "Hero");
    static CFrame target;
    target.Create(64, 64, 32);
    CPixoRenderer& renderer = *GetPixoRenderer();
    renderer.SetView(&target, 64, 64, 32, 48, 1.0f);
    renderer.SetupZBuffer();
    for (std::uint32_t frame = 0; frame < 2; ++frame) {
        if (animation.GetAnimation() && !model.UpdatePose(animation, frame)) continue;
        for (std::uint32_t pass = 0; pass < 2; ++pass) {
            CGrannyModelFile::ResetScreenVertexCounter();
            model.DeformAndTransform(pass);
            CGrannyModelFile::ResetScreenVertexCounter();
            model.DrawMeshes(pass);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > (1u << 20)) return 0;
    static const bool tables = (BuildMathTables(), true);
    (void)tables;
    SetGrannyMemoryFile(data, size);
    GrannySetDefaultFileReaderOpenCallback(&OpenGrannyMemoryFileReader);
    CatchProcessExit([] {
        CGrannyAnimationFile animation;
        CatchProcessExit([&] { Measure(animation); });
        CGrannyModelFile model;
        Draw(model, animation);
    });
    return 0;
}
