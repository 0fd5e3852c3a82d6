// Reads arbitrary messages through every read of the message block, driven by a script taken
// from the front of the input, and checks that no read leaves the data; then writes a scripted
// sequence of values (bits, bytes, strings, list references, blocks) and checks that it reads
// back exactly. Fatal reports of unusable messages end the run of one input, never the fuzzer.
// Inputs up to 64 KiB: a message, as the size check below.
#include "rpg/session/net/messages/MessageBlock.h"

#include "platform/win32/Backend.h"
#include "platform/win32/system/processes/Process.h"
#include "rpg/core/text/Str.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A list of distinct names, "Entry 0" up to count - 1; an index past the end gives null.
class CNameList : public CVirtualArray {
public:
    explicit CNameList(std::uint32_t count)
    {
        for (std::uint32_t i = 0; i < count; ++i)
            m_Names.push_back("Entry " + std::to_string(i));
    }
    const char* GetItemName(std::uint32_t index) const override
    {
        return index < m_Names.size() ? m_Names[index].c_str() : nullptr;
    }
    std::uint32_t GetCount() const override { return static_cast<std::uint32_t>(m_Names.size()); }

private:
    std::vector<std::string> m_Names;
};

// A reader whose payload is a few bits and a string.
class CSampleReader : public CBlockReader {
public:
    explicit CSampleReader(const char* name) : CBlockReader(name, 3) {}
    void Read(CMessageBlock& block) override
    {
        // Must mirror the block that RoundTrip writes: 5 bits, then a string.
        m_nLast = block.ReadBits(5);
        m_Text = block.ReadCString();
    }

    // Kept after the read so that RoundTrip can compare it with the value sent.
    std::uint32_t m_nLast = 0;
    std::string   m_Text;
};

// The sizes cover an empty list, a tiny one and one whose indexes do not fit in 8 bits.
CNameList      g_Empty(0), g_Three(3), g_Many(300);
CNameList*     g_Lists[] = {&g_Empty, &g_Three, &g_Many};
CSampleReader  g_Alpha("Alpha"), g_Beta("Beta"), g_Gamma("Gamma");

void Check(bool condition)
{
    // Aborts rather than asserts, so a failed check also stops a build with NDEBUG and the fuzzer
    // records the input.
    if (!condition)
        std::abort();
}

void ReadScripted(FuzzedDataProvider& script, CMessageBlock& block)
{
    // Choosing a step uses up at least one script byte, so the loop ends however little the
    // message holds.
    while (script.remaining_bytes() > 0) {
        switch (script.ConsumeIntegralInRange<int>(0, 9)) {
        case 0: block.ReadBits(script.ConsumeIntegralInRange<std::uint32_t>(0, 32)); break;
        case 1: { std::uint32_t v; block.ReadU32(v); std::uint16_t w; block.ReadU16(w); break; }
        case 2: { std::uint64_t v; block.ReadU64(v); RECT r; block.ReadRect(r); float a, b; block.ReadFloatPair(a, b); break; }
        case 3: {
            const std::uint32_t count = script.ConsumeIntegralInRange<std::uint32_t>(0, 64);
            const std::uint32_t before = block.GetReadPosition();
            const std::uint8_t* bytes = block.ReadBytes(count);
            // Null counts as a refused read. Otherwise the pointer must be where reading stood and
            // the whole span must fit: from 10, 4 bytes pass in a message of 14 and fail in one of
            // 13.
            Check(!bytes || (bytes == block.GetData() + before && before + count <= block.GetSize()));
            break;
        }
        case 4: {
            const char* text = block.ReadCString();
            // Empty text may point outside the message. Other text must lie inside it with its
            // terminator, hence the strict comparison: "abc" at offset 2 of 6 bytes ends at 5 and
            // passes, at offset 3 it fails.
            Check(text[0] == 0 || (text >= reinterpret_cast<const char*>(block.GetData()) &&
                                   text + std::strlen(text) < reinterpret_cast<const char*>(block.GetData()) + block.GetSize()));
            break;
        }
        case 5: { CStr text; block.ReadString(text); break; }
        case 6: block.Skip(script.ConsumeIntegralInRange<std::uint32_t>(0, 16)); break;
        case 7: {
            CNameList& list = *g_Lists[script.ConsumeIntegralInRange<int>(0, 2)];
            const std::uint32_t index = block.ReadListIndex(list);
            // Index 0 is allowed on its own because the empty list has no index below its count.
            Check(index == 0 || index < list.GetCount());
            break;
        }
        case 8: if (block.HasMoreData()) block.ReadBlock(); break;
        default: { bool flag; block.ReadBool(flag); break; }
        }
        // Equality is fine: it means that the message was read to its end.
        Check(block.GetReadPosition() <= block.GetSize());
    }
}

