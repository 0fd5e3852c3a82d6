/*
 * Owns the global table of power-up kinds and routes tuning data to them. Create makes the kinds
 * and then loads, which registers each kind's fields under its block through AddFields; PostLoad
 * has each kind check its values.
 */
#include "racing/vlrace/powerups/PowerUpMgr.h"

#include "racing/vlcar/powerups/PowerUpKinds.h"
#include "racing/zel/src/parse/Parser.h"

namespace {

std::unique_ptr<vlPowerUpMgr> g_manager;

// Indexed by type, so the order must match MakePowerUpKind: a swapped name would feed one kind
// another's tuning.
constexpr const char* kBlocks[vlPowerUpMgr::kKinds] = {
    "Nitro", "Ice",  "ReverseSteer", "SwapPosition", "StealthMode", "Disrupter", "Shield", "Quad",
    "Bouncy", "Go", "Stop",         "Teleport",     "Decoy",       "Guns",      "Missile",
};

bool Valid(std::int32_t type) { return type >= 0 && type < vlPowerUpMgr::kKinds; }

} // namespace

vlPowerUpMgr::vlPowerUpMgr()
{
    SetName("powerup");
    for (std::int32_t type = 0; type < kKinds; ++type)
        m_kinds[type] = MakePowerUpKind(type);
}

void vlPowerUpMgr::Create()
{
    g_manager = std::make_unique<vlPowerUpMgr>();
    g_manager->Load();
}

void vlPowerUpMgr::Destroy() { g_manager.reset(); }

vlPowerUpMgr* vlPowerUpMgr::GetInstance() { return g_manager.get(); }

vlPowerUp* vlPowerUpMgr::Find(std::int32_t type) { return g_manager ? g_manager->GetKind(type) : nullptr; }

vlPowerUp* vlPowerUpMgr::GetKind(std::int32_t type) const { return Valid(type) ? m_kinds[type].get() : nullptr; }

void vlPowerUpMgr::SetKind(std::int32_t type, std::unique_ptr<vlPowerUp> kind)
{
    // The kind replaced is destroyed here, so pointers to it from Find or GetKind must not be kept
    // across this call.
    if (Valid(type))
        m_kinds[type] = std::move(kind);
}

void vlPowerUpMgr::AddFields(datParser& parser)
{
    for (std::int32_t type = 0; type < kKinds; ++type)
        if (m_kinds[type])
            m_kinds[type]->AddFields(*parser.AddParser(kBlocks[type]));
}

void vlPowerUpMgr::PostLoad()
{
    for (const std::unique_ptr<vlPowerUp>& kind : m_kinds)
        if (kind)
            kind->CheckFields();
}
