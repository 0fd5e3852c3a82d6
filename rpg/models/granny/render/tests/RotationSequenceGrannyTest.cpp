/*
 * Checks skeletal rotation sequences from the model's sequence list through rendering, caching and
 * substitution to triggers and bone positions. GrannySequences builds a sample character, makes it
 * the current entity and its model's plug-in the current one, and fixes the cache clock, so that
 * GetFrame can be called as drawing code would. GrannyTriggers instead changes the walk animation
 * directly and constructs sequences from it. The cache counters, the scratch frame, the clock and
 * the current plug-in are program-wide, so tests either reset them or compare against earlier
 * values.
 */
#include "rpg/models/granny/render/RotationSequenceGranny.h"

#include "platform/win32/system/processes/Process.h"
#include "platform/win32/ui/MessageBox.h"

#include "rpg/core/properties/arrays/ObjectArrayProperty.h"
#include "rpg/graphics2d/Color.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/models/Model.h"
#include "rpg/models/granny/GrannyModelFile.h"
#include "rpg/models/granny/plugins/GrannyPluginForCEntityBase.h"
#include "rpg/models/granny/plugins/GrannyPluginForCModel.h"
#include "rpg/models/granny/render/GrannyFrameCache.h"
#include "rpg/models/granny/render/GrannyRenderPath.h"
#include "rpg/models/granny/tests/GrannyCharacterFixture.h"
#include "rpg/models/tests/ModelTestSupport.h"
#include "rpg/world/entities/animated/EntityAnimated.h"
#include "rpg/world/plugins/ModelPluginHooks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

class GrannySequences : public GrannyCharacterTest {
protected:
    void SetUp() override
    {
        GrannyCharacterTest::SetUp();
        MountCharacter();
        m_model = MakeCharacterModel();
        m_model->RebuildPluginSequences();
        m_character = std::make_unique<CEntityAnimated>();
        // The character's dynamic value receives this pointer in the next statement; the fixture
        // keeps a plain copy for changing the appearance and does not delete it.
        m_entity = new CGrannyPluginForCEntityBase;
        *static_cast<CObject**>(m_character->GetOrCreateDynamicValue(EntityPluginProperty())) = m_entity;
        CEntityBase::SetCurrentEntity(m_character.get());
        SelectModelPlugin(m_model.get());
        // The cache reads the time through this pointer, so no time passes during a test unless
        // m_clock is changed.
        SetGrannyCacheClockForTest(&m_clock);
        RenderAheadGrannyFrame();  // resets the per-game-frame counters
    }
    void TearDown() override
    {
        // The clock is a member of the fixture, so the cache must stop pointing at it before the
        // fixture goes.
        SetGrannyCacheClockForTest(nullptr);
        // The model's sequences borrow their animations, so the model is destroyed before the base
        // fixture is torn down.
        m_model.reset();
        GrannyCharacterTest::TearDown();
    }
    // Null when the model has no sequence of this name. The cast relies on the model holding
    // skeletal sequences only.
    CRotationSequenceGranny* Sequence(const char* name) const
    {
        const std::int32_t index = m_model->FindSequenceIndex(name);
        return index < 0 ? nullptr : static_cast<CRotationSequenceGranny*>(m_model->GetSequence(static_cast<std::uint32_t>(index)));
    }
    // Walks the frame's rectangle row by row and gathers three things in one pass: an FNV-1a style
    // hash over whole pixels, the highest alpha and the number of pixels that are not fully
    // transparent. The rectangle itself is not hashed, so the same picture at another offset gives
    // the same value.
    static std::uint64_t Checksum(const CFrame& frame, std::uint32_t* maxAlpha, std::uint32_t* drawn)
    {
        RECT rect;
        frame.GetRect(&rect);
        std::uint64_t hash = 14695981039346656037ull;
        *maxAlpha = *drawn = 0;
        for (LONG y = rect.top; y < rect.bottom; ++y)
            for (LONG x = rect.left; x < rect.right; ++x) {
                CColor colour;
                frame.GetPixelColor(x, y, &colour);
                const std::uint32_t alpha = colour.GetAlpha();
                *maxAlpha = std::max(*maxAlpha, alpha);
                *drawn += alpha != 0;
                hash = (hash ^ frame.GetPixel(x, y)) * 1099511628211ull;
            }
        return hash;
    }

    std::unique_ptr<CModel>          m_model;
    std::unique_ptr<CEntityAnimated> m_character;
    CGrannyPluginForCEntityBase*     m_entity = nullptr;  // the character's
    float                            m_clock = 100.0f;
};

