#pragma once
// vlPopup and vlPopupMgr: the HUD's menu popups. A popup is a page with a title key and up to
// kMaxRows rows, each a string-table key with the action number its menu runs; it belongs to
// the controller that opened it, and only that controller's choices count. The manager owns a
// fixed pool of popups, hands them out (Take) and back (Release), and keeps the list of those
// shown. This least form keeps the state the menus set and read; it draws nothing yet.
// Main thread only; nothing allocates after Create. Keys must outlive the popup (literals).

class vlPopup {
public:
    static constexpr int kMaxRows = 16;
    struct Row {
        const char* key = nullptr;
        int         action = 0;
        bool        greyed = false;
    };

    // Back to an empty, closed page without an owner.
    void Reset();
    void SetTitle(const char* key) { m_title = key; }
    const char* GetTitle() const { return m_title; }
    void SetOwner(int controller) { m_owner = controller; }
    int  GetOwner() const { return m_owner; }
    void SetKind(int kind) { m_kind = kind; }
    int  GetKind() const { return m_kind; }
    void SetFlag(int flag, bool on) { m_flags = on ? m_flags | flag : m_flags & ~flag; }
    bool HasFlag(int flag) const { return (m_flags & flag) != 0; }

    // A row past kMaxRows is dropped.
    void       AddRow(const char* key, int action, bool greyed = false);
    int        RowCount() const { return m_rowCount; }
    const Row& GetRow(int i) const { return m_rows[i]; }
    // The index of the row with this key, -1 for none.
    int        FindRow(const char* key) const;
    // The action of a row chosen by a controller: -1 unless the popup is open, the controller
    // owns it and the row exists and is not greyed.
    int        Choose(int controller, int row) const;

    bool IsOpen() const { return m_open; }
    void SetOpen(bool open) { m_open = open; }

private:
    const char* m_title = nullptr;
    Row         m_rows[kMaxRows];
    int         m_rowCount = 0;
    int         m_owner = -1;
    int         m_kind = 0;
    int         m_flags = 0;
    bool        m_open = false;
};

class vlPopupMgr {
public:
    static constexpr int kPoolSize = 8;

    static vlPopupMgr* Create();
    static void        Destroy();
    static vlPopupMgr* GetInstance();

    // A reset popup from the pool, null when all are taken.
    vlPopup* Take();
    void     Release(vlPopup* popup);
    // Opens the popup and puts it on the shown list, or closes it and takes it off.
    void     Show(vlPopup* popup);
    void     Hide(vlPopup* popup);
    bool     IsShown(const vlPopup* popup) const;
    int      ShownCount() const;

private:
    vlPopup m_pool[kPoolSize];
    bool    m_taken[kPoolSize] = {};
};
