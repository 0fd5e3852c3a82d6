#include "rpg/core/shell/GlobalHandlers.h"
#include "rpg/core/shell/Messages.h"
#include "rpg/graphics2d/tests/GraphicsTestSupport.h"
#include "rpg/models/SequenceFileList.h"
#include "rpg/rules/DamageTypeDefinition.h"
#include "rpg/world/holder/tests/SessionTestSupport.h"
#include "rpg/world/holder/tests/StartupDataFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A session that records the characters it takes off maps and puts back.
class RecordingSession : public CLayerHolder {
public:
    RecordingSession() : CLayerHolder(800, 600) {}

    void RemovePartFromLayer(CLayerPart* part, CLayer* map) override
    {
        m_Calls.push_back("remove " + std::string(part->GetName()));
        CLayerHolder::RemovePartFromLayer(part, map);
    }
    void AddPartToLayer(CLayerPart* part, CLayer* map) override
    {
        m_Calls.push_back("add " + std::string(part->GetName()));
        CLayerHolder::AddPartToLayer(part, map);
    }

    std::vector<std::string> m_Calls;
};

class ResourcesReloadTest : public SessionTest {
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        m_session.reset();
        m_recording = new RecordingSession;
        m_session.reset(m_recording);
    }
    void TearDown() override
    {
        GetDamageTypeList().SetFolder("Damage Types", "", 0);
        GetAnimatedTextureList().SetFolder("Animated Textures", "", 0);
        SessionTest::TearDown();
    }

    RecordingSession* m_recording = nullptr;
    ScopedScreenDepth m_depth{16};  // the sequence files are written for a 16-bit screen
};

}  // namespace

TEST_F(ResourcesReloadTest, ReloadRescansTheListsAndPutsTheCharacterBackUnlessKept)
{
    Put("Data/Damage Types/Unavoidable.txt", "CDamageTypeDefinition\r\n{\r\n}\r\n");
    CDamageTypeDefinitionList& damageTypes = GetDamageTypeList();
    damageTypes.SetFolder("Damage Types", "Damage Types", 0);
    ASSERT_EQ(damageTypes.GetCount(), 1u);
    CLayer* map = NewMap("Home");
    m_session->SetPlayerLayer(map, 0);
    CTestBoxPart* hero = AddBox(*map, "Hero", 50, 50);
    m_session->GetPlayerCharacters().Add(hero);

    // A file added while the game runs is found only after a reload.
    Put("Data/Damage Types/Fire.txt", "CDamageTypeDefinition\r\n{\r\n}\r\n");
    EXPECT_EQ(damageTypes.GetCount(), 1u);
    m_session->ReloadResources(0, true);
    EXPECT_EQ(damageTypes.GetCount(), 2u);
    EXPECT_TRUE(m_recording->m_Calls.empty());

    for (const std::int32_t mode : {0, 1, 2}) {
        SCOPED_TRACE(mode);
        m_recording->m_Calls.clear();
        m_session->ReloadResources(mode, false);
        EXPECT_EQ(m_recording->m_Calls, (std::vector<std::string>{"remove Hero", "add Hero"}));
        EXPECT_EQ(hero->GetMap(), map);
    }
}

TEST_F(ResourcesReloadTest, ReloadWithoutACurrentMapLeavesTheCharacterAlone)
{
    m_session->GetPlayerCharacters().Add(nullptr);
    m_session->ReloadResources(1, false);
    EXPECT_TRUE(m_recording->m_Calls.empty());
}

TEST_F(ResourcesReloadTest, ChangedAntiAliasingRefreshesTheTerrainsWhileTheSessionLives)
{
    m_session->SetPlayerLayer(NewMap("Home"), 0);
    CMessage changed("CChangedAntiAliasingMessage");
    EXPECT_TRUE(GetGlobalKeyHandlers().Dispatch(changed));
    m_session.reset();
    EXPECT_FALSE(GetGlobalKeyHandlers().Dispatch(changed));
}

TEST_F(ResourcesReloadTest, PreloadLoadsEveryAnimatedTexture)
{
    WriteCursorFile("Cache/Animated Textures/Lava.seq16");
    WriteCursorFile("Cache/Animated Textures/Water.seq16");
    CSequenceFileList& textures = GetAnimatedTextureList();
    textures.SetFolder("Animated Textures", "Animated Textures", 0);
    ASSERT_EQ(textures.GetCount(), 2u);
    EXPECT_FALSE(textures.IsItemLoaded(0));
    m_session->PreloadAnimatedTextures();
    for (std::uint32_t i = 0; i < 2; ++i) {
        EXPECT_TRUE(textures.IsItemLoaded(i));
        ASSERT_NE(textures.GetAt(i), nullptr);
        EXPECT_EQ(textures.GetAt(i)->GetFrameCount(), 1u);
    }
}