TEST_F(GrannySequences, EachAnimationAddsItsSequenceShadowAndDeadVariantsOnce)
{
    // SetUp has already added the sequences through RebuildPluginSequences, so this is the second
    // time for the same model.
    m_model->GetPlugin()->SetUpModel(m_model.get());  // adding again adds nothing
    std::vector<std::string> names;
    for (std::uint32_t i = 0; i < m_model->GetSequenceCount(); ++i) names.push_back(m_model->GetSequenceName(i));
    EXPECT_EQ(names, (std::vector<std::string>{"Walk01", "Walk01 Shadow", "Death", "Death Shadow", "Dead", "Dead Shadow"}));
    const struct {
        const char*   name;
        std::uint32_t flags;
        std::int32_t  sorting;
    } cases[] = {{"Walk01", 0, 0},
                 {"Walk01 Shadow", SequenceIsShadow | SequenceRenderOnGround, -1},
                 {"Dead", SequenceRenderOnGround, 0},
                 {"Dead Shadow", SequenceIsShadow | SequenceRenderOnGround, -1}};
    for (const auto& test : cases) {
        CRotationSequenceGranny* sequence = Sequence(test.name);
        ASSERT_NE(sequence, nullptr) << test.name;
        // Other load flags are masked out, so a case fails only over the two flags it is about.
        EXPECT_EQ(sequence->GetLoadFlags() & (SequenceIsShadow | SequenceRenderOnGround), test.flags) << test.name;
        EXPECT_EQ(sequence->GetStripSortingYOffset(0), test.sorting) << test.name;
        EXPECT_EQ(sequence->GetFrameCount(), sequence->GetRotationCount() * sequence->GetFramesPerRotation());
    }
    // Both start at 1 so that the zeros below prove that GetFrameDelta wrote them.
    float x = 1.0f, y = 1.0f;
    Sequence("Walk01")->GetFrameDelta(&x, &y, 0, 0);
    EXPECT_EQ(x, 0.0f);
    EXPECT_EQ(y, 0.0f);
}

TEST_F(GrannySequences, TheFirstFrameRendersTwiceTheSameInEveryRunAndShadowsAreTranslucent)
{
    // On a 16-bit screen the frames become 5-6-5 run-length streams with an alpha plane.
    const std::uint32_t depth = GetScreenBitsPerPixel();
    // The checksum is taken over pixels as the frame stores them, so the reference value belongs
    // to this depth. The old depth is put back at the end.
    SetScreenBitsPerPixel(16);
    CRotationSequenceGranny* walk = Sequence("Walk01");
    CFrame* first = walk->GetFrame(0);
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, GetEmptyGrannyFrame());
    EXPECT_EQ(GetGrannyRenderStats().renders, 2u) << "the depth range widens once";
    std::uint32_t alpha = 0, drawn = 0;
    const std::uint64_t checksum = Checksum(*first, &alpha, &drawn);
    EXPECT_EQ(alpha, 255u);
    EXPECT_GT(drawn, 100u);
    EXPECT_EQ(checksum, 16374061925252952915ull) << "the reference picture";
    RECT drawnRect, bounds;
    first->GetRect(&drawnRect);
    walk->GetBounds(&bounds);
    EXPECT_TRUE(drawnRect.left >= bounds.left && drawnRect.top >= bounds.top && drawnRect.right <= bounds.right &&
                drawnRect.bottom <= bounds.bottom)
        << "the drawing lies inside the sequence's screen rectangle";
    // The same pointer comes back, so nothing was rendered again.
    EXPECT_EQ(walk->GetFrame(0), first) << "a cache hit";
    EXPECT_EQ(GetGrannyCacheCounters().hits, 1u);

    std::uint32_t shadowAlpha = 0, shadowDrawn = 0;
    CFrame* shadowFrame = Sequence("Walk01 Shadow")->GetFrame(0);
    Checksum(*shadowFrame, &shadowAlpha, &shadowDrawn);
    EXPECT_GT(shadowDrawn, 0u);
    // Shadows are shrunk at 0.6 opacity, and 0.6 x 255 is 153.
    EXPECT_LE(shadowAlpha, 153u);

    // A second run from a fresh state: the same picture.
    m_model = MakeCharacterModel();
    // The old model is gone, and with it the caches that held `first` and `shadowFrame`; from here
    // on only the checksum may be compared.
    m_model->RebuildPluginSequences();
    SelectModelPlugin(m_model.get());
    // Without this the second run would begin with the scratch frame and the depth range left by
    // the first and would not repeat a fresh start.
    ResetGrannyRenderState();
    std::uint32_t againAlpha = 0, againDrawn = 0;
    EXPECT_EQ(Checksum(*Sequence("Walk01")->GetFrame(0), &againAlpha, &againDrawn), checksum);
    SetScreenBitsPerPixel(depth);
}

