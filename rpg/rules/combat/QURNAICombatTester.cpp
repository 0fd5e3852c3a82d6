/*
 * Builds and draws a debug text block about the weapon a character is using. DrawOnMap asks
 * ReportLines for fresh lines at each draw; these combine what the weapon's plug-ins say with the
 * stored attack counters, which come from the properties or from SetAttackCounts. The kind of
 * attack, found on the item's damage plug-in, selects both the label and the pair of counters.
 */
#include "rpg/rules/combat/QURNAICombatTester.h"

#include "rpg/ai/plugins/ContainerForPlugInBehaviors.h"
#include "rpg/ai/plugins/use/PlugInBehaviorPlaySequence.h"
#include "rpg/content/inventory/InventoryItem.h"
#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/core/properties/values/EnumProperty.h"
#include "rpg/core/shell/settings/DebugToggle.h"
#include "rpg/graphics2d/fonts/Font.h"
#include "rpg/graphics2d/fonts/FontList.h"
#include "rpg/rules/combat/QURNPlugInBehaviorLauncher.h"
#include "rpg/rules/damage/PlugInBehaviorDamage.h"
#include "rpg/world/entities/animated/EntityAnimated.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/parts/LayerPart.h"

#include <cstdio>

namespace {

// Extra room below each line, and once more below the attack-rate line.
constexpr std::int32_t kLineGap = 3;
// The number of attack kinds, in the order unarmed, melee, ranged. The labels, the property names
// and the counter arrays of the class share this order and length.
constexpr std::uint32_t kKinds = 3;

const char* const kKindLabels[kKinds] = {"Successful Attack Unarmed = ", "Successful Attack Melee = ",
                                         "Successful Attack Ranged = "};

// "66% (3 hits checked)": the share truncated to a whole percent, 0 without attacks.
CStr SuccessShare(std::uint32_t attacks, std::uint32_t successful)
{
    // The product is widened to 64 bits first, since in 32 bits it would overflow above 42,949,672
    // successes. 2 of 3 gives 200 / 3 = 66.
    const unsigned long long percent =
        attacks == 0 ? 0 : static_cast<unsigned long long>(successful) * 100ULL / attacks;
    char text[64];
    std::snprintf(text, sizeof text, "%llu%% (%u hits checked)", percent, attacks);
    return CStr(text);
}

// A rate is shown only when exactly one play sequence plug-in was found, because with several it
// would be just the last one's.
CStr RateLine(std::uint32_t sequences, float rate)
{
    if (sequences == 0) return CStr("NO PLAY SEQUENCE PLUGIN FOUND!");
    if (sequences > 1) return CStr("MORE THAN 1 PLAY SEQUENCE PLUGIN FOUND!");
    char text[64];
    std::snprintf(text, sizeof text, "Hit Rate = %g per second", static_cast<double>(rate));
    return CStr(text);
}

}  // namespace

IMPLEMENT_CLASS_INFO(CQURNAICombatTester, CLayerPartAI, 0.0f)

void CQURNAICombatTester::RegisterProperties(CClassInfo& info)
{
    using C = CQURNAICombatTester;
    // Names come in pairs: 2 * kind is the attack counter, 2 * kind + 1 the successful one. For
    // kind 1 both offsets move on by 4 bytes, the size of one array element.
    const char* const names[2 * kKinds] = {"Unarmed Attacks", "Successful Unarmed Attacks", "Melee Attacks",
                                           "Successful Melee Attacks", "Ranged Attacks", "Successful Ranged Attacks"};
    for (std::uint32_t kind = 0; kind < kKinds; ++kind) {
        info.AddProperty(new CEnumProperty(names[2 * kind], MemberOffset(&C::m_Attacks) + 4 * kind, 4, 1, 0, nullptr,
                                           0, 0));
        info.AddProperty(new CEnumProperty(names[2 * kind + 1], MemberOffset(&C::m_Successful) + 4 * kind, 4, 1, 0,
                                           nullptr, 0, 0));
    }
    info.AddProperty(new CFloatPairProperty("Display/Display Position", MemberOffset(&C::m_DisplayPosition),
                                            sizeof(SFloatPair), 1, 0.0f, 0.0f, nullptr));
}

void CQURNAICombatTester::SetAttackCounts(std::uint32_t kind, std::uint32_t attacks, std::uint32_t successful)
{
    // An unknown kind is ignored, as it would write past the arrays.
    if (kind >= kKinds) return;
    m_Attacks[kind] = attacks;
    m_Successful[kind] = successful;
}

