/*
 * Binds the smoke fields to a parser by name; a reset clears only glow and reference, so tuned
 * values survive it.
 */
#include "racing/vleffects/Exhaust.h"

#include "racing/zel/src/parse/Parser.h"

void vlExhaust::AddFields(datParser& parser)
{
    parser.AddField(parFloat, "smokeSize", &smokeSize);
    parser.AddField(parVector4, "smokeStartColor", &smokeStartColor);
    parser.AddField(parVector4, "smokeEndColor", &smokeEndColor);
}

void vlExhaust::Reset()
{
    glow = 0.0f;
    m_reference = nullptr;
}
