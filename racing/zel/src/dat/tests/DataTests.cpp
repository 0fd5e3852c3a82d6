/*
 * Tests the small building blocks of the data layer: a string-keyed hash table, stored callbacks
 * and lists of them, a reference count and string copies. The table keeps plain data pointers that
 * the tests own, and tables made with a true argument can be emptied together through KillAll.
 * Callbacks may carry a stored pointer, which goes before the argument given at the call. The
 * callback tests record what ran in globals and in a counter object.
 */
#include "racing/zel/src/dat/Callback.h"
#include "racing/zel/src/dat/HashTable.h"
#include "racing/zel/src/dat/StringDup.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

TEST(HashTable, InitPicksAPrimeOfAtLeastOneHundred)
{
    // The request is raised to 100 at least, then to the next prime unless it is one already: 5
    // gives 101, 101 stays, 102 gives 103.
    const std::pair<int, int> cases[] = {{5, 101}, {100, 101}, {101, 101}, {102, 103}, {1000, 1009}};
    for (auto [n, slots] : cases) {
        HashTable table;
        table.Init(n);
        EXPECT_EQ(table.SlotCount(), slots) << n;
    }
}

TEST(HashTable, InsertLookupDelete)
{
    HashTable table;
    int a = 1, b = 2;
    EXPECT_TRUE(table.Insert("wheel", &a));
    // A second insert under the same key is refused and leaves the first data in place.
    EXPECT_FALSE(table.Insert("wheel", &b));
    EXPECT_TRUE(table.Insert("Wheel", &b));   // keys are case-sensitive
    EXPECT_EQ(table.Access("wheel"), &a);
    void* out = nullptr;
    EXPECT_TRUE(table.Lookup("Wheel", &out));
    EXPECT_EQ(out, &b);
    EXPECT_EQ(table.Access("tyre"), nullptr);
    EXPECT_TRUE(table.Delete("wheel"));
    EXPECT_FALSE(table.Delete("wheel"));
    EXPECT_EQ(table.EntryCount(), 1);
}

TEST(HashTable, DeleteByDataAndIterate)
{
    HashTable table;
    int shared = 0, other = 0;
    for (const char* key : {"a", "b", "c", "d"})
        table.Insert(key, &shared);
    table.Insert("e", &other);
    EXPECT_TRUE(table.DeleteData(&shared));
    // DeleteData took just one of the four entries that share this pointer, so three remain to be
    // removed and counted.
    EXPECT_EQ(table.DeleteAllData(&shared), 3);
    // Collecting into a sorted map makes the check independent of the order in which slots are
    // visited.
    std::map<std::string, void*> seen;
    HashIterator it;
    for (bool more = table.First(&it); more; more = table.Next(&it))
        seen[it.key] = it.data;
    EXPECT_EQ(seen, (std::map<std::string, void*>{{"e", &other}}));
}

TEST(HashTable, KillAllEmptiesRegisteredTables)
{
    HashTable registered(true), alone;
    registered.Insert("x", nullptr);
    alone.Insert("x", nullptr);
    HashTable::KillAll();
    EXPECT_EQ(registered.EntryCount(), 0);
    EXPECT_EQ(alone.EntryCount(), 1);
    EXPECT_TRUE(registered.Insert("again", nullptr));   // usable after the reset
}

TEST(HashTable, PreallocatedEntriesCutKeys)
{
    HashTable table;
    // Two entries with 4 bytes for each key: "abcdef" is cut to "abc" and its terminator.
    table.Preallocate(2, 4);
    EXPECT_TRUE(table.Insert("abcdef", nullptr));
    EXPECT_EQ(table.Access("abc"), nullptr);
    HashIterator it;
    // The stored data is null, and Access gives null for that as well, so the iterator is what
    // shows the key.
    ASSERT_TRUE(table.First(&it));
    EXPECT_STREQ(it.key, "abc");
    table.Kill();
    EXPECT_TRUE(table.Insert("one", nullptr));
    EXPECT_TRUE(table.Insert("two", nullptr));
}

