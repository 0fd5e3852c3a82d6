/*
 * Checks how class descriptors compute versions, inherit and find properties, how a registry keeps
 * and finds descriptors, and how dynamic properties spread to subclasses. Two classes declared
 * with the class-info macros serve where real instances or inherited properties are needed;
 * MakeClass builds throwaway descriptors for other cases. A descriptor that a registry still holds
 * is left to that registry, while the tests delete those it refused, replaced or removed.
 */
#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"
#include "rpg/core/objects/classes/ClassRegistry.h"
#include "rpg/core/objects/dynamic/DynamicPropertyList.h"
#include "rpg/core/tests/TestIntProperty.h"

#include "platform/win32/system/processes/Process.h"
#include "platform/win32/ui/MessageBox.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// Two own properties follow the one inherited from CObject, so "First" has index 1 and "Second"
// index 2. The tests below rely on these positions.
class CRegistryTestBase : public CObject {
    DECLARE_CLASS_INFO(CRegistryTestBase)
public:
    int m_nFirst = 0;
    int m_nSecond = 0;
};

// Gives the tests a class whose parent has properties of its own as well as inherited ones.
class CRegistryTestChild : public CRegistryTestBase {
    DECLARE_CLASS_INFO(CRegistryTestChild)
public:
    int m_nThird = 0;
};

}  // namespace

IMPLEMENT_CLASS_INFO(CRegistryTestBase, CObject, 1.0f)
void CRegistryTestBase::RegisterProperties(CClassInfo& info)
{
    // The part before the slash becomes the property's category; look-ups use "First" alone.
    info.AddProperty(new CTestIntProperty("Stats/First", MemberOffset(&CRegistryTestBase::m_nFirst)));
    info.AddProperty(new CTestIntProperty("Second", MemberOffset(&CRegistryTestBase::m_nSecond)));
    // Applies to "Second", the property just added. CRegistryTestChild has a property whose real
    // name is this display name, and the look-up test needs that clash.
    info.GetLastProperty()->SetDisplayName("Other Name");
    info.SetCategory("Test");
}

IMPLEMENT_CLASS_INFO(CRegistryTestChild, CRegistryTestBase, 2.0f)
void CRegistryTestChild::RegisterProperties(CClassInfo& info)
{
    info.AddProperty(new CTestIntProperty("Third", MemberOffset(&CRegistryTestChild::m_nThird)));
    // Shares its field with "Third", which does no harm here because the tests use only its name
    // and its index, 4.
    info.AddProperty(new CTestIntProperty("Other Name", MemberOffset(&CRegistryTestChild::m_nThird)));
    // Joined to the parent's category with a slash, which gives "Test/Child".
    info.AppendCategory("Child");
    info.AddAlias("COldChildName");
    info.AddIgnoredPropertyName("Portrait");
}

