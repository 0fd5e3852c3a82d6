/*
 * Binds a skill's fields to the names they are read under, builds its description text, and turns
 * the parent links of the whole list into ordered child lists. The skills sit in one list created
 * on first use, and parents and children are kept as indexes into it. LinkSkillHierarchy works on
 * the list and the parent links as they stand when it is called, and child lists stay empty until
 * it has run. Filling in a description sets a file-wide index for as long as it takes, so that
 * code called meanwhile can tell whose text is being built.
 */
#include "rpg/rules/skills/SkillDescription.h"

#include "rpg/ai/search/SearchForTrapsAndSecrets.h"
#include "rpg/core/maths/IntegerConversion.h"
#include "rpg/core/properties/arrays/ArrayProperty.h"
#include "rpg/core/properties/references/EmbeddedObjectProperty.h"
#include "rpg/core/properties/references/ListItemRefProperty.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/properties/values/BoolProperty.h"
#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/core/properties/values/IntProperty.h"
#include "rpg/core/properties/values/StringProperty.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/lists/FrameList.h"
#include "rpg/rules/skills/PlugInBehaviorSpell.h"
#include "rpg/script/ScriptReports.h"
#include "rpg/script/expressions/Expression.h"

#include <algorithm>

namespace {

// The three offsets must belong to one and the same list: the property reaches the count, the
// capacity and the pointer through them alone, so mixing the two requirement lists would pair one
// list's count with the other's elements.
CArrayProperty* RequirementList(const char* name, std::uint32_t countOffset, std::uint32_t capacityOffset,
                                std::uint32_t pointerOffset)
{
    return new CArrayProperty(name, countOffset, 16, capacityOffset, pointerOffset, pointerOffset, true,
                              new CObjectPointerProperty("Requirements", 0, sizeof(CObject*), 0,
                                                         CExpression::GetStaticClassInfo(), nullptr, nullptr),
                              0, nullptr);
}

}  // namespace

IMPLEMENT_CLASS_INFO(CSkillDescription, CContainerForPlugInBehaviors, 2.0f)

CSkillDescription::CSkillDescription() = default;
CSkillDescription::~CSkillDescription() { DestroyOwnFields(); }

// The defaults passed here repeat the member initialisers in the header (for example -100 and 100
// for the value limits, 1 for the upgrade step). Change both together, or a skill's starting
// values depend on which of the two set them.
void CSkillDescription::RegisterProperties(CClassInfo& info)
{
    using C = CSkillDescription;
    auto* name = CStringProperty::CStringPropertyLocalized("Display Name", MemberOffset(&C::m_DisplayName),
                                                           sizeof(CLocalizedText), 1, "", nullptr);
    name->SetDisplayName("Long Name");  // the older name, read as well
    info.AddProperty(name);
    info.AddProperty(CStringProperty::CStringPropertyLocalized("Description/Description", MemberOffset(&C::m_Description),
                                                               sizeof(CLocalizedText), 0, "", nullptr));
    info.AddProperty(CStringProperty::CStringPropertyLocalized("Description/Character Creation Screen Description",
                                                               MemberOffset(&C::m_CreationDescription),
                                                               sizeof(CLocalizedText), 0, "", nullptr));
    info.AddProperty(new CEmbeddedObjectProperty("Description/Expressions", MemberOffset(&C::m_Expressions),
                                                 sizeof(CNamedExpressionsArray), 0,
                                                 CNamedExpressionsArray::GetStaticClassInfo()));
    info.AddProperty(new CVirtualArrayItemProperty("Parent Skill", MemberOffset(&C::m_nParentSkill), 4, 0,
                                                   &GetSkillDescriptionList(), nullptr, nullptr));
    // The type read here is not final: LinkSkillHierarchy overwrites it for a skill that is linked
    // to a parent other than skill 0.
    auto* valueType = new CIntProperty("Value Type", MemberOffset(&C::m_nValueType), 4, 0, kNormal, nullptr, 0, 0);
    valueType->AddValueName(kNormal, "Normal");
    valueType->AddValueName(kSumOfChildren, "Sum of childrens values");
    valueType->AddValueName(kParentMinusDifferential, "Parents value minus differential");
    valueType->SetDisplayName("Value is sum of children?");  // the older name, read as well
    info.AddProperty(valueType);
    auto* differential = new CFloatProperty("Value Differential", MemberOffset(&C::m_fValueDifferential), 4, 0, 0.0f,
                                            nullptr, 0.0f, 1000.0f);
    differential->SetHelpText("This property is only relevent if the 'Value Type' is set to 'Parents value minus "
                              "differential'. The 'Value Differential' is subtracted from the value of the parent "
                              "skill to calcualte the value for this skill");
    info.AddProperty(differential);
    info.AddProperty(new CBoolProperty("Can be selected as Tag Skill", MemberOffset(&C::m_bCanBeTag), 1, 0, false,
                                       nullptr));
    info.AddProperty(new CIntProperty("Amount To Increase Value By With Each Upgrade",
                                      MemberOffset(&C::m_nUpgradeIncrease), 4, 0, 1, nullptr, 0, 0));
    info.AddProperty(new CIntProperty("Minimum Value", MemberOffset(&C::m_nMinimumValue), 4, 0, -100, nullptr, 0, 0));
    info.AddProperty(new CIntProperty("Maximum Value", MemberOffset(&C::m_nMaximumValue), 4, 0, 100, nullptr, 0, 0));
    info.AddProperty(new CIntProperty("Sort Priority", MemberOffset(&C::m_nSortPriority), 4, 0, 0, nullptr, 0, 0));
    auto* image = new CVirtualArrayItemProperty("Image", MemberOffset(&C::m_nImage), 4, 0, &GetFrameList(), nullptr, nullptr);
    image->SetZeroMeansNone(true);
    info.AddProperty(image);
    info.AddProperty(new CObjectPointerProperty("Initial Value", MemberOffset(&C::m_pInitialValue), sizeof(CObject*),
                                                0, CExpression::GetStaticClassInfo(), nullptr, nullptr));
    info.AddProperty(new CFloatPairProperty("Initial Minimum & Maximum", MemberOffset(&C::m_InitialRange),
                                            sizeof(SFloatPair), 0, 0.0f, 0.0f, nullptr));
    info.AddProperty(RequirementList("Display and Cast Requirements/Display and Cast Requirements",
                                     MemberOffset(&C::m_nCastAndDisplay), MemberOffset(&C::m_nCastAndDisplayAlloc),
                                     MemberOffset(&C::m_CastAndDisplayRequirementList)));
    info.AddProperty(RequirementList("Cast Requirements/Cast Requirements", MemberOffset(&C::m_nCast),
                                     MemberOffset(&C::m_nCastAlloc), MemberOffset(&C::m_CastRequirementList)));
    info.AddIgnoredPropertyName("Expression Types");
    AddSecretSearchProperties(info);
}

