#pragma once
// vlUiFlowControl: a menu as a chain of choices. Selection groups (one per menu level) hold
// items; the selected item of each group names the group that follows; the flow keeps the
// current group, its depth in the chain and the whole chain as a path of at most 12 groups.
// A group may be bound to a uiVariable that always holds the value of its selected item. The
// menu widgets display a flow and call Move; screens build the groups in code.
// vlUiMouse maps the mouse position into UI coordinates.
//
// Contract: main thread only. Groups and items are counted; entries, paths and the flow hold
// references. A chain longer than 12 groups or one that comes back to a group is cut there with
// an error; SkipDisabled stops after one lap. Callbacks run only when both function and object
// are set. Item texts from the string table are borrowed from it.

#include <cstdint>
#include <vector>

#include "racing/zel/src/dat/Base.h"
#include "racing/zel/src/ui/Ref.h"

class gfxTexture;
class uiVariable;

class vlUiFlowControl : public datRefCount {
public:
    static constexpr int kMaxPath = 12;
    enum Direction : int { kPreviousColumn = 0, kNextColumn = 1, kPreviousItem = 2, kNextItem = 3 };

    class SelectionGroup;

    class Item : public datRefCount {
    public:
        using Action = void (*)(void* object, Item* item);

        explicit Item(const char* key = nullptr);
        ~Item() override;
        void ReleaseRef() { Release(); }

        // With `copy` the item keeps its own copy of the text.
        void SetName(const std::uint16_t* text, bool copy);
        void SetHelpKey(const char* key);
        void SetIcon(const char* name);
        void SetValue(std::int32_t value);
        void SetSecondValue(std::int32_t value) { m_secondValue = value; }
        void SetTextValue(const char* text);
        void SetDisabled(bool on) { m_disabled = on; }
        void SetAction(Action action, void* object);
        void Invoke();

        const std::uint16_t* GetName() const { return m_text; }
        const std::uint16_t* GetHelp() const { return m_help; }
        gfxTexture*          GetIcon() const { return m_icon; }
        bool                 IsIntegerValued() const { return m_integerValued; }
        std::int32_t         GetValue() const { return m_value; }
        std::int32_t         GetSecondValue() const { return m_secondValue; }
        const char*          GetTextValue() const { return m_textValue; }
        bool                 IsDisabled() const { return m_disabled; }

    private:
        void FreeText();

        bool                 m_ownsText = false;
        const std::uint16_t* m_text = nullptr;
        const std::uint16_t* m_help = nullptr;   // borrowed: the string table's
        gfxTexture*          m_icon = nullptr;   // one reference
        bool                 m_integerValued = true;
        std::int32_t         m_value = -1;
        char*                m_textValue = nullptr;   // owned
        std::int32_t         m_secondValue = -1;
        bool                 m_disabled = false;
        Action               m_action = nullptr;
        void*                m_actionObject = nullptr;
    };

    class SelectionGroup : public datRefCount {
    public:
        using SuccessorCallback = SelectionGroup* (*)(void* argument, SelectionGroup* group, int entry);
        using FocusCallback = void (*)(void* object, SelectionGroup* group, bool focused, SelectionGroup* other);
        using SelectionCallback = void (*)(void* object, SelectionGroup* group, int newIndex, int oldIndex);

        struct Entry {
            uiRef<Item>           item;
            uiRef<SelectionGroup> successor;
            SuccessorCallback     callback = nullptr;
            void*                 argument = nullptr;
        };

        SelectionGroup(std::int32_t level, std::uint32_t id, const char* helpKey = nullptr);
        ~SelectionGroup() override;
        void ReleaseRef() { Release(); }

        Entry& AddItem(const char* key, const char* icon, std::int32_t value, SelectionGroup* successor,
                       std::int32_t secondValue, bool attachHelp);
        Entry& AddItemWithText(const char* text, const char* icon, std::int32_t value, SelectionGroup* successor,
                               std::int32_t secondValue, bool attachHelp);
        Entry& AddEntry(Item* item, SelectionGroup* successor);
        Entry& AddEntryWithCallback(Item* item, SuccessorCallback callback, void* argument);

        int                  GetEntryCount() const { return static_cast<int>(m_entries.size()); }
        Entry*               GetEntry(int i);
        Entry*               GetSelectedEntry() { return GetEntry(m_selected); }
        int                  GetSelectedIndex() const { return m_selected; }
        std::int32_t         GetSelectedValue();
        const std::uint16_t* GetSelectedHelp();
        std::int32_t         GetLevel() const { return m_level; }
        std::uint32_t        GetId() const { return m_id; }

