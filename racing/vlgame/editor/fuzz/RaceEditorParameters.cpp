// The race editor's "Parameters" file: whatever its fields hold, every layout value the editor
// takes afterwards lies inside the 640 x 480 layout, every scale and zoom is a usable positive
// number and every colour part lies in 0..1. Malformed numbers end in the tokenizer's caught
// fatal report.
// Inputs up to 4 KiB: the file is eighteen short lines.

#include "racing/vlgame/editor/RaceEditorParameters.h"

#include "platform/win32/system/processes/Process.h"
#include "racing/zel/src/file/fuzz/FuzzInput.h"
#include "racing/zel/src/parse/AsciiTokenizer.h"
#include "racing/zel/src/parse/Parser.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

bool Inside(int value, int lo, int hi) { return value >= lo && value <= hi; }
bool Inside(float value, float lo, float hi) { return std::isfinite(value) && value >= lo && value <= hi; }

void Check(const vlRaceEditorParameters& p)
{
    const bool positions = Inside(p.zoomLeft, 0, 639) && Inside(p.zoomTop, 0, 479) && Inside(p.zoomSide, 1, 640) &&
                           Inside(p.menuLeft, 0, 639) && Inside(p.menuTop, 0, 479) && Inside(p.menuWidth, 1, 640) &&
                           Inside(p.menuHeight, 1, 480) && Inside(p.helpLeft, 0, 639) && Inside(p.helpTop, 0, 479);
    const bool scales = Inside(p.zoom, 1.0f, 4.0f) && Inside(p.zoomSelectScale, 0.1f, 4.0f) &&
                        Inside(p.menuScale, 0.1f, 4.0f);
    bool colours = true;
    for (const float* colour : {p.commandText, p.secondText, p.checkpointColour})
        for (int i = 0; i < 4; ++i)
            colours = colours && Inside(colour[i], 0.0f, 1.0f);
    bool offsets = true;
    for (const Vector2& offset : {p.losAngelesOffset, p.parisOffset, p.tokyoOffset})
        offsets = offsets && Inside(offset.x, 0.0f, 640.0f) && Inside(offset.y, 0.0f, 480.0f);
    if (!positions || !scales || !colours || !offsets)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzConsoleCapture     console;
    FuzzMemoryStream       input(data, size);
    datAsciiTokenizer      reader("fuzz", input.Get());
    vlRaceEditorParameters parameters;
    CatchProcessExit([&] {
        datParser parser(parameters.GetClassName());
        parameters.AddFields(parser);
        parser.Read(reader);
        parameters.PostLoad();
        Check(parameters);
    });
    return 0;
}
