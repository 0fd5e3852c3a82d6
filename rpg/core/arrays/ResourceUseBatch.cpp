/*
 * Counts the open batches; the first to open stores a clock reading, which Now answers until the
 * last one has closed.
 */
#include "rpg/core/arrays/ResourceUseBatch.h"

#include "platform/win32/system/Clock.h"

namespace {

std::uint32_t g_nOpenBatches = 0;
std::uint32_t g_nBatchTick = 0;  // read by the outermost open batch

}  // namespace

CResourceUseBatch::CResourceUseBatch()
{
    if (g_nOpenBatches++ == 0) g_nBatchTick = GetTickCount();
}

CResourceUseBatch::~CResourceUseBatch() { --g_nOpenBatches; }

std::uint32_t CResourceUseBatch::Now() { return g_nOpenBatches > 0 ? g_nBatchTick : GetTickCount(); }
