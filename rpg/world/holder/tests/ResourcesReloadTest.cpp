/*
 * Checks how a running session renews and drops its loaded resources: the reload that rescans the
 * lists, the unloading of idle items, the refresh after an anti-aliasing change and the preload of
 * animated textures. RecordingSession stands in for the fixture's session and notes when a reload
 * takes the player's character off its map and puts it back. The resource lists are global and
 * outlive the session, so a test points them at its own folder and TearDown sets them back to an
 * empty one.
 */
#include "rpg/core/objects/resources/ResourceListIndex.h"
#include "rpg/core/shell/messages/GlobalHandlers.h"
#include "rpg/core/shell/messages/Messages.h"
#include "rpg/graphics2d/tests/GraphicsTestSupport.h"
#include "rpg/models/sequences/SequenceList.h"
#include "rpg/rules/damage/DamageTypeDefinition.h"
#include "rpg/world/holder/tests/ScriptedNetSession.h"
#include "rpg/world/holder/tests/SessionTestSupport.h"
#include "rpg/world/holder/tests/StartupDataFiles.h"
#include "rpg/world/holder/tests/TestLayerHolder.h"

#include "platform/win32/system/Clock.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// A session that records the characters it takes off maps and puts back.
class RecordingSession : public CTestLayerHolder {
public:
    RecordingSession() : CTestLayerHolder(800, 600) {}

    // The hook runs after the base call, so the character really is off the map by then. It is
    // tested first because calling an empty std::function throws.
    void RemovePartFromLayer(CLayerPart* part, CLayer* map) override
    {
        m_Calls.push_back("remove " + std::string(part->GetName()));
        CLayerHolder::RemovePartFromLayer(part, map);
        if (m_OnRemove) m_OnRemove();
    }
    void AddPartToLayer(CLayerPart* part, CLayer* map) override
    {
        m_Calls.push_back("add " + std::string(part->GetName()));
        CLayerHolder::AddPartToLayer(part, map);
    }

    std::vector<std::string> m_Calls;
    std::function<void()>    m_OnRemove;  // runs while the character is off the map
};

// Swaps the session made by the base fixture for a recording one, with the scripted network in
// place before either is built.
class ResourcesReloadTest : public SessionTest {
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        // The old session is destroyed before the new one is made, so two of them do not exist
        // side by side.
        m_session.reset();
        m_recording = new RecordingSession;
        // m_session owns the object. m_recording is the same pointer with its full type and must
        // not be used after m_session is reset.
        m_session.reset(m_recording);
    }
    void TearDown() override
    {
        GetDamageTypeList().SetFolder("Damage Types", "", 0);
        GetAnimatedTextureList().SetFolder("Animated Textures", "", 0);
        SessionTest::TearDown();
    }

    CScriptedNetSession::CFactoryScope m_factory;  // before the sessions: they open their network then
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
    // With the second argument true the lists are rescanned, and the count goes from 1 to 2, but
    // the character is not touched: no call is recorded.
    m_session->ReloadResources(0, true);
    EXPECT_EQ(damageTypes.GetCount(), 2u);
    EXPECT_TRUE(m_recording->m_Calls.empty());

    // Whatever the mode, the character is taken off once and put back once, in that order, and
    // ends on the map it came from.
    for (const std::int32_t mode : {0, 1, 2}) {
        SCOPED_TRACE(mode);
        m_recording->m_Calls.clear();
        m_session->ReloadResources(mode, false);
        EXPECT_EQ(m_recording->m_Calls, (std::vector<std::string>{"remove Hero", "add Hero"}));
        EXPECT_EQ(hero->GetMap(), map);
    }
}

TEST_F(ResourcesReloadTest, OnAClientsCopyOfTheMapLoadedItemsAreReadAgainInPlace)
{
    Put("Data/Damage Types/Unavoidable.txt", "CDamageTypeDefinition\r\n{\r\n}\r\n");
    CDamageTypeDefinitionList& damageTypes = GetDamageTypeList();
    damageTypes.SetFolder("Damage Types", "Damage Types", 0);

    // The list rescans at the reload; what is loaded after that (here while the character is off
    // the map) is what the reload may read again.
    CDamageTypeDefinition* loaded = nullptr;
    // Runs in the middle of the reload, after the rescan: loads the item from the old file, then
    // changes the file. The loaded item shows the new value only if the reload reads it again
    // after this point.
    m_recording->m_OnRemove = [&] {
        loaded = damageTypes.GetAt(damageTypes.FindIndexByName("Unavoidable", kNoIndex));
        Put("Data/Damage Types/Unavoidable.txt", "CDamageTypeDefinition\r\n{\r\n\tUnavoidable damage=1\r\n}\r\n");
    };
    // The client round has to come second, because StartJoined turns the session into a client for
    // the rest of the test.
    for (const bool client : {false, true}) {
        SCOPED_TRACE(client);
        CLayer* map = NewMap(client ? "Away" : "Home");
        if (client) {
            static_cast<CScriptedNetSession&>(*m_session->GetNetSession()).StartJoined();
            map->PrepareClientSideData();
            ASSERT_TRUE(map->GetSaveData().IsClientCopy());
        }
        m_session->SetPlayerLayer(map, 0);
        // Drops the character of the round before, so the new one is the character the reload
        // moves and the hook runs for it.
        m_session->GetPlayerCharacters().RemoveAll();
        m_session->GetPlayerCharacters().Add(AddBox(*map, "Hero", 50, 50));
        m_session->ReloadResources(0, false);
        ASSERT_NE(loaded, nullptr);
        // The item is found at the same address in both rounds, so pointers to it held elsewhere
        // stay good. On the client's copy its contents were read anew in place; on the session's
        // own map it keeps the old value.
        EXPECT_EQ(damageTypes.GetAt(damageTypes.FindIndexByName("Unavoidable", kNoIndex)), loaded);
        EXPECT_EQ(loaded->IsUnavoidable(), client);
        // Puts the old text back, so the next round does not load the changed value from the
        // start.
        Put("Data/Damage Types/Unavoidable.txt", "CDamageTypeDefinition\r\n{\r\n}\r\n");
    }
}

