/*
 * Checks where a particle launched from a character's bone starts on screen. The fixture writes a
 * compiled character model to disk, has the model list load it and sets it walking on an entity,
 * which the tests then hand to start-position objects read from text. Those results are tested for
 * repeatability, for spread along a line and for failure cases, and the bone look-up by name is
 * compared with the look-up by index.
 */
#include "rpg/models/granny/GrannyBoneParticleStartPositionType.h"

#include "rpg/core/tests/ObjectStreamHelpers.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/models/Model.h"
#include "rpg/models/ModelList.h"
#include "rpg/models/granny/GrannyModelFile.h"
#include "rpg/models/granny/render/GrannyBoneScreenPosition.h"
#include "rpg/models/granny/render/RotationSequenceGranny.h"
#include "rpg/models/granny/tests/GrannyCharacterFixture.h"
#include "rpg/world/entities/animated/EntityAnimated.h"
#include "rpg/world/parts/LayerPart.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A character loaded from its compiled model file, walking.
class BoneParticleStarts : public GrannyCharacterTest {
protected:
    void SetUp() override
    {
        GrannyCharacterTest::SetUp();
        // Must come before the model is installed: the fixture writes the compiled file as .mdl16,
        // the form for 16-bit screens.
        SetScreenBitsPerPixel(16);
        MountCharacter();
        ASSERT_NE(Model("Models3D/Hero"), nullptr);  // its bones name the bone list
        const std::uint32_t index = InstallCharacterModel();
        ASSERT_NE(index, kNoIndex);
        m_character = std::make_unique<CEntityAnimated>();
        m_character->ResetToDefaults();
        m_character->SetModel(index);
        ASSERT_TRUE(m_character->SetSequence("Walk01"));
    }
    void TearDown() override
    {
        // The entity refers to a model of the list, so it goes before the list is unloaded.
        m_character.reset();
        GetModelList().UnloadAll();
        SetScreenBitsPerPixel(m_depth);
        GrannyCharacterTest::TearDown();
    }
    static std::unique_ptr<CGrannyBoneParticleStartPositionType> Kind(const std::string& body)
    {
        auto kind = std::make_unique<CGrannyBoneParticleStartPositionType>();
        EXPECT_TRUE(LoadText(*kind, "CGrannyBoneParticleStartPositionType\r\n{\r\n" + body + "}\r\n"));
        return kind;
    }

    // Read while the fixture is being constructed, before SetUp switches to 16 bits, so TearDown
    // can put the earlier depth back.
    std::uint32_t                    m_depth = GetScreenBitsPerPixel();
    std::unique_ptr<CEntityAnimated> m_character;
};

TEST_F(BoneParticleStarts, TheLoadedModelHoldsEverySequenceOfItsAnimations)
{
    const CModel* model = m_character->GetModel();
    ASSERT_NE(model, nullptr);
    std::vector<std::string> names;
    // One clip can yield several sequences, each followed by its shadow twin: Walk01 gives two
    // names, while Death gives four because it also supplies the "Dead" pair.
    for (std::uint32_t i = 0; i < model->GetSequenceCount(); ++i) names.push_back(model->GetSequenceName(i));
    EXPECT_EQ(names, (std::vector<std::string>{"Walk01", "Walk01 Shadow", "Death", "Death Shadow", "Dead", "Dead Shadow"}));
}

TEST_F(BoneParticleStarts, EqualLineEndsGiveOneStartPointAndFailuresStartAtTheEntity)
{
    // Both ends lie 5 above the bone, so the line has no length and a random place on it is the
    // same point each time.
    auto head = Kind("Bone Launch Location=Bip01 Head\r\nLine Begin Offset Z=5\r\nLine End Offset Z=5\r\n");
    float first[3] = {99.0f, 99.0f};
    head->GetStartOffset(first, nullptr, m_character.get());
    // Screen Y grows downwards, so a point above the entity's origin has a negative Y.
    EXPECT_LT(first[1], -10.0f) << "the head is above the feet";
    for (int i = 0; i < 3; ++i) {
        float again[3] = {};
        head->GetStartOffset(again, nullptr, m_character.get());
        EXPECT_EQ(again[0], first[0]);
        EXPECT_EQ(again[1], first[1]);
    }

    auto line = Kind("Bone Launch Location=Bip01 Head\r\nLine End Offset Z=20\r\n");
    float a[3] = {}, b[3] = {};
    line->GetStartOffset(a, nullptr, m_character.get());
    line->GetStartOffset(b, nullptr, m_character.get());
    EXPECT_TRUE(a[0] != b[0] || a[1] != b[1]) << "random points along the line";

    // Neither body leads to a usable bone. The point is still written, from 7, 7 to 0, 0, which is
    // the entity's own position.
    const struct {
        const char* body;
    } failing[] = {{"Bone Launch Location=!None\r\n"}, {"Bone Launch Location=Bip01 Tail\r\n"}};
    for (const auto& test : failing) {
        float point[3] = {7.0f, 7.0f};
        Kind(test.body)->GetStartOffset(point, nullptr, m_character.get());
        EXPECT_EQ(point[0], 0.0f) << test.body;
        EXPECT_EQ(point[1], 0.0f) << test.body;
    }
    // Unlike a bone that can't be found, an object that isn't an animated entity leaves the
    // caller's point as it was.
    CLayerPart notAnEntity;
    float kept[3] = {7.0f, 8.0f};
    head->GetStartOffset(kept, nullptr, &notAnEntity);
    EXPECT_EQ(kept[0], 7.0f);
    EXPECT_EQ(kept[1], 8.0f);
}

// The named look-up gives the bone of that name at the entity's current frame; a name the bone list
// lacks, or no entity, gives nothing and leaves the point alone.
TEST_F(BoneParticleStarts, BonesAreFoundByTheirNames)
{
    const std::uint32_t head = GetGrannyBoneNameList().FindIndexByName("Bip01 Head", 0);
    ASSERT_NE(head, kNoIndex);
    const float offset[3] = {0.0f, 0.0f, 5.0f};
    // The two results start from different values, so they can only agree if both calls really
    // write them.
    float byName[2] = {99.0f, 99.0f}, byIndex[2] = {};
    ASSERT_TRUE(GetGrannyBoneScreenPosition(m_character.get(), "Bip01 Head", offset, byName));
    ASSERT_TRUE(
        GetGrannyBonePosition(m_character.get(), head, byIndex, nullptr, nullptr, kCurrentGrannyFrame, true, offset));
    EXPECT_EQ(byName[0], byIndex[0]);
    EXPECT_EQ(byName[1], byIndex[1]);
    float untouched[2] = {7.0f, 7.0f};
    EXPECT_FALSE(GetGrannyBoneScreenPosition(m_character.get(), "Bip01 HeadNub", nullptr, untouched));
    EXPECT_FALSE(GetGrannyBoneScreenPosition(nullptr, "Bip01 Head", nullptr, untouched));
    EXPECT_EQ(untouched[0], 7.0f);
    EXPECT_EQ(untouched[1], 7.0f);
}

}  // namespace
