/*
 * Saves and loads a small tunable object through real files and checks its fields, the exact bytes
 * written and the warnings printed; one more test reads a CSV table. The fixture points the asset
 * manager at a temporary folder and collects console output in a string. A test writes
 * "tune/<name>.car" there, or lets Save do it, gives a Car the same name and calls Load, which
 * fills the fields registered in AddFields. A Car without a name uses "default".
 */
#include "racing/zel/src/parse/Csv.h"
#include "racing/zel/src/parse/FileIO.h"
#include "racing/zel/src/parse/Parser.h"

#include "racing/zel/src/dat/AssetManager.h"
#include "racing/zel/src/math/Vector.h"

#include "platform/win32/system/output/Console.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Each member has a default, so a test can tell a field the file left alone from one that was
// read.
struct Car : parFileIO {
    int     gears = 5;
    float   ratios[3] = {1, 1, 1};
    Vector3 centre{0, 0, 0};
    char    label[16] = "stock";
    bool    turbo = false;
    short   weight = 1000;
    float   grip = 0.5f;
    // Not registered in AddFields, so it never reaches a file and only counts PostLoad calls.
    int     postLoads = 0;

    // The order here is the order Save writes, which the text layout test compares byte for byte.
    // grip sits directly in Car; the "tyres" block exists only in the file.
    void AddFields(datParser& p) override
    {
        p.AddField(parInt, "gears", &gears);
        p.AddField(parFloat, "ratios", ratios, 3);
        p.AddField(parVector3, "centre", &centre);
        p.AddField(parString, "label", label)->capacity = sizeof label;
        p.AddField(parBool, "turbo", &turbo);
        p.AddField(parShort, "weight", &weight);
        datParser* tyres = p.AddParser("tyres");
        tyres->AddField(parFloat, "grip", &grip);
    }
    void PostLoad() override { ++postLoads; }
    // Serves as the word before the opening brace and as the file extension.
    const char* GetClassName() const override { return "car"; }
};

class TuneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        folder = fs::temp_directory_path() / ("zel_tune_" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder / "tune");
        datAssetManager::SetBasePath(folder.string().c_str());
        SetConsoleCapture(&console);
    }
    void TearDown() override
    {
        // The capture points at a member of this fixture, so it is detached before the string is
        // destroyed.
        SetConsoleCapture(nullptr);
        datAssetManager::SetBasePath("");
        fs::remove_all(folder);
    }
    void Write(const fs::path& relative, const std::string& text)
    {
        // Binary mode keeps "\n" as one byte, and the temporary stream closes the file at the end
        // of the statement, so a following Load sees all of it.
        std::ofstream(folder / relative, std::ios::binary) << text;
    }
    std::string Read(const fs::path& relative)
    {
        std::ifstream in(folder / relative, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::size_t Count(const std::string& what) const
    {
        std::size_t n = 0;
        // Moves on by one character, not by the length of the match, so overlapping matches count
        // too.
        for (auto at = console.find(what); at != std::string::npos; at = console.find(what, at + 1))
            ++n;
        return n;
    }

    fs::path            folder;
    std::string         console;
    datAssetManagerTree assets;
};

TEST_F(TuneTest, EmptyBlockKeepsDefaultsAndStillCallsPostLoad)
{
    Write("tune/default.car", "type: a\ncar {\n}\n");
    Car car;
    EXPECT_TRUE(car.Load());
    EXPECT_EQ(car.gears, 5);
    EXPECT_EQ(car.postLoads, 1);
    // No such file exists: Load returns false, yet PostLoad runs again and the count goes from 1
    // to 2.
    car.SetName("missing");
    EXPECT_FALSE(car.Load());
    EXPECT_EQ(car.postLoads, 2);
}

TEST_F(TuneTest, FieldsInAnyOrderUnknownOnesSkipped)
{
    Write("tune/fast.car",
          "type: a\ncar {\n"
          "  ratios 3.5 2.25 1.0 ; three floats on one line\n"
          "  mystery { a { b } c } \n"
          "  oldfield 1 2 3\n"
          "  gears 6\n"
          "  tyres {\n    grip 0.9\n  }\n"
          "  label \"two words\"\n"
          "  gears 7\n"
          "}\n");
    Car car;
    car.SetName("fast");
    EXPECT_TRUE(car.Load());
    EXPECT_EQ(car.gears, 7);   // the last reading wins
    EXPECT_FLOAT_EQ(car.ratios[1], 2.25f);
    EXPECT_FLOAT_EQ(car.grip, 0.9f);
    EXPECT_STREQ(car.label, "two words");
    // One warning for "mystery" and one for "oldfield". The words inside the nested braces and the
    // numbers 1 2 3 go with them unreported.
    EXPECT_EQ(Count("Unrecognized token"), 2u);
    EXPECT_NE(console.find("datParser::Read()- Unrecognized token 'mystery'"), std::string::npos);
}

// Three braces open and none closes, so the skip has to stop at the end of the data. Load still
// succeeds and keeps the gears read before.
TEST_F(TuneTest, UnclosedUnknownBlockEndsAtTheEndOfTheFile)
{
    Write("tune/bad.car", "type: a\ncar {\n  gears 4\n  junk { { {\n");
    Car car;
    car.SetName("bad");
    EXPECT_TRUE(car.Load());
    EXPECT_EQ(car.gears, 4);
}

TEST_F(TuneTest, SaveWritesTheDefaultNameAndTheTextLayout)
{
    Car car;
    car.centre = Vector3(1, 2, 3);
    EXPECT_TRUE(car.Save());
    EXPECT_EQ(Read("tune/default.car"),
              "type: a\ncar {\n"
              "  gears 5 \n"
              "  ratios 1.000000 1.000000 1.000000 \n"
              "  centre 1.000000\t2.000000\t3.000000 \n"
              "  label stock\t\n"
              "  turbo 0 \n"
              "  weight 1000 \n"
              "  tyres {\n"
              "    grip 0.500000 \n"
              "  }\n"
              "}\n");
}

TEST_F(TuneTest, BinaryAndTextRoundTrips)
{
    // Each value set differs from its default, so a field lost on the way shows up. Separate names
    // keep the two files apart.
    for (bool binary : {false, true}) {
        Car out;
        out.SetName(binary ? "bin" : "text");
        out.gears = 9;
        out.ratios[2] = -0.125f;
        out.centre = Vector3(4, 5, 6);
        std::strcpy(out.label, "tag");
        out.turbo = true;
        out.weight = -7;
        out.grip = 1.25f;
        ASSERT_TRUE(out.Save(binary));
        Car in;
        in.SetName(binary ? "bin" : "text");
        ASSERT_TRUE(in.Load());
        EXPECT_EQ(in.gears, 9);
        // Exact comparison works in text as well, since -0.125 is exact in binary and in the six
        // decimals written.
        EXPECT_EQ(in.ratios[2], -0.125f);
        EXPECT_EQ(in.centre.y, 5.0f);
        EXPECT_STREQ(in.label, "tag");
        EXPECT_TRUE(in.turbo);
        EXPECT_EQ(in.weight, -7);
        EXPECT_EQ(in.grip, 1.25f);
    }
    // The length 12 is needed because of the zero bytes: 7 characters and a NUL, then 3 and a NUL.
    EXPECT_EQ(Read("tune/bin.car").substr(0, 12), std::string("type: b\0car\0", 12));
    EXPECT_EQ(Count("Unrecognized"), 0u);
}

TEST_F(TuneTest, CsvCellsAndColumns)
{
    Write("table.csv", "# heading comment\nname,speed,,\n"
                       "a,,b\n"
                       "x,y,\n"
                       "\n"
                       "p,q # trailing comment\n");
    // One slot for each of the 8 columns given as the limit below.
    char* names[8] = {};
    csvTable table(8, 128, names);
    ASSERT_TRUE(table.Load("", "table", true, 1));
    // "name,speed,," gives three columns, the last with an empty name: the final comma opens no
    // further one. The blank line is no row.
    EXPECT_EQ(table.Columns(), 3);
    EXPECT_STREQ(table.ColumnName(2), "");
    ASSERT_EQ(table.Rows(), 3);
    EXPECT_STREQ(table.Cell(0, 1), "");
    EXPECT_STREQ(table.Cell(0, 2), "b");
    EXPECT_EQ(table.Cell(1, 2), nullptr);   // "x,y," gives two cells
    EXPECT_STREQ(table.Cell(2, 1), "q ");
    EXPECT_FALSE(table.Load("", "missing", false, 0));
}

} // namespace
