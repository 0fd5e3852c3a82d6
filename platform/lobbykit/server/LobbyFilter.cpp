// The listing filter: a recursive-descent parser over the bounded query language, and the match
// of a game's reported values against the parsed tree.
#include "platform/lobbykit/server/LobbyFilter.h"

#include <cctype>
#include <charconv>
#include <cstdlib>

// One step of the parsed filter. kAnd and kOr use only the children; kCompare uses only the fields
// below them; kNone, the default, matches no game.
struct LobbyFilter::Node {
    enum Kind { kAnd, kOr, kNone, kCompare } kind = kNone;
    std::vector<std::unique_ptr<Node>> children;
    // The text of a quoted value keeps its backslashes; Compare or Like takes them out.
    std::string key, op, text;
    bool        isNumber = false;
    // Meaningful only when isNumber is set.
    long long   number = 0;
};

// Defined here, where Node is complete, because destroying the tree needs its full type.
LobbyFilter::~LobbyFilter() = default;

namespace {

// The whole text must be one integer that fits: "12a" and an out-of-range number are both refused.
bool ParseInteger(std::string_view text, long long& value)
{
    if (text.empty())
        return false;
    const char* end = text.data() + text.size();
    const auto  result = std::from_chars(text.data(), end, value);
    return result.ec == std::errc() && result.ptr == end;
}

// The casts matter: tolower is undefined for a negative char, which bytes above 127 can be.
bool EqualNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Pattern characters: the flag says whether it is a wildcard (an unescaped "%").
struct PatternChar {
    char c;
    bool any;
};

// Resolves escapes once, before matching: 50\%% becomes 5, 0, a literal % and a wildcard. A lone
// backslash at the end stands for itself.
std::vector<PatternChar> CompilePattern(std::string_view text)
{
    std::vector<PatternChar> pattern;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size())
            pattern.push_back({text[++i], false});
        else
            pattern.push_back({text[i], text[i] == '%'});
    }
    return pattern;
}

// "like" without backtracking blow-up: the classic two-pointer match with one saved star.
bool Like(std::string_view value, std::string_view patternText)
{
    const std::vector<PatternChar> pattern = CompilePattern(patternText);
    std::size_t v = 0, p = 0, star = std::string_view::npos, mark = 0;
    while (v < value.size()) {
        // Tested before the literal comparison, so a wildcard is not mistaken for a % in the
        // value. It first tries to match nothing; mark remembers where its run starts.
        if (p < pattern.size() && pattern[p].any) {
            star = p++;
            mark = v;
        } else if (p < pattern.size() && std::tolower(static_cast<unsigned char>(pattern[p].c)) ==
                                             std::tolower(static_cast<unsigned char>(value[v]))) {
            ++p;
            ++v;
        } else if (star != std::string_view::npos) {
            // A mismatch lets the latest wildcard swallow one more character and retries. For
            // "aab" against "%ab", the second a fails against b, so matching resumes at v = 1 and
            // succeeds. Earlier wildcards need no retry, which bounds the work by the product of
            // the two lengths.
            p = star + 1;
            v = ++mark;
        } else {
            return false;
        }
    }
    // Wildcards left over match nothing, so "%" accepts an empty value.
    while (p < pattern.size() && pattern[p].any)
        ++p;
    return p == pattern.size();
}

// Holds a view of the text and one position that moves forward only. "or" binds loosest, then
// "and", then parentheses and comparisons. A method that returns null has recorded an error first.
class Parser {
public:
    explicit Parser(std::string_view text) : m_Text(text) {}

    std::unique_ptr<LobbyFilter::Node> ParseAll(std::string& error)
    {
        SkipSpace();
        if (m_At == m_Text.size()) {
            auto everyGame = std::make_unique<LobbyFilter::Node>();   // "and" of nothing
            everyGame->kind = LobbyFilter::Node::kAnd;
            return everyGame;
        }
        std::unique_ptr<LobbyFilter::Node> root = ParseOr(0);
        SkipSpace();
        // A valid start is not enough: "a=1 b=2" stops at b and reports unexpected text at 4.
        if (!m_Error.empty() || m_At != m_Text.size()) {
            error = m_Error.empty() ? "unexpected text at " + std::to_string(m_At) : m_Error;
            return nullptr;
        }
        return root;
    }

private:
    using Node = LobbyFilter::Node;

    void SkipSpace()
    {
        while (m_At < m_Text.size() && std::isspace(static_cast<unsigned char>(m_Text[m_At])))
            ++m_At;
    }

