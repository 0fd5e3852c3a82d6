/*
 * Checks the scratch buffer's growth and reuse, the hand-over through the last-created slot, and
 * the class information of the effect bases and the hue change effect. The buffer and the slot
 * outlive a single test, so the first test measures from the capacity it finds and the second
 * needs the slot empty at its start.
 */
#include "rpg/core/objects/classes/ClassInfo.h"
#include "rpg/core/objects/classes/ClassRegistry.h"
#include "rpg/graphics2d/hue/HueChangeEffect.h"
#include "rpg/models/effects/LastCreatedRenderEffect.h"
#include "rpg/models/effects/RenderEffect.h"
#include "rpg/models/effects/ScratchBuffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

TEST(ScratchBuffer, GrowsToTwiceItsSizeAndKeepsItsMemory)
{
    ReleaseScratchBuffer();
    const std::size_t start = GetScratchCapacity();  // other tests may have used it already
    const std::size_t first = start + 100;
    std::uint8_t* a = GetScratchBuffer(first);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(GetScratchCapacity(), std::max(2 * start, first));
    std::memset(a, 1, first);

    // From an unused buffer, first is 100 and so is grown; 150 then makes the capacity 200, and
    // 120 fits without a new buffer.
    const std::size_t grown = std::max(2 * start, first);
    std::uint8_t* b = GetScratchBuffer(grown + grown / 2);
    EXPECT_EQ(GetScratchCapacity(), 2 * grown);
    EXPECT_EQ(GetScratchSize(), grown + grown / 2);
    // Fills the whole capacity, beyond the size asked for, as the memory behind it must be that
    // large.
    std::memset(b, 2, 2 * grown);
    std::uint8_t* c = GetScratchBuffer(grown + grown / 5);
    EXPECT_EQ(c, b);
    EXPECT_EQ(GetScratchCapacity(), 2 * grown);
    EXPECT_TRUE(IsScratchInUse());

    ReleaseScratchBuffer();
    EXPECT_FALSE(IsScratchInUse());
    EXPECT_EQ(GetScratchSize(), 0u);
    EXPECT_EQ(GetScratchCapacity(), 2 * grown);
    // A request for 0 bytes fits whatever is there, so the same address proves that the release
    // kept the memory. It also marks the buffer as in use, hence the second release.
    EXPECT_EQ(GetScratchBuffer(0), b);
    ReleaseScratchBuffer();
}

TEST(LastCreatedRenderEffect, WaitsForOneTakerAndALaterParkReplacesIt)
{
    EXPECT_EQ(TakeLastCreatedRenderEffect(), nullptr);
    auto* first = new CHueChangeEffect;
    auto* second = new CHueChangeEffect;
    SetLastCreatedRenderEffect(first);
    SetLastCreatedRenderEffect(second);  // the first, never taken, is deleted (the leak check sees it)
    std::unique_ptr<CRenderEffect> taken(TakeLastCreatedRenderEffect());
    EXPECT_EQ(taken.get(), second);
    EXPECT_EQ(TakeLastCreatedRenderEffect(), nullptr);
    SetLastCreatedRenderEffect(nullptr);
    EXPECT_EQ(TakeLastCreatedRenderEffect(), nullptr);
}

TEST(RenderEffect, BasesAreAbstractAndTheHueChangeIsAnEffect)
{
    const CClassInfo* effect = CRenderEffect::GetStaticClassInfo();
    const CClassInfo* behaviour = CRenderEffectBehavior::GetStaticClassInfo();
    EXPECT_TRUE(effect->IsAbstract());
    EXPECT_TRUE(behaviour->IsAbstract());
    EXPECT_STREQ(behaviour->GetParent()->GetName(), "CEntityBehavior");

    const CClassInfo* hue = CClassRegistry::GetInstance().FindClass("CHueChangeEffect");
    ASSERT_NE(hue, nullptr);
    EXPECT_FALSE(hue->IsAbstract());
    std::unique_ptr<CObject> made(hue->CreateInstance(0, 0));
    ASSERT_NE(made, nullptr);
    // ASSERT rather than EXPECT, since the static_cast below is valid only for a CRenderEffect.
    ASSERT_TRUE(made->IsKindOf(effect));

    // Applying it leaves the frame alone and sends nothing.
    auto& change = static_cast<CRenderEffect&>(*made);
    SEntityDrawContext context;
    change.BeginRender(context);
    change.EndRender(context);
}
