/*
 * Gives one owning pointer member its whole life: creation, copying, text, binary and network
 * forms, and deletion. Nearly every change of the pointer goes through Replace, which keeps the
 * single-owner rule; a registered setter takes its place for defaults and dynamic values. The
 * readers settle the class first, put a new object into the holder, and only then let that object
 * read its own properties. The writers put out the class in the same order, so each pair of reader
 * and writer must change together.
 */
#include "rpg/core/properties/references/ObjectPointerProperty.h"

#include "platform/win32/system/processes/Process.h"
#include "rpg/core/files/CurrentFileName.h"
#include "rpg/core/files/devices/FileStream.h"
#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"
#include "rpg/core/objects/classes/ClassRegistry.h"
#include "rpg/core/properties/arrays/PropertyValueArrays.h"
#include "rpg/core/shell/system/HostServices.h"
#include "rpg/core/streams/ObjectFileStream.h"
#include "rpg/core/streams/ObjectLoadContexts.h"
#include "rpg/core/streams/ObjectReadingMode.h"
#include "rpg/core/text/TextRoutines.h"
#include "rpg/session/net/messages/MessageBlock.h"

#include <cstring>

namespace {

// Does not return: the process ends with exit code -1 once the box is closed. FindUsableClass
// counts on this and goes on using the class after each check without a return of its own.
[[noreturn]] void ReportInvalidClass(const CStr& text)
{
    ShowErrorBox("Invalid class type", text.GetCString());
    ExitProcess(static_cast<UINT>(-1));
}

// A class that the network may make here: known, creatable and of the required class.
bool IsCreatableAs(const CClassInfo* classInfo, const CClassInfo* required)
{
    return classInfo && !classInfo->IsAbstract() && classInfo->IsDerivedFrom(required);
}

// Declared as not returning, which lets ReadFromMessage use the member after a failed check
// without testing it again.
[[noreturn]] void ReportMalformed(CMessageBlock& message) { message.ReportBadMessage(message.GetReaderList(), ""); }

}  // namespace

// Only the first non-blank character of a line counts, so a brace later in a line changes nothing.
// Lines opening with "{", "{", "}", "}" take the depth through 1, 2, 1, 0, and the stream then
// stands after the last one. A block that is never closed ends with the stream.
void SkipObjectBlock(CFileStream& stream)
{
    const int start = stream.GetPosition();
    CStr line;
    if (!stream.ReadLine(line) || *SkipWhitespace(line.GetCString()) != '{') {
        // The line just read belongs to the caller's next property, so it is given back by
        // returning to the remembered position.
        stream.Seek(start);
        return;
    }
    for (int depth = 1; depth > 0 && stream.ReadLine(line);) {
        const char first = *SkipWhitespace(line.GetCString());
        if (first == '{') ++depth;
        else if (first == '}') --depth;
    }
}

CObjectPointerProperty::CObjectPointerProperty(const char* name, std::uint32_t fieldOffset, std::uint32_t valueSize,
                                               std::uint32_t descriptionFlag, CClassInfo* requiredClass,
                                               CClassInfo* defaultClass, Setter setter)
    : CProperty(name, nullptr, fieldOffset, valueSize, descriptionFlag),
      m_pRequiredClass(requiredClass),
      m_pDefaultClass(defaultClass),
      m_pSetter(setter)
{
}

CProperty* CObjectPointerProperty::Clone() const { return new CObjectPointerProperty(*this); }

// Takes ownership of the object. The member is set before the old object is deleted, so code run
// by the destructor finds the new value there and not a dying object. Storing the pointer already
// held deletes nothing.
void CObjectPointerProperty::Replace(void* holder, CObject* object) const
{
    CObject*& member = MemberAs<CObject*>(holder);
    CObject* old = member;
    member = object;
    if (old != object)
        delete old;
}

// ---- dynamic values ---------------------------------------------------------------------------------

CObject* CObjectPointerProperty::GetDynamicValue(const CObject& object) const
{
    const void* block = object.GetDynamicValue(*this);
    return block ? MemberAs<CObject*>(block) : nullptr;
}

void CObjectPointerProperty::SetDynamicValue(CObject& object, CObject* value) const
{
    // The value block is made even when a setter does the storing, so it already exists when the
    // setter runs.
    void* block = object.GetOrCreateDynamicValue(*this);
    if (m_pSetter)
        m_pSetter(object, value);
    else
        Replace(block, value);
}

