#pragma once
// CMessageBlock
//
// The one buffer format of the game's network traffic. A message is a sequence of blocks; each
// block starts on a byte boundary with a reference to the block reader that reads it, followed
// by the reader's payload: little-endian byte-aligned values, zero-terminated strings, embedded
// files, bit fields packed least significant bit first, and references to entries of named lists
// in a compact per-stream form (a list's count and an entry's name cross the wire only on their
// first use on the stream; afterwards only index bits do).
//
// Contract:
// - One block per connection and direction; it is `Reset` between messages, which keeps its
//   storage, its reader list and its per-stream list tables. `ResetListTables` starts a stream
//   afresh (a new connection).
// - Reads never run past the data: byte-aligned reads answer false and change nothing, bit
//   reads give bits of 0xCF, strings read as empty. Counts, indexes and names that a peer sends
//   are checked before use; a reference that this side cannot resolve (a list count above 50000,
//   an unknown entry name, a block that names no reader or consumes nothing) is fatal through
//   `ReportBadMessage`: the error box and the process's exit with -1. While a block reads a
//   peer's message (`SetPeerInput`), such a reference throws `SMalformedMessage` instead, so that
//   the peer, not this process, is dropped; reads that run short of data are recorded then.
// - A reader may read blocks nested in its own payload (`ReadNestedBlock`), only of the readers
//   it names and at most kMaxBlockDepth deep; any other nested block is a reference this side
//   cannot use, so a peer's message can neither choose the nested reader nor exhaust the stack.
// - The buffer is the block's own (C heap); pointers handed out by `ReadBytes`, `ReadCString`
//   and `Reserve` stay valid until the block is written to, reset or destroyed.
// - Main thread only; the transport's threads never touch a block.

#include "rpg/core/arrays/VirtualArray.h"
#include "rpg/core/memory/PooledArray.h"
#include "rpg/core/shell/messages/GlobalHandlers.h"

#include "platform/win32/Win32Types.h"

#include <cstdint>
#include <vector>

class CGameConnection;
class CMessageBlock;
class CStr;

// A named reader of one kind of block. The least that a message block needs of it: its name
// (the key by which peers match readers), the side that reads it (bit 0: the server, for blocks
// that clients send; bit 1: the clients, for blocks that the server sends), and its operations.
class CBlockReader {
public:
    // Enters the program-wide reader registry; the destructor takes the reader out again, so
    // that a reader made for a while (a test's) leaves nothing behind.
    CBlockReader(const char* name, std::uint32_t kind);
    virtual ~CBlockReader();
    CBlockReader(const CBlockReader&) = delete;
    CBlockReader& operator=(const CBlockReader&) = delete;

    // Reads the block's payload; the block stands right after the reader reference.
    virtual void Read(CMessageBlock& block) = 0;
    // Called when a message block takes the reader into its reader list.
    virtual void OnRegistered() {}

    const char*   GetName() const { return m_pszName; }
    std::uint32_t GetKind() const { return m_nKind; }
    // The delivery mode of this reader's blocks (see CMessageBlock::BeginBlock).
    virtual std::uint32_t GetDeliveryMode() const { return 0; }

    // Starting a block of this reader in the blocks of the game's network players: in the block
    // to the server (player 0's client-to-server block; null without the game's callbacks); in
    // the block to one player (through the remote-call session, RemoteCall.h; null past the
    // players or without a session); in the block to every player; in the given player's block
    // to the player.
    CMessageBlock* BeginBlockToServer() const;
    CMessageBlock* BeginBlockToClient(std::uint32_t player) const;
    void           BeginBlockToAllClients() const;
    CMessageBlock& BeginBlockInRecord(CGameConnection& record) const;

    // Every reader that exists, in the order they were made.
    static const std::vector<CBlockReader*>& GetRegistry();

private:
    const char*   m_pszName;  // borrowed: static text
    std::uint32_t m_nKind;
};

// The block's reader array presented as a named list, so that readers are referred to on the
// wire like the entries of any other list.
class CBlockReaderList : public CVirtualArray {
public:
    explicit CBlockReaderList(const CMessageBlock& block) : m_Block(block) {}

    const char*   GetItemName(std::uint32_t index) const override;  // null past the end
    std::uint32_t GetCount() const override;

private:
    const CMessageBlock& m_Block;
};

// What one stream has carried of each named list: per list (by its network index) one slot per
// entry. On a write table a slot is -1 until the entry's name was sent, then 0; on a read table
// it is -1 until the name arrived, then the local index of the entry of that name. Drops every
// record when an item is added to any list, since entry counts change then.
class CStreamListIndexTable : public CGlobalKeyHandler {
public:
    CStreamListIndexTable() = default;
    ~CStreamListIndexTable() override;

