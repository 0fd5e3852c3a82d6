#pragma once
// vlOptions: the machine options of this computer (audio driver, screen mode, draw distance,
// visual effects, language, input device), kept in "options.cfg" in the user-data folder
// (UserData.h) apart from the save game. When that file cannot be read, the shipped defaults
// "userdata\default.cfg" of the game data are read instead; only the first is ever written.
//
// The file is text, one "Key: value" line per option in a fixed order. Keys are only recognised
// in that order: the reader tests each key once, in turn, and a key that is not next is passed
// for good (so an out-of-order key blocks every later one). The driver and the language take
// the rest of their line; the rest are integers, and a malformed one is the tokenizer's fatal
// report. The dirty flag tells that the file is out of date; setters set it only on a change,
// except the driver and the language, which always set it. No value is range-checked.
// Main thread only.

#include <cstdint>

class datAsciiTokenizer;

class vlOptions {
public:
    static constexpr int kDriverSize = 64;

    vlOptions();

    void Reset();
    bool Load();
    // Reads the keys from an open tokenizer (Load's work after opening).
    void Read(datAsciiTokenizer& tokenizer);
    bool Save();
    bool SaveIfDirty();
    // The file's text for the current values.
    int  Format(char* buffer, int size) const;

    void SetAudioDriver(const char* name);
    void SetScreenWidth(std::int32_t value) { Store(mScreenWidth, value); }
    void SetScreenHeight(std::int32_t value) { Store(mScreenHeight, value); }
    void SetScreenDepth(std::int32_t value) { Store(mScreenDepth, value); }
    void SetDrawDistance(std::int32_t value) { Store(mDrawDistance, value); }
    void SetEnvironmentMapping(std::int32_t value) { Store(mEnvironmentMapping, value); }
    void SetReflections(std::int32_t value) { Store(mReflections, value); }
    void SetShadows(std::int32_t value) { Store(mShadows, value); }
    void SetFullScreenEffects(std::int32_t value) { Store(mFullScreenEffects, value); }
    void SetInputDevice(std::int32_t a, std::int32_t b);
    // Also sets the configuration record's language.
    void SetLanguage(std::int32_t index);
    void SetDirty(bool dirty) { mDirty = dirty; }
    // The audio code clears it once it has applied the driver.
    void SetAudioDriverChanged(bool changed) { mAudioDriverChanged = changed; }

    const char*  GetAudioDriver() const { return mAudioDriver; }
    std::int32_t GetScreenWidth() const { return mScreenWidth; }
    std::int32_t GetScreenHeight() const { return mScreenHeight; }
    std::int32_t GetScreenDepth() const { return mScreenDepth; }
    std::int32_t GetDrawDistance() const { return mDrawDistance; }
    std::int32_t GetEnvironmentMapping() const { return mEnvironmentMapping; }
    std::int32_t GetReflections() const { return mReflections; }
    std::int32_t GetShadows() const { return mShadows; }
    std::int32_t GetFullScreenEffects() const { return mFullScreenEffects; }
    std::int32_t GetInputDeviceA() const { return mInputDevice[0]; }
    std::int32_t GetInputDeviceB() const { return mInputDevice[1]; }
    std::int32_t GetLanguage() const { return mLanguage; }
    bool         IsDirty() const { return mDirty; }
    bool         IsAudioDriverChanged() const { return mAudioDriverChanged; }

private:
    void Store(std::int32_t& field, std::int32_t value);

    char         mAudioDriver[kDriverSize] = {};
    std::int32_t mScreenWidth = 0;
    std::int32_t mScreenHeight = 0;
    std::int32_t mScreenDepth = 0;
    std::int32_t mDrawDistance = 0;
    std::int32_t mEnvironmentMapping = 0;
    std::int32_t mReflections = 0;
    std::int32_t mShadows = 0;
    std::int32_t mFullScreenEffects = 0;
    std::int32_t mInputDevice[2] = {};
    std::int32_t mLanguage = 0;
    bool         mDirty = false;
    bool         mAudioDriverChanged = false;
};
