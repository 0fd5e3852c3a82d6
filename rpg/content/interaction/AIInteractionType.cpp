/*
 * Registers the switches and cursors of an interaction type as named properties and hands out
 * types by list index. One shared list holds the types: setup gives it its folder, and the lookup
 * reads entries from it. The lookup returns a reference in every case, falling back first to entry
 * 0 and then to a single default object, so callers need no null check.
 */
#include "rpg/content/interaction/AIInteractionType.h"

#include "rpg/core/files/RefusedFile.h"
#include "rpg/core/properties/references/ListItemRefProperty.h"
#include "rpg/core/properties/values/BoolProperty.h"
#include "rpg/core/properties/values/StringProperty.h"
#include "rpg/screens/common/AnimatedCursor.h"

IMPLEMENT_CLASS_INFO(CAIInteractionSpecifierType, CObject, 3.0f)

void CAIInteractionSpecifierType::RegisterProperties(CClassInfo& info)
{
    using C = CAIInteractionSpecifierType;
    // Each switch takes one byte at its member's offset. The default passed here repeats the
    // member's initializer in the header, so change both together.
    const auto flag = [&info](const char* name, std::uint8_t C::*member, bool byDefault) {
        info.AddProperty(new CBoolProperty(name, MemberOffset(member), 1, 1, byDefault, nullptr));
    };
    // The member holds an index into the animated cursor list, and the size of 4 ties it to a
    // 32-bit integer.
    const auto cursor = [&info](const char* name, std::uint32_t C::*member) {
        info.AddProperty(new CVirtualArrayItemProperty(name, MemberOffset(member), 4, 1, &GetAnimatedCursorList(),
                                                       nullptr, nullptr));
    };
    info.AddProperty(CStringProperty::CStringPropertyLocalized("Generic Interaction Description",
                                                               MemberOffset(&C::m_GenericDescription),
                                                               sizeof(CLocalizedText), 1, "", nullptr));
    info.AddProperty(new CStringProperty("Interaction Filter", MemberOffset(&C::m_InteractionFilter), sizeof(CStr), 1,
                                         "", nullptr));
    flag("Fight When Close", &C::m_bFightWhenClose, false);
    flag("Can Path Through", &C::m_bCanPathThrough, false);
    flag("Cancels Sneaking", &C::m_bCancelsSneaking, true);
    flag("Cancels Searching For Traps", &C::m_bCancelsSearchingForTraps, true);
    cursor("Cursor", &C::m_nCursor);
    flag("Fight When Attack Is Forced", &C::m_bFightWhenAttackIsForced, false);
    cursor("Force Attack Cursor", &C::m_nForceAttackCursor);
    cursor("Lock Pick Cursor", &C::m_nLockPickCursor);
    cursor("Unlock Cursor", &C::m_nUnlockCursor);
    flag("Player Interaction/Need Explicit Downclick", &C::m_bNeedExplicitDownclick, false);
    flag("Player Interaction/Hold Focus Until Downclick", &C::m_bHoldFocusUntilDownclick, false);
    flag("Player Interaction/Forget Once Triggered", &C::m_bForgetOnceTriggered, false);
    flag("Player Interaction/Never Try Secondary Interact", &C::m_bNeverTrySecondaryInteract, false);
}

CNamedResourceList<CAIInteractionSpecifierType>& GetInteractionSpecifierTypeList()
{
    // Built on the first call, so it exists for whichever code asks first, whatever the order of
    // static initialization.
    static CNamedResourceList<CAIInteractionSpecifierType> list("InteractionType", nullptr);
    return list;
}

void SetUpInteractionSpecifierTypeList()
{
    GetInteractionSpecifierTypeList().SetFolder("Interaction Specifier Types", "Resources|Interaction Types", 0);
}

const CAIInteractionSpecifierType& GetInteractionSpecifierType(std::uint32_t index)
{
    CNamedResourceList<CAIInteractionSpecifierType>& list = GetInteractionSpecifierTypeList();
    const std::uint32_t count = list.GetCount();
    if (count == 0) {
        CStr folder(list.GetFolder());
        folder.Append("/Interaction Types");
        ReportRefusedFile(folder.GetCString(), "it holds no interaction specifier type; objects use the defaults");
    }
    // With 3 entries, index 2 reads entry 2 and index 7 reads entry 0. With none, GetAt is not
    // called at all.
    const CAIInteractionSpecifierType* type = count == 0 ? nullptr : list.GetAt(index < count ? index : 0);
    if (type) return *type;
    // Created at the first need and not deleted, so the returned reference stays valid for the
    // rest of the run.
    static const CAIInteractionSpecifierType* const defaults = [] {
        auto* fresh = new CAIInteractionSpecifierType;
        fresh->ResetToDefaults();
        return fresh;
    }();
    return *defaults;
}
