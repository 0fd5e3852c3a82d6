#include "rpg/graphics2d/spans/SpanTables.h"

#include "rpg/graphics2d/palettes/ScreenPalette.h"
#include "rpg/graphics2d/spans/MmxBlendSpans.h"
#include "rpg/graphics2d/spans/SpanTableMaker.h"

using namespace spans;

// Constant-initialised: the tables are complete before any code runs.
constinit const SpanTableSet SpanTables = {
    {{
        MakePlainPair<Copy8, Unweighted>(),
        MakePlainPair<Mix8<&Blend20Table, true>, Unweighted>(),
        MakePlainPair<Mix8<&Blend40Table, true>, Unweighted>(),
        MakePlainPair<Mix8<&Blend40Table, false>, Unweighted>(),
        MakePlainPair<Mix8<&Blend20Table, false>, Unweighted>(),
    }},
    MakePlainPair<Copy16, Unweighted>(),
    MakePlainAlphaPair<Blend16, Direct>(),
    MakePlainPair<Blend16, Opacity>(),
    MakePlainAlphaPair<Blend16, Scaled>(),
    MakePair<MmxAlphaLiteralFamily<AlphaBytes>, MmxAlphaRepeatFamily<Direct>>(),
    MakePair<MmxOpacityLiteralFamily, MmxOpacityRepeatFamily>(),
    MakePair<MmxAlphaLiteralFamily<OpacityScaledAlphaBytes>, MmxAlphaRepeatFamily<Scaled>>(),
    MakePlainPair<Copy24, Unweighted>(),
    MakePlainAlphaPair<Blend24, Direct>(),
    MakePlainPair<Blend24, Opacity>(),
    MakePlainAlphaPair<Blend24, Scaled>(),
};
