#include "platform/win32/registry/RegistryStore.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace {

char FoldChar(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

bool EqualFolded(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (FoldChar(a[i]) != FoldChar(b[i]))
            return false;
    return true;
}

void AppendEscaped(std::string& out, const BYTE* data, std::size_t size)
{
    static const char hex[] = "0123456789ABCDEF";
    out += ':';
    for (std::size_t i = 0; i < size; ++i) {
        const BYTE b = data[i];
        if (b > 0x20 && b < 0x7F && b != '%') {
            out += static_cast<char>(b);
        } else {
            out += '%';
            out += hex[b >> 4];
            out += hex[b & 15];
        }
    }
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Reads one escaped field; false when it is malformed.
bool Unescape(std::string_view field, std::vector<BYTE>& out)
{
    out.clear();
    if (field.empty() || field[0] != ':')
        return false;
    for (std::size_t i = 1; i < field.size(); ++i) {
        if (field[i] != '%') {
            out.push_back(static_cast<BYTE>(field[i]));
            continue;
        }
        const int hi = i + 1 < field.size() ? HexDigit(field[i + 1]) : -1;
        const int lo = i + 2 < field.size() ? HexDigit(field[i + 2]) : -1;
        if (hi < 0 || lo < 0)
            return false;
        out.push_back(static_cast<BYTE>(hi * 16 + lo));
        i += 2;
    }
    return true;
}

std::vector<std::string_view> SplitBlanks(std::string_view line)
{
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (start <= line.size()) {
        const std::size_t end = line.find(' ', start);
        const std::size_t stop = end == std::string_view::npos ? line.size() : end;
        fields.push_back(line.substr(start, stop - start));
        start = stop + 1;
    }
    return fields;
}

} // namespace

RegistryValue* RegistryKey::FindValue(std::string_view name)
{
    for (RegistryValue& value : values)
        if (EqualFolded(value.name, name))
            return &value;
    return nullptr;
}

const RegistryValue* RegistryKey::FindValue(std::string_view name) const
{
    return const_cast<RegistryKey*>(this)->FindValue(name);
}

RegistryStore::RegistryStore() { m_keys.emplace(std::string(), RegistryKey{}); }

std::string RegistryStore::Join(std::string_view base, std::string_view sub)
{
    std::string joined;
    for (std::string_view part : {base, sub}) {
        std::size_t start = 0;
        while (start < part.size()) {
            std::size_t end = part.find('\\', start);
            if (end == std::string_view::npos)
                end = part.size();
            if (end > start) {
                if (!joined.empty())
                    joined += '\\';
                joined.append(part.substr(start, end - start));
            }
            start = end + 1;
        }
    }
    return joined;
}

std::string RegistryStore::Fold(std::string_view path)
{
    std::string folded = Join(path, {});
    for (char& c : folded)
        c = FoldChar(c);
    return folded;
}

RegistryKey* RegistryStore::Find(std::string_view path)
{
    auto it = m_keys.find(Fold(path));
    return it == m_keys.end() ? nullptr : &it->second;
}

RegistryKey& RegistryStore::Create(std::string_view path, bool* created)
{
    const std::string full = Join(path, {});
    *created = false;
    RegistryKey* key = &m_keys.begin()->second;   // the root
    std::size_t end = 0;
    while (end < full.size()) {
        end = full.find('\\', end + 1);
        if (end == std::string::npos)
            end = full.size();
        const std::string prefix = full.substr(0, end);
        auto [it, isNew] = m_keys.try_emplace(Fold(prefix));
        if (isNew)
            it->second.path = prefix;
        *created = isNew;
        key = &it->second;
    }
    return *key;
}

bool RegistryStore::HasSubkeys(std::string_view path) const
{
    const std::string folded = Fold(path);
    const std::string prefix = folded.empty() ? std::string() : folded + '\\';
    auto it = prefix.empty() ? m_keys.upper_bound(folded) : m_keys.lower_bound(prefix);
    return it != m_keys.end() && it->first.compare(0, prefix.size(), prefix) == 0;
}

void RegistryStore::Erase(std::string_view path)
{
    const std::string folded = Fold(path);
    if (!folded.empty())
        m_keys.erase(folded);
}

std::vector<std::string> RegistryStore::Subkeys(std::string_view path) const
{
    const std::string folded = Fold(path);
    const std::string prefix = folded.empty() ? std::string() : folded + '\\';
    std::vector<std::string> names;
    // Keys are ordered by folded path, so the subtree of `path` is one run from `prefix` on.
    for (auto it = prefix.empty() ? m_keys.upper_bound(folded) : m_keys.lower_bound(prefix);
         it != m_keys.end(); ++it) {
        if (it->first.compare(0, prefix.size(), prefix) != 0)
            break;
        if (it->first.find('\\', prefix.size()) != std::string::npos)
            continue;   // a grandchild
        names.push_back(it->second.path.substr(prefix.size()));
    }
    return names;
}

std::string RegistryStore::Serialize() const
{
    std::string text = "win32-registry 1\n";
    char number[16];
    for (const auto& [folded, key] : m_keys) {
        if (folded.empty() && key.values.empty())
            continue;
        text += "key ";
        AppendEscaped(text, reinterpret_cast<const BYTE*>(key.path.data()), key.path.size());
        text += '\n';
        for (const RegistryValue& value : key.values) {
            text += "value ";
            AppendEscaped(text, reinterpret_cast<const BYTE*>(value.name.data()), value.name.size());
            std::snprintf(number, sizeof number, " %u ", static_cast<unsigned>(value.type));
            text += number;
            AppendEscaped(text, value.data.data(), value.data.size());
            text += '\n';
        }
    }
    return text;
}

void RegistryStore::Parse(std::string_view text)
{
    m_keys.clear();
    m_keys.emplace(std::string(), RegistryKey{});
    RegistryKey* current = nullptr;
    std::vector<BYTE> field;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        const auto fields = SplitBlanks(text.substr(start, end - start));
        start = end + 1;
        if (fields.size() == 2 && fields[0] == "key" && Unescape(fields[1], field)) {
            bool created = false;
            current = &Create(std::string(field.begin(), field.end()), &created);
        } else if (fields.size() == 4 && fields[0] == "value" && current != nullptr
                   && Unescape(fields[1], field)) {
            RegistryValue value;
            value.name.assign(field.begin(), field.end());
            char* stop = nullptr;
            const std::string type(fields[2]);
            value.type = static_cast<DWORD>(std::strtoul(type.c_str(), &stop, 10));
            if (type.empty() || *stop != '\0' || !Unescape(fields[3], value.data))
                continue;
            if (RegistryValue* existing = current->FindValue(value.name))
                *existing = std::move(value);
            else
                current->values.push_back(std::move(value));
        }
    }
}
