/*
 * Reads the command line in two independent ways. argParseArgv or argParseString fills a table of
 * options with their value lists, which the argGet functions query and argFreeAll releases. Apart
 * from that, argParam objects link themselves into a list as they are constructed, and
 * argBindParams points their values into the caller's vector, while argUnbindParams clears them.
 * The table owns copies of its text; bound parameters own nothing, so the vector must outlive
 * their use.
 */
#include "racing/zel/src/dat/Args.h"

#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/dat/HashTable.h"
#include "racing/zel/src/dat/StringDup.h"
#include "racing/zel/src/memory/New.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

namespace {

// An option without values keeps count 0 and a null array. Otherwise the array and its strings are
// heap copies released by argFreeAll.
struct Option {
    int    count = 0;
    char** values = nullptr;
};

HashTable& Options()
{
    // Built on first use, so it is ready even when called during static initialization.
    static HashTable table;
    return table;
}

int    g_argc = 0;
char** g_argv = nullptr;
char*  g_parsedProgram = nullptr;   // the copy made by argParseString
// The second slot stays null, so the vector ends with a null pointer as a real argv does.
char*  g_parsedVector[2] = {};

// Constant-initialized, so the head is ready before the first argParam constructor runs, whichever
// source file that parameter lives in.
argParam*   g_params = nullptr;
const char* g_programName = "unknown";
bool        g_usagePrinted = false;

// A dash before a digit is a negative number and so a value: "-5" continues the list, "-pal" ends
// it. The cast keeps isdigit defined for characters above 127.
bool EndsValues(const char* word) { return word[0] == '-' && !std::isdigit(static_cast<unsigned char>(word[1])); }

char* Copy(const char* text, std::size_t length)
{
    // The length is passed in, so the source text needs no terminator; the copy gets one.
    char* copy = new ("args.cpp", __LINE__) char[length + 1];
    std::memcpy(copy, text, length);
    copy[length] = '\0';
    return copy;
}

void Store(const std::string& name, const std::vector<std::string>& values)
{
    auto* option = new ("args.cpp", __LINE__) Option;
    option->count = static_cast<int>(values.size());
    if (option->count) {
        option->values = new ("args.cpp", __LINE__) char*[option->count];
        for (int i = 0; i < option->count; ++i)
            option->values[i] = Copy(values[i].data(), values[i].size());
    }
    Options().Insert(name.c_str(), option);
}

const Option* Find(const char* name) { return static_cast<const Option*>(Options().Access(name)); }

// One word of values: a list separated by "," gives each of its items (empty ones included).
void AddValues(std::vector<std::string>& values, const char* word, const char* end)
{
    // "1,,3" gives "1", "" and "3". The part after the last comma is added even when empty, so
    // "-x=" has one empty value while "-x" has none.
    for (const char* comma; (comma = std::find(word, end, ',')) != end; word = comma + 1)
        values.emplace_back(word, comma);
    values.emplace_back(word, end);
}

argParam g_pal(0, "pal", "Force PAL mode");

} // namespace

// ---- the option table -----------------------------------------------------------------------

void argParseArgv(int count, char** vector)
{
    g_argc = count;
    g_argv = vector;
    int i = 1;
    while (i < count) {
        char* arg = vector[i];
        // Plain words before the first option belong to no option and are skipped here.
        if (arg[0] != '-') {
            ++i;
            continue;
        }
        const char* equals = std::strchr(arg, '=');
        const std::string name = equals ? std::string(static_cast<const char*>(arg + 1), equals) : std::string(arg + 1);
        // The first occurrence of an option wins; a repeat does not add to its values.
        if (Find(name.c_str())) {
            ++i;
            continue;
        }
        std::vector<std::string> values;
        if (equals) {
            AddValues(values, equals + 1, equals + std::strlen(equals));
            // This changes the caller's vector: after "-size=3" the entry points at "3", so later
            // readers of the vector meet the value without its option name.
            vector[i] = const_cast<char*>(equals + 1);
        }
        int next = i + 1;
        // Following words join the same list, so "-size=3,4 5 -v" gives size the values 3, 4 and
        // 5, and "-v" starts the next option.
        for (; next < count && !EndsValues(vector[next]); ++next)
            AddValues(values, vector[next], vector[next] + std::strlen(vector[next]));
        Store(name, values);
        i = next;
    }
}

