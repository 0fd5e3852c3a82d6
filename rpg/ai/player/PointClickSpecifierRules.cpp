/*
 * Turns the interaction type named by a specifier into the rules a player's click on it follows:
 * cursor, reach and click switches. Small builders start from a common base and override what
 * differs, and a table built once pairs their results with type names. A lookup walks that table
 * by exact name and falls back to its first entry.
 */
#include "rpg/ai/player/PointClickSpecifierRules.h"

#include "rpg/content/AIInteractionKind.h"

#include <cstring>

namespace {

constexpr float kGroundYXRatio = 0.71276593f;  // a circle on the ground, seen from above at an angle

struct SNamedRules {
    const char*       type;
    SInteractionRules rules;
};

SInteractionRules Rules(const char* cursor, float xRadius)
{
    SInteractionRules rules;
    rules.cursor = cursor;
    rules.xRadius = xRadius;
    rules.yxRatio = kGroundYXRatio;
    return rules;
}

SInteractionRules FightRules()
{
    SInteractionRules rules = Rules("Attack", 0.0f);
    rules.fightWhenClose = true;
    rules.fightWhenAttackIsForced = true;
    rules.needExplicitDownclick = false;
    rules.cancelsSearchingForTraps = true;
    rules.forceAttackCursor = "Attack";
    return rules;
}

SInteractionRules WalkRules()
{
    SInteractionRules rules = Rules(nullptr, 4.0f);
    rules.neverTrySecondaryInteract = true;
    return rules;
}

SInteractionRules TalkRules()
{
    SInteractionRules rules = Rules("Talk", 40.0f);
    rules.needExplicitDownclick = true;
    rules.allowInteractIfHasTarget = false;
    return rules;
}

SInteractionRules ClickedRules(const char* cursor)
{
    SInteractionRules rules = Rules(cursor, 30.0f);
    rules.needExplicitDownclick = true;
    return rules;
}

const SNamedRules& Lookup(const char* type)
{
    // Built on the first call and kept until the program ends, so a reference to an entry stays
    // valid. The first row doubles as the fallback, so its position matters.
    static const SNamedRules table[] = {
        {"GetCloseThenTrigger", ClickedRules("Use")},
        {"GetCloseThenPickUp", ClickedRules("Pick Up")},
        {"GetCloseThenOpen", ClickedRules("Open")},
        {"GetCloseThenTalk", TalkRules()},
        {"GetCloseThenFight", FightRules()},
        {"WalkHere", WalkRules()},
    };
    for (const SNamedRules& entry : table)
        if (type && std::strcmp(type, entry.type) == 0) return entry;
    return table[0];
}

}  // namespace

SInteractionRules GetInteractionRules(const CAIInteractionSpecifier* specifier)
{
    // No specifier gives default-constructed rules, unlike an unknown type name, which gets the
    // GetCloseThenTrigger ones.
    if (!specifier) return {};
    return Lookup(specifier->GetInteractionType().GetCString()).rules;
}
