/*
 * Carries strings between members, text files, binary streams, network messages and dynamic
 * values, for two sorts of member: a CStr, alone or as the key of a localized pair, and an owned
 * character array. For the first sort, copies, defaults, SetValue and file reads store the string
 * and then call Localize, so that a pair's text follows its key. WriteValueText and ReadValueText
 * share a block format for strings that do not fit on one line, and the helpers at the top define
 * it for both. The second sort replaces its array with a new one and frees the old. The end
 * creates the "Comment" property and attaches it to CObject's class information.
 */
#include "rpg/core/properties/values/StringProperty.h"

#include "rpg/core/files/devices/FileStream.h"
#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"
#include "rpg/core/objects/classes/StaticInitializer.h"
#include "rpg/core/properties/arrays/PropertyValueArrays.h"
#include "rpg/core/properties/values/ScalarProperties.h"
#include "rpg/core/text/LocalizedText.h"
#include "rpg/core/text/TextRoutines.h"
#include "rpg/session/net/messages/MessageBlock.h"

#include <cerrno>
#include <cstring>
#include <new>

namespace {

constexpr const char* kMultiLine = "multi-line";
// Length of kMultiLine without its terminator; the two must change together.
constexpr int         kMultiLineLength = 10;

// True when the line, trimmed of blanks, tabs and line ends at both sides, is "}".
bool IsClosingLine(const char* line)
{
    line = SkipWhitespace(line);
    if (*line != '}')
        return false;
    // "  }  " closes a block, while "} x" and "}}" are ordinary lines.
    return *SkipWhitespace(line + 1) == 0;
}

// Lines of a multi-line value, split at line feeds.
template <typename Visit>
void ForEachLine(const CStr& text, Visit visit)
{
    // Visits one line more than there are line feeds: "a\n" gives "a" and an empty line, and an
    // empty text gives one empty line. The pointer passed is not terminated at the line's end, so
    // the visitor has to use the length.
    const char* line = text.GetCString();
    for (;;) {
        const char* end = std::strchr(line, '\n');
        visit(line, end ? static_cast<int>(end - line) : static_cast<int>(std::strlen(line)));
        if (!end)
            return;
        line = end + 1;
    }
}

// A plain block ends at its first "}" line and drops empty lines before the first text: such
// strings need the counted block to read back as written.
bool NeedsCountedBlock(const CStr& text, int& lineCount)
{
    // The plain reader adds a line feed only once it has some text, so "\na" would come back as
    // "a".
    bool needed = text.GetLength() > 0 && text.GetCString()[0] == '\n';
    lineCount = 0;
    ForEachLine(text, [&](const char* line, int length) {
        ++lineCount;
        // IsClosingLine expects a terminated string, which a line inside the text is not.
        CStr copy(line, length);
        // Once a block is known to need counting the test is skipped, but the visits go on because
        // lineCount must cover the whole text.
        needed = needed || IsClosingLine(copy.GetCString());
    });
    return needed;
}

// The line count of a counted block's value text ("multi-line <count>"), or -1 for any other text.
int CountedBlockLines(const char* text)
{
    if (StrCompareNoCaseN(text, kMultiLine, kMultiLineLength) != 0 || text[kMultiLineLength] != ' ')
        return -1;
    const char* digits = text + kMultiLineLength + 1;
    if (!*digits || std::strspn(digits, "0123456789") != std::strlen(digits) || std::strlen(digits) > 9)
        return -1;
    return ParseIntText(digits);
}

// Reads the lines of a block after its "multi-line" value: a plain block up to its "}" line, a
// counted one line by line.
void ReadMultiLineBlock(CStr& value, CFileStream* stream, int countedLines)
{
    // Emptied first, so a block header that comes without a stream gives an empty string.
    value.Empty();
    if (!stream)
        return;
    CStr line;
    stream->ReadLine(line);  // the "{"
    if (countedLines >= 0) {
        // Joins by line number, not by content, which keeps leading empty lines: the lines "" and
        // "a" give "\na". If the stream ends early, the lines read so far are kept.
        for (int i = 0; i < countedLines && stream->ReadLine(line); ++i) {
            if (i > 0)
                value.AppendChar('\n');
            value.Append(line);
        }
        stream->ReadLine(line);  // the "}"
        return;
    }
    // Here the separator depends on the text gathered so far, so empty lines before the first text
    // vanish; NeedsCountedBlock sends such strings to the counted form.
    while (stream->ReadLine(line) && !IsClosingLine(line.GetCString())) {
        if (value.IsNotEmpty())
            value.AppendChar('\n');
        value.Append(line);
    }
}

}  // namespace

