#pragma once
// vlResourceLoader: the game's one way to read a resource file (name.rsc) into memory that the
// caller provides and fix it up as one of the engine's resource sets. The loader keeps no
// state; the single object exists so that callers reach it through GetInstance.
//
// vlResourceBlock: what a layer keeps of a resource file it loads whole: the aligned buffer,
// the fixed-up header over it and, while the layer wants names looked up, the name index
// (name.rnt) over that header. Main thread only.

#include <cstdint>

class datResourceHeader;
class datResourceIndex;

class vlResourceLoader {
public:
    static void              Create();
    static void              Destroy();
    static vlResourceLoader* GetInstance();

    // Reads name.rsc whole into `buffer` of `capacity` bytes (64-byte aligned) and fixes it up
    // as resource set `slot`; the slot then names again whatever it named before. Answers the
    // header over the buffer (the caller deletes it before freeing the buffer), or none after a
    // report when the file is missing, larger than the buffer, or damaged.
    datResourceHeader* Load(void* buffer, std::uint32_t capacity, const char* name, int slot);
    // Only reads name.rsc whole into `buffer`, for a caller that checks the bytes before they
    // are fixed up: the size read, or 0 after the same reports as Load.
    std::uint32_t      Read(void* buffer, std::uint32_t capacity, const char* name);
    // The size of name.rsc; 0 when it cannot be opened.
    static std::uint32_t FileSize(const char* name);
};

class vlResourceBlock {
public:
    ~vlResourceBlock() { Free(); }

    // Loads the header of that name as resource set `slot` into a buffer of the file's size,
    // and the name index of `indexName` over it when one is named; false (nothing kept) when
    // the header did not load.
    bool Load(const char* name, int slot, const char* indexName);
    // Reads the file of that name again into the existing buffer; false when it did not fit.
    bool Reload(const char* name, int slot);
    void UnloadIndex();
    // Drops the index, the header and the buffer.
    void Free();

    bool               IsLoaded() const { return m_header != nullptr; }
    bool               HasIndex() const { return m_index != nullptr; }
    datResourceHeader* Header() const { return m_header; }

private:
    void*              m_buffer = nullptr;  // owned
    std::uint32_t      m_capacity = 0;
    datResourceHeader* m_header = nullptr;  // owned
    datResourceIndex*  m_index = nullptr;  // owned
};
