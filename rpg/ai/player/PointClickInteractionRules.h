// What the point-and-click controller needs to know of a part's interaction specifier: how
// near the character must come, whether the interaction is a fight, which cursors it shows and
// which clicks start it. The switches and cursors come from the specifier's entry in the
// interaction type list, the radii from the specifier itself. No specifier: no rules (all false,
// radius 0).
//
// Main thread only.

class CAIInteractionSpecifier;

struct SInteractionRules {
    bool        fightWhenClose = false;           // "Fight When Close"
    bool        fightWhenAttackIsForced = false;  // "Fight When Attack Is Forced"
    bool        needExplicitDownclick = false;    // "Player Interaction/Need Explicit Downclick"
    bool        neverTrySecondaryInteract = false;// "Player Interaction/Never Try Secondary Interact"
    bool        holdFocusUntilDownclick = false;  // "Player Interaction/Hold Focus Until Downclick"
    bool        cancelsSearchingForTraps = false; // "Cancels Searching For Traps"
    bool        allowInteractIfHasTarget = true;  // the specifier's "Allow Interact If Has Target"
    const char* cursor = nullptr;                 // the type's "Cursor" (an animated-cursor name), or null
    const char* forceAttackCursor = nullptr;      // "Force Attack Cursor"
    const char* lockPickCursor = nullptr;         // "Lock Pick Cursor"
    const char* unlockCursor = nullptr;           // "Unlock Cursor"
    float       xRadius = 0.0f;                   // the specifier's "X Radius", pixels
    float       yxRatio = 0.0f;                   // the specifier's "YX Ratio"
    float       attackerRangeModifier = 0.0f;     // the specifier's "Attacker Range Modifier"

    // An attack: a fight when close, or a forced attack on a type that fights when forced.
    bool IsAttack(bool forceAttack) const { return fightWhenClose || (forceAttack && fightWhenAttackIsForced); }
};

SInteractionRules GetInteractionRules(const CAIInteractionSpecifier* specifier);