namespace {

// A descriptor made for one test, not reachable through any class.
CClassInfo* MakeClass(const char* name, float versionBase, CClassInfo* parent = nullptr, bool abstract = false,
                      CClassInfo::CreateFunction create = &CreateNoInstance)
{
    // The default create function makes no object, so CreateObject on such a class returns null.
    // The caller owns the descriptor until a registry accepts it.
    return new CClassInfo(nullptr, name, versionBase, parent, sizeof(CObject), abstract, create, &CreateNoArray,
                          nullptr);
}

TEST(ClassInfo, VersionsCountOwnPropertiesAndThreeTimesTheParent)
{
    EXPECT_EQ(CObject::GetStaticClassInfo()->GetVersion(), 7.0f);
    // A version is the declared number, plus 14 for two own properties, plus three times the
    // parent's version. The base gets 1 + 14 + 3 * 7 = 36 and the child 2 + 14 + 3 * 36 = 124.
    // These are small whole numbers that a float holds exactly, so comparing with EXPECT_EQ is
    // sound.
    EXPECT_EQ(CRegistryTestBase::GetStaticClassInfo()->GetVersion(), 1.0f + 14.0f + 21.0f);
    EXPECT_EQ(CRegistryTestChild::GetStaticClassInfo()->GetVersion(), 2.0f + 14.0f + 3.0f * 36.0f);
}

TEST(ClassInfo, InheritsClonedPropertiesInOrderThenItsOwn)
{
    const CClassInfo* base = CRegistryTestBase::GetStaticClassInfo();
    const CClassInfo* child = CRegistryTestChild::GetStaticClassInfo();
    // One property from CObject, two from the base and two of its own; the own ones therefore
    // start at index 3.
    ASSERT_EQ(child->GetPropertyCount(), 5u);
    EXPECT_EQ(child->GetFirstOwnProperty(), 3u);
    for (std::uint32_t i = 0; i < base->GetPropertyCount(); ++i) {
        // An inherited property is a clone: a different pointer, but with the same name at the
        // same index.
        EXPECT_NE(child->GetProperty(i), base->GetProperty(i));
        EXPECT_STREQ(child->GetItemName(i), base->GetItemName(i));
    }
    EXPECT_STREQ(child->GetItemName(0), "Dynamic Properties");
    // One past the last index gives null.
    EXPECT_EQ(child->GetItemName(5), nullptr);
    EXPECT_EQ(base->GetProperty(1)->GetCategory().Compare("Stats"), 0);
    EXPECT_EQ(child->GetParent(), base);
    // Giving CRegistryTestBase another subclass that stays alive would break this count.
    EXPECT_EQ(base->GetSubclassCount(), 1u);
    EXPECT_TRUE(child->IsDerivedFrom(base));
    // A null ancestor is accepted as a match.
    EXPECT_TRUE(child->IsDerivedFrom(nullptr));
    EXPECT_FALSE(base->IsDerivedFrom(child));
}

TEST(ClassInfo, CategoriesStartWithTheParentsPath)
{
    EXPECT_EQ(CObject::GetStaticClassInfo()->GetCategory().Compare("Miscellaneous"), 0);
    EXPECT_EQ(CRegistryTestChild::GetStaticClassInfo()->GetCategory().Compare("Test/Child"), 0);
    CClassInfo* bare = MakeClass("CBare", 0.0f);
    bare->SetCategory("");
    bare->AppendCategory("Only");
    EXPECT_EQ(bare->GetCategory().Compare("Only"), 0);
    delete bare;
}

TEST(ClassInfo, ShortNames)
{
    // The word is the text to cut from the short name, and null cuts nothing. The last two fields
    // are the results expected from GetShortName and GetShortNameWithout.
    struct Case {
        const char* name;
        const char* word;
        const char* shortName;
        const char* without;
    };
    // The leading C goes only when a capital follows, so "Cobject" and "C" stay whole. The word is
    // cut once, in whatever case and at either end: "UseCannedActionAction" keeps one "Action". A
    // name that consists of the word alone is left as it is.
    const Case cases[] = {
        {"CObject", nullptr, "Object", "Object"},
        {"Cobject", nullptr, "Cobject", "Cobject"},
        {"C", nullptr, "C", "C"},
        {"CUseCannedActionAction", "Action", "UseCannedActionAction", "UseCannedAction"},
        {"CActionList", "Action", "ActionList", "List"},
        {"CAction", "Action", "Action", "Action"},
        {"CTeleportACTION", "Action", "TeleportACTION", "Teleport"},
    };
    for (const Case& c : cases) {
        CClassInfo* info = MakeClass(c.name, 0.0f);
        CStr without;
        info->GetShortNameWithout(without, c.word);
        // Checked after the cut, so this also shows that GetShortNameWithout leaves the
        // descriptor's own short name alone.
        EXPECT_STREQ(info->GetShortName(), c.shortName) << c.name;
        EXPECT_STREQ(without.GetCString(), c.without) << c.name;
        delete info;
    }
}

TEST(ClassInfo, FindPropertyByNameCursorAndSecondName)
{
    const CClassInfo* child = CRegistryTestChild::GetStaticClassInfo();
    std::uint32_t index = 0;
    // In declaration order each look-up hits the cursor; out of order it scans.
    EXPECT_EQ(child->FindProperty("first", &index), child->GetProperty(1));
    // The index counts inherited properties too; index 0 belongs to CObject's property.
    EXPECT_EQ(index, 1u);
    EXPECT_EQ(child->FindProperty("SECOND", &index), child->GetProperty(2));
    EXPECT_EQ(child->FindProperty("First", &index), child->GetProperty(1));
    EXPECT_EQ(child->FindProperty("Third", &index), child->GetProperty(3));
    // "Other Name" is the second name of "Second" and the name of another property: the name wins.
    EXPECT_EQ(child->FindProperty("Other Name", &index), child->GetProperty(4));
    const CClassInfo* base = CRegistryTestBase::GetStaticClassInfo();
    // The base has no property named "Other Name", so here the display name of "Second" matches,
    // and it too ignores case.
    EXPECT_EQ(base->FindProperty("other name", &index), base->GetProperty(2));
    EXPECT_EQ(index, 2u);
    EXPECT_EQ(child->FindProperty("Nothing", &index), nullptr);
    // A miss overwrites the index instead of leaving the 2 from the look-up before.
    EXPECT_EQ(index, kNoIndex);
    // Names are not trimmed: a leading space makes a different name.
    EXPECT_EQ(child->FindProperty(" First"), nullptr);
}

// A look-up in a nested object's class moves the shared cursor away; the outer class still finds
// the first property of each name. A name carried twice is found at the shared cursor only.
TEST(ClassInfo, FindPropertyAfterANestedLookUp)
{
    // Below CObject, so that each class starts with its inherited property.
    CClassInfo* object = CObject::GetStaticClassInfo();
    CClassInfo* outer = MakeClass("COuterLookUp", 1.0f, object);
    // With CObject's property at index 0, these get the indexes 1, 2 and 3.
    for (const char* name : {"A", "B", "C"}) outer->AddProperty(new CTestIntProperty(name, 0));
    CClassInfo* twice = MakeClass("CTwiceLookUp", 1.0f, object);
    // Case is ignored, so "a" at index 3 carries the same name as "A" at index 1.
    for (const char* name : {"A", "B", "a", "C"}) twice->AddProperty(new CTestIntProperty(name, 0));
    CClassInfo* nested = MakeClass("CNestedLookUp", 1.0f, object);
    for (const char* name : {"X", "Y", "Z"}) nested->AddProperty(new CTestIntProperty(name, 0));
    // Three hits in another class leave the shared cursor there, so the next look-up in the outer
    // class cannot continue from it.
    const auto readNested = [nested] {
        EXPECT_EQ(nested->FindProperty("X"), nested->GetProperty(1));
        EXPECT_EQ(nested->FindProperty("Y"), nested->GetProperty(2));
        EXPECT_EQ(nested->FindProperty("Z"), nested->GetProperty(3));
    };
    std::uint32_t index = 0;

    EXPECT_EQ(outer->FindProperty("A"), outer->GetProperty(1));
    readNested();
    EXPECT_EQ(outer->FindProperty("b", &index), outer->GetProperty(2));
    EXPECT_EQ(index, 2u);
    readNested();
    EXPECT_EQ(outer->FindProperty("A", &index), outer->GetProperty(1));  // not the property after "B"
    EXPECT_EQ(index, 1u);
    readNested();
    EXPECT_EQ(outer->FindProperty("C"), outer->GetProperty(3));

    // Finding "B" at index 2 moves the shared cursor on to index 3, where "a" stands. That is why
    // the next look-up of "A" gives 3 and not 1.
    EXPECT_EQ(twice->FindProperty("B"), twice->GetProperty(2));
    EXPECT_EQ(twice->FindProperty("A"), twice->GetProperty(3));  // the shared cursor stood on it
    EXPECT_EQ(twice->FindProperty("B"), twice->GetProperty(2));
    // With the cursor moved away, the same sequence of "B" and then "A" now ends at index 1.
    readNested();
    EXPECT_EQ(twice->FindProperty("A", &index), twice->GetProperty(1));  // the first of the name
    EXPECT_EQ(index, 1u);

    // Past its last property ("C" above) the class's own cursor starts over at its first own
    // property: the next object's "A" is found there, and any other name by the scan.
    readNested();
    EXPECT_EQ(outer->FindProperty("B", &index), outer->GetProperty(2));
    EXPECT_EQ(index, 2u);
    EXPECT_EQ(outer->FindProperty("C"), outer->GetProperty(3));
    readNested();
    EXPECT_EQ(outer->FindProperty("A", &index), outer->GetProperty(1));
    EXPECT_EQ(index, 1u);
    delete nested;
    delete twice;
    delete outer;
}

TEST(ClassInfo, AliasesAndIgnoredNamesAreInherited)
{
    const CClassInfo* child = CRegistryTestChild::GetStaticClassInfo();
    EXPECT_TRUE(child->HasAlias("coldchildname"));
    // Inheritance runs downwards only: the parent does not learn its child's alias.
    EXPECT_FALSE(CRegistryTestBase::GetStaticClassInfo()->HasAlias("COldChildName"));
    // Declares no ignored names itself, so a match can come only from its parent.
    CClassInfo* grandChild = MakeClass("CGrandChild", 0.0f, CRegistryTestChild::GetStaticClassInfo());
    EXPECT_TRUE(grandChild->IsIgnoredPropertyName("PORTRAIT"));
    EXPECT_FALSE(grandChild->IsIgnoredPropertyName("Mana"));
    delete grandChild;
}

TEST(ClassRegistry, RegistrationKeepsTheFirstUnlessTheVersionIsGreater)
{
    CClassRegistry registry;
    CClassInfo* first = MakeClass("CThing", 1.0f);
    CClassInfo* same = MakeClass("CThing", 1.0f);
    CClassInfo* newer = MakeClass("CThing", 2.0f);
    // Every ordered comparison with a NaN is false, so the outcome depends on how the version test
    // is phrased. This pins it down: a NaN replaces what is there.
    CClassInfo* notANumber = MakeClass("CThing", std::nanf(""));
    EXPECT_TRUE(registry.Register(first));
    // An equal version is refused and the first descriptor stays.
    EXPECT_FALSE(registry.Register(same));
    EXPECT_EQ(registry.FindClass("CThing"), first);
    EXPECT_TRUE(registry.Register(newer));
    EXPECT_EQ(registry.FindClass("CThing"), newer);
    // The newer class took the old one's place instead of being added beside it, and the old
    // pointer is no longer found.
    EXPECT_EQ(registry.GetCount(), 1u);
    EXPECT_EQ(registry.IndexOf(first), kNoIndex);
    EXPECT_TRUE(registry.Register(notANumber));  // a NaN counts as newer
    // The refused descriptor and the two replaced ones are the test's to delete; the last one
    // accepted belongs to the registry.
    delete first;
    delete same;
    delete newer;
}

TEST(ClassRegistry, LookUpByNameAliasAndLeadingC)
{
    CClassRegistry registry;
    CClassInfo* object = MakeClass("CObject", 0.0f);
    CClassInfo* renamed = MakeClass("CNewName", 0.0f);
    renamed->AddAlias("COldName");
    // Registered out of alphabetical order, so that Sort has something to move.
    registry.Register(MakeClass("CZebra", 0.0f));
    registry.Register(object);
    registry.Register(renamed);
    // The same look-ups run before and after sorting and must give the same classes.
    for (bool sorted : {false, true}) {
        if (sorted) registry.Sort();
        std::uint32_t index = 0;
        // Found without the leading C and in another case.
        EXPECT_EQ(registry.FindClass("object", &index), object);
        EXPECT_EQ(registry.FindClass("Object"), object);
        EXPECT_EQ(registry.FindClass("COldName"), renamed);
        // The missing C is supplied for aliases as well as for class names.
        EXPECT_EQ(registry.FindClass("OldName"), renamed);
        EXPECT_EQ(registry.FindClass("CUnknown", &index), nullptr);
        EXPECT_EQ(index, kNoIndex);
        // "bject" gets one retry as "Cbject", which is not "CObject" either.
        EXPECT_EQ(registry.FindClass("bject"), nullptr);
    }
    // Sorted order is CNewName, CObject, CZebra, so index 3 below is one past the end.
    EXPECT_STREQ(registry.GetItemName(0), "CNewName");
    EXPECT_EQ(registry.GetAt(3), nullptr);
    EXPECT_EQ(registry.FindIndexByName("Zebra", kNoIndex), 2u);

    // A class registered after sorting goes to the end, at index 3, and clears the sorted state;
    // it must still be found.
    registry.Register(MakeClass("CApple", 0.0f));
    EXPECT_FALSE(registry.IsSorted());
    EXPECT_EQ(registry.FindClass("Apple"), registry.GetAt(3));
}

// A name looked up again answers at once, and still follows the list when it is sorted or a
// class leaves it.
TEST(ClassRegistry, RepeatedLookUpsFollowSortingAndRemoval)
{
    CClassRegistry registry;
    CClassInfo* zebra = MakeClass("CZebra", 0.0f);
    CClassInfo* apple = MakeClass("CApple", 0.0f);
    registry.Register(zebra);
    registry.Register(apple);
    std::uint32_t index = kNoIndex;
    EXPECT_EQ(registry.FindClass("Zebra", &index), zebra);
    EXPECT_EQ(index, 0u);
    EXPECT_EQ(registry.FindClass("CZEBRA", &index), zebra);
    EXPECT_EQ(index, 0u);
    registry.Sort();
    // Sorting moved CZebra from index 0 to 1, so a remembered index would now point at CApple.
    EXPECT_EQ(registry.FindClass("CZebra", &index), zebra);
    EXPECT_EQ(index, 1u);
    registry.RemoveAt(1);
    // The removed class had been looked up several times, so a remembered answer must be dropped
    // with it.
    EXPECT_EQ(registry.FindClass("CZebra", &index), nullptr);
    EXPECT_EQ(index, kNoIndex);
    EXPECT_EQ(registry.FindClass("CApple", &index), apple);
    EXPECT_EQ(index, 0u);
    delete zebra;  // no longer the registry's
}

TEST(ClassRegistry, CreateObjectByName)
{
    auto& registry = CClassRegistry::GetInstance();
    CObject* object = registry.CreateObject("RegistryTestChild", 0, 0);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetClassInfo(), CRegistryTestChild::GetStaticClassInfo());
    delete object;

