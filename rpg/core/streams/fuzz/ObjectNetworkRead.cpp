// Reads arbitrary bytes as the network form of an object against a baseline: one object of every
// property kind that travels (ranged and plain integers, enumerations, floats, flags, strings,
// list items, owned objects of several classes, arrays of values and of objects). Whatever the
// bytes say, nothing may be read or written outside the object, no class other than a creatable
// one of the required class may be made, and the state that was read, written against the
// baseline again, must read back to the same values. Fatal reports of unusable messages end the
// run of one input, never the fuzzer.
// Inputs up to 64 KiB: an object's network form, as the size check below.
#include "rpg/core/arrays/NamedValueArray.h"
#include "rpg/core/files/devices/FileBuf.h"
#include "rpg/core/files/devices/FileStream.h"
#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"
#include "rpg/core/properties/arrays/ArrayProperty.h"
#include "rpg/core/properties/references/ListItemRefProperty.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/properties/values/BoolProperty.h"
#include "rpg/core/properties/values/EnumProperty.h"
#include "rpg/core/properties/values/FlagsProperty.h"
#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/core/properties/values/IntProperty.h"
#include "rpg/core/properties/values/StringProperty.h"
#include "rpg/session/net/messages/MessageBlock.h"

#include "platform/win32/Backend.h"
#include "platform/win32/system/processes/Process.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace network_read_fuzz {

CNamedValueArray& Names()
{
    static CNamedValueArray names;
    if (names.GetCount() == 0)
        for (const char* name : {"North", "East", "South", "West"})
            names.Add(name, 0);
    return names;
}

class CFuzzPart : public CObject {
    DECLARE_CLASS_INFO(CFuzzPart)

public:
    ~CFuzzPart() override { DestroyOwnFields(); }
    std::int32_t m_nLevel = 0;
    CStr         m_Name;
};

class CFuzzBigPart : public CFuzzPart {
    DECLARE_CLASS_INFO(CFuzzBigPart)

public:
    ~CFuzzBigPart() override { DestroyOwnFields(); }
    float m_fMass = 0;
};

class CFuzzAbstractPart : public CFuzzPart {
    DECLARE_CLASS_INFO(CFuzzAbstractPart)
};

class CFuzzOther : public CObject {
    DECLARE_CLASS_INFO(CFuzzOther)
};

class CFuzzHolder : public CObject {
    DECLARE_CLASS_INFO(CFuzzHolder)

public:
    ~CFuzzHolder() override { DestroyOwnFields(); }
    std::int32_t   m_nRanged = 0;
    std::int32_t   m_nPlain = 0;
    std::uint32_t  m_nTeam = 0;
    double         m_dTime = 0;
    std::uint8_t   m_bOn = 0;
    std::uint32_t  m_nBits = 0;
    CStr           m_Text;
    std::uint32_t  m_nDirection = 0;
    CFuzzPart*     m_pPart = nullptr;
    std::int32_t*  m_pScores = nullptr;
    std::uint32_t  m_nScores = 0;
    std::uint32_t  m_nScoreCapacity = 0;
    CFuzzPart**    m_ppParts = nullptr;
    std::uint32_t  m_nParts = 0;
};

IMPLEMENT_CLASS_INFO(CFuzzPart, CObject, 1.0f)
void CFuzzPart::RegisterProperties(CClassInfo& info)
{
    info.AddProperty(new CIntProperty("Level", MemberOffset(&CFuzzPart::m_nLevel), 4, 0, 1, nullptr, -5, 5));
    info.AddProperty(new CStringProperty("Name", MemberOffset(&CFuzzPart::m_Name), sizeof(CStr), 0, "", nullptr));
}

IMPLEMENT_CLASS_INFO(CFuzzBigPart, CFuzzPart, 1.0f)
void CFuzzBigPart::RegisterProperties(CClassInfo& info)
{
    info.AddProperty(new CFloatProperty("Mass", MemberOffset(&CFuzzBigPart::m_fMass), 4, 0, 1.0f, nullptr, 0, 0));
}

IMPLEMENT_ABSTRACT_CLASS_INFO(CFuzzAbstractPart, CFuzzPart, 1.0f)
void CFuzzAbstractPart::RegisterProperties(CClassInfo&) {}

IMPLEMENT_CLASS_INFO(CFuzzOther, CObject, 1.0f)
void CFuzzOther::RegisterProperties(CClassInfo&) {}

