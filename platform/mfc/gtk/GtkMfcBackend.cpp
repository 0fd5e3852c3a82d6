// The GTK 3 driver: every dialog is a GtkWindow (top level) or a GtkFixed (child dialog) in
// which the controls sit at their template positions, turned into pixels with base units
// measured from the widgets' font. User input goes through UserActions, so the framework
// sees the same commands as from the scripted user; when a script is loaded, its steps run
// from a timer inside the GTK loop (one step every $PLATFORM_MFC_SCRIPT_DELAY ms, default
// 300), so a person can watch.

#include "platform/mfc/Dialog.h"
#include "platform/mfc/ScriptedUser.h"
#include "platform/mfc/UserActions.h"
#include "platform/mfc/internal/MfcBackend.h"
#include "platform/win32/files/paths/WindowsPath.h"
#include "platform/win32/ui/MessageBox.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {

// The widgets of one window, kept in the model's untyped view pointer; FreeViews deletes it. For
// simple controls outer and inner are the same widget. A multi-line edit, a combo box and a
// picture have a container outside, and a group box and an etched line have no inner. Only
// noneRadio, which has no GTK parent, holds a reference of its own.
struct View {
    GtkWidget* outer = nullptr;      // what sits in the parent (the window, for top-level dialogs)
    GtkWidget* fixed = nullptr;      // dialogs: where children go
    GtkWidget* inner = nullptr;      // the label, text view, entry or button that shows the state
    GtkWidget* noneRadio = nullptr;  // first radio of a group: a hidden member meaning "none selected"
};

View* ViewOf(WindowModel& window) { return static_cast<View*>(window.view); }

// Text of the 8-bit code page as GTK wants it (UTF-8).
std::string ToUtf8(const std::string& text)
{
    // Typed text comes back from GTK as UTF-8 while other text may be in the 8-bit code page, so
    // valid UTF-8 passes unchanged. A lone byte E9 (e acute) is not valid UTF-8 and becomes C3 A9.
    if (g_utf8_validate(text.c_str(), static_cast<gssize>(text.size()), nullptr))
        return text;
    gchar* converted = g_convert(text.c_str(), static_cast<gssize>(text.size()), "UTF-8", "WINDOWS-1252", nullptr,
                                 nullptr, nullptr);
    std::string out = converted ? converted : "";
    g_free(converted);
    return out;
}

// "&Next >" becomes "_Next >": the mnemonic marks of the two toolkits.
std::string Mnemonic(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // A literal underscore is doubled, because GTK would take a single one for a mark: "a_b"
        // gives "a__b". The double ampersand is tested before the single one, and i++ skips its
        // second half, so "Save && Exit" gives "Save & Exit".
        if (text[i] == '_')
            out += "__";
        else if (text[i] == '&' && i + 1 < text.size() && text[i + 1] == '&')
            out += text[i++];
        else if (text[i] == '&')
            out += '_';
        else
            out += text[i];
    }
    return ToUtf8(out);
}

int ScriptDelay()
{
    const char* set = std::getenv("PLATFORM_MFC_SCRIPT_DELAY");
    // atoi gives 0 for text that is not a number, so "abc", 0 and negative values all end as 1 ms,
    // and the casts to guint never see a negative number.
    const int delay = set ? std::atoi(set) : 300;
    return delay > 0 ? delay : 1;
}

GtkWindow* WindowOf(WindowModel* window)
{
    if (!window)
        return nullptr;
    // Goes up to the top-level dialog because only its outer widget is a GtkWindow; that of a
    // child dialog is a GtkFixed.
    View* view = ViewOf(*window->TopLevel());
    return view ? GTK_WINDOW(view->outer) : nullptr;
}