// Writes a scripted sequence, then reads it back.
void RoundTrip(FuzzedDataProvider& script, CBlockReader** registry)
{
    struct SValue {
        int           kind;
        // What width means depends on the kind: a bit count for kind 0, a position in g_Lists for
        // kind 3 and in registry for kind 4.
        std::uint32_t value, width;
        std::string   text;
    };
    CMessageBlock sender, receiver;
    // Both ends build their reader list from the same array, so a block begun by one names the
    // same reader on the other.
    sender.BuildReaderList(0, registry, 3);
    receiver.BuildReaderList(0, registry, 3);
    std::vector<SValue> written;
    while (script.remaining_bytes() > 0 && written.size() < 256) {
        SValue v{script.ConsumeIntegralInRange<int>(0, 5), script.ConsumeIntegral<std::uint32_t>(), 0, {}};
        switch (v.kind) {
        case 0:
            v.width = script.ConsumeIntegralInRange<std::uint32_t>(0, 32);
            // Keeps only the bits that are sent, so the comparison later is exact: width 5 masks
            // with 31, width 0 with 0. Width 32 is handled apart because shifting a 32-bit value
            // by 32 is undefined.
            v.value &= v.width == 32 ? 0xFFFFFFFFu : (1u << v.width) - 1;
            sender.WriteBits(v.value, v.width);
            break;
        case 1: sender.WriteU32(v.value); break;
        // Going through c_str() cuts the text at its first zero byte, since a terminated string
        // cannot carry more.
        case 2: v.text = script.ConsumeRandomLengthString(16).c_str(); sender.WriteString(v.text.c_str()); break;
        case 3: {
            v.width = script.ConsumeIntegralInRange<std::uint32_t>(0, 2);
            CNameList& list = *g_Lists[v.width];
            sender.WriteListIndex(v.value, list);
            // The index expected back is the one sent, clamped to the list: 7 in the list of three
            // comes back as 2, and anything in the empty list as 0.
            v.value = list.GetCount() == 0 ? 0 : std::min(v.value, list.GetCount() - 1);
            break;
        }
        case 4:
            v.width = script.ConsumeIntegralInRange<std::uint32_t>(0, 2);
            // Fits the value into the 5 bits written below: 45 becomes 13, and BeginBlock then
            // gets 13 % 5 = 3.
            v.value &= 31;
            Check(sender.BeginBlock(*registry[v.width], v.value % 5));
            sender.WriteBits(v.value, 5);
            sender.WriteString("");
            break;
        default: sender.WriteU8(static_cast<std::uint8_t>(v.value)); v.value &= 0xFF; break;
        }
        written.push_back(v);
    }
    receiver.AppendBytes(sender.GetData(), sender.GetSize());
    // Reads in the order of writing, with the same widths and lists; one value read differently
    // would shift those after it.
    for (const SValue& v : written) {
        switch (v.kind) {
        case 0: Check(receiver.ReadBits(v.width) == v.value); break;
        case 1: { std::uint32_t got = 0; Check(receiver.ReadU32(got) && got == v.value); break; }
        case 2: Check(v.text == receiver.ReadCString()); break;
        case 3: Check(receiver.ReadListIndex(*g_Lists[v.width]) == v.value); break;
        case 4: {
            receiver.ReadBlock();
            const auto* reader = static_cast<const CSampleReader*>(receiver.GetCurrentReader());
            // The pointer is compared first, so m_nLast is read only once the block is known to
            // have reached the expected reader.
            Check(reader == registry[v.width] && reader->m_nLast == v.value);
            break;
        }
        default: { std::uint8_t got = 0; Check(receiver.ReadU8(got) && got == v.value); break; }
        }
    }
    // Data left over would mean that some read took less than its write produced.
    Check(!receiver.HasMoreData());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SelectBackend("headless");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > (1u << 16))
        return 0;
    CBlockReader* registry[3] = {&g_Gamma, &g_Alpha, &g_Beta};
    FuzzedDataProvider script(data, size);
    // At most half the input becomes steps, so 100 bytes give a script of 0 to 50; what remains
    // after that is the message.
    const std::size_t scriptBytes = script.ConsumeIntegralInRange<std::size_t>(0, size / 2);
    const std::vector<std::uint8_t> steps = script.ConsumeBytes<std::uint8_t>(scriptBytes);
    const std::vector<std::uint8_t> message = script.ConsumeRemainingBytes<std::uint8_t>();

    // Only the arbitrary message is read under this guard. RoundTrip runs outside it, as it reads
    // just what it wrote itself.
    CatchProcessExit([&] {
        CMessageBlock block;
        block.BuildReaderList(0, registry, 3);
        block.AppendBytes(message.data(), static_cast<std::uint32_t>(message.size()));
        FuzzedDataProvider readScript(steps.data(), steps.size());
        ReadScripted(readScript, block);
    });
    // Starts again from the whole input, so the written sequence does not depend on how the first
    // half split it.
    FuzzedDataProvider writeScript(data, size);
    RoundTrip(writeScript, registry);
    return 0;
}
