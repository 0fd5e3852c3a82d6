/*
 * Carries out the work common to all reflected objects by looping over the properties that the
 * class descriptor lists. GetClassInfo() is virtual, so the same loops serve each subclass with
 * its own properties. Loading runs PreLoad, the reset to defaults, the text read and then
 * OnLoaded, in that order. Text lines that match no property end up in ReadCustomProperties, which
 * stores a dynamic value, skips the line with its body, or ends the program. The read hook and the
 * nesting count are shared by all objects.
 */
#include "rpg/core/objects/Object.h"

#include "platform/win32/system/processes/Process.h"
#include "rpg/core/files/CurrentFileName.h"
#include "rpg/core/files/devices/FileStream.h"
#include "rpg/core/objects/classes/ClassInfo.h"
#include "rpg/core/objects/dynamic/DynamicProperties.h"
#include "rpg/core/objects/dynamic/DynamicPropertyList.h"
#include "rpg/core/shell/system/HostServices.h"
#include "rpg/core/streams/ObjectFileStream.h"
#include "rpg/core/streams/ObjectLoadContexts.h"
#include "rpg/core/streams/ObjectReadingMode.h"
#include "rpg/core/streams/ReferenceTable.h"
#include "rpg/core/text/Str.h"
#include "rpg/core/text/TextRoutines.h"

#include <cstring>

namespace {

CObject::ReadHook g_pReadHook = nullptr;

// The guard class: no class derives from it and it cannot be created, so a test "derives from
// the guard" is always false.
CClassInfo* g_pGuardClassInfo = nullptr;

CClassInfo* GetGuardClassInfo()
{
    // The result of `new` is dropped: the descriptor is reached through the pointer whose address
    // is the first argument, so a later call finds it set and creates no second one.
    if (!g_pGuardClassInfo)
        new CClassInfo(&g_pGuardClassInfo, "CClassThatCanNotBeConstructedOrDerivedFrom", 0.0f,
                       CObject::GetStaticClassInfo(), sizeof(CObject), true, &CreateNoInstance, &CreateNoArray,
                       nullptr);
    return g_pGuardClassInfo;
}

const CStaticInitializer g_ObjectRegistrars([] {
    RegisterClassInfo(&CObject::GetStaticClassInfo);
    RegisterClassInfo(&GetGuardClassInfo);
});

// Does not return: after the error box the process exits with code -1, so callers need no path for
// what follows.
[[noreturn]] void ReportUnknownProperty(const char* name, const char* value, const CClassInfo& classInfo)
{
    CStr text("Found unknown property \"");
    text.Append(name).Append("\" with a value of \"").Append(value).Append("\" for class ");
    text.Append(classInfo.GetName()).Append(" while processing file \"");
    text.Append(GetCurrentFileName()).Append("\"");
    ShowErrorBox("Fatal Error", text.GetCString());
    ExitProcess(static_cast<UINT>(-1));
}

}  // namespace

// ---- the descriptor -------------------------------------------------------------------------------

CClassInfo* CObject::GetStaticClassInfo()
{
    static CClassInfo* s_pClassInfo = nullptr;
    if (!s_pClassInfo)
        new CClassInfo(&s_pClassInfo, "CObject", 0.0f, nullptr, sizeof(CObject), true, &CreateNoInstance,
                       &CreateNoArray, &CObject::RegisterProperties);
    return s_pClassInfo;
}

void CObject::RegisterProperties(CClassInfo& classInfo)
{
    // The list of dynamic values is itself registered as a property of the root, so the loops over
    // properties below handle it without special code.
    classInfo.AddProperty(
        new CDynamicPropertiesProperty("Dynamic Properties", MemberOffset(&CObject::m_pDynamicValues)));
}

CClassInfo* CObject::GetClassInfo() const { return GetStaticClassInfo(); }

bool CObject::IsKindOf(const CClassInfo* classInfo) const { return GetClassInfo()->IsDerivedFrom(classInfo); }

// ---- life ---------------------------------------------------------------------------------------

