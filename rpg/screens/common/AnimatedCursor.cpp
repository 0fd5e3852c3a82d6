/*
 * Describes the cursor classes to the property system and makes the list that holds the cursors.
 * The two concrete classes register their own members by byte offset; sequences are held as
 * indexes and become pointers through SequenceAt when a getter is called. The list is a
 * function-local static, given its folder and registered in the index on the first call of
 * GetAnimatedCursorList.
 */
#include "rpg/screens/common/AnimatedCursor.h"

#include "rpg/core/properties/references/ListItemRefProperty.h"
#include "rpg/core/properties/values/BoolProperty.h"
#include "rpg/models/sequences/SequenceList.h"

namespace {

constexpr const char* kDefaultSequence = "Walk Here Icon";
constexpr const char* kFolder = "Resources/Interaction Types";

// Ties the index member at `offset` to the sequence list; the property allocated here goes
// straight to the class info in the callers below.
CVirtualArrayItemProperty* SequenceReference(const char* name, std::uint32_t offset)
{
    return new CVirtualArrayItemProperty(name, offset, 4, 1, &GetSequenceList(), kDefaultSequence, nullptr);
}

CBoolProperty* Flag(const char* name, std::uint32_t offset) { return new CBoolProperty(name, offset, 1, 1, false, nullptr); }

}  // namespace

IMPLEMENT_ABSTRACT_CLASS_INFO(CMouseAnimatedCursor, CObject, 1.0f)

void CMouseAnimatedCursor::RegisterProperties(CClassInfo&) {}

CSequence* CMouseAnimatedCursor::SequenceAt(std::uint32_t index) { return GetSequenceList().GetAt(index); }

IMPLEMENT_CLASS_INFO(CMouseOverAnimatedCursor, CMouseAnimatedCursor, 1.0f)

void CMouseOverAnimatedCursor::RegisterProperties(CClassInfo& info)
{
    using C = CMouseOverAnimatedCursor;
    info.AddProperty(SequenceReference("Cursor Hovering Over", MemberOffset(&C::m_nHovering)));
    info.AddProperty(Flag("Can Interrupt Hovering Cursor", MemberOffset(&C::m_bCanInterruptHovering)));
}

IMPLEMENT_CLASS_INFO(CMouseInOverOutAnimatedCursor, CMouseOverAnimatedCursor, 1.0f)

void CMouseInOverOutAnimatedCursor::RegisterProperties(CClassInfo& info)
{
    using C = CMouseInOverOutAnimatedCursor;
    // Registers just the members this class adds; the hover pair is registered by
    // CMouseOverAnimatedCursor.
    info.AddProperty(SequenceReference("Cursor First Enters", MemberOffset(&C::m_nEnters)));
    info.AddProperty(Flag("Can Interrupt Enters Cursor", MemberOffset(&C::m_bCanInterruptEnters)));
    info.AddProperty(SequenceReference("Cursor Leaves", MemberOffset(&C::m_nLeaves)));
    info.AddProperty(Flag("Can Interrupt Leave Cursor", MemberOffset(&C::m_bCanInterruptLeave)));
    info.AddProperty(Flag("Play Leave Cursor Backwards", MemberOffset(&C::m_bPlayLeaveBackwards)));
}

CNamedResourceList<CMouseAnimatedCursor>& GetAnimatedCursorList()
{
    static CNamedResourceList<CMouseAnimatedCursor> list("Cursor.txt", nullptr);
    // The initialiser of this static runs the comma expression once, so later calls neither set
    // the folder nor register again.
    static const bool registered =
        (list.SetFolder("Animated Cursor", kFolder, 0), list.RegisterInIndex("Animated Cursor", kFolder), true);
    (void)registered;
    return list;
}

const char* GetAnimatedCursorName(std::uint32_t index)
{
    CNamedResourceList<CMouseAnimatedCursor>& list = GetAnimatedCursorList();
    // The range test comes before the name lookup: with 3 entries, indexes 1 and 2 have names,
    // while 0 and 3 give null.
    return index != 0 && index < list.GetCount() ? list.GetItemName(index) : nullptr;
}
