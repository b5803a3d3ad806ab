// The UI driver: every interaction that would wait for a user (message boxes, modal dialogs,
// file, folder and colour pickers, popup menus, input at pump points, help, shell opens,
// process starts, balloons) is a Request answered at once, by a script or by the default,
// and recorded as one log line. Nothing here ever blocks.
//
// How a modal dialog uses it: CDialog::DoModal builds a Request of kind Dialog (resource id =
// template id, caption, module) and calls Ask(). The Answer's `actions` are applied in order
// to the live dialog; the runner stops as soon as the dialog has ended. The default answer is
// {Key VK_RETURN, Key VK_ESCAPE, End IDCANCEL}: End means "still open: end the dialog with
// `value`", and the runner then calls ReportError() with a line naming the dialog. A scripted
// list that runs out while the dialog is still open is treated the same way.
#pragma once

#include "platform/base/DialogCodes.h"
#include "platform/base/WinTypes.h"

#include <cstddef>
#include <cstdio>
#include <deque>
#include <string>
#include <vector>

/// Shows a message box through the UI driver and returns the scripted or default button id.
int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type);

namespace kv::ui {

/// What is being asked.
enum class Kind { MsgBox, Dialog, File, Folder, Color, Menu, Pump, Help, Shell, Process, Balloon };

/// The spelling of a kind in logs and JSON scripts ("msgbox", "dialog", ...).
const char* KindName(Kind kind);

/// File request flags, with the values of the common dialog's OFN_ flags.
enum FileFlags : UINT {
    FilePathMustExist = 0x00000800,
    FileMustExist = 0x00001000,
};

/// One interaction the program asks the user about.
struct Request {
    Kind kind = Kind::MsgBox;
    std::wstring module;  ///< base name of the asking module ("AddinHub"), may be empty
    UINT resourceId = 0;  ///< dialog template, menu or message string id; 0 for none
    std::wstring caption; ///< box, dialog or picker title
    std::wstring text;    ///< message text; file: initial path; shell/help: the file
    UINT type = 0;        ///< MB_ flags; file: FileFlags; help: the help command
    HWND owner = nullptr;
    bool save = false;              ///< file: a save dialog rather than an open dialog
    std::wstring filter;            ///< file: the filter text
    std::wstring defaultExt;        ///< file: extension added to a scripted name without one
    COLORREF color = 0;             ///< color: the initial colour
    ULONG_PTR data = 0;             ///< help: the topic or data argument
    std::vector<std::wstring> argv; ///< process: the program and its arguments
    /// The default answer's code when the asker knows better than the kind's default (help:
    /// IDABORT when the help file is missing); 0 keeps the kind's default.
    int defaultCode = 0;
};

/// One step on a live dialog or one piece of injected input.
struct Action {
    enum class Type {
        SetText,    ///< set `control`'s text to `text`
        Check,      ///< set `control`'s check state to `value` (0, 1, 2)
        Select,     ///< select item `value` of `control`; with `value` -1 the item whose text is `text`
        Click,      ///< click push button, check box or radio `control`
        Key,        ///< press virtual key `value` on the dialog (VK_RETURN, VK_ESCAPE, ...)
        Page,       ///< activate property page `value`
        End,        ///< end the dialog with `value` if it is still open (a forced close)
        MouseMove,  ///< move the mouse to (`x`, `y`) of a window's client area
        MouseClick, ///< press and release the left button at (`x`, `y`) of a window's client area
        Read,       ///< log what `control` shows: its text, or a list's, tree's or tab's rows
        Close,      ///< close the window as its close box does (WM_CLOSE); a task pane, the dialog it shows
        Expect,     ///< an error unless `control` shows `text` (a glob): its text or one of its rows
    };
    Type type = Type::Click;
    int control = 0;
    int value = 0;
    /// mouse: the caption of the top-level window that gets the input ("" for the active one)
    std::wstring text;
    int x = 0, y = 0; ///< mouse: client coordinates
};

/// Virtual keys the default dialog answer uses.
inline constexpr int kKeyReturn = 0x0D;
inline constexpr int kKeyEscape = 0x1B;

/// The user's answer to a Request.
struct Answer {
    bool scripted = false; ///< false when the default was taken
    /// msgbox: the button id; file/folder/color: IDOK or IDCANCEL; menu: the command id or 0;
    /// help/shell/process/balloon: IDOK for success, IDABORT for failure; dialog/pump: 0.
    int code = 0;
    std::wstring path;           ///< file/folder: the chosen path
    COLORREF color = 0;          ///< color: the chosen colour
    std::vector<Action> actions; ///< dialog and pump; file: choices made on the picker's own controls
};

/// One scripted answer and the requests it matches.
class Entry {
public:
    explicit Entry(Kind kind) : kind_(kind) {}