CObject::~CObject()
{
    // At exit the dynamic properties may be gone already; their values are then left to the pools.
    if (m_pDynamicValues && !AreDynamicPropertiesBeingDestroyed()) delete m_pDynamicValues;
    m_pDynamicValues = nullptr;
}

void CObject::operator delete(void* block, std::size_t size)
{
    // Must come before the block is released: the pool can hand the same address to the next
    // object, which a remaining table entry would then be taken for.
    CReferenceTable::ForgetBlock(block, size);
    CPooledObject::operator delete(block, size);
}

void CObject::ConstructOwnFields()
{
    // Called from a constructor, the virtual GetClassInfo() answers for the class whose
    // constructor is running. Starting at its first own property leaves inherited fields to the
    // base classes.
    const CClassInfo* classInfo = GetClassInfo();
    for (std::uint32_t i = classInfo->GetFirstOwnProperty(); i < classInfo->GetPropertyCount(); ++i)
        classInfo->GetProperty(i)->ConstructValue(this);
}

void CObject::DestroyOwnFields()
{
    // In a destructor the virtual call again answers for the class being destroyed at that level.
    // Each level thus releases just its own range; calling this outside a destructor would release
    // only the fields of the most derived class.
    const CClassInfo* classInfo = GetClassInfo();
    for (std::uint32_t i = classInfo->GetFirstOwnProperty(); i < classInfo->GetPropertyCount(); ++i)
        classInfo->GetProperty(i)->DestroyValue(this);
}

// ---- hooks with nothing to do at the root ---------------------------------------------------------

void CObject::Notify(CObject*, const char*) {}
void CObject::WriteCustomProperties(CFileStream&) const {}
bool CObject::UsesIndentation() const { return true; }
void CObject::WriteCustomBinary(CFileStream&) const {}
bool CObject::ReadCustomBinary(CFileStream&) { return true; }
void CObject::PreLoad() {}
void CObject::OnLoaded(CLoadContext*) {}
std::uint32_t CObject::GetMemorySize() const { return GetClassInfo()->GetInstanceSize(); }

// ---- loops over the properties ----------------------------------------------------------------

void CObject::ResolveReferences()
{
    const CClassInfo* classInfo = GetClassInfo();
    for (std::uint32_t i = 0; i < classInfo->GetPropertyCount(); ++i)
        classInfo->GetProperty(i)->ResolveReferences(this);
}

void CObject::Visit(CObjectVisitor& visitor)
{
    // The object itself is reported before anything its properties hold.
    visitor.VisitObject(*this);
    const CClassInfo* classInfo = GetClassInfo();
    for (std::uint32_t i = 0; i < classInfo->GetPropertyCount(); ++i)
        classInfo->GetProperty(i)->Visit(this, visitor);
}

void CObject::ResetToDefaults()
{
    const CClassInfo* classInfo = GetClassInfo();
    for (std::uint32_t i = 0; i < classInfo->GetPropertyCount(); ++i)
        classInfo->GetProperty(i)->SetToDefault(this);
}

void CObject::CopyPropertiesFrom(const CObject& source)
{
    const CClassInfo* classInfo = GetClassInfo();
    // Climbs from the source's class until it lies on one line of descent with this object's
    // class. If the source is of a subclass, the loop stops at once with that subclass. Without
    // any common class the object is left untouched.
    const CClassInfo* common = source.GetClassInfo();
    while (common && !classInfo->IsDerivedFrom(common) && !common->IsDerivedFrom(classInfo))
        common = common->GetParent();
    if (!common) return;

    // Related classes share their first properties in the same order, up to the common class's.
    const std::uint32_t count = classInfo->GetPropertyCount();
    // The smaller count is needed because `common` may be a subclass with more properties than
    // this object has. For example, with 5 properties here, 7 in a sibling source and 3 in their
    // parent, properties 0 to 2 are copied and 3 and 4 are reset.
    const std::uint32_t shared = count < common->GetPropertyCount() ? count : common->GetPropertyCount();
    for (std::uint32_t i = 0; i < shared; ++i) {
        const CProperty* property = classInfo->GetProperty(i);
        property->CopyValue(this, &source, *property);
    }
    for (std::uint32_t i = shared; i < count; ++i) classInfo->GetProperty(i)->SetToDefault(this);
}