TEST_F(GrannySequences, FromTheThirdMissAGameFrameTakesRenderedNeighbours)
{
    CRotationSequenceGranny* walk = Sequence("Walk01");
    ASSERT_GE(walk->GetFramesPerRotation(), 8u);
    // Frames 5 and 6 are the first two misses and are rendered. The third miss, frame 4, finds
    // nothing rendered before it and takes frame 5 from the later side; frame 7 finds frame 6 one
    // step back.
    CFrame* five = walk->GetFrame(5);
    CFrame* six = walk->GetFrame(6);
    EXPECT_EQ(walk->GetFrame(4), five) << "the earlier neighbour is tried first";
    EXPECT_EQ(walk->GetFrame(7), six);
    EXPECT_EQ(walk->GetFrame(4), five);
    // A reference to the live counters, so the check after RenderAheadGrannyFrame sees the new
    // values.
    const SGrannyCacheCounters& counters = GetGrannyCacheCounters();
    EXPECT_EQ(counters.rendered, 2u);
    EXPECT_EQ(counters.substitutions, 3u);
    EXPECT_EQ(counters.misses, 5u);

    // The next game frame renders nothing ahead (this one rendered) and starts counting anew.
    RenderAheadGrannyFrame();
    EXPECT_EQ(counters.misses, 0u);
    EXPECT_NE(walk->GetFrame(4), five) << "a first miss renders";
}

TEST_F(GrannySequences, EachAppearanceHasItsOwnCache)
{
    CRotationSequenceGranny* walk = Sequence("Walk01");
    // Hue 2 comes twice and finds its cache the second time, so four requests leave three caches.
    // The new render scale below adds the fourth.
    for (std::uint32_t hue : {1u, 2u, 3u, 2u}) {
        m_entity->SetHueRemapper(hue);
        walk->GetFrame(0);
    }
    EXPECT_EQ(walk->GetCacheCount(), 3u);
    SetGrannyRenderScale(2.25f);
    walk->GetFrame(0);
    EXPECT_EQ(walk->GetCacheCount(), 4u);
}

TEST_F(GrannySequences, FramesThatCannotBeRenderedShowTheEmptyFrame)
{
    CRotationSequenceGranny* walk = Sequence("Walk01");
    // The frame count is one past the last valid index. The request still makes a cache for the
    // appearance before it fails, the first of the three counted below.
    EXPECT_EQ(walk->GetFrame(walk->GetFrameCount()), GetEmptyGrannyFrame()) << "past the cache";
    // The key can be built without a plug-in, so this request gets as far as the renderer and
    // fails there.
    CGrannyPluginForCModel::SetCurrent(nullptr);
    EXPECT_EQ(walk->GetFrame(1), GetEmptyGrannyFrame()) << "no plug-in";

    // 50 heroes need 3300 screen vertices, more than a render holds.
    std::string list = "Render List=Array\r\n{\r\nItem Count=50\r\n";
    // At 66 vertices a hero, 45 heroes (2,970) would stay within the limit of 3,000 and 46 (3,036)
    // would not.
    for (int i = 0; i < 50; ++i) list += "Model Name=Hero\r\n";
    std::unique_ptr<CGrannyPluginForCModel> crowd =
        PluginFromText("Assigned Models=Array\r\n{\r\nItem Count=1\r\nGranny Index=Models3D/Hero\r\n}\r\n" + list + "}\r\n");
    // Replaces the model's plug-in for the next request, while the walk sequence stays the same;
    // only the appearance differs.
    crowd->MakeCurrent();
    EXPECT_EQ(walk->GetFrame(2), GetEmptyGrannyFrame());
    EXPECT_EQ(walk->GetCacheCount(), 3u) << "the crowd has a cache of its own, as has the appearance without a plug-in";
    CGrannyPluginForCModel::SetCurrent(nullptr);

    // A figure thousands of pixels high would need a scratch frame past 4096 pixels a side.
    SelectModelPlugin(m_model.get());
    // The new scale means a new, empty cache, so no neighbour can stand in although this is the
    // third miss; the empty frame comes from the failed render.
    SetGrannyRenderScale(60.0f);
    EXPECT_EQ(walk->GetFrame(3), GetEmptyGrannyFrame());
    // The request must be refused without growing the shared scratch frame past the limit.
    EXPECT_LE(GetGrannyScratchFrame()->GetHeight(), 4096u);
}

