// The effects' own content, written by their content writer and read back as members, and the
// effects' textures that writer leaves to the game: the headlights' mask, pattern and detail
// map, the lightning bolt, the rain's splash, streak and spray, the wheels' debris, the flames
// and sparks of a car's burning engine, the glows of its lamps, and the opponent sign that
// floats over the other cars with their name tags.

#include "racing/vlgame/demo/DemoContent.h"
#include "racing/vlgame/demo/DemoMesh.h"

#include "racing/vleffects/EffectsContent.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

// White, its alpha falling from the centre to the edge of a size x size picture.
std::string SoftDisc(int size)
{
    return vlDemoTarga(size, size, [size](int x, int y) {
        const float dx = (float(x) + 0.5f) / float(size) * 2.0f - 1.0f, dy = (float(y) + 0.5f) / float(size) * 2.0f - 1.0f;
        const float fall = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
        return std::uint32_t(fall * 255.0f) << 24 | 0xFFFFFFu;
    });
}

// The opponent sign: a diamond of eight faces, 1 m high, its corners shared so that its outline
// is found from the edges between them; white, the icon's colour is its tint.
std::string OpponentSign()
{
    vlDemoMesh  mesh;
    const float corners[6][3] = {{0, 0.5f, 0}, {0.35f, 0, 0}, {0, 0, 0.35f}, {-0.35f, 0, 0}, {0, 0, -0.35f}, {0, -0.5f, 0}};
    for (const auto& c : corners)
        mesh.Vertex(c[0], c[1], c[2], c[0], c[1], c[2], 0.5f);
    for (int side = 0; side < 4; ++side) {
        const int a = 1 + side, b = 1 + (side + 1) % 4;
        mesh.triangles.insert(mesh.triangles.end(), {0, b, a, 5, a, b});
    }
    return mesh.Text("sign", "none");
}

} // namespace

bool vlAddEffectsContent(vlDemoFiles& files, const std::string& scratch)
{
    // What a material without textures names: white, so that it draws in its own colours.
    files["texture_x/none.tga"] = vlDemoTarga(1, 1, [](int, int) { return 0xFFFFFFFFu; });
    files["model/hud_opponent_icon.xmod"] = OpponentSign();
    // The wheels' debris ("l_props_particle") is one 32 x 32 frame.
    for (const char* disc : {"fx_headlight_mask", "fx_headlight_tex", "fx_splash", "fx_stealth", "fx_water_spraying",
                             "l_props_particle", "fx_flame01", "fx_enginespark", "fx_hlight_glow", "fx_hlight_star",
                             "fx_rearlight_glow"})
        files["texture_x/" + std::string(disc) + ".tga"] = SoftDisc(32);
    files["texture_x/fx_detail_map.tga"] = vlDemoTarga(8, 8, [](int x, int y) {
        return (x + y) % 2 ? 0xFF8C8C8Cu : 0xFF747474u;
    });
    // The bolt: a white core fading to both sides, along the texture's height.
    files["texture_x/fx_lightning.tga"] = vlDemoTarga(16, 16, [](int x, int) {
        const float across = std::fabs(float(x) - 7.5f) / 8.0f;
        return std::uint32_t((1.0f - across) * 255.0f) << 24 | 0xFFFFFFu;
    });
    namespace fs = std::filesystem;
    std::error_code error;
    fs::remove_all(scratch, error);
    if (!vlWriteEffectsContent(scratch)) {
        std::fprintf(stderr, "demo: the effects content cannot be written into %s\n", scratch.c_str());
        return false;
    }
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(scratch)) {
        if (!entry.is_regular_file())
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        files[fs::relative(entry.path(), scratch).generic_string()] =
            std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return true;
}