    bool          HasCount(CVirtualArrayBase& list);
    void          SetCount(CVirtualArrayBase& list, std::uint32_t count);  // a new record, all -1
    std::uint32_t GetCount(CVirtualArrayBase& list);
    // The slot functions take an entry index below the record's count.
    bool          IsNameKnown(CVirtualArrayBase& list, std::uint32_t entry);
    void          SetNameSent(CVirtualArrayBase& list, std::uint32_t entry);
    // Looks the name up in the list; false when it has no such entry.
    bool          MapName(CVirtualArrayBase& list, std::uint32_t entry, const char* name);
    // The local index kept for the entry; 0 when its name never arrived or the list has no record.
    std::uint32_t GetLocalIndex(CVirtualArrayBase& list, std::uint32_t entry);
    void          Clear();

    bool HandleMessage(CMessage& message) override;

private:
    struct SRecord {
        const CVirtualArrayBase* m_pList;  // borrowed: lists live for the run
        std::uint32_t            m_nCount;
        std::int32_t*            m_pSlots;  // owned
    };

    // The list's record, or null when it has none (or the index now belongs to another list).
    SRecord* FindRecord(CVirtualArrayBase& list);
    static void DeleteRecord(SRecord* record);

    CPooledArray<SRecord*> m_Records;  // by network list index; null where no record is
};

class CMessageBlock {
public:
    static constexpr std::uint32_t kMaxListCount = 50000;  // larger received counts are malformed
    static constexpr std::uint8_t  kPastEndByte  = 0xCF;   // what a bit read finds past the data
    static constexpr std::uint32_t kMaxBlockDepth = 4;     // blocks being read inside one another

    CMessageBlock();
    ~CMessageBlock();
    CMessageBlock(const CMessageBlock&) = delete;
    CMessageBlock& operator=(const CMessageBlock&) = delete;

    // What `ReportBadMessage` throws while the block reads a peer's message.
    struct SMalformedMessage {};

    // ---- set-up and bookkeeping ----
    // Sorts the registry by name (byte-wise, as strcmp) and takes, in that order, every reader
    // whose kind holds all bits of the mask, calling its OnRegistered.
    void BuildReaderList(std::uint32_t kindMask, CBlockReader** registry, std::uint32_t registryCount);
    // The same over the program-wide registry.
    void BuildReaderList(std::uint32_t kindMask);
    void ResetListTables();
    // Forgets the data and the guaranteed flag; keeps storage, readers and list tables.
    int  Reset();
    void SkipToEnd();  // all data counts as read (after sending)
    // Marks the data as a peer's: unusable references throw, and short reads are recorded.
    void SetPeerInput(bool peer) { m_bPeerInput = peer; m_bShortRead = false; }
    // Whether a read since `SetPeerInput` wanted more data than there was.
    bool WasShortRead() const    { return m_bShortRead; }
    // While set, only blocks of that reader are read: a block of another ends the message (the
    // rest is dropped unread). Null: every reader.
    void SetReaderGate(const CBlockReader* only) { m_pGate = only; }

    std::uint32_t       GetSize() const        { return m_nSize; }
    std::uint32_t       GetTotalBytes() const  { return m_nBytesPassed + m_nSize; }
    // Starts the traffic count (the bytes passed through the block) again.
    void                ResetTrafficCount()    { m_nBytesPassed = 0; }
    const std::uint8_t* GetData() const        { return m_pBuffer; }
    bool                IsGuaranteed() const   { return m_bGuaranteed != 0; }
    bool                HasMoreData() const    { return m_nSize >= m_nReadPosition + 1; }
    std::uint32_t       GetReadPosition() const { return m_nReadPosition; }

    std::uint32_t         GetReaderCount() const                 { return m_Readers.GetCount(); }
    CBlockReader*         GetReader(std::uint32_t index) const   { return index < m_Readers.GetCount() ? m_Readers[index] : nullptr; }
    CBlockReaderList&     GetReaderList()                        { return *m_pReaderList; }
    const CBlockReader*   GetCurrentReader() const               { return m_pCurrentReader; }

    // ---- writing (a byte-aligned write abandons the free bits of a partly written byte) ----
    void          WriteU8(std::uint8_t value);
    void          WriteU16(std::uint16_t value);
    void          WriteU32(std::uint32_t value);
    void          WriteU64(std::uint32_t low, std::uint32_t high);
    void          WriteFloatPair(float first, float second);
    void          WriteRect(const RECT& rect);
    void          WriteBytes(const void* data, std::uint32_t count);
    void          AppendBytes(const void* data, std::uint32_t count);  // nothing for null or 0
    std::uint8_t* Reserve(std::uint32_t count);                        // the caller fills them
    void          PatchU32(std::uint32_t value, std::uint32_t offset);  // within what was written
    void          PatchU16(std::uint16_t value, std::uint32_t offset);
    void          WriteString(const CStr& text);
    void          WriteString(const char* text);                       // null: the empty string
    void          WriteBool(bool value);
    void          WriteBits(std::uint32_t value, std::uint32_t count); // the low `count` (0-32) bits
    // An entry of a named list in the stream's compact form; an index past the count is sent as
    // the last entry.
    void          WriteListIndex(std::uint32_t index, CVirtualArrayBase& list);
    // The same with the index cut to its low 8 bits, for fields a byte wide.
    void          WriteListIndex8(std::uint32_t index, CVirtualArrayBase& list) { WriteListIndex(index & 0xFFu, list); }
    // 32-bit size and the file's bytes; 32-bit 0 when the file cannot be opened.
    void          WriteEmbeddedFile(const char* path, UINT openFlags);
    // Starts a block of a reader of this block's reader list (nothing, and false, for another
    // reader). Delivery modes 0, 1 and 4 make the message guaranteed.
    bool          BeginBlock(const CBlockReader& reader, std::uint32_t deliveryMode);

