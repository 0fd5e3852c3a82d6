/*
 * Keeps an object's dynamic values as a list of pairs, a property and a separately allocated
 * value, and exposes that list as one ordinary property whose field is a pointer to it. The
 * pointer starts null, and a list is made when values are copied or read in. Most operations walk
 * the pairs and pass each value to its own property. The readers first drop the old list, then
 * find properties by name in the object's dynamic property list and have the object make the
 * values.
 */
#include "rpg/core/objects/dynamic/DynamicProperties.h"

#include "rpg/core/files/devices/FileStream.h"
#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/dynamic/DynamicPropertyList.h"
#include "rpg/core/text/TextRoutines.h"

#include <cstdlib>
#include <cstring>

// ---- CDynamicValueList ----------------------------------------------------------------------------

CDynamicValueList::~CDynamicValueList()
{
    for (const SPair& pair : m_Pairs) {
        // The list owns the values but only borrows the properties, which must outlive it. The
        // content is ended before its storage is freed, the reverse of Add.
        pair.m_pProperty->DestroyValue(pair.m_pValue);
        pair.m_pProperty->DeleteValue(pair.m_pValue);
    }
}

void* CDynamicValueList::Find(const CProperty& property) const
{
    for (const SPair& pair : m_Pairs)
        if (pair.m_pProperty == &property) return pair.m_pValue;
    return nullptr;
}

// The property must not have a value here yet: a second pair would stay hidden, because Find stops
// at the first.
void* CDynamicValueList::Add(const CProperty& property)
{
    void* value = property.NewValue();
    property.ConstructValue(value);
    m_Pairs.Append(SPair{&property, value});
    return value;
}

bool CDynamicValueList::Remove(const CProperty& property)
{
    for (std::uint32_t i = 0; i < m_Pairs.GetCount(); ++i) {
        if (m_Pairs[i].m_pProperty != &property) continue;
        void* value = m_Pairs[i].m_pValue;
        // The pair leaves the list before its value is destroyed, so the list never points at a
        // dead value. The index is stale afterwards, hence the return below.
        m_Pairs.RemoveAt(i);
        property.DestroyValue(value);
        property.DeleteValue(value);
        return true;
    }
    return false;
}

// ---- CDynamicPropertiesProperty -------------------------------------------------------------------

namespace {

constexpr int kMaxBinaryNameBytes = 1024;

// Valid only because this property's holder is the CObject itself, not a part of it.
CObject& ObjectOf(void* holder) { return *static_cast<CObject*>(holder); }

}  // namespace

CDynamicPropertiesProperty::CDynamicPropertiesProperty(const char* name, std::uint32_t fieldOffset)
    : CProperty(name, nullptr, fieldOffset, sizeof(CDynamicValueList*), 1)
{
}

// The property is a parameter because copying and comparing involve a second holder, whose own
// property supplies the offset of its field.
CDynamicValueList*& CDynamicPropertiesProperty::ListOf(void* holder, const CProperty& property)
{
    return property.MemberAs<CDynamicValueList*>(holder);
}

CDynamicValueList* CDynamicPropertiesProperty::ListOf(const void* holder, const CProperty& property)
{
    return property.MemberAs<CDynamicValueList*>(holder);
}

CProperty* CDynamicPropertiesProperty::Clone() const { return new CDynamicPropertiesProperty(*this); }

void CDynamicPropertiesProperty::CopyValue(void* destination, const void* source, const CProperty& sourceProperty) const
{
    // Frees the old list first, so a source without a list leaves the destination without one.
    // Source and destination must be different holders, or the values would be gone before they
    // are read.
    DestroyValue(destination);
    const CDynamicValueList* from = ListOf(source, sourceProperty);
    if (!from) return;
    CDynamicValueList*& to = ListOf(destination, *this);
    to = new CDynamicValueList;
    for (std::uint32_t i = 0; i < from->GetCount(); ++i) {
        const CDynamicValueList::SPair& pair = from->GetPair(i);
        // Add constructs an empty value and the pair's property then copies the content, so the
        // two lists share properties but no values.
        pair.m_pProperty->CopyValue(to->Add(*pair.m_pProperty), pair.m_pValue, *pair.m_pProperty);
    }
}

