/*
 * Ties a reference's index field to the process-wide definition list and follows references
 * through that list until an object of another kind, or null, comes out.
 */
#include "rpg/core/objects/classes/UserDefinedClass.h"

#include "rpg/core/properties/references/ListItemRefProperty.h"

CUserDefinedClassList::CUserDefinedClassList() : CNamedResourceList<CObject>("UDC", "property") {}

CUserDefinedClassList& CUserDefinedClassList::GetInstance()
{
    static CUserDefinedClassList list;
    return list;
}

IMPLEMENT_CLASS_INFO(CUserDefinedClassRef, CObject, 2.0f)

void CUserDefinedClassRef::RegisterProperties(CClassInfo& info)
{
    info.AddProperty(new CVirtualArrayItemProperty("Class Definition", MemberOffset(&CUserDefinedClassRef::m_nDefinition),
                                                   sizeof(std::uint32_t), 0, &CUserDefinedClassList::GetInstance(),
                                                   nullptr, nullptr));
}

CObject* CUserDefinedClassRef::GetDefinition() const
{
    return CUserDefinedClassList::GetInstance().GetAt(m_nDefinition);
}

CObject* CUserDefinedClassRef::Resolve(CObject* object)
{
    for (int step = 0; object && object->IsKindOf(GetStaticClassInfo()); ++step) {
        // Tested before the step is taken, so 16 references in a row are followed and a 17th gives
        // null. Without the limit a ring of references would loop for ever.
        if (step == kMaxChain)
            return nullptr;
        object = static_cast<CUserDefinedClassRef*>(object)->GetDefinition();
    }
    return object;
}
