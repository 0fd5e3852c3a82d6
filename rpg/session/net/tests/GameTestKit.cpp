#include "rpg/session/net/tests/GameTestKit.h"

#include "rpg/world/entities/EntityCharacter.h"

#include <chrono>
#include <thread>

CPlayerOptions Player(const char* name)
{
    CPlayerOptions options;
    options.m_Name = name;
    return options;
}

CLayerPart* MakeCharacter(std::uint32_t)
{
    auto* character = new CEntityCharacter;
    character->ResetToDefaults();
    return character;
}

bool RunFrames(CLayerHolder& game, const std::function<bool()>& done, const std::vector<CNetSession*>& others)
{
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done()) {
        if (std::chrono::steady_clock::now() > limit) return false;
        game.Update(kTestFrameSeconds);
        game.Draw();
        for (CNetSession* other : others) other->Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}