void argParseString(const char* text)
{
    const char* space = std::strchr(text, ' ');
    const std::size_t programLength = space ? static_cast<std::size_t>(space - text) : std::strlen(text);
    delete[] g_parsedProgram;
    // Just the program name is kept as the argument vector; the options of a parsed string live in
    // the table alone.
    g_parsedProgram = Copy(text, programLength);
    g_parsedVector[0] = g_parsedProgram;
    g_argc = 1;
    g_argv = g_parsedVector;

    const char* p = text + programLength;
    while ((p = std::strchr(p, '-')) != nullptr) {
        const char* name = ++p;
        // The name ends at "=" or a space, so "-x=3" and "-x 3" store the same option.
        while (*p && *p != '=' && *p != ' ')
            ++p;
        const std::string optionName(name, p);
        if (Find(optionName.c_str()))
            continue;
        // Values: words after runs of "=" and spaces, up to a word that starts with "-".
        while (*p == '=' || *p == ' ')
            ++p;
        std::vector<std::string> values;
        while (*p && *p != '-') {
            const char* word = p;
            while (*p && *p != ' ')
                ++p;
            AddValues(values, word, p);
            while (*p == ' ')
                ++p;
        }
        Store(optionName, values);
    }
}

int argBuildString(char* buffer)
{
    std::string out = g_argv && g_argc > 0 ? g_argv[0] : "";
    out += ' ';
    HashIterator it;
    // Options come out in the table's order, not that of the command line, and a list is written
    // with spaces instead of commas: "-size=3 4 5 ".
    for (bool more = Options().First(&it); more; more = Options().Next(&it)) {
        const auto* option = static_cast<const Option*>(it.data);
        out += '-';
        out += it.key;
        if (option->count) {
            out += '=';
            for (int i = 0; i < option->count; ++i) {
                out += option->values[i];
                out += ' ';
            }
        } else {
            out += ' ';
        }
    }
    // The result counts the terminator, so a caller can pass null to learn the size and then call
    // again with a buffer of at least that many bytes.
    if (buffer)
        std::memcpy(buffer, out.c_str(), out.size() + 1);
    return static_cast<int>(out.size()) + 1;
}

bool argIsSet(const char* name) { return Find(name) != nullptr; }

int argGetCount(const char* name)
{
    const Option* option = Find(name);
    // 0 means either absent or present without values; argIsSet tells the two apart.
    return option ? option->count : 0;
}

bool argGetString(const char* name, int index, const char** out)
{
    const Option* option = Find(name);
    // On failure `out` is left untouched. On success it points into the table's own copy, which is
    // valid until argFreeAll.
    if (!option || index < 0 || index >= option->count)
        return false;
    *out = option->values[index];
    return true;
}

bool argGetInt(const char* name, int index, int* out)
{
    const char* text;
    if (!argGetString(name, index, &text))
        return false;
    // Text without a leading number reads as 0 and still succeeds. Values outside the int range
    // are clamped, so "3000000000" gives 2147483647.
    const long value = std::strtol(text, nullptr, 10);
    *out = static_cast<int>(value > 0x7FFFFFFFL ? 0x7FFFFFFFL : value < -0x7FFFFFFFL - 1 ? -0x7FFFFFFFL - 1 : value);
    return true;
}

bool argGetFloat(const char* name, int index, float* out)
{
    const char* text;
    if (!argGetString(name, index, &text))
        return false;
    *out = std::strtof(text, nullptr);
    return true;
}

void argFreeAll()
{
    HashTable& table = Options();
    HashIterator it;
    for (bool more = table.First(&it); more; more = table.Next(&it)) {
        auto* option = static_cast<Option*>(it.data);
        for (int i = 0; i < option->count; ++i)
            delete[] option->values[i];
        delete[] option->values;
        delete option;
    }
    // The table is emptied after the walk, which needs its entries to reach every option.
    table.Kill();
    delete[] g_parsedProgram;
    g_parsedProgram = nullptr;
    g_argc = 0;
    // The vector may be the one whose program name was just deleted, so it must not be kept.
    g_argv = nullptr;
}

// ---- declared parameters --------------------------------------------------------------------

argParam::argParam(int position, const char* name, const char* description)
    : m_name(name), m_description(description), m_position(position), m_next(g_params)
{
    // New parameters go to the front, so the list runs backwards through construction order. The
    // name is kept as a pointer and must live as long as the parameter.
    g_params = this;
}