TEST_F(GrannySequences, AGrownScratchFrameHoldsTheDrawingAroundTheModelOrigin)
{
    SetGrannyRenderScale(4.0f);  // 480 pixels high at twice the size: past the first 400 x 700 frame
    CFrame* frame = Sequence("Walk01")->GetFrame(0);
    ASSERT_NE(frame, GetEmptyGrannyFrame());
    const CFrame& scratch = *GetGrannyScratchFrame();
    // The dirty rectangle is in scratch-frame pixels, counted from the corner of that frame,
    // whereas GetRect below is relative to the model origin. That is why the first must not be
    // negative and the second must reach to both sides of zero.
    const float* dirty = GetGrannyRenderStats().dirty;
    EXPECT_GE(dirty[0], 0.0f);
    EXPECT_GE(dirty[1], 0.0f);
    EXPECT_LE(dirty[2], static_cast<float>(scratch.GetWidth()));
    EXPECT_LE(dirty[3], static_cast<float>(scratch.GetHeight()));
    RECT rect;
    frame->GetRect(&rect);
    EXPECT_LT(rect.left, 0);
    EXPECT_GT(rect.right, 0);
    EXPECT_LT(rect.top, 0) << "the figure stands above its origin";
}

TEST(GrannyFrameCachePurge, AtTheThresholdOnlyOldFramesGoAFewPerCall)
{
    float clock = 1000.0f;
    SetGrannyCacheClockForTest(&clock);
    // The dropped counter runs on across tests, so the checks use differences.
    const std::uint32_t before = GetGrannyCacheCounters().dropped;
    std::vector<std::unique_ptr<CGrannyFrameCacheEntry>> entries;
    auto fill = [&](std::uint32_t count, float time) {
        for (std::uint32_t i = 0; i < count; ++i) {
            entries.push_back(std::make_unique<CGrannyFrameCacheEntry>());
            entries.back()->SetFrame(std::make_unique<CFrame>(), time);
        }
    };
    // These ten come first in `entries`, so the oldest frames have the indices 0 to 9. With the
    // 989 recent ones there are 999, one short of the threshold.
    fill(10, 900.0f);   // the oldest, unused for 100 s
    fill(989, 990.0f);  // recent
    PurgeGrannyFrameCache();
    EXPECT_EQ(GetGrannyCacheCounters().dropped, before) << "999 live frames";
    // The thousandth frame reaches the threshold. The next call drops four of the ten old frames
    // and leaves the other six, which shows that one call does not clear all old frames.
    fill(1, 990.0f);
    PurgeGrannyFrameCache();
    EXPECT_EQ(GetGrannyCacheCounters().dropped, before + 4);
    for (std::uint32_t i = 0; i < 4; ++i) EXPECT_EQ(entries[i]->GetFrame(), nullptr) << "oldest first";
    EXPECT_NE(entries[4]->GetFrame(), nullptr);
    // 996 frames are left, so this call finds nothing to do.
    PurgeGrannyFrameCache();
    EXPECT_EQ(GetGrannyCacheCounters().dropped, before + 4) << "below the threshold again";
    entries.clear();
    // The clock is a local variable, so the cache must let go of it before the test returns.
    SetGrannyCacheClockForTest(nullptr);
}