        void  SetSelectedIndex(int i);
        void  SkipDisabled();
        Item* SelectItemByValue(std::int32_t value);
        void  SelectItemByText(const char* text);
        Item* FindItemByValue(std::int32_t value);
        void  BindVariable(uiVariable* variable, bool sync);
        void  BindVariableByName(const char* name, bool sync);
        void  SetSelectedItemAccordingToVariable();
        // Gives the bound variable the selected item's value.
        void  ApplySelection();
        uiVariable* GetVariable() const { return m_variable.Get(); }

        void SetSuccessorCallback(SuccessorCallback callback, void* argument);
        void SetSuccessorGroup(SelectionGroup* group) { m_defaultSuccessor = group; }
        void SetFocusCallback(FocusCallback callback, void* object);
        void SetSelectionChangedCallback(SelectionCallback callback, void* object);
        void SetSelectionChangingCallback(SelectionCallback callback, void* object);
        void SetSidewaysChoice(bool on) { m_sideways = on; }
        bool IsSidewaysChoice() const { return m_sideways; }

        SelectionGroup* GetSuccessor(int i);
        void NotifyFocus(bool focused, SelectionGroup* other);
        void NotifySelectionChanged(int newIndex, int oldIndex);
        void NotifySelectionChanging(int newIndex, int oldIndex);

    private:
        // Icon, values and (with attachHelp) the help of the key "<helpBase>_Help", then the entry.
        Entry& AddNewItem(Item* item, const char* helpBase, const char* icon, std::int32_t value,
                          SelectionGroup* successor, std::int32_t secondValue, bool attachHelp);

        std::int32_t          m_level;
        std::uint32_t         m_id;
        std::int32_t          m_selected = 0;
        std::vector<Entry>    m_entries;
        uiRef<SelectionGroup> m_defaultSuccessor;
        SuccessorCallback     m_successor = nullptr;
        void*                 m_successorArgument = nullptr;
        FocusCallback         m_focus = nullptr;
        void*                 m_focusObject = nullptr;
        SelectionCallback     m_changed = nullptr;
        void*                 m_changedObject = nullptr;
        SelectionCallback     m_changing = nullptr;
        void*                 m_changingObject = nullptr;
        uiRef<uiVariable>     m_variable;
        const std::uint16_t*  m_help = nullptr;   // borrowed: the string table's
        bool                  m_sideways = false;
    };

    struct Path {
        uiRef<SelectionGroup> groups[kMaxPath];
        std::int32_t          selected[kMaxPath] = {};
        std::int32_t          count = 0;
        std::int32_t          depth = -1;
    };

    vlUiFlowControl() = default;
    void ReleaseRef() { Release(); }

    void SetFirstGroup(SelectionGroup* group);
    void Restart();
    void Move(int direction, int count);
    bool Preview(int direction, int count, SelectionGroup** group, int* depth, int* index);
    void ApplyPath(bool rebuild);
    void SyncSuccessors(SelectionGroup* group);

    const Path&     GetCurrentPath() const { return m_current; }
    const Path&     GetPreviousPath() const { return m_previous; }
    SelectionGroup* GetCurrentGroup() const { return m_group.Get(); }
    SelectionGroup* GetFirstGroup() const { return m_first.Get(); }
    int             GetDepth() const { return m_depth; }

private:
    void BuildPath(Path& path);
    // The group at `depth` along the selected successors (the last one when depth < 0).
    SelectionGroup* GroupAt(int depth, int* reached);

    Path                  m_current;
    Path                  m_previous;
    uiRef<SelectionGroup> m_first;
    uiRef<SelectionGroup> m_group;
    std::int32_t          m_depth = 0;
};

class vlUiMouse {
public:
    vlUiMouse();
    ~vlUiMouse();
    vlUiMouse(const vlUiMouse&) = delete;
    vlUiMouse& operator=(const vlUiMouse&) = delete;
    static vlUiMouse* GetInstance();

    void SetOrigin(int x, int y);
    void GetOrigin(int* x, int* y) const;
    void SetScale(float x, float y);
    void GetScale(float* x, float* y) const;
    int  GetX() const;
    int  GetY() const;
    // The mapping itself, for a position in window pixels.
    int  MapX(int windowX) const;
    int  MapY(int windowY) const;

private:
    std::int32_t m_originX = 0, m_originY = 0;
    float        m_scaleX = 1.0f, m_scaleY = 1.0f;
};
