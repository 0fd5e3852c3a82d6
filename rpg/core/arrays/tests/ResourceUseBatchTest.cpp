// Item uses inside a batch record the time the outermost batch began; outside any batch, the
// clock's time.
#include "rpg/core/arrays/ResourceUseBatch.h"
#include "rpg/core/arrays/TypedVirtualArray.h"

#include "platform/win32/system/Clock.h"

#include <gtest/gtest.h>

namespace {

TEST(ResourceUseBatch, UsesInsideNestedBatchesRecordWhenTheOutermostBeganAndLaterUsesTheClock)
{
    CResourceUsageInfo usage;
    usage.Clear();
    DWORD before = 0, after = 0;
    {
        before = GetTickCount();
        const CResourceUseBatch outer;
        after = GetTickCount();
        Sleep(50);
        {
            const CResourceUseBatch inner;
            Sleep(50);
            EXPECT_EQ(usage.Touch(), 1u);
        }
        EXPECT_GE(usage.m_nLastUseTime, before);
        EXPECT_LE(usage.m_nLastUseTime, after);
        usage.Touch();
        EXPECT_LE(usage.m_nLastUseTime, after);
    }
    usage.Touch();
    EXPECT_GE(usage.m_nLastUseTime, after + 100);
    EXPECT_EQ(usage.m_nTotalUses, 3u);
}

}  // namespace