bool CObject::IsEqualTo(const CObject& other) const
{
    // Objects of different classes lay their members out differently: they are never equal.
    const CClassInfo* classInfo = GetClassInfo();
    if (other.GetClassInfo() != classInfo) return false;
    for (std::uint32_t i = 0; i < classInfo->GetPropertyCount(); ++i) {
        const CProperty* property = classInfo->GetProperty(i);
        if (!property->IsEqual(this, &other, *property)) return false;
    }
    return true;
}

CObject* CObject::CreateSameClass(std::uint32_t first, std::uint32_t second) const
{
    return GetClassInfo()->CreateInstance(first, second);
}

CObject* CObject::Clone(std::uint32_t first, std::uint32_t second) const
{
    CObject* copy = CreateSameClass(first, second);
    // Copies through the virtual operation, so an override in the class takes part. The two
    // arguments only reach the creation of the instance.
    if (copy) copy->CopyPropertiesFrom(*this);
    return copy;
}

void CObject::GetDescription(CStr& out, const char* word) const
{
    const CClassInfo* classInfo = GetClassInfo();
    classInfo->GetShortNameWithout(out, word);
    out.AppendChar(' ');
    CStr value;
    // Only properties marked for the description count towards the two; unmarked ones are passed
    // over.
    for (std::uint32_t i = 0, described = 0; i < classInfo->GetPropertyCount() && described < 2; ++i) {
        const CProperty* property = classInfo->GetProperty(i);
        if (!property->IsInDescription()) continue;
        property->GetValueText(this, value);
        out.Append(value);
        out.AppendChar(' ');
        ++described;
    }
}

void CObject::SetPropertyFromText(const char* name, const char* value, CFileStream* stream)
{
    // A name without a property is ignored here, unlike a line met while reading, which goes to
    // ReadCustomProperties.
    if (const CProperty* property = GetClassInfo()->FindProperty(name)) property->ReadValueText(this, value, stream);
}

// ---- unmatched lines ----------------------------------------------------------------------------

void CObject::ReadCustomProperties(const char* name, const char* value, CFileStream* stream)
{
    const CClassInfo* classInfo = GetClassInfo();
    if (const CProperty* dynamic = classInfo->GetDynamicProperties().Find(name)) {
        // An empty value or "0" creates no dynamic value. Control then falls through to SkipBody,
        // as it does for ignored names.
        if (*value && std::strcmp(value, "0") != 0) {
            // The property reads into the storage of the dynamic value, not into the object,
            // because that value lives in a block of its own.
            dynamic->ReadValueText(GetOrCreateDynamicValue(*dynamic), value, stream);
            return;
        }
    } else if (!classInfo->IsIgnoredPropertyName(name) && classInfo->GetReportUnknownProperties()) {
        // When RefuseBadReadData() answers true, the unknown line is skipped like an ignored one;
        // otherwise the report ends the process.
        if (!RefuseBadReadData()) ReportUnknownProperty(name, value, *classInfo);
    }
    if (stream) SkipBody(*stream);
}

// ---- reading ---------------------------------------------------------------------------------------

namespace {
// Counts the bodies open at this moment across all objects, since nested objects read through
// their own instances.
int g_nReadNesting = 0;
}

CObject::CReadNesting::CReadNesting() { ++g_nReadNesting; }
CObject::CReadNesting::~CReadNesting() { --g_nReadNesting; }
// To be asked after the guard is constructed, so the current body is included: 256 nested bodies
// pass and the 257th is too deep. The destructor lowers the count on every way out.
bool CObject::CReadNesting::IsTooDeep() const { return g_nReadNesting > kMaxReadNesting; }

