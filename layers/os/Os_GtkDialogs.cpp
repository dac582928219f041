// The dialogs beyond message boxes on GTK 3: the asynchronous text input, question, message
// and login dialogs (modeless, pumped by the game's message loop), the modal text query and
// the file choosers. Without a display each falls back to its console form.
#include <gtk/gtk.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <sstream>

#include "layers/os/Os_Dialog.h"
#include "layers/os/Os_Video.h"

namespace {

// -1: not tried yet, 0: no toolkit, 1: running.
int g_GtkState = -1;

bool GtkStarted() {
    if (g_GtkState < 0) {
        const bool display = Os_VideoIsRunning() && !Os_VideoIsHeadless();
        g_GtkState = display && gtk_init_check(nullptr, nullptr) ? 1 : 0;
    }
    return g_GtkState == 1;
}

std::FILE* GtkConsoleInput() { return isatty(STDIN_FILENO) ? stdin : nullptr; }

// One open asynchronous dialog: its widgets and what to call with the answer.
struct GtkAsyncDialog {
    OsAsyncDialogKind kind;
    OsAsyncDialogDone done;
    GtkWidget* window = nullptr;
    GtkWidget* entry = nullptr;
    GtkWidget* password = nullptr;
    bool answered = false;
};

void GtkAsyncAnswer(GtkAsyncDialog* dialog, bool confirmed) {
    if (dialog->answered) return;
    dialog->answered = true;
    OsAsyncDialogAnswer answer;
    answer.confirmed = confirmed;
    if (confirmed && dialog->entry != nullptr) answer.text = gtk_entry_get_text(GTK_ENTRY(dialog->entry));
    if (confirmed && dialog->password != nullptr) answer.password = gtk_entry_get_text(GTK_ENTRY(dialog->password));
    OsAsyncDialogDone done = std::move(dialog->done);
    gtk_widget_destroy(dialog->window);
    done(answer);
}

void GtkAsyncOnOk(GtkWidget*, gpointer data) { GtkAsyncAnswer(static_cast<GtkAsyncDialog*>(data), true); }
void GtkAsyncOnCancel(GtkWidget*, gpointer data) { GtkAsyncAnswer(static_cast<GtkAsyncDialog*>(data), false); }
void GtkAsyncOnDestroy(GtkWidget*, gpointer data) { delete static_cast<GtkAsyncDialog*>(data); }

// Closing the window answers as Cancel or No; the message dialog has no close box and ignores
// the escape key, so only "OK" answers it.
gboolean GtkAsyncOnDelete(GtkWidget*, GdkEvent*, gpointer data) {
    auto* dialog = static_cast<GtkAsyncDialog*>(data);
    if (dialog->kind == OsAsyncDialogKind::Message) return TRUE;
    GtkAsyncAnswer(dialog, false);
    return TRUE;
}

GtkWidget* GtkAddButton(GtkWidget* box, const char* label, GCallback handler, GtkAsyncDialog* dialog) {
    GtkWidget* button = gtk_button_new_with_label(label);
    g_signal_connect(button, "clicked", handler, dialog);
    gtk_box_pack_end(GTK_BOX(box), button, FALSE, FALSE, 4);
    return button;
}

GtkWidget* GtkAddEntry(GtkWidget* grid, int row, const char* label, const std::string& text, bool masked) {
    if (label != nullptr) gtk_grid_attach(GTK_GRID(grid), gtk_label_new(label), 0, row, 1, 1);
    GtkWidget* entry = gtk_entry_new();
    gtk_entry_set_text(GTK_ENTRY(entry), text.c_str());
    gtk_entry_set_visibility(GTK_ENTRY(entry), masked ? FALSE : TRUE);
    gtk_entry_set_activates_default(GTK_ENTRY(entry), TRUE);
    gtk_widget_set_hexpand(entry, TRUE);
    gtk_grid_attach(GTK_GRID(grid), entry, label != nullptr ? 1 : 0, row, label != nullptr ? 1 : 2, 1);
    return entry;
}

void GtkOpenAsync(const OsAsyncDialog& request, OsAsyncDialogDone done) {
    auto* dialog = new GtkAsyncDialog{request.kind, std::move(done)};
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    dialog->window = window;
    gtk_window_set_title(GTK_WINDOW(window), request.caption.c_str());
    gtk_window_set_position(GTK_WINDOW(window), GTK_WIN_POS_CENTER);
    gtk_window_set_keep_above(GTK_WINDOW(window), TRUE);
    gtk_window_set_resizable(GTK_WINDOW(window), FALSE);
    if (request.kind == OsAsyncDialogKind::Message) gtk_window_set_deletable(GTK_WINDOW(window), FALSE);
    g_signal_connect(window, "delete-event", G_CALLBACK(GtkAsyncOnDelete), dialog);
    g_signal_connect(window, "destroy", G_CALLBACK(GtkAsyncOnDestroy), dialog);

    GtkWidget* content = gtk_box_new(GTK_ORIENTATION_VERTICAL, 8);
    gtk_container_set_border_width(GTK_CONTAINER(content), 12);
    gtk_container_add(GTK_CONTAINER(window), content);
    GtkWidget* grid = gtk_grid_new();
    gtk_grid_set_row_spacing(GTK_GRID(grid), 6);
    gtk_grid_set_column_spacing(GTK_GRID(grid), 6);
    gtk_box_pack_start(GTK_BOX(content), grid, TRUE, TRUE, 0);
    if (request.kind != OsAsyncDialogKind::Login) {
        GtkWidget* label = gtk_label_new(request.prompt.c_str());
        gtk_label_set_line_wrap(GTK_LABEL(label), TRUE);
        gtk_label_set_xalign(GTK_LABEL(label), request.kind == OsAsyncDialogKind::Question ? 0.5f : 0.0f);
        gtk_grid_attach(GTK_GRID(grid), label, 0, 0, 2, 1);
    }
    if (request.kind == OsAsyncDialogKind::TextInput) dialog->entry = GtkAddEntry(grid, 1, nullptr, request.text, false);
    if (request.kind == OsAsyncDialogKind::Login) {
        dialog->entry = GtkAddEntry(grid, 0, "Username", request.text, false);
        dialog->password = GtkAddEntry(grid, 1, "Password", request.password, true);
    }

    GtkWidget* buttons = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 4);
    gtk_box_pack_end(GTK_BOX(content), buttons, FALSE, FALSE, 0);
    const bool question = request.kind == OsAsyncDialogKind::Question;
    if (request.kind != OsAsyncDialogKind::Message) {
        GtkAddButton(buttons, question ? "No" : "Cancel", G_CALLBACK(GtkAsyncOnCancel), dialog);
    }
    GtkWidget* ok = GtkAddButton(buttons, question ? "Yes" : "OK", G_CALLBACK(GtkAsyncOnOk), dialog);
    gtk_widget_set_can_default(ok, TRUE);
    gtk_window_set_default(GTK_WINDOW(window), ok);
    gtk_widget_show_all(window);
    if (dialog->entry != nullptr) gtk_widget_grab_focus(dialog->entry);
}

