#pragma once
// Command-line options, looked up by name when needed.
//
// The command line is kept whole in a table from option name (without its "-") to its values
// (owned copies, tag "args.cpp"); the first occurrence of an option wins. A value word that
// lists items separated by "," ("-hood=a,b") gives each item as a value. The table can be
// written back into one command-line string and replaced by parsing another. Separately,
// declared parameters (argParam) are bound by name or position and print the usage text for
// "-help". Main thread only.

class argParam {
public:
    // position 0: a named option; otherwise the argument index it takes.
    argParam(int position, const char* name, const char* description);
    ~argParam();
    argParam(const argParam&) = delete;
    argParam& operator=(const argParam&) = delete;

    const char* Name() const { return m_name; }
    const char* Value() const { return m_value; }   // null until bound
    int         Position() const { return m_position; }

private:
    friend void argBindParams(int count, char** vector);
    friend void argPrintUsage();
    friend void argUnbindParams();

    const char* m_name;  // borrowed: static text
    const char* m_description;  // borrowed: static text
    const char* m_value = nullptr;  // borrowed: the command line's
    int         m_position;
    argParam*   m_next;  // borrowed: the program-wide list
};

void argParseArgv(int count, char** vector);
void argParseString(const char* text);
// With null, answers the bytes needed; otherwise writes the string. Answers its length plus 1.
int  argBuildString(char* buffer);
bool argIsSet(const char* name);
bool argGetInt(const char* name, int index, int* out);
bool argGetFloat(const char* name, int index, float* out);
bool argGetString(const char* name, int index, const char** out);
int  argGetCount(const char* name);
void argFreeAll();

void argBindParams(int count, char** vector);
void argPrintUsage();
// Clears every binding and the printed-usage flag (tests; a new start).
void argUnbindParams();
// The declared "pal" parameter.
const argParam& argPalParam();
