/*
 * Exercises the property kinds through which one object owns, embeds, points at or names something
 * else: held objects, references, class names and list entries. CHolder has a member for each kind
 * and registers a property over it. The tests take those properties from PropertyOf, or build
 * their own over m_nColour, and send values through the text, binary, network, copy and default
 * paths. Fatal paths run inside FatalBox, which catches the process exit and returns the box that
 * was shown. The current file name and the read hook are process-wide, so a test that changes one
 * puts it back before it ends.
 */
#include "rpg/core/arrays/NamedValueArray.h"
#include "rpg/core/files/CurrentFileName.h"
#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"
#include "rpg/core/objects/classes/ClassRegistry.h"
#include "rpg/core/properties/references/ClassReferenceProperty.h"
#include "rpg/core/properties/references/EmbeddedObjectProperty.h"
#include "rpg/core/properties/references/ListItemRefProperty.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/properties/references/ObjectReferenceProperty.h"
#include "rpg/core/properties/values/IntProperty.h"
#include "rpg/core/properties/values/StringProperty.h"

#include "platform/win32/system/processes/Process.h"
#include "platform/win32/ui/MessageBox.h"
#include "rpg/core/tests/ObjectStreamHelpers.h"
#include "rpg/core/tests/PropertyTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// Classes of these tests (a named namespace: some are never made, only looked up by name).
namespace object_properties_test {

// ---- classes -------------------------------------------------------------------------

class CGadget : public CObject {
    DECLARE_CLASS_INFO(CGadget)

public:
    // The destructor body runs before the members and the base are destroyed, so m_Label still
    // exists during this call. A derived class with fields of its own makes the same call for its
    // level.
    ~CGadget() override { DestroyOwnFields(); }
    std::int32_t m_nSize = 0;
    CStr         m_Label;
};

// Derives from CGadget, so it is accepted wherever a CGadget is required, and its extra Weight
// line shows which class was really created.
class CBigGadget : public CGadget {
    DECLARE_CLASS_INFO(CBigGadget)

public:
    ~CBigGadget() override { DestroyOwnFields(); }
    std::int32_t m_nWeight = 0;
};

// Related to CGadget, so it passes the check for the expected class; a refusal can only come from
// its abstract registration.
class CAbstractGadget : public CGadget {
    DECLARE_CLASS_INFO(CAbstractGadget)
};

// Registered and found by name, but not derived from CGadget: the wrong class in the refusal
// tests.
class CStranger : public CObject {
    DECLARE_CLASS_INFO(CStranger)
};

// Filled on the first call, and the count check keeps later calls from adding the names again. The
// position is the stored index: Red 0, Green 1, Blue 2, Black 3, White 4. Properties are given the
// address of this list, so it has to be static, and a new order would break the indexes the tests
// expect.
CNamedValueArray& Colours()
{
    static CNamedValueArray colours;
    if (colours.GetCount() == 0)
        for (const char* name : {"Red", "Green", "Blue", "Black", "White"})
            colours.Add(name, 0);
    return colours;
}

class CHolder : public CObject {
    DECLARE_CLASS_INFO(CHolder)

public:
    ~CHolder() override { DestroyOwnFields(); }
    // Owned through its property: tests store a plain new here and leave the deletion to the
    // property. Assigning over a held object by hand does not delete it.
    CGadget*     m_pGadget = nullptr;
    CGadget*     m_pTool = nullptr;      // has a default class
    // Not owned; the reference test points it at objects on the stack.
    CObject*     m_pFriend = nullptr;
    CClassInfo*  m_pKind = nullptr;
    // Index into the property's list, not a colour value; kNoIndex stands for no entry.
    std::uint32_t m_nColour = 0;
    CGadget      m_Inner;
};

IMPLEMENT_CLASS_INFO(CGadget, CObject, 1.0f)
void CGadget::RegisterProperties(CClassInfo& info)
{
    // The registered default is 1 while the member initialiser is 0, so a Size of 1 proves that a
    // reset to defaults took place. Weight uses 50 against 0 in the same way.
    info.AddProperty(new CIntProperty("Size", MemberOffset(&CGadget::m_nSize), 4, 1, 1, nullptr, 0, 0));
    info.AddProperty(new CStringProperty("Label", MemberOffset(&CGadget::m_Label), sizeof(CStr), 0, "", nullptr));
}

IMPLEMENT_CLASS_INFO(CBigGadget, CGadget, 1.0f)
void CBigGadget::RegisterProperties(CClassInfo& info)
{
    info.AddProperty(new CIntProperty("Weight", MemberOffset(&CBigGadget::m_nWeight), 4, 0, 50, nullptr, 0, 0));
}

IMPLEMENT_ABSTRACT_CLASS_INFO(CAbstractGadget, CGadget, 1.0f)
void CAbstractGadget::RegisterProperties(CClassInfo&) {}

IMPLEMENT_CLASS_INFO(CStranger, CObject, 1.0f)
void CStranger::RegisterProperties(CClassInfo&) {}

IMPLEMENT_CLASS_INFO(CHolder, CObject, 1.0f)
void CHolder::RegisterProperties(CClassInfo& info)
{
    // The order of these AddProperty calls is the order of the lines in the written text, which
    // NestedBlocksWriteAndReadBack compares exactly. Gadget has no default class and starts as
    // null.
    info.AddProperty(new CObjectPointerProperty("Gadget", MemberOffset(&CHolder::m_pGadget), sizeof(CGadget*), 0,
                                                CGadget::GetStaticClassInfo(), nullptr, nullptr));
    // With CBigGadget as the default class, SetToDefault creates an object here instead of leaving
    // null.
    info.AddProperty(new CObjectPointerProperty("Tool", MemberOffset(&CHolder::m_pTool), sizeof(CGadget*), 0,
                                                CGadget::GetStaticClassInfo(), CBigGadget::GetStaticClassInfo(),
                                                nullptr));
    info.AddProperty(new CObjectReferenceProperty("Friend", MemberOffset(&CHolder::m_pFriend), sizeof(CObject*), 0,
                                                  CHolder::GetStaticClassInfo(), nullptr));
    info.AddProperty(new CClassReferenceProperty("Kind", MemberOffset(&CHolder::m_pKind), sizeof(CClassInfo*), 0,
                                                 CGadget::GetStaticClassInfo(), nullptr));
    // The default is given as a name and looked up in the list: "Blue" becomes index 2.
    info.AddProperty(new CVirtualArrayItemProperty("Colour", MemberOffset(&CHolder::m_nColour), 4, 0, &Colours(),
                                                   "Blue", nullptr));
    info.AddProperty(new CEmbeddedObjectProperty("Inner", MemberOffset(&CHolder::m_Inner), sizeof(CGadget), 0,
                                                 CGadget::GetStaticClassInfo()));
}

}  // namespace object_properties_test

