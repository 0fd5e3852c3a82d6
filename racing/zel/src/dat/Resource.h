#pragma once
// Resource files (".rsc") and their name indexes (".rnt").
//
// A resource file is read whole into 64-byte aligned memory: word 1 is the entry count, then
// 8-byte entries {offset, four-character type} and one closing offset. Every entry whose type
// is 256 or more is handed to the handler registered for its type, which fixes it up in place;
// a type without a handler is fatal. A name index lists (name, type, entry number) sorted by
// name (without regard to case) and type; Find looks a base name up through every loaded index,
// newest first, and takes an entry only when the resource it names has the listed type (a
// mistyped entry is reported and found as nothing). Counts, offsets and names are checked against the file before use; a file that
// fails a check is reported and not loaded. Headers and indexes own their memory.
// Main thread only.

#include <cstdint>

struct datPageFile;

struct datResourceInfo {
    void*         address;    // borrowed: the resource, in the image
    std::uint32_t relative;   // its address relative to the current base
    std::uint32_t size;
    std::uint32_t reserved;
};

using datResourceHandler = void (*)(const datResourceInfo& resource);

class datResourceHeader {
public:
    static constexpr int kSlots = 64;

    // Registers the handler of a four-character type (first character in the lowest byte); a
    // type registered again keeps only its latest handler.
    static void RegisterHandler(std::uint32_t type, datResourceHandler handler);
    static void ClearHandlers();

    static datResourceHeader* Load(const char* name, int slot);
    // Schedules a page-in of the whole file; the resources are fixed up when it completes.
    static datResourceHeader* LoadPaged(const datPageFile* file, int slot, void* buffer);
    // Fixes up a whole file that the caller has read into its own 64-byte aligned memory, as
    // resource set `slot`; the header does not own the bytes. None when the file fails a check.
    static datResourceHeader* FromBytes(std::uint8_t* bytes, std::uint32_t size, int slot);
    static datResourceHeader* InSlot(int slot);
    // Names the header (or none) as resource set `slot`.
    static void               Bind(int slot, datResourceHeader* header);
    static void               Unload(int slot);

    // The resource of 1-based index (negative: from the end; 0: none) and the expected type.
    void* Translate(int index, std::uint32_t type) const;
    // The size in bytes of the resource of 1-based index (0 for none).
    std::uint32_t SizeOf(int index) const;
    // The four-character type of the resource of 1-based index (0 for none).
    std::uint32_t TypeOf(int index) const;
    // The 1-based index of the resource at an address; 0 when none starts there.
    int   IndexOf(const void* address) const;
    int   Count() const { return m_count; }
    bool  IsReady() const { return m_ready; }

    ~datResourceHeader();

private:
    datResourceHeader() = default;
    bool FixUp();
    static void OnPaged(void* buffer, void* user);

    std::uint8_t* m_bytes = nullptr;  // owned
    std::uint32_t m_size = 0;
    int           m_count = 0;
    int           m_slot = 0;
    bool          m_ownsBytes = true;
    bool          m_ready = false;
};

class datResourceIndex {
public:
    static datResourceIndex* Load(const char* name, datResourceHeader* header);
    void                     Unload();
    // The resource named `name` (its base name: no folders, nothing from the first ".") of
    // the type, through every loaded index; null when none has it. `size`, when given, receives
    // the resource's size in bytes.
    static void*       Find(const char* name, std::uint32_t type, std::uint32_t* size = nullptr);
    static const char* NameOf(const void* address, std::uint32_t* type);
    // Whether any name index is loaded, so that resources are looked up by name.
    static bool        AnyLoaded();

private:
    datResourceIndex() = default;
    ~datResourceIndex();
    const char* NameAt(int entry) const;

    std::uint8_t*      m_bytes = nullptr;  // owned
    std::uint32_t      m_size = 0;
    int                m_count = 0;
    datResourceHeader* m_header = nullptr;  // borrowed
    datResourceIndex*  m_next = nullptr;  // borrowed: the program-wide list
};

constexpr std::uint32_t datFourCC(char a, char b, char c, char d)
{
    return std::uint32_t(std::uint8_t(a)) | std::uint32_t(std::uint8_t(b)) << 8 | std::uint32_t(std::uint8_t(c)) << 16 |
           std::uint32_t(std::uint8_t(d)) << 24;
}