// Changes by the framework arrive through Refresh and are copied from model to widgets by the Show
// functions; the user's input arrives through the static signal handlers, which write the model or
// call UserActions. m_updating keeps the first from being taken for the second. Signals carry a
// bare WindowModel pointer, so a model must outlive its widgets.
class Gtk final : public MfcBackend {
public:
    Gtk()
    {
        // Base units as the original computes them: the average width of the letters and
        // the height of a line of the dialog font.
        GtkWidget* probe = gtk_label_new(nullptr);
        g_object_ref_sink(probe);
        PangoLayout* layout = gtk_widget_create_pango_layout(probe, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
        int width = 0, height = 0;
        pango_layout_get_pixel_size(layout, &width, &height);
        g_object_unref(layout);
        g_object_unref(probe);
        // The probe has 52 letters, so width / 26 is twice the average width, and adding 1 before
        // halving rounds it. A width of 338 gives 13, then 14 / 2 = 7 for an average of 6.5.
        m_units = {(width / 26 + 1) / 2, height};
    }

    const char* Name() const override { return "gtk"; }
    DialogUnits BaseUnits() const override { return m_units; }

    // The parent's view must exist already, because a child dialog is put into the parent's
    // GtkFixed. Controls are built here with the dialog; child dialogs are passed over and need a
    // CreateView call of their own.
    void CreateView(WindowModel& dialog) override
    {
        auto* view = new View;
        dialog.view = view;
        view->fixed = gtk_fixed_new();
        const int width  = dialog.rect.right - dialog.rect.left;
        const int height = dialog.rect.bottom - dialog.rect.top;
        gtk_widget_set_size_request(view->fixed, width, height);
        if (dialog.parent) {
            view->outer = view->fixed;
            gtk_fixed_put(GTK_FIXED(ViewOf(*dialog.parent)->fixed), view->outer, dialog.rect.left, dialog.rect.top);
        } else {
            view->outer = gtk_window_new(GTK_WINDOW_TOPLEVEL);
            gtk_window_set_title(GTK_WINDOW(view->outer), ToUtf8(dialog.text).c_str());
            gtk_window_set_resizable(GTK_WINDOW(view->outer), FALSE);
            // GTK centres the window, so rect.left and rect.top do not place a top-level dialog;
            // Refresh leaves its Rect changes alone too.
            gtk_window_set_position(GTK_WINDOW(view->outer), GTK_WIN_POS_CENTER);
            gtk_container_add(GTK_CONTAINER(view->outer), view->fixed);
            g_signal_connect(view->outer, "delete-event", G_CALLBACK(OnDelete), &dialog);
            g_signal_connect(view->outer, "key-press-event", G_CALLBACK(OnKey), &dialog);
        }
        // Only the inside is shown here. The window itself waits for ShowState at the end, when
        // its controls are in place.
        gtk_widget_show(view->fixed);
        for (auto& child : dialog.children) {
            if (!child->isDialog)
                CreateControl(*child);
        }
        ShowState(dialog);
    }

    void DestroyView(WindowModel& dialog) override
    {
        // Destroying the outer widget takes down the whole tree, child dialogs included, and the
        // flag makes the click and text handlers ignore signals emitted on the way. FreeViews must
        // come second, as it clears the view pointer from which the outer widget is read.
        m_updating = true;
        gtk_widget_destroy(ViewOf(dialog)->outer);
        FreeViews(dialog);
        m_updating = false;
    }

    void Refresh(WindowModel& window, ModelChange change) override
    {
        View* view = ViewOf(window);
        // GTK emits "clicked" and "changed" for changes made by code just as for those of the
        // user. Without the flag, showing a tick would be passed on as a click.
        m_updating = true;
        switch (change) {
        case ModelChange::Visible:
        case ModelChange::Enabled:
            ShowState(window);
            break;
        case ModelChange::Rect:
            if (window.parent) {
                gtk_fixed_move(GTK_FIXED(ViewOf(*window.parent)->fixed), view->outer, window.rect.left, window.rect.top);
                gtk_widget_set_size_request(window.isDialog ? view->fixed : view->outer,
                                            window.rect.right - window.rect.left, window.rect.bottom - window.rect.top);
            }
            break;
        case ModelChange::Text:
            ShowText(window);
            break;
        case ModelChange::Check:
            ShowCheck(window);
            break;
        case ModelChange::Items:
            gtk_combo_box_text_remove_all(GTK_COMBO_BOX_TEXT(view->outer));
            for (const std::string& item : window.items)
                gtk_combo_box_text_append_text(GTK_COMBO_BOX_TEXT(view->outer), ToUtf8(item).c_str());
            ShowText(window);
            break;
        case ModelChange::Focus:
            // In a multi-line edit or a combo box outer is only a container, so the focus goes to
            // the widget inside that takes the keys.
            gtk_widget_grab_focus(view->inner ? view->inner : view->outer);
            break;
        case ModelChange::Selection:
            if (window.kind == ControlKind::Edit && GTK_IS_TEXT_VIEW(view->inner)) {
                GtkTextBuffer* buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(view->inner));
                GtkTextIter start, end;
                // GTK takes -1 or an offset past the end as the end of the text, so 0 and -1
                // select everything. The start becomes the insert mark, and so it is the start of
                // the selection that is scrolled into view.
                gtk_text_buffer_get_iter_at_offset(buffer, &start, window.selStart);
                gtk_text_buffer_get_iter_at_offset(buffer, &end, window.selEnd);
                gtk_text_buffer_select_range(buffer, &start, &end);
                gtk_text_view_scroll_mark_onscreen(GTK_TEXT_VIEW(view->inner), gtk_text_buffer_get_insert(buffer));
            }
            break;
        }
        m_updating = false;
    }