namespace {

using namespace object_properties_test;

// The result is dereferenced unchecked, so `name` has to be one that CHolder registers.
const CProperty& PropertyOf(const char* name) { return *CHolder::GetStaticClassInfo()->FindProperty(name); }

// Runs `body`, which must end the process, and answers the error box it showed.
MessageBoxRecord FatalBox(const std::function<void()>& body)
{
    // Clears the record first, so that a box left by an earlier call cannot pass for the one
    // `body` shows.
    ResetMessageBoxRecord();
    const std::optional<UINT> code = CatchProcessExit(body);
    // EXPECT and not ASSERT, because the ASSERT macros return without a value and only compile in
    // void functions.
    EXPECT_TRUE(code.has_value());
    return LastMessageBox();
}

// ---- object pointers ----------------------------------------------------------------------------------

TEST(ObjectPointerProperty, NestedBlocksWriteAndReadBack)
{
    CHolder holder;
    // Has to come before the assignments below, as it would overwrite them. It gives Tool its
    // default object and Colour the index 2.
    holder.ResetToDefaults();
    // A plain new does not apply the registered defaults, so this object is written with Weight=0,
    // while the Tool object made by the reset has Weight=50.
    holder.m_pGadget = new CBigGadget;
    holder.m_pGadget->m_nSize = 3;
    holder.m_pGadget->m_Label = "front";
    const std::string text = WriteText(holder);
    // A held object is written as its class name on the property's line, then a braced block one
    // tab deeper with the base class's properties first. A null pointer, reference or class leaves
    // the value after "=" empty.
    EXPECT_EQ(text,
              "CHolder\r\n{\r\n"
              "\tGadget=CBigGadget\r\n\t{\r\n\t\tSize=3\r\n\t\tLabel=front\r\n\t\tWeight=0\r\n\t}\r\n"
              "\tTool=CBigGadget\r\n\t{\r\n\t\tSize=1\r\n\t\tLabel=\r\n\t\tWeight=50\r\n\t}\r\n"
              "\tFriend=\r\n\tKind=\r\n\tColour=Blue\r\n"
              "\tInner=CGadget\r\n\t{\r\n\t\tSize=1\r\n\t\tLabel=\r\n\t}\r\n"
              "}\r\n");

    CHolder back;
    ASSERT_TRUE(LoadText(back, text));
    ASSERT_NE(back.m_pGadget, nullptr);
    EXPECT_EQ(back.m_pGadget->GetClassInfo(), CBigGadget::GetStaticClassInfo());
    EXPECT_STREQ(back.m_pGadget->m_Label.GetCString(), "front");
    EXPECT_EQ(back.m_nColour, 2u);
    // Writing the loaded holder again covers the members that are not compared one by one, such as
    // Tool and Inner.
    EXPECT_EQ(WriteText(back), text);
}

// Filled by the read hook below, whose lambda captures nothing and so needs a global to store
// into.
std::vector<std::string> g_bodyFileNames;

// Error reports from inside a held object's body name the owner's file and the property, and the
// owner's file name comes back after the body.
TEST(ObjectPointerProperty, AHeldObjectIsReadUnderItsFileAndPropertyName)
{
    const CProperty& gadget = PropertyOf("Gadget");
    CHolder holder;
    CObject::SetReadHook([] { g_bodyFileNames.emplace_back(GetCurrentFileName().GetCString()); });
    for (const char* file : {"Data/holder.txt", "Data/A folder of a longer name/Holder of gadgets.txt"}) {
        SCOPED_TRACE(file);
        SetCurrentFileName(file);
        g_bodyFileNames.clear();
        // On the second pass the holder already has a CBigGadget, so creating an object and
        // reading into an existing one are both covered.
        ReadLineInto(gadget, &holder, "Gadget=CBigGadget\r\n{\r\n\tSize=2\r\n}\r\n");
        // One entry means the hook ran once, for the held object's body. For the first file the
        // name seen there is "Data/holder.txt:Gadget".
        EXPECT_EQ(g_bodyFileNames, std::vector<std::string>{std::string(file) + ":Gadget"});
        EXPECT_STREQ(GetCurrentFileName().GetCString(), file);
    }
    // Left in place, the hook would go on collecting names from the reads of later tests.
    CObject::SetReadHook(nullptr);
    SetCurrentFileName("Program.EXE");
}

TEST(ObjectPointerProperty, ClassLinesKeepDeleteOrReplaceTheHeldObject)
{
    const CProperty& gadget = PropertyOf("Gadget");
    CHolder holder;
    holder.m_pGadget = new CGadget;
    holder.m_pGadget->m_nSize = 9;
    // Good for comparison only while the class stays the same; the CBigGadget line further down
    // replaces the object.
    CGadget* kept = holder.m_pGadget;
    // Class names match without regard to case, so "cgadget" counts as the class already held. The
    // block has no Size line, so the change from 9 to 1 cannot come from the text.
    ReadLineInto(gadget, &holder, "Gadget=cgadget\r\n{\r\n\tLabel=again\r\n}\r\n");
    EXPECT_EQ(holder.m_pGadget, kept);  // the same class: read again into the same object
    EXPECT_EQ(kept->m_nSize, 1);         // after a reset to defaults
    EXPECT_STREQ(kept->m_Label.GetCString(), "again");

    ReadLineInto(gadget, &holder, "Gadget=CBigGadget\r\n{\r\n}\r\n");
    EXPECT_EQ(holder.m_pGadget->GetClassInfo(), CBigGadget::GetStaticClassInfo());
    // An empty class name means no object: the held one is dropped and the member becomes null.
    ReadLineInto(gadget, &holder, "Gadget=\r\n");
    EXPECT_EQ(holder.m_pGadget, nullptr);
}

TEST(ObjectPointerProperty, ClassesThatCannotBeUsedAreFatal)
{
    const CProperty& gadget = PropertyOf("Gadget");
    SetCurrentFileName("Data/holder.txt");
    struct Case {
        const char* className;
        const char* text;
    } const cases[] = {
        {"CNoSuchGadget", "Tried to use an unknown class \"CNoSuchGadget\" for a \"Gadget\" (CGadget). Last file opened = \"Data/holder.txt\""},
        {"CStranger", "Tried to use a CStranger for a Gadget when a CGadget is expected. Last file opened = \"Data/holder.txt\""},
        {"CAbstractGadget", "Tried to use the abstract class \"CAbstractGadget\" for a \"Gadget\" (CGadget). Last file opened = \"Data/holder.txt\""},
    };
    // Each case fails a different check: the name is not registered, the class is not a CGadget,
    // or the class is abstract.
    for (const Case& c : cases) {
        CHolder holder;
        // No stream is needed, since the class name is refused before a body would be read. The
        // expected texts therefore show the plain file name, without the ":Gadget" that is added
        // while a body is read.
        const MessageBoxRecord box = FatalBox([&] { gadget.ReadValueText(&holder, c.className, nullptr); });
        EXPECT_EQ(box.caption, "\"RuvaZuzur Explanation\" - Invalid class type");
        EXPECT_EQ(box.text, c.text);
    }
    SetCurrentFileName("Program.EXE");
}

TEST(ObjectPointerProperty, ADefaultClassIsAlwaysWrittenAndBinaryRefusesStrangers)
{
    const CProperty& tool = PropertyOf("Tool");
    CHolder holder;
    tool.SetToDefault(&holder);
    ASSERT_NE(holder.m_pTool, nullptr);
    EXPECT_EQ(holder.m_pTool->GetClassInfo(), CBigGadget::GetStaticClassInfo());
    // False even straight after SetToDefault, so a writer that leaves out default values still
    // writes this property.
    EXPECT_FALSE(tool.IsDefault(&holder));
    EXPECT_EQ(static_cast<CBigGadget*>(holder.m_pTool)->m_nWeight, 50);

    CHolder back;
    EXPECT_TRUE(BinaryThrough(tool, &holder, &back));
    EXPECT_EQ(back.m_pTool->GetClassInfo(), CBigGadget::GetStaticClassInfo());

    // A record made by hand, starting with the class name. The stream has one position for writing
    // and reading, hence the Seek before the read.
    CMemoryStream stranger;
    stranger.WriteCountedString("CStranger");
    stranger.WriteDword(0);
    stranger.Seek(0);
    // The binary path answers an unrelated class with false, where the text path ends the process.
    EXPECT_FALSE(tool.ReadBinary(&back, stranger));
    // The CBigGadget read into `back` above is gone as well: a refused read leaves null, not the
    // earlier object.
    EXPECT_EQ(back.m_pTool, nullptr);
}

TEST(ObjectPointerProperty, CopiesAreClonesAndEqualityNeedsOneClass)
{
    const CProperty& gadget = PropertyOf("Gadget");
    CHolder a, b;
    a.m_pGadget = new CGadget;
    a.m_pGadget->m_nSize = 4;
    // The destination comes first and the source second. The holders must end up with separate
    // objects, since each one owns what it points at.
    gadget.CopyValue(&b, &a, gadget);
    ASSERT_NE(b.m_pGadget, a.m_pGadget);
    EXPECT_TRUE(gadget.IsEqual(&a, &b, gadget));
    // The next line assigns the member directly, past the property, so the clone has to be deleted
    // by hand.
    delete b.m_pGadget;
    b.m_pGadget = new CBigGadget;
    b.m_pGadget->m_nSize = 4;
    // Size is 4 in both objects, so only the difference in class can make them unequal.
    EXPECT_FALSE(gadget.IsEqual(&a, &b, gadget));
    // Deleting the destination's object before cloning the source would destroy the source here,
    // since both are the same object.
    gadget.CopyValue(&a, &a, gadget);  // onto itself
    EXPECT_EQ(a.m_pGadget->m_nSize, 4);
}

TEST(ObjectPointerProperty, NetworkSendsTheClassOnlyWhenItChanges)
{
    const CProperty& gadget = PropertyOf("Gadget");
    CHolder sender, baseline, receiver;
    sender.m_pGadget = new CBigGadget;
    sender.m_pGadget->m_nSize = 7;

    // Against no baseline: present, not the same class, not the required class, its registry entry.
    CMessageBlock message;
    gadget.WriteToMessage(&sender, nullptr, message);
    gadget.ReadFromMessage(&receiver, message);
    ASSERT_NE(receiver.m_pGadget, nullptr);
    EXPECT_EQ(receiver.m_pGadget->GetClassInfo(), CBigGadget::GetStaticClassInfo());
    EXPECT_EQ(receiver.m_pGadget->m_nSize, 7);

    // Against a baseline of the same class only the changed property travels.
    baseline.m_pGadget = new CBigGadget;
    // Brings the baseline to Size 7, so that after the next line Size, 8 against 7, is the only
    // difference.
    baseline.m_pGadget->CopyPropertiesFrom(*sender.m_pGadget);
    sender.m_pGadget->m_nSize = 8;
    CMessageBlock diff;
    gadget.WriteToMessage(&sender, &baseline, diff);
    bool present = false, sameClass = false;
    // Bits have to be read in the order they were written, and reading uses them up. That is why
    // the same difference is written a second time into `again` for the receiver.
    diff.ReadBool(present);
    diff.ReadBool(sameClass);
    EXPECT_TRUE(present && sameClass);
    CMessageBlock again;
    gadget.WriteToMessage(&sender, &baseline, again);
    CGadget* before = receiver.m_pGadget;
    gadget.ReadFromMessage(&receiver, again);
    // The same class means the receiver updates the object it holds, so the address must not
    // change.
    EXPECT_EQ(receiver.m_pGadget, before);
    EXPECT_EQ(receiver.m_pGadget->m_nSize, 8);

    // The required class itself goes without a registry entry; no object deletes the held one.
    CHolder plain, plainReceiver;
    plain.m_pGadget = new CGadget;
    CMessageBlock required;
    gadget.WriteToMessage(&plain, nullptr, required);
    bool bits[3] = {};
    for (bool& bit : bits)
        required.ReadBool(bit);
    // Present, not the baseline's class because there is no baseline, and exactly the required
    // class: 1, 0, 1.
    EXPECT_TRUE(bits[0] && !bits[1] && bits[2]);
    CMessageBlock none;
    // Despite its name, plainReceiver is the sender here: its m_pGadget is null, so the message
    // says that no object is present.
    gadget.WriteToMessage(&plainReceiver, nullptr, none);
    gadget.ReadFromMessage(&receiver, none);
    EXPECT_EQ(receiver.m_pGadget, nullptr);
}

TEST(ObjectPointerProperty, APeerCannotMakeUnrelatedOrAbstractObjects)
{
    const CProperty& gadget = PropertyOf("Gadget");
    CClassRegistry& registry = CClassRegistry::GetInstance();
    // Both classes are in the registry, so the index sent is valid and the refusal has to come
    // from the check on the class itself.
    for (const CClassInfo* wrong : {CStranger::GetStaticClassInfo(), CAbstractGadget::GetStaticClassInfo()}) {
        CMessageBlock peer;
        peer.WriteBool(true);   // present
        peer.WriteBool(false);  // not the baseline's class
        peer.WriteBool(false);  // not the required class
        peer.WriteListIndex(registry.IndexOf(wrong), registry);
        CMessageBlock received;
        // The receiving block is built from the bytes alone and shares no state with the block
        // that wrote them.
        received.AppendBytes(peer.GetData(), peer.GetSize());
        CHolder holder;
        const MessageBoxRecord box = FatalBox([&] { gadget.ReadFromMessage(&holder, received); });
        EXPECT_EQ(box.caption, "\"RuvaZuzur Explanation\" - Improperly formatted network message") << wrong->GetName();
    }
    // Present and of the same class tells the receiver to update the object it holds, but `empty`
    // holds none, so the message cannot be applied.
    CMessageBlock sameClassWithoutObject;
    sameClassWithoutObject.WriteBool(true);
    sameClassWithoutObject.WriteBool(true);
    CHolder empty;
    EXPECT_EQ(FatalBox([&] { gadget.ReadFromMessage(&empty, sameClassWithoutObject); }).caption,
              "\"RuvaZuzur Explanation\" - Improperly formatted network message");
}

// ---- embedded objects, references, classes and list items -----------------------------------------------

TEST(EmbeddedObjectProperty, CopiesBinaryAndDefaults)
{
    const CProperty& inner = PropertyOf("Inner");
    CHolder a, b;
    a.m_Inner.m_nSize = 12;
    a.m_Inner.m_Label = "in";
    // The embedded object is part of its holder and cannot be swapped for another, so the values
    // are copied into b's own m_Inner.
    inner.CopyValue(&b, &a, inner);
    EXPECT_EQ(b.m_Inner.m_nSize, 12);
    inner.SetToDefault(&b);
    EXPECT_EQ(b.m_Inner.m_nSize, 1);
    EXPECT_TRUE(BinaryThrough(inner, &a, &b));
    EXPECT_STREQ(b.m_Inner.m_Label.GetCString(), "in");
    // An embedded object adds no bits to a network message, even though its Size of 12 differs
    // from the default of 1.
    EXPECT_EQ(NetworkBitsOf(inner, &a), 0u);
}

TEST(ObjectReferenceProperty, ReferencesSurviveASavedGameInTextAndBinary)
{
    CHolder first, second;
    // The two refer to each other, so whichever is written first has to name an object that comes
    // later in the stream.
    first.m_pFriend = &second;
    second.m_pFriend = &first;
    const std::string text = WriteToMemory(StreamMode::SavedGame, [&](CObjectFileStream& stream) {
        first.WriteText(stream, true);
        second.WriteText(stream, true);
    });
    EXPECT_NE(text.find("Friend=0x00000002 (CHolder) [Holder  ]"), std::string::npos) << text;
    const std::string binary = WriteToMemory(StreamMode::SavedGame, [&](CObjectFileStream& stream) {
        first.WriteBinary(stream);
        second.WriteBinary(stream);
    });
    for (bool asText : {true, false}) {
        CHolder a, b;
        ASSERT_TRUE(ReadFromMemory(asText ? text : binary, StreamMode::SavedGame, [&](CObjectFileStream& stream) {
            // && evaluates from left to right, which reads the objects in the order they were
            // written.
            return asText ? a.LoadFromStream(stream) && b.LoadFromStream(stream)
                          : a.ReadBinary(stream) && b.ReadBinary(stream);
        }));
        // Checked only after both objects are read, because a's reference names b, which follows
        // it in the stream.
        EXPECT_EQ(a.m_pFriend, &b) << asText;
        EXPECT_EQ(b.m_pFriend, &a) << asText;
    }

    // Without a number, and on a stream without references, references read as null.
    const CProperty& reference = PropertyOf("Friend");
    CHolder holder;
    for (const char* value : {"(CHolder) [Holder ]", "0x00000002 (CHolder) [Holder ]"}) {
        // Starts from a non-null pointer, so that the null checked below must have been stored by
        // the read.
        holder.m_pFriend = &first;
        reference.ReadValueText(&holder, value, nullptr);
        EXPECT_EQ(holder.m_pFriend, nullptr) << value;
    }
}

TEST(ClassReferenceProperty, UnknownOrUnrelatedClassesReadAsNull)
{
    const CProperty& kind = PropertyOf("Kind");
    CHolder holder;
    struct Case {
        const char*       text;
        const CClassInfo* kind;
    } const cases[] = {
        {"CBigGadget", CBigGadget::GetStaticClassInfo()}, {"BigGadget", CBigGadget::GetStaticClassInfo()},
        {"CNoSuchClass", nullptr}, {"CStranger", nullptr}, {"", nullptr},
    };
    // "BigGadget" shows that the leading C may be left out. The holder is shared by the cases, so
    // "CNoSuchClass" meets the CBigGadget stored before it and has to overwrite it with null.
    // Unlike for a held object, a bad class name is not fatal here.
    for (const Case& c : cases) {
        kind.ReadValueText(&holder, c.text, nullptr);
        EXPECT_EQ(holder.m_pKind, c.kind) << c.text;
    }
    holder.m_pKind = CGadget::GetStaticClassInfo();
    EXPECT_EQ(WriteLineOf(kind, &holder), "Kind=CGadget\r\n");
    CHolder back;
    EXPECT_TRUE(BinaryThrough(kind, &holder, &back));
    EXPECT_EQ(back.m_pKind, CGadget::GetStaticClassInfo());
}

TEST(ListItemRefProperty, NamesNumbersAndMissingItems)
{
    // A property of its own, because the test changes its settings and the one registered with
    // CHolder is shared by the other tests.
    CVirtualArrayItemProperty colour("Colour", MemberOffset(&CHolder::m_nColour), 4, 0, &Colours(), nullptr, nullptr);
    CHolder holder;
    struct Case {
        const char*   text;
        bool          numbers;
        std::uint32_t index;
    } const cases[] = {
        {"green", false, 1}, {"  ", false, 0}, {"", false, 0}, {"3", true, 3}, {"0", true, 0}, {"White", true, 4},
    };
    for (const Case& c : cases) {
        colour.SetNumberText(c.numbers);
        // 99 lies outside the list, so an expected 0 can only come from the read. Blank text gives
        // 0, and with number text on, "3" is taken as an index while "White" is still found by
        // name.
        holder.m_nColour = 99;
        colour.ReadValueText(&holder, c.text, nullptr);
        EXPECT_EQ(holder.m_nColour, c.index) << c.text;
    }

    colour.SetTolerant(true);
    // Number text is still on from the last case. "-1" is looked up as a name, not found, and
    // stored as kNoIndex because the property is tolerant.
    colour.ReadValueText(&holder, "-1", nullptr);  // not taken as a number
    EXPECT_EQ(holder.m_nColour, kNoIndex);

    colour.SetTolerant(false);
    SetCurrentFileName("Data/holder.txt");
    const MessageBoxRecord box = FatalBox([&] { colour.ReadValueText(&holder, "Purple", nullptr); });
    EXPECT_EQ(box.caption, "\"RuvaZuzur Explanation\" - Fatal Not Found Error");
    EXPECT_NE(box.text.find("referenced by \"Data/holder.txt:Colour\""), std::string::npos);
    // The box names the file with ":Colour" added; the plain name has to be back even though the
    // read was left through the caught exit.
    EXPECT_STREQ(GetCurrentFileName().GetCString(), "Data/holder.txt");

    // Building the property with a default name the list lacks raises nothing; the name is looked
    // up when SetToDefault runs. The error then names the program, not the current data file, as
    // its source.
    const CVirtualArrayItemProperty badDefault("Colour", MemberOffset(&CHolder::m_nColour), 4, 0, &Colours(),
                                               "Mauve", nullptr);
    const MessageBoxRecord program = FatalBox([&] { badDefault.SetToDefault(&holder); });
    EXPECT_NE(program.text.find("The Program EXE (C++ Source Code's default value):Colour"), std::string::npos);
    SetCurrentFileName("Program.EXE");
}

TEST(ListItemRefProperty, DefaultsBinaryAndNetwork)
{
    const CProperty& colour = PropertyOf("Colour");
    CHolder holder, back;
    colour.SetToDefault(&holder);
    EXPECT_EQ(holder.m_nColour, 2u);
    EXPECT_TRUE(colour.IsDefault(&holder));
    holder.m_nColour = 4;
    EXPECT_EQ(WriteLineOf(colour, &holder), "Colour=White\r\n");
    EXPECT_TRUE(BinaryThrough(colour, &holder, &back));
    EXPECT_EQ(back.m_nColour, 4u);
    // Moves `back` away from the 4 that the binary read stored, so the next check depends on the
    // network message alone.
    back.m_nColour = 0;
    SendThrough(colour, &holder, &back);
    EXPECT_EQ(back.m_nColour, 4u);
}

// A colour list with a fallback entry, in another order than Colours().
class CPaletteWithFallback : public CNamedValueArray {
public:
    // Indexes are Black 0, "!Unknown Colour" 1, Red 2 and White 3. Green and Blue are left out,
    // and Red and Black sit at other positions than in Colours(), so a test can tell a transfer by
    // name from one by index.
    CPaletteWithFallback()
    {
        for (const char* name : {"Black", "!Unknown Colour", "Red", "White"})
            Add(name, 0);
    }
    // Has to match an entry added above; a name that is not found then reads as that entry, index
    // 1.
    const char* GetFallbackItemName() const override { return "!Unknown Colour"; }
};

TEST(ListItemRefProperty, UnknownNamesReadAsTheFallbackEntry)
{
    CPaletteWithFallback palette;
    CVirtualArrayItemProperty colour("Colour", MemberOffset(&CHolder::m_nColour), 4, 0, &palette, nullptr, nullptr);
    CHolder holder;
    for (const char* text : {"Purple", "red"}) {  // not tolerant, yet no fatal box for a missing name
        holder.m_nColour = 99;
        colour.ReadValueText(&holder, text, nullptr);
        EXPECT_EQ(holder.m_nColour, std::strcmp(text, "red") == 0 ? 2u : 1u) << text;
    }

    CVirtualArrayItemProperty fromColours("Colour", MemberOffset(&CHolder::m_nColour), 4, 0, &Colours(), nullptr,
                                          nullptr);
    CMemoryStream stream;
    // Index 2 is "Red" in the palette, so the 1 expected below shows that the stream carries the
    // name and not the index.
    holder.m_nColour = 2;  // "Blue", which the palette lacks
    fromColours.WriteBinary(&holder, stream);
    stream.Seek(0);
    ASSERT_TRUE(colour.ReadBinary(&holder, stream));
    EXPECT_EQ(holder.m_nColour, 1u);
}

// A name the list lacks, read tolerantly as none or as the list's fallback entry, is what the
// member writes again, in text and in binary, and what a copy writes; once another entry is
// stored the entry's own name is written.
TEST(ListItemRefProperty, ANameTheListLacksIsWrittenBackAsItWasRead)
{
    CPaletteWithFallback palette;
    CVirtualArrayItemProperty tolerant("Colour", MemberOffset(&CHolder::m_nColour), 4, 0, &Colours(), nullptr, nullptr);
    tolerant.SetTolerant(true);
    CVirtualArrayItemProperty fallback("Colour", MemberOffset(&CHolder::m_nColour), 4, 0, &palette, nullptr, nullptr);
    struct Case {
        const char*                      what;
        const CVirtualArrayItemProperty& property;
        std::uint32_t                    index;  // what the miss stores
    } const cases[] = {{"none", tolerant, kNoIndex}, {"the fallback entry", fallback, 1}};
    // Both kinds of miss go through the same steps: kNoIndex in the tolerant property, and 1, the
    // fallback entry, in the palette's.
    for (const Case& c : cases) {
        CHolder read, binary, copy;
        ReadLineInto(c.property, &read, "Colour=Mauve\r\n");
        EXPECT_EQ(read.m_nColour, c.index) << c.what;
        EXPECT_EQ(WriteLineOf(c.property, &read), "Colour=Mauve\r\n") << c.what;

        CMemoryStream stream;
        c.property.WriteBinary(&read, stream);
        stream.Seek(0);
        ASSERT_TRUE(c.property.ReadBinary(&binary, stream)) << c.what;
        EXPECT_EQ(WriteLineOf(c.property, &binary), "Colour=Mauve\r\n") << c.what << ", binary";

        c.property.CopyValue(&copy, &read, c.property);
        EXPECT_EQ(WriteLineOf(c.property, &copy), "Colour=Mauve\r\n") << c.what << ", copied";

        // Changes the member directly, without telling the property, so the writer has to notice
        // that the index is no longer the one the miss stored. Index 0 is "Red" in Colours() and
        // "Black" in the palette.
        read.m_nColour = 0;
        EXPECT_EQ(WriteLineOf(c.property, &read), std::string("Colour=") + c.property.GetList(&read)->GetItemName(0) +
                                                       "\r\n") << c.what;
        // With the index of the miss back in place "Mauve" could apply again, so the read of "Red"
        // is what has to make the member forget it.
        read.m_nColour = c.index;
        ReadLineInto(c.property, &read, "Colour=Red\r\n");
        // Restores the index of the miss without a new miss; if the old name were still kept,
        // "Mauve" would be written here.
        read.m_nColour = c.index;
        EXPECT_NE(WriteLineOf(c.property, &read), "Colour=Mauve\r\n") << c.what << ": a name found forgets the lacking one";
    }
}

TEST(ListItemRefProperty, ZeroMeansNoneSurvivesAnotherList)
{
    // Written under Colours() (entry 0 "Red"), read under a palette where "Red" is entry 2.
    CVirtualArrayItemProperty writer("Colour", MemberOffset(&CHolder::m_nColour), 4, 0, &Colours(), nullptr, nullptr);
    CPaletteWithFallback palette;
    CVirtualArrayItemProperty reader("Colour", MemberOffset(&CHolder::m_nColour), 4, 0, &palette, nullptr, nullptr);
    // Writer and reader both need this setting: the first has to write index 0 as none and not as
    // "Red", and the second has to read none as 0.
    writer.SetZeroMeansNone(true);
    reader.SetZeroMeansNone(true);
    struct Case {
        std::uint32_t written;
        std::uint32_t read;  // index in the palette
    } const cases[] = {{0, 0}, {4, 3}, {3, 0}};  // none; "White"; "Black", the palette's real entry 0
    // If index 0 were written as "Red", the reader would find it at 2 instead of 0. White goes
    // from 4 to 3 by name, and Black from 3 to 0, where the reader stores the same 0 as for none.
    for (const Case& c : cases) {
        CHolder holder, text, binary;
        holder.m_nColour = c.written;
        // 99 is no index in the palette, so the expected zeros must have been stored by the reads.
        text.m_nColour = binary.m_nColour = 99;
        const std::string line = WriteLineOf(writer, &holder);
        ReadLineInto(reader, &text, line);
        EXPECT_EQ(text.m_nColour, c.read) << line;

        CMemoryStream stream;
        writer.WriteBinary(&holder, stream);
        stream.Seek(0);
        ASSERT_TRUE(reader.ReadBinary(&binary, stream));
        EXPECT_EQ(binary.m_nColour, c.read) << line;
    }
}

}  // namespace
