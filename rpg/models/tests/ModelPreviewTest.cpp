// A model preview over a compiled model: its starting sequence and angle, its turning, its frame
// clock, its bounds, the model list's preview factory and its attached entities.

#include "rpg/core/files/devices/FileOpenFlags.h"
#include "rpg/core/streams/TextObjectWriter.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/files/Tga.h"
#include "rpg/models/Model.h"
#include "rpg/models/ModelList.h"
#include "rpg/models/ModelPreview.h"
#include "rpg/models/compiler/ModelCompiler.h"
#include "rpg/models/sequences/RotationSequence.h"
#include "rpg/models/tests/ModelTestSupport.h"
#include "rpg/world/entities/characters/EntityWalking.h"

#include "rpg/core/tests/DataFolderTest.h"
#include "rpg/graphics2d/tests/GraphicsTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Authors and compiles two models for each test: Walker, made into a plain animated entity, and
// Hero, whose default entity is a walking character. Both have a Walk of 8 frames, and each has an
// idle sequence besides. The program's model list is then pointed at them.
class ModelPreview : public DataFolderTest {
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        CModel model;
        model.ResetToDefaults();
        ASSERT_TRUE(SaveObjectToFile(model, "Models/-Walker/Properties.txt", kOpenMakeFolders));
        AddSequence("Walker", "Walk", 8, 2);  // 2 rotations of 4 frames
        AddSequence("Walker", "Idle", 1, 1);  // never chosen at random: it does not move
        // Compiling comes after the properties and frames are saved, since those are its input.
        ASSERT_TRUE(CompileModel("Models", "Walker", 32));
        // The same sequences on a walking character.
        auto* walking = new CEntityWalking;
        walking->ResetToDefaults();
        // The same model object is saved a second time, now with a default entity. Walker was
        // saved before this line and so has none. The test does not delete `walking` itself.
        model.SetDefaultEntity(walking);
        ASSERT_TRUE(SaveObjectToFile(model, "Models/-Hero/Properties.txt", kOpenMakeFolders));
        AddSequence("Hero", "Walk", 8, 2);
        AddSequence("Hero", "CreationIdle", 2, 1);
        ASSERT_TRUE(CompileModel("Models", "Hero", 32));
        GetModelList().SetFolder("Models", "Models", 0);
        ASSERT_EQ(GetModelList().GetCount(), 3u);  // the list's "!Unknown Model", "Hero" and "Walker"
        // Looked up by name, because the list puts an entry of its own beside the two models and
        // the indices depend on its order.
        m_nWalker = GetModelList().FindIndexByName("Walker", 0);
        m_nHero = GetModelList().FindIndexByName("Hero", 0);
    }
    void TearDown() override
    {
        // The model list belongs to the whole program, so the next test must not find it still set
        // to this folder.
        GetModelList().SetFolder("Models", "", 0);
        DataFolderTest::TearDown();
    }
    std::uint32_t m_nWalker = 0;
    std::uint32_t m_nHero = 0;

    // Saves a sequence's properties and one image per frame in a folder of its own. `frames` is
    // the total over all rotations, so 8 and 2 give 4 frames per rotation.
    void AddSequence(const std::string& model, const std::string& name, std::uint32_t frames, std::uint32_t rotations)
    {
        CRotationSequence sequence;
        MakeFrames(&sequence, frames, rotations);
        const std::string folder = "Models/-" + model + "/" + name + "/";
        ASSERT_TRUE(SaveObjectToFile(sequence, (folder + "Properties.txt").c_str(), kOpenMakeFolders));
        for (std::uint32_t i = 0; i < frames; ++i) {
            CFrame frame;
            frame.Create(4, 4, 32);
            // Numbering from 100 keeps the names at three digits, so that their alphabetical order
            // is also the frame order.
            ASSERT_TRUE(TgaWriteImage(&frame, (folder + std::to_string(100 + i) + ".tga").c_str(), kOpenMakeFolders));
        }
    }
    static const char* SequenceOf(const CModelPreview& preview) { return preview.GetEntity()->GetCurrentSequenceName(); }

    // Matches the depth of 32 given to CompileModel. As a member it is in force before SetUp runs.
    ScopedScreenDepth m_screen{32};
};

TEST_F(ModelPreview, APreferredSequenceHoldsAndStartsAtEightyDegrees)
{
    CModelPreview preview(&GetModelList(), m_nWalker, "Idle");
    ASSERT_NE(preview.GetEntity(), nullptr);
    EXPECT_STREQ(SequenceOf(preview), "Idle");
    // 80 degrees in radians: 80 x π / 180.
    EXPECT_FLOAT_EQ(preview.GetRotation(), 1.3962635f);

    // A plain animated entity turns, 40 degrees a second, wrapping below 0; the sequence stays.
    preview.Update(1.0f);
    // 40 degrees are 0.69813174 radians, so one second turns the entity from 80 to 40 degrees.
    EXPECT_NEAR(preview.GetRotation(), 1.3962635f - 0.69813174f, 1e-5f);
    // Ten more seconds turn it by 400 degrees, far enough to pass below 0 and need the wrap.
    for (int i = 0; i < 10; ++i)
        preview.Update(1.0f);
    EXPECT_STREQ(SequenceOf(preview), "Idle");
    EXPECT_GE(preview.GetRotation(), 0.0f);
    EXPECT_LT(preview.GetRotation(), 6.2831855f);
}

