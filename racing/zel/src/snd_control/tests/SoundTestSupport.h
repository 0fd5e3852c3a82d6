#pragma once
// Helpers the sound library's tests share: a short scratch folder per test (song paths must
// fit 63 characters) made the asset base path, and the loudness of what the headless output
// plays over a stretch of virtual time.

#include "racing/zel/src/dat/AssetManager.h"

#include "platform/audio/headless/HeadlessAudio.h"
#include "platform/win32/system/Clock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>

// "scratch/<prefix><number from the test's name>", emptied and made the asset base path.
inline std::filesystem::path SoundScratchFolder(const char* prefix)
{
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string leaf = prefix + std::to_string(std::hash<std::string>()(std::string(test->test_suite_name()) + test->name()) % 100000);
    const auto folder = std::filesystem::path("scratch") / leaf;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    datAssetManager::SetBasePath((folder.string() + "/").c_str());
    return folder;
}

// RMS of the left channel over the next `ms` of virtual time.
inline double CapturedRms(int ms)
{
    HeadlessAudioClearCapture();
    Sleep(static_cast<DWORD>(ms));
    const auto capture = HeadlessAudioCapture();
    double sum = 0;
    for (std::size_t i = 0; i < capture.size(); i += 2)
        sum += double(capture[i]) * capture[i];
    return capture.empty() ? 0 : std::sqrt(sum / static_cast<double>(capture.size() / 2));
}
