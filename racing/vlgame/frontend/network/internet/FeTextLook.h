#pragma once
// The tuned look of a network screen's status texts (shadow colour, scale, shadow offset) and
// its application to a text at a fade level: colour and shadow are multiplied by the level.

class datParser;
class uiText;

struct vlFeTextLook {
    float TextShadowColor[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    float TextScale = 1.0f;
    int   ShadowOffsetX = 3, ShadowOffsetY = 3;

    // "<prefix>.TextShadowColor", ".TextScale", ".ShadowOffsetX", ".ShadowOffsetY".
    void AddFields(datParser& parser, const char* prefix);
    // `colour` times `level` (its alpha also times `alpha`), the shadow times `level`.
    void Apply(uiText* text, const float colour[4], float level, float alpha = 1.0f) const;
};
