#pragma once
// CSkillDescription, the skill list and the skill hierarchy
//
// Every skill and spell is a CSkillDescription read from "<Name>.Skill" below "Resources|Skills"
// and kept in the program-wide skill list: a container of the plug-in behaviours that give it
// its effect (a spell is a skill one of whose plug-ins answers IsSpell). Everything else names a
// skill by its index in that list. A skill's "Parent Skill" makes it a child of another; LinkSkillHierarchy, run once when
// the game sets up its resources, builds each skill's child list and fixes the children's value
// types: children of a "Sum of childrens values" skill count as "Normal", children of any other
// skill become "Parents value minus differential" (index 0, the first skill, counts as no parent
// for this).
//
// Bad data: a "Parent Skill" chain that leads back to a skill would make every value computed
// through it recurse for ever; LinkSkillHierarchy reports the cycle through the script-problem
// report and cuts it (the skill that closes it gets no parent link). Children are ordered with a
// stable sort, since CompareChildSkills is no strict weak ordering.
//
// Contract: skills own their expressions; child lists hold skill-list indexes. Main thread only.

#include "rpg/ai/plugins/ContainerForPlugInBehaviors.h"
#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"
#include "rpg/core/objects/resources/NamedResourceList.h"
#include "rpg/core/properties/values/PairProperty.h"
#include "rpg/core/text/LocalizedText.h"
#include "rpg/script/expressions/NamedExpressions.h"

#include <cstdint>
#include <memory>
#include <vector>

class CAICharacterProfile;
class CFrame;
class CExpression;
class CLayerPart;

class CSkillDescription : public CContainerForPlugInBehaviors {
    DECLARE_CLASS_INFO(CSkillDescription)

public:
    enum EValueType : std::int32_t { kNormal = 0, kSumOfChildren = 1, kParentMinusDifferential = 2 };

    // Both out of line: the icon cache holds a frame, which this header does not define.
    CSkillDescription();
    ~CSkillDescription() override;

    std::int32_t  GetValueType() const         { return m_nValueType; }
    void          SetValueType(std::int32_t t) { m_nValueType = t; }
    float         GetValueDifferential() const { return m_fValueDifferential; }
    std::uint32_t GetParentSkill() const       { return m_nParentSkill; }
    std::int32_t  GetSortPriority() const      { return m_nSortPriority; }
    std::int32_t  GetUpgradeIncrease() const   { return m_nUpgradeIncrease; }
    std::int32_t  GetMinimumValue() const      { return m_nMinimumValue; }
    std::int32_t  GetMaximumValue() const      { return m_nMaximumValue; }
    bool          CanBeTagSkill() const        { return m_bCanBeTag != 0; }
    CExpression*  GetInitialValue() const      { return m_pInitialValue; }
    const SFloatPair& GetInitialRange() const  { return m_InitialRange; }
    const CLocalizedText& GetDisplayName() const { return m_DisplayName; }
    // "Image": the skill's picture, an index into the global frame list (0: none).
    std::uint32_t GetImage() const { return m_nImage; }
    // The character sheet's small copy of the picture, made on first use and kept with the skill.
    std::unique_ptr<CFrame>& SheetIconCache() const { return m_pSheetIcon; }

    // "Description/Character Creation Screen Description" when not empty, else the description.
    const CStr& GetCreationDescription() const;
    // The description with its placeholders filled from "Description/Expressions" in `context`.
    CStr        GetDescriptionText(CAICharacterProfile* context) const;
    const CNamedExpressionsArray& GetExpressions() const { return m_Expressions; }

    // The children, in the order CompareChildSkills gives (after LinkSkillHierarchy).
    const std::vector<std::uint32_t>& GetChildSkills() const { return m_ChildSkills; }
    std::vector<std::uint32_t>&       ChildSkills()          { return m_ChildSkills; }

    // Each of the skill's spell plug-ins blocks the caster's recasting of `skill` for the spell's
    // duration.
    void DisableRecastingForSpellDuration(CLayerPart* caster, std::uint32_t skill) const;

    std::uint32_t GetCastAndDisplayRequirementCount() const { return m_nCastAndDisplay; }
    CExpression*  GetCastAndDisplayRequirement(std::uint32_t i) const;
    CObject* const* GetCastAndDisplayRequirements() const { return m_CastAndDisplayRequirementList; }
    CObject* const* GetCastRequirements() const { return m_CastRequirementList; }
    std::uint32_t GetCastRequirementCount() const { return m_nCast; }
    CExpression*  GetCastRequirement(std::uint32_t i) const;

private:
    CLocalizedText         m_DisplayName;
    CLocalizedText         m_Description;
    CLocalizedText         m_CreationDescription;
    CNamedExpressionsArray m_Expressions;
    std::uint32_t          m_nParentSkill       = 0;
    std::int32_t           m_nValueType         = kNormal;
    float                  m_fValueDifferential = 0.0f;
    std::uint8_t           m_bCanBeTag          = 0;
    std::int32_t           m_nUpgradeIncrease   = 1;
    std::int32_t           m_nMinimumValue      = -100;
    std::int32_t           m_nMaximumValue      = 100;
    std::int32_t           m_nSortPriority      = 0;
    CExpression*           m_pInitialValue      = nullptr;  // owned
    SFloatPair             m_InitialRange{};
    CObject**              m_CastAndDisplayRequirementList = nullptr;  // owned expressions
    std::uint32_t          m_nCastAndDisplay      = 0;
    std::uint32_t          m_nCastAndDisplayAlloc = 0;
    CObject**              m_CastRequirementList  = nullptr;  // owned expressions
    std::uint32_t          m_nCast                = 0;
    std::uint32_t          m_nCastAlloc           = 0;
    std::uint32_t          m_nImage             = 0;
    std::vector<std::uint32_t> m_ChildSkills;  // run-time only
    mutable std::unique_ptr<CFrame> m_pSheetIcon;  // run-time only
};

using CSkillDescriptionList = CNamedResourceList<CSkillDescription>;
CSkillDescriptionList& GetSkillDescriptionList();
// The skill whose own description text is being filled in; -1 when none.
std::int32_t GetSkillBeingDescribed();

// Orders two children: by differential (truncated difference) when `a` is of value type 2 and
// the differentials differ, else by "Sort Priority". Negative: a first.
std::int32_t CompareChildSkills(std::uint32_t a, std::uint32_t b);

// Links every skill to its parent (child lists are rebuilt); the number of parent cycles it cut.
std::uint32_t LinkSkillHierarchy();
