/*
 * Packs and unpacks the blocks of a network message in one growing byte buffer. Writes append at
 * m_nSize, reads advance m_nReadPosition, and each direction keeps its own count of bits left in a
 * partly used byte. List references go through one index table per direction, so sender and
 * receiver must make matching calls in the same order from the same starting state. BeginBlock
 * writes the reference that ReadBlockOf later resolves to a reader, which then takes its payload
 * through the read methods. A reference that cannot be resolved ends in ReportBadMessage, which
 * throws or ends the process.
 */
#include "rpg/session/net/messages/MessageBlock.h"

#include "platform/win32/system/processes/Process.h"
#include "rpg/core/files/CurrentFileName.h"
#include "rpg/core/files/devices/FileStream.h"
#include "rpg/core/maths/MathTables.h"
#include "rpg/core/shell/system/HostServices.h"
#include "rpg/core/text/Str.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// The test for 32 is needed because shifting a 32-bit value by its full width is undefined. A
// count of 0 gives 0, and a count of 3 gives 7.
constexpr std::uint32_t kLowBits(std::uint32_t count) { return count >= 32 ? 0xFFFFFFFFu : (1u << count) - 1; }

// Reading a name from the wire: printable text of at least two characters looks like the name
// of a reader that this side lacks; anything else is a damaged message.
bool LooksLikeReaderName(const char* name)
{
    if (!name || std::strlen(name) < 2)
        return false;
    for (const char* c = name; *c; ++c)
        if (static_cast<unsigned char>(*c) < 32 || static_cast<unsigned char>(*c) > 126)
            return false;
    return true;
}

}  // namespace

// ---- CBlockReaderList -----------------------------------------------------------------------------

const char* CBlockReaderList::GetItemName(std::uint32_t index) const
{
    const CBlockReader* reader = m_Block.GetReader(index);
    return reader ? reader->GetName() : nullptr;
}

std::uint32_t CBlockReaderList::GetCount() const { return m_Block.GetReaderCount(); }

// ---- CStreamListIndexTable ------------------------------------------------------------------------

CStreamListIndexTable::~CStreamListIndexTable() { Clear(); }

void CStreamListIndexTable::DeleteRecord(SRecord* record)
{
    if (!record)
        return;
    delete[] record->m_pSlots;
    delete record;
}

CStreamListIndexTable::SRecord* CStreamListIndexTable::FindRecord(CVirtualArrayBase& list)
{
    const std::uint32_t at = list.GetNetworkIndex();
    if (at >= m_Records.GetCount())
        return nullptr;
    SRecord* record = m_Records[at];
    // A destroyed list gives its network index back; a record kept for it is not this list's.
    return record && record->m_pList == &list ? record : nullptr;
}

// True also for a record of zero entries, which GetCount cannot tell from a missing record. The
// list index functions therefore ask here whether the count has crossed the stream yet.
bool CStreamListIndexTable::HasCount(CVirtualArrayBase& list) { return FindRecord(list) != nullptr; }

void CStreamListIndexTable::SetCount(CVirtualArrayBase& list, std::uint32_t count)
{
    const std::uint32_t at = list.GetNetworkIndex();
    // Fills the gap up to this network index with nulls: index 5 on an empty table appends six
    // entries.
    while (m_Records.GetCount() <= at)
        m_Records.Append(nullptr);
    // The old record may be this list's or that of an earlier holder of the index. Either way,
    // what it knew of names goes with it.
    DeleteRecord(m_Records[at]);
    SRecord* record = new SRecord{&list, count, new std::int32_t[count ? count : 1]};
    std::fill(record->m_pSlots, record->m_pSlots + count, -1);
    m_Records[at] = record;
}

std::uint32_t CStreamListIndexTable::GetCount(CVirtualArrayBase& list)
{
    const SRecord* record = FindRecord(list);
    return record ? record->m_nCount : 0;
}

bool CStreamListIndexTable::IsNameKnown(CVirtualArrayBase& list, std::uint32_t entry)
{
    const SRecord* record = FindRecord(list);
    // Anything but -1 counts as known, so the 0 that SetNameSent stores and a real local index of
    // 0 both pass.
    return record && entry < record->m_nCount && record->m_pSlots[entry] != -1;
}

void CStreamListIndexTable::SetNameSent(CVirtualArrayBase& list, std::uint32_t entry)
{
    SRecord* record = FindRecord(list);
    if (record && entry < record->m_nCount)
        record->m_pSlots[entry] = 0;
}

