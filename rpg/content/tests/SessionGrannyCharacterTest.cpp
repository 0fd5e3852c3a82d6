// A 3D character on the game's map: the session's own frames render its frames ahead while the
// game is idle and keep them in the frame cache; the map's drawing shows it inside its screen
// rectangle, and the session's F10 screenshot must match the kept one (written anew with
// UPDATE_CONTENT_RENDER_REFERENCE set); the game class switches the characters' scale.
#include "platform/granny/GlbSamples.h"

#include "rpg/content/tests/RolePlayingData.h"
#include "rpg/core/maths/MathTables.h"
#include "rpg/core/objects/dynamic/DynamicPropertyList.h"
#include "rpg/core/tests/ObjectStreamHelpers.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/models/Model.h"
#include "rpg/models/ModelList.h"
#include "rpg/models/granny/GrannyModelFile.h"
#include "rpg/models/granny/plugins/GrannyPluginForCModel.h"
#include "rpg/models/granny/render/GrannyFrameCache.h"
#include "rpg/models/granny/render/GrannyRenderPath.h"
#include "rpg/models/granny/render/RotationSequenceGranny.h"
#include "rpg/session/net/tests/GameTestKit.h"
#include "rpg/world/entities/animated/EntityAnimated.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/map/terrain/PlasmaTileMap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// Prepares a "Walker" model that draws through the Granny plug-in, and a saved map "Field". The
// helpers place a walker, run frames and compare the back buffer before and after.
class SessionGrannyCharacterTest : public RolePlayingDataTest {
protected:
    void SetUp() override
    {
        RolePlayingDataTest::SetUp();
        const std::vector<std::uint8_t> hero = MakeSampleHeroModel(), walk = MakeSampleWalkAnimation();
        for (const char* name : {"Resources/Models3D/!None.MODEL.GR2", "Resources/Models3D/Hero.MODEL.GR2"})
            Put(name, std::string(hero.begin(), hero.end()));
        for (const char* name : {"Resources/Models3D/Walk01.ANIMATION.GR2", "Resources/Models3D/Death.ANIMATION.GR2"})
            Put(name, std::string(walk.begin(), walk.end()));
        // Made before the model and the map, since the map is constructed with its back buffer.
        m_session = std::make_unique<CTestQurnGame>();
        GetGrannyModelList().SetFolder("Granny Models", "Resources|Models3D", 0);
        GetGrannyAnimationList().SetFolder("Granny Animations", "Resources|Models3D", 0);

        // The character's model, compiled for the screen's depth, with its Granny plug-in.
        CModel model;
        model.ResetToDefaults();
        model.SetCompiledName("-Walker");
        model.SetPropertyFromText("Max Hit Points", "10", nullptr);
        auto* plugin = new CGrannyPluginForCModel;
        // The model gets one mesh and two animations, with shadows on. The sequences that the
        // tests expect follow from these lines.
        ASSERT_TRUE(LoadText(*plugin, Object("CGrannyPluginForCModel",
                                             "Assigned Models=Array\n{\nItem Count=1\nGranny Index=Models3D/Hero\n}\n"
                                             "Render List=Array\n{\nItem Count=1\nModel Name=Hero\n}\n"
                                             "Granny Animations=Array\n{\nItem Count=2\nGranny Index=Models3D/Walk01\n"
                                             "Granny Index=Models3D/Death\n}\nRender Shadows=1\n")));
        *static_cast<CObject**>(model.GetOrCreateDynamicValue(*CModel::GetStaticClassInfo()->GetDynamicProperties().Find(
            "Plugin/Plugin"))) = plugin;
        CStr path;
        ASSERT_TRUE(MakeModelFileName(path, "Models", "Walker", nullptr));
        // The compiled model goes through memory to Put, which writes it below the data folder
        // like the other files.
        Put(path.GetCString(), WriteToMemory(StreamMode::File, [&](CObjectFileStream& s) { model.WriteBinary(s); }));
        // Set only after the model's file is written, so that the scan finds "Walker".
        GetModelList().SetFolder("Models", "Models", 0);

        std::unique_ptr<CLayer> map(new CLayer(m_session->GetBackBuffer()));
        map->SetSize(1024, 1024);
        map->SetName("Field");
        ASSERT_TRUE(map->SaveToFile("Levels/Field.kiv", true));
    }
    void TearDown() override
    {
        // The session with its map and walkers goes before the models they draw, and the models go
        // before the Granny files they refer to.
        m_session.reset();
        GetModelList().UnloadAll();
        GetGrannyModelList().UnloadAll();
        GetGrannyAnimationList().UnloadAll();
        RolePlayingDataTest::TearDown();
    }

