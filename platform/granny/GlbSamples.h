#pragma once
// The sample skeletal files that tests, benchmarks and the sample data share, made with
// GlbWriter: a small skinned hero and a walk cycle for it.
#include <cstdint>
#include <vector>

// "Hero": the bones "Bip01", "Bip01 Spine" (20 up) and "Bip01 Head" (40 up), a skinned
// cylinder of 10 x 5 quads (100 triangles, 66 vertices) around them, radius 10, 60 high, with a
// 16 x 16 texture "hero.tga" on the material "Hero Skin". Z is up, the hero faces -Y.
std::vector<std::uint8_t> MakeSampleHeroModel();
// "Walk01": over 1 s "Bip01" moves 10 units along -Y (linear keys at 0 and 1 s) and
// "Bip01 Spine" turns a quarter turn about Z.
std::vector<std::uint8_t> MakeSampleWalkAnimation();