bool CStreamListIndexTable::MapName(CVirtualArrayBase& list, std::uint32_t entry, const char* name)
{
    SRecord* record = FindRecord(list);
    if (!record || entry >= record->m_nCount)
        return false;
    // The sender's index is a good first guess: peers usually hold the same lists.
    const std::uint32_t local = list.FindIndexByName(name, entry);
    // The slot stays at -1 on failure, and ReadListIndex then treats the name as a bad reference.
    if (local == kNoIndex)
        return false;
    record->m_pSlots[entry] = static_cast<std::int32_t>(local);
    return true;
}

std::uint32_t CStreamListIndexTable::GetLocalIndex(CVirtualArrayBase& list, std::uint32_t entry)
{
    const SRecord* record = FindRecord(list);
    if (!record || entry >= record->m_nCount || record->m_pSlots[entry] == -1)
        return 0;
    return static_cast<std::uint32_t>(record->m_pSlots[entry]);
}

void CStreamListIndexTable::Clear()
{
    for (std::uint32_t i = m_Records.GetCount(); i-- > 0;)
        DeleteRecord(m_Records[i]);
    m_Records.Clear();
}

bool CStreamListIndexTable::HandleMessage(CMessage& message)
{
    if (message.m_nTypeId == g_nItemAddedToVirtualArrayMessage)
        Clear();
    return false;
}

// ---- CMessageBlock: set-up and bookkeeping ---------------------------------------------------------

CMessageBlock::CMessageBlock() : m_pReaderList(new CBlockReaderList(*this)) {}

CMessageBlock::~CMessageBlock()
{
    delete m_pReaderList;
    delete m_pReadTables;
    delete m_pWriteTables;
    std::free(m_pBuffer);
}

void CMessageBlock::BuildReaderList(std::uint32_t kindMask, CBlockReader** registry, std::uint32_t registryCount)
{
    // Sorts the caller's array in place. Peers with the same readers get the same order, so the
    // sender's index is then also the right first guess when a reader's name is looked up.
    std::sort(registry, registry + registryCount, [](const CBlockReader* a, const CBlockReader* b) {
        return std::strcmp(a->GetName(), b->GetName()) < 0;
    });
    for (std::uint32_t i = 0; i < registryCount; ++i) {
        // A reader must hold every bit of the mask: kind 3 passes masks 1, 2 and 3, while kind 1
        // fails mask 3. Readers are appended to those already in the list, so a second call adds
        // to the first.
        if ((registry[i]->GetKind() & kindMask) != kindMask)
            continue;
        m_Readers.Append(registry[i]);
        registry[i]->OnRegistered();
    }
}

void CMessageBlock::ResetListTables()
{
    // Both ends of a stream must start afresh at the same point. If one side alone forgot its
    // records, it would send or expect a count where the other has index bits, and everything
    // after that would be misread.
    WriteTables().Clear();
    ReadTables().Clear();
}

CStreamListIndexTable& CMessageBlock::WriteTables()
{
    if (!m_pWriteTables)
        m_pWriteTables = new CStreamListIndexTable;
    return *m_pWriteTables;
}

CStreamListIndexTable& CMessageBlock::ReadTables()
{
    if (!m_pReadTables)
        m_pReadTables = new CStreamListIndexTable;
    return *m_pReadTables;
}

int CMessageBlock::Reset()
{
    // Counts the bytes up to the read position, not the size. A sent message therefore needs
    // SkipToEnd before this call to enter the traffic count in full. The short-read flag is left
    // alone; SetPeerInput clears it.
    m_nBytesPassed += m_nReadPosition;
    m_nSize = m_nFreeBits = m_nReadPosition = m_nBitsLeft = 0;
    m_bGuaranteed = 0;
    return 0;
}

void CMessageBlock::SkipToEnd()
{
    m_nReadPosition = m_nSize;
    m_nBitsLeft = 0;
}

// ---- writing ------------------------------------------------------------------------------------------

