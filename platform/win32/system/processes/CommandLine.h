#pragma once
// Windows command lines: one text that the started program splits into its arguments.
//
// Splitting follows the Microsoft C runtime: blanks (space, tab) separate arguments; double
// quotes group, and inside quotes "" is one literal quote; 2n backslashes before a quote give
// n backslashes and the quote acts, 2n + 1 give n and a literal quote; other backslashes are
// literal. The first argument (the program) ends at the closing quote or the first blank and
// keeps its backslashes. Quoting is the inverse: splitting QuoteProgramName(p) + " " +
// JoinCommandLine(args) gives p followed by args. No state.

#include <string>
#include <string_view>
#include <vector>

std::vector<std::string> SplitCommandLine(std::string_view line);
// The argument as it must be written on a command line (quoted when empty or holding blanks
// or quotes).
std::string QuoteCommandLineArgument(std::string_view argument);
// Quoted arguments joined by single blanks.
std::string JoinCommandLine(const std::vector<std::string>& arguments);
// The program's path in double quotes when it is empty or holds blanks.
std::string QuoteProgramName(std::string_view program);
