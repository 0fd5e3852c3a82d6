// Speed of drawing an 800 x 600 16-bit screen covered by 16 framed windows of 200 x 150 in an
// alpha theme: a 64 x 64 texture cut by four 16 x 16 corner masks, tiled edge images, corner
// images, a top decal and a centred heading. Reported as the frame budget of 1/30 s over the
// frame's time (`frames_per_budget`, above 1.0 the frame fits the budget) and as one memcpy of
// the whole screen against the frame (`memcpy_over_frame`, the reference's time over ours).

#include "platform/win32/files/private/PrivateScratchFolder.h"
#include "rpg/core/files/devices/FileBuf.h"
#include "rpg/core/files/devices/FileStream.h"
#include "rpg/core/streams/TextObjectReader.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/fonts/Font.h"
#include "rpg/graphics2d/fonts/bench/FontBenchSupport.h"
#include "rpg/graphics2d/lists/FrameList.h"
#include "rpg/windows/base/ScreenWindow.h"
#include "rpg/windows/bench/WindowBenchSupport.h"
#include "rpg/windows/frames/FramedWindow.h"
#include "rpg/windows/themes/AlphaTheme.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

namespace {

// A frame of the global frame list, kept as the converted record of the 16-bit screen.
void PutFrame(const std::string& folder, const char* name, std::uint32_t size, std::uint32_t bits,
              const std::function<CColor(std::int32_t, std::int32_t)>& colour, std::int16_t offsetX,
              std::int16_t offsetY)
{
    // The pixels come from the colour function, called once for each position, so a test picture
    // needs no image file.
    CFrame frame;
    frame.Create(size, size, bits);
    for (std::uint32_t y = 0; y < size; ++y)
        for (std::uint32_t x = 0; x < size; ++x) {
            const CColor c = colour(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y));
            frame.SetPixel(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y), &c);
        }
    frame.SetOffset(offsetX, offsetY);
    // Leaves an empty picture file, which gives the frame its name in the resource folder. The
    // pixels are only in the record written below.
    std::ofstream(folder + "/Resources/Skin/" + name + ".tga");
    CFileStream stream;
    // Unlike the path above, this one is relative, so the data folder must be mounted before the
    // call. If the record can't be opened it is skipped without a message.
    const std::string record = std::string("Cache/Resources/Skin/") + name + ".frm16";
    if (stream.Open(record.c_str(), kOpenCreate | kOpenWrite)) frame.WriteFrameRecord(&stream);
}

void PrepareDataFolder()
{
    // Both statics are set up once per process, and the folder comes first because the second
    // initialiser uses its path.
    static const PrivateScratchFolder folder("alpha-skin-bench");
    static const bool ready = [] {
        const std::string path = folder.Path().string();
        // The folders must exist before the first frame is put there, as opening a file for
        // writing does not create them.
        std::filesystem::create_directories(path + "/Resources/Skin");
        std::filesystem::create_directories(path + "/Cache/Resources/Skin");
        MountBenchDataFolder(path);
        // The largest coordinate is 63, so the largest channel value is 189 and the cast to a byte
        // loses nothing.
        PutFrame(path, "Stone", 64, 16, [](std::int32_t x, std::int32_t y) {
            return CColor(static_cast<std::uint8_t>(x * 3), 90, static_cast<std::uint8_t>(y * 3), 255);
        }, 0, 0);
        // The centre (cx, cy) is the mask's corner nearest the middle of the window. An offset of
        // -16 pulls a right or bottom mask back inside the edge it is attached to.
        const struct {
            const char*  name;
            std::int32_t cx, cy;
            std::int16_t ox, oy;
        } corners[] = {{"TL", 15, 15, 0, 0}, {"TR", 0, 15, -16, 0}, {"BL", 15, 0, 0, -16}, {"BR", 0, 0, -16, -16}};
        for (const auto& c : corners)
            PutFrame(path, c.name, 16, 32, [c](std::int32_t x, std::int32_t y) {
                // Opaque within 15 pixels of the centre, clear beyond it. For TL, pixel (0, 15)
                // gives 225 and is opaque, while pixel (0, 0) gives 450 and is clear, which rounds
                // the corner.
                const std::int32_t dx = x - c.cx, dy = y - c.cy;
                return CColor(0, 0, 0, dx * dx + dy * dy <= 225 ? 255 : 0);
            }, c.ox, c.oy);
        PutFrame(path, "Knob", 8, 16, [](std::int32_t, std::int32_t) { return CColor(220, 180, 60, 255); }, -4, -4);
        PutFrame(path, "Rail", 4, 16, [](std::int32_t, std::int32_t) { return CColor(180, 140, 40, 255); }, -2, -2);
        // Half the width as offset centres the plate horizontally. Vertically 24 of its 32 rows
        // lie above the anchor and 8 below.
        PutFrame(path, "Plate", 32, 16, [](std::int32_t, std::int32_t) { return CColor(60, 40, 30, 255); }, -16, -24);
        // Comes last, when all the files exist, so that the list can pick them up.
        GetFrameList().Refresh();
        return true;
    }();
    (void)ready;
}

