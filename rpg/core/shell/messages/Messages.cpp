/*
 * Gives message class names numeric ids and turns ids back into names. The registry's array is the
 * only table: registering returns the index of an equal name or appends a copy, and no entry is
 * removed before exit, so an id stays valid. Each TypeId asks the registry once and keeps the
 * answer in a local static, while IsType goes from id to name and compares text.
 */
#include "rpg/core/shell/messages/Messages.h"

#include "rpg/core/memory/PooledArray.h"
#include "rpg/core/text/TextRoutines.h"

namespace {

// The largest size_t as the count lifts the length limit, so whole names are compared.
bool SameName(const char* a, const char* b) { return StrCompareNoCaseN(a, b, static_cast<size_t>(-1)) == 0; }

// The names of the registered message types; a type id is the index of its name.
class CMessageTypeRegistry {
public:
    // The pooled allocator is made first, so that it outlives the name array at exit.
    CMessageTypeRegistry() { CPooledAllocator::GetInstance(); }
    ~CMessageTypeRegistry()
    {
        for (char* name : m_Names)
            delete[] name;
    }

    std::uint32_t Register(const char* name)
    {
        for (std::uint32_t i = 0, count = m_Names.GetCount(); i < count; ++i)
            if (SameName(m_Names[i], name))
                return i;
        // The copy frees the caller from keeping its text alive. With two names held, a new one
        // gets id 2.
        m_Names.Append(StrDup(name));
        return m_Names.GetCount() - 1;
    }

    const char* GetName(std::uint32_t typeId) const { return typeId < m_Names.GetCount() ? m_Names[typeId] : nullptr; }

private:
    CPooledArray<char*> m_Names;
};

CMessageTypeRegistry& GetRegistry()
{
    static CMessageTypeRegistry registry;
    return registry;
}

}  // namespace

std::uint32_t RegisterMessageType(const char* className) { return GetRegistry().Register(className ? className : ""); }

const char* GetMessageTypeName(std::uint32_t typeId) { return GetRegistry().GetName(typeId); }

bool CMessage::IsType(const char* name) const
{
    // An id that was never given has no name and so matches nothing.
    const char* registered = GetMessageTypeName(m_nTypeId);
    return registered && name && SameName(registered, name);
}

std::uint32_t CDoIdleProcessingMessage::TypeId()
{
    static const std::uint32_t id = RegisterMessageType("CDoIdleProcessingMessage");
    return id;
}

std::uint32_t CCharacterTypedMessage::TypeId()
{
    static const std::uint32_t id = RegisterMessageType("CCharacterTypedMessage");
    return id;
}

std::uint32_t CPlaySoundMessage::TypeId()
{
    static const std::uint32_t id = RegisterMessageType("CPlaySoundMessage");
    return id;
}