// ---- counted strings ------------------------------------------------------------------------------

void WriteCountedCStr(CFileStream& stream, const CStr& text)
{
    // A wide string is converted first, so the length written counts the characters that follow
    // it, without a terminator.
    const CStr narrow = text.IsWide() ? text.ToEscapedNarrow() : text;
    stream.WriteDword(static_cast<std::uint32_t>(narrow.GetLength()));
    stream.Write(narrow.GetCString(), narrow.GetLength());
}

bool ReadCountedCStr(CFileStream& stream, CStr& text)
{
    // Cleared so that ERANGE after a false result comes from this call and not from an earlier
    // failure.
    errno = 0;
    std::uint32_t length = 0;
    stream.ReadDword(length);
    // The length comes from the stream, so it is checked against the bytes left before a buffer of
    // that size is requested. A count of 5000 with 20 bytes left returns false and leaves the text
    // as it was.
    const std::int64_t remaining = static_cast<std::int64_t>(stream.GetSize()) - stream.GetPosition();
    if (length > remaining) {
        errno = ERANGE;
        return false;
    }
    if (length == 0) {
        text.Empty();
        return true;
    }
    char* buffer = text.GetBufferDiscard(static_cast<int>(length));
    const int read = stream.Read(buffer, static_cast<int>(length));
    // A short read keeps the characters that arrived and still returns true; a negative result
    // counts as none.
    text.ReleaseBuffer(read > 0 ? read : 0);
    return true;
}

// ---- CStringProperty --------------------------------------------------------------------------------

CStringProperty::CStringProperty(const char* name, std::uint32_t fieldOffset, std::uint32_t valueSize,
                                 std::uint32_t descriptionFlag, const char* defaultText, Setter setter)
    : CProperty(name, nullptr, fieldOffset, valueSize, descriptionFlag), m_default(defaultText), m_pSetter(setter)
{
}

// Builds a property whose member is a CLocalizedText instead of a CStr. The flag decides how the
// member is constructed, read and destroyed, so it has to be set before the property touches a
// holder. The caller receives a heap object.
CStringProperty* CStringProperty::CStringPropertyLocalized(const char* name, std::uint32_t fieldOffset,
                                                           std::uint32_t valueSize, std::uint32_t descriptionFlag,
                                                           const char* defaultText, Setter setter)
{
    auto* property = new CStringProperty(name, fieldOffset, valueSize, descriptionFlag, defaultText, setter);
    property->m_bLocalized = 1;
    return property;
}

CProperty* CStringProperty::Clone() const { return new CStringProperty(*this); }

void CStringProperty::SetDefault(const CStr& text) { m_default = text; }
void CStringProperty::SetDefault(const char* text) { m_default = text; }

// The key of a localized pair comes first, so the string of either form is at the member.
const CStr& CStringProperty::GetString(const void* holder) const
{
    return IsLocalized() ? MemberAs<CLocalizedText>(holder).m_key : MemberAs<CStr>(holder);
}

void CStringProperty::Localize(void* holder) const
{
    if (IsLocalized())
        MemberAs<CLocalizedText>(holder).Localize();
}

