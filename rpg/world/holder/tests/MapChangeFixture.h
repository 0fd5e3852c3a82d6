#pragma once
// Two test maps for map changes through the game's session, and a started game on the first: the
// fixture of the map-change tests and of the world-map travel over loopback.

#include "rpg/ai/movement/companions/CompanionManagerAI.h"
#include "rpg/core/sound/SoundList.h"
#include "rpg/script/parts/RelocateActions.h"
#include "rpg/script/sequences/NonInteractiveSequence.h"
#include "rpg/session/holder/QURNLayerHolder.h"
#include "rpg/session/swap/SwappedLayerFilenameMappingTable.h"
#include "rpg/world/holder/tests/StartupFixture.h"
#include "rpg/world/travel/PointOfInterest.h"
#include "rpg/world/travel/PointOfInterestManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>

inline constexpr float kMapChangeStep = 1.0f / 30.0f;
inline constexpr std::uint32_t kPointB = 1;
inline constexpr std::uint32_t kPointC = 2;

// The game's session, spawning one box walker per party member on the player's side, named
// "Player1", "Player2" ...; a joining player gets one too.
class CMapChangeSession : public CQURNLayerHolder {
public:
    CMapChangeSession() : CQURNLayerHolder(800, 600) {}

    void CreatePlayers(CLayer* map, std::int32_t party, const char* spawn, std::int32_t) override
    {
        for (std::int32_t i = 0; i < party; ++i) {
            CLayerPart* character = CreatePlayerCharacter(static_cast<std::uint32_t>(i));
            character->SetName(("Player" + std::to_string(i + 1)).c_str());
            map->AddLayerPart(character);
            GetPlayerCharacters().Add(character);
            PlaceCharacterAtSpawnPoint(character, map, spawn, nullptr);
        }
    }
    CLayerPart* CreatePlayerCharacter(std::uint32_t player) override
    {
        auto* character = new CBoxWalker;
        character->ResetToDefaults();
        character->SetOwningPlayer(static_cast<std::int32_t>(player));
        character->AddFlags(GetPlayerCategoryBit());
        return character;
    }
};

// Two maps, Demo1 (with "Start Here" at (300, 300)) and Demo2 (at (700, 500)), the sound
// "Teleporter.wav", and a started game on Demo1 with its player character at (350, 320).
class MapChangeTest : public StartupTest {
protected:
    void SetUp() override
    {
        StartupTest::SetUp();
        // Three points of interest: A (no point), B (Demo1's area) and C (Demo2's, arriving at
        // "Start Here").
        for (const char* point : {"A", "B", "C"})
            Put(std::string("Data/Resources/Interface/World Map/") + point + ".PointOfInterest.txt",
                std::string("CPointOfInterest\r\n{\r\n\tMain Map File Name=") + (*point == 'B' ? "Demo1" : "Demo2") +
                    "\r\n\tMain Spawn Point=Start Here\r\n}\r\n");
        GetPointsOfInterest().Refresh();
        for (const auto& [name, x, y] : {std::tuple{"Demo1", 300.0f, 300.0f}, std::tuple{"Demo2", 700.0f, 500.0f}}) {
            std::unique_ptr<CLayer> map(NewMap(name, 2048, 2048));
            AddBox(*map, "Start Here", x, y);
            SetPointOfInterestAffiliation(*map, std::string(name) == "Demo1" ? kPointB : kPointC);
            ASSERT_TRUE(map->SaveToFile((std::string("Levels/") + name + ".kiv").c_str(), true));
        }
        Put("Data/Sounds/Teleporter.wav", "");
        WriteCursorFile("Cache/Resources/Noninteractive Sequence Playing.seq16");  // white, 8 by 8
        ScanGameSounds();
        m_session.reset();
        m_session = std::make_unique<CMapChangeSession>();
        m_session->LoadResources(nullptr);
        ASSERT_TRUE(m_session->StartNewGame(1, "Demo1", "Start Here", 0));
        // The new game's mission snapshot, which its first frame takes before anything moves.
        Game().GetLayerSwapTable().ProcessPendingMaps();
        m_player = m_session->GetFirstPlayerCharacter();
        ASSERT_NE(m_player, nullptr);
        m_player->SetMapPositionXY(350.0f, 320.0f);
    }
    void TearDown() override
    {
        CNonInteractiveSequence::SetActive(nullptr);
        CPointOfInterestManager::Get().ClearWorldMapRequest();
        StartupTest::TearDown();
        ScanGameSounds();  // the folder is gone: no sounds
        GetPointsOfInterest().Refresh();
    }

    CMapChangeSession& Game() const { return static_cast<CMapChangeSession&>(*m_session); }
    CLayer* Current() const { return m_session->GetCurrentActiveLayer(); }
    std::string CurrentName() const { return Current() ? Current()->GetName() : ""; }
    static SFloatPoint At(const CLayerPart& part)
    {
        SFloatPoint at;
        part.GetMapPosition(at);
        return at;
    }
    // A friend of the player's side on the current map that follows the player.
    CBoxWalker* AddCompanion(float x, float y)
    {
        auto* companion = new CBoxWalker;
        companion->ResetToDefaults();
        companion->AddFlags(CLayerHolder::GetPlayerFriendCategoryBit() | LayerPartFlags::kActive);
        companion->SetMapPositionXY(x, y);
        auto* manager = new CCompanionManagerAI;
        manager->ResetToDefaults();
        manager->SetPartToFollow(m_player);
        companion->AddAI(manager);
        Current()->AddLayerPart(companion);
        return companion;
    }
    static std::unique_ptr<CRelocateAction> Relocation(const char* map, const char* spawn)
    {
        return std::make_unique<CRelocateAction>(map, spawn, 0.0f, 0.0f, kMapCachingProbablySoon);
    }

    CLayerPart* m_player = nullptr;
};

