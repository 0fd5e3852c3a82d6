/*
 * Tests how an item relays events to its list of plug-ins and combines their answers. Plug-ins
 * that log what they receive are added to a container, the container is called, and the shared log
 * then shows who was asked, in which order and where the relay stopped. The results come back
 * through the return value or through the record passed along, such as flags, range or pass
 * number. The last test covers copying plug-ins between items and writing the list to text and
 * reading it back.
 */
#include "rpg/ai/plugins/ContainerForPlugInBehaviors.h"
#include "rpg/core/properties/values/IntProperty.h"
#include "rpg/core/properties/values/StringProperty.h"
#include "rpg/core/tests/ObjectStreamHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Logs the events it gets into a shared log and answers as configured.
class CLoggingPlugIn : public CPlugInBehavior {
    DECLARE_CLASS_INFO(CLoggingPlugIn)

public:
    ~CLoggingPlugIn() override { DestroyOwnFields(); }

    bool CanUseNow(CPlugInUseContext& context) override
    {
        Log("CanUseNow");
        // The refusal bits are added to those already in the context, and zero bits mean the use
        // is allowed.
        context.flags |= m_nRefusalFlags;
        return m_nRefusalFlags == 0;
    }
    void         Use(CPlugInUseContext&) override { Log("Use"); }
    std::int32_t GetItemCount() override { return m_nCount; }
    void         Strike(CPlugInUseContext&) override { Log("Strike"); }
    void         GetAttackParameters(PlugInAttackParameters& info) override
    {
        // The record is shared by the whole list, so each plug-in may only raise the range;
        // assigning it would let the last one win.
        info.range = std::max(info.range, m_fRange);
    }
    bool         MatchesInteractionFilter(SPlugInFilter&) override
    {
        Log("Filter");
        return m_bMatches;
    }
    void DescribeDamageRange(PlugInDamageRangeRecord& description) override
    {
        Log("Describe " + std::to_string(description.pass));
        // The passes are 0, 1 and 2, so setting 3 puts the count past the end and stops the
        // description, even for plug-ins later in the same pass.
        if (m_bStopsDescription && description.pass == 1) description.pass = 3;
    }
    // Entries read like "a:Use", the label first, so one log shows both the order and the
    // receiver.
    void Log(const std::string& entry) { s_Log.push_back(m_Label.GetCString() + (":" + entry)); }

    static std::vector<std::string> s_Log;
    CStr                            m_Label;             // "Label"
    std::uint32_t                   m_nRefusalFlags = 0; // "Refusal"
    std::int32_t                    m_nCount = 0;        // "Count"
    float                           m_fRange = 0.0f;
    bool                            m_bMatches = false;
    bool                            m_bStopsDescription = false;
};

std::vector<std::string> CLoggingPlugIn::s_Log;

IMPLEMENT_CLASS_INFO(CLoggingPlugIn, CPlugInBehavior, 1.0f)

void CLoggingPlugIn::RegisterProperties(CClassInfo& info)
{
    using C = CLoggingPlugIn;
    // Only the label and the count are registered as properties; tests set the other fields
    // directly on the object.
    info.AddProperty(new CStringProperty("Label", MemberOffset(&C::m_Label), sizeof(CStr), 1, "", nullptr));
    info.AddProperty(new CIntProperty("Count", MemberOffset(&C::m_nCount), 4, 1, 0, nullptr, 0, 0));
}

// A second class with no behaviour of its own, so replacing by kind has a plug-in that it must
// leave alone.
class COtherPlugIn : public CPlugInBehavior {
    DECLARE_CLASS_INFO(COtherPlugIn)

public:
    ~COtherPlugIn() override { DestroyOwnFields(); }
};
IMPLEMENT_CLASS_INFO(COtherPlugIn, CPlugInBehavior, 1.0f)
void COtherPlugIn::RegisterProperties(CClassInfo&) {}

CLoggingPlugIn* Logging(const char* label)
{
    auto* plugIn = new CLoggingPlugIn;
    plugIn->ResetToDefaults();
    plugIn->m_Label = label;
    return plugIn;
}

struct PlugIns : ::testing::Test {
    PlugIns()
    {
        // The log is static and would otherwise still hold the entries of the test before.
        CLoggingPlugIn::s_Log.clear();
        item.ResetToDefaults();
    }
    CContainerForPlugInBehaviors item;
};

}  // namespace

TEST_F(PlugIns, AnEmptyItemCanAlwaysBeUsedAndReportsNothing)
{
    CPlugInUseContext context;
    EXPECT_TRUE(item.CanUseNow(context));
    // The item enters itself in the context even when it has no plug-in to ask.
    EXPECT_EQ(context.container, &item);
    PlugInAttackParameters info;
    item.GetAttackParameters(info);
    EXPECT_EQ(info.range, 0.0f);
    EXPECT_FALSE(info.canAimAtLocation || info.slayerModeAllowed || info.sniperModeAllowed);
    EXPECT_EQ(info.actionOnHit, nullptr);
    EXPECT_EQ(info.actionOnMiss, nullptr);
    EXPECT_EQ(item.GetItemCount(), 0);
    EXPECT_FALSE(item.AccumulateDamage(context));  // no damage record
}

