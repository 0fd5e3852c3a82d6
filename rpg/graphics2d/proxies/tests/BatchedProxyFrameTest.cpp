/*
 * Checks that a batched proxy frame records drawing calls without touching its target and carries
 * them out on Replay. The drawing tests set a target, record calls up to Finish, replay them and
 * compare the target's pixels with a frame drawn on directly or with fixed values. The same scene
 * has to match at 8, 16 and 24 bits, and an emptied recording has to draw nothing.
 */
#include "rpg/graphics2d/proxies/BatchedProxyFrame.h"

#include "rpg/core/objects/classes/ClassRegistry.h"
#include "rpg/graphics2d/Color.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/blits/NormalBlitType.h"
#include "rpg/graphics2d/palettes/Palette.h"

#include "../../tests/GraphicsTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The same drawing, through any frame.
void DrawScene(CFrameInterface* frame, const CFrame& sprite, const CPalette& remap)
{
    const CColor red(255, 0, 0, 40), green(0, 255, 0, 255), blue(0, 0, 255, 0);
    RECT fill = {1, 1, 6, 5};
    frame->FillRect(&fill, &red);
    frame->DrawLine(0, 7, 9, 0, &green);
    frame->DrawLineFloat(0.5f, 0.5f, 8.25f, 6.75f, &blue);
    frame->SetPixel(9, 9, &green);
    frame->BlitAt(&sprite, 3, 4, GetNormalBlitType());
    RECT clear = {7, 7, 9, 9};
    frame->ClearRect(&clear);
    RECT remapped = {0, 0, 4, 4};
    frame->RemapRect(&remapped, &remap);
}

}  // namespace

TEST(BatchedProxyFrame, ReplayEqualsDrawingDirectly)
{
    CFrame sprite;
    sprite.Create(3, 3, 16);
    FillPattern(&sprite, 5);
    CPalette remap;
    remap.SetFormat(2);
    // The table reverses the indices, 0 to 255 and 255 to 0. No index maps to itself, so a remap
    // lost from the recording can show up in the pixels.
    for (std::uint32_t i = 0; i < 256; ++i)
        remap.GetData()[i] = static_cast<std::uint8_t>(255 - i);

    for (const std::uint32_t bits : {8u, 16u, 24u}) {
        CFrame direct, replayed;
        direct.Create(10, 10, bits);
        replayed.Create(10, 10, bits);
        FillPattern(&direct, 1);
        FillPattern(&replayed, 1);
        DrawScene(&direct, sprite, remap);

        CBatchedProxyFrame batch;
        batch.SetTargetFrame(&replayed);
        batch.Reset();
        DrawScene(&batch, sprite, remap);
        batch.Finish();
        CFrame untouched;  // recording draws nothing
        untouched.Create(10, 10, bits);
        FillPattern(&untouched, 1);
        EXPECT_EQ(FrameBytes(replayed), FrameBytes(untouched)) << bits;
        batch.Replay();
        EXPECT_EQ(FrameBytes(replayed), FrameBytes(direct)) << bits;
    }
}

TEST(BatchedProxyFrame, ReplaysRepeatAndResetEmpties)
{
    CFrame target;
    target.Create(4, 1, 16);
    const CColor white(255, 255, 255, 255);
    CBatchedProxyFrame batch;
    batch.SetTargetFrame(&target);
    batch.Reset();
    batch.SetPixel(1, 0, &white);
    batch.Finish();
    batch.SetPixel(2, 0, &white);  // after Finish: not part of the recording
    batch.Replay();
    // The second replay must find the recording intact. Pixel 2 staying 0 shows that neither
    // replay includes the call made after Finish.
    batch.Replay();
    EXPECT_EQ(Pixels16(target), (std::vector<std::uint16_t>{0, 0xFFFF, 0, 0}));

    target.Clear();
    batch.Reset();
    batch.Finish();
    batch.Replay();
    EXPECT_EQ(Pixels16(target), (std::vector<std::uint16_t>{0, 0, 0, 0}));
}

TEST(BatchedProxyFrame, BlitsReplayAtTheirRecordedOpacity)
{
    CFrame source, target, expected;
    MakeRow(&source, 16, {0xFF, 0xFF});
    target.Create(1, 1, 16);
    expected.Create(1, 1, 16);
    CBlitType* normal = GetNormalBlitType();

    normal->SetOpacity(0.5f);
    expected.BlitAt(&source, 0, 0, normal);
    CBatchedProxyFrame batch;
    batch.SetTargetFrame(&target);
    batch.BlitAt(&source, 0, 0, normal);
    batch.Finish();
    // The opacity changes between recording and replay, so a replay using the blit type's current
    // value would draw at 1.0 and differ from expected.
    normal->SetOpacity(1.0f);

    batch.Replay();
    EXPECT_EQ(Pixels16(target), Pixels16(expected));
    // Rules out a match in which both frames were drawn opaque. The next check wants the blit type
    // back at the 1.0 it had before the replay, not at the recorded 0.5.
    EXPECT_NE(Pixels16(target)[0], 0xFFFFu);
    EXPECT_EQ(normal->GetOpacity(), 1.0f);
}

TEST(BatchedProxyFrame, IsCreatedByName)
{
    std::unique_ptr<CObject> object(CClassRegistry::GetInstance().CreateObject("CBatchedProxyFrame", 0, 0));
    ASSERT_NE(object, nullptr);
    EXPECT_TRUE(object->IsKindOf(CProxyFrame::GetStaticClassInfo()));
}
