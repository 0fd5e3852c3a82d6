// The legacy converters between the two dialogue-node actions: a balloon action becomes a
// dialogue-tree action whose "Speaker" is the balloon's "Name of Position", and a dialogue-tree
// action becomes a balloon action whose "Name of Position" is its "Speaker". The tree file, the
// node and the other shared properties are carried over by the property copy. Each converter
// offers itself under the short class name of its target class and does not apply to an object
// that already is of that class. They link themselves into the program-wide converter list.

#include "rpg/content/dialog/DisplayDialogBalloonAction.h"
#include "rpg/content/dialog/DisplayDialogTreeAction.h"
#include "rpg/core/objects/classes/ClassInfo.h"
#include "rpg/core/objects/classes/LegacyConverter.h"
#include "rpg/core/properties/Property.h"
#include "rpg/core/text/Str.h"

namespace {

class CDialogActionConverter : public CLegacyPropertyConverter {
public:
    using ClassAccessor = CClassInfo* (*)();

    CDialogActionConverter(ClassAccessor source, ClassAccessor target, const char* fromProperty, const char* toProperty)
        : m_Source(source), m_Target(target), m_pszFrom(fromProperty), m_pszTo(toProperty)
    {
    }

    const char* GetConversion(CObject* object, CClassInfo** newClass) override
    {
        if (newClass) *newClass = nullptr;
        if (!object || !object->IsKindOf(m_Source()) || object->IsKindOf(m_Target())) return nullptr;
        if (newClass) *newClass = m_Target();
        return m_Target()->GetShortName();
    }

    CObject* Convert(CObject* object) override
    {
        CClassInfo* target = nullptr;
        if (!GetConversion(object, &target)) return object;
        CObject* converted = target->CreateInstance(0, 0);
        converted->CopyPropertiesFrom(*object);
        CStr value;
        if (const CProperty* from = object->GetClassInfo()->FindProperty(m_pszFrom)) from->GetValueText(object, value);
        converted->SetPropertyFromText(m_pszTo, value.GetCString(), nullptr);
        return converted;
    }

private:
    ClassAccessor m_Source;
    ClassAccessor m_Target;
    const char*   m_pszFrom;  // static text
    const char*   m_pszTo;    // static text
};

CDialogActionConverter g_BalloonToTree(&CDisplayDialogBalloonAction::GetStaticClassInfo,
                                       &CDisplayDialogTreeAction::GetStaticClassInfo, "Name of Position", "Speaker");
CDialogActionConverter g_TreeToBalloon(&CDisplayDialogTreeAction::GetStaticClassInfo,
                                       &CDisplayDialogBalloonAction::GetStaticClassInfo, "Speaker", "Name of Position");

}  // namespace
