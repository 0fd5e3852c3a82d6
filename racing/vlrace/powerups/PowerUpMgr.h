#pragma once
// vlPowerUpMgr: the race's table of the 15 power-up kinds, indexed by type. It makes every kind
// (MakePowerUpKind) in type order and reads their tune fields from "tune/powerup.vlPowerUpMgr",
// one nested block per kind ("Nitro", "Ice", "ReverseSteer", "SwapPosition", "StealthMode",
// "Disrupter", "Shield", "Quad", "Bouncy", "Go", "Stop", "Teleport", "Decoy", "Guns",
// "Missile"); a missing file or block keeps the defaults, and unusable times and ranges go back
// to them. A kind may be replaced whole (tests record what the state asks of a kind).
//
// One global instance while the race layer is loaded: Create, Destroy, GetInstance (null while
// there is none). Types outside 0..14 answer no kind. Main thread only.

#include <cstdint>
#include <memory>

#include "racing/vlcar/powerups/PowerUp.h"
#include "racing/zel/src/parse/FileIO.h"

class vlPowerUpMgr : public parFileIO {
public:
    static constexpr int kKinds = 15;

    static void          Create();
    static void          Destroy();
    static vlPowerUpMgr* GetInstance();
    // The kind of that type in the running race's table, or null.
    static vlPowerUp* Find(std::int32_t type);

    vlPowerUpMgr();

    vlPowerUp* GetKind(std::int32_t type) const;
    void       SetKind(std::int32_t type, std::unique_ptr<vlPowerUp> kind);

    void        AddFields(datParser& parser) override;
    void        PostLoad() override;
    const char* GetClassName() const override { return "vlPowerUpMgr"; }

private:
    std::unique_ptr<vlPowerUp> m_kinds[kKinds];
};
