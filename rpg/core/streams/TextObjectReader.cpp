#include "rpg/core/streams/TextObjectReader.h"

#include "platform/win32/system/processes/Process.h"
#include "rpg/core/files/CurrentFileName.h"
#include "rpg/core/files/RefusedFile.h"
#include "rpg/core/files/devices/FileBuf.h"
#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"
#include "rpg/core/objects/classes/ClassRegistry.h"
#include "rpg/core/properties/Property.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/shell/system/HostServices.h"
#include "rpg/core/streams/BorrowedLine.h"
#include "rpg/core/streams/ObjectFileStream.h"
#include "rpg/core/streams/ObjectReadingMode.h"
#include "rpg/core/streams/TextObjectWriter.h"
#include "rpg/core/text/TextRoutines.h"

#include <cstdlib>
#include <cstring>
#include <memory>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr const char* kObjectIdName     = "Object ID";
constexpr const char* kListLocationName = "Referenced Object List Location";

// A handler that leaves the stream at the start of its own line (a line pushed back for a nested
// reader that did not take it either) has still used the line up: read again, it would be
// handled the same way forever.
void PassHandledLine(CFileStream& stream, int lineStart, int lineEnd)
{
    if (stream.GetPosition() <= lineStart) stream.Seek(lineEnd);
}

bool IsSeparatorLine(const char* text) { return text[0] == '-' && std::strncmp(text, "----------", 10) == 0; }

// The first "=" of a line from `text` on, or null.
char* FindEqualsBytewise(char* text)
{
    for (; *text; ++text)
        if (*text == '=') return text;
    return nullptr;
}

#if defined(__SSE2__)
// Bit i set where byte i of the sixteen at `at` is `a` or `b`.
unsigned MaskOfBytes(const char* at, char a, char b)
{
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    return static_cast<unsigned>(_mm_movemask_epi8(
        _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(a)), _mm_cmpeq_epi8(bytes, _mm_set1_epi8(b)))));
}
#endif

// A property line split: its text after the indent (as SkipWhitespace finds it) and the first
// "=" of the text, or null. The line's buffer is readable up to `limit`, past the terminator to
// the end of its capacity, so both are found sixteen bytes at a time while that many are
// readable, in blocks from the line's start (where the copy of the line stored it, so that the
// loads need not wait for the stores to drain), and byte by byte near the end of the buffer.
struct SLineParts {
    char* text;
    char* equals;
};

SLineParts SplitPropertyLine(char* line, const char* limit)
{
    char* at = line;
#if defined(__SSE2__)
    for (; limit - at >= 16; at += 16) {
        const unsigned blanks = MaskOfBytes(at, '\t', ' ') | MaskOfBytes(at, '\r', '\n');
        if (blanks == 0xFFFF) continue;
        // Before the text there is only whitespace, so the first "=" or terminator of its
        // block is the text's own.
        char* text = at + __builtin_ctz(~blanks);
        for (; limit - at >= 16; at += 16) {
            if (const unsigned hits = MaskOfBytes(at, '=', '\0')) {
                char* found = at + __builtin_ctz(hits);
                return {text, *found == '=' ? found : nullptr};
            }
        }
        return {text, FindEqualsBytewise(at)};
    }
#endif
    char* text = SkipWhitespace(at);
    return {text, FindEqualsBytewise(text)};
}

[[noreturn]] void ReportUnexpectedBrace(const CClassInfo& classInfo)
{
    CStr text("Found unexpected '{' while parsing class \"");
    text.Append(classInfo.GetName()).Append("\" in file \"").Append(GetCurrentFileName());
    text.Append("\".  ReadCustomProperties was likely overridden without calling through to the base class for "
                "unhandled properties.");
    ShowErrorBox("Fatal Error", text.GetCString());
    ExitProcess(static_cast<UINT>(-1));
}

// The optional class line and the "{" that open a body, read into the body's line buffer. A
// class line must name the object's class or one of its ancestors.
bool ReadBodyStart(CFileStream& stream, const CClassInfo& classInfo, CStr& line)
{
    if (!stream.ReadNonBlankLine(line)) return false;
    const char* text = SkipWhitespace(line.GetCString());
    if (std::strcmp(text, "{") == 0) return true;
    const CClassInfo* named = CClassRegistry::GetInstance().FindClass(text);
    if (!named || !classInfo.IsDerivedFrom(named)) return false;
    return stream.ReadNonBlankLine(line) && std::strcmp(SkipWhitespace(line.GetCString()), "{") == 0;
}

}  // namespace

