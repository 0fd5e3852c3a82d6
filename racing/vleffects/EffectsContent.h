#pragma once
// vlWriteEffectsContent: writes a small set of content for the effects into a game folder, so
// that a scene of them can be run without the game's own data: the effect textures (soft
// grey discs with an alpha fall-off, the tyre track a dark band) as 32-bit Targa files under
// "texture_x", the five debris models "chunk0" to "chunk4" (coloured tetrahedra of vertex format
// 322), a shiny "sphere" with normals, the power-ups' icons "pickup0" to "pickup14" (octahedra
// in their type's colour), the shield's bubble "simplesphere", its ripple "shield" (a square)
// and the headlights' cone "vp_shared_headlight" as text models "model/<name>.xmod" (the folder
// and extension the program's start selects), the fire ramp "tune/effects/expl.raw", the burnout
// smoke's birth rule and the lamp settings all cars share ("tune/vehicle/default.vlSpotlight").
// Everything written is made from numbers here: the same call
// writes the same bytes. Answers false (what was written stays) when a file cannot be written.

#include <string>

bool vlWriteEffectsContent(const std::string& folder);
