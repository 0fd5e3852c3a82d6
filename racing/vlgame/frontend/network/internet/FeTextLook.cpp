/*
 * Registers the look's fields with a parser and puts colour, shadow and scale on a text.
 */
#include "racing/vlgame/frontend/network/internet/FeTextLook.h"

#include <string>

#include "racing/zel/src/parse/Parser.h"
#include "racing/zel/src/ui/Text.h"

void vlFeTextLook::AddFields(datParser& parser, const char* prefix)
{
    const std::string p = prefix;
    // The parser receives pointers to the members, so this object must stay in place while the
    // parser uses them.
    parser.AddField(parVector4, (p + ".TextShadowColor").c_str(), TextShadowColor);
    parser.AddField(parFloat, (p + ".TextScale").c_str(), &TextScale);
    parser.AddField(parInt, (p + ".ShadowOffsetX").c_str(), &ShadowOffsetX);
    parser.AddField(parInt, (p + ".ShadowOffsetY").c_str(), &ShadowOffsetY);
}

void vlFeTextLook::Apply(uiText* text, const float colour[4], float level, float alpha) const
{
    if (!text)
        return;
    // Only alpha takes both factors: 0.8 at level 0.5 and alpha 0.5 becomes 0.2.
    text->SetBlendColorRGBA(colour[0] * level, colour[1] * level, colour[2] * level, colour[3] * level * alpha, false);
    const float* s = TextShadowColor;
    text->SetShadowColorRGBA(s[0] * level, s[1] * level, s[2] * level, s[3] * level, false);
    text->SetShadowOffset(ShadowOffsetX, ShadowOffsetY);
    text->SetScale(TextScale, TextScale);
}
