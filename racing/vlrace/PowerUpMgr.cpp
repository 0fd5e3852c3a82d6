/*
 * Owns the one table of power-up kinds and answers lookups by type, giving null when the table or
 * the type does not exist.
 */
#include "racing/vlrace/PowerUpMgr.h"

namespace {

std::unique_ptr<vlPowerUpMgr> g_manager;

// The position in this list is the type number, so the order must not change.
constexpr const char* kNames[vlPowerUpMgr::kKinds] = {
    "+1 Nitro", "Ice", "Reverse Steering", "Swap Position", "Stealth", "Disruptor", "Shield", "Quad Damage",
    "Bouncy", "Go", "Stop", "Pulse", "Decoy", "Guns", "Missile",
};

bool Valid(std::int32_t type) { return type >= 0 && type < vlPowerUpMgr::kKinds; }

} // namespace

void vlPowerUpMgr::Create()
{
    // A second Create replaces the whole table, and pointers obtained from the old one become
    // invalid.
    g_manager = std::make_unique<vlPowerUpMgr>();
    for (std::int32_t type = 0; type < kKinds; ++type)
        g_manager->m_kinds[type] = std::make_unique<vlPowerUp>(type, kNames[type]);
}

void vlPowerUpMgr::Destroy() { g_manager.reset(); }

vlPowerUpMgr* vlPowerUpMgr::GetInstance() { return g_manager.get(); }

vlPowerUp* vlPowerUpMgr::Find(std::int32_t type) { return g_manager ? g_manager->GetKind(type) : nullptr; }

vlPowerUp* vlPowerUpMgr::GetKind(std::int32_t type) const { return Valid(type) ? m_kinds[type].get() : nullptr; }

// The replaced kind is destroyed, so earlier pointers to it dangle. With an invalid type the
// passed kind is destroyed instead.
void vlPowerUpMgr::SetKind(std::int32_t type, std::unique_ptr<vlPowerUp> kind)
{
    if (Valid(type))
        m_kinds[type] = std::move(kind);
}
