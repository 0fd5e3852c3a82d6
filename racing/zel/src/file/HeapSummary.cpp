// The allocation summary of a heap, written through the streams (the heap itself sits below
// them, so this one member lives here).

#include "racing/zel/src/file/Stream.h"
#include "racing/zel/src/memory/MemoryAllocator.h"
#include "racing/zel/src/memory/SourceTags.h"

#include <cstring>

void memMemoryAllocator::WriteSummary(const char* fileName)
{
    if (!m_active || !m_freeLists || memAllocationIdMode())
        return;
    FlushCache();
    Stream* out = Stream::Create(fileName ? fileName : "c:\\summary.txt");
    if (!out)
        return;
    for (auto* block = reinterpret_cast<memBlockHeader*>(m_base); reinterpret_cast<std::uint8_t*>(block) < m_base + m_top;
         block = Next(block)) {
        if (!(block->link & 1))
            continue;
        const char* file = memSourceTagName(block->tag);
        out->Printf("\"%.511s\",%d,%d,%d\n", file ? file : "", block->lineAndMarks & 0x3FFF, static_cast<int>(block->size),
                    static_cast<int>((block->size + 31) & ~15u));
    }
    out->Close();
}