// CopyValue comes here with the setter allowed, SetToDefault without it. Localize follows either
// path, since a setter may have changed the key as well.
void CStringProperty::Assign(void* holder, const CStr& text, bool throughSetter) const
{
    if (throughSetter && m_pSetter)
        m_pSetter(HolderObject(holder), CStr(text));
    else
        StringOf(holder) = text;
    Localize(holder);
}

// The reference points into the object's dynamic block or at this property's default, so a later
// SetValue or SetDefault can change what it shows.
const CStr& CStringProperty::GetValue(const CObject& object) const
{
    const void* block = object.GetDynamicValue(*this);
    return block ? GetString(block) : m_default;
}

void CStringProperty::SetValue(CObject& object, const CStr& text) const
{
    // The block is obtained before the setter runs and used again by Localize after it, so a
    // setter must not release the object's dynamic value.
    void* block = object.GetOrCreateDynamicValue(*this);
    if (m_pSetter)
        m_pSetter(object, CStr(text));
    else
        StringOf(block) = text;
    Localize(block);
}

void CStringProperty::SetValue(CObject& object, const char* text) const { SetValue(object, CStr(text)); }

void CStringProperty::CopyValue(void* destination, const void* source, const CProperty& sourceProperty) const
{
    // A source of another property kind leaves the destination unchanged. Only the string or key
    // is taken, which lets a plain and a localized property copy to each other; the localized text
    // is renewed by Assign.
    if (const auto* from = dynamic_cast<const CStringProperty*>(&sourceProperty))
        Assign(destination, from->GetString(source), true);
}

bool CStringProperty::IsEqual(const void* holderA, const void* holderB, const CProperty& propertyB) const
{
    // Two localized values are equal when their keys are, whatever their texts; a property of
    // another kind compares as unequal.
    const auto* other = dynamic_cast<const CStringProperty*>(&propertyB);
    return other && GetString(holderA).Compare(other->GetString(holderB)) == 0;
}

void CStringProperty::ConstructValue(void* holder) const
{
    // The holder's memory is raw at this point, so the value is built in place; assigning would
    // treat those bytes as a live string.
    if (IsLocalized())
        new (GetMember(holder)) CLocalizedText;
    else
        new (GetMember(holder)) CStr;
}

void CStringProperty::DestroyValue(void* holder) const
{
    // The strings are reset, not destructed, so the member remains a constructed object.
    // DeleteValueArray, which gives the memory back, runs the destructors instead.
    if (IsLocalized()) {
        MemberAs<CLocalizedText>(holder).m_key.ResetToEmpty();
        MemberAs<CLocalizedText>(holder).m_text.ResetToEmpty();
    } else {
        MemberAs<CStr>(holder).ResetToEmpty();
    }
}

void CStringProperty::SetToDefault(void* holder) const { Assign(holder, m_default, false); }
bool CStringProperty::IsDefault(const void* holder) const { return GetString(holder).Compare(m_default) == 0; }
// The default plays no part here: a value equal to a non-empty default is still written.
bool CStringProperty::ShouldWrite(const void* holder) const { return GetAlwaysWrite() || GetString(holder).IsNotEmpty(); }
void CStringProperty::GetValueText(const void* holder, CStr& text) const { text = GetString(holder); }

void CStringProperty::ReadValueText(void* holder, const char* text, CFileStream* stream) const
{
    if (!text)
        text = "";
    const int countedLines = CountedBlockLines(text);
    // The length of -1 compares the strings to their ends, so only the bare word "multi-line"
    // opens a plain block. The setter is not used on this path; a null text reads as an empty
    // string.
    if (countedLines >= 0 || StrCompareNoCaseN(text, kMultiLine, static_cast<size_t>(-1)) == 0)
        ReadMultiLineBlock(StringOf(holder), stream, countedLines);
    else
        StringOf(holder) = text;
    Localize(holder);
}