    // ---- reading (a byte-aligned read skips the unread bits of a partly read byte) ----
    bool                ReadU8(std::uint8_t& value);
    bool                ReadU16(std::uint16_t& value);
    bool                ReadU32(std::uint32_t& value);
    bool                ReadU64(std::uint64_t& value);
    bool                ReadRect(RECT& rect);
    void                ReadFloatPair(float& first, float& second);  // unchanged when short or not finite
    const std::uint8_t* ReadBytes(std::uint32_t count);               // null when short
    void                Skip(std::uint32_t count);                    // nothing when short
    const char*         ReadCString();  // in place; "" (position kept) without a terminator
    bool                ReadString(CStr& text);
    void                ReadBool(bool& value);
    std::uint32_t       ReadBits(std::uint32_t count);
    // The local index of the entry that the sender referred to.
    std::uint32_t       ReadListIndex(CVirtualArrayBase& list);
    bool                ReadListIndex(CVirtualArrayBase& list, std::uint32_t& index);
    bool                ReadListIndex(CVirtualArrayBase& list, std::uint16_t& index);
    bool                ReadListIndex(CVirtualArrayBase& list, std::uint8_t& index);
    bool                ReadListIndex8(std::uint8_t& index, CVirtualArrayBase& list) { return ReadListIndex(list, index); }
    void                ReadEmbeddedFile(const char* path, UINT openFlags);
    // Reads one block: its reader reference, then the reader's payload.
    void                ReadBlock();
    // Reads one block inside the payload of the block being read, when `accepts` takes its
    // reader; another reader, or a block deeper than kMaxBlockDepth, is malformed.
    void                ReadNestedBlock(bool (*accepts)(const CBlockReader& reader));

    // ---- the truncated code of a value in 0..largest (largest + 1 values), also used for
    //      ranged integers: bit-length bits for a power-of-two count, else one bit fewer for
    //      the middle values ----
    void          WriteTruncated(std::uint32_t value, std::uint32_t largest);
    std::uint32_t ReadTruncated(std::uint32_t largest);

    // The fatal report of a received reference that this side cannot use.
    [[noreturn]] void ReportBadMessage(CVirtualArrayBase& list, const char* name);
    // A reader's refusal of a malformed payload: as a reference this side cannot use.
    [[noreturn]] void RejectMessage() { ReportBadMessage(*m_pReaderList, ""); }

private:
    std::uint8_t* Grow(std::uint32_t count);   // room for count more bytes at the end
    bool          HasBytes(std::uint32_t count)
    {
        const bool fits = count <= m_nSize - m_nReadPosition;
        m_bShortRead |= !fits;
        return fits;
    }
    std::uint8_t  NextBitByte();               // the next byte for bit reads, or 0xCF
    void          ReadBlockOf(bool (*accepts)(const CBlockReader& reader));  // null: any reader
    CStreamListIndexTable& WriteTables();
    CStreamListIndexTable& ReadTables();

    CPooledArray<CBlockReader*> m_Readers;
    CBlockReaderList*           m_pReaderList;  // owned
    std::uint8_t*               m_pBuffer        = nullptr;  // owned
    std::uint32_t               m_nCapacity      = 0;
    std::uint8_t                m_bGuaranteed    = 0;
    std::uint32_t               m_nReadPosition  = 0;
    std::uint32_t               m_nBitsLeft      = 0;  // unread high bits of m_nBitByte
    std::uint8_t                m_nBitByte       = 0;  // the byte that bit reads are consuming
    std::uint32_t               m_nSize          = 0;
    std::uint32_t               m_nFreeBits      = 0;  // free high bits of the last written byte
    std::uint32_t               m_nBytesPassed   = 0;
    CStreamListIndexTable*      m_pReadTables    = nullptr;  // owned
    CStreamListIndexTable*      m_pWriteTables   = nullptr;  // owned
    const CBlockReader*         m_pCurrentReader = nullptr;  // borrowed: readers live for the run
    bool                        m_bPeerInput     = false;
    bool                        m_bShortRead     = false;
    const CBlockReader*         m_pGate          = nullptr;
    std::uint32_t               m_nDepth         = 0;  // blocks being read now
};
