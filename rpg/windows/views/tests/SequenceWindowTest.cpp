/*
 * Checks looping, empty sequences and lookup by name in the sequence window. Most tests build a
 * sequence in memory and hand it to the window directly; the last one writes it to disk and lets
 * the program-wide list find it. Time is passed in by calling Update, so positions follow exactly
 * from rate and elapsed seconds.
 */
#include "rpg/core/tests/PropertyTestSupport.h"
#include "rpg/core/text/Str.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/models/sequences/Sequence.h"
#include "rpg/models/sequences/SequenceList.h"
#include "rpg/windows/tests/ToolkitTestSupport.h"
#include "rpg/windows/views/SequenceWindow.h"

#include <gtest/gtest.h>

namespace {

class SequenceWindow : public ToolkitTest {
protected:
    // frames frames of 4 x 4 pixels at the rate.
    void Fill(std::uint32_t frames, const char* rate)
    {
        for (std::uint32_t i = 0; i < frames; ++i) {
            auto* frame = new CFrame;
            frame->Create(4, 4, 16);
            m_sequence.AppendFrame(frame);
        }
        m_sequence.SetPropertyFromText("Frames Per Second", rate, nullptr);
    }
    // Call Fill before this: the window reads the frame rate and the bounds once, when it is
    // constructed.
    CJSequenceWindow* Make()
    {
        auto* window = new CJSequenceWindow(m_screen, &m_sequence, "Anim");
        m_screen->AddChildAtTop(window, 0, nullptr, 0, 0, kPlaceNoGrow);
        return window;
    }
    // The window borrows this by pointer, so it must live for as long as the window is updated or
    // drawn.
    CSequence m_sequence;
};

TEST_F(SequenceWindow, LoopsAtTheSequenceRate)
{
    Fill(10, "10");
    CJSequenceWindow* window = Make();
    EXPECT_FALSE(window->IsEnabled());
    struct Case {
        float        elapsed;
        float        position;
        std::int32_t frame;
    };
    const Case cases[] = {
        {1.0f, 0.0f, 0},   // ten frames at ten a second: back at frame 0
        {2.5f, 5.0f, 5},
        {0.46f, -0.4f, 0}, // 9.6 rounds to 10: it wraps to -0.4, which shows frame 0
    };
    // The cases build on each other, as one window keeps its position: 0 + 10 wraps to 0, then 25
    // wraps to 5 by the remainder, then 5 + 4.6 = 9.6.
    for (const Case& c : cases) {
        window->Update(c.elapsed);
        EXPECT_NEAR(window->GetPosition(), c.position, 1e-4f) << c.elapsed;
        EXPECT_EQ(window->GetFrameIndex(), c.frame) << c.elapsed;
    }
}

TEST_F(SequenceWindow, ASequenceWithoutFramesStaysAtZero)
{
    m_sequence.SetPropertyFromText("Frames Per Second", "10", nullptr);
    CJSequenceWindow* window = Make();
    // The rate is 10, so only the missing frames can hold the position at 0.
    window->Update(3.0f);
    EXPECT_EQ(window->GetPosition(), 0.0f);
    m_screen->DrawToScreen();  // draws nothing, without a frame to draw

    // The null list means the program's own list. The caption is set before the lookup, so it
    // carries the name even though nothing is found.
    auto* unnamed = new CJSequenceWindow(m_screen, "Missing", nullptr);
    m_screen->AddChildAtTop(unnamed, 0, nullptr, 0, 0, kPlaceNoGrow);
    EXPECT_STREQ(unnamed->GetCaptionText(), "!DEBUG! Missing");
    unnamed->Update(1.0f);
    EXPECT_EQ(unnamed->GetPosition(), 0.0f);
}

TEST_F(SequenceWindow, ANameWithoutAListIsLookedUpInTheProgramsSequenceList)
{
    Fill(3, "10");
    CMemoryStream stream;
    m_sequence.WriteBinary(stream);
    CStr path;
    ASSERT_TRUE(MakeSequenceFileName(path, "Resources", "Pointer"));
    Put(std::string("Data/") + path.GetCString(), stream.GetText());
    // Set after the file is written, so that the list can find it.
    GetSequenceList().SetFolder("Sequences", "Resources", 0);

    auto* named = new CJSequenceWindow(m_screen, "Pointer", nullptr);
    m_screen->AddChildAtTop(named, 0, nullptr, 0, 0, kPlaceNoGrow);
    RECT bounds;
    m_sequence.GetBounds(&bounds);
    EXPECT_EQ(named->GetWidth(), bounds.right - bounds.left);
    EXPECT_EQ(named->GetHeight(), bounds.bottom - bounds.top);
    // 0.2 s at 10 frames a second is position 2, the last of the three frames.
    named->Update(0.2f);
    EXPECT_EQ(named->GetFrameIndex(), 2) << "at the sequence's own rate";
    // The list outlives this test, so the folder set above is replaced.
    GetSequenceList().SetFolder("Sequences", "", 0);
}

} // namespace
