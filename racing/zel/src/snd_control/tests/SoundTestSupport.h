#pragma once
// Helpers the sound library's tests share: a short scratch folder per test (song paths must
// fit 63 characters) made the asset base path, and the loudness of what the headless output
// plays over a stretch of virtual time.

#include "racing/zel/src/dat/AssetManager.h"

#include "platform/audio/tests/CapturedRms.h"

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
