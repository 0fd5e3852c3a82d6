/*
 * Checks symbol look-up from linker maps, the fault handling of ExceptMain and the stack trace
 * writer. The map tests load their own map into the process-wide table and compare the formatted
 * names, with one map changing between the loader's two readings. The fault and trace tests look
 * only for telling fragments of the text, since addresses and registers differ from run to run.
 */
#include "racing/zel/src/core/CrashReport.h"
#include "racing/zel/src/core/SymbolTable.h"

#include "ChangingFile.h"
#include "ReportCapture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

namespace {

// The scan ends at the first 0002 line, so "notcode" after it never enters the table, although its
// own line is a 0001 one. That leaves "last" as the final entry.
TEST(SymbolTable, NamesTheSymbolBelowAnAddress)
{
    const char* path = "symbols_test.MAP";
    {
        // The inner scope closes the stream, so the whole map is on disk before it is loaded.
        std::ofstream map(path);
        map << " test\n\n  Address         Publics by Value              Rva+Base       Lib:Object\n\n"
               " 0001:00000000       first      0000000000401000 f   a.obj\n"
               " 0001:00000100       second     0000000000401100 f   a.obj\n"
               " 0001:00000200       last       0000000000401200 f   b.obj\n"
               " 0002:00000000       data       0000000000501000     b.obj\n"
               " 0001:00000300       notcode    0000000000601000 f   b.obj\n";
    }
    // An explicit load marks the table as loaded, so the look-ups below use this map and do not
    // read the program's own.
    coreLoadSymbolMap(path);
    struct Case {
        std::uintptr_t address;
        const char*    name;
    } cases[] = {
        {0x400fff, "0x400fff(Unknown)"},
        {0x401000, "0x401000(first+0x0)"},
        {0x401180, "0x401180(second+0x80)"},
        {0x401200, "0x401200(Unknown)"},   // no end is known for the last symbol
        {0x601000, "0x601000(Unknown)"},
    };
    // 0x401180 lies between second at 0x401100 and last at 0x401200, so it reads second+0x80;
    // 0x400fff lies below every entry.
    for (const Case& c : cases) {
        char out[128];
        coreSymbolName(out, c.address);
        EXPECT_STREQ(out, c.name);
    }
    std::remove(path);
}

// A map rewritten between the counting and the filling reading never overruns the table: it
// holds what the first reading made room for.
TEST(SymbolTable, AMapThatChangesBetweenReadingsStaysInTheTable)
{
    const std::string head = "  Address         Publics by Value              Rva+Base       Lib:Object\n";
    // The loader skips the first field and takes the name and the hexadecimal address after it, so
    // the fixed 0001:00000000 does no harm.
    const auto symbol = [](const char* name, const char* address) {
        return std::string(" 0001:00000000       ") + name + "      " + address + " f   a.obj\n";
    };
    // The first reading makes room for 3 entries and 18 name bytes: 6 + 7 + 5, each with its NUL.
    const std::string three = head + symbol("first", "401000") + symbol("second", "401100") + symbol("last", "401200");
    // The last symbol of a table has no known end, so it names nothing.
    struct Case {
        // The two expected texts are for an address inside first and one inside second. When the
        // third symbol is lost, second becomes the last entry and its address turns Unknown. A
        // grown third name needs 14 bytes where 5 are left, and a 200-letter name does not fit
        // even as the first.
        const char* what;
        std::string after;
        const char* at401010;
        const char* at401180;
    } cases[] = {
        {"unchanged", three, "0x401010(first+0x10)", "0x401180(second+0x80)"},
        {"a name grown", head + symbol("first", "401000") + symbol("second", "401100") + symbol("lastbutlonger", "401200"),
         "0x401010(first+0x10)", "0x401180(Unknown)"},
        {"symbols added", three + symbol("extra", "401300") + symbol("more", "401400"), "0x401010(first+0x10)",
         "0x401180(second+0x80)"},
        {"symbols dropped", head + symbol("first", "401000") + symbol("second", "401100"), "0x401010(first+0x10)",
         "0x401180(Unknown)"},
        {"every name longer", head + symbol(std::string(200, 'x').c_str(), "401000") +
                                  symbol(std::string(200, 'y').c_str(), "401100"),
         "0x401010(Unknown)", "0x401180(Unknown)"},
    };
    for (const Case& c : cases) {
        // Each case needs a new object, because once rewound it goes on giving the second text. It
        // must also outlive the FILE opened over it.
        ChangingFile map(three, c.after);
        std::FILE* file = map.Open();
        ASSERT_NE(file, nullptr);
        coreLoadSymbolMap(file);
        std::fclose(file);
        char out[128];
        coreSymbolName(out, 0x401010);
        EXPECT_STREQ(out, c.at401010) << c.what;
        coreSymbolName(out, 0x401180);
        EXPECT_STREQ(out, c.at401180) << c.what;
    }
}

TEST(SymbolTable, MissingMapAnswersUnknownAndTellsTheDebugger)
{
    // The capture has to exist before the load, which is when the message is written.
    ReportCapture capture;
    coreLoadSymbolMap("no/such/file.MAP");
    EXPECT_EQ(capture.debug, "Couldn't open 'no/such/file.MAP'\n");
    char out[64];
    coreSymbolName(out, 0x1234);
    EXPECT_STREQ(out, "0x1234(Unknown)");
}

int ReturnsSeven() { return 7; }

// Reads address 16, in the unmapped lowest page, to raise an access violation. The volatile
// qualifiers keep the compiler from dropping the read or reasoning about the constant pointer.
int Faults()
{
    volatile int* volatile nowhere = reinterpret_cast<volatile int*>(std::uintptr_t(16));
    return *nowhere;
}

TEST(ExceptMain, PassesTheResultThrough)
{
    EXPECT_EQ(ExceptMain(ReturnsSeven), 7);
}

TEST(ExceptMain, ReportsAFaultAndAnswersOne)
{
    ReportCapture capture;
    EXPECT_EQ(ExceptMain(Faults), 1);
    EXPECT_NE(capture.console.find("RAX="), std::string::npos);
    // c0000005 is the Windows code for an access violation.
    EXPECT_NE(capture.console.find("Exception c0000005 at EIP=0x"), std::string::npos);
    EXPECT_NE(capture.console.find("ExceptMain: Abnormal exit."), std::string::npos);
    // The map written for this program names the faulting function.
    EXPECT_NE(capture.console.find("Faults"), std::string::npos);
}

TEST(StackTrace, WalksTheCallersFramesIntoAFile)
{
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    coreStackTrace(4, file);
    // A stream must be repositioned between writing and reading; this also goes back to the start
    // of the trace.
    std::rewind(file);
    char text[4096] = {};
    // One byte less than the zeroed array is read, so the text stays terminated.
    std::fread(text, 1, sizeof text - 1, file);
    std::fclose(file);
    EXPECT_NE(std::string(text).find("0x"), std::string::npos);
    EXPECT_EQ(std::string(text).back(), ',');
}

} // namespace
