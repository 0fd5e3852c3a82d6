/*
 * Describes a level's name and its six fractions as properties, each tied to its member by offset,
 * and gives access to the list of levels. Percent builds the six float properties alike, so they
 * share one range and one default. The list is made on the first call and lives until the program
 * ends.
 */
#include "rpg/content/profile/LevelOfDifficulty.h"

#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/core/properties/values/StringProperty.h"

namespace {

// A fraction, not hundredths: 1.0 is normal and 3.0 three times that.
constexpr float kMaximumPercent = 3.0f;

// Makes a new property on each call, for the caller to hand to AddProperty. The offset must be
// that of a single float, since the size is fixed at 4 bytes.
CFloatProperty* Percent(const char* name, std::uint32_t offset, const char* help)
{
    auto* property = new CFloatProperty(name, "%", offset, 4, 1, 1.0f, nullptr, 0.0f, kMaximumPercent, 100.0f);
    property->SetHelpText(help);
    return property;
}

}  // namespace

IMPLEMENT_CLASS_INFO(CLevelOfDifficulty, CObject, 1.0f)

void CLevelOfDifficulty::RegisterProperties(CClassInfo& info)
{
    using C = CLevelOfDifficulty;
    // Keep this spelling, or files with this class line would no longer find the class.
    info.AddAlias("CLevelOfDificulty");
    auto* name = CStringProperty::CStringPropertyLocalized("Human Readable Name", MemberOffset(&C::m_Name),
                                                           sizeof(CLocalizedText), 1,
                                                           "This Value Has Not Yet Been Set", nullptr);
    name->SetHelpText("This is how this level of difficulty is named as the end user sees it.");
    info.AddProperty(name);
    info.AddProperty(Percent("Enemy Damage Percent", MemberOffset(&C::m_fEnemyDamagePercent),
                             "The fraction of the damage given to an enemy that the enemy actually takes."));
    info.AddProperty(Percent("Player Damage Percent", MemberOffset(&C::m_fPlayerDamagePercent),
                             "The fraction of the damage given to the player that the player actually takes."));
    info.AddProperty(Percent("Weapon Drain Percent", MemberOffset(&C::m_fWeaponDrainPercent),
                             "The fraction of the player's normal weapon battery drain."));
    info.AddProperty(Percent("Weapon Get Pickup Percent", MemberOffset(&C::m_fWeaponGetPickupPercent),
                             "The fraction of the normal weapon recharge when a weapon charge power-up is picked up."));
    info.AddProperty(Percent("Shield Drain Percent", MemberOffset(&C::m_fShieldDrainPercent),
                             "The fraction of the player's normal shield battery drain."));
    info.AddProperty(Percent("Shield Get Pickup Percent", MemberOffset(&C::m_fShieldGetPickupPercent),
                             "The fraction of the normal shield recharge when a shield charge power-up is picked up."));
}

CNamedResourceList<CLevelOfDifficulty>& GetLevelOfDifficultyList()
{
    // Spelled as the level files are; a corrected name would not match them.
    static CNamedResourceList<CLevelOfDifficulty> list("DIFICULTY", nullptr);
    return list;
}
