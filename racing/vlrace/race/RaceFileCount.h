#pragma once
// The count of a race-file section, checked before anything is allocated for it: a negative
// count or one above the section's bound is malformed data and ends the program through the
// fatal report, naming file and line.

#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/parse/AsciiTokenizer.h"

inline int vlReadRaceCount(datAsciiTokenizer& t, int limit)
{
    const int count = t.GetInt();
    if (count < 0 || count > limit) {
        coreFatalf("%s(%d): Count %d outside 0..%d.", t.GetName(), t.GetLineNumber(), count, limit);
        return 0;
    }
    return count;
}

// Skips one token of a pass-driven reader. At the end of the file this is the fatal report
// instead of a wait for tokens that never come (a test for a keyword pushes back even the
// empty token of the end, so only a read shows it).
inline void vlSkipRaceToken(datAsciiTokenizer& t, const char* what)
{
    char token[128];
    if (t.GetToken(token, sizeof token) == 0 && t.AtEnd())
        coreFatalf("%s(%d): The file ended inside %s.", t.GetName(), t.GetLineNumber(), what);
}