TEST_F(ResourcesReloadTest, IdleItemsOfEnrolledListsGoAtEachUpdateAndAfterAMapLoad)
{
    for (const char* name : {"Acid", "Fire", "Unavoidable"})
        Put(std::string("Data/Damage Types/") + name + ".txt", "CDamageTypeDefinition\r\n{\r\n}\r\n");
    Put("Data/Levels/Field.kiv", "CLayerSaveData\r\n{\r\nWidth=256\r\nHeight=256\r\n}\r\n");
    CDamageTypeDefinitionList& damageTypes = GetDamageTypeList();
    damageTypes.SetFolder("Damage Types", "Damage Types", 0);
    // Idle items are dropped from enrolled lists. The enrolment is kept in a global index, so the
    // test takes it back at the end.
    GetResourceListIndex().SetUnloadFlag(&damageTypes, true);
    // Every item loaded, last used `seconds` ago (the first item of a list always stays).
    const auto useAll = [&](DWORD seconds) {
        for (std::uint32_t i = 0; i < 3; ++i) {
            damageTypes.GetAt(i);
            damageTypes.GetUsageInfo(i).m_nLastUseTime = GetTickCount() - seconds * 1000;
        }
    };

    // At an update 400 seconds of idleness are not enough, while 601 are. Item 0 stays even then.
    useAll(400);
    m_session->Update(1.0f / 30.0f);
    EXPECT_TRUE(damageTypes.IsItemLoaded(2));
    useAll(601);
    m_session->Update(1.0f / 30.0f);
    EXPECT_TRUE(damageTypes.IsItemLoaded(0));
    EXPECT_FALSE(damageTypes.IsItemLoaded(1));
    EXPECT_FALSE(damageTypes.IsItemLoaded(2));

    // A map load is stricter than an update: 301 seconds suffice, although 400 were still kept
    // above.
    useAll(301);
    std::unique_ptr<CLayer> map(m_session->LoadMap("Field", 0));
    ASSERT_NE(map, nullptr);
    EXPECT_FALSE(damageTypes.IsItemLoaded(2));
    GetResourceListIndex().SetUnloadFlag(&damageTypes, false);
}

TEST_F(ResourcesReloadTest, ReloadWithoutACurrentMapLeavesTheCharacterAlone)
{
    // Neither a map nor a real character is there: the list holds a null entry and no player has a
    // current map. The reload must get through without taking anything off or putting anything
    // back.
    m_session->GetPlayerCharacters().Add(nullptr);
    m_session->ReloadResources(1, false);
    EXPECT_TRUE(m_recording->m_Calls.empty());
}

TEST_F(ResourcesReloadTest, ChangedAntiAliasingRefreshesTheTerrainsWhileTheSessionLives)
{
    m_session->SetPlayerLayer(NewMap("Home"), 0);
    CMessage changed("CChangedAntiAliasingMessage");
    // Dispatch tells whether a handler took the message. The session has one for as long as it
    // lives and must take it away when it ends, or a later message would reach a destroyed
    // session.
    EXPECT_TRUE(GetGlobalKeyHandlers().Dispatch(changed));
    m_session.reset();
    EXPECT_FALSE(GetGlobalKeyHandlers().Dispatch(changed));
}

TEST_F(ResourcesReloadTest, PreloadLoadsEveryAnimatedTexture)
{
    WriteCursorFile("Cache/Animated Textures/Lava.seq16");
    WriteCursorFile("Cache/Animated Textures/Water.seq16");
    CSequenceList& textures = GetAnimatedTextureList();
    textures.SetFolder("Animated Textures", "Animated Textures", 0);
    ASSERT_EQ(textures.GetCount(), 2u);
    // Filling the list finds the files but loads none. In the loop below IsItemLoaded has to be
    // asked before GetAt, which loads an item by itself and would hide a preload that did nothing.
    EXPECT_FALSE(textures.IsItemLoaded(0));
    m_session->PreloadAnimatedTextures();
    for (std::uint32_t i = 0; i < 2; ++i) {
        EXPECT_TRUE(textures.IsItemLoaded(i));
        ASSERT_NE(textures.GetAt(i), nullptr);
        EXPECT_EQ(textures.GetAt(i)->GetFrameCount(), 1u);
    }
}
