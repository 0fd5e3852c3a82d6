#pragma once
// vlPowerUpMgr: the race's table of the 15 power-up kinds, indexed by type. This least form
// makes the base kind of each type with its name (the kinds' own effects and their tune file
// come later); a kind may be replaced whole. One global instance while the race layer is loaded:
// Create, Destroy, GetInstance (null while there is none). Types outside 0..14 answer no kind.
// Main thread only.

#include <cstdint>
#include <memory>

#include "racing/vlcar/PowerUp.h"

class vlPowerUpMgr {
public:
    static constexpr int kKinds = 15;

    static void          Create();
    static void          Destroy();
    static vlPowerUpMgr* GetInstance();
    // The kind of that type in the running race's table, or null.
    static vlPowerUp* Find(std::int32_t type);

    vlPowerUp* GetKind(std::int32_t type) const;
    void       SetKind(std::int32_t type, std::unique_ptr<vlPowerUp> kind);

private:
    std::unique_ptr<vlPowerUp> m_kinds[kKinds];
};
