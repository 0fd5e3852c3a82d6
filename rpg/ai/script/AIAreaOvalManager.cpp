/*
 * Runs script actions on the parts inside an oval, first when the AI begins and then on a timer.
 * Begin and Update both go through TriggerOval, which either walks the remembered list or queries
 * the map, and passes the parts to TriggerOnPart. That method lists and subscribes to a new part
 * before running its actions, so Notify can drop a part that dies meanwhile. The count, elapsed
 * time and list carry over between updates, and the list is resized through the array property
 * held in g_pAffected.
 */
#include "rpg/ai/script/AIAreaOvalManager.h"

#include "rpg/ai/base/categories/CategoryDefinition.h"
#include "rpg/ai/base/control/ScriptAISupport.h"
#include "rpg/core/objects/links/ObjectList.h"
#include "rpg/core/properties/arrays/ArrayProperty.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/properties/references/ObjectReferenceProperty.h"
#include "rpg/core/properties/values/BoolProperty.h"
#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/core/properties/values/IntProperty.h"
#include "rpg/script/Action.h"
#include "rpg/script/expressions/Expression.h"
#include "rpg/world/entities/animated/EntityDestructable.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/map/LayerSaveData.h"
#include "rpg/world/parts/LayerPart.h"
#include "rpg/world/travel/AboutToLeaveMapMessage.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <strings.h>

namespace {

constexpr std::uint32_t kKey = 1;
constexpr std::uint32_t kNoLimit = 999999;
// A LONG has ample room for this value, so a corner at 5e9 becomes 1000000 instead of overflowing
// in the cast.
constexpr float         kMaxCorner = 1.0e6f;

// Set by RegisterProperties, which has to run before the list first grows or shrinks.
const CArrayProperty* g_pAffected = nullptr;

bool HasCategory(const CLayerPart& part, const char* name)
{
    const std::uint32_t bit = GetCategoryBit(name);
    return bit != 0 && (part.GetFlags() & bit) != 0;
}

}  // namespace

IMPLEMENT_CLASS_INFO(CAIAreaOvalManager, CLayerPartAI, 1.0f)

void CAIAreaOvalManager::RegisterProperties(CClassInfo& info)
{
    using C = CAIAreaOvalManager;
    info.SetCategory("AI/Script");
    info.AddProperty(NewOperandProperty("Radius", MemberOffset(&C::m_pRadius), CConstant::GetStaticClassInfo()));
    info.AddProperty(new CFloatProperty("Aspect Ratio", MemberOffset(&C::m_fAspect), 4, kKey, kDefaultAspect, nullptr,
                                        0.0f, 0.0f));
    info.AddProperty(NewOperandProperty("Re Trigger Delay", MemberOffset(&C::m_pReTriggerDelay),
                                        CConstant::GetStaticClassInfo()));
    info.AddProperty(NewOperandProperty("Max Times To Trigger", MemberOffset(&C::m_pMaxTimes),
                                        CConstant::GetStaticClassInfo()));
    info.AddProperty(new CBoolProperty("Re-Check who is in oval each re-trigger", MemberOffset(&C::m_bReCheck), 1, kKey,
                                       false, nullptr));
    info.AddProperty(NewActionProperty("Every Trigger Action", MemberOffset(&C::m_pEveryAction)));
    info.AddProperty(NewActionProperty("First Trigger Action", MemberOffset(&C::m_pFirstAction)));
    info.AddProperty(NewActionProperty("Re-Trigger Action", MemberOffset(&C::m_pReTriggerAction)));
    auto* last = NewActionProperty("After Last Trigger Action", MemberOffset(&C::m_pAfterLastAction));
    last->SetSecondaryName("Last Trigger Action");
    info.AddProperty(last);
    const auto flag = [&info](const char* name, std::uint8_t C::*field, bool value) {
        info.AddProperty(new CBoolProperty(name, MemberOffset(field), 1, kKey, value, nullptr));
    };
    flag("What To Trigger/Only Trigger if has HP", &C::m_bOnlyWithHP, true);
    flag("What To Trigger/Trigger if Player", &C::m_bPlayers, true);
    flag("What To Trigger/Trigger if Enemy", &C::m_bEnemies, true);
    flag("What To Trigger/Trigger Anything", &C::m_bAnything, false);
    info.AddProperty(NewOperandProperty("What To Trigger/Max Entities to affect", MemberOffset(&C::m_pMaxEntities)));
    info.AddProperty(new CFloatProperty("Debug/Seconds Since Last Triggered", MemberOffset(&C::m_fSeconds), 4, 3, 0.0f,
                                        nullptr, 0.0f, 0.0f));
    info.AddProperty(new CIntProperty("Debug/Number Of Times Triggered", MemberOffset(&C::m_nTimes), 4, 3, 0, nullptr, 0,
                                      0));
    info.AddProperty(new CBoolProperty("Debug/Has Triggered At Least Once", MemberOffset(&C::m_bTriggered), 1, 3, false,
                                       nullptr));
    info.AddProperty(new CBoolProperty("Debug/Has Begin Been Called Before", MemberOffset(&C::m_bBegun), 1, 3, false,
                                       nullptr));
    auto* affected = new CArrayProperty(
        "Debug/Affected Layer Parts", MemberOffset(&C::m_nAffected), 16, MemberOffset(&C::m_nCapacity),
        MemberOffset(&C::m_ppAffected), MemberOffset(&C::m_ppAffected), true,
        new CObjectReferenceProperty("Affected Layer Part", 0, sizeof(CObject*), 3, CLayerPart::GetStaticClassInfo(),
                                     nullptr),
        3, nullptr);
    affected->SetSecondaryName("m_AffectedLayerParts");
    info.AddProperty(affected);
    g_pAffected = affected;
}

