/*
 * Checks how filter steps are linked behind a CFrameFilter that acts as head of the chain: their
 * order, refusals, copying, removal and running. Most checks read the chain back as a list of
 * kinds through KindsOf. The running test puts in RecordingStep objects, which write to a shared
 * log, so both the order of calls and the combined result can be seen.
 */
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/loading/FrameFilter.h"
#include "rpg/graphics2d/loading/FrameFilterSteps.h"

#include "rpg/graphics2d/tests/GraphicsTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Starts at the step after the head, so the head's own kind is not in the list and an empty chain
// gives an empty vector.
std::vector<std::int32_t> KindsOf(const CFrameFilter& chain)
{
    std::vector<std::int32_t> kinds;
    for (const CFrameFilter* step = chain.GetNext(); step != nullptr; step = step->GetNext())
        kinds.push_back(step->GetKind());
    return kinds;
}

// Records the order in which steps are applied and answers a preset result.
class RecordingStep : public CFrameFilter {
public:
    // The log is borrowed and shared with clones, so it has to outlive the step and every copy of
    // it.
    RecordingStep(std::int32_t kind, bool result, std::vector<std::int32_t>* log)
        : CFrameFilter(kind), m_result(result), m_log(log) {}
    CFrameFilter* Clone() const override { return new RecordingStep(GetKind(), m_result, m_log); }
    bool          Apply(CFrameInterface*, const RECT*) const override
    {
        // Logged before the preset result is returned, so a failing step leaves its mark too.
        m_log->push_back(GetKind());
        return m_result;
    }

private:
    bool                        m_result;
    std::vector<std::int32_t>*  m_log;
};

}  // namespace

TEST(FrameFilterChain, StepsStayInKindOrder)
{
    CFrameFilter chain;
    for (std::int32_t kind : {7, 3, 6, 2})
        EXPECT_TRUE(chain.AddStep(kind)) << kind;
    EXPECT_EQ(KindsOf(chain), (std::vector<std::int32_t>{2, 3, 6, 7}));
}

TEST(FrameFilterChain, AddStepRefusals)
{
    CFrameFilter chain;
    EXPECT_FALSE(chain.AddStep(1));
    EXPECT_FALSE(chain.AddStep(13));
    EXPECT_TRUE(chain.AddStep(3));
    EXPECT_FALSE(chain.AddStep(3));  // one step per kind
    chain.SetLocked(true);
    EXPECT_FALSE(chain.AddStep(6));
    EXPECT_FALSE(chain.RemoveStep(3));
    // This step lives on the stack, which works only because a refused insert leaves ownership
    // with the caller.
    CTrimFrameFilter refused;
    EXPECT_FALSE(chain.InsertStep(&refused));
    chain.SetLocked(false);
    EXPECT_EQ(KindsOf(chain), (std::vector<std::int32_t>{3}));
}

TEST(FrameFilterChain, StepsMadeWithTheirSettings)
{
    CFrameFilter chain;
    chain.AddStep(FrameFilterAlphaThreshold);
    chain.AddStep(FrameFilterDarkThreshold);
    // The casts are unchecked and rely on kind 3 and kind 5 being made as exactly these classes.
    EXPECT_EQ(static_cast<CAlphaThresholdFrameFilter*>(chain.FindStep(3))->GetThreshold(), 5u);
    EXPECT_EQ(static_cast<CDarkThresholdFrameFilter*>(chain.FindStep(5))->GetThreshold(), 15u);
    EXPECT_EQ(chain.FindStep(3)->GetTargetDepth(), -1);
    EXPECT_EQ(chain.FindStep(6), nullptr);
}

TEST(FrameFilterChain, LuminanceBringsUnpremultiplyOnDeepTargets)
{
    // The depth is set before AddStep because adding the luminance step is what decides whether
    // kind 7 comes along. Adding kind 7 by hand is then refused as a duplicate.
    CFrameFilter deep;
    deep.SetTargetDepth(16);
    EXPECT_TRUE(deep.AddStep(FrameFilterLuminanceToAlpha));
    EXPECT_EQ(KindsOf(deep), (std::vector<std::int32_t>{4, 7}));
    EXPECT_FALSE(deep.AddStep(FrameFilterUnpremultiply));

    CFrameFilter palette;
    palette.SetTargetDepth(8);
    EXPECT_TRUE(palette.AddStep(FrameFilterLuminanceToAlpha));
    EXPECT_EQ(KindsOf(palette), (std::vector<std::int32_t>{4}));
}

TEST(FrameFilterChain, RemoveDeletesOnlyThatStep)
{
    CFrameFilter chain;
    for (std::int32_t kind : {2, 3, 6, 7})
        chain.AddStep(kind);
    EXPECT_TRUE(chain.RemoveStep(3));
    EXPECT_FALSE(chain.RemoveStep(3));
    EXPECT_EQ(KindsOf(chain), (std::vector<std::int32_t>{2, 6, 7}));
    chain.DeleteSteps();
    EXPECT_EQ(chain.GetNext(), nullptr);
}

TEST(FrameFilterChain, CopyStepsClonesAndSkipsKindsPresent)
{
    CFrameFilter source;
    source.AddStep(FrameFilterAlphaThreshold);
    source.AddStep(FrameFilterTrim);
    // Set on the source only, to show below that the copied step comes out with -1, the unset
    // depth, rather than 16.
    source.FindStep(3)->SetTargetDepth(16);
    CFrameFilter dest;
    dest.AddStep(FrameFilterTrim);
    const CFrameFilter* destTrim = dest.FindStep(6);
    source.CopyStepsTo(&dest);
    EXPECT_EQ(KindsOf(dest), (std::vector<std::int32_t>{3, 6}));
    // Same pointer as before the copy: a kind already present is kept, not replaced by a clone.
    EXPECT_EQ(dest.FindStep(6), destTrim);
    EXPECT_NE(dest.FindStep(3), source.FindStep(3));
    EXPECT_EQ(dest.FindStep(3)->GetTargetDepth(), -1);

    // Cloning the head copies no steps; the caller owns the result.
    std::unique_ptr<CFrameFilter> head(source.Clone());
    EXPECT_EQ(head->GetKind(), FrameFilterHead);
    EXPECT_EQ(head->GetNext(), nullptr);
}

TEST(FrameFilterChain, RunAppliesEveryStepInOrderAndAndsResults)
{
    // Declared before the chain so that it is destroyed after the steps that point to it.
    std::vector<std::int32_t> log;
    CFrameFilter              chain;
    chain.InsertStep(new RecordingStep(6, true, &log));
    chain.InsertStep(new RecordingStep(3, false, &log));
    chain.InsertStep(new RecordingStep(7, true, &log));
    CFrame frame;
    frame.Create(2, 2, 32);
    // The failure of kind 3, which runs first, does not stop 6 and 7; it only makes the total
    // false.
    EXPECT_FALSE(chain.Run(&frame));
    EXPECT_EQ(log, (std::vector<std::int32_t>{3, 6, 7}));
    // A null filter counts as success.
    EXPECT_TRUE(RunFrameFilter(nullptr, &frame));
}

TEST(FrameFilterChain, DepthFallsBackToTheScreen)
{
    CFrameFilter chain;
    EXPECT_EQ(chain.GetBitsPerPixel(), GetScreenBitsPerPixel());
    chain.SetTargetDepth(24);
    EXPECT_EQ(chain.GetBitsPerPixel(), 24u);
    EXPECT_EQ(chain.GetTargetBitsPerPixel(), 24u);
}