    void Flush() override
    {
        // Handles what is waiting without blocking, input included, so handlers may run before
        // this returns. The limit of 100 rounds lets it return even when handling events keeps
        // producing new ones.
        for (int pass = 0; pass < 100 && gtk_events_pending(); ++pass)
            gtk_main_iteration_do(FALSE);
    }

    void RunModalLoop(CDialog& dialog) override
    {
        if (GtkWindow* window = WindowOf(dialog.GetModel()))
            gtk_window_set_modal(window, TRUE);
        // The blocking iteration wakes for input or a timer, and the end of the dialog is tested
        // after each one. The script step must be scheduled before it blocks, or a scripted run
        // with no input would sleep for good.
        while (!dialog.IsModalEnded()) {
            ScheduleScriptStep();
            gtk_main_iteration_do(TRUE);
        }
    }

    int ShowMessageBox(WindowModel* owner, const std::string& text, const std::string& caption, UINT type) override
    {
        GtkWindow* parent = WindowOf(owner);
        // Without an owner the box belongs to the running modal dialog, if there is one, so that
        // it stays above that dialog's window.
        if (!parent && ActiveModalDialog())
            parent = WindowOf(ActiveModalDialog()->GetModel());
        GtkWidget* box = gtk_message_dialog_new(parent, GTK_DIALOG_MODAL, MessageType(type), GTK_BUTTONS_NONE, "%s",
                                                ToUtf8(text).c_str());
        gtk_window_set_title(GTK_WINDOW(box), ToUtf8(caption).c_str());
        int buttons[3] = {};
        const int count = MessageBoxButtons(type, buttons);
        // Each button's response number is its Windows answer, so gtk_dialog_run gives IDYES or
        // IDCANCEL back without a table. GTK's own responses, such as that for a closed window,
        // are negative, which the test for answer <= 0 relies on.
        for (int i = 0; i < count; ++i)
            gtk_dialog_add_button(GTK_DIALOG(box), ButtonLabel(buttons[i]), buttons[i]);
        gtk_dialog_set_default_response(GTK_DIALOG(box), MessageBoxDefaultAnswer(type));

        ScriptedUser* user = ActiveScriptedUser();
        // Queued before gtk_dialog_run, which blocks: the timer has to fire inside that loop.
        // Without a scripted answer the box waits for a person.
        if (const std::optional<int> scripted = user ? user->TakeAnswer() : std::nullopt)
            RespondLater(box, *scripted);
        int answer = gtk_dialog_run(GTK_DIALOG(box));
        gtk_widget_destroy(box);
        if (answer <= 0) {
            // Closed without a button: Cancel when the box has one, else its only or default button.
            const bool hasCancel = (type & MB_TYPEMASK) == MB_OKCANCEL || (type & MB_TYPEMASK) == MB_YESNOCANCEL ||
                                   (type & MB_TYPEMASK) == MB_RETRYCANCEL;
            answer = hasCancel ? IDCANCEL : MessageBoxDefaultAnswer(type);
        }
        if (user)
            user->RecordBox({caption, text, type, answer});
        return answer;
    }

