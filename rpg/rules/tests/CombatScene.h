#pragma once
// The combat tests' scene: the damage types Cold, Electrical, Fire (Resistance 50) and Poison,
// every derived attribute the blow reads (0 unless set), the critical-hit rules (never critical,
// +50 percent), the body part "Torso", the hit-or-miss definition "Sword" (10 against 5), the
// categories, and a map with the player A, the player B and a monster, each with a profile and
// 100 hit points. Player 0 keeps the combat log.

#include "rpg/content/tests/RolePlayingData.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class CAICharacterProfile;
class CEntityWalking;
class CLayer;

class CombatScene : public RolePlayingDataTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes more data before the scene is built (call Rescan after).
    static void PutGeneral(const char* name, const char* className, const std::string& body);

    // The combat lines of player 0's log: (kind, text).
    std::vector<std::pair<int, std::string>> CombatLines() const;
    static std::uint32_t Type(const char* name);
    // One more walking character at (x, 100) on the map, with its own profile and skill values;
    // in the players' category when `player`.
    CEntityWalking* AddCharacter(float x, bool player);

    CLayer*              m_map = nullptr;
    CEntityWalking*      m_a = nullptr;  // player 0, "A"
    CEntityWalking*      m_b = nullptr;  // player 1, "B"
    CEntityWalking*      m_monster = nullptr;  // "Orc"
    CAICharacterProfile* m_profileA = nullptr;
    CAICharacterProfile* m_profileB = nullptr;
    CAICharacterProfile* m_profileMonster = nullptr;
};