std::vector<CQURNAICombatTester::SReportLine> CQURNAICombatTester::ReportLines(CLayerPart* part) const
{
    std::vector<SReportLine> lines;
    CAICharacterProfile*          profile = CAICharacterProfile::GetFromLayerPart(part);
    CEntityAnimated*              entity = AsAnimatedEntity(part);
    // The weapon is looked up only when both profile and entity exist, so the code below may use
    // them unchecked. Without a weapon the report stays empty.
    CContainerForPlugInBehaviors* weapon = profile && entity ? CAICharacterProfile::GetWeaponInUse(part) : nullptr;
    std::int32_t                  kind = -1;
    if (weapon) {
        std::uint32_t                 sequences = 0;
        float                         rate = 0.0f;
        // Starts as the weapon itself. A launcher replaces it with the item it would launch, which
        // may be none; then no line is produced at all.
        CContainerForPlugInBehaviors* inspected = weapon;
        for (std::uint32_t i = 0; i < weapon->GetPlugInCount(); ++i) {
            CPlugInBehavior* plugIn = weapon->GetPlugIn(i);
            if (!plugIn) continue;
            if (plugIn->IsKindOf(CPlugInBehaviorPlaySequence::GetStaticClassInfo())) {
                ++sequences;
                // An average duration of 0.5 seconds gives a rate of 2; a duration of zero or less
                // gives 0 instead of a division by zero.
                const float duration = static_cast<CPlugInBehaviorPlaySequence*>(plugIn)->GetAverageDuration(entity);
                rate = duration > 0.0f ? 1.0f / duration : 0.0f;
            } else if (plugIn->IsKindOf(CQURNPlugInBehaviorLauncher::GetStaticClassInfo())) {
                inspected = static_cast<CQURNPlugInBehaviorLauncher*>(plugIn)->ChooseLaunchable(part);
            }
        }
        if (inspected) {
            // With several damage plug-ins the last one decides the kind.
            for (std::uint32_t i = 0; i < inspected->GetPlugInCount(); ++i)
                if (CPlugInBehavior* plugIn = inspected->GetPlugIn(i);
                    plugIn && plugIn->IsKindOf(CPlugInBehaviorDamage::GetStaticClassInfo()))
                    kind = static_cast<std::int32_t>(static_cast<CPlugInBehaviorDamage*>(plugIn)->GetHitOrMissType());
            // The description is made for the local player's profile, not for the profile of the
            // character being inspected.
            if (inspected->IsKindOf(CInventoryItem::GetStaticClassInfo())) {
                CStr description("Description = ");
                description.Append(static_cast<CInventoryItem*>(inspected)
                                       ->GetDescriptionWithWeight(CAICharacterProfile::GetLocalPlayerProfile())
                                       .GetCString());
                lines.push_back({description});
            }
            PlugInDamageRangeRecord damage(part, profile, ", ");
            inspected->DescribeDamageRange(damage);
            CStr text("Damage = ");
            text.Append(damage.text.GetCString());
            lines.push_back({text});
            // The rate was taken from the weapon's own plug-ins, even when the lines above
            // describe a launched item.
            lines.push_back({RateLine(sequences, rate), true});
        }
    }
    // Kind is still -1 when no damage plug-in was found. The upper bound keeps other hit types
    // from indexing past the labels and counters.
    if (kind >= 0 && kind < static_cast<std::int32_t>(kKinds)) {
        CStr text(kKindLabels[kind]);
        text.Append(SuccessShare(m_Attacks[kind], m_Successful[kind]).GetCString());
        lines.push_back({text});
    }
    return lines;
}

void CQURNAICombatTester::DrawOnMap(CLayerPart* part, CFrameInterface* frame)
{
    // The setting is tested first, so no report is built while the aid is off.
    if (!g_ShowCombatTester.GetValue() || !part || !frame) return;
    CFont* font = FindListedFont("Small Green");
    if (!font) font = CLayerHolder::GetDefaultFont();
    if (!font) return;
    SFloatPoint at{};
    part->GetMapPosition(at);
    std::int32_t       x = static_cast<std::int32_t>(at.x + m_DisplayPosition.first);
    std::int32_t       y = static_cast<std::int32_t>(at.y + m_DisplayPosition.second);
    const std::int32_t step = font->GetLineHeight() + kLineGap;
    for (const SReportLine& line : ReportLines(part)) {
        font->DrawText(frame, x, y, line.text, 0, 0);
        // With a line height of 12, lines are 15 pixels apart, and 18 after the line that asks for
        // a gap.
        y += step + (line.gapAfter ? kLineGap : 0);
    }
}