void CStringProperty::WriteValueText(const void* holder, CFileStream& stream) const
{
    const CStr& value = GetString(holder);
    // A value that begins with "multi-line" in any case goes into a block even if it is a single
    // line, because on its own line the reader could take it for a block header.
    const bool block = value.FindChar('\n') >= 0 || StrCompareNoCaseN(value.GetCString(), kMultiLine, kMultiLineLength) == 0;
    if (!block) {
        stream.WriteLine(value);
        return;
    }
    int lineCount = 0;
    if (NeedsCountedBlock(value, lineCount)) {
        CStr counted;
        counted.Format("%s %d", kMultiLine, lineCount);
        stream.WriteLine(counted);
    } else {
        stream.WriteLine(kMultiLine);
    }
    // The "{" ends its line without indentation, so the string's lines start at column 0.
    stream.WriteText("{\r\n");
    stream.WriteLine(value);
    stream.WriteLine("}");
}

void CStringProperty::WriteBinary(const void* holder, CFileStream& stream) const
{
    // Of a localized pair only the key is written; ReadBinary renews the text from it.
    WriteCountedCStr(stream, GetString(holder));
}

bool CStringProperty::ReadBinary(void* holder, CFileStream& stream) const
{
    if (!ReadCountedCStr(stream, StringOf(holder)))
        return false;
    Localize(holder);
    return true;
}

void CStringProperty::WriteToMessage(const void* holder, const void*, CMessageBlock& message) const
{
    // The second holder is ignored, so the full string is sent each time and not a difference.
    message.WriteString(GetString(holder));
}

void CStringProperty::ReadFromMessage(void* holder, CMessageBlock& message) const
{
    message.ReadString(StringOf(holder));
}

// The block holds the element count in a slot before the first element.
void* CStringProperty::NewValueArray(std::uint32_t count) const
{
    // Asks for one element more than needed and uses it for the count. Being a whole element wide,
    // the slot keeps the spacing of the elements after it.
    char* block = static_cast<char*>(CProperty::NewValueArray(count + 1));
    *reinterpret_cast<std::uint32_t*>(block) = count;
    char* first = block + GetValueSize();
    // ConstructValue expects a holder and adds the field offset itself, so the offset is taken off
    // first. With value size 8 and offset 16, element 2 is passed as first + 0 and built at first
    // + 16.
    for (std::uint32_t i = 0; i < count; ++i)
        ConstructValue(first + std::size_t(i) * GetValueSize() - GetFieldOffset());
    return first;
}

void CStringProperty::DeleteValueArray(void* values) const
{
    if (!values)
        return;
    // The pointer must come from NewValueArray: the count is read from the slot before it, and the
    // base class is given the start of that slot, not the first element. Null is accepted and does
    // nothing.
    char* first = static_cast<char*>(values);
    char* block = first - GetValueSize();
    for (std::uint32_t i = *reinterpret_cast<std::uint32_t*>(block); i-- > 0;) {
        void* holder = first + std::size_t(i) * GetValueSize() - GetFieldOffset();
        if (IsLocalized())
            MemberAs<CLocalizedText>(holder).~CLocalizedText();
        else
            MemberAs<CStr>(holder).~CStr();
    }
    CProperty::DeleteValueArray(block);
}

// ---- CCharPtrProperty -------------------------------------------------------------------------------

CCharPtrProperty::CCharPtrProperty(const char* name, std::uint32_t fieldOffset, std::uint32_t valueSize,
                                   std::uint32_t descriptionFlag, const char* defaultText, Setter setter)
    : CProperty(name, nullptr, fieldOffset, valueSize, descriptionFlag), m_pszDefault(defaultText), m_pSetter(setter)
{
}

// A clone shares the default text, since only its address is held; that text must outlive every
// copy of the property.
CProperty* CCharPtrProperty::Clone() const { return new CCharPtrProperty(*this); }

const char* CCharPtrProperty::GetText(const void* holder) const
{
    // A null member and an empty string are one value to the methods that read through here:
    // comparison, text, binary and network output.
    const char* text = MemberAs<char*>(holder);
    return text ? text : "";
}

