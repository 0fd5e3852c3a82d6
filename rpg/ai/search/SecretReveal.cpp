/*
 * Turns search requests sent to a part into at most one reveal. HandleMessage filters the message,
 * rolls the searcher's skill against the time searched and calls Reveal on success; Reveal runs
 * the configured action and moves the prepared AIs onto the part. The m_bHasBeenRevealed flag ties
 * the two together: Reveal sets it, and HandleMessage checks it before any roll.
 */
#include "rpg/ai/search/SecretReveal.h"

#include "rpg/ai/base/control/ScriptAISupport.h"
#include "rpg/ai/search/SearchForTrapsAndSecrets.h"
#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/core/maths/R250Random.h"
#include "rpg/core/properties/arrays/ArrayProperty.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/properties/values/BoolProperty.h"
#include "rpg/core/properties/values/IntProperty.h"
#include "rpg/rules/skills/SkillDescription.h"
#include "rpg/world/parts/LayerPart.h"

#include <algorithm>

IMPLEMENT_CLASS_INFO(CAISecretReveal, CLayerPartAI, 1.0f)

void CAISecretReveal::RegisterProperties(CClassInfo& info)
{
    using C = CAISecretReveal;
    info.AddAlias("AISecretReveal");
    auto* adjustment = new CIntProperty("Reveal/Skill Adjustment", "Skill Points", MemberOffset(&C::m_nSkillAdjustment),
                                        4, 1, 0, nullptr, -100, 100);
    adjustment->SetHelpText("This is the number of skill points that will be added to the player during the check.  "
                            "Set it negative to make it harder to find the trap.");
    info.AddProperty(adjustment);
    info.AddProperty(NewActionProperty("Reveal/Reveal Action", MemberOffset(&C::m_pRevealAction)));
    auto* ais = new CArrayProperty("Reveal/AIs To Add", MemberOffset(&C::m_nRevealAIs), 16,
                                   MemberOffset(&C::m_nRevealAIsCapacity), MemberOffset(&C::m_ppRevealAIs),
                                   MemberOffset(&C::m_ppRevealAIs), true,
                                   new CObjectPointerProperty("AI", 0, sizeof(CObject*), 1,
                                                              CLayerPartAI::GetStaticClassInfo(), nullptr, nullptr),
                                   1, nullptr);
    ais->SetSecondaryName("m_RevealAIs");
    info.AddProperty(ais);
    info.AddProperty(new CBoolProperty("Debug/Has Been Revealed", MemberOffset(&C::m_bHasBeenRevealed), 1, 0, false,
                                       nullptr));
}

bool CAISecretReveal::HandleMessage(CLayerPart* part, CMessage* message)
{
    // The type id is checked first because the static_cast below relies on it.
    if (!message || message->m_nTypeId != CRevealTrapsAndSecretsMessage::TypeId()) return false;
    if (m_bHasBeenRevealed) return true;
    const auto* request = static_cast<const CRevealTrapsAndSecretsMessage*>(message);
    CAICharacterProfile* profile = CAICharacterProfile::GetFromLayerPart(request->m_pSearcher);
    if (!profile) return true;
    const std::uint32_t skillIndex = GetFindTrapsSkillIndex();
    // Skill 20 with an adjustment of -30 gives -10, which the clamp raises to 0; skill 90 with 25
    // gives 115, cut to 100.
    const std::int32_t  skill = std::clamp(profile->GetSkillValue(skillIndex) + m_nSkillAdjustment, 0, 100);
    const CSkillDescription* definition = GetSkillDescriptionList().GetAt(skillIndex);
    const float timeUnit = definition ? GetSecretSearchTimeUnit(*definition) : 10.0f;
    // A skill of 45 and a one-second request with a 10-second unit pass 0.45 as the chance and 0.1
    // as the number of units.
    if (g_FirstRandom.ChanceOver(static_cast<float>(skill) * 0.01f, request->m_fSeconds / timeUnit))
        Reveal(part, request->m_pSearcher);
    return true;
}

void CAISecretReveal::Reveal(CLayerPart* part, CLayerPart* searcher)
{
    // Set before the action runs, so a search request raised by that action is answered without a
    // second roll.
    m_bHasBeenRevealed = 1;
    if (part) ExecuteActionAsTrigger(part->GetMap(), m_pRevealAction, part, searcher);
    for (std::uint32_t i = 0; i < m_nRevealAIs; ++i) {
        CObject* ai = m_ppRevealAIs[i];
        if (!ai || !part) continue;
        // Emptied before the hand-over so that the array and the part don't both hold the AI. The
        // count stays as it is, and null slots are skipped.
        m_ppRevealAIs[i] = nullptr;
        part->AddAI(static_cast<CAIBase*>(ai));
    }
}
