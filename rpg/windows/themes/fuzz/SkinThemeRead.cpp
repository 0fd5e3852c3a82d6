// Feeds arbitrary bytes to the text object reader as a theme file and, when it holds an alpha
// theme, skin data or a skin border, draws every border it has around a few rectangles (empty,
// inverted and larger than the target included). Fatal reports of bad data end the run of one
// input, never the fuzzer.
// Inputs up to 16 KiB: a theme file, as the size check below.
#include "rpg/core/files/devices/FileBuf.h"
#include "rpg/core/streams/TextObjectReader.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/proxies/ProxyFrame.h"
#include "rpg/windows/base/Window.h"
#include "rpg/windows/themes/AlphaSkinData.h"
#include "rpg/windows/themes/AlphaTheme.h"
#include "rpg/windows/themes/SkinBorder.h"
#include "rpg/windows/themes/SkinBorderDrawing.h"

#include "platform/win32/Backend.h"
#include "platform/win32/system/processes/Process.h"

#include <cstdint>
#include <memory>

namespace {

void DrawBorder(const CSkinBorder* border)
{
    if (!border) return;
    static CFrame* const target = [] {
        auto* frame = new CFrame;
        frame->Create(48, 32, 16);
        return frame;
    }();
    static CJWindow* const window = [] {
        auto* w = new CJWindow(nullptr, "Fuzz");
        w->SetRect({4, 4, 40, 28});
        return w;
    }();
    COffsetClippedProxyFrame frame(target);
    window->SetFrameToContent(frame);
    for (const RECT rect : {RECT{0, 0, 36, 24}, RECT{0, 0, 0, 0}, RECT{10, 10, 2, 2}, RECT{-50, -50, 200, 200}})
        DrawSkinBorder(*window, frame, rect, *border, true, true);
}

void DrawData(const CAlphaSkinData& data)
{
    for (const CSkinBorder* border : {data.m_pWindowBorder, data.m_pListBoxBorder, data.m_pButtonBorder,
                                      data.m_pPressedButtonBorder, data.m_pHoverButtonBorder})
        DrawBorder(border);
}

void Load(const std::uint8_t* data, std::size_t size)
{
    CFileBuf bytes(const_cast<std::uint8_t*>(data), static_cast<int>(size), false);
    std::unique_ptr<CObject> object(LoadObjectFromBuffer(bytes, 0, nullptr));
    if (auto* theme = dynamic_cast<CJWindowAlphaTheme*>(object.get())) DrawData(theme->GetOptions());
    if (auto* skin = dynamic_cast<CAlphaSkinData*>(object.get())) DrawData(*skin);
    DrawBorder(dynamic_cast<CSkinBorder*>(object.get()));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SelectBackend("headless");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0 || size > (1u << 14)) return 0;
    CatchProcessExit([&] { Load(data, size); });
    return 0;
}