    // A walker of the model at (200, 150) on the map; null without the model.
    CEntityAnimated* AddWalker(CLayer* map) const
    {
        const std::uint32_t index = GetModelList().FindIndexByName("Walker", kNoIndex);
        if (index == kNoIndex) return nullptr;
        auto* walker =
            static_cast<CEntityAnimated*>(CModel::CreateEntity(index, CEntityAnimated::GetStaticClassInfo(), nullptr));
        if (!walker) return nullptr;
        walker->SetPosition(200.0f, 150.0f);
        // The map holds the walker from here on; callers use the returned pointer but do not
        // delete it.
        map->AddLayerPart(walker);
        return walker;
    }
    // The empty hall, shown to the local player from its top-left corner; the renderer starts
    // afresh, as in a new program, so that the pictures do not depend on earlier tests.
    CLayer* ShowHall() const
    {
        BuildMathTables();
        ResetGrannyRenderState();
        // Game time starts at 0 so that animations and pictures are the same in every run.
        CLayerHolder::SetGameTime(0.0);
        CLayer* map = LoadEmptyHall(*m_session);
        if (!map) return nullptr;
        m_session->SetPlayerLayer(map, -1);
        m_session->SetInGame(true);
        // Fog would darken parts of the map and change between frames, which a comparison of
        // pixels would take for drawing.
        map->GetSaveData().GetTerrain()->DisableFogOfWar();
        map->SetViewPosition(0.0f, 0.0f);
        return map;
    }
    std::vector<std::uint32_t> Pixels() const
    {
        const CFrame& screen = *m_session->GetBackBuffer();
        std::vector<std::uint32_t> pixels;
        // Row by row from the top, so pixel (x, y) is at index y * width + x. ChangedBox relies on
        // this order.
        for (std::int32_t y = 0; y < static_cast<std::int32_t>(screen.GetHeight()); ++y)
            for (std::int32_t x = 0; x < static_cast<std::int32_t>(screen.GetWidth()); ++x)
                pixels.push_back(screen.GetPixel(x, y));
        return pixels;
    }
    // The box around the pixels that differ from `before`; all zero when none does.
    RECT ChangedBox(const std::vector<std::uint32_t>& before) const
    {
        const std::vector<std::uint32_t> after = Pixels();
        const auto width = static_cast<LONG>(m_session->GetBackBuffer()->GetWidth());
        RECT box{0, 0, 0, 0};
        bool any = false;
        for (std::size_t i = 0; i < after.size(); ++i) {
            if (after[i] == before[i]) continue;
            const LONG x = static_cast<LONG>(i) % width, y = static_cast<LONG>(i) / width;
            box = any ? RECT{std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                             std::max(box.bottom, y + 1)}
                      : RECT{x, y, x + 1, y + 1};
            any = true;
        }
        return box;
    }
    void RunFrames(int count) const
    {
        for (int frame = 0; frame < count; ++frame) {
            m_session->Update(1.0f / 30.0f);
            m_session->Draw();
        }
    }

    std::unique_ptr<CTestQurnGame> m_session;
};

TEST_F(SessionGrannyCharacterTest, TheMapDrawsTheCharacterInsideItsRectangleAsInTheKeptScreenshot)
{
    CLayer* map = ShowHall();
    ASSERT_NE(map, nullptr);
    // One frame without the walker gives the picture of the bare hall. Whatever differs later is
    // the character or its shadow.
    RunFrames(1);
    const std::vector<std::uint32_t> empty = Pixels();
    CEntityAnimated* walker = AddWalker(map);
    ASSERT_NE(walker, nullptr);
    // One second of game time at 30 frames a second.
    RunFrames(30);

    std::vector<std::string> names;
    const CModel* model = walker->GetModel();
    for (std::uint32_t i = 0; i < model->GetSequenceCount(); ++i) names.push_back(model->GetSequenceName(i));
    // Walk01 and Death come from the plug-in's two animations, "Dead" is added to them, and each
    // has a shadow sequence right after it.
    EXPECT_EQ(names, (std::vector<std::string>{"Walk01", "Walk01 Shadow", "Death", "Death Shadow", "Dead", "Dead Shadow"}));

    const RECT drawn = ChangedBox(empty);
    // An unchanged screen gives an all-zero box, which would pass some of the checks below, so
    // this one is fatal.
    ASSERT_LT(drawn.left, drawn.right) << "the character is drawn";
    RECT rect;
    ASSERT_TRUE(walker->GetScreenRect(rect, 0, nullptr));
    const RECT& view = m_session->GetViewRectangle();
    // The walker's rectangle is relative to the view, while the box is in screen pixels. Both
    // edges of an axis are therefore shifted by the view's left or top.
    EXPECT_GE(drawn.left, rect.left + view.left);
    EXPECT_GE(drawn.top, rect.top + view.top);
    EXPECT_LE(drawn.right, rect.right + view.left);
    EXPECT_LE(drawn.bottom, rect.bottom + view.top);

    ASSERT_TRUE(m_session->OnCharacterTyped(25));  // F10
    m_session->Draw();
    const std::string shot = Get(m_root / "Data/Screen Shot 00.TGA");
    ASSERT_FALSE(shot.empty());
    const std::string reference = std::string(SUBSYSTEM_SOURCE_DIR) + "/tests/data/GrannyCharacterOnMap.tga";
    // With the variable set, the reference is replaced before the comparison, which then passes;
    // the new picture has to be judged by eye.
    if (std::getenv("UPDATE_CONTENT_RENDER_REFERENCE")) std::ofstream(reference, std::ios::binary) << shot;
    // Compared as a bool, so that a failure does not print both binary files.
    EXPECT_TRUE(shot == Get(reference)) << "the screenshot differs from " << reference;
}

