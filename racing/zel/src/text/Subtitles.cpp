/*
 * Plays the subtitles of a movie from a comma-separated file. Load opens the file and hands it to
 * Read, which replaces the old lines and rewinds the clock; Update then moves through the lines by
 * elapsed time, and Draw shows the current one until its end time. Lines are taken in file order
 * and not sorted, so their start times should ascend. Nothing is drawn until SetFont has supplied
 * a font.
 */
#include "racing/zel/src/text/Subtitles.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "racing/zel/src/core/FrameTimer.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/dat/AssetManager.h"
#include "racing/zel/src/file/Stream.h"
#include "racing/zel/src/memory/New.h"
#include "racing/zel/src/parse/Parser.h"
#include "racing/zel/src/parse/CsvLine.h"
#include "racing/zel/src/text/WString.h"

namespace {

constexpr int kFields = 8;
constexpr int kFieldSize = 256;
constexpr int kLineSize = 1536;

// Packs alpha, red, green and blue from the top byte down, clamping each and cutting off the
// fraction. The default thought colour 0.75, 0.9, 0.95, 1 gives 191, 229, 242, 255, that is
// 0xFFBFE5F2.
std::uint32_t PackColour(const float c[4]) {
    const auto byte = [](float v) {
        const float s = v * 255.0f;
        return static_cast<std::uint32_t>(s > 0.0f ? (s < 255.0f ? s : 255.0f) : 0.0f);
    };
    return (byte(c[3]) << 24) | (byte(c[0]) << 16) | (byte(c[1]) << 8) | byte(c[2]);
}

} // namespace

bool txtParseSubtitleTime(const char* field, float& seconds) {
    const char* colon = std::strchr(field, ':');
    if (!colon) {
        // An empty field gives 0 and counts as well formed, so a row may leave a time column
        // blank.
        seconds = static_cast<float>(std::atof(field));
        return true;
    }
    if (std::strlen(field) != 11)
        return false;
    // Minutes are the two characters after the first colon; seconds start at the fourth, and the
    // third colon-separated part is their fraction.
    char minutes[3] = {colon[1], colon[2], '\0'};
    char number[16];
    // For "00:01:23:50" this copies "23:50", which becomes "23.50"; with one minute the result is
    // 83.5 seconds.
    std::snprintf(number, sizeof number, "%s", colon + 4);
    if (char* second = std::strchr(number, ':'))
        *second = '.';
    seconds = static_cast<float>(std::atoi(minutes) * 60) + static_cast<float>(std::atof(number));
    return true;
}

txtSubtitles::txtSubtitles() : m_params(memNew txtDrawParams) {
    int width = 0, height = 0;
    gfxText().GetScreenSize(&width, &height);
    // The order is top, bottom, left, right, so the height comes before the width.
    SetClip(0, height, 0, width, true, true);
}

txtSubtitles::~txtSubtitles() {
    FreeLines();
    delete m_params;
    txtFreeFontTex(m_font);
}

void txtSubtitles::FreeLines() {
    // Texts are freed whatever the start time: a line may start at the unused-slot time itself.
    for (SubtitleLine& line : m_lines) {
        for (char* text : line.text)
            delete[] text;
        // Drops the pointers just freed and puts the start time back to kNever, which keeps Update
        // from advancing into an empty slot.
        line = SubtitleLine{};
    }
    m_lineCount = 0;
}

void txtSubtitles::SetFont(const char*) {
    // Subtitles always use the one movie font, whatever the caller names.
    txtFreeFontTex(m_font);
    m_font = txtGetFontTex("navigator_large", false);
}

void txtSubtitles::SetClip(int top, int bottom, int left, int right, bool wrap, bool centre) {
    m_params->flags = (wrap ? std::uint32_t{txtDrawParams::kWordWrap} : 0u) | (centre ? std::uint32_t{txtDrawParams::kCentre} : 0u);
    m_params->clipTop = top;
    m_params->clipBottom = bottom;
    m_params->clipLeft = left;
    m_params->clipRight = right;
    m_params->cursorX = m_params->cursorY = 0;
}

