#pragma once
// uiWidget: the base of every UI element. An element has a name and the root's numeric id for
// that name, a reference count with self-teardown, a table of event handlers and a table of
// event translations, an enable state with a delayed enable, and a tune object that reads its
// fields from "<root tune folder>/<name>.ui". Its master (uiMaster) owns it through the master's
// lists and the root's maps; those registrations are the element's internal references.
//
// Events are synchronous: PostEvent runs every handler registered for the id, in registration
// order, and then every wildcard handler, on the main thread, before it returns. A handler entry
// keeps its target's name id, never a pointer: a torn-down target is simply not found.
// Handlers may post, add or remove handlers and tear elements down while a post walks the
// table; a walk runs only entries that existed when it began and never touches a freed one.
//
// Contract: main thread only; a root (uiBase) must exist before any other element is made.
// Releasing the last outside reference (ReleaseRef) detaches, unregisters and deletes the
// element; while a post runs, the deletion waits until the outermost post returns.

#include <cstdint>
#include <vector>

#include "racing/zel/src/dat/Base.h"
#include "racing/zel/src/parse/FileIO.h"
#include "racing/zel/src/ui/EventData.h"
#include "racing/zel/src/ui/EventIds.h"
#include "racing/zel/src/ui/Ref.h"
#include "racing/zel/src/ui/String.h"

class datParser;
class uiMaster;
class uiWidget;

using uiHandler = void (uiWidget::*)(uiWidget* sender, std::uint32_t id, uiEventData* payload);

// The element's tune file: class "ui" in the current root's tune folder for its language.
class uiTune : public parFileIO {
public:
    explicit uiTune(uiWidget* owner) : m_owner(owner) {}
    void        AddFields(datParser& parser) override;
    void        PostLoad() override;
    const char* GetDirectory() const override;
    const char* GetClassName() const override { return "ui"; }

private:
    uiWidget* m_owner;  // borrowed: the element that embeds this object
};

class uiWidget : public datRefCount {
public:
    enum StateFlags : std::uint32_t {
        kEnabled            = 1,
        kPostsEvents        = 2,
        kReceivesEvents     = 4,
        kAttachedToParent   = 8,
        kDestroyed          = 16,
        kTearingDown        = 32,
        kRegistered         = 64,
        kTuneInMaster       = 128,
        kTuneEnabled        = 256,
        kUpdatedSinceEnable = 512,
        kHasTranslations    = 1024,  // the translation table is not empty
    };

    // With `registerWithMaster` and no parent the element joins the root's current master.
    uiWidget(const char* name, uiMaster* parent, bool registerWithMaster, bool takeId);
    ~uiWidget() override;
    uiWidget(const uiWidget&) = delete;
    uiWidget& operator=(const uiWidget&) = delete;

    // Counting is the base's, but a release of the last reference while a post runs deletes the
    // element only when the outermost post returns (see PostEvent).
    int AddRef() final { return datRefCount::AddRef(); }
    int Release() final;
    virtual void ReleaseRef();
    virtual void Destroy();
    virtual void HandleEvent(uiWidget* sender, std::uint32_t id, uiEventData* payload);
    virtual void ReceiveEvent(uiWidget* sender, std::uint32_t id, uiEventData* payload);
    virtual void Update();
    virtual void DoRendering() {}
    virtual void Build() {}
    virtual void LoadTune();
    virtual void TuneLoaded() {}
    virtual const char*   GetName() const { return m_name.Get(); }
    virtual std::uint32_t GetNameId() const { return m_nameId; }
    virtual void AddEventHandler(std::uint32_t targetId, std::uint32_t eventId, uiHandler handler);
    virtual void AddEventHandlerByName(const char* targetName, std::uint32_t eventId, uiHandler handler);
    virtual void AddEventHandlerForElement(uiWidget* target, std::uint32_t eventId, uiHandler handler);
    virtual void RemoveEventHandlers(std::uint32_t targetId);
    virtual void RemoveEventHandlersByName(const char* targetName);
    virtual void RemoveEventHandlersForElement(uiWidget* target);
    virtual void RemoveEventHandler(std::uint32_t targetId, std::uint32_t eventId);
    virtual void RemoveEventHandlerByName(const char* targetName, std::uint32_t eventId);
    virtual void RemoveEventHandlerForElement(uiWidget* target, std::uint32_t eventId);
    // A null sender is the posting element itself; the payload is borrowed for the call.
    virtual void PostEvent(std::uint32_t id, uiEventData* payload = nullptr, uiWidget* sender = nullptr);
    virtual void SetEnabled(bool on);
    virtual void SetEnableDelay(int updates) { m_enableDelay = static_cast<std::uint16_t>(updates); }
    virtual void SetEventFlags(bool posts, bool receives);
    virtual void AddEventTranslation(std::uint32_t incoming, std::uint32_t outgoing, uiEventData* payload);
    virtual void RemoveEventTranslation(std::uint32_t incoming, std::uint32_t outgoing);
    virtual void EnableTune(bool on);
    virtual void LanguageChanged(int) {}
    virtual void RegisterTuneFields(datParser&) {}
    virtual const char* GetClassName() const { return "uiWidget"; }
    virtual bool        IsA(const char* name) const;

