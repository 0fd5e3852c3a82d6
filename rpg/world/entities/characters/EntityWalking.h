#pragma once
// CEntityWalking
//
// A character that walks (or runs): "Debug/Movement Speed" is an entry of the movement-speed
// list, 0 "Walk" (the default) or 1 "Run". Main thread only.

#include "rpg/world/entities/characters/EntityCharacter.h"

#include <cstdint>

class CEnumNameTable;

class CEntityWalking : public CEntityCharacter {
    DECLARE_CLASS_INFO(CEntityWalking)

public:
    static constexpr std::uint32_t kWalk = 0;
    static constexpr std::uint32_t kRun = 1;

    ~CEntityWalking() override { DestroyOwnFields(); }

    std::uint32_t GetMovementSpeed() const { return m_nMovementSpeed; }
    void          SetMovementSpeed(std::uint32_t speed) { m_nMovementSpeed = speed; }

private:
    std::uint32_t m_nMovementSpeed = kWalk;  // "Debug/Movement Speed"
};

// The movement-speed list: "Walk", "Run".
CEnumNameTable& GetMovementSpeedList();