// The Skin names must match those given to PutFrame. Renaming a frame in one place needs the same
// change in the other.
const char* const kTheme =
    "CJWindowAlphaTheme\n{\nOptions=CAlphaSkinData\n{\nWindow Border=CAlphaSkinBorder\n{\n"
    "Background Texture=Skin/Stone\nTop Left Alpha=Skin/TL\nTop Right Alpha=Skin/TR\n"
    "Bottom Left Alpha=Skin/BL\nBottom Right Alpha=Skin/BR\n"
    "Top Left Highlight=Skin/Knob\nTop Right Highlight=Skin/Knob\nBottom Left Highlight=Skin/Knob\n"
    "Bottom Right Highlight=Skin/Knob\nTop Center Highlight=Skin/Rail\nBottom Center Highlight=Skin/Rail\n"
    "Center Left Highlight=Skin/Rail\nCenter Right Highlight=Skin/Rail\nTitle Plate=Skin/Plate\n}\n}\n}\n";

// Holds all that one drawn screen needs. The destructor's body runs before the members are
// released, so the windows are destroyed while their theme, font and frame still exist.
struct Screen {
    std::unique_ptr<CFont>              font = std::make_unique<CFont>();
    std::unique_ptr<CFrame>             frame = std::make_unique<CFrame>();
    std::unique_ptr<CJWindowAlphaTheme> theme;
    CScreenWindow*                      screen = nullptr;

    Screen()
    {
        // Has to run before the theme is loaded, because the theme names frames in this folder.
        PrepareDataFolder();
        font->SetPointSize(12.0f);
        frame->Create(800, 600, 16);
        screen = new CScreenWindow(frame.get(), font.get());
        std::string text(kTheme);
        CFileBuf buffer(text.data(), static_cast<int>(text.size()), false);
        // The cast gives null if the text yields an object of another type, and the benchmark then
        // stops rather than time a screen without the skin.
        theme.reset(dynamic_cast<CJWindowAlphaTheme*>(LoadObjectFromBuffer(buffer, 0, nullptr)));
        if (!theme) std::abort();
        auto* themed = new CJWindow(screen, "Themed");
        themed->SetRect({0, 0, 800, 600});
        screen->AddChildAtBack(themed, 0, nullptr, 0, 0, kPlaceNoGrow);
        // Set on the common parent before the framed windows are made under it.
        themed->SetTheme(theme.get());
        char caption[32];
        for (int i = 0; i < 16; ++i) {
            std::snprintf(caption, sizeof caption, "Window %d", i);
            auto* window = new CJFramedWindow(themed, caption);
            themed->AddChildAtBack(window, 0, nullptr, 0, 0, kPlaceNoGrow);
            // Four columns and four rows cover the screen exactly: window 5 is in column 1, row 1
            // and gets {200, 150, 400, 300}.
            window->SetRect({(i % 4) * 200, (i / 4) * 150, (i % 4) * 200 + 200, (i / 4) * 150 + 150});
        }
    }
    ~Screen() { screen->Destroy(); }

    void Draw()
    {
        screen->DrawToScreen();
        // Makes the compiler treat the drawn pixels as used, so the writes can't be optimised
        // away.
        benchmark::ClobberMemory();
    }
};

void BM_AlphaSkinnedScreen(benchmark::State& state)
{
    Screen screen;
    screen.Draw();  // frames and glyphs loaded once
    // The 16 is only reported, so it must be kept equal to the number of windows built in Screen.
    ReportScreenFrame(state, *screen.frame, [&] { screen.Draw(); }, 16);
}
BENCHMARK(BM_AlphaSkinnedScreen)->Unit(benchmark::kMicrosecond);

} // namespace