void CObject::SkipBody(CFileStream& stream)
{
    // Remembered so that lines which turn out not to start a body can be given back to the reader.
    const int start = stream.GetPosition();
    CStr line;
    if (!stream.ReadNonBlankLine(line)) {
        stream.Seek(start);
        return;
    }
    const char* text = SkipWhitespace(line.GetCString());
    // A class-name line starts with C and has no equals sign. "Count = 3" is therefore not taken
    // for one; it fails the brace test below and the position is restored.
    if (*text == 'C' && !std::strchr(text, '=')) {
        if (!stream.ReadNonBlankLine(line)) {
            stream.Seek(start);
            return;
        }
        text = SkipWhitespace(line.GetCString());
    }
    if (*text != '{') {
        stream.Seek(start);
        return;
    }
    // The opening brace is already consumed, hence the start at 1. Only a brace that is the first
    // non-blank character of a line counts, so one inside a value does not disturb the balance.
    // The lines "{", "}", "}" take the depth to 2, 1 and 0. The end of the stream also stops the
    // loop.
    for (int depth = 1; depth > 0 && stream.ReadLine(line);) {
        text = SkipWhitespace(line.GetCString());
        if (*text == '{') ++depth;
        else if (*text == '}') --depth;
    }
}

// ---- the read hook --------------------------------------------------------------------------------

void CObject::SetReadHook(ReadHook hook) { g_pReadHook = hook; }
CObject::ReadHook CObject::GetReadHook() { return g_pReadHook; }

// ---- loading --------------------------------------------------------------------------------------


bool CObject::LoadFromStream(CFileStream& stream)
{
    PreLoad();
    // Properties that the text does not mention keep these defaults instead of values from before
    // the load.
    ResetToDefaults();
    const bool read = ReadText(stream, false);
    if (read) {
        // A stream that is no object file stream counts as file mode too; only saved-game mode
        // passes null to OnLoaded.
        const CObjectFileStream* objectStream = AsObjectFileStream(&stream);
        if (!objectStream || !objectStream->IsSavedGameMode()) {
            // The place is the loader's own: whatever the object stores there, the loader goes on
            // with this object.
            CObject* place = this;
            CObjectLoadContext context(&place);
            OnLoaded(&context);
        } else {
            OnLoaded(nullptr);
        }
    }
    return read;
}

bool CObject::LoadFromFile(const char* path, std::uint32_t openFlags)
{
    CObjectFileStream stream;
    if (!stream.Open(path, openFlags | kOpenRead | kOpenIntoMemory, true)) {
        // Even when the file cannot be opened the object is left in a defined state, with its
        // defaults.
        ResetToDefaults();
        return false;
    }
    // Must be in place before the read, because the report of an unknown property names the
    // current file.
    CCurrentFileNameScope fileName(path);
    const bool read = LoadFromStream(stream);
    stream.Close();
    return read;
}

// ---- dynamic values -------------------------------------------------------------------------------

CDynamicPropertyList& CObject::GetDynamicPropertyList() const { return GetClassInfo()->GetDynamicProperties(); }

void* CObject::GetDynamicValue(const CProperty& property) const
{
    return m_pDynamicValues ? m_pDynamicValues->Find(property) : nullptr;
}

void* CObject::GetOrCreateDynamicValue(const CProperty& property)
{
    if (void* value = GetDynamicValue(property)) return value;
    return CreateDynamicValue(property);
}

void* CObject::CreateDynamicValue(const CProperty& property)
{
    // The list is made with the first value. A value that already exists gives null rather than
    // its address, so use GetOrCreateDynamicValue when either will do.
    if (!m_pDynamicValues) m_pDynamicValues = new CDynamicValueList;
    else if (m_pDynamicValues->Find(property)) return nullptr;
    return m_pDynamicValues->Add(property);
}

void* CObject::CreateDynamicValueWithDefault(const CProperty& property)
{
    void* value = CreateDynamicValue(property);
    // Null means the value was there before; it then keeps its content and is not reset.
    if (value) property.SetToDefault(value);
    return value;
}

bool CObject::RemoveDynamicValue(const CProperty& property)
{
    // The list object stays allocated even when its last value is removed.
    return m_pDynamicValues && m_pDynamicValues->Remove(property);
}

std::uint32_t CObject::GetDynamicValueCount() const { return m_pDynamicValues ? m_pDynamicValues->GetCount() : 0; }