IMPLEMENT_CLASS_INFO(CFuzzHolder, CObject, 1.0f)
void CFuzzHolder::RegisterProperties(CClassInfo& info)
{
    info.AddProperty(new CIntProperty("Ranged", MemberOffset(&CFuzzHolder::m_nRanged), 4, 0, 0, nullptr, -3, 9));
    info.AddProperty(new CIntProperty("Plain", MemberOffset(&CFuzzHolder::m_nPlain), 4, 0, 0, nullptr, 0, 0));
    auto* team = new CEnumProperty("Team", MemberOffset(&CFuzzHolder::m_nTeam), 4, 0, 0, nullptr, 0, 6);
    team->AddValueName(static_cast<std::uint32_t>(-1), "Nutral");
    info.AddProperty(team);
    info.AddProperty(new CDoubleProperty("Time", MemberOffset(&CFuzzHolder::m_dTime), 8, 0, 0.0, nullptr, 0, 0));
    info.AddProperty(new CBoolProperty("On", MemberOffset(&CFuzzHolder::m_bOn), 1, 0, false, nullptr));
    info.AddProperty(new CBitFlagProperty("Hidden", MemberOffset(&CFuzzHolder::m_nBits), 4, 0, 0x40000, false, nullptr));
    info.AddProperty(new CFlagsProperty("Ways", MemberOffset(&CFuzzHolder::m_nBits), 4, 0, &Names(), nullptr, nullptr));
    info.AddProperty(new CStringProperty("Text", MemberOffset(&CFuzzHolder::m_Text), sizeof(CStr), 0, "", nullptr));
    info.AddProperty(new CVirtualArrayItemProperty("Direction", MemberOffset(&CFuzzHolder::m_nDirection), 4, 0,
                                                   &Names(), nullptr, nullptr));
    info.AddProperty(new CObjectPointerProperty("Part", MemberOffset(&CFuzzHolder::m_pPart), sizeof(CFuzzPart*), 0,
                                                CFuzzPart::GetStaticClassInfo(), nullptr, nullptr));
    info.AddProperty(new CArrayProperty("Scores", MemberOffset(&CFuzzHolder::m_nScores), 24,
                                        MemberOffset(&CFuzzHolder::m_nScoreCapacity),
                                        MemberOffset(&CFuzzHolder::m_pScores), MemberOffset(&CFuzzHolder::m_pScores),
                                        true, new CIntProperty("Score", 0, 4, 0, 0, nullptr, 0, 1000), 0, nullptr));
    info.AddProperty(new CArrayProperty("Parts", MemberOffset(&CFuzzHolder::m_nParts), 16,
                                        MemberOffset(&CFuzzHolder::m_ppParts),
                                        new CObjectPointerProperty("Part", 0, sizeof(CFuzzPart*), 0,
                                                                   CFuzzPart::GetStaticClassInfo(), nullptr, nullptr),
                                        0, nullptr));
}

}  // namespace network_read_fuzz

namespace {

using namespace network_read_fuzz;

// The baseline that both sides share: a few values, a part and two array elements.
void MakeBaseline(CFuzzHolder& holder)
{
    holder.ResetToDefaults();
    holder.m_nRanged = 4;
    holder.m_Text = "base";
    holder.m_pPart = new CFuzzBigPart;
    holder.m_pPart->ResetToDefaults();
    const CClassInfo& info = *CFuzzHolder::GetStaticClassInfo();
    const auto& scores = static_cast<const CArrayProperty&>(*info.FindProperty("Scores"));
    *static_cast<std::int32_t*>(scores.AppendElement(&holder)) = 10;
    *static_cast<std::int32_t*>(scores.AppendElement(&holder)) = 20;
    const auto& parts = static_cast<const CArrayProperty&>(*info.FindProperty("Parts"));
    *static_cast<CObject**>(parts.AppendElement(&holder)) = new CFuzzPart;
}

std::string TextOf(const CObject& object)
{
    CFileStream stream;
    auto* buffer = new CFileBuf;
    stream.Attach(buffer, kOpenWrite);
    object.WriteText(stream, true);
    return std::string(reinterpret_cast<const char*>(buffer->GetData()), static_cast<std::size_t>(buffer->GetSize()));
}

// Every owned object is a creatable part.
void CheckParts(const CFuzzHolder& holder)
{
    const CClassInfo* part = CFuzzPart::GetStaticClassInfo();
    if (holder.m_pPart && (!holder.m_pPart->IsKindOf(part) || holder.m_pPart->GetClassInfo()->IsAbstract()))
        std::abort();
    for (std::uint32_t i = 0; i < holder.m_nParts; ++i)
        if (holder.m_ppParts[i] && (!holder.m_ppParts[i]->IsKindOf(part) || holder.m_ppParts[i]->GetClassInfo()->IsAbstract()))
            std::abort();
}

// A count of up to the list limit (50,000) is accepted whatever the bytes left, and a read past
// the end of the data finds the same filler byte again and again, so a few bytes make tens of
// thousands of equal elements. Every element of these arrays takes at least one bit: more
// elements than the input has bits mean the read ran on into the filler. The read itself has
// been checked by then; echoing the filler twice as text took most of the fuzzing time and
// checks nothing that a short array does not.
bool ReadIntoFiller(const CFuzzHolder& holder, std::size_t inputBytes)
{
    return std::uint64_t(holder.m_nScores) + holder.m_nParts > 8 * std::uint64_t(inputBytes);
}

// The diff compares real values with ==, so -0 where the baseline holds 0 travels as "unchanged"
// and comes back as 0: the same value, another text. Read values are made +0 before the echo.
void ClearNegativeZeros(CFuzzPart* part)
{
    if (auto* big = dynamic_cast<CFuzzBigPart*>(part); big && big->m_fMass == 0) big->m_fMass = 0;
}

void ClearNegativeZeros(CFuzzHolder& holder)
{
    if (holder.m_dTime == 0) holder.m_dTime = 0;
    ClearNegativeZeros(holder.m_pPart);
    for (std::uint32_t i = 0; i < holder.m_nParts; ++i) ClearNegativeZeros(holder.m_ppParts[i]);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SelectBackend("headless");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > (1u << 16))
        return 0;
    CatchProcessExit([&] {
        CFuzzHolder baseline, receiver;
        MakeBaseline(baseline);
        receiver.CopyPropertiesFrom(baseline);
        CMessageBlock message;
        message.AppendBytes(data, static_cast<std::uint32_t>(size));
        receiver.ReadFromMessage(message);
        CheckParts(receiver);
        if (ReadIntoFiller(receiver, size))
            return;
        ClearNegativeZeros(receiver);

        CMessageBlock echo;
        receiver.WriteToMessage(echo, &baseline);
        CFuzzHolder copy;
        copy.CopyPropertiesFrom(baseline);
        CMessageBlock received;
        received.AppendBytes(echo.GetData(), echo.GetSize());
        copy.ReadFromMessage(received);
        if (TextOf(copy) != TextOf(receiver))
            std::abort();
    });
    return 0;
}