    bool Fail(const std::string& what)
    {
        // The first error wins, since outer levels fail in turn: "(a" reports the missing
        // operator, not the missing parenthesis.
        if (m_Error.empty())
            m_Error = what + " at " + std::to_string(m_At);
        return false;
    }

    std::unique_ptr<Node> FailNode(const std::string& what)
    {
        Fail(what);
        return nullptr;
    }

    // A word of letters, digits and "_" (keys, "and", "or", "like", integers).
    std::string_view PeekWord()
    {
        SkipSpace();
        std::size_t end = m_At;
        // A sign is taken for integers; ParseComparison refuses it at the start of a key.
        if (end < m_Text.size() && (m_Text[end] == '-' || m_Text[end] == '+'))
            ++end;
        while (end < m_Text.size() && (std::isalnum(static_cast<unsigned char>(m_Text[end])) || m_Text[end] == '_'))
            ++end;
        return m_Text.substr(m_At, end - m_At);
    }

    // Compares the whole word, so "order" is not taken for "or".
    bool TakeWord(std::string_view word)
    {
        const std::string_view next = PeekWord();
        if (!EqualNoCase(next, word))
            return false;
        m_At += next.size();
        return true;
    }

    std::unique_ptr<Node> Join(Node::Kind kind, std::unique_ptr<Node> first, std::string_view word, int depth)
    {
        // Without a joining word the operand is returned as it is, so a single comparison gets no
        // wrapper node.
        if (!first || !PeekIs(word))
            return first;
        auto joined = std::make_unique<Node>();
        joined->kind = kind;
        joined->children.push_back(std::move(first));
        while (m_Error.empty() && TakeWord(word)) {
            // Operands come from the next tighter level: "a=1 or b=2 and c=3" becomes an "or" of
            // a=1 and the "and" of the other two.
            auto next = kind == Node::kOr ? ParseAnd(depth) : ParsePrimary(depth);
            if (!next)
                return nullptr;
            joined->children.push_back(std::move(next));
        }
        return joined;
    }

    bool PeekIs(std::string_view word) { return EqualNoCase(PeekWord(), word); }

    std::unique_ptr<Node> ParseOr(int depth) { return Join(Node::kOr, ParseAnd(depth), "or", depth); }
    std::unique_ptr<Node> ParseAnd(int depth) { return Join(Node::kAnd, ParsePrimary(depth), "and", depth); }

    std::unique_ptr<Node> ParsePrimary(int depth)
    {
        SkipSpace();
        if (m_At < m_Text.size() && m_Text[m_At] == '(') {
            // Only parentheses deepen the recursion, here and in Evaluate, so this limit bounds
            // the stack use of both. Chains of "and" or "or" are read in a loop.
            if (depth >= LobbyFilter::kMaxDepth)
                return FailNode("too deep");
            ++m_At;
            SkipSpace();
            // Checked before ParseOr, which would demand a key here.
            if (m_At < m_Text.size() && m_Text[m_At] == ')') {
                ++m_At;
                return std::make_unique<Node>();   // "()": no game
            }
            auto inner = ParseOr(depth + 1);
            SkipSpace();
            if (!inner || m_At >= m_Text.size() || m_Text[m_At] != ')')
                return FailNode("expected )");
            ++m_At;
            return inner;
        }
        return ParseComparison();
    }

    std::unique_ptr<Node> ParseComparison()
    {
        // Counts over the whole filter, not per parenthesis, and so bounds the work done for each
        // game.
        if (++m_Comparisons > LobbyFilter::kMaxComparisons)
            return FailNode("too many comparisons");
        auto node = std::make_unique<Node>();
        node->kind = Node::kCompare;
        const std::string_view key = PeekWord();
        if (key.empty() || !std::isalpha(static_cast<unsigned char>(key[0])))
            return FailNode("expected a key");
        node->key.assign(key);
        m_At += key.size();
        if (!ParseOperator(node->op))
            return FailNode("expected an operator");
        if (!ParseValue(*node))
            return nullptr;
        return node;
    }

    bool ParseOperator(std::string& op)
    {
        SkipSpace();
        // The longer symbols come first; otherwise "<=5" would be read as "<" and then fail at
        // "=5".
        static constexpr std::string_view kSymbols[] = {"!=", "<>", "<=", ">=", "=", "<", ">"};
        for (std::string_view symbol : kSymbols)
            if (m_Text.substr(m_At, symbol.size()) == symbol) {
                op = symbol == "<>" ? "!=" : std::string(symbol);
                m_At += symbol.size();
                return true;
            }
        if (TakeWord("like")) {
            op = "like";
            return true;
        }
        return false;
    }