CAIAreaOvalManager::~CAIAreaOvalManager()
{
    // Unsubscribing comes first, while the list can still be walked; otherwise the listed parts
    // would keep a destroyed object as subscriber.
    ForgetAffected();
    DestroyOwnFields();
}

void CAIAreaOvalManager::ResetToDefaults()
{
    CLayerPartAI::ResetToDefaults();
    // A null or non-constant expression is left alone. With a limit of 2, the trigger in Begin and
    // one re-trigger complete the run.
    if (auto* constant = dynamic_cast<CConstant*>(m_pMaxTimes)) constant->SetValue(2.0f);
}

void CAIAreaOvalManager::Begin(CLayerPart* part)
{
    if (CLayer* map = part->GetMap()) map->GetSaveData().AddMonitor(part);
    if (m_bBegun) return;
    m_bBegun = 1;
    CAICharacterProfile* context = GetExpressionContext(part);
    if (!context) return;  // the first trigger is lost
    TriggerOval(part, kEvery | kFirst, context, false);
    m_nTimes = 1;
    m_fSeconds = 0.0f;
}

void CAIAreaOvalManager::Update(CLayerPart* part, float timeStep)
{
    CAICharacterProfile* context = GetExpressionContext(part);
    // Time spent without a context is not added, so the delay pauses meanwhile.
    if (!context) return;
    m_fSeconds += timeStep;
    float delay = 0.0f;
    // The delay must be exceeded, not just reached. With a delay of 0.5 and steps of 0.2, the sum
    // goes 0.2, 0.4, 0.6 and the third update triggers; the surplus 0.1 is dropped by the reset.
    if (!EvaluateOperand(m_pReTriggerDelay, context, delay) || !(m_fSeconds > delay)) return;
    m_fSeconds = 0.0f;
    TriggerOval(part, kEvery | kReTrigger, context, !m_bReCheck);
    ++m_nTimes;
    float limit = 0.0f;
    // The limit is rounded, so 2.5 counts as 3; if it can't be evaluated, re-triggers go on. The
    // final call reuses the list, which also holds parts that have left the oval since they were
    // found.
    if (EvaluateOperand(m_pMaxTimes, context, limit) && static_cast<float>(m_nTimes) >= std::round(limit)) {
        TriggerOval(part, kAfterLast, context, true);
        MarkForDeletion();
    }
}

bool CAIAreaOvalManager::ShouldAffect(CLayerPart& candidate) const
{
    // This rejects a destructible entity at 0 hit points or less. A part that is not destructible
    // passes, and is then judged by the category options alone.
    if (m_bOnlyWithHP)
        if (const auto* destructable = dynamic_cast<const CEntityDestructable*>(&candidate);
            destructable && destructable->GetHitPoints() <= 0.0f)
            return false;
    return m_bAnything || (m_bPlayers && HasCategory(candidate, "Player")) ||
           (m_bEnemies && HasCategory(candidate, "Enemy"));
}

