/*
 * Keeps two lists of elements: m_registered for building, tuning, language and teardown, and
 * m_children, sorted by priority, for update and drawing. The walks compare a version counter
 * after each call, so code that changes a list must raise its counter. Register and Unregister
 * also tell the current root. A reference taken out of a list is moved to a local first, because
 * dropping the last one may run code that comes back to the same list.
 */
#include "racing/zel/src/ui/Master.h"

#include <algorithm>
#include <cstring>

#include "racing/zel/src/ui/Base.h"

uiMaster::uiMaster(const char* name, uiMaster* parent, bool attach) : uiWidget(name, parent, attach, true)
{
    if (attach)
        AttachToParent(5000);
    EnableTune(true);
    SetTuneInMaster(true);
}

uiMaster::~uiMaster() = default;

bool uiMaster::IsA(const char* name) const { return std::strcmp(name, "uiMaster") == 0 || uiWidget::IsA(name); }

template <class Fn>
void uiMaster::ForEachChild(Fn fn)
{
    for (std::size_t i = 0; i < m_children.size(); ++i) {
        // Held, so the element outlives its own removal and can still be looked up after the call.
        uiHold              held(m_children[i].element.Get());
        const std::uint32_t version = m_childVersion;
        fn(held.Get());
        // With A, B, C and B being called: if B leaves, i steps back to 0 and the loop goes on to
        // C at 1; if D is put in front, B is found at 2 and C comes next.
        if (version != m_childVersion) {
            // The list changed: go on after the element just called, wherever it is now.
            auto at = std::find_if(m_children.begin(), m_children.end(),
                                   [&](const Child& c) { return c.element.Get() == held.Get(); });
            if (at == m_children.end())
                --i;   // it left the list: the next one moved into its place (wraps from 0 to -1)
            else
                i = static_cast<std::size_t>(at - m_children.begin());
        }
    }
}

template <class Fn>
void uiMaster::ForEachRegistered(Fn fn)
{
    for (std::size_t i = 0; i < m_registered.size(); ++i) {
        uiHold              held(m_registered[i].Get());
        const std::uint32_t version = m_registeredVersion;
        fn(held.Get());
        if (version != m_registeredVersion) {
            auto at = std::find_if(m_registered.begin(), m_registered.end(),
                                   [&](const uiRef<uiWidget>& r) { return r.Get() == held.Get(); });
            if (at == m_registered.end())
                --i;
            else
                i = static_cast<std::size_t>(at - m_registered.begin());
        }
    }
}

void uiMaster::Destroy()
{
    uiHold self(this);
    while (!m_registered.empty()) {
        uiHold first(m_registered.front().Get());
        first.Get()->Destroy();
        // The loop ends only when the list is empty, so an element still at the front has to go
        // here; first keeps it alive while erase runs.
        if (!m_registered.empty() && m_registered.front().Get() == first.Get()) {
            m_registered.erase(m_registered.begin());   // an element that did not leave on its own
            ++m_registeredVersion;
        }
    }
    uiWidget::Destroy();
}

void uiMaster::Update()
{
    uiWidget::Update();
    if (!IsEnabled())
        return;
    if (const uiBase* root = uiBase::GetCurrent())
        m_frameSeen = root->GetFrameCount();
    ForEachChild([](uiWidget* child) { child->Update(); });
}

void uiMaster::DoRendering()
{
    // m_drawChildren stops only the drawing; the children still get Update.
    if (IsEnabled() && m_drawChildren)
        ForEachChild([](uiWidget* child) { child->RefreshIfPending(); });
}

void uiMaster::Build()
{
    ForEachRegistered([](uiWidget* element) { element->Build(); });
}

void uiMaster::LoadTune()
{
    uiWidget::LoadTune();
    ForEachRegistered([](uiWidget* element) {
        // A master is entered even without a tune of its own, so that elements registered in it
        // get to load theirs.
        if ((element->GetFlags() & kTuneEnabled) || element->IsA("uiMaster"))
            element->LoadTune();
    });
}

void uiMaster::TuneLoaded()
{
    ForEachRegistered([](uiWidget* element) {
        if (!(element->GetFlags() & kTuneEnabled))
            element->TuneLoaded();
    });
}

void uiMaster::LanguageChanged(int flag)
{
    ForEachRegistered([flag](uiWidget* element) { element->LanguageChanged(flag); });
}

void uiMaster::RegisterTuneFields(datParser& parser)
{
    // A plain loop, unlike the walks above: an element's RegisterTuneFields must not change
    // m_registered. An element with both flags set is skipped, so its fields do not enter this
    // parser.
    for (const uiRef<uiWidget>& element : m_registered)
        if ((element->GetFlags() & (kTuneInMaster | kTuneEnabled)) == kTuneInMaster)
            element->RegisterTuneFields(parser);
}

void uiMaster::PushAsCurrent()
{
    if (uiBase* root = uiBase::GetCurrent())
        root->PushMaster(this);
}

void uiMaster::PopCurrent()
{
    if (uiBase* root = uiBase::GetCurrent())
        root->PopMaster();
}

void uiMaster::AddChild(uiWidget* element, int priority)
{
    uiHold held(element);
    // Adding again moves the element to its new priority instead of listing it twice; held keeps
    // it alive if the list had the last reference.
    RemoveChild(element);
    // Stops at the first priority not above the new one: adding 5 to 10, 5, 1 gives index 1, ahead
    // of the older 5.
    auto at = std::find_if(m_children.begin(), m_children.end(), [priority](const Child& c) { return c.priority <= priority; });
    m_children.insert(at, Child{priority, uiRef<uiWidget>(element)});
    ++m_childVersion;
}

void uiMaster::RemoveChild(uiWidget* element)
{
    auto at = std::find_if(m_children.begin(), m_children.end(), [element](const Child& c) { return c.element.Get() == element; });
    if (at == m_children.end())
        return;
    uiRef<uiWidget> dropped = std::move(at->element);   // released after the list is consistent
    m_children.erase(at);
    ++m_childVersion;
}

int uiMaster::Register(uiWidget* element)
{
    // Duplicates are not checked for; Unregister takes out every entry of the element and counts
    // each.
    m_registered.emplace_back(element);
    ++m_registeredVersion;
    uiBase* root = uiBase::GetCurrent();
    return 1 + (root ? root->RegisterElement(element) : 0);
}

int uiMaster::Unregister(uiWidget* element)
{
    uiHold held(element);   // keeps the element for the root's maps below
    int             count = 0;
    for (auto it = m_registered.begin(); it != m_registered.end();) {
        if (it->Get() != element) {
            ++it;
            continue;
        }
        uiRef<uiWidget> dropped = std::move(*it);   // released once the list is consistent
        it = m_registered.erase(it);
        ++m_registeredVersion;
        ++count;
    }
    uiBase* root = uiBase::GetCurrent();
    return count + (root ? root->UnregisterElement(element) : 0);
}
