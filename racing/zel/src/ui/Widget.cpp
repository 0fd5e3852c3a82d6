#include "racing/zel/src/ui/Widget.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/parse/Parser.h"
#include "racing/zel/src/ui/Base.h"

namespace {
// The counter of generated names; every root constructor resets it to 1.
std::uint32_t g_generatedNames = 1;

// Posts running on the stack, and the elements whose last reference went while one ran. Those
// are deleted when the outermost post returns, so that a post can call each target without
// taking a hold on it: a handler that releases its own element, or another target of the post,
// never frees memory that a call still on the stack uses.
int                    g_postsRunning = 0;
std::vector<uiWidget*> g_releasedDuringPosts;

void DeleteReleasedDuringPosts()
{
    // A deletion may post again and release more elements: take the list until it stays empty.
    while (!g_releasedDuringPosts.empty()) {
        std::vector<uiWidget*> released;
        released.swap(g_releasedDuringPosts);
        for (uiWidget* element : released)
            element->Release();
    }
}

class PostScope {
public:
    PostScope() { ++g_postsRunning; }
    ~PostScope()
    {
        if (--g_postsRunning == 0)
            DeleteReleasedDuringPosts();
    }
    PostScope(const PostScope&) = delete;
    PostScope& operator=(const PostScope&) = delete;
};
}  // namespace

void uiResetGeneratedNames() { g_generatedNames = 1; }

void uiTune::AddFields(datParser& parser) { m_owner->RegisterTuneFields(parser); }
void uiTune::PostLoad() { m_owner->TuneLoaded(); }

const char* uiTune::GetDirectory() const
{
    const uiBase* root = uiBase::GetCurrent();
    return root ? root->GetTuneFolder() : "tune/ui";
}

uiWidget::uiWidget(const char* name, uiMaster* parent, bool registerWithMaster, bool takeId)
    : m_flags(kEnabled | kPostsEvents | kReceivesEvents), m_tune(this), m_parent(parent)
{
    uiBase* root = uiBase::GetCurrent();
    if (!parent && registerWithMaster && root)
        m_parent = root->GetCurrentMaster();
    if (name) {
        m_name.Set(name);
    } else {
        char generated[128];
        std::snprintf(generated, sizeof generated, "~%s.%x", m_parent ? m_parent->GetName() : "", g_generatedNames++);
        m_name.Set(generated);
    }
    if (takeId && root)
        m_nameId = root->GetNameId(m_name.Get());
    if (registerWithMaster && m_parent)
        RegisterWithMaster();   // only takes references, so the half-built element stays
}

uiWidget::~uiWidget()
{
    m_parent.Reset();
    m_handlers.clear();
    m_translations.clear();
}

int uiWidget::Release()
{
    // The last reference waits for the end of the running posts; the element stays counted once
    // until then, so a reference taken meanwhile keeps it.
    if (g_postsRunning > 0 && RefCount() == 1) {
        g_releasedDuringPosts.push_back(this);
        return 0;
    }
    return datRefCount::Release();
}

bool uiWidget::IsA(const char* name) const { return std::strcmp(name, GetClassName()) == 0; }

void uiWidget::ReleaseRef()
{
    if (!(m_flags & kTearingDown) && RefCount() == m_internalRefs + m_holds + 1) {
        m_flags |= kTearingDown;
        DetachFromParent();
        UnregisterFromMaster();
        m_flags |= kDestroyed;
    }
    Release();
}

void uiWidget::Destroy()
{
    AddRef();
    m_handlers.clear();
    ++m_handlerVersion;
    DetachFromParent();
    UnregisterFromMaster();
    m_parent.Reset();
    m_flags = (m_flags & ~kEnabled) | kDestroyed;
    ReleaseRef();
}

void uiWidget::HandleEvent(uiWidget*, std::uint32_t id, uiEventData*)
{
    switch (id) {
    case uiEvent::kEnable: SetEnabled(true); break;
    case uiEvent::kEnableNextUpdate: SetEnableDelay(1); break;
    case uiEvent::kDisable: SetEnabled(false); break;
    default: break;
    }
}

void uiWidget::ReceiveEvent(uiWidget* sender, std::uint32_t id, uiEventData* payload)
{
    if (m_flags & kDestroyed)
        return;
    auto first = std::lower_bound(m_translations.begin(), m_translations.end(), id,
                                  [](const Translation& t, std::uint32_t key) { return t.incoming < key; });
    if (first == m_translations.end() || first->incoming != id) {
        HandleEvent(sender, id, payload);
        return;
    }
    // HandleEvent may change the table: walk by index and hold each entry's payload.
    for (std::size_t i = static_cast<std::size_t>(first - m_translations.begin());
         i < m_translations.size() && m_translations[i].incoming == id; ++i) {
        const std::uint32_t outgoing = m_translations[i].outgoing;
        uiRef<uiEventData>  held = m_translations[i].payload;
        HandleEvent(sender, outgoing, held.Get());
        if (m_flags & kDestroyed)
            return;
    }
}

