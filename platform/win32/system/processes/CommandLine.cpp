/*
 * Turns a command line into arguments and back. SplitCommandLine takes the program name by its own
 * simpler rule, then scans the remaining arguments with backslash and quote handling.
 * JoinCommandLine quotes each argument through QuoteCommandLineArgument, which writes exactly the
 * escapes that the scan undoes, so the two must change together. QuoteProgramName pairs with the
 * simpler first rule.
 */
#include "platform/win32/system/processes/CommandLine.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

} // namespace

std::vector<std::string> SplitCommandLine(std::string_view line)
{
    std::vector<std::string> arguments;
    std::size_t at = 0;
    while (at < line.size() && IsBlank(line[at]))
        ++at;
    if (at == line.size())
        return arguments;

    // The program name: no escapes.
    std::string program;
    if (line[at] == '"') {
        const std::size_t close = line.find('"', at + 1);
        program = line.substr(at + 1, (close == std::string_view::npos ? line.size() : close) - at - 1);
        // Scanning goes on right behind the closing quote, so "a b"c d gives the program a b and
        // then the arguments c and d. Without a closing quote the rest of the line is the program.
        at = close == std::string_view::npos ? line.size() : close + 1;
    } else {
        while (at < line.size() && !IsBlank(line[at]))
            program += line[at++];
    }
    arguments.push_back(std::move(program));

    for (;;) {
        while (at < line.size() && IsBlank(line[at]))
            ++at;
        if (at >= line.size())
            break;
        std::string argument;
        bool quoted = false;
        while (at < line.size() && (quoted || !IsBlank(line[at]))) {
            if (line[at] == '\\') {
                std::size_t count = 0;
                while (at < line.size() && line[at] == '\\') {
                    ++count;
                    ++at;
                }
                // An even run leaves the quote unread, so the next pass treats it as grouping: two
                // backslashes and a quote give one backslash and toggle `quoted`. An odd run
                // consumes the quote here as text.
                if (at < line.size() && line[at] == '"') {
                    argument.append(count / 2, '\\');
                    if (count % 2 == 1) {
                        argument += '"';
                        ++at;
                    }
                } else {
                    argument.append(count, '\\');
                }
            } else if (line[at] == '"') {
                if (quoted && at + 1 < line.size() && line[at + 1] == '"') {
                    argument += '"';
                    at += 2;
                } else {
                    quoted = !quoted;
                    ++at;
                }
            } else {
                argument += line[at++];
            }
        }
        // Pushed even when empty: that is how "" on the line becomes an empty argument.
        arguments.push_back(std::move(argument));
    }
    return arguments;
}

std::string QuoteCommandLineArgument(std::string_view argument)
{
    // Backslashes alone need no quoting, because the splitter takes them literally unless a quote
    // follows: C:\dir passes unchanged.
    if (!argument.empty() && argument.find_first_of(" \t\"") == std::string_view::npos)
        return std::string(argument);
    std::string quoted = "\"";
    std::size_t backslashes = 0;
    for (char c : argument) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        // Backslashes before a quote are doubled, and the quote escaped.
        quoted.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
        // The run ended at this character, so counting restarts. For a backslash followed by a
        // quote, 1 * 2 + 1 = 3 backslashes were written, which split back into one backslash and a
        // literal quote.
        backslashes = 0;
        quoted += c;
    }
    quoted.append(backslashes * 2, '\\');   // they stand before the closing quote
    quoted += '"';
    return quoted;
}

std::string JoinCommandLine(const std::vector<std::string>& arguments)
{
    std::string line;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (i > 0)
            line += ' ';
        line += QuoteCommandLineArgument(arguments[i]);
    }
    return line;
}

std::string QuoteProgramName(std::string_view program)
{
    // Backslashes are not doubled here, since the splitter reads no escapes in the first argument.
    if (!program.empty() && program.find_first_of(" \t") == std::string_view::npos)
        return std::string(program);
    return '"' + std::string(program) + '"';
}
