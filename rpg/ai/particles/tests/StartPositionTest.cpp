// Where particles start: the point, ring, shell, cylinder and line kinds with their sizes,
// ratios and old-file names, and the particle kind's ownership of its AI template.
#include "rpg/ai/particles/CylinderParticleStartPositionType.h"
#include "rpg/ai/particles/DiskParticleStartPositionType.h"
#include "rpg/ai/particles/FloatParticleAI.h"
#include "rpg/ai/particles/LineParticleStartPositionType.h"
#include "rpg/ai/particles/ParticleInfo.h"
#include "rpg/ai/particles/PointParticleStartPositionType.h"
#include "rpg/ai/particles/SphereParticleStartPositionType.h"
#include "rpg/core/maths/R250Random.h"
#include "rpg/core/tests/ObjectStreamHelpers.h"
#include "rpg/script/expressions/Expression.h"
#include "rpg/script/expressions/StatefulExpressions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

// Builds a start position kind from its text form. Defaults are set first, so a property that the
// body does not mention has its default value.
template <typename Kind>
std::unique_ptr<Kind> Load(const char* className, const std::string& body)
{
    auto kind = std::make_unique<Kind>();
    kind->ResetToDefaults();
    // EXPECT rather than ASSERT, because a failed ASSERT returns without a value and this function
    // has to return the object.
    EXPECT_TRUE(LoadText(*kind, std::string(className) + "\r\n{\r\n" + body + "}\r\n")) << body;
    return kind;
}

float Length(const float v[3]) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

// The emit axis is +x, so a ring around it lies in the y-z plane and its x offset is 0.
constexpr float kAxis[3] = {1.0f, 0.0f, 0.0f};
// An envelope property block holding only its start value.
std::string Envelope(const char* name, const char* start)
{
    return std::string(name) + "=CLengthEnvelope\r\n{\r\nStart Value=" + start + "\r\n}\r\n";
}

const std::string kRadius10 = "Radius=CConstant\r\n{\r\nConstant Value=10\r\n}\r\n";

TEST(ParticleStarts, EachKindPlacesItsOffsetAroundTheEmitPoint)
{
    // Both generators are seeded, so the random placements below repeat from run to run.
    g_FirstRandom.Seed(7);
    g_SecondRandom.Seed(7);
    CPointParticleStartPositionType point;
    // Starts away from 0 to show that the point kind really writes the offset and does not just
    // leave it alone.
    float offset[3] = {5.0f, 5.0f, 5.0f};
    point.GetStartOffset(offset, kAxis, nullptr);
    EXPECT_EQ(Length(offset), 0.0f);

    auto disk = Load<CDiskParticleStartPositionType>("CDiskParticleStartPositionType", kRadius10);
    // A ratio of 0 squashes the ring's y to nothing, so every start lies on the line y = 0.
    auto flat = Load<CDiskParticleStartPositionType>("CDiskParticleStartPositionType",
                                                     kRadius10 + "YX Ratio=0\r\n");
    auto shell = Load<CSphereParticleStartPositionType>("CSphereParticleStartPositionType", kRadius10);
    auto zeroLine = Load<CLineParticleStartPositionType>("CLineParticleStartPositionType", Envelope("Center Length", "0"));
    auto line = Load<CLineParticleStartPositionType>("CLineParticleStartPositionType", Envelope("Center Length", "5"));
    auto cylinder = Load<CCylinderParticleStartPositionType>(
        "CCylinderParticleStartPositionType", kRadius10 + Envelope("Height of Cylinder", "30") + "YX Ratio=0.5\r\n");
    // The placements are random, so each property is checked over 50 draws, not on one lucky
    // value.
    for (int i = 0; i < 50; ++i) {
        disk->GetStartOffset(offset, kAxis, nullptr);
        EXPECT_NEAR(Length(offset), 10.0f, 1e-4f);  // outside width 0: exactly on the ring
        EXPECT_EQ(offset[0], 0.0f);
        flat->GetStartOffset(offset, kAxis, nullptr);
        EXPECT_EQ(offset[1], 0.0f);
        shell->GetStartOffset(offset, kAxis, nullptr);
        EXPECT_NEAR(Length(offset), 10.0f, 1e-4f);
        zeroLine->GetStartOffset(offset, kAxis, nullptr);
        EXPECT_EQ(Length(offset), 0.0f);
        line->GetStartOffset(offset, kAxis, nullptr);
        // The line runs along z even though the axis is x, and the length counts from the centre,
        // so 5 allows -5 to 5.
        EXPECT_TRUE(offset[0] == 0.0f && offset[1] == 0.0f && std::fabs(offset[2]) <= 5.0f);
        cylinder->GetStartOffset(offset, kAxis, nullptr);
        // The height extends from the emit point forward along the axis, from 0 up to but not
        // including 30; it is not centred.
        EXPECT_TRUE(offset[0] >= 0.0f && offset[0] < 30.0f);
        // Dividing y by the ratio undoes the squash before measuring: an offset of y = 3 and z = 8
        // is hypot(6, 8) = 10, back on the round ring.
        EXPECT_NEAR(std::hypot(offset[1] / 0.5f, offset[2]), 10.0f, 1e-4f);
    }
    EXPECT_FLOAT_EQ(cylinder->GetYToXRatio(), 0.5f);
    EXPECT_FLOAT_EQ(line->GetYToXRatio(), 1.0f);
}

