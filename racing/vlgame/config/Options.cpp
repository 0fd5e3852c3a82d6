/*
 * Loads, holds and saves the machine options as ordered "Key: value" text. Load picks the source
 * and hands an open tokenizer to Read, which calls the setters; Save writes what Format produces.
 * Read's key order and Format's line order must be changed together. The dirty flag links the two
 * directions: setters raise it, while a completed read or a successful save clears it.
 */
#include "racing/vlgame/config/Options.h"

#include "racing/vlgame/config/Config.h"
#include "racing/vlgame/career/UserData.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/core/StringUtil.h"
#include "racing/zel/src/dat/AssetManager.h"
#include "racing/zel/src/file/Stream.h"
#include "racing/zel/src/parse/AsciiTokenizer.h"
#include "racing/zel/src/text/StringTable.h"

#include <vector>

namespace {

constexpr const char* kFileName = "options.cfg";
constexpr int         kLineSize = 255;
constexpr int         kFileSize = 1024;   // the eleven lines at their longest
constexpr std::size_t kReadLimit = 64 * 1024;

// Output silenced while a file that may well be missing is opened.
class QuietScope {
public:
    // Saves the current mask and restores it on scope exit. Copying is deleted because a second
    // destructor would restore the mask again at the wrong time.
    QuietScope() : m_mask(coreGetOutputMask()) { coreSetOutputMask(0); }
    ~QuietScope() { coreSetOutputMask(m_mask); }
    QuietScope(const QuietScope&) = delete;
    QuietScope& operator=(const QuietScope&) = delete;

private:
    std::uint32_t m_mask;
};

// The rest of the line after a key, or the next non-empty line when the rest is empty.
void RestOfLine(datAsciiTokenizer& t, char* buffer)
{
    // A zero from GetLine means an empty line, so the loop moves on to the next one. The size
    // passed is one less than the caller's buffer.
    while (t.GetLine(buffer, kLineSize, '\n') == 0) {
    }
}

} // namespace

vlOptions::vlOptions() { Reset(); }

// Going through the setters leaves a new object dirty and with the audio driver marked as changed.
void vlOptions::Reset()
{
    SetAudioDriver("Miles Fast 2D Positional Audio");
    SetScreenWidth(640);
    SetScreenHeight(480);
    SetScreenDepth(32);
    SetDrawDistance(500);
    SetEnvironmentMapping(1);
    SetReflections(1);
    SetShadows(1);
    SetFullScreenEffects(1);
    SetInputDevice(0, 0);
    // Assigned directly because SetLanguage would also overwrite the language in the configuration
    // record.
    mLanguage = 0;
}

void vlOptions::Store(std::int32_t& field, std::int32_t value)
{
    if (field != value) {
        field = value;
        mDirty = true;
    }
}

void vlOptions::SetAudioDriver(const char* name)
{
    coreStrCopy(mAudioDriver, name, sizeof mAudioDriver);
    mAudioDriverChanged = true;
    mDirty = true;
}

void vlOptions::SetInputDevice(std::int32_t a, std::int32_t b)
{
    Store(mInputDevice[0], a);
    Store(mInputDevice[1], b);
}

void vlOptions::SetLanguage(std::int32_t index)
{
    mLanguage = index;
    VLCONFIG.mLanguage = index;
    mDirty = true;
}

bool vlOptions::Load()
{
    std::vector<std::uint8_t> bytes;
    Stream* stream = nullptr;
    const char* name = kFileName;
    if (vlReadUserFile(kFileName, bytes, kReadLimit)) {
        // The size is taken before the extra byte is added, so the stream does not include it. The
        // vector is declared outside this branch and so outlives the stream.
        const int size = static_cast<int>(bytes.size());
        bytes.push_back(0);   // a memory stream needs a block even for an empty file
        stream = Stream::OpenMemory(bytes.data(), size, false);
    } else if (datAssetManager* assets = datAssetManager::GetCurrent()) {
        // Lasts only to the end of this branch, so reports made while parsing are shown again.
        const QuietScope quiet;
        name = "default.cfg";
        stream = assets->Open("userdata", "default", "cfg");
    }
    // With neither source available, the current values stay as they are.
    if (!stream)
        return false;
    datAsciiTokenizer tokenizer(name, stream);
    Read(tokenizer);
    stream->Close();
    return true;
}