// The console form of an asynchronous dialog: answered at once.
void ConsoleAsync(const OsAsyncDialog& request, const OsAsyncDialogDone& done) {
    OsAsyncDialogAnswer answer;
    std::FILE* input = GtkConsoleInput();
    switch (request.kind) {
    case OsAsyncDialogKind::Message:
        Os_ConsoleDialog(nullptr, stderr, request.caption, request.prompt, {"OK"}, 0);
        answer.confirmed = true;
        break;
    case OsAsyncDialogKind::Question:
        answer.confirmed = input != nullptr && Os_ConsoleDialog(input, stderr, request.caption, request.prompt,
                                                                {"Yes", "No"}, 1) == 0;
        break;
    case OsAsyncDialogKind::TextInput:
        answer.confirmed = Os_ConsoleTextInput(input, stderr, request.caption, request.prompt, request.text, answer.text);
        break;
    case OsAsyncDialogKind::Login:
        answer.confirmed = Os_ConsoleTextInput(input, stderr, request.caption, "Username", request.text, answer.text) &&
                           Os_ConsoleTextInput(input, stderr, request.caption, "Password", request.password,
                                               answer.password);
        break;
    }
    done(answer);
}

// "desc|*.a;*.b|desc2|*.c|" as the chooser's filters.
void GtkAddFilters(GtkFileChooser* chooser, const std::string& filter) {
    std::vector<std::string> parts;
    std::stringstream stream(filter);
    std::string part;
    while (std::getline(stream, part, '|')) parts.push_back(part);
    for (size_t i = 0; i + 1 < parts.size(); i += 2) {
        GtkFileFilter* fileFilter = gtk_file_filter_new();
        gtk_file_filter_set_name(fileFilter, parts[i].c_str());
        std::stringstream patterns(parts[i + 1]);
        std::string pattern;
        while (std::getline(patterns, pattern, ';')) {
            if (!pattern.empty()) gtk_file_filter_add_pattern(fileFilter, pattern.c_str());
        }
        gtk_file_chooser_add_filter(chooser, fileFilter);
    }
}

}  // namespace