void CAIAreaOvalManager::TriggerOval(CLayerPart* part, std::uint32_t what, CAICharacterProfile* context, bool reuse)
{
    m_bTriggered = 1;
    if (reuse) {
        // Actions may drop parts from the list (a killed part): walk what is left.
        for (std::uint32_t i = 0; i < m_nAffected; ++i) TriggerOnPart(part, what, m_ppAffected[i]);
        return;
    }
    CLayer* map = part->GetMap();
    const float r = CExpression::EvaluateOrZero(m_pRadius, context);
    // A radius of 0 is accepted and matches just the parts exactly at the centre. These checks
    // come before the temporary list is acquired, so returning here leaves nothing to release.
    if (!map || !std::isfinite(r) || r < 0.0f || !std::isfinite(m_fAspect) || m_fAspect <= 0.0f) return;
    float maxEntities = 0.0f;
    // A maximum that fails to evaluate or rounds to 0 or less means kNoLimit: 0.4 lifts the limit,
    // while 2.5 allows 3 parts. The cap is applied before the cast because a larger float might
    // not fit the integer.
    const auto limit = EvaluateOperand(m_pMaxEntities, context, maxEntities) && std::round(maxEntities) > 0.0f
                           ? static_cast<std::uint32_t>(std::min(std::round(maxEntities), static_cast<float>(kNoLimit)))
                           : kNoLimit;
    const float cx = part->GetX(), cy = part->GetY(), ry = r * m_fAspect;
    // Corners beyond any map are clamped before they become integers.
    const auto corner = [](float value) { return static_cast<LONG>(std::lround(std::clamp(value, -kMaxCorner, kMaxCorner))); };
    const RECT area{corner(cx - r), corner(cy - ry), corner(cx + r), corner(cy + ry)};
    CObjectList* found = AcquireTempObjectList();
    map->GetSortList().AreaQuery(*found, &area, RectKind::kPosition, LayerPartFlags::kActive,
                                 LayerPartFlags::kMarkedForDeletion, 0);
    std::uint32_t affected = 0;
    for (std::uint32_t i = 0; i < found->GetCount() && affected < limit; ++i) {
        auto* candidate = static_cast<CLayerPart*>((*found)[i]);
        // The query covers a rectangle, so its corners must be cut off here. Dividing dy by the
        // aspect turns the oval into a circle of radius r. With r 100 and aspect 0.7128, a part at
        // offset (0, 60) gives about 84 squared and is inside; one at (80, 60) gives 6400 + 7086,
        // more than 10000, and is skipped although the rectangle holds it.
        const float dx = candidate->GetX() - cx, dy = (candidate->GetY() - cy) / m_fAspect;
        if (!ShouldAffect(*candidate) || dx * dx + dy * dy > r * r) continue;
        TriggerOnPart(part, what, candidate);
        // Rejected candidates don't use up the limit. When it is reached, the parts that came
        // first in the query's order win, not the nearest.
        ++affected;
    }
    found->Clear();
    ReleaseTempObjectList(found);
}

void CAIAreaOvalManager::TriggerOnPart(CLayerPart* part, std::uint32_t what, CLayerPart* affected)
{
    if (!affected) return;
    bool listed = false;
    // A part found by several scans keeps one entry and one subscription, which lets Notify stop
    // at its first match.
    for (std::uint32_t i = 0; i < m_nAffected && !listed; ++i) listed = m_ppAffected[i] == affected;
    if (!listed) {
        g_pAffected->Resize(this, m_nAffected + 1);
        m_ppAffected[m_nAffected - 1] = affected;
        affected->AddSubscriber(this, -1, "");
    }
    CAction* const actions[] = {m_pEveryAction, m_pFirstAction, m_pReTriggerAction, m_pAfterLastAction};
    const std::uint32_t bits[] = {kEvery, kFirst, kReTrigger, kAfterLast};
    // Actions run in table order, so the "Every" action precedes the more specific one: kEvery |
    // kFirst runs m_pEveryAction, then m_pFirstAction.
    for (std::uint32_t k = 0; k < 4; ++k)
        if ((what & bits[k]) && actions[k])
            actions[k]->ExecuteFromOwner(part->GetMap(), affected, this, part, this, nullptr);
}

void CAIAreaOvalManager::Notify(CObject* sender, const char* eventName)
{
    if (!eventName || (strcasecmp(eventName, "Leaving Scope") != 0 && strcasecmp(eventName, "Delete") != 0 &&
                       strcasecmp(eventName, "Dying") != 0))
        return;
    for (std::uint32_t i = 0; i < m_nAffected; ++i)
        if (m_ppAffected[i] == sender) {
            m_ppAffected[i]->RemoveSubscriber(this);
            RemoveAffectedAt(i);
            return;
        }
}

void CAIAreaOvalManager::ResolveReferences()
{
    CLayerPartAI::ResolveReferences();
    // Going from the back keeps the indices still to be visited valid after a removal, and the
    // earlier entry survives: A, B, A becomes A, B. Subscribing waits until the duplicates are
    // gone.
    for (std::uint32_t i = m_nAffected; i-- > 0;)
        for (std::uint32_t j = 0; j < i; ++j)
            if (m_ppAffected[i] && m_ppAffected[j] == m_ppAffected[i]) {
                RemoveAffectedAt(i);
                break;
            }
    for (std::uint32_t i = 0; i < m_nAffected; ++i)
        if (m_ppAffected[i]) m_ppAffected[i]->SubscribeOnce(this);
}

bool CAIAreaOvalManager::HandleMessage(CLayerPart* part, CMessage* message)
{
    if (message->m_nTypeId == CAboutToLeaveMapMessage::TypeId()) ForgetAffected();
    return CLayerPartAI::HandleMessage(part, message);
}

// Does not unsubscribe; a caller whose part is subscribed does that first, while the slot still
// holds the pointer. The count drops through the property, which is what ends the loop in
// ForgetAffected.
void CAIAreaOvalManager::RemoveAffectedAt(std::uint32_t index)
{
    m_ppAffected[index] = nullptr;
    g_pAffected->Resize(this, m_nAffected - 1, index);
}

void CAIAreaOvalManager::ForgetAffected()
{
    while (m_nAffected > 0) {
        if (CLayerPart* affected = m_ppAffected[m_nAffected - 1]) affected->RemoveSubscriber(this);
        RemoveAffectedAt(m_nAffected - 1);
    }
}