bool txtSubtitles::Load(const char* name) {
    char shortName[256];
    std::snprintf(shortName, sizeof shortName, "%s", name);
    const std::size_t length = std::strlen(shortName);
    // Turns a movie file name into a subtitle name: "intro.pss" becomes "intro".
    if (length >= 4 && (std::strstr(shortName, ".txt") || std::strstr(shortName, ".pss")))
        shortName[length - 4] = '\0';
    datAssetManager* assets = datAssetManager::GetCurrent();
    Stream* stream = assets ? assets->Open("tune/subtitle", shortName, "csv") : nullptr;
    // Returns before Read, so the subtitles loaded earlier stay in place.
    if (!stream)
        return false;
    Read(stream, shortName);
    stream->Close();
    return true;
}

void txtSubtitles::Read(Stream* stream, const char* name) {
    FreeLines();
    m_current = -1;
    m_elapsed = 0.0f;
    char line[kLineSize];
    char storage[kFields][kFieldSize];
    char* fields[kFields];
    for (int i = 0; i < kFields; ++i)
        fields[i] = storage[i];
    float correction = 0.0f;
    stream->Gets(line, sizeof line);  // column titles
    while (stream->Gets(line, sizeof line) > 0) {
        // Clears all columns so that no text of the previous row remains in those the splitter
        // does not fill.
        for (char* f : fields)
            f[0] = '\0';
        SplitCsvLine(line, kFields, kFieldSize, fields);
        float start = 0.0f, end = 0.0f;
        // Column 0 is the start, 1 to 5 the languages, 6 the thought flag and 7 the end.
        const char* bad = !txtParseSubtitleTime(fields[0], start) ? fields[0]
                          : !txtParseSubtitleTime(fields[7], end) ? fields[7] : nullptr;
        if (bad) {
            coreErrorf("Badly formed time stamp in %s.sub (%s)", name, bad);
            return;
        }
        // Such a row carries no subtitle; its time is added to the shift of the rows after it.
        // After corrections of 2 and 0.5, a start of 10 becomes 12.5.
        if (strcasecmp(fields[1], "time correction") == 0) {
            correction += start;
            continue;
        }
        // Goes on reading instead of stopping, so a bad time stamp further down is still reported.
        if (m_lineCount == kMaxLines)
            continue;
        SubtitleLine& out = m_lines[m_lineCount++];
        out.start = start + correction;
        out.end = end + correction;
        for (int k = 0; k < kLanguages; ++k) {
            const std::size_t n = std::strlen(fields[1 + k]);
            out.text[k] = memNew char[n + 1];
            std::memcpy(out.text[k], fields[1 + k], n + 1);
        }
        out.thought = strcasecmp(fields[6], "TRUE") == 0;
    }
}

void txtSubtitles::AddFields(datParser& parser) {
    parser.AddField(parFloat, "Position", position, 2);
    parser.AddField(parFloat, "Talk Color", talkColour, 4);
    parser.AddField(parFloat, "Thought Color", thoughtColour, 4);
}

void txtSubtitles::Update() {
    const float seconds = datFrameTimer::Seconds();
    coreDisplayf("-----------------------------------------*****Seconds = %f", seconds);
    m_elapsed += seconds;
    // Advances by at most one line per call: if two lines fall due in one long frame, the second
    // waits for the next Update. The index test comes first because it keeps the start time from
    // being read past the array.
    if (m_current + 1 < kMaxLines && m_elapsed >= m_lines[m_current + 1].start) {
        ++m_current;
        coreDisplayf("Advancing to %i at %f", m_current, m_elapsed);
    }
}

void txtSubtitles::Draw() {
    // A finished line is hidden but stays current, which leaves the screen empty until the next
    // one starts.
    if (m_current < 0 || m_elapsed > m_lines[m_current].end || !m_font)
        return;
    const SubtitleLine& line = m_lines[m_current];
    m_params->colour = PackColour(line.thought ? thoughtColour : talkColour);
    std::uint16_t wide[kFieldSize];
    // The language column is picked here, so a change of language shows on the line already
    // running.
    WidenLatin1(wide, kFieldSize, line.text[m_language]);
    gfxText().SetAlphaBlend(true);
    gfxText().SetBlendMode(0, 128);
    gfxText().SetColorWrite(true, true);
    m_params->cursorX = m_params->cursorY = 0;
    int width = 0, height = 0;
    gfxText().GetScreenSize(&width, &height);
    // The position is a fraction of the screen: 0.88 at a height of 500 puts the text at 440.
    m_font->Draw(float(width) * position[0], float(height) * position[1], wide, 1.0f, 1.0f, m_params, false, nullptr);
}
