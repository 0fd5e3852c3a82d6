#include "platform/miles/Miles.h"
#include "platform/miles/MilesTesting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class MilesTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        MilesFailStartup(nullptr);
        AIL_quick_shutdown();
    }
};

TEST_F(MilesTest, StartsTheDigitalDriverOrReportsWhyNot)
{
    MilesFailStartup("injected failure");
    EXPECT_EQ(AIL_quick_startup(1, 0, 44100, 16, 2), 0);
    EXPECT_STREQ(AIL_last_error(), "injected failure");
    HDIGDRIVER digital = 7;
    AIL_quick_handles(&digital, nullptr, nullptr);
    EXPECT_EQ(digital, 0u);

    MilesFailStartup(nullptr);
    EXPECT_EQ(AIL_quick_startup(1, 0, 44100, 16, 2), 1);
    AIL_quick_handles(&digital, nullptr, nullptr);
    EXPECT_NE(digital, 0u);
    EXPECT_STREQ(AIL_last_error(), "");
}

TEST_F(MilesTest, ProvidersAreListedOpenedAndClosed)
{
    ASSERT_EQ(AIL_quick_startup(1, 0, 44100, 16, 2), 1);
    std::vector<std::string> names;
    std::vector<HPROVIDER>   ids;
    HPROENUM next = HPROENUM_FIRST;
    HPROVIDER provider = 0;
    const char* name = nullptr;
    while (AIL_enumerate_3D_providers(&next, &provider, &name)) {
        names.push_back(name);
        ids.push_back(provider);
    }
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0], kMilesFast2DProviderName);

    EXPECT_EQ(AIL_open_3D_provider(ids[0]), 0);
    EXPECT_TRUE(MilesIsProviderOpen(ids[0]));
    AIL_set_3D_rolloff_factor(ids[0], 0.0f);
    EXPECT_EQ(MilesRolloffFactor(ids[0]), 0.0f);
    AIL_close_3D_provider(ids[0]);
    EXPECT_FALSE(MilesIsProviderOpen(ids[0]));
    EXPECT_NE(AIL_open_3D_provider(99), 0);
}

}  // namespace
