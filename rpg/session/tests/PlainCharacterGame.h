#pragma once
// A game object whose new games and joining players get a plain character with the default
// values: the game object's tests, fuzz targets and benchmarks put their own maps around it.

#include "rpg/session/KivLayerHolder.h"
#include "rpg/world/entities/EntityCharacter.h"

#include <cstdint>

class CPlainCharacterGame : public CKivLayerHolder {
public:
    CPlainCharacterGame() : CKivLayerHolder(800, 600) {}
    CLayerPart* CreatePlayerCharacter(std::uint32_t) override
    {
        auto* character = new CEntityCharacter;
        character->ResetToDefaults();
        return character;
    }
};
