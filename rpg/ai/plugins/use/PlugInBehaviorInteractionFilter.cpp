/*
 * Decides whether an item may interact with a target by comparing two texts, the plug-in's own and
 * the one on the target's interaction specifier. CanUseNow settles the cases that need no
 * comparison, then hands a record to MatchesInteractionFilter, which answers in two ways: the
 * return value says whether the texts match, and the record's found flag whether the plug-in has
 * text at all.
 */
#include "rpg/ai/plugins/use/PlugInBehaviorInteractionFilter.h"

#include "rpg/content/interaction/AIInteractionKind.h"
#include "rpg/core/properties/values/StringProperty.h"
#include "rpg/world/parts/LayerPart.h"

IMPLEMENT_CLASS_INFO(CPlugInBehaviorInteractionFilter, CPlugInBehavior, 1.0f)

void CPlugInBehaviorInteractionFilter::RegisterProperties(CClassInfo& info)
{
    auto* filter = new CStringProperty("Interaction Filter", MemberOffset(&CPlugInBehaviorInteractionFilter::m_InteractionFilter),
                                       sizeof(CStr), 1, "", nullptr);
    filter->SetHelpText("If this text matches that in an interaction specifier that the character using this plugin is "
                        "trying to interact with, then the interaction will be allowed.  If the interaction specifier "
                        "does not contain any filter text, the interaction will still be allowed.  If the interaction "
                        "specifier contains a text filter & it does not match this text, the interaction will not be "
                        "allowed.");
    info.AddProperty(filter);
}

bool CPlugInBehaviorInteractionFilter::MatchesInteractionFilter(SPlugInFilter& filter)
{
    // The flag is only ever set here, not cleared, so the caller passes a fresh record for each
    // test.
    if (!m_InteractionFilter.IsEmpty()) filter.found = 1;
    return m_InteractionFilter.CompareNoCase(filter.text) == 0;
}

bool CPlugInBehaviorInteractionFilter::CanUseNow(CPlugInUseContext& context)
{
    if (!context.target) return true;
    auto* specifier = static_cast<CAIInteractionSpecifier*>(
        context.target->FindAI(CAIInteractionSpecifier::GetStaticClassInfo(), false));
    if (!specifier) return true;
    // With "Door" here, a specifier's "door" matches and passes, while "Chest" sets found without
    // matching and is refused. The match call must stay left of the || below, since it writes the
    // flag read on the right.
    SPlugInFilter filter;
    filter.text = specifier->GetInteractionFilter();
    if (filter.text.IsEmpty() && m_InteractionFilter.IsEmpty()) return true;
    // Refused only when this plug-in has text and it differs.
    return MatchesInteractionFilter(filter) || !filter.found;
}
