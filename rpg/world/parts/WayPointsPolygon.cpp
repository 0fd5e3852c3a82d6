#include "rpg/world/parts/WayPointsPolygon.h"

#include "rpg/core/arrays/EnumNameTable.h"
#include "rpg/core/properties/references/ListItemRefProperty.h"
#include "rpg/core/properties/values/BoolProperty.h"

namespace {

const SEnumNameRow kPriorityRows[] = {{0, "Primary", nullptr}, {1, "Secondary", nullptr}, {0, nullptr, nullptr}};

CEnumNameTable& PriorityNames()
{
    static CEnumNameTable names(kPriorityRows);
    return names;
}

// Inherited properties that way-point polygons neither show nor write.
const char* const kHiddenNames[] = {"Name", "Child List", "Visible", "Collideable", "Active", "Half Height",
                                    "Full Height", "Debug/Stationary", "Debug/Is Temporarily Excluded",
                                    "Debug/Is Marked For Deletion", "Activity/Activity", "Categories/Category",
                                    "Debug/Has Hit Points", "Debug/Publisher", "Debug/Current Target"};

void HideInherited(CClassInfo& info)
{
    for (const char* name : kHiddenNames) {
        const char* slash = std::strchr(name, '/');
        CProperty* property = info.FindProperty(slash ? slash + 1 : name);
        if (!property) continue;
        property->SetName("");
    }
}

}  // namespace

IMPLEMENT_CLASS_INFO(CWayPointsPolygon, CFreeRangePoly, 3.0f)

void CWayPointsPolygon::RegisterProperties(CClassInfo& info)
{
    using C = CWayPointsPolygon;
    HideInherited(info);
    info.AddProperty(new CVirtualArrayItemProperty("Insertion Priority", MemberOffset(&C::m_nInsertionPriority), 4, 1,
                                                   &PriorityNames(), "Secondary", nullptr));
    info.AddProperty(new CBoolProperty("Include Closing Segment", MemberOffset(&C::m_bIncludeClosingSegment), 1, 1,
                                       true, nullptr));
}

void CWayPointsPolygon::ResetToDefaults()
{
    CObject::ResetToDefaults();
    RemoveFlags(kIgnoredFlags);
}

void CWayPointsPolygon::UpdateAIs(float) { FlagForDeletion(); }

std::uint32_t CWeaponDischargedMessage::TypeId()
{
    static const std::uint32_t id = RegisterMessageType("CWeaponDischargedMessage");
    return id;
}

CWeaponDischargedMessage::CWeaponDischargedMessage(CLayerPart& firingPart)
    : CMessage(TypeId()), m_pDischarger(firingPart.GetRootPart()), m_pTarget(m_pDischarger->GetTarget())
{
}
