#pragma once
// CReferenceTable
//
// The object identifiers and references of one object stream. In saved-game mode every object
// written gets an identifier, references to objects are written as identifiers, and a list of
// the referred-to identifiers goes at the end of the stream; its location is written at the
// start of the first object and patched in place at the end. When reading, objects register
// under their identifiers, references are resolved at once or kept pending, and the finish step
// fills in every pending reference (null for an identifier that no object of the stream had).
// In file mode the table does nothing: nothing gets an identifier and references read as null.
//
// Identifiers are numbered per stream (1, 2, 3 ... in the order objects are first seen), so
// they are unique and fit 32 bits on any build; they are written as "0x%08X" in text.
//
// Contract: owned by its stream; Finish runs once. A field waiting for a pending reference holds
// null until Finish. Memory that is freed while a saved-game stream is being read is forgotten
// by every reading table (its pending fields and its registered objects), and member bytes that
// are moved take their pending fields along, so Finish never writes into freed memory: objects,
// dynamic value blocks and value arrays do this through ForgetBlock, and the raw move of
// properties (CProperty::CopyRawValue) through MoveBlock; kinds that free or move member storage
// by other means call them too. Counts read from a stream are checked against what remains.
// Main thread only.

#include "platform/win32/Win32Types.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class CClassInfo;
class CObject;
class CObjectFileStream;

class CReferenceTable {
public:
    enum class Format : std::uint32_t { Text = 0, Binary = 1, None = 2 };

    static constexpr std::uint32_t kTextListPlaceholder   = 0x00420042;
    static constexpr std::uint32_t kBinaryListPlaceholder = 42;
    static constexpr std::uint32_t kBinaryListMarker      = 0x12345678;

    CReferenceTable() = default;
    ~CReferenceTable();
    CReferenceTable(const CReferenceTable&) = delete;
    CReferenceTable& operator=(const CReferenceTable&) = delete;

    void   Begin(CObjectFileStream* stream, UINT openFlags, bool fileMode);
    void   Finish();
    bool   IsActive() const           { return m_bActive; }
    bool   IsFileMode() const         { return m_bFileMode; }
    bool   IsReading() const;
    Format GetFormat() const          { return m_format; }
    // False until the first object of the stream has written or read its list location.
    bool   HasListLocation() const    { return m_nListPosition != -1; }
    bool   HasReadList() const        { return m_bListRead; }

    // ---- writing ----
    std::uint32_t GetObjectId(const CObject* object);   // 0 for null; the same id every time
    void WriteTextListLocation();                       // the first text object's location line
    void WriteBinaryListPlaceholder();                  // the first binary object's location word
    void AddSavedObject(const CObject* object);
    void AddReferencedObject(const CObject* object);    // nothing in file mode or for null

    // ---- reading ----
    void ReadTextList(const char* valueText);           // the first list-location line only
    void ReadBinaryList();                              // the first binary object only
    void RegisterLoadedObject(std::uint32_t id, CObject* object);
    // Fills `*field` with the object registered under `id`, or null and a pending fix-up. An
    // object that is not of class `kind` (when given) reads as null: the field's owner may use it
    // as that class.
    void ResolveReference(std::uint32_t id, CObject** field, const CClassInfo* kind = nullptr);
    // The same for a field of another form (a checked reference): `store` puts the object, or
    // null, into the field, at once or at Finish. The field is forgotten and moved with its
    // memory like a pointer field.
    using StoreReference = void (*)(void* field, CObject* object);
    void ResolveReference(std::uint32_t id, void* field, StoreReference store, const CClassInfo* kind);

    // Drops what every reading table knows about the memory [block, block + size): pending
    // fields inside it and objects registered inside it.
    static void ForgetBlock(const void* block, std::size_t size);
    // Moves the pending fields inside [from, from + size) by the distance from `from` to `to`.
    static void MoveBlock(const void* from, std::size_t size, const void* to);

private:
    struct SPending {
        std::uint32_t     m_nId;
        void*             m_pField;  // borrowed: a field of a loaded object
        StoreReference    m_pStore;  // how the field takes the object
        const CClassInfo* m_pKind;   // borrowed: a class descriptor; null for any class
    };

    // The object registered under `id` when it is of class `kind` (any when null), else null.
    CObject* LoadedObject(std::uint32_t id, const CClassInfo* kind) const;

    void WriteTextList();
    void WriteBinaryList();
    void ResolvePending();
    void Forget(std::uintptr_t begin, std::uintptr_t end);
    void Move(std::uintptr_t begin, std::uintptr_t end, std::uintptr_t to);
    void SetWatched(bool watched);

    bool               m_bActive      = false;
    int                m_nListPosition = -1;
    bool               m_bListRead    = false;
    Format             m_format       = Format::None;
    UINT               m_nOpenFlags   = 0;
    CObjectFileStream* m_pStream      = nullptr;  // borrowed
    bool               m_bFileMode    = true;
    bool               m_bWatched     = false;

    // Reading: id -> object (the first registration wins), object address -> id, pending
    // fields by address, and the ids of the stream's reference list.
    std::unordered_map<std::uint32_t, CObject*> m_LoadedObjects;
    std::multimap<std::uintptr_t, std::uint32_t> m_LoadedAddresses;
    std::map<std::uintptr_t, SPending>          m_Pending;
    std::unordered_set<std::uint32_t>           m_ListedIds;

    // Writing: object -> id, referenced objects in order of first reference, saved objects.
    std::unordered_map<const CObject*, std::uint32_t> m_Ids;
    std::vector<const CObject*>                       m_Referenced;
    std::unordered_set<const CObject*>                m_ReferencedSet;
    std::unordered_set<const CObject*>                m_Saved;
};