bool Os_GuiDialogsAvailable() { return GtkStarted(); }

void Os_OpenAsyncDialog(const OsAsyncDialog& dialog, OsAsyncDialogDone done) {
    if (GtkStarted()) {
        GtkOpenAsync(dialog, std::move(done));
        return;
    }
    ConsoleAsync(dialog, done);
}

void Os_PumpDialogs() {
    if (g_GtkState != 1) return;
    while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
}

bool Os_TextInputDialog(const std::string& title, const std::string& prompt, const std::string& defaultText,
                        std::string& answer) {
    if (!GtkStarted()) return Os_ConsoleTextInput(GtkConsoleInput(), stderr, title, prompt, defaultText, answer);
    GtkWidget* dialog = gtk_dialog_new_with_buttons(title.c_str(), nullptr, GTK_DIALOG_MODAL, "OK", GTK_RESPONSE_OK,
                                                    "Cancel", GTK_RESPONSE_CANCEL, nullptr);
    gtk_window_set_keep_above(GTK_WINDOW(dialog), TRUE);
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
    GtkWidget* content = gtk_dialog_get_content_area(GTK_DIALOG(dialog));
    gtk_container_set_border_width(GTK_CONTAINER(content), 12);
    gtk_box_pack_start(GTK_BOX(content), gtk_label_new(prompt.c_str()), FALSE, FALSE, 4);
    GtkWidget* entry = gtk_entry_new();
    gtk_entry_set_text(GTK_ENTRY(entry), defaultText.c_str());
    gtk_entry_set_activates_default(GTK_ENTRY(entry), TRUE);
    gtk_box_pack_start(GTK_BOX(content), entry, FALSE, FALSE, 4);
    gtk_widget_show_all(dialog);
    const bool confirmed = gtk_dialog_run(GTK_DIALOG(dialog)) == GTK_RESPONSE_OK;
    if (confirmed) answer = gtk_entry_get_text(GTK_ENTRY(entry));
    gtk_widget_destroy(dialog);
    Os_PumpDialogs();
    return confirmed;
}

bool Os_FileDialog(bool save, const std::string& filter, const std::string& name, const std::string& folder,
                   const std::string& title, std::string& chosen) {
    if (!GtkStarted()) {
        return Os_ConsoleTextInput(GtkConsoleInput(), stderr, title.empty() ? (save ? "Save" : "Open") : title,
                                   "File", name, chosen) &&
               !chosen.empty();
    }
    GtkWidget* dialog = gtk_file_chooser_dialog_new(
        title.empty() ? (save ? "Save File" : "Open File") : title.c_str(), nullptr,
        save ? GTK_FILE_CHOOSER_ACTION_SAVE : GTK_FILE_CHOOSER_ACTION_OPEN, "Cancel", GTK_RESPONSE_CANCEL,
        save ? "Save" : "Open", GTK_RESPONSE_ACCEPT, nullptr);
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
    GtkAddFilters(chooser, filter);
    if (!folder.empty()) gtk_file_chooser_set_current_folder(chooser, folder.c_str());
    if (save) {
        gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
        if (!name.empty()) gtk_file_chooser_set_current_name(chooser, name.c_str());
    } else if (!name.empty()) {
        gtk_file_chooser_set_filename(chooser, name.c_str());
    }
    bool confirmed = gtk_dialog_run(GTK_DIALOG(dialog)) == GTK_RESPONSE_ACCEPT;
    if (confirmed) {
        gchar* path = gtk_file_chooser_get_filename(chooser);
        confirmed = path != nullptr;
        if (path != nullptr) chosen = path;
        g_free(path);
    }
    gtk_widget_destroy(dialog);
    Os_PumpDialogs();
    return confirmed;
}
