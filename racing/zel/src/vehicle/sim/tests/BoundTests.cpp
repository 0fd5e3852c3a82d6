// The vehicle bound's files: which one is read, the versions accepted, and the one surface a
// bound owns.

#include "racing/zel/src/vehicle/tests/VehicleTestSupport.h"

#include "racing/zel/src/vehicle/sim/Bound.h"

#include "platform/win32/system/processes/Process.h"

namespace {

// Loads vehicle bounds from text files, a binary file and an in-memory image, and checks what
// comes back. The file tests write under the bound folder, load by bare name, and judge the result
// by the returned pointer and the captured console text. That text is cleared before each load
// whose messages are checked, so an earlier load's warning cannot satisfy a later check.
class BoundTest : public PhysicsFixture {
protected:
    // The type line is left out for version 1.01 alone; every other version string gets it between
    // the version and the mesh.
    static std::string BoxText(const char* version)
    {
        std::string text = std::string("version: ") + version + "\n";
        if (std::string(version) != "1.01")
            text += "type: geometry\n";
        return text + BoxGeometryText({-1, 0, -2}, {1, 1, 2});
    }
};

TEST_F(BoundTest, TextVersionsAndTheBinaryFileFirst)
{
    struct Case {
        const char* version;
        bool        loads;
        const char* warning;
    };
    // 1.10 and 1.1 must both load, while 2.0 must give null and a warning. A null warning means
    // the console is not checked for that case.
    const Case cases[] = {{"1.10", true, nullptr}, {"1.1", true, nullptr}, {"2.0", false, "unknown version"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        WriteFile("bound/car_bound.bnd", BoxText(c.version));
        console.clear();
        std::unique_ptr<vehBound> bound = vehBound::Load("car_bound");
        EXPECT_EQ(bound != nullptr, c.loads);
        if (c.warning) {
            EXPECT_NE(console.find(c.warning), std::string::npos);
        }
        if (bound) {
            EXPECT_EQ(bound->GetBoxMax().z, 2.0f);
        }
    }
    // A binary file of the name is read instead, and a wrong version number fails it.
    std::string binary;
    // The binary file holds this number and no geometry, so the load has to fail at the version.
    PutInt(binary, 111);
    WriteFile("bound/car_bound.bbnd", binary);
    console.clear();
    EXPECT_EQ(vehBound::Load("car_bound"), nullptr);
    EXPECT_NE(console.find("phBound:Load - invalid boundgeometry 'car_bound'"), std::string::npos);
    EXPECT_NE(console.find("static vehBound::Load(): File car_bound not found"), std::string::npos);
    console.clear();
    EXPECT_EQ(vehBound::Load("nothing"), nullptr);
    EXPECT_NE(console.find("couldn't open filename 'nothing'"), std::string::npos);
}

TEST_F(BoundTest, EachBoundOwnsItsSurface)
{
    WriteFile("bound/car_bound.bnd", BoxText("1.10"));
    std::unique_ptr<vehBound> first = vehBound::Load("car_bound");
    std::unique_ptr<vehBound> second = vehBound::Load("car_bound");
    ASSERT_TRUE(first && second);
    // Friction is kept to hundredths, rounded to the nearest: 0.754 becomes 0.75 and 0.756 becomes
    // 0.76, where truncation would give 0.75 for both.
    first->SetFriction(0.754f);
    EXPECT_FLOAT_EQ(first->GetSurface().Friction(), 0.75f);
    first->SetFriction(0.756f);
    EXPECT_FLOAT_EQ(first->GetSurface().Friction(), 0.76f);
    // The second bound came from the same file, so a surface shared between them would show 0.76
    // here.
    EXPECT_FLOAT_EQ(second->GetSurface().Friction(), 1.0f);
    for (int i = 0; i < first->GetNumMaterials(); ++i)
        EXPECT_EQ(first->GetMaterial(i), &first->GetSurface());
}

TEST_F(BoundTest, ResourceImagesAreDecodedAndTheirCountsChecked)
{
    std::unique_ptr<vehBound> box = vehBound::MakeBox({-1, 0, -2}, {1, 1, 2});
    ASSERT_NE(box, nullptr);
    std::string image;
    // LoadImage expects the version first, and it is put here ahead of what SaveBinary writes.
    PutInt(image, vehBound::kVersion);
    image += Written<datBinTokenizer>([&](datBinTokenizer& out) { box->SaveBinary(out); });
    const auto load = [](const std::string& bytes) {
        auto bound = std::make_unique<vehBound>();
        const bool read = bound->LoadImage(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                           static_cast<std::uint32_t>(bytes.size()));
        // Ownership moves out only on success; a refused bound is destroyed when the lambda
        // returns.
        return read ? std::move(bound) : nullptr;
    };
    std::unique_ptr<vehBound> copy = load(image);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetNumVerts(), 8);
    EXPECT_EQ(copy->GetNumPolys(), 6);
    EXPECT_EQ(copy->GetBoxMax().z, 2.0f);
    for (int i = 0; i < copy->GetNumMaterials(); ++i)
        EXPECT_EQ(copy->GetMaterial(i), &copy->GetSurface());
    // Cut in half, or with a vertex count far past what follows: refused, or stopped by the
    // reader's fatal report of a short image, never read past its end.
    std::string inflated = image;
    // Still positive as an int, so a test for negative counts would not catch it.
    const int huge = 0x7FFFFFF;
    // Bytes 0 to 3 are the version and 4 to 7 the vertex count; the image keeps its length.
    inflated.replace(4, 4, reinterpret_cast<const char*>(&huge), 4);
    for (const std::string& bad : {image.substr(0, image.size() / 2), inflated}) {
        std::unique_ptr<vehBound> bound;
        // If the load ends in a process exit, the assignment never happens and bound stays null.
        const bool stopped = CatchProcessExit([&] { bound = load(bad); }).has_value();
        EXPECT_TRUE(stopped || !bound) << bad.size();
    }
}

}   // namespace