void vlOptions::Read(datAsciiTokenizer& t)
{
    char text[kLineSize + 1];
    if (t.CheckToken("AudioDriver:", true)) {
        RestOfLine(t, text);
        if (text[0])
            SetAudioDriver(text);
    }
    using Setter = void (vlOptions::*)(std::int32_t);
    // Listed in file order, since each key is tested once and in turn. If "ScreenDepth:" is
    // absent, that value is kept and the next test is for "DrawDistance:".
    static constexpr struct { const char* key; Setter set; } kIntegers[] = {
        {"ScreenWidth:", &vlOptions::SetScreenWidth},
        {"ScreenHeight:", &vlOptions::SetScreenHeight},
        {"ScreenDepth:", &vlOptions::SetScreenDepth},
        {"DrawDistance:", &vlOptions::SetDrawDistance},
        {"EnvironmentMapping:", &vlOptions::SetEnvironmentMapping},
        {"Reflections:", &vlOptions::SetReflections},
        {"Shadows:", &vlOptions::SetShadows},
        {"FullScreenEffects:", &vlOptions::SetFullScreenEffects},
    };
    for (const auto& key : kIntegers)
        if (t.CheckToken(key.key, true))
            (this->*key.set)(t.GetInt());
    if (t.CheckToken("Language:", true)) {
        RestOfLine(t, text);
        const int language = txtLanguageIndex(text);
        // An unknown language name is ignored and the current language kept, unlike the fatal
        // report for the "lang" switch.
        if (language >= 0)
            SetLanguage(language);
    }
    if (t.CheckToken("InputDevice:", true)) {
        // Read in its own statement because the evaluation order of function arguments is
        // unspecified; two GetInt calls in one argument list could swap the values.
        const std::int32_t a = t.GetInt();
        SetInputDevice(a, t.GetInt());
    }
    // Undoes the marks left by the setters above. This applies to the shipped defaults too, so
    // reading them does not by itself cause options.cfg to be written. The audio driver's changed
    // mark is left set.
    mDirty = false;
}

int vlOptions::Format(char* buffer, int size) const
{
    int length = coreFormatf(buffer, static_cast<std::size_t>(size),
                             "AudioDriver: %s\nScreenWidth: %d\nScreenHeight: %d\nScreenDepth: %d\n"
                             "DrawDistance: %d\nEnvironmentMapping: %d\nReflections: %d\nShadows: %d\n"
                             "FullScreenEffects: %d\n",
                             mAudioDriver, mScreenWidth, mScreenHeight, mScreenDepth, mDrawDistance,
                             mEnvironmentMapping, mReflections, mShadows, mFullScreenEffects);
    // The line is left out when the language has no name; Read then simply keeps its current
    // language. Each later call writes at the running length, with only the remaining size.
    if (const char* code = txtLanguageName(mLanguage))
        length += coreFormatf(buffer + length, static_cast<std::size_t>(size - length), "Language: %s\n", code);
    length += coreFormatf(buffer + length, static_cast<std::size_t>(size - length), "InputDevice: %d %d\n",
                          mInputDevice[0], mInputDevice[1]);
    return length;
}

bool vlOptions::Save()
{
    char text[kFileSize];
    const int length = Format(text, sizeof text);
    // On failure the dirty flag stays as it was, so a later SaveIfDirty can try again.
    if (!vlWriteUserFile(kFileName, text, static_cast<std::size_t>(length)))
        return false;
    mDirty = false;
    return true;
}

// Having nothing to write counts as success.
bool vlOptions::SaveIfDirty() { return mDirty ? Save() : true; }