    // ---- matching (all optional) ----
    /// Only requests from this module (compared without case).
    Entry& module(std::wstring name);
    /// Only requests with this resource id (dialog template, menu, message string).
    Entry& id(UINT resourceId);
    /// Only requests whose caption matches the glob (* and ?, without case).
    Entry& caption(std::wstring glob);
    /// Only requests whose text matches the glob (* and ?, without case).
    Entry& text(std::wstring glob);
    /// Stays in the script after use and answers every later match.
    Entry& repeat();
    /// Need not be used before the script ends.
    Entry& optional();

    // ---- the answer ----
    /// msgbox: the button id; menu: the command id; help/shell/process/balloon: IDOK or IDABORT.
    Entry& answer(int code);
    /// file/folder: the chosen path (answers IDOK).
    Entry& path(std::wstring chosen);
    /// color: the chosen colour (answers IDOK).
    Entry& color(COLORREF chosen);
    /// file/folder/color/menu: cancel (menu: 0); help/shell/process/balloon: failure.
    Entry& cancel();

    // ---- dialog actions and pump input, applied in the order written ----
    Entry& set(int control, std::wstring text);
    Entry& check(int control, int state = 1);
    Entry& select(int control, int index);
    Entry& select(int control, std::wstring itemText);
    Entry& click(int control);
    /// The pump's spelling of click: press control `control` of the active window.
    Entry& press(int control);
    Entry& key(int virtualKey);
    Entry& page(int index);
    /// pump: move the mouse to (x, y) of the window with caption `window` ("" the active one),
    /// as a user's hand does over a view; its window procedure and subclasses see the moves.
    Entry& mouseMove(int x, int y, std::wstring window = L"");
    /// pump: a left click at (x, y) of that window.
    Entry& mouseClick(int x, int y, std::wstring window = L"");
    /// Logs what control `control` shows, as a user would read it off the screen: its text (and a
    /// check box's state), or one line per row of a list, combo, tree (the rows shown) or tab
    /// control, a list view's row with every column. A hidden control is an error.
    Entry& read(int control);
    /// Checks what control `control` shows, as a user reads it to know where they are: an error
    /// line unless the glob (* and ?, without case) matches its text or one of its rows.
    Entry& expect(int control, std::wstring glob);
    /// Closes the window as the user's close box does: a dialog gets WM_CLOSE (Cancel unless it
    /// answers otherwise); a task pane closes the dialog its control shows, which ends the tool.
    Entry& close();
    /// pump: inject on the n-th pump point after the script starts or the previous pump
    /// entry fired (n >= 1; the default is 1).
    Entry& after(int pumps);

    /// One line describing the entry, for reports of unused entries.
    std::wstring Describe() const;

private:
    friend class Script;
    friend struct Driver;

    Kind kind_;
    std::wstring module_, caption_, text_;
    bool hasModule_ = false, hasId_ = false, hasCaption_ = false, hasText_ = false;
    UINT id_ = 0;
    bool repeat_ = false, optional_ = false;
    bool hasAnswer_ = false;
    bool cancel_ = false;
    int code_ = 0;
    std::wstring path_;
    COLORREF color_ = 0;
    std::vector<Action> actions_;
    int after_ = 1;
    int uses_ = 0;
};

/// An ordered list of scripted answers. A request takes the first entry of its kind that
/// matches and has not been used (or is marked repeat).
class Script {
public:
    Entry& msgbox();
    Entry& dialog(UINT templateId = 0);
    Entry& file();
    Entry& folder();
    Entry& color();
    Entry& menu(UINT menuId = 0);
    Entry& pump();
    Entry& help();
    Entry& shell();
    Entry& process();
    Entry& balloon();
    /// Adds an entry of `kind`.
    Entry& add(Kind kind);

    /// In strict mode a request no entry matches is recorded in Errors() (the default is still
    /// taken).
    Script& strict(bool on = true);
    bool IsStrict() const { return strict_; }

