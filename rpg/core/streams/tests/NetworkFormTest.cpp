/*
 * Checks that an object's changes against a baseline survive the trip through a message, and in
 * few bits when a property has a small range. Three small classes register their fields as
 * properties; the tests copy a baseline, change the copy and write it with WriteToMessage. The
 * bytes go into a second message, and ReadFromMessage applies them to an object that must already
 * hold the baseline's state. With a null baseline the receiver needs no earlier state.
 */
#include "rpg/core/arrays/NamedValueArray.h"
#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"
#include "rpg/core/properties/arrays/ArrayProperty.h"
#include "rpg/core/properties/references/ListItemRefProperty.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/properties/values/BoolProperty.h"
#include "rpg/core/properties/values/EnumProperty.h"
#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/core/properties/values/IntProperty.h"
#include "rpg/core/properties/values/StringProperty.h"
#include "rpg/session/net/messages/MessageBlock.h"

#include <gtest/gtest.h>

#include <vector>

namespace network_form_test {

CNamedValueArray& Moods()
{
    static CNamedValueArray moods;
    // The list is filled on the first call, and the count check keeps later calls from adding the
    // names again. The Mood property is given this object's address, which stays valid because the
    // object is static.
    if (moods.GetCount() == 0)
        for (const char* name : {"Calm", "Angry", "Afraid"})
            moods.Add(name, 0);
    return moods;
}

class CCrewMember : public CObject {
    DECLARE_CLASS_INFO(CCrewMember)

public:
    ~CCrewMember() override { DestroyOwnFields(); }
    CStr m_Name;
};

class CCaptain : public CCrewMember {
    DECLARE_CLASS_INFO(CCaptain)

public:
    ~CCaptain() override { DestroyOwnFields(); }
    std::int32_t m_nMedals = 0;
};

// Ranged integers of every shape, then one property of each other kind that travels.
class CShip : public CObject {
    DECLARE_CLASS_INFO(CShip)

public:
    ~CShip() override { DestroyOwnFields(); }
    std::int32_t  m_nNibble = 0;    // 0..15: all ones, 4 bits
    // Three bits cannot separate ten values: 8 and 9 have the same low three bits as 0 and 1, so
    // those four need a fourth bit to tell them apart.
    std::int32_t  m_nDecimal = 0;   // 0..9: 3 bits for 2..7, else 4
    std::int32_t  m_nOffset = 0;    // -10..10: 21 values, 4 or 5 bits
    std::int32_t  m_nWhole = 0;     // no range: 32 bits
    std::uint32_t m_nHeading = 0;   // enumeration 0..7: 3 bits
    std::uint8_t  m_bDocked = 0;
    float         m_fSpeed = 0;
    CStr          m_Name;
    std::uint32_t m_nMood = 0;
    // Owned through its object pointer property. It may point to a derived class, so a message has
    // to carry the class as well as the fields.
    CCrewMember*  m_pLeader = nullptr;
    std::int32_t* m_pCargo = nullptr;
    std::uint32_t m_nCargo = 0;
};

IMPLEMENT_CLASS_INFO(CCrewMember, CObject, 1.0f)
void CCrewMember::RegisterProperties(CClassInfo& info)
{
    info.AddProperty(new CStringProperty("Name", MemberOffset(&CCrewMember::m_Name), sizeof(CStr), 0, "", nullptr));
}

IMPLEMENT_CLASS_INFO(CCaptain, CCrewMember, 1.0f)
void CCaptain::RegisterProperties(CClassInfo& info)
{
    // Limits of 0 and 0 mean no range, so a changed medal count takes four full bytes. The size
    // check in the second test counts on that.
    info.AddProperty(new CIntProperty("Medals", MemberOffset(&CCaptain::m_nMedals), 4, 0, 0, nullptr, 0, 0));
}

IMPLEMENT_CLASS_INFO(CShip, CObject, 1.0f)
void CShip::RegisterProperties(CClassInfo& info)
{
    info.AddProperty(new CIntProperty("Nibble", MemberOffset(&CShip::m_nNibble), 4, 0, 0, nullptr, 0, 15));
    info.AddProperty(new CIntProperty("Decimal", MemberOffset(&CShip::m_nDecimal), 4, 0, 0, nullptr, 0, 9));
    info.AddProperty(new CIntProperty("Offset", MemberOffset(&CShip::m_nOffset), 4, 0, 0, nullptr, -10, 10));
    info.AddProperty(new CIntProperty("Whole", MemberOffset(&CShip::m_nWhole), 4, 0, 0, nullptr, 0, 0));
    info.AddProperty(new CEnumProperty("Heading", MemberOffset(&CShip::m_nHeading), 4, 0, 0, nullptr, 0, 7));
    info.AddProperty(new CBoolProperty("Docked", MemberOffset(&CShip::m_bDocked), 1, 0, false, nullptr));
    info.AddProperty(new CFloatProperty("Speed", MemberOffset(&CShip::m_fSpeed), 4, 0, 0.0f, nullptr, 0, 0));
    info.AddProperty(new CStringProperty("Name", MemberOffset(&CShip::m_Name), sizeof(CStr), 0, "", nullptr));
    info.AddProperty(new CVirtualArrayItemProperty("Mood", MemberOffset(&CShip::m_nMood), 4, 0, &Moods(), nullptr,
                                                   nullptr));
    info.AddProperty(new CObjectPointerProperty("Leader", MemberOffset(&CShip::m_pLeader), sizeof(CCrewMember*), 0,
                                                CCrewMember::GetStaticClassInfo(), nullptr, nullptr));
    info.AddProperty(new CArrayProperty("Cargo", MemberOffset(&CShip::m_nCargo), 16, MemberOffset(&CShip::m_pCargo),
                                        new CIntProperty("Crate", 0, 4, 0, 0, nullptr, 0, 255), 0, nullptr));
}

}  // namespace network_form_test

