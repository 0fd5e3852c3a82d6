/*
 * Draws random ids and keeps them as decimal values in a sectioned settings file. Nothing is
 * cached between calls: each operation parses the file afresh through Read, looks keys up with
 * GetValue, and, when it changes something, edits that same document and hands it to Write. Zero
 * means "none" throughout, which is why numbers are drawn from 1 up.
 */
#include "rpg/screens/options/ClientPlayerIdentityStore.h"

#include "platform/win32/files/confined/CrtFiles.h"
#include "platform/win32/registry/Profile.h"

#include <cstdlib>
#include <cstring>
#include <random>
#include <cstdio>
#include <strings.h>

namespace {

constexpr char kHost[] = "Host";
constexpr char kGame[] = "Game";
constexpr char kUsedPrefix[] = "Used ClientPlayerID ";
constexpr char kServerPrefix[] = "ClientPlayerID for ServerID ";

std::uint32_t DrawNumber()
{
    // Seeded once, at the first draw; later draws continue the same sequence.
    static std::mt19937 s_Generator{std::random_device{}()};
    return std::uniform_int_distribution<std::uint32_t>(1, CClientPlayerIdentityStore::kLargestNumber)(s_Generator);
}

std::string UsedKey(std::uint32_t number) { return kUsedPrefix + std::to_string(number); }
std::string ServerKey(std::uint32_t serverId) { return kServerPrefix + std::to_string(serverId); }

// Sets the key, which starts with the prefix. A new key first drops the section's oldest keys of
// the prefix (those listed first) until fewer than `bound` remain.
void SetBoundedValue(ProfileDocument& document, const char* section, const char* prefix, const std::string& key,
                     std::uint32_t value, std::size_t bound)
{
    // A key already present is overwritten in place and costs no other entry. With bound 64 and 64
    // keys kept, only i = 0 satisfies i + 64 <= 64, so one key goes and the new one brings the
    // section back to 64.
    if (!document.Value(section, key)) {
        std::vector<std::string> kept;
        for (std::string& name : document.KeyNames(section))
            if (strncasecmp(name.c_str(), prefix, std::strlen(prefix)) == 0) kept.push_back(std::move(name));
        for (std::size_t i = 0; i + bound <= kept.size(); ++i) document.DeleteKey(section, kept[i]);
    }
    document.SetValue(section, key, std::to_string(value));
}

}  // namespace

CClientPlayerIdentityStore::CClientPlayerIdentityStore(const char* fileName) : m_Location(fileName, kGame) {}

ProfileDocument CClientPlayerIdentityStore::Read() const
{
    std::string text;
    if (std::FILE* file = OpenFileInside(".", m_Location.GetFile(), "rb", false)) {
        char buffer[4096];
        for (std::size_t read; (read = std::fread(buffer, 1, sizeof buffer, file)) != 0 && text.size() < kMaxFileBytes;)
            text.append(buffer, read);
        std::fclose(file);
    }
    // A file that could not be opened leaves the text empty, so callers get a document to fill
    // rather than an error.
    return ProfileDocument(text);
}

bool CClientPlayerIdentityStore::Write(const ProfileDocument& document) const
{
    const std::string text = document.Text();
    return ReplaceFileInside(".", m_Location.GetFile(), text.data(), text.size(), false);
}

std::uint32_t CClientPlayerIdentityStore::GetValue(const ProfileDocument& document, const char* section,
                                                   const std::string& key)
{
    const std::optional<std::string> value = document.Value(section, key);
    if (!value) return 0;
    char* end = nullptr;
    const unsigned long long number = std::strtoull(value->c_str(), &end, 10);
    // Text without leading digits leaves end at the start and gives 0. Too large a number
    // saturates and "-1" wraps to the top of the range, so both fail the limit; "12abc" reads as
    // 12.
    return end != value->c_str() && number <= kLargestNumber ? static_cast<std::uint32_t>(number) : 0;
}

std::uint32_t CClientPlayerIdentityStore::GetServerId()
{
    ProfileDocument document = Read();
    std::uint32_t id = GetValue(document, kHost, "ServerID");
    if (id == 0) {
        id = DrawNumber();
        document.SetValue(kHost, "ServerID", std::to_string(id));
        Write(document);
    }
    return id;
}

bool CClientPlayerIdentityStore::WasHandedOut(std::uint32_t number) const
{
    return number != 0 && GetValue(Read(), kHost, UsedKey(number)) != 0;
}

std::uint32_t CClientPlayerIdentityStore::DrawClientPlayerNumber()
{
    ProfileDocument document = Read();
    // Repeats the draw while the number is on record as used.
    std::uint32_t number = DrawNumber();
    while (GetValue(document, kHost, UsedKey(number)) != 0) number = DrawNumber();
    SetBoundedValue(document, kHost, kUsedPrefix, UsedKey(number), 1, kMaxNumbersKept);
    // The number is given out only once its record is in the file; otherwise a restart could draw
    // it again.
    return Write(document) ? number : 0;
}

std::uint32_t CClientPlayerIdentityStore::GetNumberForServer(std::uint32_t serverId) const
{
    return GetValue(Read(), kGame, ServerKey(serverId));
}

bool CClientPlayerIdentityStore::SetNumberForServer(std::uint32_t serverId, std::uint32_t number)
{
    ProfileDocument document = Read();
    // Storing 0 reads back the same as having no entry for the server.
    SetBoundedValue(document, kGame, kServerPrefix, ServerKey(serverId), number, kMaxServersKept);
    return Write(document);
}

CClientPlayerIdentityStore& GetClientPlayerIdentityStore()
{
    static CClientPlayerIdentityStore s_Store;
    return s_Store;
}