std::uint8_t* CMessageBlock::Grow(std::uint32_t count)
{
    // The size is at most the capacity, so this subtraction cannot wrap, whereas adding count to
    // the size could.
    if (count > m_nCapacity - m_nSize) {
        const std::uint64_t needed = std::uint64_t(m_nSize) + count;
        if (needed > 0xFFFFFFFFu)
            throw std::bad_alloc();
        // Doubling keeps repeated small writes cheap. With capacity 8, size 6 and count 5, the 11
        // bytes needed fit in the doubled 16; a count of 20 would give exactly 26.
        const std::uint32_t capacity = static_cast<std::uint32_t>(std::max<std::uint64_t>(2ull * m_nCapacity, needed));
        auto* buffer = static_cast<std::uint8_t*>(std::malloc(capacity));
        if (!buffer)
            throw std::bad_alloc();
        // The old buffer is released only after the new one exists and holds the data, so a failed
        // allocation leaves the contents and size as they were.
        if (m_nSize)
            std::memcpy(buffer, m_pBuffer, m_nSize);
        std::free(m_pBuffer);
        m_pBuffer = buffer;
        m_nCapacity = capacity;
    }
    std::uint8_t* place = m_pBuffer + m_nSize;
    m_nSize += count;
    return place;
}

std::uint8_t* CMessageBlock::Reserve(std::uint32_t count)
{
    // Ends the partly written byte, so that later bit writes start in a new byte instead of
    // changing the one reserved here.
    m_nFreeBits = 0;
    return Grow(count);
}

void CMessageBlock::WriteBytes(const void* data, std::uint32_t count)
{
    // The source must not lie in this block's own buffer, since making room may free that buffer
    // before the copy. A count of 0 copies nothing but still ends a partly written byte.
    std::uint8_t* place = Reserve(count);
    if (count)
        std::memcpy(place, data, count);
}

void CMessageBlock::AppendBytes(const void* data, std::uint32_t count)
{
    // Unlike WriteBytes with a count of 0, an empty call here leaves the free bits usable, so the
    // next bit write continues in the same byte.
    if (data && count)
        WriteBytes(data, count);
}

void CMessageBlock::WriteU8(std::uint8_t value) { *Reserve(1) = value; }

void CMessageBlock::WriteU16(std::uint16_t value)
{
    std::uint8_t* place = Reserve(2);
    place[0] = static_cast<std::uint8_t>(value);
    place[1] = static_cast<std::uint8_t>(value >> 8);
}