struct Counter : datBase {
    int total = 0;
    void Bump() { ++total; }
    void Add(void* v) { total += *static_cast<int*>(v); }
    void AddBoth(void* a, void* b) { total += *static_cast<int*>(a) * *static_cast<int*>(b); }
};

int g_calls = 0;
void Plain() { ++g_calls; }
void WithOne(void* v) { g_calls += *static_cast<int*>(v); }
// Subtracting tells the order of the arguments: 10 - 3 is 7, swapped it would be -7.
void WithTwo(void* a, void* b) { g_calls += *static_cast<int*>(a) - *static_cast<int*>(b); }

TEST(Callback, EachKindPassesItsArguments)
{
    int stored = 10, argument = 3;
    g_calls = 0;
    datCallback(Plain).Call(&argument);
    // A callback of one argument gets the stored pointer if there is one, here 10, and the call's
    // argument otherwise, 3 in the last of these calls.
    datCallback(WithOne, &stored).Call(&argument);
    datCallback(WithTwo, &stored).Call(&argument);
    datCallback(WithOne).Call(&argument);
    EXPECT_EQ(g_calls, 1 + 10 + 7 + 3);
    datCallback().Call(&argument);   // none: nothing happens

    Counter counter;
    // The casts turn members of Counter into members of datBase, which is valid because the object
    // passed along really is a Counter.
    datCallback(&counter, static_cast<datCallback::Member0>(&Counter::Bump)).Call(&argument);
    datCallback(&counter, static_cast<datCallback::Member1>(&Counter::Add), &stored).Call(&argument);
    datCallback(&counter, static_cast<datCallback::Member2>(&Counter::AddBoth), &stored).Call(&argument);
    datCallback(&counter, static_cast<datCallback::Member1>(&Counter::Add)).Call(&argument);
    EXPECT_EQ(counter.total, 1 + 10 + 30 + 3);
}

std::string g_order;
void First(void*) { g_order += "1"; }
void Second(void*) { g_order += "2"; }

TEST(CallbackList, AddsUniqueAndCallsFromTheLast)
{
    datCallbackList list;
    list.AddUnique(datCallback(First));
    list.AddUnique(datCallback(Second));
    list.AddUnique(datCallback(First));
    EXPECT_EQ(list.Count(), 2);
    // The repeated First was dropped, and calls run from the last added, giving "21". The flag
    // false keeps the list for the second round; true empties it.
    list.CallAll(nullptr, false);
    list.CallAll(nullptr, true);
    EXPECT_EQ(g_order, "2121");
    EXPECT_EQ(list.Count(), 0);
}

TEST(RefCount, ReleaseDeletesAtZero)
{
    // Static, because a member of a local class cannot use the function's automatic variables.
    static bool destroyed = false;
    struct Counted : datRefCount {
        ~Counted() override { destroyed = true; }
    };
    auto* counted = new Counted;
    counted->AddRef();
    // The count starts at zero, so two references need two releases. Release returns what is left,
    // and at 0 the object is gone.
    counted->AddRef();
    EXPECT_EQ(counted->Release(), 1);
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(counted->Release(), 0);
    EXPECT_TRUE(destroyed);
}

TEST(StringDup, CopiesNarrowAndWideTexts)
{
    char* copy = coreStrDup("text", "t.cpp", 1);
    EXPECT_STREQ(copy, "text");
    delete[] copy;
    EXPECT_EQ(coreStrDup(nullptr, "t.cpp", 1), nullptr);
    // A character above 0xFF shows that whole 16-bit units are copied.
    const std::uint16_t wide[] = {'h', 0x263A, 0};
    std::uint16_t* w = coreWStrDup(wide);
    EXPECT_EQ(w[1], 0x263A);
    EXPECT_EQ(w[2], 0);
    delete[] w;
}

} // namespace