    std::optional<std::string> BrowseForFolder(const FolderBrowseRequest& request) override
    {
        GtkWidget* chooser = gtk_file_chooser_dialog_new(ToUtf8(request.title).c_str(), WindowOf(request.owner),
                                                         GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER, "_Cancel",
                                                         GTK_RESPONSE_CANCEL, "_Select", GTK_RESPONSE_ACCEPT, nullptr);
        gtk_file_chooser_set_create_folders(GTK_FILE_CHOOSER(chooser), TRUE);
        gtk_file_chooser_set_local_only(GTK_FILE_CHOOSER(chooser), TRUE);
        const std::string selected = request.initialSelection ? request.initialSelection() : std::string();
        if (!selected.empty())
            gtk_file_chooser_set_filename(GTK_FILE_CHOOSER(chooser), ResolveWindowsPath(selected.c_str()).c_str());

        std::optional<std::string> chosen;
        ScriptedUser* user = ActiveScriptedUser();
        // One round is one attempt, by the script or by a person. The loop ends with an existing
        // folder, a cancel, or a failure for which validateFailed is absent or answers false; when
        // it answers true, the same chooser runs again. Only an existing folder fills chosen.
        for (;;) {
            std::string typed;
            const std::optional<ScriptStep> step = user ? user->TakeBrowse() : std::nullopt;
            if (step && step->action == ScriptAction::BrowseCancel) {
                RespondLater(chooser, GTK_RESPONSE_CANCEL);
            } else if (step) {
                typed = step->action == ScriptAction::Browse ? step->text : TypedFolderPath(selected, step->text);
                gtk_file_chooser_set_filename(GTK_FILE_CHOOSER(chooser), ResolveWindowsPath(typed.c_str()).c_str());
                RespondLater(chooser, GTK_RESPONSE_ACCEPT);
            }
            if (gtk_dialog_run(GTK_DIALOG(chooser)) != GTK_RESPONSE_ACCEPT)
                break;
            // Filled already when the script supplied the path; the chooser would name the
            // resolved path instead of the one in the script. Only a person's choice is read from
            // the widget, and a null name becomes empty.
            if (typed.empty()) {
                gchar* name = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(chooser));
                typed = name ? name : "";
                g_free(name);
            }
            if (IsExistingFolder(typed)) {
                chosen = typed;
                break;
            }
            const std::string shown = step && step->action == ScriptAction::BrowseTyped ? step->text : typed;
            if (!request.validateFailed || !request.validateFailed(shown))
                break;
        }
        gtk_widget_destroy(chooser);
        return chosen;
    }

    void SetWaitCursor(bool waiting) override
    {
        GdkDisplay* display = gdk_display_get_default();
        // A null cursor gives the window back the one it inherits. The reference made here can be
        // dropped after the loop, because each GdkWindow keeps its own.
        GdkCursor* cursor = waiting ? gdk_cursor_new_for_display(display, GDK_WATCH) : nullptr;
        for (const auto& window : TopLevelWindows()) {
            View* view = ViewOf(*window);
            if (view && gtk_widget_get_window(view->outer))
                gdk_window_set_cursor(gtk_widget_get_window(view->outer), cursor);
        }
        if (cursor)
            g_object_unref(cursor);
        Flush();
    }

