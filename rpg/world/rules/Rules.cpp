/*
 * Describes the start-up settings to the property system and loads them from "Rules.txt". Each
 * RegisterProperties ties a text name to a member, and the reader uses these ties to fill an
 * object; LoadRules then makes sure that the object read is a CRules before handing it out.
 */
#include "rpg/world/rules/Rules.h"

#include "rpg/core/properties/arrays/ArrayProperty.h"
#include "rpg/core/properties/references/ListItemRefProperty.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/core/properties/values/StringProperty.h"
#include "rpg/core/sound/music/MusicList.h"
#include "rpg/core/streams/TextObjectReader.h"
#include "rpg/graphics2d/fonts/FontList.h"

IMPLEMENT_ABSTRACT_CLASS_INFO(CCustomRules, CObject, 1.0f)

void CCustomRules::RegisterProperties(CClassInfo&) {}

IMPLEMENT_CLASS_INFO(CCustomRulesList, CObject, 1.0f)

void CCustomRulesList::RegisterProperties(CClassInfo& info)
{
    using C = CCustomRulesList;
    // The property works on the count, the capacity and the pointer array together, so the three
    // offsets must belong to the same list. Elements are pointers limited to CCustomRules and its
    // subclasses.
    auto* list = new CArrayProperty(
        "Custom Rules List", MemberOffset(&C::m_nCount), 16, MemberOffset(&C::m_nCapacity), MemberOffset(&C::m_ppRules),
        MemberOffset(&C::m_ppRules), true,
        new CObjectPointerProperty("Custom Rules", 0, sizeof(CObject*), 1, CCustomRules::GetStaticClassInfo(), nullptr,
                                   nullptr),
        1, nullptr);
    list->SetSecondaryName("m_CustomRulesList");
    info.AddProperty(list);
}

// Runs while the members still exist. m_ppRules is a raw pointer with no clean-up of its own, so
// each class makes this call in its own destructor.
CCustomRulesList::~CCustomRulesList() { DestroyOwnFields(); }

IMPLEMENT_CLASS_INFO(CRules, CObject, 3.0f)

void CRules::RegisterProperties(CClassInfo& info)
{
    using C = CRules;
    // The name is the key looked for in the text, so renaming it cuts off existing files. A
    // missing line gives the default named here.
    info.AddProperty(new CStringProperty("First Map Name", MemberOffset(&C::m_firstMapName), sizeof(CStr), 1,
                                         "Mission1 MainMap", nullptr));
    info.AddProperty(new CStringProperty("First Map Spawn Point", MemberOffset(&C::m_firstMapSpawnPoint), sizeof(CStr),
                                         1, "", nullptr));
    info.AddProperty(new CFloatProperty("Camera Bound Width", MemberOffset(&C::m_fCameraBoundWidth), 4, 1, 142.0f,
                                        nullptr, 0.0f, 0.0f));
    info.AddProperty(new CFloatProperty("Camera Bound Height", MemberOffset(&C::m_fCameraBoundHeight), 4, 1, 106.0f,
                                        nullptr, 0.0f, 0.0f));
    // The member is only an index; the list passed along gives it its meaning.
    info.AddProperty(new CVirtualArrayItemProperty("Startup Song", MemberOffset(&C::m_nStartupSong), 4, 1,
                                                   &GetMusicList(), nullptr, nullptr));
    info.AddProperty(new CVirtualArrayItemProperty("Window Font", MemberOffset(&C::m_nWindowFont), 4, 1, GetFontList(),
                                                   nullptr, nullptr));
    info.AddProperty(new CObjectPointerProperty("Custom Rules", MemberOffset(&C::m_pCustomRules), sizeof(CObject*), 1,
                                                CCustomRules::GetStaticClassInfo(), nullptr, nullptr));
}

CRules::~CRules() { DestroyOwnFields(); }

CRules* LoadRules()
{
    CObject* object = LoadObjectFromFile(CStr("Rules.txt"), 0, false, nullptr);
    // The file itself names the class to create, so any registered class may come back. An object
    // of another kind is deleted here, as the caller gets null and could not free it. A failed
    // read also ends as null, and otherwise the caller owns the result.
    if (object && !object->IsKindOf(CRules::GetStaticClassInfo())) {
        delete object;
        return nullptr;
    }
    return static_cast<CRules*>(object);
}
