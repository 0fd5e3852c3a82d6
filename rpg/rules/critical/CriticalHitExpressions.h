#pragma once
// The critical-hit rules: whether a hit is critical (one expression holder per attack style:
// melee, ranged, and the luck of the slayer and sniper modes) and how much harder a critical hit
// strikes. Each is a general object of the game data found by a fixed name; the accessors look
// the name up once (a missing name raises the "Fatal Not Found Error") and answer the entry,
// loaded on first use (null when it cannot be loaded or is of another class).
//
// Contract: each holder owns its expression. Main thread only.

#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"

class CExpression;

class CCriticalHitExpressionContainer : public CObject {
    DECLARE_CLASS_INFO(CCriticalHitExpressionContainer)

public:
    ~CCriticalHitExpressionContainer() override { DestroyOwnFields(); }

    CExpression* GetShouldCriticalHitOccur() const { return m_pShouldOccur; }

private:
    CExpression* m_pShouldOccur = nullptr;  // "Should Critical Hit Occur", owned
};

class CCriticalHitExpressionMelee : public CCriticalHitExpressionContainer {
    DECLARE_CLASS_INFO(CCriticalHitExpressionMelee)
};

class CCriticalHitExpressionRanged : public CCriticalHitExpressionContainer {
    DECLARE_CLASS_INFO(CCriticalHitExpressionRanged)
};

class CCriticalHitExpressionLuck : public CCriticalHitExpressionContainer {
    DECLARE_CLASS_INFO(CCriticalHitExpressionLuck)
};

class CCriticalHitDamageIncreaseExpressionContainer : public CObject {
    DECLARE_CLASS_INFO(CCriticalHitDamageIncreaseExpressionContainer)

public:
    ~CCriticalHitDamageIncreaseExpressionContainer() override { DestroyOwnFields(); }

    CExpression* GetDamageIncreasePercent() const { return m_pIncrease; }

private:
    CExpression* m_pIncrease = nullptr;  // "Damage Increase Percent", owned
};

CCriticalHitExpressionMelee*                   GetCriticalHitExpressionMelee();
CCriticalHitExpressionRanged*                  GetCriticalHitExpressionRanged();
CCriticalHitExpressionLuck*                    GetCriticalHitExpressionLuck();
CCriticalHitDamageIncreaseExpressionContainer* GetCriticalHitDamageIncreaseExpression();
