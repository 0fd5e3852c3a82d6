/*
 * Exercises the command-line option table through the two ways of filling it, one string or an
 * argv vector, and reads it back by option name and value index. The table and the declared
 * parameters are global, so the fixture empties both after every test and catches console output
 * in a string of its own. The two ways differ for a word such as -5, and the tests pin that down.
 * Declared parameters are bound to a vector in a separate step, which also prints the usage text.
 */
#include "racing/zel/src/dat/Args.h"

#include "platform/win32/system/output/Console.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class ArgsTest : public ::testing::Test {
protected:
    void SetUp() override { SetConsoleCapture(&console); }
    // The capture is detached last, since it points at a member that is destroyed with the
    // fixture.
    void TearDown() override
    {
        argFreeAll();
        argUnbindParams();
        SetConsoleCapture(nullptr);
    }
    std::string String(const char* name, int index)
    {
        const char* out = nullptr;
        return argGetString(name, index, &out) ? out : "<none>";
    }
    std::string console;
};

TEST_F(ArgsTest, TheFixedCommandLineString)
{
    argParseString("vl2_demo.exe -path=. -archive=assets_d.dat");
    EXPECT_EQ(String("path", 0), ".");
    EXPECT_EQ(String("archive", 0), "assets_d.dat");
    EXPECT_EQ(argGetCount("archive"), 1);
    char built[256];
    // With null only the size is worked out, so a caller can ask first and allocate after.
    EXPECT_EQ(argBuildString(nullptr), argBuildString(built));
    EXPECT_EQ(std::string(built).rfind("vl2_demo.exe ", 0), 0u);
}

TEST_F(ArgsTest, NegativeNumbersInTheVectorAndInAString)
{
    std::string a0 = "game", a1 = "-speed", a2 = "-5", a3 = "-x=1", a4 = "2";
    char* argv[] = {a0.data(), a1.data(), a2.data(), a3.data(), a4.data()};
    argParseArgv(5, argv);
    int value = 0;
    // In a vector "-5" follows -speed as its value; in the string further down the same word
    // becomes an option named 5, and speed has no values.
    EXPECT_TRUE(argGetInt("speed", 0, &value));
    EXPECT_EQ(value, -5);
    EXPECT_EQ(argGetCount("x"), 2);
    EXPECT_STREQ(argv[3], "1");   // the argument now points at its value
    argFreeAll();

    argParseString("game -speed -5");
    EXPECT_TRUE(argIsSet("speed"));
    EXPECT_EQ(argGetCount("speed"), 0);
    EXPECT_TRUE(argIsSet("5"));
}

TEST_F(ArgsTest, ValuesFirstOccurrenceAndMissingIndexes)
{
    argParseString("game -two a b -none -two c");
    // The first -two wins: its values are a and b, and the later c is not added to them.
    EXPECT_EQ(argGetCount("two"), 2);
    EXPECT_EQ(String("two", 1), "b");
    EXPECT_TRUE(argIsSet("none"));
    EXPECT_EQ(String("none", 0), "<none>");
    EXPECT_FALSE(argIsSet("three"));
    float f = 0;
    EXPECT_FALSE(argGetFloat("three", 0, &f));
    argParseString("x -f=2.5");
    EXPECT_TRUE(argGetFloat("f", 0, &f));
    EXPECT_FLOAT_EQ(f, 2.5f);
}

TEST_F(ArgsTest, CommaListsGiveOneValueEachInStringsAndVectors)
{
    // The empty item between the commas counts, and the separate word c joins the same option: a,
    // empty, b, c.
    argParseString("x -hood=a,,b c");
    ASSERT_EQ(argGetCount("hood"), 4);
    EXPECT_EQ(String("hood", 0), "a");
    EXPECT_EQ(String("hood", 1), "");
    EXPECT_EQ(String("hood", 2), "b");
    EXPECT_EQ(String("hood", 3), "c");
    argFreeAll();
    char program[] = "x", option[] = "-hood=a,b", more[] = "c,d";
    char* vector[] = {program, option, more, nullptr};
    // The count of 3 leaves out the closing null.
    argParseArgv(3, vector);
    ASSERT_EQ(argGetCount("hood"), 4);
    EXPECT_EQ(String("hood", 1), "b");
    EXPECT_EQ(String("hood", 2), "c");
}

TEST_F(ArgsTest, BuildThenParseGivesTheSameTable)
{
    argParseString("prog -a=1 2 -b -c=x");
    const int size = argBuildString(nullptr);
    std::vector<char> text(size);
    argBuildString(text.data());
    argFreeAll();
    argParseString(text.data());
    EXPECT_EQ(argGetCount("a"), 2);
    EXPECT_EQ(String("a", 1), "2");
    EXPECT_EQ(argGetCount("b"), 0);
    EXPECT_TRUE(argIsSet("b"));
    EXPECT_EQ(String("c", 0), "x");
}

TEST_F(ArgsTest, DeclaredParametersAndUsage)
{
    argParam file(1, "file", "The track to load - a file name from the track folder of the game, which is long");
    std::string a0 = "vl2", a1 = "track.dat", a2 = "-pal", a3 = "-help";
    char* argv[] = {a0.data(), a1.data(), a2.data(), a3.data()};
    argBindParams(4, argv);
    ASSERT_NE(argPalParam().Value(), nullptr);
    // Given without a value, the parameter is an empty string and not null.
    EXPECT_STREQ(argPalParam().Value(), "");
    EXPECT_STREQ(file.Value(), "track.dat");
    EXPECT_NE(console.find("vl2 file [options]\nWhere [options] are one or more of:\n"), std::string::npos);
    EXPECT_NE(console.find("file:     The track"), std::string::npos);
    EXPECT_NE(console.find("\n          "), std::string::npos);   // the description wraps
    EXPECT_NE(console.find("-pal:     Force PAL mode\n"), std::string::npos);
    argUnbindParams();
    // The upper-case spelling still reaches the parameter declared as pal.
    std::string b2 = "-PAL=ntsc";
    char* again[] = {a0.data(), b2.data()};
    argBindParams(2, again);
    EXPECT_STREQ(argPalParam().Value(), "ntsc");
}

} // namespace
