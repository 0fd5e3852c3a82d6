/*
 * Keeps a queue of user steps, filled by the chained calls or by Parse, and hands them out from
 * the front. Message boxes and the folder browser take a step only if it is of their kind, while a
 * modal dialog uses up whichever is next, so the order of the script must match the order in which
 * windows open. The active user is shared by the process: it is either installed by
 * SetScriptedUser or read from the script file on first request.
 */
#include "platform/mfc/ScriptedUser.h"

#include "platform/win32/ui/MessageBox.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <utility>

namespace {

std::shared_ptr<ScriptedUser> g_user;
// True once a user was installed or the environment was looked at, even if that left g_user null,
// so the file is not read later.
bool                          g_loaded = false;

constexpr std::pair<std::string_view, int> kAnswers[] = {
    {"ok", IDOK}, {"cancel", IDCANCEL}, {"abort", IDABORT}, {"retry", IDRETRY},
    {"ignore", IDIGNORE}, {"yes", IDYES}, {"no", IDNO},
};

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    // The carriage return goes too, so a script with CRLF line ends reads the same.
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

// Splits "word rest" at the first blank.
std::pair<std::string_view, std::string_view> SplitWord(std::string_view text)
{
    const size_t blank = text.find_first_of(" \t");
    if (blank == std::string_view::npos)
        return {text, {}};
    return {text.substr(0, blank), Trim(text.substr(blank))};
}

std::optional<int> ParseId(std::string_view text)
{
    // strtol needs a terminated string, which a string_view does not promise.
    const std::string digits(text);
    char* end = nullptr;
    const long value = std::strtol(digits.c_str(), &end, 10);
    // An empty string also leaves end at the terminator, so it needs its own test; "12x" stops at
    // 'x' and is refused.
    if (digits.empty() || *end != '\0')
        return std::nullopt;
    return static_cast<int>(value);
}

} // namespace

ScriptedUser& ScriptedUser::Add(ScriptStep step)
{
    m_steps.push_back(std::move(step));
    return *this;
}

ScriptedUser& ScriptedUser::Click(int id) { return Add({ScriptAction::Click, id, {}, 0, {}}); }
ScriptedUser& ScriptedUser::Type(int id, std::string text) { return Add({ScriptAction::Type, id, std::move(text), 0, {}}); }
ScriptedUser& ScriptedUser::Select(int id, std::string item) { return Add({ScriptAction::Select, id, std::move(item), 0, {}}); }
ScriptedUser& ScriptedUser::Enter() { return Add({ScriptAction::Enter, 0, {}, 0, {}}); }
ScriptedUser& ScriptedUser::Escape() { return Add({ScriptAction::Escape, 0, {}, 0, {}}); }
ScriptedUser& ScriptedUser::Close() { return Add({ScriptAction::Close, 0, {}, 0, {}}); }
ScriptedUser& ScriptedUser::Answer(int answer) { return Add({ScriptAction::Answer, 0, {}, answer, {}}); }
ScriptedUser& ScriptedUser::Browse(std::string folder) { return Add({ScriptAction::Browse, 0, std::move(folder), 0, {}}); }
ScriptedUser& ScriptedUser::BrowseTyped(std::string name) { return Add({ScriptAction::BrowseTyped, 0, std::move(name), 0, {}}); }
ScriptedUser& ScriptedUser::BrowseCancel() { return Add({ScriptAction::BrowseCancel, 0, {}, 0, {}}); }
ScriptedUser& ScriptedUser::Call(std::function<void()> code) { return Add({ScriptAction::Call, 0, {}, 0, std::move(code)}); }

bool ScriptedUser::Parse(std::string_view text, std::string& error)
{
    std::istringstream lines{std::string(text)};
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        const std::string_view content = Trim(line);
        if (content.empty() || content.front() == '#')
            continue;
        const auto [word, rest] = SplitWord(content);
        // "type 12 hello world" gives word "type", idText "12" and argument "hello world"; blanks
        // inside the argument stay.
        const auto [idText, argument] = SplitWord(rest);
        bool ok = true;
        if (word == "click" || word == "type" || word == "select") {
            // A click takes the whole rest as its id, so "click 5 now" is a bad line, not a click
            // on 5.
            const std::optional<int> id = ParseId(word == "click" ? rest : idText);
            ok = id.has_value();
            if (ok && word == "click")
                Click(*id);
            else if (ok && word == "type")
                Type(*id, std::string(argument));
            else if (ok)
                Select(*id, std::string(argument));
        } else if (word == "enter" && rest.empty()) {
            Enter();
        } else if (word == "escape" && rest.empty()) {
            Escape();
        } else if (word == "close" && rest.empty()) {
            Close();
        } else if (word == "answer") {
            ok = false;
            for (const auto& [name, answer] : kAnswers) {
                if (rest == name) {
                    Answer(answer);
                    ok = true;
                }
            }
        } else if (word == "browse" && !rest.empty()) {
            Browse(std::string(rest));
        } else if (word == "browse-typed" && !rest.empty()) {
            BrowseTyped(std::string(rest));
        } else if (word == "browse-cancel" && rest.empty()) {
            BrowseCancel();
        } else {
            ok = false;
        }
        if (!ok) {
            // Parsing stops at the first bad line, but steps from the lines before it stay queued.
            // The number counts skipped lines too, so it matches the text.
            error = "line " + std::to_string(number) + ": " + std::string(content);
            return false;
        }
    }
    return true;
}

void ScriptedUser::Note(std::string error)
{
    std::fprintf(stderr, "scripted user: %s\n", error.c_str());
    m_errors.push_back(std::move(error));
}

ScriptStep ScriptedUser::Take()
{
    // The queue must not be empty here; front() does not check.
    ScriptStep step = std::move(m_steps.front());
    m_steps.pop_front();
    return step;
}

std::optional<int> ScriptedUser::TakeAnswer()
{
    // A step of another kind stays at the front of the queue for whoever it is meant for.
    if (!HasSteps() || Peek().action != ScriptAction::Answer)
        return std::nullopt;
    return Take().answer;
}

std::optional<ScriptStep> ScriptedUser::TakeBrowse()
{
    if (!HasSteps())
        return std::nullopt;
    const ScriptAction action = Peek().action;
    if (action != ScriptAction::Browse && action != ScriptAction::BrowseTyped && action != ScriptAction::BrowseCancel)
        return std::nullopt;
    return Take();
}

void SetScriptedUser(std::shared_ptr<ScriptedUser> user)
{
    g_user   = std::move(user);
    // Also set for a null user, which thus keeps the environment's script from being loaded.
    g_loaded = true;
}

ScriptedUser* ActiveScriptedUser()
{
    if (!g_loaded) {
        g_loaded = true;
        if (const char* path = std::getenv("PLATFORM_MFC_SCRIPT"); path && *path) {
            std::ifstream in(path);
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            auto user = std::make_shared<ScriptedUser>();
            std::string error;
            // Reading through istreambuf_iterator leaves the stream's state alone, so a failed
            // state here means the open failed. After a parse error the user is still installed,
            // with the error noted and the steps before the bad line.
            if (!in || !user->Parse(text, error))
                user->Note("script " + std::string(path) + " not read: " + (in ? error : "cannot open"));
            g_user = std::move(user);
        }
    }
    return g_user.get();
}