void CMessageBlock::WriteU32(std::uint32_t value)
{
    std::uint8_t* place = Reserve(4);
    // Shifting fixes the byte order whatever the processor's own: 0x12345678 goes out as 78 56 34
    // 12.
    for (int i = 0; i < 4; ++i)
        place[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

void CMessageBlock::WriteU64(std::uint32_t low, std::uint32_t high)
{
    WriteU32(low);
    WriteU32(high);
}

void CMessageBlock::WriteFloatPair(float first, float second)
{
    WriteU32(std::bit_cast<std::uint32_t>(first));
    WriteU32(std::bit_cast<std::uint32_t>(second));
}

void CMessageBlock::WriteRect(const RECT& rect)
{
    WriteU32(static_cast<std::uint32_t>(rect.left));
    WriteU32(static_cast<std::uint32_t>(rect.top));
    WriteU32(static_cast<std::uint32_t>(rect.right));
    WriteU32(static_cast<std::uint32_t>(rect.bottom));
}

void CMessageBlock::PatchU32(std::uint32_t value, std::uint32_t offset)
{
    // Testing in two steps avoids computing offset + 4, which could wrap. Callers keep an offset
    // instead of a pointer because the buffer can move as it grows.
    if (offset > m_nSize || m_nSize - offset < 4)
        return;
    for (int i = 0; i < 4; ++i)
        m_pBuffer[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

void CMessageBlock::PatchU16(std::uint16_t value, std::uint32_t offset)
{
    if (offset > m_nSize || m_nSize - offset < 2)
        return;
    m_pBuffer[offset] = static_cast<std::uint8_t>(value);
    m_pBuffer[offset + 1] = static_cast<std::uint8_t>(value >> 8);
}

void CMessageBlock::WriteString(const char* text)
{
    if (!text)
        text = "";
    // The terminator is part of the count, because ReadCString finds the end of the text by it. An
    // empty string takes one byte.
    WriteBytes(text, static_cast<std::uint32_t>(std::strlen(text) + 1));
}

void CMessageBlock::WriteString(const CStr& text) { WriteString(text.GetCString()); }

void CMessageBlock::WriteBool(bool value) { WriteBits(value ? 1 : 0, 1); }

void CMessageBlock::WriteBits(std::uint32_t value, std::uint32_t count)
{
    if (count > 32)
        count = 32;
    std::uint64_t bits = value & kLowBits(count);
    // Fills the high bits of the last byte first. With 5 bits free and 10 to write, the low 5 are
    // shifted up by 3 into that byte and the other 5 go to a new one.
    if (m_nFreeBits > 0 && count > 0) {
        const std::uint32_t taken = std::min(m_nFreeBits, count);
        m_pBuffer[m_nSize - 1] |= static_cast<std::uint8_t>((bits & kLowBits(taken)) << (8 - m_nFreeBits));
        bits >>= taken;
        count -= taken;
        m_nFreeBits -= taken;
    }
    for (; count >= 8; count -= 8, bits >>= 8)
        *Reserve(1) = static_cast<std::uint8_t>(bits);
    // The earlier mask leaves the unused high bits of this byte zero, which the OR of the next bit
    // write relies on.
    if (count > 0) {
        *Reserve(1) = static_cast<std::uint8_t>(bits);
        // Must follow Reserve, which sets the free bits to 0.
        m_nFreeBits = 8 - count;
    }
}

void CMessageBlock::WriteTruncated(std::uint32_t value, std::uint32_t largest)
{
    if (largest == 0)
        return;
    const std::uint32_t bits = static_cast<std::uint32_t>(BitLength(largest));
    // With a power-of-two number of values every code has the same length: largest 7 takes 3 bits.
    if (largest == kLowBits(bits)) {
        WriteBits(value, bits);
        return;
    }
    // With largest 5, half is 3. Values 2 and 3 take two bits; 0, 1, 4 and 5 take a third, because
    // 0 and 4 share their low bits, as do 1 and 5. The value must not exceed largest: 7 would go
    // out as 3.
    const std::uint32_t half = kLowBits(bits - 1);  // the largest value of one bit fewer
    const std::uint32_t low = value & half;
    WriteBits(low, bits - 1);
    if (low < largest - half)
        WriteBits(value > half ? 1 : 0, 1);
}

void CMessageBlock::WriteListIndex(std::uint32_t index, CVirtualArrayBase& list)
{
    CStreamListIndexTable& table = WriteTables();
    // The first reference to a list on this stream carries its count. The message is marked
    // guaranteed because the count is not repeated, and without it the receiver could not tell how
    // many index bits to read.
    if (!table.HasCount(list)) {
        const std::uint32_t count = list.GetCount();
        WriteU32(count);
        table.SetCount(list, count);
        m_bGuaranteed = 1;
    }
    // Takes the count that was sent, not the list's present one, so that both ends use the same
    // number of index bits. A list of six entries takes two or three bits; a list of one takes
    // none.
    const std::uint32_t count = table.GetCount(list);
    if (count == 0)
        return;  // no entry to refer to: the reader takes 0 without reading more
    if (index >= count)
        index = count - 1;
    WriteTruncated(index, count - 1);
    // The name follows the index bits, the order in which ReadListIndex expects them. It starts on
    // a new byte and is sent once, so this message must be guaranteed too.
    if (!table.IsNameKnown(list, index)) {
        WriteString(list.GetItemName(index));
        table.SetNameSent(list, index);
        m_bGuaranteed = 1;
    }
}

void CMessageBlock::WriteEmbeddedFile(const char* path, UINT openFlags)
{
    CFileStream file;
    // An empty file also goes out as size 0, so the receiver cannot tell it from one that failed
    // to open.
    if (!file.Open(path, openFlags | kOpenRead)) {
        WriteU32(0);
        return;
    }
    const int size = std::max(file.GetSize(), 0);
    WriteU32(static_cast<std::uint32_t>(size));
    std::uint8_t* place = Reserve(static_cast<std::uint32_t>(size));
    // The size is already in the message, so a shorter read must still fill the reserved space:
    // 100 bytes announced and 60 read leave 40 zeros.
    const int read = std::max(file.Read(place, size), 0);
    std::memset(place + read, 0, static_cast<std::size_t>(size - read));  // never send stale heap bytes
    file.Close();
}

bool CMessageBlock::BeginBlock(const CBlockReader& reader, std::uint32_t deliveryMode)
{
    // The flag is only raised here and stays until Reset, so one such block makes the whole
    // message guaranteed. It is raised even when the reader turns out not to be in the list.
    if (deliveryMode == 0 || deliveryMode == 1 || deliveryMode == 4)
        m_bGuaranteed = 1;
    for (std::uint32_t i = 0; i < m_Readers.GetCount(); ++i) {
        if (m_Readers[i] == &reader) {
            // A repeated reference is nothing but bits and would otherwise continue in the
            // previous block's last byte, while ReadBlockOf starts on a new one.
            m_nFreeBits = 0;
            WriteListIndex(i, *m_pReaderList);
            return true;
        }
    }
    return false;
}

// ---- reading ------------------------------------------------------------------------------------------

bool CMessageBlock::ReadU8(std::uint8_t& value)
{
    // Unread bits are dropped even if the read then fails, matching the writer, whose byte-aligned
    // writes end a partly written byte.
    m_nBitsLeft = 0;
    if (!HasBytes(1))
        return false;
    value = m_pBuffer[m_nReadPosition++];
    return true;
}

bool CMessageBlock::ReadU16(std::uint16_t& value)
{
    m_nBitsLeft = 0;
    if (!HasBytes(2))
        return false;
    const std::uint8_t* at = m_pBuffer + m_nReadPosition;
    value = static_cast<std::uint16_t>(at[0] | (at[1] << 8));
    m_nReadPosition += 2;
    return true;
}

bool CMessageBlock::ReadU32(std::uint32_t& value)
{
    m_nBitsLeft = 0;
    if (!HasBytes(4))
        return false;
    const std::uint8_t* at = m_pBuffer + m_nReadPosition;
    value = std::uint32_t(at[0]) | std::uint32_t(at[1]) << 8 | std::uint32_t(at[2]) << 16 | std::uint32_t(at[3]) << 24;
    m_nReadPosition += 4;
    return true;
}

bool CMessageBlock::ReadU64(std::uint64_t& value)
{
    m_nBitsLeft = 0;
    // Checks all eight bytes at once, so a value cut in the middle leaves the position and the
    // result untouched instead of consuming its first half.
    if (!HasBytes(8))
        return false;
    std::uint32_t low = 0, high = 0;
    ReadU32(low);
    ReadU32(high);
    value = std::uint64_t(high) << 32 | low;
    return true;
}

bool CMessageBlock::ReadRect(RECT& rect)
{
    m_nBitsLeft = 0;
    if (!HasBytes(16))
        return false;
    std::uint32_t values[4];
    for (std::uint32_t& v : values)
        ReadU32(v);
    rect = RECT{static_cast<LONG>(values[0]), static_cast<LONG>(values[1]), static_cast<LONG>(values[2]),
                static_cast<LONG>(values[3])};
    return true;
}

void CMessageBlock::ReadFloatPair(float& first, float& second)
{
    m_nBitsLeft = 0;
    if (!HasBytes(8))
        return;
    std::uint32_t a = 0, b = 0;
    ReadU32(a);
    ReadU32(b);
    // A peer's NaN or infinity is no position: the values stay as they were.
    const float x = std::bit_cast<float>(a), y = std::bit_cast<float>(b);
    // The eight bytes are already consumed here, so the fields after a refused pair are still read
    // from the right place.
    if (!std::isfinite(x) || !std::isfinite(y))
        return;
    first = x;
    second = y;
}

const std::uint8_t* CMessageBlock::ReadBytes(std::uint32_t count)
{
    m_nBitsLeft = 0;
    if (!HasBytes(count))
        return nullptr;
    const std::uint8_t* at = m_pBuffer + m_nReadPosition;
    m_nReadPosition += count;
    return at;
}

void CMessageBlock::Skip(std::uint32_t count) { ReadBytes(count); }

const char* CMessageBlock::ReadCString()
{
    m_nBitsLeft = 0;
    // The search for the terminator is limited to the bytes left, so unterminated text cannot lead
    // it past the data.
    const std::uint32_t left = m_nSize - m_nReadPosition;
    const char* at = reinterpret_cast<const char*>(m_pBuffer) + m_nReadPosition;
    const void* end = left ? std::memchr(at, 0, left) : nullptr;
    if (!end) {
        m_bShortRead = true;
        return "";
    }
    m_nReadPosition += static_cast<std::uint32_t>(static_cast<const char*>(end) - at) + 1;
    return at;
}

bool CMessageBlock::ReadString(CStr& text)
{
    // True even for a cut-off string, which reads as empty; WasShortRead tells the difference.
    text = ReadCString();
    return true;
}

void CMessageBlock::ReadBool(bool& value) { value = ReadBits(1) != 0; }

std::uint8_t CMessageBlock::NextBitByte()
{
    // The position stops at the size. HasBytes and ReadCString subtract it from the size and rely
    // on it not being larger.
    if (m_nReadPosition < m_nSize)
        return m_pBuffer[m_nReadPosition++];
    m_bShortRead = true;
    return kPastEndByte;
}

std::uint32_t CMessageBlock::ReadBits(std::uint32_t count)
{
    if (count > 32)
        count = 32;
    std::uint64_t result = 0;
    std::uint32_t got = 0;
    // Mirrors WriteBits: with 5 bits left and 10 wanted, the kept byte shifted down by 3 gives the
    // low 5, and the next byte gives the other 5 and leaves 3.
    if (m_nBitsLeft > 0 && count > 0) {
        const std::uint32_t taken = std::min(m_nBitsLeft, count);
        result = (m_nBitByte >> (8 - m_nBitsLeft)) & kLowBits(taken);
        got = taken;
        m_nBitsLeft -= taken;
    }
    for (; count - got >= 8; got += 8)
        result |= std::uint64_t(NextBitByte()) << got;
    if (count > got) {
        const std::uint32_t rest = count - got;
        m_nBitByte = NextBitByte();
        result |= std::uint64_t(m_nBitByte & kLowBits(rest)) << got;
        m_nBitsLeft = 8 - rest;
    }
    return static_cast<std::uint32_t>(result);
}

std::uint32_t CMessageBlock::ReadTruncated(std::uint32_t largest)
{
    if (largest == 0)
        return 0;
    const std::uint32_t bits = static_cast<std::uint32_t>(BitLength(largest));
    if (largest == kLowBits(bits))
        return ReadBits(bits);
    const std::uint32_t half = kLowBits(bits - 1);
    const std::uint32_t low = ReadBits(bits - 1);
    // Undoes WriteTruncated. With largest 5, low bits of 2 or 3 are complete; for 0 or 1 a further
    // bit decides whether to add 4. The result cannot exceed largest, so ReadListIndex can use it
    // as a slot index.
    if (low >= largest - half)
        return low;
    return ReadBits(1) ? low + half + 1 : low;
}

std::uint32_t CMessageBlock::ReadListIndex(CVirtualArrayBase& list)
{
    CStreamListIndexTable& table = ReadTables();
    if (!table.HasCount(list)) {
        std::uint32_t count = 0;
        if (!ReadU32(count))
            return 0;  // a cut-off message: keep no record, so the stream state stays sound
        // Checked before SetCount allocates four bytes per entry, which limits a received count to
        // 200,000 bytes of slots. Exactly 50000 is still accepted.
        if (count > kMaxListCount)
            ReportBadMessage(list, "");
        table.SetCount(list, count);
    }
    const std::uint32_t count = table.GetCount(list);
    if (count == 0)
        return 0;
    // Bits from past the data would name an entry (0xCF's) that the sender never referred to.
    const bool shortBefore = m_bShortRead;
    // The flag is cleared so that it shows whether this one read ran short; the earlier state is
    // merged back afterwards, so WasShortRead loses nothing.
    m_bShortRead = false;
    const std::uint32_t entry = ReadTruncated(count - 1);
    const bool cut = m_bShortRead;
    m_bShortRead |= shortBefore;
    // Returns before a name is read or mapped, so the table is unchanged. The caller gets 0, which
    // is also a valid index.
    if (cut)
        return 0;
    // First use of the entry: the name ties the sender's index to a local one. If entry 4 is found
    // locally at 7, later references to 4 give 7 without a name.
    if (!table.IsNameKnown(list, entry)) {
        const char* name = ReadCString();
        if (!table.MapName(list, entry, name))
            ReportBadMessage(list, name);
    }
    return table.GetLocalIndex(list, entry);
}

bool CMessageBlock::ReadListIndex(CVirtualArrayBase& list, std::uint32_t& index)
{
    index = ReadListIndex(list);
    return true;
}

bool CMessageBlock::ReadListIndex(CVirtualArrayBase& list, std::uint16_t& index)
{
    // Keeps the low 16 bits of the local index, so this form suits lists whose indexes fit in
    // them.
    index = static_cast<std::uint16_t>(ReadListIndex(list));
    return true;
}

bool CMessageBlock::ReadListIndex(CVirtualArrayBase& list, std::uint8_t& index)
{
    // Keeps the low 8 bits: a local index of 300 would come out as 44, so this form suits lists of
    // at most 256 entries.
    index = static_cast<std::uint8_t>(ReadListIndex(list));
    return true;
}

void CMessageBlock::ReadEmbeddedFile(const char* path, UINT openFlags)
{
    std::uint32_t size = 0;
    if (!ReadU32(size) || size == 0)
        return;
    const std::uint8_t* bytes = ReadBytes(size);  // null when the message is short
    CFileStream file;
    // The file's bytes were consumed above, so a failed open still leaves the read position at the
    // next field.
    if (!file.Open(path, openFlags | kOpenCreate | kOpenWrite))
        return;
    if (bytes)
        file.Write(bytes, static_cast<int>(size));
    file.Close();
}

void CMessageBlock::ReadBlock() { ReadBlockOf(nullptr); }

void CMessageBlock::ReadNestedBlock(bool (*accepts)(const CBlockReader& reader)) { ReadBlockOf(accepts); }

void CMessageBlock::ReadBlockOf(bool (*accepts)(const CBlockReader& reader))
{
    m_nBitsLeft = 0;
    // Taken before the reference, so the check after the read covers reference and payload
    // together. With a single reader in the list, a repeated reference takes no bits at all.
    const std::uint32_t start = m_nReadPosition;
    const std::uint32_t index = ReadListIndex(*m_pReaderList);
    CBlockReader* reader = GetReader(index);
    // Set before the checks so that a report can name the reader being refused.
    m_pCurrentReader = reader;
    // The depth is tested before this block is counted, so four blocks may be open at once and a
    // fifth is refused.
    if (!reader || (accepts && !accepts(*reader)) || m_nDepth >= kMaxBlockDepth)
        ReportBadMessage(*m_pReaderList, "");
    // The gate comes after the reference is read, so a count or name it carried is kept in the
    // table. Blocks hold no length, so one cannot be skipped alone and the rest of the message
    // goes with it.
    if (m_pGate && reader != m_pGate) {
        SkipToEnd();
        return;
    }
    // Back one level however the read ends (a peer's malformed block throws).
    struct SDepthScope {
        std::uint32_t& depth;
        explicit SDepthScope(std::uint32_t& counter) : depth(counter) { ++depth; }
        ~SDepthScope() { --depth; }
    } scope(m_nDepth);
    reader->Read(*this);
    // A block that consumed nothing can never let the message end: the data is not ours.
    if (m_nReadPosition == start && HasMoreData())
        ReportBadMessage(*m_pReaderList, "");
}

void CMessageBlock::ReportBadMessage(CVirtualArrayBase& list, const char* name)
{
    // Whoever reads a peer's message must catch this. The list tables keep what was learned before
    // the throw.
    if (m_bPeerInput)
        throw SMalformedMessage{};
    // When a block's own reference fails to resolve, this is still the reader of the block read
    // before it, or none at the first block.
    const char* current = m_pCurrentReader ? m_pCurrentReader->GetName() : "(NULL)";
    if (&list != m_pReaderList) {
        CStr referrer("Networked Computer ");
        referrer.Append(current);
        SetCurrentFileName(referrer.GetCString());
        list.FindOrReport(name, kNoIndex);
        ExitProcess(static_cast<UINT>(-1));  // the list knew the name after all: still unusable here
    }

    CStr text("Encountered fatal error while trying to process a message from a networked computer.  ");
    const char* title;
    // Callers without a name pass an empty one and get the second text. An unknown but readable
    // reader name gets the first, which also names the current reader, since a wrong read there
    // could have shifted the data.
    if (LooksLikeReaderName(name)) {
        title = "Missing network message handler";
        text.Append("A message of type \"").Append(name).Append("\" was received but no handler for such a message could be found.  ");
        text.Append("This usually means you do not have the same version of the game as the other networked computer.  ");
        text.Append("But this could also mean there is an error in the \"").Append(current).Append("\" message handler code.");
    } else {
        title = "Improperly formatted network message";
        text.Append("Received an improperly formatted message of type \"").Append(current).Append("\"");
        text.Append("  This usually means there is a bug in the code that generates and/or handles message of that type.");
    }
    text.Append("\r\n\r\nThis error could also be caused by a disruption in the network link.");
    ShowErrorBox(title, text.GetCString());
    ExitProcess(static_cast<UINT>(-1));
}