// A 20-frame rotation whose triggers are placed one after another.
class GrannyTriggers : public GrannyCharacterTest {
protected:
    void SetUp() override
    {
        GrannyCharacterTest::SetUp();
        MountCharacter();
        m_walk = Animation("Models3D/Walk01");
        ASSERT_NE(m_walk, nullptr);
        // One rotation at this rate makes the 20 frames per rotation from which the slot numbers
        // in the test are worked out.
        m_walk->m_NumRotations = 1;
        m_walk->m_ImageFramesPerSecond = 20.0f;
    }
    void SetTriggers(std::initializer_list<float> percents)
    {
        auto* triggers = static_cast<CObjectArrayProperty*>(m_walk->GetClassInfo()->FindProperty("Triggers/Triggers"));
        // Emptied first so that triggers left from an earlier call are not reused.
        triggers->Resize(m_walk, 0);
        triggers->Resize(m_walk, static_cast<std::uint32_t>(percents.size()));
        std::uint32_t i = 0;
        for (float percent : percents) {
            m_walk->GetTrigger(i)->m_fTriggerTimePercentage = percent;
            auto* action = new CRecordingAction;
            // The mark is the trigger's index; the increment happens here, so the next line
            // reaches the same trigger with i - 1.
            action->m_nMark = static_cast<std::int32_t>(i++);
            m_walk->GetTrigger(i - 1)->SetAction(action);
        }
    }
    // The trigger index in each slot that holds one.
    std::vector<std::pair<std::uint32_t, std::int32_t>> Slots(CRotationSequenceGranny& sequence)
    {
        // Pairs of slot and trigger index in slot order. The cast holds because SetTriggers gives
        // the triggers CRecordingAction objects and nothing else.
        std::vector<std::pair<std::uint32_t, std::int32_t>> slots;
        for (std::uint32_t s = 0; s < sequence.GetFramesPerRotation(); ++s)
            if (const CAction* action = sequence.GetTrigger(s)->GetAction())
                slots.push_back({s, static_cast<const CRecordingAction*>(action)->m_nMark});
        return slots;
    }

    CGrannyAnimationFile* m_walk = nullptr;
};

TEST_F(GrannyTriggers, CollidingTriggersMoveToNeighbouringSlotsUntilNoneIsFree)
{
    // In 20 slots, 50 % is slot 10. Trigger 0 takes it, trigger 1 moves on to 11, and trigger 2
    // finds both taken and goes back to 9. For trigger 3, 100 % gives 20, which is clamped to 19.
    SetTriggers({50.0f, 50.0f, 50.0f, 100.0f});
    {
        CRotationSequenceGranny sequence(m_walk, "Walk01");
        ASSERT_EQ(sequence.GetFramesPerRotation(), 20u);
        const std::vector<std::pair<std::uint32_t, std::int32_t>> expected = {{9, 2}, {10, 0}, {11, 1}, {19, 3}};
        EXPECT_EQ(Slots(sequence), expected) << "100 % takes the last slot";
    }
    // Checked after the inner block has destroyed the sequence, so it also shows that releasing
    // the slots leaves the animation's actions in place.
    EXPECT_NE(m_walk->GetTrigger(0)->GetAction(), nullptr) << "the slots only shared the actions";

    // Three ways of not fitting: a fourth trigger at slot 10 with 9 and 11 taken, two in slot 0 (2
    // % of 20 is 0.4), and two in slot 19. Collisions in the first two slots and in the last one
    // are fatal even when a neighbour is free.
    const struct {
        std::initializer_list<float> percents;
    } fatal[] = {{{50.0f, 50.0f, 50.0f, 50.0f}}, {{2.0f, 2.0f}}, {{95.0f, 95.0f}}};
    for (const auto& test : fatal) {
        SetTriggers(test.percents);
        // The constructor itself ends the program while it builds the triggers, so constructing
        // the sequence is the whole test.
        EXPECT_EQ(CatchProcessExit([&] { CRotationSequenceGranny sequence(m_walk, "Walk01"); }), static_cast<UINT>(-1));
        EXPECT_EQ(LastMessageBox().text.rfind("There are not enough physical frames", 0), 0u) << LastMessageBox().text;
        EXPECT_NE(LastMessageBox().text.find("Models3D/Walk01"), std::string::npos);
    }
}

