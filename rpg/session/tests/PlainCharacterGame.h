#pragma once
// A game object whose new games and joining players get a plain character with the default
// values: the game object's tests, fuzz targets and benchmarks put their own maps around it. It
// makes the role-playing game's session callbacks on first use, as the game does, and opens its
// network session at once with the local player alone.

#include "rpg/session/holder/KivLayerHolder.h"
#include "rpg/session/net/connections/QURNSessionCallbacks.h"
#include "rpg/world/entities/characters/EntityCharacter.h"

#include <cstdint>
#include <memory>

class CPlainCharacterGame : public CKivLayerHolder {
public:
    explicit CPlainCharacterGame(std::uint32_t screenWidth = 800, std::uint32_t screenHeight = 600)
        : CKivLayerHolder(screenWidth, screenHeight)
    {
        OpenNetSession();
    }
    CGameSessionCallbacks& GetSessionCallbacks() const override
    {
        if (!m_pSessionCallbacks) m_pSessionCallbacks = std::make_unique<CQURNSessionCallbacks>();
        return *m_pSessionCallbacks;
    }
    CLayerPart* CreatePlayerCharacter(std::uint32_t) override
    {
        auto* character = new CEntityCharacter;
        character->ResetToDefaults();
        return character;
    }
};