void uiWidget::Update()
{
    if (m_flags & kEnabled)
        m_flags |= kUpdatedSinceEnable;
    if (m_enableDelay != 0 && --m_enableDelay == 0)
        SetEnabled(true);
}

void uiWidget::LoadTune()
{
    if (m_flags & kTuneEnabled)
        m_tune.Load();
}

void uiWidget::InsertHandler(std::uint32_t targetId, std::uint32_t eventId, uiHandler handler)
{
    const HandlerEntry entry{eventId, m_nextSeq++, targetId, handler};
    auto at = std::upper_bound(m_handlers.begin(), m_handlers.end(), eventId,
                               [](std::uint32_t key, const HandlerEntry& e) { return key < e.eventId; });
    m_handlers.insert(at, entry);
    ++m_handlerVersion;
}

void uiWidget::AddEventHandler(std::uint32_t targetId, std::uint32_t eventId, uiHandler handler)
{
    switch (eventId) {
    case uiEvent::kEnableNotices:
        AddEventHandler(targetId, uiEvent::kEnabled, handler);
        AddEventHandler(targetId, uiEvent::kDisabled, handler);
        break;
    case uiEvent::kEnableCommands:
        AddEventHandler(targetId, uiEvent::kEnable, handler);
        AddEventHandler(targetId, uiEvent::kDisable, handler);
        break;
    case uiEvent::kAnyEnableState:
        AddEventHandler(targetId, uiEvent::kEnableNotices, handler);
        AddEventHandler(targetId, uiEvent::kEnableCommands, handler);
        break;
    default: InsertHandler(targetId, eventId, handler); break;
    }
}

void uiWidget::AddEventHandlerByName(const char* targetName, std::uint32_t eventId, uiHandler handler)
{
    if (uiBase* root = uiBase::GetCurrent())
        AddEventHandler(root->GetNameId(targetName), eventId, handler);
}

void uiWidget::AddEventHandlerForElement(uiWidget* target, std::uint32_t eventId, uiHandler handler)
{
    if (target)
        AddEventHandler(target->GetNameId(), eventId, handler);
}

void uiWidget::RemoveEventHandlers(std::uint32_t targetId)
{
    std::erase_if(m_handlers, [targetId](const HandlerEntry& e) { return e.targetId == targetId; });
    ++m_handlerVersion;
}

void uiWidget::RemoveEventHandlersByName(const char* targetName)
{
    if (uiBase* root = uiBase::GetCurrent())
        RemoveEventHandlers(root->GetNameId(targetName));
}

void uiWidget::RemoveEventHandlersForElement(uiWidget* target)
{
    if (target)
        RemoveEventHandlers(target->GetNameId());
}

void uiWidget::RemoveEventHandler(std::uint32_t targetId, std::uint32_t eventId)
{
    std::erase_if(m_handlers,
                  [=](const HandlerEntry& e) { return e.targetId == targetId && e.eventId == eventId; });
    ++m_handlerVersion;
}

void uiWidget::RemoveEventHandlerByName(const char* targetName, std::uint32_t eventId)
{
    if (uiBase* root = uiBase::GetCurrent())
        RemoveEventHandler(root->GetNameId(targetName), eventId);
}

void uiWidget::RemoveEventHandlerForElement(uiWidget* target, std::uint32_t eventId)
{
    if (target)
        RemoveEventHandler(target->GetNameId(), eventId);
}

void uiWidget::RunHandlers(std::uint32_t key, std::uint32_t id, uiEventData* payload, uiWidget* sender)
{
    const uiBase*       root = uiBase::GetCurrent();
    const std::uint32_t limit = m_nextSeq;   // handlers added by the walk wait for the next post
    std::uint32_t       lastSeq = 0;
    auto next = [&]() {
        return std::upper_bound(m_handlers.begin(), m_handlers.end(), std::pair{key, lastSeq},
                                [](const std::pair<std::uint32_t, std::uint32_t>& k, const HandlerEntry& e) {
                                    return k.first != e.eventId ? k.first < e.eventId : k.second < e.seq;
                                });
    };
    // Every change of the table raises its version: while that stays, the walk's place and end hold.
    std::uint32_t version = m_handlerVersion;
    auto          it = next();
    auto          end = m_handlers.end();
    while (it != end && it->eventId == key && it->seq < limit) {
        // The fields the call needs are read before it: a handler may change the table.
        const uiHandler handler = it->handler;
        lastSeq = it->seq;
        if (uiWidget* target = root->FindSlotById(it->targetId); target && (target->m_flags & kReceivesEvents)) {
            // Most entries name the standard handler for a target without translations: the
            // direct call to HandleEvent saves the member-pointer thunk and the table search on
            // the common path.
            if (handler != &uiWidget::StandardHandler)
                (target->*handler)(sender, id, payload);
            else if (!(target->m_flags & (kHasTranslations | kDestroyed)))
                target->HandleEvent(sender, id, payload);
            else
                target->ReceiveEvent(sender, id, payload);
        }
        if (version == m_handlerVersion) {
            ++it;
        } else {
            version = m_handlerVersion;
            it = next();
            end = m_handlers.end();
        }
    }
}

