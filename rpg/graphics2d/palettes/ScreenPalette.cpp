/*
 * Sets up the screen palette and the lookup tables derived from it. InitBlitColorTables is reached
 * through the game services; at 8-bit depth it takes the palette of a bitmap and passes it to
 * InitPaletteTables, and at every depth it builds the blit scale tables. InitPaletteTables checks
 * the palette against a cached copy, discards derived files that no longer match, then loads or
 * builds each table. The index tables come last because they look colours up in the inverse table
 * filled before them.
 */
#include "rpg/graphics2d/palettes/ScreenPalette.h"

#include "platform/win32/system/processes/Process.h"
#include "rpg/core/files/devices/FileOpenFlags.h"
#include "rpg/core/files/devices/VirtualFileSystem.h"
#include "rpg/core/shell/GameServices.h"
#include "rpg/core/shell/settings/ConfigFile.h"
#include "rpg/core/shell/settings/OptionsServices.h"
#include "rpg/core/shell/system/HostServices.h"
#include "rpg/core/text/LocalizedCaption.h"
#include "rpg/core/text/Str.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/blends/BlendAmplifyLightBlitType.h"
#include "rpg/graphics2d/blends/PaletteBlendBlitType.h"
#include "rpg/graphics2d/blits/BlitTables.h"

CPalette* GetScreenPalette()
{
    // Constructed on the first call, so it is ready for whoever asks first. Inverse tables built
    // from it keep its address.
    static CPalette screenPalette;
    return &screenPalette;
}

CPalette ScreenInverseColorTable;
CPalette ScreenInverseColorTable16;
CPalette Blend20Table;
CPalette Blend40Table;

std::uint32_t Palette555Pixels[256];
std::uint32_t Palette565Pixels[256];
std::uint32_t DarkenedIndexTables[4][256];
std::uint32_t PaletteRedTable[256];
std::uint32_t PaletteGreenTable[256];
std::uint32_t PaletteBlueTable[256];

void BuildPalettePixelTables(const CPalette& palette)
{
    // Entry 0 is the transparent pixel whatever colour it holds, so the loop starts at 1.
    Palette555Pixels[0] = 0;
    Palette565Pixels[0] = 0;
    for (std::uint32_t i = 1; i < 256; ++i) {
        std::uint8_t r, g, b;
        palette.GetEntry(i, &r, &g, &b);
        if (r == 0 && g == 0 && b == 0)
            b = 8;  // black must not pack to the transparent pixel 0
        Palette555Pixels[i] = PackRGB555(r, g, b) & 0xFFFFu;
        Palette565Pixels[i] = PackRGB565(r, g, b) & 0xFFFFu;
    }
}

// ScreenInverseColorTable must already be loaded or built, since the darkened colours are looked
// up in it.
void BuildPaletteIndexTables(const CPalette& palette)
{
    static constexpr float factors[4] = {0.8f, 0.6f, 0.4f, 0.2f};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint8_t r, g, b;
        palette.GetEntry(i, &r, &g, &b);
        for (int f = 0; f < 4; ++f) {
            const auto dr             = static_cast<std::uint32_t>(r * factors[f]);
            const auto dg             = static_cast<std::uint32_t>(g * factors[f]);
            const auto db             = static_cast<std::uint32_t>(b * factors[f]);
            // The index is stored times 256, so 5 becomes 1280, which is also where row 5 of a
            // format 4 table begins. An inverse table ignores the range 1, 256; its range was
            // fixed when it was built.
            DarkenedIndexTables[f][i] = static_cast<std::uint32_t>(
                                            ScreenInverseColorTable.FindNearestIndex(dr, dg, db, 1, 256))
                                        << 8;
        }
        PaletteRedTable[i]   = r;
        PaletteGreenTable[i] = g;
        PaletteBlueTable[i]  = b;
    }
}