argParam::~argParam()
{
    // Walking the links instead of the nodes lets the head and a middle entry be removed the same
    // way, and no destroyed parameter stays in the list.
    for (argParam** link = &g_params; *link; link = &(*link)->m_next) {
        if (*link == this) {
            *link = m_next;
            break;
        }
    }
}

const argParam& argPalParam() { return g_pal; }

void argUnbindParams()
{
    for (argParam* p = g_params; p; p = p->m_next)
        p->m_value = nullptr;
    // Lets "-help" print the usage again after the next binding.
    g_usagePrinted = false;
}

void argBindParams(int count, char** vector)
{
    g_programName = count > 0 ? vector[0] : "unknown";
    if (count < 2)
        return;
    bool optionSeen = false;
    for (int i = 1; i < count; ++i) {
        const char* arg = vector[i];
        if (std::strcmp(arg, "-help") == 0) {
            if (!g_usagePrinted)
                argPrintUsage();
            continue;
        }
        if (arg[0] == '-' && !std::isdigit(static_cast<unsigned char>(arg[1]))) {
            // After the first option a plain word may be that option's value, so positional
            // matching stops. In "prog in.txt -size 3 out.txt" just in.txt can fill a position.
            optionSeen = true;
            for (argParam* p = g_params; p; p = p->m_next) {
                const std::size_t length = std::strlen(p->m_name);
                // Position 0 marks a named parameter. The comparison ignores case and covers the
                // length of the name, so the character after it must decide: for "pal", "-palette"
                // matches the prefix and is then dropped.
                if (p->m_position != 0 || ::strncasecmp(arg + 1, p->m_name, length) != 0)
                    continue;
                const char after = arg[1 + length];
                // The offset skips the dash, the name and the "=", so "-pal=1" binds "1". A bare
                // option takes the next word unless that starts another option, and otherwise gets
                // an empty string, which differs from the null of an absent one. A repeated option
                // overwrites the earlier value.
                if (after == '=')
                    p->m_value = arg + 2 + length;
                else if (after != '\0')
                    continue;
                else if (i + 1 < count && !EndsValues(vector[i + 1]))
                    p->m_value = vector[i + 1];
                else
                    p->m_value = "";
            }
            continue;
        }
        if (optionSeen)
            continue;
        for (argParam* p = g_params; p; p = p->m_next)
            if (p->m_position == i)
                p->m_value = arg;
    }
}

void argPrintUsage()
{
    g_usagePrinted = true;
    std::vector<argParam*> positional, named;
    for (argParam* p = g_params; p; p = p->m_next)
        (p->m_position ? positional : named).push_back(p);
    // Positional parameters are listed by their place on the command line, whatever order they
    // were constructed in.
    std::sort(positional.begin(), positional.end(), [](argParam* a, argParam* b) { return a->m_position < b->m_position; });
    std::reverse(named.begin(), named.end());   // in declaration order
    if (!positional.empty()) {
        corePrintf("%s ", g_programName);
        for (argParam* p : positional)
            corePrintf("%s ", p->m_name);
        corePrintf("[options]\nWhere [options] are one or more of:\n");
    }
    constexpr int kIndent = 10;
    constexpr int kWidth = 79;
    auto list = [&](argParam* p) {
        char head[128];
        int column = std::snprintf(head, sizeof head, p->m_position ? "%s: " : "-%s: ", p->m_name);
        std::string line = head;
        // Short heads are padded so that descriptions start in column 10: "-pal: " gets four more
        // spaces.
        while (column < kIndent) {
            line += ' ';
            ++column;
        }
        const char* d = p->m_description ? p->m_description : "";
        while (*d) {
            // A word ends before a space or after a hyphen.
            const char* end = d + 1;
            while (*end && *end != ' ' && end[-1] != '-')
                ++end;
            int length = static_cast<int>(end - d);
            // A word too long for any line is printed where it stands if the line is still at the
            // indent, since breaking there would just add a blank line.
            if (column + length > kWidth && column > kIndent) {
                line += '\n';
                line.append(kIndent, ' ');
                column = kIndent;
                // The space that parted the words is dropped at a break, which keeps continuation
                // lines aligned.
                if (*d == ' ') {
                    ++d;
                    --length;
                }
            }
            line.append(d, length);
            column += length;
            d = end;
        }
        corePrintf("%s\n", line.c_str());
    };
    for (argParam* p : positional)
        list(p);
    for (argParam* p : named)
        list(p);
}
