// Chat messages from peers into the room's chat box: the box's font is made from the input's
// first bytes (the glyphs' widths, the blank's width), then every record is a sender's colour, a
// name and a text of any bytes, wrapped to the text column by those widths. The box must keep at
// most eight lines of at most 50 characters, each ended, each coloured by one of the eight
// colours.
// Inputs up to 4 KiB: a font of 64 glyphs and messages of a few hundred bytes.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "racing/vlgame/frontend/fuzz/HubFuzzSupport.h"
#include "racing/vlgame/frontend/network/FeChatListMenu.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/text/FontTex.h"

namespace {

class Bytes {
public:
    Bytes(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    int  Next() { return m_at < m_size ? m_data[m_at++] : 0; }
    bool More() const { return m_at < m_size; }

private:
    const std::uint8_t* m_data;
    std::size_t         m_size;
    std::size_t         m_at = 0;
};

void PutU32(std::string& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// A version 1.0 font of the printable characters from '!' on, each as wide as the input says.
void WriteFont(const std::string& path, Bytes& in)
{
    constexpr int kGlyphs = 64;
    std::string   font;
    const float   version = 1.0f;
    std::uint32_t bits = 0;
    static_assert(sizeof bits == sizeof version);
    std::memcpy(&bits, &version, sizeof bits);
    PutU32(font, bits);
    PutU32(font, 20);                                      // line height
    PutU32(font, 1);                                       // spacing
    PutU32(font, static_cast<std::uint32_t>(in.Next()));   // the blank's width
    PutU32(font, kGlyphs);
    for (int g = 0; g < kGlyphs; ++g) {
        PutU32(font, static_cast<std::uint32_t>('!' + g));
        font += std::string{0, 0, static_cast<char>(in.Next()), 5, 0, 0};   // x, y, w, h, y offset, adjust
    }
    PutU32(font, 1);
    PutU32(font, kGlyphs);
    std::ofstream(path, std::ios::binary) << font;
}

void Check(const vlFeChatListMenu& chat)
{
    if (chat.GetLineCount() < 0 || chat.GetLineCount() > vlFeChatListMenu::kLines)
        std::abort();
    for (int i = 0; i < chat.GetLineCount(); ++i) {
        const std::uint16_t* line = chat.GetLine(i);
        int                  length = 0;
        while (length <= vlFeChatListMenu::kLineChars && line[length])
            ++length;
        if (length > vlFeChatListMenu::kLineChars || chat.GetLineColour(i) >= vlFeChatListMenu::kColours)
            std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    coreSetOutputMask(0);
    const PrivateScratchFolder& folder = HubFuzzSetUp("vl-frontend-chatlistadditem-fuzz");
    Bytes in(data, size);
    WriteFont((folder.Path() / "navigator_largest.fonttex").string(), in);
    {
        vlFeChatListMenu chat("NetLobbyChatBox", 20);
        while (in.More()) {
            const int                  colour = in.Next() - 128;
            std::vector<std::uint16_t> name(static_cast<std::size_t>(in.Next() % 40));
            for (std::uint16_t& unit : name)
                unit = static_cast<std::uint16_t>(in.Next() | (in.Next() << 8));
            name.push_back(0);
            std::string text(static_cast<std::size_t>(in.Next()), '\0');
            for (char& c : text)
                c = static_cast<char>(in.Next());
            chat.AddItem(colour, name.data(), text.c_str());
            Check(chat);
        }
    }
    txtFreeAllFontTex();
    return 0;
}