    // The handler that most registrations use: the target receives the event (translations,
    // then HandleEvent).
    void StandardHandler(uiWidget* sender, std::uint32_t id, uiEventData* payload);

    void AttachToParent(int priority);
    void DetachFromParent();
    void RegisterWithMaster();
    void UnregisterFromMaster();
    void RefreshIfPending();
    void SetTuneInMaster(bool on);

    // A scope's hold (uiHold): keeps the memory alive without counting as an outside reference,
    // so an element that only its master holds is not torn down when the scope ends.
    void Hold()
    {
        AddRef();
        ++m_holds;
    }
    void Unhold()
    {
        --m_holds;
        Release();
    }

    bool          IsEnabled() const { return (m_flags & kEnabled) != 0; }
    std::uint32_t GetFlags() const { return m_flags; }
    uiMaster*     GetParent() const { return m_parent.Get(); }
    int           GetEnableDelay() const { return m_enableDelay; }
    int           GetInternalRefs() const { return m_internalRefs; }
    uiTune&       GetTune() { return m_tune; }

protected:
    // "%s.<field>" filled with the element's name, for fields kept in the master's tune file.
    const char* FieldName(char* buffer, int size, const char* field) const;
    // Adds a field named "<field>" while the element has its own tune file, else "%s.<field>".
    void AddTuneField(datParser& parser, int type, const char* field, void* address) const;

    int HoldCount() const { return m_holds; }

    std::uint32_t m_flags;
    std::uint32_t m_nameId = 0;

private:
    struct HandlerEntry {
        std::uint32_t eventId;
        std::uint32_t seq;       // registration order; later entries have larger numbers
        std::uint32_t targetId;
        uiHandler     handler;
    };
    struct Translation {
        std::uint32_t            incoming;
        std::uint32_t            outgoing;
        uiRef<uiEventData>       payload;
    };

    void InsertHandler(std::uint32_t targetId, std::uint32_t eventId, uiHandler handler);
    // Runs the entries under `key` that were registered before the walk began.
    void RunHandlers(std::uint32_t key, std::uint32_t id, uiEventData* payload, uiWidget* sender);

    uiString                  m_name;
    std::vector<HandlerEntry> m_handlers;      // sorted by (eventId, seq)
    std::uint32_t             m_nextSeq = 1;
    std::uint32_t             m_handlerVersion = 0;
    std::int8_t               m_internalRefs = 0;
    std::int8_t               m_holds = 0;
    std::uint8_t              m_registrationRefs = 0;
    std::uint16_t             m_enableDelay = 0;
    std::vector<Translation>  m_translations;  // sorted by incoming id, stable
    uiTune                    m_tune;
    uiRef<uiMaster>           m_parent;
};

// Holds an element for the length of a scope (see uiWidget::Hold).
class uiHold {
public:
    explicit uiHold(uiWidget* element) : m_element(element)
    {
        if (m_element)
            m_element->Hold();
    }
    ~uiHold()
    {
        if (m_element)
            m_element->Unhold();
    }
    uiHold(const uiHold&) = delete;
    uiHold& operator=(const uiHold&) = delete;
    uiWidget* Get() const { return m_element; }

private:
    uiWidget* m_element;
};