bool CObject::ReadText(CFileStream& stream, bool forwardedLineMode)
{
    if (ReadHook hook = GetReadHook()) hook();
    const CReadNesting nesting;
    if (nesting.IsTooDeep()) {
        // The body is passed over whole, so that the owner goes on after it.
        if (!forwardedLineMode) SkipBody(stream);
        return false;
    }
    const CClassInfo* classInfo = GetClassInfo();
    CBorrowedLine borrowed;
    CStr& line = borrowed.Get();
    if (!forwardedLineMode && !ReadBodyStart(stream, *classInfo, line)) return false;

    bool idAllowed = true;                       // only the first property line may be the id
    const CProperty* firstForwarded = nullptr;
    // The line's buffer, made writable once: the line is this body's alone, so a line read into
    // the same buffer is still unshared, and only a line that had to move it asks again.
    char* writable = nullptr;
    const char* readable = nullptr;  // the end of the bytes of the writable buffer
    for (;;) {
        const int linePosition = stream.GetPosition();
        if (!stream.ReadLine(line)) return false;  // a body ends with its "}"
        const int lineEnd = stream.GetPosition();
        if (*line.GetCString() == 0) continue;     // an empty line
        if (line.GetCString() != writable) {
            writable = line.GetBuffer(0);
            readable = writable + line.GetCapacity() + 1;  // the terminator's byte too
        }
        const SLineParts parts = SplitPropertyLine(writable, readable);
        char* text = parts.text;
        if (*text == 0) continue;                  // a blank line
        if (IsSeparatorLine(text)) continue;
        if (*text == '}') {
            if (!forwardedLineMode) return std::strcmp(text, "}") == 0;
            stream.Seek(linePosition);
            return true;
        }
        if (*text == '{') {
            if (!RefuseBadReadData()) ReportUnexpectedBrace(*classInfo);
            stream.Seek(linePosition);
            SkipObjectBlock(stream);
            continue;
        }
        char* equals = parts.equals;
        if (!equals) continue;
        *equals = '\0';
        const char* name = text;
        const char* value = equals + 1;

        if (idAllowed && CompareItemNames(name, kObjectIdName) == 0) {
            if (CObjectFileStream* objectStream = AsObjectFileStream(&stream))
                objectStream->GetReferenceTable().RegisterLoadedObject(
                    static_cast<std::uint32_t>(std::strtoul(value, nullptr, 0)), this);
            idAllowed = false;
            continue;
        }

        const CProperty* property = classInfo->FindProperty(name);
        if (!property) property = classInfo->FindPropertyByAlias(name);
        if (property) {
            if (forwardedLineMode) {
                if (!firstForwarded) {
                    firstForwarded = property;
                } else if (property == firstForwarded) {
                    stream.Seek(linePosition);
                    return true;
                }
            }
            property->ReadNamedValue(this, name, value, &stream, linePosition);
            PassHandledLine(stream, linePosition, lineEnd);
            idAllowed = false;
            continue;
        }

        const char* bareName = name;
        if (const char* qualifier = std::strstr(name, "::")) {
            bareName = qualifier + 2;
            if (const CProperty* qualified = classInfo->FindProperty(bareName)) {
                qualified->ReadValueText(this, value, &stream);
                PassHandledLine(stream, linePosition, lineEnd);
                idAllowed = false;
                continue;
            }
        }
        if (CompareItemNames(bareName, kListLocationName) == 0) {
            if (CObjectFileStream* objectStream = AsObjectFileStream(&stream))
                objectStream->GetReferenceTable().ReadTextList(value);
            continue;
        }
        if (forwardedLineMode) {
            stream.Seek(linePosition);
            return true;
        }
        ReadCustomProperties(name, value, &stream);
        PassHandledLine(stream, linePosition, lineEnd);
        idAllowed = false;
    }
}

namespace {

// The object that a file in the stream describes, or null; `created` sees it before its body.
CObject* ReadObjectFile(CObjectFileStream& stream, CObject** created)
{
    CStr line;
    if (!stream.ReadNonBlankLine(line)) return nullptr;
    const char* className = SkipWhitespace(line.GetCString());
    // An unknown class ends the program with a message that names no file: say which first.
    const CClassInfo* known = CClassRegistry::GetInstance().FindClass(className);
    if (known == nullptr || known->IsAbstract()) {
        if (RefuseBadReadData()) return nullptr;
        ReportRefusedFile(GetCurrentFileName().GetCString(), "it does not start with the name of an object class");
    }
    CObject* object = CClassRegistry::GetInstance().CreateObject(className, 0, static_cast<std::uint32_t>(-1));
    if (!object) return nullptr;
    if (created) *created = object;

    const bool read = object->LoadFromStream(stream);
    stream.Close();
    if (!read) {
        delete object;
        if (created) *created = nullptr;
        return nullptr;
    }
    return object;
}

}  // namespace

CObject* LoadObjectFromFile(const CStr& path, UINT openFlags, bool writeBack, CObject** created)
{
    const CFatalReadScope ownData;  // a file is the game's own, also when a peer's read opens it
    CObjectFileStream stream;
    if (!stream.Open(path.GetCString(), openFlags | kOpenRead | kOpenIntoMemory, true)) return nullptr;
    CCurrentFileNameScope fileName(path);
    CObject* object = ReadObjectFile(stream, created);
    if (object && writeBack) SaveObjectToFile(*object, path.GetCString(), 0);
    return object;
}

bool ReloadObjectFromFile(CObject& object, const CStr& path, UINT openFlags, bool writeBack)
{
    CObjectFileStream stream;
    if (!stream.Open(path.GetCString(), openFlags | kOpenRead | kOpenIntoMemory, true)) return false;
    CCurrentFileNameScope fileName(path);
    CStr line;
    if (!stream.ReadNonBlankLine(line)) return false;
    if (CClassRegistry::GetInstance().FindClass(SkipWhitespace(line.GetCString())) != object.GetClassInfo())
        return false;
    const bool read = object.LoadFromStream(stream);
    stream.Close();
    if (read && writeBack) SaveObjectToFile(object, path.GetCString(), 0);
    return read;
}

CObject* LoadObjectFromBuffer(CFileBuf& buffer, UINT openFlags, CObject** created)
{
    // A view of the caller's bytes that the stream may own and close without freeing them.
    auto* view = new CFileBuf(const_cast<std::uint8_t*>(buffer.GetData()), buffer.GetSize(), false);
    CObjectFileStream stream;
    stream.OpenOnBuffer(view, openFlags | kOpenRead, true);
    return ReadObjectFile(stream, created);
}

CObject* LoadPeerObjectFromBuffer(CFileBuf& buffer, const CClassInfo& required)
{
    const CRefusingReadScope refusing;
    std::unique_ptr<CObject> object(LoadObjectFromBuffer(buffer, 0, nullptr));
    if (refusing.HasRefused() || !object || !object->IsKindOf(&required)) return nullptr;
    return object.release();
}
