#pragma once
// The records that the events of plug-in behaviours carry: built by the caller on its stack,
// filled further by the container and the plug-ins (outputs marked), valid for one event.

#include "rpg/core/properties/values/PairProperty.h"
#include "rpg/core/text/Str.h"

#include <cstdint>

class CAIBase;
class CAICharacterProfile;
class CCanOfWhoopAss;
class CContainerForPlugInBehaviors;
class CEntityAnimated;
class CEntityBehaviorPlaySequenceOnce;
class CLayerPart;
class CObject;

// Flags of a strike record: inputs set by callers, outputs set by CanUseNow refusals.
namespace PlugInUseFlags {
constexpr std::uint32_t kSkipManaCheck = 0x01;            // a wand casts: its holder's mana is not asked
constexpr std::uint32_t kMayCastWandDisabledSkill = 0x02;  // a wand casts the skill it disables
constexpr std::uint32_t kNotEnoughAmmo = 0x04;
constexpr std::uint32_t kNoAmmoSelected = 0x08;
constexpr std::uint32_t kNoLineOfSight = 0x10;
constexpr std::uint32_t kShooting = 0x20;  // asked by the shoot behaviour
}  // namespace PlugInUseFlags

// The blow's own flags: an estimate (a description, a tooltip) has no defender and is only
// accumulated, never struck; the others come from the hit-or-miss definitions' "Type".
constexpr std::uint32_t StrikeFlagEstimate = 0x40;
constexpr std::uint32_t StrikeFlagUnarmed = 0x80;
constexpr std::uint32_t StrikeFlagMelee = 0x100;
constexpr std::uint32_t StrikeFlagRanged = 0x200;

// One blow, or one use of an item, on its way through the plug-ins of a weapon, skill or spell.
struct CPlugInUseContext {
    CLayerPart*                   user = nullptr;      // the attacker
    CAICharacterProfile*          profile = nullptr;   // where damage amounts are evaluated
    CObject*                      weaponData = nullptr;  // the user's weapon-in-use data
    CLayerPart*                   target = nullptr;    // the defender; none for an estimate
    CCanOfWhoopAss*               bundle = nullptr;    // the blow's damage bundle
    CAIBase*                      combatTester = nullptr;  // output: the attacker's combat tester
    std::int32_t                  value = 0;
    std::uint32_t                 skill = 0;  // the skill being cast (a wand writes its spell)
    std::uint32_t                 flags = 0;
    CContainerForPlugInBehaviors* container = nullptr;  // filled by the relaying container
    CContainerForPlugInBehaviors* weaponContainer = nullptr;  // the weapon's, asked to accumulate
    std::uint8_t                  handled = 0;  // output: set by the first damage plug-in at work
};

// A weapon's attack settings, merged over its plug-ins: made with every field 0; the largest
// range wins, flags are ORed, a later action replaces an earlier one.
struct PlugInAttackParameters {
    float         range = 0.0f;
    std::uint8_t  canAimAtLocation = 0;
    std::uint8_t  slayerModeAllowed = 0;
    std::uint8_t  sniperModeAllowed = 0;
    CObject*      actionOnHit = nullptr;   // borrowed
    CObject*      actionOnMiss = nullptr;  // borrowed
    std::uint32_t ammoSlot = 0;
};

// One launch: raised at an attack's launch moment with the user's target and weapon (the
// launcher's context), and built by the launcher for each shot with the part the shot is aimed
// at and the item launched (the projectile plug-in's request).
struct CLaunchRequest {
    CLayerPart*                   user = nullptr;
    CAICharacterProfile*          profile = nullptr;
    CLayerPart*                   target = nullptr;
    CContainerForPlugInBehaviors* item = nullptr;
    std::uint32_t                 skill = 0;  // the skill being cast (a wand writes its spell)
    CLayerPart*                   projectile = nullptr;  // output
    float                         facing = 0.0f;        // may become the angle to the target
    std::uint8_t                  aimAtTarget = 0;
    float                         height = 0.0f;
    const SFloatPair*             start = nullptr;  // none: the user's map position
    CObject* const*               additionalDamages = nullptr;  // the launcher's, added to each hit
    std::uint32_t                 additionalDamageCount = 0;
};

struct PlugInSelectionRecord {
    CAICharacterProfile* profile = nullptr;
    CLayerPart*          character = nullptr;
};

struct SPlugInSequence {
    std::int32_t                     value = 0;  // cleared by the container
    CEntityAnimated*                 entity = nullptr;
    CEntityBehaviorPlaySequenceOnce* created = nullptr;  // output
    float                            duration = 0.0f;    // output, seconds
    std::uint8_t                     startPartWay = 0;
};

// Handed to Equip and Unequip: the character that equips the item or takes on the spirit.
struct SPlugInEquip {
    CAICharacterProfile* profile = nullptr;
};

// What an item needs equipped beside it: a plug-in names the slot type (0: nothing), as a
// launcher names the one its ammunition goes in.
struct SPlugInEquipNeeds {
    std::uint32_t slotType = 0;
};

// Instances of an item taken by its counting plug-ins in turn: each takes what it can of what is
// still requested and adds what it keeps to the remaining count; an endless supply makes the
// remaining count -1 for good. An item is used up when the remaining count ends at 0.
struct SPlugInConsume {
    std::int32_t requested = 0;
    std::int32_t remaining = 0;  // output
};

struct SPlugInFilter {
    CStr         text;
    std::uint8_t found = 0;  // set by every plug-in that has filter text
};

// A weapon's damage range put into words ("3-8 +2"): three passes (0, 1, 2) over the plug-ins;
// a plug-in that sets the pass to 3 ends the relay. The embedded strike record is an estimate;
// its weapon container and handled fields are not used.
struct PlugInDamageRangeRecord {
    PlugInDamageRangeRecord(CLayerPart* part, CAICharacterProfile* profile, const char* separator)
        : separator(separator ? separator : "")
    {
        context.user = part;
        context.profile = profile;
    }

    CContainerForPlugInBehaviors* container = nullptr;  // filled by the container
    CPlugInUseContext            context;
    CCanOfWhoopAss*               bundles[2] = {nullptr, nullptr};  // the minimum and maximum, owned while it runs
    std::int32_t                  pass = 0;
    CStr                          text;  // output
    CStr                          separator;  // put between damage types
};
