// A model preview over a compiled model: its starting sequence and angle, its turning, its frame
// clock and its bounds.

#include "rpg/core/files/FileOpenFlags.h"
#include "rpg/core/streams/TextObjectWriter.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/Tga.h"
#include "rpg/models/Model.h"
#include "rpg/models/ModelList.h"
#include "rpg/models/ModelPreview.h"
#include "rpg/models/RotationSequence.h"
#include "rpg/models/compiler/ModelCompiler.h"
#include "rpg/models/tests/ModelTestSupport.h"
#include "rpg/world/entities/EntityAnimated.h"

#include "rpg/core/tests/DataFolderTest.h"
#include "rpg/graphics2d/tests/GraphicsTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class ModelPreview : public DataFolderTest {
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        CModel model;
        model.ResetToDefaults();
        ASSERT_TRUE(SaveObjectToFile(model, "Models/-Walker/Properties.txt", kOpenMakeFolders));
        AddSequence("Walk", 8, 2);  // 2 rotations of 4 frames
        AddSequence("Idle", 1, 1);  // never chosen at random: it does not move
        ASSERT_TRUE(CompileModel("Models", "Walker", 32));
        GetModelList().SetFolder("Models", "Models", 0);
        ASSERT_EQ(GetModelList().GetCount(), 2u);  // the list's "!Unknown Model" and "Walker"
        m_nWalker = GetModelList().FindIndexByName("Walker", 0);
    }
    void TearDown() override
    {
        GetModelList().SetFolder("Models", "", 0);
        DataFolderTest::TearDown();
    }
    std::uint32_t m_nWalker = 0;

    void AddSequence(const std::string& name, std::uint32_t frames, std::uint32_t rotations)
    {
        CRotationSequence sequence;
        MakeFrames(&sequence, frames, rotations);
        const std::string folder = "Models/-Walker/" + name + "/";
        ASSERT_TRUE(SaveObjectToFile(sequence, (folder + "Properties.txt").c_str(), kOpenMakeFolders));
        for (std::uint32_t i = 0; i < frames; ++i) {
            CFrame frame;
            frame.Create(4, 4, 32);
            ASSERT_TRUE(TgaWriteImage(&frame, (folder + std::to_string(100 + i) + ".tga").c_str(), kOpenMakeFolders));
        }
    }
    static const char* SequenceOf(const CModelPreview& preview) { return preview.GetEntity()->GetCurrentSequenceName(); }

    ScopedScreenDepth m_screen{32};
};

TEST_F(ModelPreview, APreferredSequenceHoldsAndStartsAtEightyDegrees)
{
    CModelPreview preview(m_nWalker, "Idle");
    ASSERT_NE(preview.GetEntity(), nullptr);
    EXPECT_STREQ(SequenceOf(preview), "Idle");
    EXPECT_FLOAT_EQ(preview.GetRotation(), 1.3962635f);

    // A plain animated entity turns, 40 degrees a second, wrapping below 0; the sequence stays.
    preview.Update(1.0f);
    EXPECT_NEAR(preview.GetRotation(), 1.3962635f - 0.69813174f, 1e-5f);
    for (int i = 0; i < 10; ++i)
        preview.Update(1.0f);
    EXPECT_STREQ(SequenceOf(preview), "Idle");
    EXPECT_GE(preview.GetRotation(), 0.0f);
    EXPECT_LT(preview.GetRotation(), 6.2831855f);
}

TEST_F(ModelPreview, RandomPicksKeepToMovingSequencesAndTheClockWraps)
{
    std::unique_ptr<CModelPreview> preview(CModelPreview::Create(m_nWalker));
    EXPECT_STREQ(SequenceOf(*preview), "Walk");
    EXPECT_GE(preview->GetRotation(), 0.7853982f);
    EXPECT_LE(preview->GetRotation(), 3.1415927f);
    for (float seconds : {0.3f, 7.0f, 1000.0f, 0.0f}) {
        preview->Update(seconds);
        EXPECT_STREQ(SequenceOf(*preview), "Walk") << "a one-frame Idle is never drawn";
        EXPECT_GE(preview->GetFramePosition(), 0.0f);
        EXPECT_LT(preview->GetFramePosition(), 8.0f) << seconds;
        EXPECT_GT(preview->GetSecondsToNextPick(), -7.0f);
    }
}

TEST_F(ModelPreview, BoundsWalkEveryFrameAndRotationAndKeepTheAngle)
{
    CModelPreview preview(m_nWalker, nullptr);
    preview.SetRotation(2.0f);
    RECT bounds;
    // Every 4 x 4 frame is centred on the entity at the origin.
    EXPECT_TRUE(preview.GetBounds(bounds));
    EXPECT_EQ(bounds.left, -2);
    EXPECT_EQ(bounds.top, -2);
    EXPECT_EQ(bounds.right, 2);
    EXPECT_EQ(bounds.bottom, 2);
    EXPECT_FLOAT_EQ(preview.GetRotation(), 2.0f);
    EXPECT_FLOAT_EQ(preview.GetFramePosition(), 3.0f) << "left at the last frame walked, within a rotation of 4";
    preview.SetFixedBounds(true);
    EXPECT_TRUE(preview.GetBounds(bounds));
}

}  // namespace