// The member is cleared without a delete, so ownership passes to the caller and a later
// DestroyValue finds null. Null comes back both for a missing block and for an empty member.
CObject* CObjectPointerProperty::DetachDynamicValue(CObject& object) const
{
    void* block = object.GetDynamicValue(*this);
    if (!block)
        return nullptr;
    CObject* value = MemberAs<CObject*>(block);
    MemberAs<CObject*>(block) = nullptr;
    return value;
}

// ---- values -----------------------------------------------------------------------------------------

void CObjectPointerProperty::CopyValue(void* destination, const void* source, const CProperty& sourceProperty) const
{
    const CObject* from = sourceProperty.MemberAs<CObject*>(source);
    // The source is read through its own property, whose member may lie at another offset. The
    // clone is complete before Replace deletes the old object, so copying a member onto itself
    // still clones a live object.
    Replace(destination, from ? from->Clone(0, 0) : nullptr);
}

bool CObjectPointerProperty::IsEqual(const void* holderA, const void* holderB, const CProperty& propertyB) const
{
    const CObject* a = MemberAs<CObject*>(holderA);
    const CObject* b = propertyB.MemberAs<CObject*>(holderB);
    // With one side null the pointers differ and the result is false; with both null they compare
    // equal.
    if (!a || !b)
        return a == b;
    // Objects of two classes have two layouts: they are never equal.
    return a->GetClassInfo() == b->GetClassInfo() && a->IsEqualTo(*b);
}

void CObjectPointerProperty::ConstructValue(void* holder) const { MemberAs<CObject*>(holder) = nullptr; }
void CObjectPointerProperty::DestroyValue(void* holder) const { Replace(holder, nullptr); }

void CObjectPointerProperty::SetToDefault(void* holder) const
{
    // Without a default class the default is null, which still goes through the setter or Replace
    // so that the old object is let go.
    CObject* object = m_pDefaultClass ? m_pDefaultClass->CreateInstance(0, 0) : nullptr;
    if (m_pSetter)
        m_pSetter(HolderObject(holder), object);
    else
        Replace(holder, object);
    // The reset runs after the object was handed over, so it happens with the object already in
    // its place.
    if (object)
        object->ResetToDefaults();
}

// The context carries the address of the member, not just the object, together with the required
// class. It lives on this stack frame, so OnLoaded must not keep the pointer to it.
void CObjectPointerProperty::NotifyLoaded(void* holder, bool withContext) const
{
    CObject** member = &MemberAs<CObject*>(holder);
    if (!*member)
        return;
    CObjectPointerLoadContext context(member, m_pRequiredClass);
    (*member)->OnLoaded(withContext ? &context : nullptr);
}

// With a default class no value counts as the default, since the held object's properties are not
// compared here; without one, only null does.
bool CObjectPointerProperty::IsDefault(const void* holder) const
{
    return !m_pDefaultClass && !MemberAs<CObject*>(holder);
}

bool CObjectPointerProperty::ShouldWrite(const void* holder) const
{
    return GetAlwaysWrite() || MemberAs<CObject*>(holder);
}

// ---- text form ----------------------------------------------------------------------------------------

void CObjectPointerProperty::GetValueText(const void* holder, CStr& text) const
{
    const CObject* object = MemberAs<CObject*>(holder);
    text = object ? object->GetClassInfo()->GetName() : "";
}

// Without the block form there is no line for the object itself: its properties stand among the
// owner's, so a name here would have nothing to introduce.
void CObjectPointerProperty::WriteName(const void* holder, CFileStream& stream) const
{
    if (m_bBlockForm)
        CProperty::WriteName(holder, stream);
}

void CObjectPointerProperty::WriteValueText(const void* holder, CFileStream& stream) const
{
    const CObject* object = MemberAs<CObject*>(holder);
    // In block form the name is already on the line, so null must still finish it with blank text,
    // which ReadNamedValue turns back into null. Without the block form null leaves no trace.
    if (m_bBlockForm && !object)
        stream.WriteLine("");
    else if (object)
        object->WriteText(stream, m_bBlockForm != 0);
}

// A line may carry either the property's name or its display name, in any letter case.
// ReadNamedValue treats every other name as a forwarded line of the object.
bool CObjectPointerProperty::IsNamedAs(const char* lineName) const
{
    return StrCompareNoCaseN(lineName, GetName().GetCString(), static_cast<size_t>(-1)) == 0 ||
           (GetDisplayName().IsNotEmpty() && GetDisplayName().CompareNoCase(lineName) == 0);
}

bool CObjectPointerProperty::MatchesName(const char* name) const
{
    // Property index 1 is the one compared, so a class with fewer than two properties can claim no
    // line.
    if (!m_pRequiredClass || m_pRequiredClass->GetPropertyCount() < 2)
        return false;
    return m_pRequiredClass->GetProperty(1)->GetName().CompareNoCase(name) == 0;
}