bool CDynamicPropertiesProperty::IsEqual(const void* holderA, const void* holderB, const CProperty& propertyB) const
{
    const CDynamicValueList* a = ListOf(holderA, *this);
    const CDynamicValueList* b = ListOf(holderB, propertyB);
    if (!a || !b) return !a && !b;
    if (a->GetCount() != b->GetCount()) return false;
    for (std::uint32_t i = 0; i < a->GetCount(); ++i) {
        const CDynamicValueList::SPair& pairA = a->GetPair(i);
        const CDynamicValueList::SPair& pairB = b->GetPair(i);
        // Pairs are compared position by position: the same values added in another order count as
        // different.
        if (pairA.m_pProperty != pairB.m_pProperty) return false;
        if (!pairA.m_pProperty->IsEqual(pairA.m_pValue, pairB.m_pValue, *pairB.m_pProperty)) return false;
    }
    return true;
}

// The field is still raw memory here, so it is set without a delete; DestroyValue would free a
// garbage pointer.
void CDynamicPropertiesProperty::ConstructValue(void* holder) const { ListOf(holder, *this) = nullptr; }

void CDynamicPropertiesProperty::DestroyValue(void* holder) const
{
    CDynamicValueList*& list = ListOf(holder, *this);
    delete list;
    // Null is the valid empty state, so the value can be destroyed again, reset or read into
    // afterwards.
    list = nullptr;
}

void CDynamicPropertiesProperty::SetToDefault(void* holder) const { DestroyValue(holder); }

void CDynamicPropertiesProperty::NotifyLoaded(void* holder, bool withContext) const
{
    if (const CDynamicValueList* list = ListOf(holder, *this))
        for (std::uint32_t i = 0; i < list->GetCount(); ++i)
            list->GetPair(i).m_pProperty->NotifyLoaded(list->GetPair(i).m_pValue, withContext);
}

void CDynamicPropertiesProperty::ResolveReferences(void* holder) const
{
    if (const CDynamicValueList* list = ListOf(holder, *this))
        for (std::uint32_t i = 0; i < list->GetCount(); ++i)
            list->GetPair(i).m_pProperty->ResolveReferences(list->GetPair(i).m_pValue);
}

void CDynamicPropertiesProperty::Visit(void* holder, CObjectVisitor& visitor) const
{
    if (const CDynamicValueList* list = ListOf(holder, *this))
        for (std::uint32_t i = 0; i < list->GetCount(); ++i)
            list->GetPair(i).m_pProperty->Visit(list->GetPair(i).m_pValue, visitor);
}

// ---- text form ------------------------------------------------------------------------------------

void CDynamicPropertiesProperty::GetValueText(const void* holder, CStr& text) const
{
    const CDynamicValueList* list = ListOf(holder, *this);
    if (list && list->GetCount()) text.Format("%d", static_cast<int>(list->GetCount()));
    else text.Empty();
}

bool CDynamicPropertiesProperty::ShouldWrite(const void* holder) const
{
    const CDynamicValueList* list = ListOf(holder, *this);
    return list && list->GetCount();
}