TEST_F(PlugIns, EventsGoToEveryPlugInInOrderAndTheFirstRefusalStops)
{
    item.AddPlugIn(Logging("a"));
    // A null entry must not disturb the relay: the logs below hold only "a", "b" and "c".
    item.AddPlugIn(nullptr);
    CLoggingPlugIn* refusing = Logging("b");
    refusing->m_nRefusalFlags = PlugInUseFlags::kNoLineOfSight;
    item.AddPlugIn(refusing);
    CLoggingPlugIn* last = Logging("c");
    last->m_nRefusalFlags = PlugInUseFlags::kNoAmmoSelected;
    item.AddPlugIn(last);

    CPlugInUseContext context;
    // Use reaches "b" and "c" although both are set to refuse; a refusal counts only when
    // CanUseNow asks.
    item.Use(context);
    EXPECT_FALSE(item.CanUseNow(context));
    EXPECT_EQ(context.flags, PlugInUseFlags::kNoLineOfSight);  // "c" was never asked
    EXPECT_EQ(CLoggingPlugIn::s_Log, (std::vector<std::string>{"a:Use", "b:Use", "c:Use", "a:CanUseNow", "b:CanUseNow"}));

    // A blow reaches every plug-in; an estimate of one has no defender and strikes nothing.
    CLoggingPlugIn::s_Log.clear();
    CPlugInUseContext estimate;
    estimate.flags = StrikeFlagEstimate;
    item.Strike(estimate);
    EXPECT_TRUE(CLoggingPlugIn::s_Log.empty());
    CPlugInUseContext blow;
    item.Strike(blow);
    EXPECT_EQ(CLoggingPlugIn::s_Log, (std::vector<std::string>{"a:Strike", "b:Strike", "c:Strike"}));

    // Counts add up until one is unlimited; a match ends the filter relay; ranges take the most.
    struct {
        // A count of -1 means unlimited and is not summed: 1, -1 and 3 give -1, where plain
        // addition would give 3.
        std::int32_t a, b, c, total;
    } const counts[] = {{1, 2, 3, 6}, {1, -1, 3, -1}, {0, 0, 0, 0}};
    auto* a = static_cast<CLoggingPlugIn*>(item.GetPlugIn(0));
    for (const auto& k : counts) {
        a->m_nCount = k.a, refusing->m_nCount = k.b, last->m_nCount = k.c;
        EXPECT_EQ(item.GetItemCount(), k.total);
    }
    refusing->m_bMatches = true;
    CLoggingPlugIn::s_Log.clear();
    SPlugInFilter filter;
    EXPECT_TRUE(item.MatchesInteractionFilter(filter));
    EXPECT_EQ(CLoggingPlugIn::s_Log, (std::vector<std::string>{"a:Filter", "b:Filter"}));
    a->m_fRange = 50.0f, last->m_fRange = 80.0f;
    PlugInAttackParameters info;
    item.GetAttackParameters(info);
    // With 50 from "a", 0 from "b" and 80 from "c" the largest range is reported, not their sum.
    EXPECT_EQ(info.range, 80.0f);
}

TEST_F(PlugIns, DescriptionsRunThreePassesThatAPlugInCanEnd)
{
    item.AddPlugIn(Logging("a"));
    item.AddPlugIn(Logging("b"));
    PlugInDamageRangeRecord description(nullptr, nullptr, "Damage");
    item.DescribeDamageRange(description);
    EXPECT_EQ(description.context.flags & StrikeFlagEstimate, StrikeFlagEstimate);
    // Two plug-ins in three passes make six entries.
    EXPECT_EQ(CLoggingPlugIn::s_Log.size(), 6u);
    CLoggingPlugIn::s_Log.clear();
    static_cast<CLoggingPlugIn*>(item.GetPlugIn(0))->m_bStopsDescription = true;
    // The same record is used again, and the log must still begin at pass 0, whatever the first
    // run left in it.
    item.DescribeDamageRange(description);
    EXPECT_EQ(CLoggingPlugIn::s_Log,
              (std::vector<std::string>{"a:Describe 0", "b:Describe 0", "a:Describe 1"}));
}

TEST_F(PlugIns, AddingPlugInsFromAnotherItemClonesAndReplacesByKind)
{
    item.AddPlugIn(Logging("mine"));
    auto* other = new COtherPlugIn;
    other->ResetToDefaults();
    item.AddPlugIn(other);
    CContainerForPlugInBehaviors source;
    source.ResetToDefaults();
    source.AddPlugIn(Logging("theirs"));

    // With true, a plug-in of a class the item already has takes the place of the old one; with
    // false, further down, it is appended and the class appears twice.
    item.AddPlugInsFrom(source, true);
    ASSERT_EQ(item.GetPlugInCount(), 2u);  // the logging plug-in was replaced in its place
    EXPECT_STREQ(static_cast<CLoggingPlugIn*>(item.GetPlugIn(0))->m_Label.GetCString(), "theirs");
    // The item holds a copy of its own, so later changes to one item's plug-in do not reach the
    // other.
    EXPECT_NE(item.GetPlugIn(0), source.GetPlugIn(0));
    EXPECT_EQ(item.FindPlugInOfClass(COtherPlugIn::GetStaticClassInfo()), other);
    EXPECT_EQ(item.FindPlugInOfClass(CPlugInBehavior::GetStaticClassInfo()), nullptr);  // exact class only

    item.AddPlugInsFrom(source, false);
    EXPECT_EQ(item.GetPlugInCount(), 3u);

    // The list travels with the item's text form.
    CContainerForPlugInBehaviors read;
    ASSERT_TRUE(LoadText(read, WriteText(item)));
    ASSERT_EQ(read.GetPlugInCount(), 3u);
    // Index 2 is the copy appended last, behind the replaced plug-in and the other kind, so the
    // order survives as well as the label.
    EXPECT_STREQ(static_cast<CLoggingPlugIn*>(read.GetPlugIn(2))->m_Label.GetCString(), "theirs");
}