// Returns null only when bad data is being refused; otherwise an unusable class ends the process
// with a message for its case. The order of the checks matters: the later messages read the name
// from the class descriptor, which the first check has shown to exist.
CClassInfo* CObjectPointerProperty::FindUsableClass(const char* className) const
{
    const char* required = m_pRequiredClass ? m_pRequiredClass->GetName() : "CObject";
    CClassInfo* classInfo = CClassRegistry::GetInstance().FindClass(className);
    CStr text;
    // A refused read makes nothing of the object: the caller skips its block.
    const bool usable = classInfo && classInfo->IsDerivedFrom(m_pRequiredClass) && !classInfo->IsAbstract();
    if (!usable && RefuseBadReadData()) return nullptr;
    if (!classInfo) {
        text.Format("Tried to use an unknown class \"%s\" for a \"%s\" (%s). Last file opened = \"%s\"", className,
                    GetName().GetCString(), required, GetCurrentFileName().GetCString());
        ReportInvalidClass(text);
    }
    if (!classInfo->IsDerivedFrom(m_pRequiredClass)) {
        text.Format("Tried to use a %s for a %s when a %s is expected. Last file opened = \"%s\"",
                    classInfo->GetName(), GetName().GetCString(), required, GetCurrentFileName().GetCString());
        ReportInvalidClass(text);
    }
    if (classInfo->IsAbstract()) {
        text.Format("Tried to use the abstract class \"%s\" for a \"%s\" (%s). Last file opened = \"%s\"",
                    classInfo->GetName(), GetName().GetCString(), required, GetCurrentFileName().GetCString());
        ReportInvalidClass(text);
    }
    return classInfo;
}

void CObjectPointerProperty::ReadValueText(void* holder, const char* text, CFileStream* stream) const
{
    // With no line name the value is never taken as forwarded, so the position of -1 is not used
    // for seeking.
    ReadNamedValue(holder, nullptr, text, stream, -1);
}

void CObjectPointerProperty::ReadNamedValue(void* holder, const char* lineName, const char* text, CFileStream* stream,
                                            int linePosition) const
{
    CObject*& member = MemberAs<CObject*>(holder);
    const bool forwarded = lineName && !IsNamedAs(lineName);
    if (forwarded) {
        // A line of the object's own, standing in the owner's body.
        if (!member) {
            // A forwarded line names no class, so the object can only be of the required class. If
            // none can be made, the line is dropped.
            CObject* object = m_pRequiredClass ? m_pRequiredClass->CreateInstance(0, 0) : nullptr;
            if (!object)
                return;
            object->ResetToDefaults();
            Replace(holder, object);
        }
    } else {
        if (!text || !*text) {
            Replace(holder, nullptr);
            return;
        }
        // An object of the named class is kept and read again in place, so its address stays the
        // same; another class deletes it first.
        if (!member || StrCompareNoCaseN(member->GetClassInfo()->GetName(), text, static_cast<size_t>(-1)) != 0) {
            Replace(holder, nullptr);
            CClassInfo* classInfo = m_bDeclareOnly ? CClassRegistry::GetInstance().FindClass(text) : FindUsableClass(text);
            // A usable class is known and concrete: what the registry's CreateObject would make.
            CObject* object = m_bDeclareOnly || !classInfo ? nullptr : classInfo->CreateInstance(0, 0);
            if (m_bDeclareOnly)
                m_pDeclaredClass = classInfo;
            if (!object) {
                // Without an object to read it, the nested block would be taken for the owner's
                // properties, so it is skipped up to its closing brace.
                if (stream)
                    SkipObjectBlock(*stream);
                return;
            }
            Replace(holder, object);
        }
    }

    CObject* object = member;
    object->PreLoad();
    // An object that was kept still has its earlier values; resetting it makes properties absent
    // from the text read as defaults.
    object->ResetToDefaults();
    if (!stream)
        return;
    {
        // "file:property", made in one buffer: the file name's own copy with room for the rest.
        CStr source(GetCurrentFileName());
        // For a file name of 5 characters and a property name of 5, room is made for 5 + 1 + 5 =
        // 11, the 1 being the colon.
        source.MakeUnique(source.GetLength() + 1 + GetName().GetLength());
        source.Append(":").Append(GetName());
        CCurrentFileNameScope scope(source);
        if (forwarded) {
            // The forwarded line has already been consumed by the owner's reader, so the stream
            // goes back to its start and the object reads that line itself.
            stream->Seek(linePosition);
            object->ReadText(*stream, true);
        } else {
            object->ReadText(*stream, false);
        }
    }
    const CObjectFileStream* objectStream = AsObjectFileStream(stream);
    // The context is withheld only for an object stream in saved-game mode; plain streams and
    // other object streams pass it.
    NotifyLoaded(holder, !objectStream || !objectStream->IsSavedGameMode());
}