TEST(ParticleStarts, ConeAngleSwitchFollowsTheParticlesDirection)
{
    auto disk = Load<CDiskParticleStartPositionType>("CDiskParticleStartPositionType",
                                                     kRadius10 + "Use Cone Angle For Start Pos=1\r\n");
    auto shell = Load<CSphereParticleStartPositionType>("CSphereParticleStartPositionType",
                                                        kRadius10 + "Use Cone Angle For Start Pos=1\r\n");
    // A unit vector with a part along the axis and a part across it, so the disk and the shell
    // must give different answers.
    const float slanted[3] = {0.6f, 0.0f, 0.8f};
    float offset[3] = {};
    disk->GetStartOffset(offset, slanted, nullptr);
    // The disk drops the part along the axis and normalises the rest: (0, 0, 0.8) becomes (0, 0,
    // 1), and radius 10 puts it at z = 10.
    EXPECT_NEAR(offset[2], 10.0f, 1e-4f);
    shell->GetStartOffset(offset, slanted, nullptr);
    // The shell uses the direction unchanged, so radius 10 gives 0.6 * 10 = 6 in x and 0.8 * 10 =
    // 8 in z.
    EXPECT_NEAR(offset[0], 6.0f, 1e-4f);
    EXPECT_NEAR(offset[2], 8.0f, 1e-4f);
    // On the axis there is no direction across it: a random one, still on the ring.
    disk->GetStartOffset(offset, kAxis, nullptr);
    EXPECT_NEAR(Length(offset), 10.0f, 1e-4f);
}

TEST(ParticleStarts, SizesRampOnceBegun)
{
    auto disk = Load<CDiskParticleStartPositionType>(
        "CDiskParticleStartPositionType", "Outside Radius=CLengthEnvelope\r\n{\r\nStart Value=0\r\n"
                                          "End Value=10\r\nSpeed=5\r\n}\r\n");
    // Begin starts the ramp and Advance moves it on: from 0 toward 10 at 5 a second, 1 second
    // reaches 5.
    disk->Begin(nullptr);
    disk->Advance(1.0f);
    EXPECT_FLOAT_EQ(disk->GetOutsideRadius(nullptr), 5.0f);
}

TEST(ParticleStarts, OldFilesLoadIntoTodaysProperties)
{
    auto disk = Load<CDiskParticleStartPositionType>(
        "CDiskParticleStartPositionType",
        "Inside Radius=CLengthEnvelope\r\n{\r\nStart Value=25\r\n}\r\nOuter Radius=7\r\n");
    // An old radius envelope that has only a start value does not ramp, so it loads as a plain
    // constant of 25.
    auto* radius = dynamic_cast<CConstant*>(disk->m_pRadius);
    ASSERT_NE(radius, nullptr);
    EXPECT_FLOAT_EQ(radius->GetValue(), 25.0f);
    // Neither the constant nor the fixed outside radius changes over time, so no dynamic value is
    // counted.
    EXPECT_EQ(disk->GetDynamicValueCount(), 0u);
    EXPECT_FLOAT_EQ(disk->GetOutsideRadius(nullptr), 7.0f);

    auto ramped = Load<CCylinderParticleStartPositionType>(
        "CCylinderParticleStartPositionType",
        "Inside Radius=CLengthEnvelope\r\n{\r\nStart Value=5\r\nEnd Value=9\r\nSpeed=2\r\n}\r\n"
        "Cylinder Height=12\r\n");
    // Here the old envelope runs from 5 to 9, so a constant would lose the ramp; it becomes a
    // linear envelope expression instead.
    EXPECT_NE(dynamic_cast<CExpressionEnvelopeLinear*>(ramped->m_pRadius), nullptr);
    EXPECT_FLOAT_EQ(ramped->GetCylinderHeight(), 12.0f);

    auto line = Load<CLineParticleStartPositionType>("CLineParticleStartPositionType", "Length From Center=3\r\n");
    EXPECT_FLOAT_EQ(line->GetCenterLength(), 3.0f);
}

TEST(ParticleStarts, RadiusWithoutAnExpressionIsZero)
{
    auto disk = Load<CDiskParticleStartPositionType>("CDiskParticleStartPositionType", kRadius10);
    delete disk->m_pRadius;
    // Cleared right after the delete, so that neither EvaluateRadius nor the disk's destructor
    // meets the freed expression.
    disk->m_pRadius = nullptr;
    EXPECT_EQ(disk->EvaluateRadius(nullptr), 0.0f);
}

// A particle AI that counts its own deletions, which lets the test below see when a particle kind
// frees its template.
class CCountedParticleAI : public CFloatParticleAI {
    DECLARE_CLASS_INFO(CCountedParticleAI)
public:
    ~CCountedParticleAI() override { ++s_nDeleted; }
    // The counter is shared by all instances and outlives each test, so a test has to zero it
    // before relying on it.
    static inline int s_nDeleted = 0;
};
IMPLEMENT_CLASS_INFO(CCountedParticleAI, CFloatParticleAI, 1.0f)
void CCountedParticleAI::RegisterProperties(CClassInfo&) {}

TEST(ParticleKinds, DefaultsAndResetFreesTheAITemplate)
{
    CParticleInfo kind;
    kind.ResetToDefaults();
    EXPECT_EQ(kind.m_nParticles, 1);
    EXPECT_EQ(kind.m_pAI, nullptr);
    // The kind takes ownership of this object; the test does not delete it.
    kind.m_pAI = new CCountedParticleAI;
    // Zeroed just before the reset, so that only deletions made by ResetToDefaults are counted.
    CCountedParticleAI::s_nDeleted = 0;
    kind.ResetToDefaults();
    EXPECT_EQ(kind.m_pAI, nullptr);
    // Exactly 1: clearing the pointer without freeing the template would leave 0.
    EXPECT_EQ(CCountedParticleAI::s_nDeleted, 1);
}

}  // namespace
