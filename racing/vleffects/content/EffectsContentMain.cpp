// vl_effects_content <folder>: writes the effects' textures, debris, sphere and headlight cone
// models, fire ramp, burnout rule and lamp settings into a game folder (vlWriteEffectsContent).

#include "racing/vleffects/EffectsContent.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    return vlWriteEffectsContent(argv[1]) ? 0 : 1;
}