void CDynamicPropertiesProperty::WriteValueText(const void* holder, CFileStream& stream) const
{
    const CDynamicValueList* list = ListOf(holder, *this);
    if (!list || !list->GetCount()) {
        // ReadValueText takes a zero count to mean that no block follows.
        stream.WriteLine("0");
        return;
    }
    CStr count;
    GetValueText(holder, count);
    // A single property "Mood" gives the count 1, a line with the opening brace, "Mood=" with its
    // value text, and a line with the closing brace.
    stream.WriteLine(count);
    stream.WriteLine("{");
    stream.Indent();
    for (std::uint32_t i = 0; i < list->GetCount(); ++i) {
        const CDynamicValueList::SPair& pair = list->GetPair(i);
        stream.WriteText(pair.m_pProperty->GetName());
        stream.WriteChar('=');
        // No line end is written here, so the property's own text has to finish the line.
        pair.m_pProperty->WriteValueText(pair.m_pValue, stream);
    }
    stream.Unindent();
    stream.WriteLine("}");
}

void CDynamicPropertiesProperty::ReadValueText(void* holder, const char* text, CFileStream* stream) const
{
    DestroyValue(holder);
    // The count only tells whether a block follows; the loop below runs to the closing brace or
    // the end of the stream. Text that is not a number gives 0 as well.
    if (std::atoi(text) == 0) return;
    ListOf(holder, *this) = new CDynamicValueList;
    if (!stream) return;

    CObject& object = ObjectOf(holder);
    const CDynamicPropertyList& dynamicProperties = object.GetDynamicPropertyList();
    CStr line;
    stream->ReadLine(line);  // the "{"
    while (stream->ReadLine(line)) {
        // Needs a writable buffer, because the line is split in place: "Mood=3" becomes "Mood" and
        // "3".
        char* start = SkipWhitespace(line.GetBuffer(line.GetLength()));
        // A property whose value has a block of its own must read that block to its end, or the
        // inner brace would stop this loop.
        if (*start == '}') break;
        char* equals = std::strchr(start, '=');
        // Blank lines and lines without an equals sign are skipped.
        if (!*start || !equals) continue;
        *equals = '\0';
        const char* value = equals + 1;
        // A name that comes twice is read into the same value again. A name no dynamic property
        // has goes to the object's custom reader, with the stream in case its value spans lines.
        if (const CProperty* property = dynamicProperties.Find(start))
            property->ReadValueText(object.GetOrCreateDynamicValue(*property), value, stream);
        else
            object.ReadCustomProperties(start, value, stream);
    }
}

// ---- binary form ----------------------------------------------------------------------------------

void CDynamicPropertiesProperty::WriteBinary(const void* holder, CFileStream& stream) const
{
    const CDynamicValueList* list = ListOf(holder, *this);
    // A missing list and an empty one are both written as a count of 0.
    const std::uint32_t count = list ? list->GetCount() : 0;
    stream.WriteDword(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        const CDynamicValueList::SPair& pair = list->GetPair(i);
        // The name comes first because the reader needs it to find the property that understands
        // the data after it.
        stream.WriteCountedString(pair.m_pProperty->GetName().GetCString());
        pair.m_pProperty->WriteBinary(pair.m_pValue, stream);
    }
}

bool CDynamicPropertiesProperty::ReadBinary(void* holder, CFileStream& stream) const
{
    DestroyValue(holder);
    std::uint32_t count = 0;
    if (!stream.ReadDword(count)) return false;
    // Leaves the field null, so no empty list is allocated.
    if (count == 0) return true;

    CObject& object = ObjectOf(holder);
    const CDynamicPropertyList& dynamicProperties = object.GetDynamicPropertyList();
    ListOf(holder, *this) = new CDynamicValueList;
    char name[kMaxBinaryNameBytes];
    for (std::uint32_t i = 0; i < count; ++i) {
        if (!stream.ReadCountedStringInto(name, sizeof name)) return false;
        const CProperty* property = dynamicProperties.Find(name);
        // Unlike the text form, an unknown name ends the read: the data carries no length, so
        // there is no way to skip to the next name.
        if (!property) return false;
        // A name given twice has no block of its own to read into.
        void* value = object.CreateDynamicValue(*property);
        // On failure the values read so far stay in the list, which the object still owns.
        if (!value || !property->ReadBinary(value, stream)) return false;
    }
    return true;
}