// ---- binary form --------------------------------------------------------------------------------------

void CObjectPointerProperty::WriteBinary(const void* holder, CFileStream& stream) const
{
    const CObject* object = MemberAs<CObject*>(holder);
    stream.WriteCountedString(object ? object->GetClassInfo()->GetName() : "");
    if (object)
        object->WriteBinary(stream);
}

bool CObjectPointerProperty::ReadBinary(void* holder, CFileStream& stream) const
{
    // Clearing first means that a failure before the new object is stored leaves null, not the
    // previous object. A failure inside the object's own ReadBinary leaves the partly read object
    // in the member.
    Replace(holder, nullptr);
    char className[100];
    if (!stream.ReadCountedStringInto(className, sizeof className))
        return false;
    if (!*className)
        return true;
    // A class that is not the required one must not get into the member, whatever the file says.
    const CClassInfo* classInfo = CClassRegistry::GetInstance().FindClass(className);
    // An unknown class has no descriptor to test and passes on to CreateObject.
    if (classInfo && !classInfo->IsDerivedFrom(m_pRequiredClass))
        return false;
    CObject* object = CClassRegistry::GetInstance().CreateObject(className, 0, 0);
    if (!object)
        return false;
    Replace(holder, object);
    return object->ReadBinary(stream);
}

// ---- network form -------------------------------------------------------------------------------------

void CObjectPointerProperty::WriteToMessage(const void* holder, const void* baselineHolder, CMessageBlock& message) const
{
    const CObject* object = MemberAs<CObject*>(holder);
    message.WriteBool(object != nullptr);
    if (!object)
        return;
    const CObject* baseline = baselineHolder ? MemberAs<CObject*>(baselineHolder) : nullptr;
    CClassInfo* classInfo = object->GetClassInfo();
    const bool sameClass = baseline && baseline->GetClassInfo() == classInfo;
    // ReadFromMessage takes the bits in this order. Null is 0; the baseline's class is 1, 1; the
    // required class is 1, 0, 1; another class is 1, 0, 0 and its registry index.
    message.WriteBool(sameClass);
    if (!sameClass) {
        message.WriteBool(classInfo == m_pRequiredClass);
        if (classInfo != m_pRequiredClass) {
            CClassRegistry& registry = CClassRegistry::GetInstance();
            message.WriteListIndex(registry.IndexOf(classInfo), registry);
        }
    }
    // The baseline is passed on only when the classes match, because properties of two classes
    // cannot be compared with each other.
    object->WriteToMessage(message, sameClass ? baseline : nullptr);
}

void CObjectPointerProperty::ReadFromMessage(void* holder, CMessageBlock& message) const
{
    bool present = false;
    message.ReadBool(present);
    if (!present) {
        Replace(holder, nullptr);
        return;
    }
    bool sameClass = false;
    message.ReadBool(sameClass);
    if (sameClass) {
        // The sender wrote against the object that this side holds: without one the rest of the
        // message cannot be read.
        if (!MemberAs<CObject*>(holder))
            ReportMalformed(message);
    } else {
        bool required = false;
        message.ReadBool(required);
        CClassInfo* classInfo = m_pRequiredClass;
        if (!required) {
            CClassRegistry& registry = CClassRegistry::GetInstance();
            classInfo = registry.GetAt(message.ReadListIndex(registry));
        }
        // The class is checked before anything is made, and the old object is deleted only after
        // the new one exists.
        CObject* object = IsCreatableAs(classInfo, m_pRequiredClass) ? classInfo->CreateInstance(0, 0) : nullptr;
        if (!object)
            ReportMalformed(message);
        Replace(holder, object);
    }
    MemberAs<CObject*>(holder)->ReadFromMessage(message);
}

// ---- graphs -------------------------------------------------------------------------------------------

void CObjectPointerProperty::ResolveReferences(void* holder) const
{
    if (CObject* object = MemberAs<CObject*>(holder))
        object->ResolveReferences();
}

void CObjectPointerProperty::Visit(void* holder, CObjectVisitor& visitor) const
{
    if (CObject* object = MemberAs<CObject*>(holder))
        object->Visit(visitor);
}

void* CObjectPointerProperty::NewValueArray(std::uint32_t count) const { return NewZeroedValueArray(*this, count); }