    CClassRegistry local;
    local.Register(MakeClass("CNothingMade", 0.0f));
    // Clears the record so that the count below covers this call only.
    ResetMessageBoxRecord();
    EXPECT_EQ(local.CreateObject("CNothingMade", 0, 0), nullptr);
    // A create function that returns null is an ordinary result without a message, unlike the
    // abstract and unknown classes in the next test.
    EXPECT_EQ(LastMessageBox().count, 0u);
}

TEST(ClassRegistry, CreatingAnAbstractOrUnknownClassIsFatal)
{
    for (const char* name : {"CObject", "CClassThatCanNotBeConstructedOrDerivedFrom", "CNoSuchClassAtAll"}) {
        ResetMessageBoxRecord();
        // Catches the exit and hands back its code, which lets the loop go on to the next name.
        auto code = CatchProcessExit([&] { CClassRegistry::GetInstance().CreateObject(name, 0, 0); });
        // The exit code -1 arrives as the largest UINT. An empty optional, meaning no exit, would
        // fail the comparison.
        EXPECT_EQ(code, std::optional<UINT>(static_cast<UINT>(-1))) << name;
        EXPECT_EQ(LastMessageBox().caption, "\"RuvaZuzur Explanation\" - FATAL ERROR!");
        EXPECT_EQ(LastMessageBox().text,
                  "The executable or data file appears to have become corrupted. Please reinstall the product, or "
                  "contact the vendor for assistance.");
    }
}

