/*
 * Checks the icon parameters against a scratch asset folder, first without a tune file and then
 * with one. The test shares the global instance and the asset base path with the rest of the
 * process, so it destroys the one and resets the other before it ends.
 */
#include "racing/vlcar/icons/IconGlobal.h"
#include "racing/zel/src/dat/AssetManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

void ExpectColour(const Vector4& c, float x, float y, float z, float w)
{
    EXPECT_FLOAT_EQ(c.x, x);
    EXPECT_FLOAT_EQ(c.y, y);
    EXPECT_FLOAT_EQ(c.z, z);
    EXPECT_FLOAT_EQ(c.w, w);
}

TEST(IconGlobalTest, TheRaceReadsTheIconColoursOnceAndOutOfRangeRatesKeepTheirDefaults)
{
    const fs::path folder = fs::path("scratch") / "iconglobal";
    // A tune file left by an earlier run that stopped midway would spoil the check of the
    // defaults.
    fs::remove_all(folder);
    datAssetManagerTree assets;
    datAssetManager::SetBasePath((folder.string() + "/").c_str());

    // Without a file: colour 1 red, the others cyan.
    const vlIconGlobal& defaults = *vlIconGlobal::Create();
    ExpectColour(defaults.icon[1], 0.95f, 0.1f, 0.2f, 1.0f);
    ExpectColour(defaults.icon[3], 0.15f, 0.95f, 0.9f, 1.0f);
    ExpectColour(defaults.laserStart[1], 1.0f, 0.0f, 0.0f, 0.75f);
    ExpectColour(defaults.laserEnd[0], 0.0f, 0.0f, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(defaults.m_flagFlashRate, 5.06f);
    // Without this the next Create would return the existing instance and never read the file
    // written below.
    vlIconGlobal::Destroy();
    EXPECT_EQ(vlIconGlobal::GetInstance(), nullptr);

    fs::create_directories(folder / "tune" / "vehicle");
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before Create reads it.
    std::ofstream(folder / "tune" / "vehicle" / "globalIconParams.vlIconGlobal")
        << "type: a\nvlIconGlobal {\nm_iconColor2 1 1 0 1\nm_flagFlashRate 1e30\nm_flagImmuneFlashRate 12\n}\n";
    vlIconGlobal* icons = vlIconGlobal::Create();
    ExpectColour(icons->icon[2], 1.0f, 1.0f, 0.0f, 1.0f);
    // 1e30 is finite but above the limit of 1000, so the default returns, while 12 is in range and
    // stays.
    EXPECT_FLOAT_EQ(icons->m_flagFlashRate, 5.06f);
    EXPECT_FLOAT_EQ(icons->m_flagImmuneFlashRate, 12.0f);
    // A race loaded again without unloading keeps the first instance and its values.
    icons->m_flagImmuneFlashRate = 3.0f;
    // A reload would bring back the file's 12; the 3 set by hand shows that none took place.
    EXPECT_EQ(vlIconGlobal::Create(), icons);
    EXPECT_FLOAT_EQ(vlIconGlobal::GetInstance()->m_flagImmuneFlashRate, 3.0f);
    vlIconGlobal::Destroy();
    datAssetManager::SetBasePath("");
    fs::remove_all(folder);
}

}  // namespace