// The sample hero's bones stand on its up axis, the root "Bip01" on the ground at its feet; the
// walk moves the root along the ground and turns the spine about the up axis. So the ground
// under every bone is the root's own point, and at the walk's first frame (the rest pose) it is
// the model's origin, the middle of the feet that the picture draws there.
TEST_F(GrannySequences, TheGroundUnderABoneIsTheFootPointBelowIt)
{
    CRotationSequenceGranny* walk = Sequence("Walk01");
    CFrame* first = walk->GetFrame(0);
    ASSERT_NE(first, nullptr);
    RECT rect;
    first->GetRect(&rect);
    // Starts one row above the frame so that any drawn row counts as lower. If nothing is drawn it
    // stays there and the assertion after the loops fails.
    LONG lowest = rect.top - 1, feetLeft = 0, feetRight = 0;
    for (LONG y = rect.top; y < rect.bottom; ++y)
        for (LONG x = rect.left; x < rect.right; ++x) {
            CColor colour;
            first->GetPixelColor(x, y, &colour);
            if (colour.GetAlpha() == 0) continue;
            // Rows run downwards, so the first drawn pixel of a new row restarts the left edge,
            // and the right edge follows the last drawn pixel. After the loops both belong to the
            // lowest drawn row, the feet.
            if (y > lowest) {
                lowest = y;
                feetLeft = x;
            }
            feetRight = x;
        }
    ASSERT_GT(lowest, rect.top);

    const CNamedValueArray& bones = GetGrannyBoneNameList();
    const auto bone = [&](const char* name) {
        for (std::uint32_t i = 0; i < bones.GetCount(); ++i)
            if (std::string(bones.GetItemName(i)) == name) return i;
        // 0 doubles as not found, and GetGrannyBonePosition refuses bone 0, so a missing name
        // fails the assertion instead of testing another bone.
        return 0u;
    };
    const std::uint32_t root = bone("Bip01");
    ASSERT_NE(root, 0u);
    for (const std::uint32_t frame : {0u, 10u, 19u}) {
        float rootScreen[2] = {}, rootGround[2] = {};
        ASSERT_TRUE(GetGrannyBonePosition(m_character.get(), root, rootScreen, rootGround, walk, frame, true, nullptr));
        // The root is at the model origin only in the rest pose; in later frames the walk has
        // moved it, so those are compared with the root's position at the same frame.
        if (frame == 0) {
            EXPECT_NEAR(rootScreen[0], 0.0f, 1e-3f);
            EXPECT_NEAR(rootScreen[1], 0.0f, 1e-3f);
            EXPECT_GE(rootScreen[0], static_cast<float>(feetLeft)) << "inside the drawn feet";
            EXPECT_LE(rootScreen[0], static_cast<float>(feetRight));
            // Screen y grows downwards, so a larger value is lower in the picture.
            EXPECT_GT(rootScreen[1], static_cast<float>(rect.top + lowest) / 2.0f) << "in the lower half of the figure";
            EXPECT_LE(rootScreen[1], static_cast<float>(lowest));
        }
        for (const char* name : {"Bip01", "Bip01 Spine", "Bip01 Head"}) {
            float screen[2] = {}, ground[2] = {};
            ASSERT_TRUE(GetGrannyBonePosition(m_character.get(), bone(name), screen, ground, walk, frame, true, nullptr));
            // The root is among the names too, which checks that its ground point and its screen
            // point are the same.
            EXPECT_NEAR(ground[0], rootScreen[0], 1e-3f) << name << " at frame " << frame;
            EXPECT_NEAR(ground[1], rootScreen[1], 1e-3f) << name << " at frame " << frame;
        }
    }
}

TEST_F(GrannySequences, BonePositionsFollowTheLocalOffset)
{
    CRotationSequenceGranny* walk = Sequence("Walk01");
    const CNamedValueArray& bones = GetGrannyBoneNameList();
    std::uint32_t head = 0;
    for (std::uint32_t i = 0; i < bones.GetCount(); ++i)
        if (std::string(bones.GetItemName(i)) == "Bip01 Head") head = i;
    ASSERT_NE(head, 0u);
    float a[2] = {}, b[2] = {}, ground[2] = {};
    // Ten units along the third axis of the bone's own frame; the screen height has to change with
    // it.
    const float offset[3] = {0.0f, 0.0f, 10.0f};
    ASSERT_TRUE(GetGrannyBonePosition(m_character.get(), head, a, ground, walk, 0, true, nullptr));
    EXPECT_LT(a[1], ground[1]) << "the head is drawn above the ground under it";
    // The ground point is optional, so null is passed for it from here on.
    ASSERT_TRUE(GetGrannyBonePosition(m_character.get(), head, b, nullptr, walk, 0, true, offset));
    EXPECT_NE(a[1], b[1]);
    float again[2] = {};
    // Asked twice with the same arguments to show that the answer does not depend on what the
    // previous call left behind.
    ASSERT_TRUE(GetGrannyBonePosition(m_character.get(), head, again, nullptr, walk, 0, true, offset));
    EXPECT_EQ(again[0], b[0]);
    EXPECT_EQ(again[1], b[1]);
    EXPECT_FALSE(GetGrannyBonePosition(m_character.get(), 0, a, nullptr, walk, 0, true, nullptr));
    EXPECT_FALSE(GetGrannyBonePosition(nullptr, head, a, nullptr, walk, 0, true, nullptr));
    // The count is one past the last bone name, so no model can have this bone.
    EXPECT_FALSE(GetGrannyBonePosition(m_character.get(), bones.GetCount(), a, nullptr, walk, 0, true, nullptr));
}

}  // namespace