namespace {

using namespace network_form_test;

void AddCargo(CShip& ship, std::int32_t crate)
{
    // The cast holds because RegisterProperties adds Cargo as a CArrayProperty. AppendElement
    // returns the address of the new slot, which is filled here.
    const auto& cargo = static_cast<const CArrayProperty&>(*CShip::GetStaticClassInfo()->FindProperty("Cargo"));
    *static_cast<std::int32_t*>(cargo.AppendElement(&ship)) = crate;
}

// Reads what a message holds, field by field, in the widths given.
std::vector<std::uint32_t> BitsOf(const CMessageBlock& sent, const std::vector<std::uint32_t>& widths)
{
    // Reading moves a message's position, so the bits are read from a copy and the caller's
    // message stays as it was.
    CMessageBlock message;
    message.AppendBytes(sent.GetData(), sent.GetSize());
    std::vector<std::uint32_t> fields;
    for (std::uint32_t width : widths)
        fields.push_back(message.ReadBits(width));
    return fields;
}

TEST(NetworkForm, RangedIntegersTakeTheBitsOfTheirRange)
{
    CShip baseline, ship;
    baseline.ResetToDefaults();
    ship.CopyPropertiesFrom(baseline);
    ship.m_nNibble = 13;
    ship.m_nDecimal = 5;
    ship.m_nOffset = -10;
    ship.m_nWhole = -2;
    ship.m_nHeading = 6;

    CMessageBlock message;
    ship.WriteToMessage(message, &baseline);
    // Per property one "unchanged" bit, then the changed value: the dynamic properties (unchanged),
    // Nibble (4 bits), Decimal (5 is a middle value: 3 bits), Offset (-10 is offset 0, below 21 - 15:
    // 4 bits and one more), then Whole as 32 byte-aligned bits, Heading (3 bits) and the seven
    // properties after it unchanged.
    EXPECT_EQ(BitsOf(message, {1, 1, 4, 1, 3, 1, 4, 1, 1}), (std::vector<std::uint32_t>{1, 0, 13, 0, 5, 0, 0, 0, 0}));
    // 17 bits come before the aligned Whole and round up to 3 bytes, Whole takes 4, and Heading's
    // flag, its 3 bits and the remaining flags fit in 2.
    EXPECT_EQ(message.GetSize(), 3u + 4u + 2u);

    CShip received;
    received.CopyPropertiesFrom(baseline);
    CMessageBlock incoming;
    incoming.AppendBytes(message.GetData(), message.GetSize());
    received.ReadFromMessage(incoming);
    EXPECT_TRUE(received.IsEqualTo(ship));
    EXPECT_FALSE(incoming.HasMoreData());
}

TEST(NetworkForm, AnObjectWrittenAgainstABaselineReadsBackWhole)
{
    CShip baseline;
    baseline.ResetToDefaults();
    baseline.m_Name = "Swift";
    baseline.m_pLeader = new CCrewMember;
    baseline.m_pLeader->m_Name = "Ann";
    AddCargo(baseline, 1);
    AddCargo(baseline, 2);

    CShip ship;
    ship.CopyPropertiesFrom(baseline);
    // These values take the longer forms that the first test does not reach: 9 needs the fourth
    // bit, and 7 lies 17 above -10, which needs the fifth.
    ship.m_nDecimal = 9;
    ship.m_nOffset = 7;
    ship.m_nHeading = 3;
    ship.m_bDocked = 1;
    ship.m_fSpeed = 12.5f;
    ship.m_Name = "Swift II";
    ship.m_nMood = 2;
    // The copy has its own leader, so deleting it leaves the baseline's crew member alone. The new
    // leader is of a derived class, so the receiver has to replace its object and not just update
    // fields.
    delete ship.m_pLeader;
    auto* captain = new CCaptain;
    captain->m_Name = "Bo";
    captain->m_nMedals = 3;
    ship.m_pLeader = captain;
    ship.m_pCargo[1] = 200;
    AddCargo(ship, 255);

    // The receiver holds what the baseline holds; after each message it holds what was sent,
    // also when the next message is written against that state.
    CShip receiver;
    receiver.CopyPropertiesFrom(baseline);
    CMessageBlock outgoing, incoming;
    ship.WriteToMessage(outgoing, &baseline);
    incoming.AppendBytes(outgoing.GetData(), outgoing.GetSize());
    receiver.ReadFromMessage(incoming);
    EXPECT_TRUE(receiver.IsEqualTo(ship));
    ASSERT_NE(receiver.m_pLeader, nullptr);
    EXPECT_EQ(receiver.m_pLeader->GetClassInfo(), CCaptain::GetStaticClassInfo());
    EXPECT_EQ(receiver.m_nCargo, 3u);

    CShip next;
    next.CopyPropertiesFrom(ship);
    static_cast<CCaptain*>(next.m_pLeader)->m_nMedals = 4;
    // outgoing was filled, but its bytes were copied out without reading, so its position is moved
    // to the end before the reset. incoming was read by the receiver.
    outgoing.SkipToEnd();
    outgoing.Reset();
    incoming.Reset();
    next.WriteToMessage(outgoing, &ship);
    const std::uint32_t diffBytes = outgoing.GetSize();
    incoming.AppendBytes(outgoing.GetData(), outgoing.GetSize());
    receiver.ReadFromMessage(incoming);
    EXPECT_TRUE(receiver.IsEqualTo(next));
    // Medals takes 4 bytes, which leaves fewer than 4 for the flags and the rest of the leader.
    EXPECT_LT(diffBytes, 8u);  // the class and every name crossed the wire before

    // Without a baseline the whole object travels.
    CShip fresh;
    CMessageBlock whole, wholeIn;
    // fresh has nothing but its member initialisers, so the name, the captain and the cargo must
    // come from this message.
    ship.WriteToMessage(whole, nullptr);
    wholeIn.AppendBytes(whole.GetData(), whole.GetSize());
    fresh.ReadFromMessage(wholeIn);
    EXPECT_TRUE(fresh.IsEqualTo(ship));
}

}  // namespace
