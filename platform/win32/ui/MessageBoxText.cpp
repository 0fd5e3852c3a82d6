/*
 * Text is split at its own line feeds, each piece is wrapped into a shared list of lines, and that
 * list is then cut to the allowed count and joined with line feeds. Printing is separate from the
 * layout and writes its text unwrapped.
 */
#include "platform/win32/ui/MessageBoxText.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Where a line of `line` that may hold `columns` characters ends: after the last blank, else
// after the last separator, within the first `columns` + 1 characters; else at `columns`.
std::size_t BreakAt(const std::string& line, std::size_t columns)
{
    const std::size_t blank = line.rfind(' ', columns);
    if (blank != std::string::npos && blank > 0)
        return blank;
    // The search starts at `columns` - 1 so that the separator itself still fits: with 10 columns,
    // "C:\games\data" has it at index 8 and breaks after 9 characters.
    const std::size_t separator = line.find_last_of("\\/", columns - 1);
    if (separator != std::string::npos && separator + 1 < line.size())
        return separator + 1;
    return columns;
}

void AddWrapped(std::string line, std::size_t columns, std::vector<std::string>& out)
{
    while (line.size() > columns) {
        const std::size_t end = BreakAt(line, columns);
        out.push_back(line.substr(0, end));
        // One blank at the break is swallowed. `BreakAt` returns at least 1, so the loop always
        // shortens the line.
        line.erase(0, end < line.size() && line[end] == ' ' ? end + 1 : end);
    }
    out.push_back(line);
}

} // namespace

std::string FitMessageBoxText(const std::string& text, int columns, int lines, bool* cut)
{
    const std::size_t width = static_cast<std::size_t>(std::max(columns, 1));
    std::vector<std::string> laid;
    std::string line;
    for (char c : text) {
        if (c == '\r')
            continue;
        if (c == '\n') {
            AddWrapped(line, width, laid);
            line.clear();
        } else {
            line += c;
        }
    }
    // Adds the piece after the last line feed; for empty text it leaves one empty line, which
    // `laid.front()` below relies on.
    AddWrapped(line, width, laid);

    const std::size_t most = static_cast<std::size_t>(std::max(lines, 1));
    const bool cutting = laid.size() > most;
    if (cut)
        *cut = cutting;
    if (cutting) {
        laid.resize(most - 1);
        laid.push_back("(more on standard error)");
    }
    std::string fitted = laid.front();
    for (std::size_t i = 1; i < laid.size(); ++i)
        fitted += "\n" + laid[i];
    return fitted;
}

void PrintMessageBox(const char* caption, const char* text)
{
    std::fprintf(stderr, "%s: %s\n", caption, text);
    std::fflush(stderr);
}
