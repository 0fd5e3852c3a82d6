/*
 * Runs the root of a UI: it keeps the name maps, the string table choice and the tune folders, and
 * passes building, updates, tune loading and language changes on to its global master. Elements
 * get an id from GetNameId, enter through RegisterElement and are then found by name or id. A new
 * string table arrives through SetStringTable or the apply event, and both end in
 * ApplyStringTable, which tells the master, posts the change and may reload the tuning. ReleaseRef
 * takes everything down before the object itself goes.
 */
#include "racing/zel/src/ui/Base.h"

#include <cstring>
#include <string>

#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/text/StringTable.h"
#include "racing/zel/src/ui/Input.h"

void uiResetGeneratedNames();

namespace {
uiBase*   g_current = nullptr;   // borrowed: the most recently constructed root
uiString* g_imageFolder = nullptr;

// The position in this table is the language number, and SetTuneFolder builds its paths in the
// same order, so moving an entry sends a language to another folder.
constexpr const char* kLanguageCodes[uiBase::kLanguages] = {"en", "es", "fr", "de", "it", "pt", "jp", "ch", "ko", "no"};

std::string GlobalMasterName(const char* rootName)
{
    // "menu" and "~menu" both give "~menu-GlobalMaster".
    std::string name = rootName[0] == '~' ? rootName : std::string("~") + rootName;
    return name + "-GlobalMaster";
}
}  // namespace

const char* uiGetImageFolder() { return g_imageFolder ? g_imageFolder->Get() : ""; }

uiBase* uiBase::GetCurrent() { return g_current; }

uiBase::uiBase(const char* name) : uiWidget(name ? name : "~Base", nullptr, false, false)
{
    // Set before the global master is created, because elements find their root through
    // GetCurrent.
    g_current = this;
    m_nameId = 1;   // the root's own id; its name is not entered and later gets a new one
    m_nextId = 2;
    m_byId.resize(2);
    m_globalMaster = new uiMaster(GlobalMasterName(GetName()).c_str(), nullptr, false);
    uiResetGeneratedNames();
    m_requested = new uiStringTableRecord;
    if (!STRINGTABLE.IsReady()) {
        STRINGTABLE.Init();
        // Remembered so that ReleaseRef unloads the table only if this root initialised it.
        m_ownsStringTable = true;
    }
    txtMissingStringMode = 2;
    SetTuneFolder("tune/ui");
    PushMaster(m_globalMaster.Get());
    uiInput::InitKeyTables();
    if (!g_imageFolder)
        g_imageFolder = new uiString;
}

uiBase::~uiBase()
{
    // A root constructed later may be the current one by now and must stay so.
    if (g_current == this)
        g_current = nullptr;
    delete g_imageFolder;
    // The next root's constructor tests this pointer before it allocates, so it must not keep the
    // old address.
    g_imageFolder = nullptr;
}

const char* uiBase::LanguageCode(int language)
{
    return kLanguageCodes[language >= 0 && language < kLanguages ? language : 0];
}

bool uiBase::IsA(const char* name) const { return std::strcmp(name, "uiBase") == 0 || uiWidget::IsA(name); }

void uiBase::ReleaseRef()
{
    // True when the reference being released is the last one beyond those HoldCount reports; the
    // flag lets the teardown run only once.
    if (!m_shuttingDown && RefCount() == HoldCount() + 1) {
        m_shuttingDown = true;
        AddRef();   // the post-backs of the teardown must not reach this check again
        PopMaster();
        if (m_globalMaster) {
            m_globalMaster->Destroy();
            m_globalMaster.Reset();
        }
        // The stack and both maps hold counted references to elements, so clearing them lets those
        // elements go while the root is still whole.
        m_masters.clear();
        m_byNameIndex.clear();
        m_byName.clear();
        m_byId.clear();
        if (m_ownsStringTable)
            STRINGTABLE.Unload();
        if (g_current == this)
            g_current = nullptr;
        // Gives back the extra reference taken above; the call below then releases the caller's
        // own.
        Release();
    }
    uiWidget::ReleaseRef();
}

void uiBase::HandleEvent(uiWidget* sender, std::uint32_t id, uiEventData* payload)
{
    // A disabled root swallows the request without applying it. Without a payload the event goes
    // to uiWidget like any other.
    if (id == uiEvent::kApplyStringTable && payload) {
        if (IsEnabled())
            if (auto* record = uiPayloadAs<uiStringTableRecord>(payload))
                ApplyStringTable(record, false);
        return;
    }
    uiWidget::HandleEvent(sender, id, payload);
}

void uiBase::Update()
{
    // The first update builds the tree if nobody has called Build yet.
    if (!m_built)
        Build();
    ++m_frameCount;
    uiWidget::Update();
    if (m_globalMaster)
        m_globalMaster->Update();
}

void uiBase::DoRendering()
{
    if (IsEnabled() && m_globalMaster)
        m_globalMaster->RefreshIfPending();
}

void uiBase::Build()
{
    // Set before the master builds, so an Update that arrives meanwhile does not start a second
    // build.
    m_built = true;
    if (m_globalMaster)
        m_globalMaster->Build();
}

void uiBase::LoadTune()
{
    // Recorded even without a master; ApplyStringTable reloads the tuning only after a first load
    // has been asked for.
    m_started = true;
    if (m_globalMaster)
        m_globalMaster->LoadTune();
}

void uiBase::PushMaster(uiMaster* master) { m_masters.emplace_back(master); }

void uiBase::PopMaster()
{
    if (!m_masters.empty())
        m_masters.pop_back();
}

uiMaster* uiBase::GetCurrentMaster() const { return m_masters.empty() ? nullptr : m_masters.back().Get(); }