TEST_F(SessionGrannyCharacterTest, IdleGameFramesRenderTheWalkOfACharacterOnScreenAhead)
{
    ASSERT_TRUE(m_session->StartNewGame(1, "Field", nullptr, 0));
    CLayer* map = m_session->GetCurrentActiveLayer();
    ASSERT_NE(map, nullptr);
    const std::uint32_t index = GetModelList().FindIndexByName("Walker", kNoIndex);
    ASSERT_NE(index, kNoIndex);
    CModel* model = GetModelList().GetAt(index);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->GetSequenceCount(), 6u) << "Walk01, Death and Dead, each with its shadow";
    auto* walker = static_cast<CEntityAnimated*>(CModel::CreateEntity(index, CEntityAnimated::GetStaticClassInfo(), nullptr));
    ASSERT_NE(walker, nullptr);
    walker->SetPosition(200.0f, 200.0f);
    map->AddLayerPart(walker);

    const SGrannyCacheCounters& counters = GetGrannyCacheCounters();
    // The counters are running totals for the whole program and `counters` is a reference to them,
    // so the values before the frames are copied and only differences are checked.
    const std::uint32_t aheadBefore = counters.renderedAhead, liveBefore = counters.liveFrames;
    // Update alone, without Draw: the frames counted here are rendered by the session's update.
    for (int frame = 0; frame < 30; ++frame) m_session->Update(1.0f / 30.0f);
    EXPECT_GT(counters.renderedAhead, aheadBefore);
    // If rendering ahead needs a preceding frame that rendered nothing, it can happen in every
    // other frame at most: 15 of 30.
    EXPECT_LE(counters.renderedAhead - aheadBefore, 15u) << "only after a game frame that rendered nothing";
    EXPECT_GT(counters.liveFrames, liveBefore);
    const auto* walk = static_cast<const CRotationSequenceGranny*>(model->GetSequence(0));
    ASSERT_GE(walk->GetCacheCount(), 1u) << "the walker's appearance";
}

TEST_F(SessionGrannyCharacterTest, TheGameSwitchesTheCharacterScaleAndFramesOfEachScaleKeepTheirOwnCache)
{
    CLayer* map = ShowHall();
    ASSERT_NE(map, nullptr);
    CEntityAnimated* walker = AddWalker(map);
    ASSERT_NE(walker, nullptr);
    auto* walk = static_cast<CRotationSequenceGranny*>(walker->GetModel()->GetSequence(0));
    // The height of the walker's first frame as the map's drawing would fetch it now.
    const auto firstFrameHeight = [&] {
        // The sequence serves the current entity, so the walker is set first, then the sequence is
        // prepared, and only then is the frame fetched.
        CEntityBase::SetCurrentEntity(walker);
        walk->PrepareToDraw();
        const CFrame* frame = walk->GetFrame(0);
        return frame ? frame->GetHeight() : 0u;
    };
    EXPECT_EQ(GetGrannyRenderScale(), 1.0f) << "the game starts at the map's scale";
    // Lets the walker be drawn at scale 1 first, so that its height and the number of caches can
    // serve as the base for the comparisons.
    RunFrames(3);
    const std::uint32_t small = firstFrameHeight();
    const std::uint32_t caches = walk->GetCacheCount();

    EXPECT_EQ(m_session->SwitchGrannyRenderScale(), 2.25f);
    RunFrames(3);
    // A new scale adds a cache and leaves the earlier ones in place.
    EXPECT_GT(walk->GetCacheCount(), caches) << "the larger frames are cached apart";
    // The scale grows 2.25 times, but the check asks only for more than 1.5, which leaves room for
    // rounding and borders: a frame 40 high must come out above 60, where the full factor would
    // give 90.
    EXPECT_GT(firstFrameHeight(), small * 3 / 2) << "the character is rendered larger";

    EXPECT_EQ(m_session->SwitchGrannyRenderScale(), 1.0f);
    RunFrames(1);
    // Back at scale 1 the height must match exactly; a larger frame served from the other scale's
    // cache would show here.
    EXPECT_EQ(firstFrameHeight(), small);
}

}  // namespace