    bool ParseValue(Node& node)
    {
        SkipSpace();
        if (m_At < m_Text.size() && m_Text[m_At] == '\'') {
            ++m_At;
            std::string raw;   // escapes kept, so that "like" can tell "\%" from "%"
            while (m_At < m_Text.size() && m_Text[m_At] != '\'') {
                // Copies the backslash together with the character after it, so that an escaped
                // quote does not end the text.
                if (m_Text[m_At] == '\\' && m_At + 1 < m_Text.size())
                    raw += m_Text[m_At++];
                raw += m_Text[m_At++];
            }
            if (m_At >= m_Text.size())
                return Fail("unterminated text");
            ++m_At;
            node.text = std::move(raw);
            return true;
        }
        // A value without quotes must be an integer. Its spelling is kept as well, for "like" and
        // for games that report something other than a number.
        const std::string_view word = PeekWord();
        if (!ParseInteger(word, node.number))
            return Fail("expected a value");
        m_At += word.size();
        node.isNumber = true;
        node.text.assign(word);
        return true;
    }

    std::string_view m_Text;
    std::size_t      m_At = 0;
    int              m_Comparisons = 0;
    std::string      m_Error;
};

// The text of a quoted value with its escapes taken out.
std::string Unescape(std::string_view raw)
{
    std::string text;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == '\\' && i + 1 < raw.size())
            ++i;
        text += raw[i];
    }
    return text;
}

// Numbers are compared as such only when the filter's value is unquoted and the game's is an
// integer: "10" is above 9, but below '9' in quotes. Text order regards case, unlike "like" and
// key names.
bool Compare(const LobbyFilter::Node& node, const std::string& value)
{
    // Gets the raw text, because CompilePattern must still see which % is escaped.
    if (node.op == "like")
        return Like(value, node.text);
    long long  number = 0;
    const bool numeric = node.isNumber && ParseInteger(value, number);
    int        order;
    if (numeric) {
        order = number < node.number ? -1 : number > node.number ? 1 : 0;
    } else {
        const int c = value.compare(node.isNumber ? node.text : Unescape(node.text));
        order = c < 0 ? -1 : c > 0 ? 1 : 0;
    }
    if (node.op == "=")
        return order == 0;
    if (node.op == "!=")
        return order != 0;
    if (node.op == "<")
        return order < 0;
    if (node.op == ">")
        return order > 0;
    if (node.op == "<=")
        return order <= 0;
    // Only ">=" is left, as ParseOperator stores no other operator.
    return order >= 0;
}

bool Evaluate(const LobbyFilter::Node& node, const std::vector<LobbyKeyValue>& values)
{
    switch (node.kind) {
    case LobbyFilter::Node::kNone:
        return false;
    case LobbyFilter::Node::kAnd:
        // Stops at the first child that fails; with no children the result is true, which is how
        // an empty filter lists every game.
        for (const auto& child : node.children)
            if (!Evaluate(*child, values))
                return false;
        return true;
    case LobbyFilter::Node::kOr:
        for (const auto& child : node.children)
            if (Evaluate(*child, values))
                return true;
        return false;
    case LobbyFilter::Node::kCompare:
        // The first pair with the key decides. A game that does not report the key fails the
        // comparison, even with "!=".
        for (const LobbyKeyValue& pair : values)
            if (EqualNoCase(pair.key, node.key))
                return Compare(node, pair.value);
        return false;
    }
    return false;
}

}  // namespace

// Returns null with `error` set when the text is refused. The nodes own copies of their strings,
// so the text need not outlive the call.
std::unique_ptr<LobbyFilter> LobbyFilter::Parse(std::string_view text, std::string& error)
{
    if (text.size() > kMaxLength) {
        error = "filter longer than " + std::to_string(kMaxLength) + " characters";
        return nullptr;
    }
    std::unique_ptr<Node> root = Parser(text).ParseAll(error);
    if (!root)
        return nullptr;
    std::unique_ptr<LobbyFilter> filter(new LobbyFilter);
    // A filter is handed out only with a root, which Matches relies on when it dereferences it.
    filter->m_Root = std::move(root);
    return filter;
}

bool LobbyFilter::Matches(const std::vector<LobbyKeyValue>& values) const
{
    return Evaluate(*m_Root, values);
}
