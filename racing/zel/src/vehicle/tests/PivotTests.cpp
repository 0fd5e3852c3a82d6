// Pivot look-ups: files read once, missing pivots remembered until the cache is cleared, and
// files that are short or hold a number that is not finite taken as missing.

#include "racing/zel/src/vehicle/tests/VehicleTestSupport.h"

#include <limits>

namespace {

class PivotTest : public PhysicsFixture {
protected:
    void TearDown() override
    {
        ClearPivotCache();
        PhysicsFixture::TearDown();
    }
};

TEST_F(PivotTest, MissingPivotIsRememberedUntilTheCacheIsCleared)
{
    Matrix34 m;
    m.Identity();
    EXPECT_FALSE(GetPivot(m, "car", "whl0"));
    EXPECT_EQ(m.d.x, 0.0f);   // untouched
    WriteFile("geometry/car_whl0.mtx", PivotBytes({1.0f, 2.0f, 3.0f}));
    EXPECT_FALSE(GetPivot(m, "car", "whl0"));   // no second open
    EXPECT_FALSE(HasPivot("car", "whl0"));
    ClearPivotCache();
    ASSERT_TRUE(GetPivot(m, "car", "whl0"));
    ExpectVector(m.d, 1.0f, 2.0f, 3.0f);
    // Found pivots are served from the cache once read.
    RemoveFile("geometry/car_whl0.mtx");
    EXPECT_TRUE(HasPivot("car", "whl0"));
    EXPECT_TRUE(GetPivot(m, "car", "whl0"));
}

TEST_F(PivotTest, ShortOrDamagedFilesAreMissingPivots)
{
    const std::string good = PivotBytes({1.0f, 2.0f, 3.0f});
    std::string nan = good;
    const float bad = std::numeric_limits<float>::quiet_NaN();
    nan.replace(36, 4, reinterpret_cast<const char*>(&bad), 4);
    struct Case {
        const char* pivot;
        std::string bytes;
        bool        found;
    };
    const Case cases[] = {{"whl0", good, true}, {"whl1", good.substr(0, 47), false}, {"whl2", nan, false},
                          {"whl3", good + "extra", true}};
    for (const Case& c : cases)
        WriteFile(std::string("geometry/car_") + c.pivot + ".mtx", c.bytes);
    EXPECT_EQ(CountPivots("car", "whl", 6), 2);
    for (const Case& c : cases) {
        Matrix34 m;
        m.Identity();
        EXPECT_EQ(GetPivot(m, "car", c.pivot), c.found) << c.pivot;
        EXPECT_TRUE(std::isfinite(m.d.x + m.d.y + m.d.z));
    }
}

}   // namespace