TEST(ClassRegistry, ObjectArraysHoldTheirCount)
{
    const CClassInfo* info = CRegistryTestChild::GetStaticClassInfo();
    CObject* array = info->CreateArray(3, 0, 0);
    ASSERT_NE(array, nullptr);
    EXPECT_EQ(GetObjectArrayCount(array), 3u);
    // Elements lie an instance size apart. Indexing a CObject pointer would step by
    // sizeof(CObject) and miss the larger child objects.
    auto* third = static_cast<CRegistryTestChild*>(GetObjectArrayElement(array, 2, info->GetInstanceSize()));
    EXPECT_EQ(third->GetClassInfo(), info);
    third->m_nThird = 9;
    DeleteObjectArray(array);
    // A null array counts as empty.
    EXPECT_EQ(GetObjectArrayCount(nullptr), 0u);
}

// ---- dynamic property lists ---------------------------------------------------------------------

TEST(DynamicPropertyList, AClassAndItsSubclassesShareADynamicProperty)
{
    CClassInfo* parent = MakeClass("CDynamicParent", 0.0f, CObject::GetStaticClassInfo());
    CClassInfo* left = MakeClass("CDynamicLeft", 0.0f, parent);
    CClassInfo* right = MakeClass("CDynamicRight", 0.0f, parent);
    auto* property = new CTestIntProperty("Mood", 0);
    property->SetDisplayName("Feeling");
    // Both subclasses already exist, so the property has to be pushed down into their lists.
    property->AddAsDynamicProperty(parent, 1);

    EXPECT_TRUE(property->IsDynamic());
    for (const CClassInfo* info : {parent, left, right}) {
        // The same pointer is expected in the three lists: unlike ordinary properties, dynamic
        // ones are shared and not cloned.
        EXPECT_EQ(info->GetDynamicProperties().Find("MOOD"), property);
        EXPECT_EQ(info->GetDynamicProperties().Find("feeling"), property);
    }
    // A class made later inherits it with its companion value.
    CClassInfo* late = MakeClass("CDynamicLate", 0.0f, left);
    const CDynamicPropertyList& inherited = late->GetDynamicProperties();
    ASSERT_NE(inherited.Find("Mood"), nullptr);
    // Reads the last entry, since entries inherited from CObject would come before it.
    EXPECT_EQ(inherited.GetCompanionValue(inherited.GetCount() - 1), 1u);
    EXPECT_EQ(inherited.Find("Nothing"), nullptr);

    std::uint32_t held = 0;
    const CDynamicPropertyList& programList = CDynamicPropertyList::GetProgramList();
    // Each match adds 1. The property is in several class lists but must be in the program-wide
    // list once.
    for (std::uint32_t i = 0; i < programList.GetCount(); ++i) held += programList.GetProperty(i) == property;
    EXPECT_EQ(held, 1u);
    // Subclasses go before the classes they derive from.
    delete late;
    delete left;
    delete right;
    delete parent;  // the property itself stays with the program-wide list
}

