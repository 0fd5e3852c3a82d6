#pragma once
// CObject
//
// The root of every reflected class. It holds nothing of its own but a pointer to the object's
// dynamic values, and does, once for all classes, the work that the class descriptor and its
// properties make possible: resetting members to defaults, copying and comparing, describing,
// reading and writing the text, binary and network forms, resolving object references after a
// load, and visiting held objects. Subclasses override a few hooks (custom properties, load
// notifications, memory size, description); an override of a reading or resetting hook calls
// the base operation for what it does not handle itself.
//
// Dynamic values: a property registered as dynamic on a class (and thereby on its subclasses)
// may hold a value per object, in a small list that the object owns; "Comment" is such a
// property of every class. Objects without dynamic values pay one null pointer.
//
// Writing a reflected class: DECLARE_CLASS_INFO / IMPLEMENT_CLASS_INFO (ClassInfo.h); members
// get their C++ initial values in the class (default member initialisers), and the destructor
// calls DestroyOwnFields() so that what the properties own (held objects, arrays) is released.
//
// Contract: objects live in the pooled allocator (operator new/delete of the class); arrays of
// objects are made and deleted through the class descriptor. Reading never crashes on bad data:
// it answers false, skips, or reports through the fatal error box and the intercepted exit, as
// each operation says. Main thread only; the read hook is process-wide.

#include "rpg/core/memory/PooledAllocator.h"

#include <cstddef>
#include <cstdint>

class CClassInfo;
class CDynamicValueList;
class CDynamicPropertyList;
class CFileStream;
class CMessageBlock;
class CObject;
class CProperty;
class CStr;

// Sees every object of a graph (CObject::Visit).
class CObjectVisitor {
public:
    virtual void VisitObject(CObject& object) = 0;

protected:
    ~CObjectVisitor() = default;
};

// What an object's OnLoaded receives after a read in file mode: the place that holds the object.
// The object may hand it another object (or null) to take its own place there.
class CLoadContext {
public:
    virtual void        StoreObject(CObject* object) = 0;
    virtual CObject*    GetObject() const = 0;
    virtual CClassInfo* GetRequiredClass() const = 0;

protected:
    ~CLoadContext() = default;
};

class CObject : public CPooledObject {
public:
    using ReadHook = void (*)();

    CObject() = default;
    CObject(const CObject&) = delete;
    CObject& operator=(const CObject&) = delete;

    // ---- virtual operations ----
    // An object that refers to `sender` drops the reference on events such as "Leaving Scope",
    // "Delete" or "Dying".
    virtual void          Notify(CObject* sender, const char* eventName);
    virtual ~CObject();
    virtual CClassInfo*   GetClassInfo() const;
    virtual void          ResolveReferences();
    virtual void          Visit(CObjectVisitor& visitor);
    virtual void          WriteCustomProperties(CFileStream& stream) const;
    virtual bool          UsesIndentation() const;
    // A text line whose name matches no property: a dynamic value, an ignored name, or skipped
    // (fatal for classes that report unknown properties).
    virtual void          ReadCustomProperties(const char* name, const char* value, CFileStream* stream);
    virtual void          WriteCustomBinary(CFileStream& stream) const;
    virtual bool          ReadCustomBinary(CFileStream& stream);
    virtual void          WriteToMessage(CMessageBlock& message, const CObject* baseline) const;
    virtual void          ReadFromMessage(CMessageBlock& message);
    virtual void          PreLoad();
    // After a successful read; `context` is present when the stream was in file mode.
    virtual void          OnLoaded(CLoadContext* context);
    virtual void          ResetToDefaults();
    // Copies the properties of the nearest class that both objects share; resets the rest.
    virtual void          CopyPropertiesFrom(const CObject& source);
    virtual std::uint32_t GetMemorySize() const;
    // The short class name (without `word`, which may be null) and a blank, then the value texts
    // of the first two properties marked for the description, each followed by a blank.
    virtual void          GetDescription(CStr& out, const char* word) const;

    // ---- the descriptor ----
    static CClassInfo* GetStaticClassInfo();
    bool IsKindOf(const CClassInfo* classInfo) const;

    // ---- generic operations ----
    void     ConstructOwnFields();   // ConstructValue of the class's own properties (raw members)
    void     DestroyOwnFields();     // DestroyValue of the class's own properties
    CObject* CreateSameClass(std::uint32_t first, std::uint32_t second) const;
    CObject* Clone(std::uint32_t first, std::uint32_t second) const;  // null when not creatable
    bool     IsEqualTo(const CObject& other) const;
    void     SetPropertyFromText(const char* name, const char* value, CFileStream* stream);

    // ---- text form (TextObjectWriter.cpp, TextObjectReader.cpp) ----
    void WriteText(CFileStream& stream, bool withHeader) const;
    // The body of an object: an optional class line, "{", property lines, "}". In forwarded-line
    // mode the reader stops, before the line, at a line that belongs to the owner.
    bool ReadText(CFileStream& stream, bool forwardedLineMode);
    bool LoadFromStream(CFileStream& stream);
    bool LoadFromFile(const char* path, std::uint32_t openFlags);

    // ---- binary form (BinaryObjectForm.cpp) ----
    void WriteBinary(CFileStream& stream) const;
    bool ReadBinary(CFileStream& stream);

    // ---- the read hook: called at the start of every object body read (loading screens) ----
    static void     SetReadHook(ReadHook hook);
    static ReadHook GetReadHook();

    // ---- dynamic values ----
    CDynamicPropertyList& GetDynamicPropertyList() const;   // of the object's class
    void*  GetDynamicValue(const CProperty& property) const; // null when absent
    bool   HasDynamicValue(const CProperty& property) const { return GetDynamicValue(property) != nullptr; }
    void*  GetOrCreateDynamicValue(const CProperty& property);
    void*  CreateDynamicValue(const CProperty& property);   // null when one exists
    void*  CreateDynamicValueWithDefault(const CProperty& property);
    bool   RemoveDynamicValue(const CProperty& property);   // false when absent
    std::uint32_t GetDynamicValueCount() const;

    // Objects are freed through the pooled allocator with their dynamic size; an object freed
    // while a saved-game stream is being read is forgotten by that stream's reference table.
    static void* operator new(std::size_t size) { return CPooledObject::operator new(size); }
    static void* operator new(std::size_t, void* place) { return place; }
    static void  operator delete(void* block, std::size_t size);

    // Object bodies nested deeper than this (text or binary) fail to read, so that damaged data
    // cannot exhaust the stack.
    static constexpr int kMaxReadNesting = 256;

private:
    friend class CDynamicPropertiesProperty;

    // Counts the object bodies being read, one inside the other.
    class CReadNesting {
    public:
        CReadNesting();
        ~CReadNesting();
        CReadNesting(const CReadNesting&) = delete;
        CReadNesting& operator=(const CReadNesting&) = delete;
        bool IsTooDeep() const;
    };

    static void RegisterProperties(CClassInfo& classInfo);
    // Skips a body that may follow a line that nothing reads: an optional class-name line, then
    // "{" ... "}" with the braces balanced. Anything else is left for the reader.
    static void SkipBody(CFileStream& stream);

    CDynamicValueList* m_pDynamicValues = nullptr;  // owned
};