    /// Whether every entry not marked optional was used at least once.
    bool AllUsed() const;
    /// The unused non-optional entries, one line each ("" when all were used).
    std::wstring UnusedReport() const;

private:
    friend struct Driver;
    std::deque<Entry> entries_; // a deque keeps the Entry& handed out valid
    bool strict_ = false;
    int pumpsSinceFire_ = 0;
};

/// Installs a script for its lifetime (the innermost installed script is asked first). At
/// the end, unused non-optional entries are reported as error lines (Errors() and stderr).
class ScopedScript : public Script {
public:
    ScopedScript();
    explicit ScopedScript(Script&& script);
    ~ScopedScript();
    ScopedScript(const ScopedScript&) = delete;
    ScopedScript& operator=(const ScopedScript&) = delete;
};

/// Parses a JSON script: an array of entries, or {"strict": true, "entries": [...]}. An entry:
/// {"kind": "msgbox", "module": "AddinHub", "id": 317, "caption": "*", "text": "*overwrite*",
///  "answer": "IDYES" or 6, "path": "...", "color": [r, g, b] or 0x00BBGGRR, "cancel": true,
///  "after": 3, "repeat": true, "optional": true,
///  "actions": [["set", 400, "R1"], ["check", 401, 1], ["select", 402, 0 or "text"],
///              ["click", "IDOK" or 1], ["press", 2], ["key", "VK_RETURN" or 13], ["page", 1],
///              ["mousemove", x, y, "window caption"], ["mouseclick", x, y], ["read", 1011],
///              ["expect", 1011, "glob"], ["close"]]}.
/// Gives false and a message naming the file and the problem when it does not parse.
bool ParseScript(const std::string& json, Script& out, std::wstring* error);
/// The largest UI script read, in bytes: a script answers a session's boxes and pages, a few
/// kilobytes of JSON; a larger file is no script.
inline constexpr std::size_t kMaxScriptFileBytes = 4u << 20;
/// Reads and parses a JSON script file: only a regular file of at most kMaxScriptFileBytes (a FIFO
/// or a device is refused without blocking). A relative "path" is taken from the file's folder.
bool LoadScriptFile(const std::wstring& path, Script& out, std::wstring* error);

/// Asks the installed scripts, or takes the default; logs one line. Never blocks.
Answer Ask(const Request& request);
/// Called by the window model's pump at every pump point: the input to inject now (empty
/// for most calls).
std::vector<Action> OnPump();

/// Records an error line (a forced dialog close, a script answer that does not fit); error
/// lines also go to stderr.
void ReportError(const std::wstring& line);
/// Records a line of what the user would have seen (a read control's text or rows) in the log.
void Note(const std::wstring& line);
/// The expect action's test on what control `control` shows (its text, then its rows, each one
/// text): true when `glob` matches one; otherwise an error line naming the control, what it shows
/// and the glob.
bool Expect(int control, const std::vector<std::wstring>& shown, const std::wstring& glob);
/// Error lines recorded since the last reset: unmatched strict requests, unused entries,
/// answers that did not fit the request.
std::vector<std::wstring> Errors();
/// Every logged line since the last reset, oldest first (the newest 10000 are kept).
std::vector<std::wstring> Log();
/// The requests answered since the last reset, oldest first (the newest 10000 are kept).
std::vector<Request> Requests();

/// Writes every log line to `path` too (UTF-8, appended); "" stops. Returns false when the
/// file cannot be opened. Without a file and without SetLogToStderr, lines stay in memory
/// unless the environment variable KV_UI_LOG names a file or is "-" for stderr ("off" keeps even
/// the message-box lines of SetMessageBoxesToStderr in memory).
bool SetLogFile(const std::wstring& path);
/// Writes every log line to stderr too (the host's default).
void SetLogToStderr(bool on);

/// Writes each message box's line (caption, text, the answer taken) to stderr too, unless the log
/// already goes there or KV_UI_LOG is "off": what a user at a terminal sees of a box when no
/// script answers it.
void SetMessageBoxesToStderr(bool on);

/// Whether CreateProcessW really starts programs (default: record only).
void SetSpawnProcesses(bool on);
bool SpawnProcesses();
/// Whether ShellExecuteW "open" really runs the desktop opener (default: record only).
void SetOpenShell(bool on);
bool OpenShell();

/// A progress line for long work: redrawn in place with '\r' when stderr is a terminal;
/// otherwise silent, except for a start and an end log line when `logged` is set.
class Progress {
public:
    Progress(std::wstring title, int total, bool logged = false);
    ~Progress();
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    /// Sets the position (0..total) and redraws when the shown percentage changes.
    void Set(int position);
    /// Changes the text after the title.
    void SetText(std::wstring text);
    /// Clears the line (and logs the end when logged).
    void Finish();

private:
    void Draw();
    std::wstring title_, text_;
    int total_, position_ = 0, shownPercent_ = -1;
    size_t drawnWidth_ = 0; ///< bytes of the line on the terminal
    bool logged_, finished_ = false;
};

/// Sends progress lines to `stream` as if it were (or were not) a terminal; nullptr restores
/// stderr with its real terminal state.
void SetProgressOutput(std::FILE* stream, bool terminal);
/// Where progress lines go, and whether that is a terminal (lines redrawn in place).
std::FILE* ProgressStream(bool& terminal);

/// Uninstalls nothing, but clears the log, the errors, the settings and the pump counters.
void ResetForTests();

} // namespace kv::ui