TEST_F(ModelPreview, RandomPicksKeepToMovingSequencesAndTheClockWraps)
{
    // The model list's preview factory makes it, for the entry it is given.
    std::unique_ptr<CResourcePreview> made(CModelList::GetPreviewFactory()(&GetModelList(), m_nWalker));
    // Gives null if the factory made another kind of preview, which the next check catches.
    auto* preview = dynamic_cast<CModelPreview*>(made.get());
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->GetList(), &GetModelList());
    EXPECT_EQ(preview->GetIndex(), m_nWalker);
    EXPECT_EQ(preview->GetModelIndex(), m_nWalker);
    EXPECT_STREQ(SequenceOf(*preview), "Walk");
    // The starting angle is random without a preferred sequence, so only its range can be tested:
    // 45 to 180 degrees.
    EXPECT_GE(preview->GetRotation(), 0.7853982f);
    EXPECT_LE(preview->GetRotation(), 3.1415927f);
    // Covers a short step, a long one, one of very many loops, and one of no time at all. The
    // clock has to stay within the sequence after each.
    for (float seconds : {0.3f, 7.0f, 1000.0f, 0.0f}) {
        preview->Update(seconds);
        EXPECT_STREQ(SequenceOf(*preview), "Walk") << "a one-frame Idle is never drawn";
        EXPECT_GE(preview->GetFramePosition(), 0.0f);
        // 8 is the number of frames in Walk over both rotations.
        EXPECT_LT(preview->GetFramePosition(), 8.0f) << seconds;
        EXPECT_GT(preview->GetSecondsToNextPick(), -7.0f);
    }
}

TEST_F(ModelPreview, BoundsWalkEveryFrameAndRotationAndKeepTheAngle)
{
    CModelPreview preview(&GetModelList(), m_nWalker, nullptr);
    // GetBounds turns the entity through its rotations while it measures, so the angle set here
    // shows whether it is put back afterwards.
    preview.SetRotation(2.0f);
    RECT bounds;
    // Every 4 x 4 frame is centred on the entity at the origin.
    EXPECT_TRUE(preview.GetBounds(bounds));
    EXPECT_EQ(bounds.left, -2);
    EXPECT_EQ(bounds.top, -2);
    EXPECT_EQ(bounds.right, 2);
    EXPECT_EQ(bounds.bottom, 2);
    EXPECT_FLOAT_EQ(preview.GetRotation(), 2.0f);
    // The frame position, unlike the angle, is not restored: measuring leaves the clock at frame
    // 3, the last of 0 to 3.
    EXPECT_FLOAT_EQ(preview.GetFramePosition(), 3.0f) << "left at the last frame walked, within a rotation of 4";
    preview.SetFixedBounds(true);
    EXPECT_TRUE(preview.GetBounds(bounds));
}

TEST_F(ModelPreview, AWalkingCharacterStandsStillOnlyWhileIdle)
{
    CModelPreview preview(&GetModelList(), m_nHero, "CreationIdle");
    ASSERT_TRUE(preview.GetEntity()->IsKindOf(CEntityWalking::GetStaticClassInfo()));
    EXPECT_STREQ(SequenceOf(preview), "CreationIdle");
    // If the entity turned, 1.5 seconds would move it by 60 degrees, so the check below could not
    // pass by rounding.
    preview.Update(1.5f);
    EXPECT_FLOAT_EQ(preview.GetRotation(), 1.3962635f) << "an idle walking character keeps facing 80 degrees";

    // Only the sequence changes; the same entity then turns by 40 degrees in one second.
    static_cast<CEntityAnimated*>(preview.GetEntity())->SetSequence("Walk");
    preview.Update(1.0f);
    EXPECT_NEAR(preview.GetRotation(), 1.3962635f - 0.69813174f, 1e-5f) << "walking, it turns";
}

TEST_F(ModelPreview, AttachedEntitiesFollowSequenceAnglesAndFrame)
{
    CModelPreview preview(&GetModelList(), m_nWalker, nullptr);
    auto* parent = static_cast<CEntityAnimated*>(preview.GetEntity());
    auto* child = static_cast<CEntityAnimated*>(CModel::CreateEntity(m_nWalker, CEntityAnimated::GetStaticClassInfo(), nullptr));
    auto* grandchild =
        static_cast<CEntityAnimated*>(CModel::CreateEntity(m_nWalker, CEntityAnimated::GetStaticClassInfo(), nullptr));
    // The second level shows that the preview passes its state down the whole chain and not just
    // to direct children.
    child->AddChild(grandchild);
    parent->AddChild(child);
    // Both start in Idle while the parent plays Walk, so the names can only agree below if Update
    // copied the sequence.
    child->SetSequence("Idle");
    grandchild->SetSequence("Idle");
    parent->SetAimingAngle(0.5f, false);
    preview.SetFramePosition(2.0f);
    // Update also moves the parent's clock on from 2.0, so the checks compare with the parent's
    // present values and not with fixed numbers.
    preview.Update(0.1f);
    for (CEntityAnimated* attached : {child, grandchild}) {
        EXPECT_STREQ(attached->GetCurrentSequenceName(), parent->GetCurrentSequenceName());
        EXPECT_FLOAT_EQ(attached->GetMovementAngle(), parent->GetMovementAngle());
        EXPECT_FLOAT_EQ(attached->GetAimingAngle(), parent->GetAimingAngle());
        EXPECT_FLOAT_EQ(attached->GetCurFrame(), parent->GetCurFrame());
    }
}

}  // namespace
