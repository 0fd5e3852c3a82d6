#include "rpg/screens/options/ClientPlayerIdentityStore.h"

#include "platform/win32/files/ReplacingFile.h"
#include "platform/win32/registry/Profile.h"

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

namespace {

constexpr char kHost[] = "Host";
constexpr char kGame[] = "Game";

std::uint32_t DrawNumber()
{
    static std::mt19937 s_Generator{std::random_device{}()};
    return std::uniform_int_distribution<std::uint32_t>(1, CClientPlayerIdentityStore::kLargestNumber)(s_Generator);
}

std::string UsedKey(std::uint32_t number) { return "Used ClientPlayerID " + std::to_string(number); }

}  // namespace

CClientPlayerIdentityStore::CClientPlayerIdentityStore(const char* fileName) : m_FileName(fileName) {}

std::string CClientPlayerIdentityStore::ReadText() const
{
    std::ifstream file(PrivateProfilePath(m_FileName.c_str()), std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::uint32_t CClientPlayerIdentityStore::GetValue(const char* section, const std::string& key) const
{
    const std::optional<std::string> value = ProfileDocument(ReadText()).Value(section, key);
    if (!value) return 0;
    char* end = nullptr;
    const unsigned long long number = std::strtoull(value->c_str(), &end, 10);
    return end != value->c_str() && number <= kLargestNumber ? static_cast<std::uint32_t>(number) : 0;
}

bool CClientPlayerIdentityStore::SetValue(const char* section, const std::string& key, std::uint32_t value)
{
    ProfileDocument document(ReadText());
    document.SetValue(section, key, std::to_string(value));
    const std::string text = document.Text();
    return ReplaceFileContents(PrivateProfilePath(m_FileName.c_str()), text.data(), text.size());
}

std::uint32_t CClientPlayerIdentityStore::GetServerId()
{
    std::uint32_t id = GetValue(kHost, "ServerID");
    if (id == 0) {
        id = DrawNumber();
        SetValue(kHost, "ServerID", id);
    }
    return id;
}

bool CClientPlayerIdentityStore::WasHandedOut(std::uint32_t number) const
{
    return number != 0 && GetValue(kHost, UsedKey(number)) != 0;
}

std::uint32_t CClientPlayerIdentityStore::DrawClientPlayerNumber()
{
    std::uint32_t number = DrawNumber();
    while (WasHandedOut(number)) number = DrawNumber();
    return SetValue(kHost, UsedKey(number), 1) ? number : 0;
}

std::uint32_t CClientPlayerIdentityStore::GetNumberForServer(std::uint32_t serverId) const
{
    return GetValue(kGame, "ClientPlayerID for ServerID " + std::to_string(serverId));
}

bool CClientPlayerIdentityStore::SetNumberForServer(std::uint32_t serverId, std::uint32_t number)
{
    return SetValue(kGame, "ClientPlayerID for ServerID " + std::to_string(serverId), number);
}

CClientPlayerIdentityStore& GetClientPlayerIdentityStore()
{
    static CClientPlayerIdentityStore s_Store;
    return s_Store;
}