void CSkillDescription::DisableRecastingForSpellDuration(CLayerPart* caster, std::uint32_t skill) const
{
    // Empty slots and plug-ins of other kinds are passed over; the kind test is what makes the
    // cast below valid. The index handed on is the caller's, not looked up from this object, so it
    // may name a different skill from this one.
    for (std::uint32_t i = 0; i < GetPlugInCount(); ++i) {
        CPlugInBehavior* plugIn = GetPlugIn(i);
        if (plugIn && plugIn->IsKindOf(CPlugInBehaviorSpell::GetStaticClassInfo()))
            static_cast<CPlugInBehaviorSpell*>(plugIn)->DisableRecastingForDuration(caster, skill);
    }
}

const CStr& CSkillDescription::GetCreationDescription() const
{
    return m_CreationDescription.GetText().IsEmpty() ? m_Description.GetText() : m_CreationDescription.GetText();
}

namespace {

// Differs from -1 only while GetDescriptionText is filling in a text for a skill that is in the
// list.
std::int32_t g_nSkillBeingDescribed = -1;

}  // namespace

std::int32_t GetSkillBeingDescribed() { return g_nSkillBeingDescribed; }

CStr CSkillDescription::GetDescriptionText(CAICharacterProfile* context) const
{
    // A skill variable read inside its own skill's text shows at least 1.
    const std::int32_t previous = g_nSkillBeingDescribed;
    // A skill does not know its own index, so the list is searched for this object. One that is
    // not in the list is described with the index at -1.
    CSkillDescriptionList& list = GetSkillDescriptionList();
    g_nSkillBeingDescribed = -1;
    // The loaded test comes first, so entries that are not loaded are never fetched just to be
    // compared.
    for (std::uint32_t i = 0; i < list.GetCount(); ++i)
        if (list.IsItemLoaded(i) && list.GetAt(i) == this) g_nSkillBeingDescribed = static_cast<std::int32_t>(i);
    CStr text = m_Expressions.FillPlaceholders(m_Description.GetText().GetCString(), context);
    // Putting back the earlier value rather than -1 lets calls nest: if filling in skill 5's text
    // asks for skill 7's, the index goes from 5 to 7 and back to 5, and to -1 only when the outer
    // call ends.
    g_nSkillBeingDescribed = previous;
    return text;
}

CExpression* CSkillDescription::GetCastAndDisplayRequirement(std::uint32_t i) const
{
    // An index at or past the count gives null instead of reading beyond the array. The cast
    // relies on the property, which is registered for expressions, as the elements are stored as
    // plain objects.
    return i < m_nCastAndDisplay ? static_cast<CExpression*>(m_CastAndDisplayRequirementList[i]) : nullptr;
}

CExpression* CSkillDescription::GetCastRequirement(std::uint32_t i) const
{
    return i < m_nCast ? static_cast<CExpression*>(m_CastRequirementList[i]) : nullptr;
}

CSkillDescriptionList& GetSkillDescriptionList()
{
    // Built at the first call, so code that takes the list's address while registering properties
    // gets the same list, whatever is initialised first.
    static CSkillDescriptionList list("Skill", nullptr);
    return list;
}