void uiWidget::PostEvent(std::uint32_t id, uiEventData* payload, uiWidget* sender)
{
    if ((m_flags & (kEnabled | kPostsEvents | kDestroyed)) != (kEnabled | kPostsEvents))
        return;
    uiBase* root = uiBase::GetCurrent();
    if (!root)
        return;
    // No element is deleted before the outermost post returns; the holds keep the root, this
    // element and the sender from being torn down by a handler, and the payload alive.
    const PostScope    scope;
    uiHold             holdRoot(root);
    uiHold             holdSelf(this);
    uiHold             holdSender(sender ? sender : this);
    uiRef<uiEventData> holdPayload(payload);
    RunHandlers(id, id, payload, holdSender.Get());
    RunHandlers(uiEvent::kWildcard, id, payload, holdSender.Get());
}

void uiWidget::StandardHandler(uiWidget* sender, std::uint32_t id, uiEventData* payload)
{
    ReceiveEvent(sender, id, payload);
}

void uiWidget::SetEnabled(bool on)
{
    if (!on)
        m_enableDelay = 0;
    if (on == ((m_flags & kEnabled) != 0))
        return;
    if (on) {
        m_flags = (m_flags | kEnabled) & ~kUpdatedSinceEnable;
        PostEvent(uiEvent::kEnabled);
    } else {
        PostEvent(uiEvent::kDisabled);
        m_flags &= ~kEnabled;
    }
}

void uiWidget::SetEventFlags(bool posts, bool receives)
{
    m_flags = posts ? m_flags | kPostsEvents : m_flags & ~kPostsEvents;
    m_flags = receives ? m_flags | kReceivesEvents : m_flags & ~kReceivesEvents;
}

void uiWidget::AddEventTranslation(std::uint32_t incoming, std::uint32_t outgoing, uiEventData* payload)
{
    auto at = std::upper_bound(m_translations.begin(), m_translations.end(), incoming,
                               [](std::uint32_t key, const Translation& t) { return key < t.incoming; });
    m_translations.insert(at, Translation{incoming, outgoing, uiRef<uiEventData>(payload)});
    m_flags |= kHasTranslations;
}

void uiWidget::RemoveEventTranslation(std::uint32_t incoming, std::uint32_t outgoing)
{
    auto it = std::find_if(m_translations.begin(), m_translations.end(), [=](const Translation& t) {
        return t.incoming == incoming && t.outgoing == outgoing;
    });
    if (it != m_translations.end())
        m_translations.erase(it);
    if (m_translations.empty())
        m_flags &= ~kHasTranslations;
}

void uiWidget::EnableTune(bool on)
{
    if (on) {
        m_flags |= kTuneEnabled;
        m_tune.SetName(GetName());
    } else {
        m_flags &= ~kTuneEnabled;
    }
}

void uiWidget::AttachToParent(int priority)
{
    if (!m_parent)
        return;
    // Attaching again drops the old child entry inside AddChild: it still counts as internal
    // then, so an element only its master holds is not taken for released and torn down.
    const bool wasAttached = (m_flags & kAttachedToParent) != 0;
    ++m_internalRefs;
    m_flags |= kAttachedToParent;
    m_parent->AddChild(this, priority);
    if (wasAttached)
        --m_internalRefs;
}

void uiWidget::DetachFromParent()
{
    if (!(m_flags & kAttachedToParent))
        return;
    m_flags &= ~kAttachedToParent;
    --m_internalRefs;
    if (m_parent)
        m_parent->RemoveChild(this);
}

void uiWidget::RegisterWithMaster()
{
    const int taken = m_parent->Register(this);
    m_registrationRefs = static_cast<std::uint8_t>(taken);
    m_internalRefs = static_cast<std::int8_t>(m_internalRefs + taken);
    m_flags |= kRegistered;
}

void uiWidget::UnregisterFromMaster()
{
    if (!(m_flags & kRegistered))
        return;
    m_internalRefs = static_cast<std::int8_t>(m_internalRefs - m_registrationRefs);
    m_flags &= ~kRegistered;
    m_registrationRefs = 0;
    if (m_parent)
        m_parent->Unregister(this);
}

void uiWidget::RefreshIfPending()
{
    if ((m_flags & (kEnabled | kUpdatedSinceEnable)) == (kEnabled | kUpdatedSinceEnable))
        DoRendering();
}

void uiWidget::SetTuneInMaster(bool on) { m_flags = on ? m_flags | kTuneInMaster : m_flags & ~kTuneInMaster; }

void uiWidget::AddTuneField(datParser& parser, int type, const char* field, void* address) const
{
    char name[datParser::kNameSize * 2];
    if (m_flags & kTuneEnabled)
        std::snprintf(name, sizeof name, "%s", field);
    else
        FieldName(name, sizeof name, field);
    parser.AddField(type, name, address);
}

const char* uiWidget::FieldName(char* buffer, int size, const char* field) const
{
    std::snprintf(buffer, static_cast<std::size_t>(size), "%s.%s", GetName(), field);
    return buffer;
}
