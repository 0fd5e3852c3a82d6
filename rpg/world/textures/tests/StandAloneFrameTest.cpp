// Stand-alone frames: the option bits against the load chain, and the black-bias switch kept in
// step with the blit type.

#include "rpg/core/tests/ObjectStreamHelpers.h"
#include "rpg/graphics2d/blits/BlitTypeList.h"
#include "rpg/graphics2d/loading/ConvertDepthFrameFilter.h"
#include "rpg/graphics2d/loading/FrameFilter.h"
#include "rpg/world/textures/StandAloneFrame.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Reads the blit type back out of the frame's written text; a missing line counts as "Normal". The
// name starts 10 characters after the match, the length of "Blit Type=", and runs to the carriage
// return. The pointer refers to a static string that the next call overwrites, so use one result
// before asking for another.
const char* BlitTypeName(const CStandAloneFrame& frame)
{
    const std::string text = WriteText(frame);
    static std::string name;
    const std::size_t at = text.find("Blit Type=");
    name = at == std::string::npos ? "Normal" : text.substr(at + 10, text.find('\r', at) - at - 10);
    return name.c_str();
}

TEST(StandAloneFrame, OptionBitsMakeTheLoadChain)
{
    // The given chain has no luminance step, so one found in the result was added by
    // MakeLoadChain, while an expected absence of the others shows that a given step was left out.
    CFrameFilter given;
    for (std::int32_t kind : {FrameFilterCenter, FrameFilterUnpremultiply, FrameFilterConvertDepth, FrameFilterRunLength})
        given.AddStep(kind);
    const struct {
        const char* lines;
        bool        center, runLength, dither, unpremultiply, luminance;
    } cases[] = {
        {"", false, true, true, true, false},  // the defaults
        {"Do Dither=0\r\nRun Length Encode=0\r\n", false, false, false, true, false},
        {"Center Hot Spot=1\r\n", true, true, true, true, false},
        {"Load Black Biased=1\r\n", false, true, true, false, true},
        {"Run Length Encode=0\r\nRLE All Copy=1\r\n", false, false, true, true, false},
    };
    // Each case starts from a fresh frame, so the options of one cannot leak into the next. The
    // last case shows that "RLE All Copy" alone does not bring the run-length step back.
    for (const auto& c : cases) {
        CStandAloneFrame frame;
        ASSERT_TRUE(LoadText(frame, std::string("CStandAloneFrame\r\n{\r\n") + c.lines + "}\r\n")) << c.lines;
        const std::unique_ptr<CFrameFilter> chain(frame.MakeLoadChain(&given));
        EXPECT_EQ(chain->FindStep(FrameFilterCenter) != nullptr, c.center) << c.lines;
        EXPECT_EQ(chain->FindStep(FrameFilterRunLength) != nullptr, c.runLength) << c.lines;
        const auto* conversion = dynamic_cast<const CConvertDepthFrameFilter*>(chain->FindStep(FrameFilterConvertDepth));
        // The depth conversion has to be there even with dithering off; stopping here also keeps a
        // null pointer from the Dithers call below.
        ASSERT_NE(conversion, nullptr) << c.lines;
        EXPECT_EQ(conversion->Dithers(), c.dither) << c.lines;
        EXPECT_EQ(chain->FindStep(FrameFilterUnpremultiply) != nullptr, c.unpremultiply) << c.lines;
        EXPECT_EQ(chain->FindStep(FrameFilterLuminanceToAlpha) != nullptr, c.luminance) << c.lines;
    }
}

TEST(StandAloneFrame, BlackBiasAndBlitTypeKeepInStep)
{
    CStandAloneFrame frame;
    frame.ResetToDefaults();
    EXPECT_STREQ(BlitTypeName(frame), "Normal");
    frame.SetLoadBlackBiased(true);
    EXPECT_STREQ(BlitTypeName(frame), "Blend Black Bias");
    // Switching the bias off does not restore the earlier "Normal": the type becomes "Transparent
    // Mask".
    frame.SetLoadBlackBiased(false);
    EXPECT_STREQ(BlitTypeName(frame), "Transparent Mask");
    // The link works the other way too: choosing the blit type turns the bias on.
    frame.SetBlitType(GetBlitTypeList()->FindIndexByName("Blend Black Bias", kNoIndex));
    EXPECT_TRUE(frame.IsBlackBias());

    // A file that sets the bit and another blit type loads black-biased.
    CStandAloneFrame read;
    // The bit wins even though the blit type comes later in the text.
    ASSERT_TRUE(LoadText(read, "CStandAloneFrame\r\n{\r\nLoad Black Biased=1\r\nBlit Type=Normal\r\n}\r\n"));
    EXPECT_STREQ(BlitTypeName(read), "Blend Black Bias");
    EXPECT_TRUE(read.IsBlackBias());
}

}  // namespace