// Truncation makes near differentials tie, and such ties do not carry over: with 0, 0.6 and 1.2,
// the first two tie and the last two tie, yet the first against the last gives -1. Differentials
// of 10 and 25 give -15, which puts the first skill ahead.
std::int32_t CompareChildSkills(std::uint32_t a, std::uint32_t b)
{
    CSkillDescriptionList& list = GetSkillDescriptionList();
    const CSkillDescription* first = list.GetAt(a);
    const CSkillDescription* second = list.GetAt(b);
    // A missing skill ties with everything.
    if (!first || !second) return 0;
    // Only the first skill's value type is looked at. Differentials that differ by less than 1
    // return 0 here and do not fall through to the sort priority.
    if (first->GetValueType() == CSkillDescription::kParentMinusDifferential &&
        first->GetValueDifferential() != second->GetValueDifferential())
        return TruncateToInt32(first->GetValueDifferential() - second->GetValueDifferential());
    return first->GetSortPriority() - second->GetSortPriority();
}

namespace {

// The parent that skill `index` links to, or `index` itself for none. An index past the end
// stands for the first skill.
std::uint32_t ParentOf(CSkillDescriptionList& list, std::uint32_t index)
{
    const CSkillDescription* skill = list.GetAt(index);
    // A missing skill becomes its own parent, which the callers read as having none.
    if (!skill) return index;
    const std::uint32_t parent = skill->GetParentSkill();
    // Keeps each entry of the parent table a valid index into it, which IsOnParentCycle relies on.
    // In a list of 10, a link to 12 becomes 0. Skill 0 with the default link of 0 is its own
    // parent and so a root.
    return parent < list.GetCount() ? parent : 0;
}

// True when following `parents` from `index` comes back to it.
bool IsOnParentCycle(const std::vector<std::uint32_t>& parents, std::uint32_t index)
{
    std::uint32_t at = index;
    // The step limit ends walks that run into a cycle further up. With 3 linked to 5, 5 to 6 and 6
    // to 5, a walk from 3 circles without meeting 3 and gives false; walks from 5 or 6 give true.
    // A cycle through the start has at most as many links as there are skills, so the limit misses
    // none.
    for (std::size_t steps = 0; steps < parents.size(); ++steps) {
        const std::uint32_t parent = parents[at];
        if (parent == at) return false;
        if (parent == index) return true;
        at = parent;
    }
    return false;
}

}  // namespace

// The passes depend on their order: every link is read before any is cut, cycles are opened before
// children are listed, and value types are set before sorting because CompareChildSkills reads
// them.
std::uint32_t LinkSkillHierarchy()
{
    CSkillDescriptionList& list = GetSkillDescriptionList();
    const std::uint32_t count = list.GetCount();
    std::vector<std::uint32_t> parents(count);
    std::uint32_t cut = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        parents[i] = ParentOf(list, i);
        // A second link of the same skills lists no child twice.
        if (CSkillDescription* skill = list.GetAt(i)) skill->ChildSkills().clear();
    }
    // One cut is enough for each cycle. With 4 linked to 7, 7 to 9 and 9 to 4, skill 4 is reported
    // and made its own parent; the walks from 7 and 9 then end at 4 and find no cycle.
    for (std::uint32_t i = 0; i < count; ++i) {
        // The first skill of each cycle, in index order, loses its link; that opens the cycle.
        if (IsOnParentCycle(parents, i)) {
            CStr text;
            text.Format("Skill \"%s\" is its own ancestor through \"Parent Skill\"; its parent link is ignored.",
                        list.GetItemName(i));
            ReportScriptMessage(text.GetCString());
            parents[i] = i;
            ++cut;
        }
    }
    // Children are added in ascending index, which is the order the stable sort starts from. A
    // link to skill 0 counts here, so skills left with the default link are listed as children of
    // skill 0.
    for (std::uint32_t i = 0; i < count; ++i) {
        CSkillDescription* parent = parents[i] != i ? list.GetAt(parents[i]) : nullptr;
        if (parent) parent->ChildSkills().push_back(i);
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        CSkillDescription* skill = list.GetAt(i);
        // Unlike the child lists, this pass leaves out links to skill 0: its children keep the
        // value type they were read with, as do roots and skills whose link was cut.
        const CSkillDescription* parent = parents[i] != i && parents[i] != 0 ? list.GetAt(parents[i]) : nullptr;
        if (skill && parent)
            skill->SetValueType(parent->GetValueType() == CSkillDescription::kSumOfChildren
                                    ? CSkillDescription::kNormal
                                    : CSkillDescription::kParentMinusDifferential);
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        CSkillDescription* skill = list.GetAt(i);
        if (skill && skill->GetChildSkills().size() > 1)
            std::stable_sort(skill->ChildSkills().begin(), skill->ChildSkills().end(),
                             [](std::uint32_t a, std::uint32_t b) { return CompareChildSkills(a, b) < 0; });
    }
    return cut;
}