void CCharPtrProperty::Assign(void* holder, const char* text) const
{
    // With a setter the member is left entirely to the owning class, and the text, which may be
    // null, is passed on as it is.
    if (m_pSetter) {
        m_pSetter(HolderObject(holder), text);
        return;
    }
    char*& member = MemberAs<char*>(holder);
    char* copy = StrDup(text);  // before freeing: the text may be the member's own
    delete[] member;
    member = copy;
}

void CCharPtrProperty::CopyValue(void* destination, const void* source, const CProperty& sourceProperty) const
{
    // GetText turns a source without text into "", so neither the setter nor StrDup sees null from
    // a copy.
    if (const auto* from = dynamic_cast<const CCharPtrProperty*>(&sourceProperty))
        Assign(destination, from->GetText(source));
}

bool CCharPtrProperty::IsEqual(const void* holderA, const void* holderB, const CProperty& propertyB) const
{
    const auto* other = dynamic_cast<const CCharPtrProperty*>(&propertyB);
    return other && std::strcmp(GetText(holderA), other->GetText(holderB)) == 0;
}

void CCharPtrProperty::ConstructValue(void* holder) const { MemberAs<char*>(holder) = nullptr; }

void CCharPtrProperty::DestroyValue(void* holder) const
{
    delete[] MemberAs<char*>(holder);
    // Nulled so that destroying the value again, or assigning to it later, does not free the old
    // array twice.
    MemberAs<char*>(holder) = nullptr;
}

// Unlike CStringProperty, this kind sends defaults, text reads and network reads through the
// setter when there is one.
void CCharPtrProperty::SetToDefault(void* holder) const { Assign(holder, m_pszDefault); }

bool CCharPtrProperty::IsDefault(const void* holder) const
{
    return std::strcmp(GetText(holder), m_pszDefault ? m_pszDefault : "") == 0;
}

void CCharPtrProperty::GetValueText(const void* holder, CStr& text) const { text = GetText(holder); }

void CCharPtrProperty::ReadValueText(void* holder, const char* text, CFileStream*) const { Assign(holder, text); }

void CCharPtrProperty::WriteBinary(const void* holder, CFileStream& stream) const
{
    stream.WriteCountedString(GetText(holder));
}

bool CCharPtrProperty::ReadBinary(void* holder, CFileStream& stream) const
{
    char* text = nullptr;
    // The old text is freed only after the read has succeeded, so a failure keeps it. The new
    // array is adopted without a copy and without the setter, and is later released with delete[].
    if (!stream.ReadCountedString(text))
        return false;
    char*& member = MemberAs<char*>(holder);
    delete[] member;
    member = text;
    return true;
}

void CCharPtrProperty::WriteToMessage(const void* holder, const void*, CMessageBlock& message) const
{
    message.WriteString(GetText(holder));
}

void CCharPtrProperty::ReadFromMessage(void* holder, CMessageBlock& message) const
{
    // Without a setter, Assign stores its own copy, so the member does not depend on the string
    // the message returned.
    Assign(holder, message.ReadCString());
}

void* CCharPtrProperty::NewValueArray(std::uint32_t count) const { return NewZeroedValueArray(*this, count); }

// ---- the "Comment" property ---------------------------------------------------------------------------

CStringProperty& GetCommentProperty()
{
    // Created and registered once, on the first call; later calls return the same object, which is
    // not deleted. The offset of 0 puts the string at the start of its holder, the dynamic block.
    static CStringProperty* s_pComment = [] {
        auto* comment = new CStringProperty("Comment", 0, sizeof(CStr), 1, nullptr, nullptr);
        comment->AddAsDynamicProperty(CObject::GetStaticClassInfo(), 0);
        return comment;
    }();
    return *s_pComment;
}

namespace {
// Registers the property through a static object, without waiting for some other code to ask for
// it first.
const CStaticInitializer g_CommentRegistrar([] { GetCommentProperty(); });
}