void uiBase::ApplyStringTable(uiStringTableRecord* record, bool skipLoad)
{
    // Asking for the table already in use does nothing: no load, no event, no tune reload.
    if (!record || record->Matches(m_inUse))
        return;
    // Stored before anyone is told, so handlers that call GetLanguage or GetTuneFolder already see
    // the new language.
    m_inUse.Assign(record->name, record->language, record->third);
    // With skipLoad the loaded strings stay as they are, but the elements are still notified.
    if (!skipLoad) {
        STRINGTABLE.Unload();
        STRINGTABLE.Load(m_inUse.name, m_inUse.language, static_cast<std::uint32_t>(m_inUse.third), false);
    }
    // Keeps the record alive while the master and the event handlers run, whatever they release.
    uiRef<uiStringTableRecord> held(record);
    if (m_globalMaster)
        m_globalMaster->LanguageChanged(1);
    PostEvent(uiEvent::kStringTableChanged, record);
    if (m_started && m_built)
        LoadTune();
}

void uiBase::SetStringTable(const char* name, std::int32_t language, std::int32_t third, bool skipLoad)
{
    // Filled in a separate record, because writing straight into m_inUse would make Matches see no
    // change.
    m_requested->Assign(name, language, third);
    ApplyStringTable(m_requested.Get(), skipLoad);
}

uiWidget* uiBase::FindChild(const char* name, const char*) const
{
    auto it = m_byNameIndex.find(std::string_view(name ? name : ""));
    return it == m_byNameIndex.end() ? nullptr : it->second;
}

bool uiBase::FindChildAs(const char* name, uiRef<uiWidget>& out, const char* className) const
{
    uiWidget* element = FindChild(name);
    if (!element || (className && !element->IsA(className))) {
        // Emptied on failure so that the caller is not left with an element from an earlier
        // search. A null class name accepts any element.
        out.Reset();
        return false;
    }
    out = element;
    return true;
}

bool uiBase::FindById(std::uint32_t nameId, uiRef<uiWidget>& out, const char* className) const
{
    uiWidget* element = FindSlotById(nameId);
    if (!element || (className && !element->IsA(className))) {
        out.Reset();
        return false;
    }
    out = element;
    return true;
}

std::uint32_t uiBase::GetNameId(const char* name, bool* existed)
{
    const std::string_view key(name ? name : "");
    auto it = m_ids.find(key);
    // Tells whether the name had an id before this call, which may be about to give it one.
    if (existed)
        *existed = it != m_ids.end();
    if (it != m_ids.end())
        return it->second;
    // The first new name gets 2, the next 3, and asking for the first again returns 2. Null and
    // empty names share one id.
    const std::uint32_t id = m_nextId++;
    m_ids.emplace(std::string(key), id);
    return id;
}

int uiBase::RegisterElement(uiWidget* element)
{
    const char* name = element->GetName() ? element->GetName() : "";
    auto [it, added] = m_byName.try_emplace(std::string(name));
    if (!added) {
        // The refusal comes before the index and the id slot are touched, so the first owner keeps
        // all its entries.
        coreErrorf("uiBase::RegisterElement: the name %s is registered already", name);
        return 0;
    }
    it->second = element;
    m_byNameIndex.emplace(it->first, element);
    const std::uint32_t id = element->GetNameId();
    // Id 7 with two slots grows the vector to eight; the slots between stay null until their
    // elements register.
    if (id >= m_byId.size())
        m_byId.resize(id + 1);
    m_byId[id] = element;
    return 2;
}

int uiBase::UnregisterElement(uiWidget* element)
{
    // Only entries that hold this element: a refused duplicate never owned the name.
    int  removed = 0;
    auto it = m_byName.find(std::string_view(element->GetName() ? element->GetName() : ""));
    if (it != m_byName.end() && it->second.Get() == element) {
        // Moved out so that the reference is dropped only at the end of the block, when both name
        // entries are gone and a destructor it may trigger finds neither.
        uiRef<uiWidget> dropped = std::move(it->second);
        // Must precede the erase from m_byName, since the key looked up here lives in that entry.
        if (auto indexed = m_byNameIndex.find(std::string_view(it->first)); indexed != m_byNameIndex.end())
            m_byNameIndex.erase(indexed);
        m_byName.erase(it);
        ++removed;
    }
    const std::uint32_t id = element->GetNameId();
    if (id < m_byId.size() && m_byId[id].Get() == element) {
        uiRef<uiWidget> dropped = std::move(m_byId[id]);
        ++removed;
    }
    return removed;
}

void uiBase::SetTuneFolder(const char* folder)
{
    const std::size_t length = folder ? std::strlen(folder) : 0;
    // "tune/ui" and "tune/ui/" both give "tune/ui/en" for language 0; a null or empty folder gives
    // just "en".
    const bool        plain = length == 0 || folder[length - 1] == '/' || folder[length - 1] == '\\';
    for (int i = 0; i < kLanguages; ++i) {
        const std::string path = std::string(folder ? folder : "") + (plain ? "" : "/") + kLanguageCodes[i];
        m_tuneFolders[i].Set(path.c_str());
    }
}

const char* uiBase::GetTuneFolder() const
{
    // The language number is stored unchecked, so one outside the table falls back to the first
    // folder here.
    const int language = m_inUse.language >= 0 && m_inUse.language < kLanguages ? m_inUse.language : 0;
    return m_tuneFolders[language].Get();
}

void uiBase::GetLanguage(std::int32_t* language, std::int32_t* third) const
{
    if (language)
        *language = m_inUse.language;
    if (third)
        *third = m_inUse.third;
}
