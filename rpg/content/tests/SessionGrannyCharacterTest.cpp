// A 3D character on the game's map: the session's own frames render its frames ahead while the
// game is idle and keep them in the frame cache.
#include "platform/granny/GlbSamples.h"

#include "rpg/content/tests/RolePlayingData.h"
#include "rpg/core/objects/DynamicPropertyList.h"
#include "rpg/core/tests/ObjectStreamHelpers.h"
#include "rpg/models/Model.h"
#include "rpg/models/ModelList.h"
#include "rpg/models/granny/GrannyFrameCache.h"
#include "rpg/models/granny/GrannyModelFile.h"
#include "rpg/models/granny/GrannyPluginForCModel.h"
#include "rpg/models/granny/RotationSequenceGranny.h"
#include "rpg/world/Layer.h"
#include "rpg/world/entities/EntityAnimated.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

class SessionGrannyCharacterTest : public RolePlayingDataTest {
protected:
    void SetUp() override
    {
        RolePlayingDataTest::SetUp();
        const std::vector<std::uint8_t> hero = MakeSampleHeroModel(), walk = MakeSampleWalkAnimation();
        for (const char* name : {"Resources/Models3D/!None.MODEL.GR2", "Resources/Models3D/Hero.MODEL.GR2"})
            Put(name, std::string(hero.begin(), hero.end()));
        Put("Resources/Models3D/Walk01.ANIMATION.GR2", std::string(walk.begin(), walk.end()));
        m_session = std::make_unique<CTestQurnGame>();
        GetGrannyModelList().SetFolder("Granny Models", "Resources|Models3D", 0);
        GetGrannyAnimationList().SetFolder("Granny Animations", "Resources|Models3D", 0);

        // The character's model, compiled for the screen's depth, with its Granny plug-in.
        CModel model;
        model.ResetToDefaults();
        model.SetCompiledName("-Walker");
        model.SetPropertyFromText("Max Hit Points", "10", nullptr);
        auto* plugin = new CGrannyPluginForCModel;
        ASSERT_TRUE(LoadText(*plugin, Object("CGrannyPluginForCModel",
                                             "Assigned Models=Array\n{\nItem Count=1\nGranny Index=Models3D/Hero\n}\n"
                                             "Render List=Array\n{\nItem Count=1\nModel Name=Hero\n}\n"
                                             "Granny Animations=Array\n{\nItem Count=1\nGranny Index=Models3D/Walk01\n}\n")));
        *static_cast<CObject**>(model.GetOrCreateDynamicValue(*CModel::GetStaticClassInfo()->GetDynamicProperties().Find(
            "Plugin/Plugin"))) = plugin;
        CStr path;
        ASSERT_TRUE(MakeModelFileName(path, "Models", "Walker", nullptr));
        Put(path.GetCString(), WriteToMemory(StreamMode::File, [&](CObjectFileStream& s) { model.WriteBinary(s); }));
        GetModelList().SetFolder("Models", "Models", 0);

        std::unique_ptr<CLayer> map(new CLayer(m_session->GetBackBuffer()));
        map->SetSize(1024, 1024);
        map->SetName("Field");
        ASSERT_TRUE(map->SaveToFile("Levels/Field.kiv", true));
    }
    void TearDown() override
    {
        m_session.reset();
        GetModelList().UnloadAll();
        GetGrannyModelList().UnloadAll();
        GetGrannyAnimationList().UnloadAll();
        RolePlayingDataTest::TearDown();
    }

    std::unique_ptr<CTestQurnGame> m_session;
};

TEST_F(SessionGrannyCharacterTest, IdleGameFramesRenderTheWalkOfACharacterOnScreenAhead)
{
    ASSERT_TRUE(m_session->StartNewGame(1, "Field", nullptr, 0));
    CLayer* map = m_session->GetCurrentActiveLayer();
    ASSERT_NE(map, nullptr);
    const std::uint32_t index = GetModelList().FindIndexByName("Walker", kNoIndex);
    ASSERT_NE(index, kNoIndex);
    CModel* model = GetModelList().GetAt(index);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->GetSequenceCount(), 2u) << "Walk01 and its shadow";
    auto* walker = static_cast<CEntityAnimated*>(CModel::CreateEntity(index, CEntityAnimated::GetStaticClassInfo(), nullptr));
    ASSERT_NE(walker, nullptr);
    walker->SetPosition(200.0f, 200.0f);
    map->AddLayerPart(walker);

    const SGrannyCacheCounters& counters = GetGrannyCacheCounters();
    const std::uint32_t aheadBefore = counters.renderedAhead, liveBefore = counters.liveFrames;
    for (int frame = 0; frame < 30; ++frame) m_session->Update(1.0f / 30.0f);
    EXPECT_GT(counters.renderedAhead, aheadBefore);
    EXPECT_LE(counters.renderedAhead - aheadBefore, 15u) << "only after a game frame that rendered nothing";
    EXPECT_GT(counters.liveFrames, liveBefore);
    const auto* walk = static_cast<const CRotationSequenceGranny*>(model->GetSequence(0));
    ASSERT_GE(walk->GetCacheCount(), 1u) << "the walker's appearance";
}

}  // namespace