private:
    // Builds the widget empty and fills in text, tick and state from the model at the end, so that
    // creation and later changes share the Show functions. The parent's view must exist, and so
    // must those of earlier siblings, among which a radio button looks for its group's leader.
    void CreateControl(WindowModel& control)
    {
        auto* view = new View;
        control.view = view;
        const int width  = control.rect.right - control.rect.left;
        const int height = control.rect.bottom - control.rect.top;
        switch (control.kind) {
        case ControlKind::Static: {
            view->outer = view->inner = gtk_label_new(nullptr);
            FitLabel(view->inner);
            gtk_label_set_xalign(GTK_LABEL(view->inner), (control.style & SS_CENTER) ? 0.5f : 0.0f);
            gtk_label_set_yalign(GTK_LABEL(view->inner), 0.0f);
            gtk_label_set_justify(GTK_LABEL(view->inner), (control.style & SS_CENTER) ? GTK_JUSTIFY_CENTER : GTK_JUSTIFY_LEFT);
            break;
        }
        case ControlKind::Picture: {
            view->outer = gtk_frame_new(nullptr);
            gtk_frame_set_shadow_type(GTK_FRAME(view->outer), (control.style & SS_SUNKEN) ? GTK_SHADOW_IN : GTK_SHADOW_NONE);
            view->inner = gtk_image_new();
            if (GdkPixbuf* picture = BitmapPixbuf(control.bitmap, width, height)) {
                gtk_image_set_from_pixbuf(GTK_IMAGE(view->inner), picture);
                g_object_unref(picture);
            }
            gtk_container_add(GTK_CONTAINER(view->outer), view->inner);
            break;
        }
        case ControlKind::EtchedLine:
            view->outer = gtk_separator_new(GTK_ORIENTATION_HORIZONTAL);
            break;
        case ControlKind::GroupBox:
            view->outer = gtk_frame_new(nullptr);
            break;
        case ControlKind::PushButton:
        case ControlKind::DefPushButton:
            view->outer = view->inner = gtk_button_new_with_mnemonic("");
            g_signal_connect(view->inner, "clicked", G_CALLBACK(OnClicked), &control);
            if (control.kind == ControlKind::DefPushButton) {
                gtk_widget_set_can_default(view->inner, TRUE);
                // Only a top-level dialog has a GtkWindow as its outer widget, so the default
                // button of a child dialog is not registered with GTK.
                if (!control.parent->parent)
                    gtk_window_set_default(GTK_WINDOW(ViewOf(*control.parent)->outer), view->inner);
            }
            break;
        case ControlKind::CheckBox:
            view->outer = view->inner = gtk_check_button_new_with_mnemonic("");
            g_signal_connect(view->inner, "clicked", G_CALLBACK(OnClicked), &control);
            break;
        case ControlKind::RadioButton: {
            View* leader = GroupLeader(control);
            if (!leader) {
                // A GTK radio group cannot be cleared by switching its selected button off, while
                // the model allows none to be ticked. The first radio of a group therefore makes
                // an extra button, never shown, whose selection means none. It has no parent to
                // own it, hence the reference, which FreeViews gives back.
                view->noneRadio = gtk_radio_button_new(nullptr);
                g_object_ref_sink(view->noneRadio);
                leader = view;
            }
            view->outer = view->inner = gtk_radio_button_new_with_mnemonic_from_widget(
                GTK_RADIO_BUTTON(leader->noneRadio), "");
            gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(leader->noneRadio), TRUE);
            g_signal_connect(view->inner, "clicked", G_CALLBACK(OnClicked), &control);
            break;
        }
        case ControlKind::Edit:
            if (control.style & ES_MULTILINE) {
                view->outer = gtk_scrolled_window_new(nullptr, nullptr);
                gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(view->outer), GTK_POLICY_NEVER,
                                               (control.style & WS_VSCROLL) ? GTK_POLICY_ALWAYS : GTK_POLICY_AUTOMATIC);
                gtk_scrolled_window_set_shadow_type(GTK_SCROLLED_WINDOW(view->outer),
                                                    (control.style & WS_BORDER) ? GTK_SHADOW_IN : GTK_SHADOW_NONE);
                view->inner = gtk_text_view_new();
                gtk_text_view_set_wrap_mode(GTK_TEXT_VIEW(view->inner), GTK_WRAP_WORD_CHAR);
                gtk_text_view_set_editable(GTK_TEXT_VIEW(view->inner), !(control.style & ES_READONLY));
                gtk_container_add(GTK_CONTAINER(view->outer), view->inner);
                g_signal_connect(gtk_text_view_get_buffer(GTK_TEXT_VIEW(view->inner)), "changed",
                                 G_CALLBACK(OnBufferChanged), &control);
            } else {
                view->outer = view->inner = gtk_entry_new();
                gtk_editable_set_editable(GTK_EDITABLE(view->inner), !(control.style & ES_READONLY));
                g_signal_connect(view->inner, "changed", G_CALLBACK(OnEntryChanged), &control);
            }
            break;
        case ControlKind::ComboBox:
            view->outer = gtk_combo_box_text_new_with_entry();
            view->inner = gtk_bin_get_child(GTK_BIN(view->outer));
            g_signal_connect(view->inner, "changed", G_CALLBACK(OnEntryChanged), &control);
            // The template's height includes the drop-down list; the field is one line.
            gtk_widget_set_valign(view->outer, GTK_ALIGN_START);
            break;
        }
        gtk_widget_set_size_request(view->outer, width,
                                    control.kind == ControlKind::ComboBox ? -1 : control.kind == ControlKind::EtchedLine ? 2 : height);
        // ShowState sets the visibility of outer alone, so a widget inside a container must be
        // shown here or it would stay hidden.
        if (view->inner && view->inner != view->outer)
            gtk_widget_show(view->inner);
        gtk_fixed_put(GTK_FIXED(ViewOf(*control.parent)->fixed), view->outer, control.rect.left, control.rect.top);
        // The first text and tick come from the model and must not be reported back as input.
        // ShowState can follow outside the guard, since no handler here listens to sensitivity or
        // visibility.
        m_updating = true;
        ShowText(control);
        ShowCheck(control);
        m_updating = false;
        ShowState(control);
        if (control.style & BS_MULTILINE) {
            if (GtkWidget* label = gtk_bin_get_child(GTK_BIN(view->inner)); GTK_IS_LABEL(label))
                FitLabel(label);
        }
    }

    // A label that wraps inside its rectangle: without a small natural width, GtkFixed would
    // give it its one-line width and push the dialog wider than its template.
    static void FitLabel(GtkWidget* label)
    {
        gtk_label_set_line_wrap(GTK_LABEL(label), TRUE);
        gtk_label_set_max_width_chars(GTK_LABEL(label), 1);
    }

    // The view that holds the hidden member of the radio's group: the group's first radio
    // button (the nearest control before it that starts a group). Null for that first one.
    static View* GroupLeader(WindowModel& radio)
    {
        // With radio buttons A (WS_GROUP), B and C in a row, A answers null and so becomes the
        // leader. From C the walk goes back over B to A, where it stops and answers A's view.
        if (radio.style & WS_GROUP)
            return nullptr;
        auto& siblings = radio.parent->children;
        auto at = std::find_if(siblings.begin(), siblings.end(), [&](const auto& child) { return child.get() == &radio; });
        View* first = nullptr;
        while (at != siblings.begin()) {
            --at;
            WindowModel& before = **at;
            const bool isRadio = !before.isDialog && before.kind == ControlKind::RadioButton;
            if (isRadio)
                first = ViewOf(before);
            if (before.style & WS_GROUP)
                return isRadio ? first : nullptr;
        }
        return first;
    }

    static GdkPixbuf* BitmapPixbuf(UINT id, int width, int height)
    {
        const BitmapResource* bitmap = AfxFindBitmap(id);
        if (!bitmap || bitmap->width <= 0 || bitmap->height <= 0)
            return nullptr;
        GdkPixbuf* source = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, bitmap->width, bitmap->height);
        guchar* pixels = gdk_pixbuf_get_pixels(source);
        const int stride = gdk_pixbuf_get_rowstride(source);
        for (int y = 0; y < bitmap->height; ++y) {
            for (int x = 0; x < bitmap->width; ++x) {
                const std::uint32_t rgb = bitmap->pixels[y * bitmap->width + x];
                // Rows may be padded, so the row start uses the stride and not width * 3: with a
                // width of 5 a row has 15 bytes of colour but can take 16. A pixel 0x336699 is
                // stored as 33, 66, 99.
                guchar* out = pixels + y * stride + x * 3;
                out[0] = static_cast<guchar>(rgb >> 16);
                out[1] = static_cast<guchar>(rgb >> 8);
                out[2] = static_cast<guchar>(rgb);
            }
        }
        // Four pixels less each way leave room for the frame within the control's size: 100
        // becomes 96. Sizes of 4 or less are kept, as subtracting would reach zero or below.
        GdkPixbuf* scaled = gdk_pixbuf_scale_simple(source, width > 4 ? width - 4 : width,
                                                    height > 4 ? height - 4 : height, GDK_INTERP_BILINEAR);
        g_object_unref(source);
        return scaled;
    }

    // Passes on only the window's own flags. GTK itself makes the children of an insensitive or
    // hidden widget insensitive or unseen, so the parents need not be looked at.
    void ShowState(WindowModel& window)
    {
        View* view = ViewOf(window);
        gtk_widget_set_sensitive(view->outer, window.enabled);
        gtk_widget_set_visible(view->outer, window.visible);
    }

    // Needs m_updating set, as Refresh and CreateControl do. Setting a text buffer deletes the old
    // text and then inserts the new, with "changed" emitted on the way; OnBufferChanged would
    // otherwise write the passing empty text into the model.
    void ShowText(WindowModel& window)
    {
        View* view = ViewOf(window);
        if (window.isDialog) {
            if (!window.parent)
                gtk_window_set_title(GTK_WINDOW(view->outer), ToUtf8(window.text).c_str());
            return;
        }
        switch (window.kind) {
        case ControlKind::Static:
            gtk_label_set_text_with_mnemonic(GTK_LABEL(view->inner), Mnemonic(window.text).c_str());
            break;
        case ControlKind::GroupBox:
            gtk_frame_set_label(GTK_FRAME(view->outer), ToUtf8(window.text).c_str());
            break;
        case ControlKind::PushButton:
        case ControlKind::DefPushButton:
        case ControlKind::CheckBox:
        case ControlKind::RadioButton:
            gtk_button_set_label(GTK_BUTTON(view->inner), Mnemonic(window.text).c_str());
            gtk_button_set_use_underline(GTK_BUTTON(view->inner), TRUE);
            break;
        case ControlKind::Edit:
            if (GTK_IS_TEXT_VIEW(view->inner))
                gtk_text_buffer_set_text(gtk_text_view_get_buffer(GTK_TEXT_VIEW(view->inner)), ToUtf8(window.text).c_str(), -1);
            else
                gtk_entry_set_text(GTK_ENTRY(view->inner), ToUtf8(window.text).c_str());
            break;
        case ControlKind::ComboBox:
            gtk_entry_set_text(GTK_ENTRY(view->inner), ToUtf8(window.text).c_str());
            break;
        case ControlKind::Picture:
        case ControlKind::EtchedLine:
            break;
        }
    }

    // Needs m_updating set, like ShowText. The hidden member is selected only when this radio
    // button is the one ticked: clearing B while A is ticked must leave A alone.
    void ShowCheck(WindowModel& window)
    {
        if (window.isDialog || (window.kind != ControlKind::CheckBox && window.kind != ControlKind::RadioButton))
            return;
        View* view = ViewOf(window);
        if (window.check) {
            gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(view->inner), TRUE);
        } else if (window.kind == ControlKind::CheckBox) {
            gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(view->inner), FALSE);
        } else if (gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(view->inner))) {
            // A radio button is cleared by selecting its group's hidden member.
            if (View* leader = view->noneRadio ? view : GroupLeader(window))
                gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(leader->noneRadio), TRUE);
        }
    }

    // Each pointer is set to null with the delete, so a window without a view is skipped and a
    // second pass does nothing.
    void FreeViews(WindowModel& window)
    {
        for (auto& child : window.children)
            FreeViews(*child);
        if (View* view = ViewOf(window)) {
            if (view->noneRadio)
                g_object_unref(view->noneRadio);
            delete view;
            window.view = nullptr;
        }
    }

    static GtkMessageType MessageType(UINT type)
    {
        // The type packs buttons and icon in one number, so the rest is masked off: MB_YESNO |
        // MB_ICONQUESTION leaves MB_ICONQUESTION.
        switch (type & MB_ICONMASK) {
        case MB_ICONHAND:        return GTK_MESSAGE_ERROR;
        case MB_ICONQUESTION:    return GTK_MESSAGE_QUESTION;
        case MB_ICONEXCLAMATION: return GTK_MESSAGE_WARNING;
        case MB_ICONASTERISK:    return GTK_MESSAGE_INFO;
        default:                 return GTK_MESSAGE_OTHER;
        }
    }

    static const char* ButtonLabel(int answer)
    {
        switch (answer) {
        case IDCANCEL: return "_Cancel";
        case IDABORT:  return "_Abort";
        case IDRETRY:  return "_Retry";
        case IDIGNORE: return "_Ignore";
        case IDYES:    return "_Yes";
        case IDNO:     return "_No";
        default:       return "_OK";
        }
    }

    struct PendingResponse {
        GtkWidget* dialog;
        int        response;
    };

    // Answers a GTK dialog after the script delay, from inside its own loop.
    static void RespondLater(GtkWidget* dialog, int response)
    {
        auto* pending = new PendingResponse{dialog, response};
        // The reference keeps the widget's memory valid until the timer fires, even if a person
        // has answered and the dialog was destroyed meanwhile. It is then no longer visible, and
        // the response is skipped.
        g_object_ref(dialog);
        g_timeout_add(static_cast<guint>(ScriptDelay()), [](gpointer data) -> gboolean {
            std::unique_ptr<PendingResponse> answer(static_cast<PendingResponse*>(data));
            if (gtk_widget_get_visible(answer->dialog))
                gtk_dialog_response(GTK_DIALOG(answer->dialog), answer->response);
            g_object_unref(answer->dialog);
            return G_SOURCE_REMOVE;
        }, pending);
    }

    void ScheduleScriptStep()
    {
        ScriptedUser* user = ActiveScriptedUser();
        // RunModalLoop calls this on every round, so a pending step must hold back another;
        // otherwise each mouse movement would add a timer and the steps would lose their spacing.
        if (m_stepPending || !user || !user->HasSteps())
            return;
        m_stepPending = true;
        g_timeout_add(static_cast<guint>(ScriptDelay()), [](gpointer data) -> gboolean {
            auto* self = static_cast<Gtk*>(data);
            // Cleared before the step runs, because the step may open a modal dialog and so a
            // nested RunModalLoop. With the flag still set that loop could schedule nothing, and
            // the script would stop there.
            self->m_stepPending = false;
            // Looked up again, since the dialog or script may have changed during the delay; with
            // no modal dialog the step is not performed.
            ScriptedUser* current = ActiveScriptedUser();
            if (CDialog* modal = ActiveModalDialog(); modal && current && current->HasSteps())
                PerformScriptStep(*current, *modal);
            return G_SOURCE_REMOVE;
        }, this);
    }

    static Gtk& Self() { return static_cast<Gtk&>(*GtkMfcBackend()); }

    static void OnClicked(GtkButton*, gpointer data)
    {
        auto* control = static_cast<WindowModel*>(data);
        if (Self().m_updating)
            return;
        // GTK emits "clicked" on both buttons when the selection moves from A to B. By then A is
        // inactive, so only B goes on to ClickControl.
        if (control->kind == ControlKind::RadioButton &&
            !gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(ViewOf(*control)->inner)))
            return;  // the radio button that lost the selection
        ClickControl(*control);
    }

    static void OnEntryChanged(GtkEditable* editable, gpointer data)
    {
        // Writes the field directly and not through SetText, which would tell the back end and set
        // the text in the widget the user is typing in.
        if (!Self().m_updating)
            static_cast<WindowModel*>(data)->text = gtk_entry_get_text(GTK_ENTRY(editable));
    }

    static void OnBufferChanged(GtkTextBuffer* buffer, gpointer data)
    {
        if (Self().m_updating)
            return;
        GtkTextIter start, end;
        gtk_text_buffer_get_bounds(buffer, &start, &end);
        gchar* text = gtk_text_buffer_get_text(buffer, &start, &end, FALSE);
        static_cast<WindowModel*>(data)->text = text ? text : "";
        g_free(text);
    }

    static gboolean OnDelete(GtkWidget*, GdkEvent*, gpointer data)
    {
        // The window's close button acts as the Escape key. With FALSE as the answer GTK would
        // destroy the window itself and leave the views pointing at dead widgets.
        PressEscape(*static_cast<WindowModel*>(data));
        return TRUE;  // the framework decides whether the window goes
    }

    static gboolean OnKey(GtkWidget*, GdkEventKey* event, gpointer data)
    {
        auto* dialog = static_cast<WindowModel*>(data);
        // Connected to the top-level window, this sees a key before the focused widget does. TRUE
        // ends the handling, so Enter neither reaches a multi-line edit nor presses GTK's own
        // default button; FALSE passes other keys on.
        switch (event->keyval) {
        case GDK_KEY_Return:
        case GDK_KEY_KP_Enter:
            PressEnter(*dialog);
            return TRUE;
        case GDK_KEY_Escape:
            PressEscape(*dialog);
            return TRUE;
        default:
            return FALSE;
        }
    }

    DialogUnits m_units{6, 13};
    // True while the code itself changes widgets. It is a plain flag, not a counter: the first
    // section to end clears it, so guarded sections must not be nested.
    bool        m_updating    = false;
    bool        m_stepPending = false;
};

} // namespace

MfcBackend* GtkMfcBackend()
{
    static std::unique_ptr<Gtk> driver;
    static bool tried = false;
    // The attempt is made once and its result kept. When GTK cannot be initialised, for example
    // without a display, each call answers null. The driver is built only after success, since its
    // constructor already needs GTK to measure text.
    if (!tried) {
        tried = true;
        if (gtk_init_check(nullptr, nullptr))
            driver = std::make_unique<Gtk>();
    }
    return driver.get();
}
