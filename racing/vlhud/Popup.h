#pragma once
// vlPopup and vlPopupMgr: the HUD's menu popups. A popup is a page with a title (a string-table
// key, or a text of its own) and up to kMaxRows rows, each a key or a text of its own with an
// optional second-column text (results and scores), a colour and the action numbers its menu
// runs on select, left and right; it belongs to the controller that opened it, and only that
// controller's choices count. A popup may also carry up to kMaxButtons buttons (a key and an
// action) with a highlight of their own, which starts on the first button that has an action and
// moves over those that have one; with its buttons enabled, accept runs the highlighted one. The
// manager owns a fixed pool of popups, hands them out (Take) and back (Release), and keeps the
// list of those shown. Each frame the shown popups open a step further (vlPopupOpening) and are
// drawn over the whole screen in the "popup" font (PopupDraw.cpp). Main thread only; nothing
// allocates after Create but the font, taken at the first draw. Keys must outlive the popup
// (literals); texts are copied and cut to fit.

class txtFontTex;

class vlPopup {
public:
    static constexpr int kMaxRows = 40;
    static constexpr int kMaxButtons = 15;
    static constexpr int kTextSize = 48;
    static constexpr int kScoreSize = 24;
    // Kinds the menus use.
    enum Kind : int { kNoKind, kPause, kResults, kOptions, kMessage = 5, kKeyboard = 6 };
    struct Row {
        const char* key = nullptr;   // null: the row shows `text`
        char        text[kTextSize] = {};
        char        score[kScoreSize] = {};   // the second column
        float       colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        int         action = 0;   // on select
        int         left = 0;     // on left and right (0: none)
        int         right = 0;
        int         team = 0;
        bool        greyed = false;
        bool        textIsKey = false;   // `text` holds a key made up at run time
        // The key, or the row's own text.
        const char* Label() const { return key ? key : text; }
        // A row the highlight can rest on: one that does something when chosen or stepped.
        bool Selectable() const { return !greyed && (action || left || right); }
    };
    struct Button {
        const char* key = nullptr;
        int         action = 0;
    };

    // Back to an empty, closed page without an owner.
    void Reset();
    void SetTitle(const char* key) { m_title = key; }
    // A title of the popup's own (a formatted headline).
    void SetTitleText(const char* text);
    const char* GetTitle() const { return m_title; }
    // Whether the title is the popup's own text rather than a key.
    bool        HasOwnTitle() const { return m_title == m_titleText; }
    void SetOwner(int controller) { m_owner = controller; }
    int  GetOwner() const { return m_owner; }
    void SetKind(int kind) { m_kind = kind; }
    int  GetKind() const { return m_kind; }
    void SetFlag(int flag, bool on) { m_flags = on ? m_flags | flag : m_flags & ~flag; }
    bool HasFlag(int flag) const { return (m_flags & flag) != 0; }
    void SetColumns(int columns) { m_columns = columns; }
    int  GetColumns() const { return m_columns; }

    // A row past kMaxRows is dropped (the returned index is then -1).
    int        AddRow(const char* key, int action, bool greyed = false);
    // A row showing a text of its own (copied), with a second-column text or none.
    int        AddTextRow(const char* text, const char* score);
    // Left and right actions of a row.
    void       SetRowSides(int row, int left, int right);
    void       SetRowKey(int row, const char* key);
    // The row shows this text (copied) instead of a key.
    void       SetRowText(int row, const char* text);
    // The row shows the text of a key made up at run time (copied; an empty key shows nothing).
    void       SetRowKeyText(int row, const char* key);
    void       SetRowScore(int row, const char* score);
    void       SetRowGreyed(int row, bool greyed);
    void       SetRowColour(int row, const float (&colour)[4]);
    void       SetRowTeam(int row, int team);
    int        RowCount() const { return m_rowCount; }
    const Row& GetRow(int i) const { return m_rows[i]; }
    // The index of the row with this key, -1 for none.
    int        FindRow(const char* key) const;
    // The action of a row chosen by a controller: -1 unless the popup is open, the controller
    // owns it and the row exists and is not greyed.
    int        Choose(int controller, int row) const;

    // The highlighted row: moves by one over the rows that are not greyed, wrapping.
    int  GetSelection() const { return m_selection; }
    void MoveSelection(int step);
    void SetSelection(int row) { m_selection = row; }

    // A button past kMaxButtons is dropped.
    void AddButton(const char* key, int action);
    int  ButtonCount() const { return m_buttonCount; }
    const Button& GetButton(int i) const { return m_buttons[i]; }
    void EnableButtons(bool on) { m_buttonsEnabled = on; }
    // The highlighted button: -1 until a button with an action is added; moves by one over the
    // buttons that have an action, wrapping.
    int  GetButtonSelection() const { return m_buttonSelection; }
    void MoveButtonSelection(int step);
    // The action of the highlighted button, with the buttons enabled and the popup open; 0 for
    // none.
    int  AcceptedButton() const;

    bool IsOpen() const { return m_open; }
    void SetOpen(bool open) { m_open = open; }
    // A covered popup stays open but is not drawn: a page over it (a question about it) stands in
    // for it on the screen until it is uncovered.
    bool IsCovered() const { return m_covered; }
    void SetCovered(bool covered) { m_covered = covered; }

private:
    const char* m_title = nullptr;
    char        m_titleText[kTextSize] = {};
    Row         m_rows[kMaxRows];
    int         m_rowCount = 0;
    int         m_selection = 0;
    Button      m_buttons[kMaxButtons];
    int         m_buttonCount = 0;
    int         m_buttonSelection = -1;
    bool        m_buttonsEnabled = false;
    int         m_owner = -1;
    int         m_kind = kNoKind;
    int         m_flags = 0;
    int         m_columns = 1;
    bool        m_open = false;
    bool        m_covered = false;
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

    // One frame: the shown popups open a step further.
    void Update();
    // Draws the shown popups in the pool's order, each over the ones before it, on the current
    // viewport's screen.
    void Draw();

private:
    vlPopupMgr() = default;
    ~vlPopupMgr();
    vlPopupMgr(const vlPopupMgr&) = delete;
    vlPopupMgr& operator=(const vlPopupMgr&) = delete;
    void DrawPopup(const vlPopup& popup, int screenWidth, int screenHeight);

    vlPopup     m_pool[kPoolSize];
    bool        m_taken[kPoolSize] = {};
    txtFontTex* m_font = nullptr;   // one reference to "popup" from the first draw on
    bool        m_fontAsked = false;
};
