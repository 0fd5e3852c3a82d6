#pragma once
// The classes that the object-reader fuzz targets read into: a record with a property of every
// kind that files carry (ranged and plain integers, an enumeration, floats, a boolean, bit flags,
// named flags, a plain and a localized string, an owned item of a class family with a creatable
// subclass and an abstract one, an array of values, an array of owned items, an array of
// objects, and a reference to another record), plus every object's "Comment". Included by
// exactly one source of each fuzz target.
//
// Also the checks that hold after any read: every owned object is a creatable object of the
// required class, and every reference points at null or at an object of the graph that was read.

#include "rpg/core/arrays/EnumNameTable.h"
#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"
#include "rpg/core/properties/arrays/ArrayProperty.h"
#include "rpg/core/properties/arrays/ObjectArrayProperty.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/properties/references/ObjectReferenceProperty.h"
#include "rpg/core/properties/values/BoolProperty.h"
#include "rpg/core/properties/values/EnumProperty.h"
#include "rpg/core/properties/values/FlagsProperty.h"
#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/core/properties/values/IntProperty.h"
#include "rpg/core/properties/values/StringProperty.h"
#include "rpg/core/text/LocalizedText.h"

#include <cstdlib>
#include <unordered_set>

namespace object_fuzz {

class CFuzzItem : public CObject {
    DECLARE_CLASS_INFO(CFuzzItem)
public:
    ~CFuzzItem() override { DestroyOwnFields(); }
    std::int32_t m_nLevel = 0;
    CStr         m_name;
    CObject*     m_pInner = nullptr;  // another item
};

class CFuzzBigItem : public CFuzzItem {
    DECLARE_CLASS_INFO(CFuzzBigItem)
public:
    float m_Mass = 0;
};

class CFuzzAbstractItem : public CFuzzItem {
    DECLARE_CLASS_INFO(CFuzzAbstractItem)
};

class CFuzzRecord : public CObject {
    DECLARE_CLASS_INFO(CFuzzRecord)
public:
    ~CFuzzRecord() override { DestroyOwnFields(); }
    std::int32_t   m_nRanged = 0;
    std::int32_t   m_nPlain = 0;
    std::uint32_t  m_nKind = 0;
    float          m_Weight = 0;
    double         m_Time = 0;
    std::uint8_t   m_bOn = 0;
    std::uint32_t  m_nBits = 0;
    CStr           m_text;
    CLocalizedText m_title;
    CObject*       m_pItem = nullptr;
    std::int32_t*  m_pScores = nullptr;
    std::uint32_t  m_nScores = 0;
    std::uint32_t  m_nScoreCapacity = 0;
    CObject**      m_ppItems = nullptr;
    std::uint32_t  m_nItems = 0;
    CFuzzItem*     m_pSlots = nullptr;
    std::uint32_t  m_nSlots = 0;
    CObject*       m_pPartner = nullptr;
};

inline CEnumNameTable& FlagNames()
{
    static const SEnumNameRow rows[] = {{0, "Red", nullptr}, {1, "Green", nullptr}, {2, "Blue", nullptr}, {0, nullptr, nullptr}};
    static CEnumNameTable names(rows);
    return names;
}

IMPLEMENT_CLASS_INFO(CFuzzItem, CObject, 1.0f)
void CFuzzItem::RegisterProperties(CClassInfo& info)
{
    info.AddProperty(new CIntProperty("Level", MemberOffset(&CFuzzItem::m_nLevel), 4, 1, 1, nullptr, -5, 5));
    info.AddProperty(new CStringProperty("Name", MemberOffset(&CFuzzItem::m_name), sizeof(CStr), 1, nullptr, nullptr));
    info.AddProperty(new CObjectPointerProperty("Inner", MemberOffset(&CFuzzItem::m_pInner), sizeof(CObject*), 0,
                                                CFuzzItem::GetStaticClassInfo(), nullptr, nullptr));
}

IMPLEMENT_CLASS_INFO(CFuzzBigItem, CFuzzItem, 1.0f)
void CFuzzBigItem::RegisterProperties(CClassInfo& info)
{
    info.AddProperty(new CFloatProperty("Mass", MemberOffset(&CFuzzBigItem::m_Mass), 4, 0, 1.0f, nullptr, 0, 0));
}

IMPLEMENT_ABSTRACT_CLASS_INFO(CFuzzAbstractItem, CFuzzItem, 1.0f)
void CFuzzAbstractItem::RegisterProperties(CClassInfo&) {}

IMPLEMENT_CLASS_INFO(CFuzzRecord, CObject, 1.0f)
void CFuzzRecord::RegisterProperties(CClassInfo& info)
{
    using C = CFuzzRecord;
    info.AddProperty(new CIntProperty("Ranged", MemberOffset(&C::m_nRanged), 4, 1, 0, nullptr, -3, 9));
    info.AddProperty(new CIntProperty("Plain", MemberOffset(&C::m_nPlain), 4, 0, 0, nullptr, 0, 0));
    auto* kind = new CEnumProperty("Kind", MemberOffset(&C::m_nKind), 4, 0, 1, nullptr, 0, 6);
    kind->AddValueName(static_cast<std::uint32_t>(-1), "Nutral");
    kind->AddValueName(3, "Three");
    info.AddProperty(kind);
    info.AddProperty(new CFloatProperty("Weight", MemberOffset(&C::m_Weight), 4, 0, 1.5f, nullptr, -10.0f, 10.0f));
    info.AddProperty(new CDoubleProperty("Time", MemberOffset(&C::m_Time), 8, 0, 0.0, nullptr, 0, 0));
    info.AddProperty(new CBoolProperty("On", MemberOffset(&C::m_bOn), 1, 0, false, nullptr));
    info.AddProperty(new CBitFlagProperty("Hidden", MemberOffset(&C::m_nBits), 4, 0, 0x30000, false, nullptr));
    info.AddProperty(new CFlagsProperty("Colours", MemberOffset(&C::m_nBits), 4, 0, &FlagNames(), "Red", nullptr));
    info.AddProperty(new CStringProperty("Text", MemberOffset(&C::m_text), sizeof(CStr), 0, nullptr, nullptr));
    info.AddProperty(CStringProperty::CStringPropertyLocalized("Title", MemberOffset(&C::m_title),
                                                               sizeof(CLocalizedText), 0, nullptr, nullptr));
    info.AddProperty(new CObjectPointerProperty("Item", MemberOffset(&C::m_pItem), sizeof(CObject*), 0,
                                                CFuzzItem::GetStaticClassInfo(), nullptr, nullptr));
    info.AddProperty(new CArrayProperty("Scores", MemberOffset(&C::m_nScores), 24, MemberOffset(&C::m_nScoreCapacity),
                                        MemberOffset(&C::m_pScores), MemberOffset(&C::m_pScores), true,
                                        new CIntProperty("Score", 0, 4, 0, 0, nullptr, 0, 1000), 0, nullptr));
    info.AddProperty(new CArrayProperty("Items", MemberOffset(&C::m_nItems), 16, MemberOffset(&C::m_ppItems),
                                        new CObjectPointerProperty("Item", 0, sizeof(CObject*), 0,
                                                                   CFuzzItem::GetStaticClassInfo(), nullptr, nullptr),
                                        0, nullptr));
    info.AddProperty(new CObjectArrayProperty("Slots", MemberOffset(&C::m_nSlots), 16, MemberOffset(&C::m_pSlots),
                                              CFuzzItem::GetStaticClassInfo(), 0, nullptr));
    info.AddProperty(new CObjectReferenceProperty("Partner", MemberOffset(&C::m_pPartner), sizeof(CObject*), 0,
                                                  CFuzzRecord::GetStaticClassInfo(), nullptr));
}

// Every object of a graph.
class CObjectCollector : public CObjectVisitor {
public:
    void VisitObject(CObject& object) override { m_Objects.insert(&object); }
    std::unordered_set<const CObject*> m_Objects;
};

inline void CheckItem(const CObject* item)
{
    if (item && (!item->IsKindOf(CFuzzItem::GetStaticClassInfo()) || item->GetClassInfo()->IsAbstract())) std::abort();
}

// Owned items are creatable items; references point into the graph of `records` or at nothing.
inline void CheckGraph(CFuzzRecord* const* records, int count)
{
    CObjectCollector graph;
    for (int i = 0; i < count; ++i) records[i]->Visit(graph);
    for (const CObject* object : graph.m_Objects) {
        if (const auto* record = dynamic_cast<const CFuzzRecord*>(object)) {
            CheckItem(record->m_pItem);
            for (std::uint32_t i = 0; i < record->m_nItems; ++i) CheckItem(record->m_ppItems[i]);
            if (record->m_pPartner && !graph.m_Objects.count(record->m_pPartner)) std::abort();
        } else if (const auto* item = dynamic_cast<const CFuzzItem*>(object)) {
            CheckItem(item->m_pInner);
        }
    }
}

}  // namespace object_fuzz
