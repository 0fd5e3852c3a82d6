#pragma once
// uiBase: the root of one UI (the front end, the race editor and the in-race chat each make
// one). It owns the global master, finds any element by name or by name id, hands out name ids
// (equal names, equal ids; never reused), keeps the stack of current masters, the string table
// in use and the tune folder of each language. The most recently constructed root is the
// current one; every element finds it through uiBase::GetCurrent.
//
// Contract: main thread only. Names are unique within a root: a second element under a name
// that is registered already is refused with an error and found by neither map. Releasing the
// root's last outside reference destroys every element under it and clears the current root.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "racing/zel/src/ui/Master.h"

class uiBase : public uiWidget {
public:
    static constexpr int kLanguages = 10;

    explicit uiBase(const char* name = nullptr);
    ~uiBase() override;

    static uiBase* GetCurrent();
    // The folder code of a language ("en", "es", ...); "en" for a number outside the table.
    static const char* LanguageCode(int language);

    void ReleaseRef() override;
    void HandleEvent(uiWidget* sender, std::uint32_t id, uiEventData* payload) override;
    void Update() override;
    void DoRendering() override;
    void Build() override;
    void LoadTune() override;
    const char* GetClassName() const override { return "uiBase"; }
    bool        IsA(const char* name) const override;
    virtual void      PushMaster(uiMaster* master);
    virtual void      PopMaster();
    virtual uiMaster* GetCurrentMaster() const;
    virtual void      ApplyStringTable(uiStringTableRecord* record, bool skipLoad);
    virtual void      SetStringTable(const char* name, std::int32_t language, std::int32_t third, bool skipLoad);

    // The element registered under `name` (null names count as empty), or null. The class name
    // is not checked; FindChildAs checks it.
    uiWidget* FindChild(const char* name, const char* className = nullptr) const;
    bool      FindChildAs(const char* name, uiRef<uiWidget>& out, const char* className) const;
    bool      FindById(std::uint32_t nameId, uiRef<uiWidget>& out, const char* className) const;
    uiWidget* FindSlotById(std::uint32_t nameId) const
    {
        // The root answers to its own id without a map entry, which would hold it forever.
        if (nameId == m_nameId)
            return const_cast<uiBase*>(this);
        return nameId < m_byId.size() ? m_byId[nameId].Get() : nullptr;
    }
    template <class T>
    T* FindChildAs(const char* name, const char* className) const
    {
        uiWidget* element = FindChild(name);
        return element && element->IsA(className) ? static_cast<T*>(element) : nullptr;
    }

    using uiWidget::GetNameId;
    std::uint32_t GetNameId(const char* name, bool* existed = nullptr);
    // The map references taken (2, or 0 for a refused duplicate).
    int           RegisterElement(uiWidget* element);
    int           UnregisterElement(uiWidget* element);

    void          SetTuneFolder(const char* folder);
    const char*   GetTuneFolder() const;
    void          GetLanguage(std::int32_t* language, std::int32_t* third) const;
    const char*   GetStringTableName() const { return m_inUse.name; }
    std::uint64_t GetFrameCount() const { return m_frameCount; }
    uiMaster*     GetGlobalMaster() const { return m_globalMaster.Get(); }
    bool          IsBuilt() const { return m_built; }

private:
    std::vector<uiRef<uiMaster>>                          m_masters;
    std::map<std::string, uiRef<uiWidget>, std::less<>>   m_byName;   // owns, in name order
    // FindChild's index of m_byName, looked up by views. It keeps copies of the names, made one
    // after another as elements register, rather than views of m_byName's keys, which lie among
    // the elements' own allocations: a look-up then reads memory as close together as a plain
    // table of strings does. The table keeps each entry's hash, so a look-up compares hashes
    // before it reads any other name.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };
    std::unordered_map<std::string, uiWidget*, NameHash, std::equal_to<>> m_byNameIndex;
    std::vector<uiRef<uiWidget>>                          m_byId;   // indexed by name id
    std::map<std::string, std::uint32_t, std::less<>>     m_ids;
    uiRef<uiMaster>                                       m_globalMaster;
    uiStringTableRecord                                   m_inUse;
    uiRef<uiStringTableRecord>                            m_requested;
    uiString                                              m_tuneFolders[kLanguages];
    std::uint64_t                                         m_frameCount = 0;
    std::uint32_t                                         m_nextId = 1;
    bool                                                  m_built = false;
    bool                                                  m_started = false;
    bool                                                  m_ownsStringTable = false;
    bool                                                  m_shuttingDown = false;
};

// The prefix of every image path; nothing sets it, so it stays empty.
const char* uiGetImageFolder();