// Lists remember misses: each change below must make the list find the name it missed before.
TEST(DynamicPropertyList, ANameMissedBeforeIsFoundOnceAPropertyIsAddedOrRenamed)
{
    CClassInfo* parent = MakeClass("CMissParent", 0.0f, CObject::GetStaticClassInfo());
    CClassInfo* child = MakeClass("CMissChild", 0.0f, parent);
    const CDynamicPropertyList& list = child->GetDynamicProperties();
    // Asked twice: the first miss is remembered and the second look-up meets that memory.
    for (int asked = 0; asked < 2; ++asked) EXPECT_EQ(list.Find("Temper"), nullptr);

    // Added to the parent, it reaches the child's list, which forgets its miss.
    auto* temper = new CTestIntProperty("Temper", 0);
    temper->AddAsDynamicProperty(parent, 0);
    EXPECT_EQ(list.Find("Temper"), temper);

    // Plants misses for the two names the property is about to take.
    EXPECT_EQ(list.Find("Mood"), nullptr);
    EXPECT_EQ(list.Find("Humour"), nullptr);
    temper->SetName("Mood");
    EXPECT_EQ(list.Find("Mood"), temper);
    EXPECT_EQ(list.Find("Temper"), nullptr);   // the remembered hit is forgotten too
    // A new display name must clear remembered misses just as a new name does.
    temper->SetDisplayName("Humour");
    EXPECT_EQ(list.Find("humour"), temper);
    EXPECT_EQ(list.Find("Humour"), temper);
    delete child;
    delete parent;
}

}  // namespace