namespace {

// Derived tables kept in cache files, in the order they are loaded or built; the last ones are the
// palette tables of the effect blit types.
struct DerivedTable {
    // Appended to the cache folder path to name the file.
    const char* m_suffix;
    std::int32_t m_format;
    // A function rather than an address, so that the blit types are asked for their tables only
    // when the loop runs.
    CPalette* (*m_target)();
    // Called when the cache file does not open; screen is the RGB palette to derive from.
    void (*m_build)(CPalette& target, const CPalette& screen);
};

// A table added here needs its suffix in DerivedFileSuffixes too, or its file would outlive a
// palette change. The inverse tables may answer 255, as their range ends at 256, while the blend
// and light tables stop at 254.
const DerivedTable DerivedTables[] = {
    {"-InvColorTable15.pal", 5, [] { return &ScreenInverseColorTable; },
     [](CPalette& t, const CPalette& screen) { t.BuildInverseTable(screen, 5, 1, 256); }},
    {"-InvColorTable16.pal", 7, [] { return &ScreenInverseColorTable16; },
     [](CPalette& t, const CPalette& screen) { t.BuildInverseTable(screen, 7, 1, 256); }},
    {"-Alpha20_80.pal", 4, [] { return &Blend20Table; },
     [](CPalette& t, const CPalette& screen) { t.BuildBlendTable(screen, 0.2f); }},
    {"-Alpha40_60.pal", 4, [] { return &Blend40Table; },
     [](CPalette& t, const CPalette& screen) { t.BuildBlendTable(screen, 0.4f); }},
    {"-BlackBias.pal", 4, [] { return GetBlendBlackBiasBlitType()->GetPaletteTable(); },
     [](CPalette& t, const CPalette& screen) { t.BuildBlendTable(screen, 0.0f); }},
    {"-Blend Amplify Light.pal", 4, [] { return GetBlendAmplifyLightBlitType()->GetPaletteTable(); },
     [](CPalette& t, const CPalette& screen) { t.BuildAmplifyLightTable(screen); }},
    {"-Blend Test Light.pal", 4, [] { return GetBlendTestLightBlitType()->GetPaletteTable(); },
     [](CPalette& t, const CPalette& screen) { t.BuildTestLightTable(screen); }},
};

// Every derived file, those of the effect blit types included: a new palette invalidates them all.
const char* const DerivedFileSuffixes[] = {
    "-InvColorTable15.pal", "-InvColorTable16.pal", "-Alpha20_80.pal",         "-Alpha40_60.pal",
    "-BlackBias.pal",       "-Blend Amplify Light.pal", "-Blend Test Light.pal",
};

}  // namespace

void InitPaletteTables(const char* folder, const char* name, const CPalette& imagePalette)
{
    CStr base(GetCacheFolderName());
    base.Append("/");
    base.Append(folder);
    auto pathOf = [&](const char* suffix) {
        CStr path(base);
        path.Append(suffix);
        return path;
    };
    // With folder "a/" and name "b" this gives "/a/-b.pal" below the cache folder, and the derived
    // files follow the pattern "/a/-Alpha20_80.pal".
    CStr cachedPalettePath = pathOf("-");
    cachedPalettePath.Append(name);
    cachedPalettePath.Append(".pal");

    CPalette cached;
    // A missing cache file counts as a changed palette. The cached copy is in format 1, so an
    // image palette in another format also differs.
    if (!cached.Load(cachedPalettePath.GetCString(), 1) || cached.Differs(imagePalette)) {
        // The stale tables go before the new palette is saved. In the other order, an interruption
        // could leave a matching palette beside old tables, and the next start would load them.
        for (const char* suffix : DerivedFileSuffixes)
            DeletePath(pathOf(suffix).GetCString(), 0);
        DeletePath(cachedPalettePath.GetCString(), 0);
        imagePalette.Save(cachedPalettePath.GetCString(), kOpenMakeFolders);
    }

    CPalette* screen = GetScreenPalette();
    // A copy, because the image that owns the source palette is destroyed when the caller returns.
    screen->CopyFrom(imagePalette);
    BuildPalettePixelTables(*screen);

    for (const DerivedTable& table : DerivedTables) {
        const CStr path = pathOf(table.m_suffix);
        CPalette*  target = table.m_target();
        if (!target->Load(path.GetCString(), table.m_format)) {
            table.m_build(*target, *screen);
            // The result is not needed: when the cache cannot be written, the table in memory is
            // still complete and is built again next time.
            target->Save(path.GetCString(), kOpenMakeFolders);
        }
    }
    // Has to follow the loop, which fills the inverse table it reads.
    BuildPaletteIndexTables(*screen);
}

namespace {

CLocalizedCaption CorruptDataTitle("The executable or data file appears to have become corrupted. Please reinstall "
                                   "the product, or contact the vendor for assistance.");

}  // namespace

void InitBlitColorTables(const char* folder, const char* name)
{
    // Only an 8-bit screen needs the palette tables; without the setting the depth counts as 16
    // and this part is skipped.
    if (IniGetInt(ConfigFileName, ConfigSection, "Screen Bit Depth", 16) == 8) {
        CStr imagePath(folder);
        imagePath.Append(name);
        imagePath.Append(".bmp");
        CFrame image;
        if (!image.LoadBmpPalette(imagePath.GetCString())) {
            ShowErrorBox(CorruptDataTitle.GetCString(), "FATAL ERROR!");
            // Does not return, so the palette is used below only after a successful load.
            ExitProcess(static_cast<UINT>(-1));
        }
        InitPaletteTables(folder, name, *image.GetPalette());
    }
    BuildBlitScaleTables();
}

namespace {

// The game object's data loading sets the tables up through this, before anything is drawn:
// without them every blend below full opacity (faded captions, translucent pictures) adds nothing.
const bool g_blitColorTablesService = [] {
    // Runs during static initialisation; the bool exists to give the lambda an initialiser to run
    // in.
    GetGameServices().initBlitColorTables = InitBlitColorTables;
    return true;
}();

}  // namespace
