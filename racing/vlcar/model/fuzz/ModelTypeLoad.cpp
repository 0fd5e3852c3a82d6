// A car's model type loaded from a generated folder: the input's bits choose which of the car's
// body, wheel and panel models, wheel pivots and paint textures exist and how the type is
// loaded; every body and wheel level must then be filled whenever any of its group exists, the
// panels' states must follow an explosion and a repair, the paint variants must run up to the
// first one missing, and restoring the paint must give the body its own texture back.
// Inputs up to 16 bytes: one bit a part and a byte of load flags.

#include "racing/vlcar/model/CarModelType.h"
#include "racing/zel/src/file/fuzz/FuzzInput.h"
#include "racing/zel/src/gfx/model/Model.h"
#include "racing/zel/src/gfx/model/ShaderRecord.h"
#include "racing/zel/src/gfx/model/fuzz/ModelFileFuzz.h"
#include "racing/zel/src/gfx/texture/Texture.h"
#include "racing/zel/src/gfx/texture/tests/GreyTarga.h"
#include "racing/zel/src/vehicle/Pivot.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

constexpr const char* kCar = "vp_fz";
constexpr const char* kParts[] = {
    "body_vl", "body_l", "body_m", "body_h", "body_one_m", "whl0_l", "whl0_m", "whl0_h", "whl1_l", "whl1_h",
    "whl2_m", "whl3_h", "hub0_h", "brakedisc0_h", "pnl_bmp_frt_udmg_m", "pnl_bmp_frt_udmg_h", "pnl_bmp_frt_dmg_m",
    "pnl_hd_dmg_h", "pnl_top_udmg_h", "pnl_tnk_dmg_m"};
constexpr int kPivots = 6;
// The paint texture's own name, then its variants "-a" to "-e".
constexpr const char* kPaint = "vp_fz_paint";
constexpr int         kPaintFiles = 6;

const char kTriangle[] = "version: 1.10\nverts: 3\nnormals: 0\ncolors: 0\ntex1s: 0\ntex2s: 0\ntangents: 0\n"
                         "materials: 1\nadjuncts: 0\nprimitives: 0\nmatrices: 0\nreskins: 0\n"
                         "v 0 0 0\nv 1 0 0\nv 0 1 0\n"
                         "mtl paint {\npackets: 1\nprimitives: 1\ntextures: 1\nillum: diffuse\n"
                         "ambient: 0.5 0.5 0.5\ndiffuse: 1 1 1\nspecular: 0 0 0\ntexture: 0 vp_fz_paint\nattributes: 0\n}\n"
                         "packet 3 1 1 {\nadj 0 0 0 0 0 0\nadj 1 0 0 1 0 0\nadj 2 0 0 2 0 0\ntri 0 1 2\nmtx 0\n}\n";

bool Bit(const std::uint8_t* data, std::size_t size, std::size_t bit)
{
    return bit / 8 < size && (data[bit / 8] >> (bit % 8) & 1) != 0;
}

// All levels present or all absent.
template <typename Get>
void ExpectFilled(Get get)
{
    const bool any = get(0) || get(1) || get(2) || get(3);
    for (int level = 0; level < vlCarModelType::kLevels; ++level)
        if (any != (get(level) != nullptr))
            std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzConsoleCapture              console;
    const PrivateScratchFolder&     folder = FuzzModelFolder();
    const std::filesystem::path     root = folder.Path();
    std::size_t                     bit = 0;
    for (const char* part : kParts) {
        const std::string file = "model/" + std::string(kCar) + "_" + part + ".mod";
        if (Bit(data, size, bit++))
            folder.WriteFile(file, kTriangle, sizeof kTriangle - 1);
        else
            std::filesystem::remove(root / file);
    }
    std::filesystem::create_directories(root / "geometry");
    static const float kIdentity[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    for (int pivot = 0; pivot < kPivots; ++pivot) {
        const std::string file = "geometry/" + std::string(kCar) + "_whl" + std::to_string(pivot) + ".mtx";
        if (Bit(data, size, bit++))
            folder.WriteFile(file, kIdentity, sizeof kIdentity);
        else
            std::filesystem::remove(root / file);
    }
    const std::size_t flags = bit;
    bit += 3;
    const std::string tga = GreyTarga2x2();
    std::filesystem::create_directories(root / "texture");
    int variants = -1;   // the variants up to the first missing one
    for (int file = 0; file < kPaintFiles; ++file) {
        const std::string name = file == 0 ? kPaint : std::string(kPaint) + "-" + static_cast<char>('a' + file - 1);
        const bool        present = Bit(data, size, bit++);
        if (present)
            folder.WriteFile("texture/" + name + ".tga", tga.data(), tga.size());
        else
            std::filesystem::remove(root / ("texture/" + name + ".tga"));
        if (file > 0 && !present && variants < 0)
            variants = file - 1;
    }
    if (variants < 0)
        variants = kPaintFiles - 1;
    // Names found missing last time are looked for afresh.
    gfxPruneTextureTable();
    gfxModelPruneTable();
    ClearPivotCache();
    {
        vlCarModelType type;
        type.Load("model", kCar, Bit(data, size, flags), Bit(data, size, flags + 1), Bit(data, size, flags + 2));
        ExpectFilled([&](int level) { return type.Body(level); });
        if (type.WheelCount() < 0 || type.WheelCount() > vlCarModelType::kWheels)
            std::abort();
        for (int slot = 0; slot < type.WheelCount(); ++slot)
            ExpectFilled([&](int level) { return type.Wheel(slot, level); });
        type.SetAllPanelsDamaged();
        for (int panel = 0; panel < vlCarModelType::kPanels; ++panel) {
            if (type.PanelState(panel) != (panel < 4 ? vlCarModelType::kKnockedOff : vlCarModelType::kDamaged))
                std::abort();
            type.GetPanelModel(panel, 0);
        }
        type.RepairPanels();
        if (type.Exploded() || type.PanelState(0) != vlCarModelType::kIntact)
            std::abort();
        const vlCarPaint& paint = type.Paint();
        if (paint.TextureCount() > 1 || (paint.TextureCount() == 1 && type.PaintVariantCount() != variants))
            std::abort();
        const gfxModel* body = type.Body(2);
        const gfxTexture* own = body && body->shaders[0] ? body->shaders[0]->texture0 : nullptr;
        for (int variant = -1; variant <= kPaintFiles; ++variant)
            type.ApplyPaint(variant);
        type.RestorePaint();
        if (body && body->shaders[0] && body->shaders[0]->texture0 != own)
            std::abort();
    }
    ClearPivotCache();
    return 0;
}
