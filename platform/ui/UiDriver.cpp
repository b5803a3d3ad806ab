// The UI driver's matching, answers and log.
#include "platform/ui/UiDriver.h"

#include "platform/base/ModuleState.h"
#include "platform/base/Utf.h"
#include "platform/ui/UiText.h"
#include "platform/win32/FileSystem.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <mutex>

#include <unistd.h>

namespace kv::ui {

/// The process-wide driver state; a struct so that Entry and Script can befriend it.
struct Driver {
    static constexpr size_t kKept = 10000; ///< log lines and requests kept in memory
    static constexpr const char* kLogOff = "off";

    // Recursive because locked code calls functions that lock again: Progress::Draw holds it while
    // ProgressStream takes it once more.
    std::recursive_mutex mutex;
    // Not owned: each ScopedScript adds itself when built and takes itself out when destroyed.
    std::vector<Script*> scripts; ///< innermost last
    std::deque<std::wstring> log;
    std::deque<Request> requests;
    // Unlike the log and the requests, errors are not trimmed.
    std::vector<std::wstring> errors;
    std::FILE* logFile = nullptr;
    bool logToStderr = false;
    bool boxesToStderr = false;
    bool environmentRead = false;
    bool logOff = false; ///< KV_UI_LOG=off: not even message boxes reach stderr
    bool spawn = false;
    bool openShell = false;
    // Borrowed from the caller and not closed here; null means stderr.
    std::FILE* progressStream = nullptr;
    bool progressTerminal = false;

    static Driver& Get() {
        static Driver driver;
        return driver;
    }

    ~Driver() {
        if (logFile)
            std::fclose(logFile);
    }

    // Reads KV_UI_LOG once, on the first written line or when message boxes are switched to
    // stderr. SetLogFile and SetLogToStderr set the flag themselves, so a sink chosen in code is
    // not overridden by the environment.
    void ReadEnvironment() {
        if (environmentRead)
            return;
        environmentRead = true;
        const char* target = std::getenv("KV_UI_LOG");
        // An unset or empty variable leaves things as they are, and so does a sink that is already
        // in place.
        if (!target || !*target || logFile || logToStderr)
            return;
        if (std::string(target) == kLogOff)
            logOff = true;
        else if (std::string(target) == "-")
            logToStderr = true;
        else
            logFile = std::fopen(target, "a");
    }

    void Write(const std::wstring& line) {
        ReadEnvironment();
        const std::string text = ToUtf8(line) + "\n";
        if (logFile) {
            std::fputs(text.c_str(), logFile);
            // Flushed after each line so that the log is complete up to the last request if the
            // program crashes.
            std::fflush(logFile);
        }
        if (logToStderr)
            std::fputs(text.c_str(), stderr);
    }

    void Record(const std::wstring& line) {
        log.push_back(line);
        if (log.size() > kKept)
            log.pop_front();
        Write(line);
    }

    // The two lists are trimmed separately, and notes and pumps add log lines without a request,
    // so positions in one do not match positions in the other.
    void Record(const Request& request, const std::wstring& line) {
        requests.push_back(request);
        if (requests.size() > kKept)
            requests.pop_front();
        Record(line);
    }

    /// Error lines always reach stderr, so a failing script is visible without a log sink.
    void Error(const std::wstring& line) {
        // Errors go to their own list and to the sinks, not to the kept log, so Log() does not
        // return them.
        errors.push_back(line);
        Write(line);
        // Write has already printed the line when stderr is the log sink; the check avoids
        // printing it twice.
        if (!logToStderr)
            std::fputs((ToUtf8(line) + "\n").c_str(), stderr);
    }

    // An entry serves one request unless it is marked as repeating.
    static bool Available(const Entry& e) { return e.repeat_ || e.uses_ == 0; }

    // A condition that was not set matches anything, so an entry without conditions takes the
    // first request of its kind.
    static bool Matches(const Entry& e, const Request& r) {
        if (e.kind_ != r.kind || !Available(e))
            return false;
        if (e.hasModule_ && !GlobMatch(e.module_, r.module))
            return false;
        if (e.hasId_ && e.id_ != r.resourceId)
            return false;
        if (e.hasCaption_ && !GlobMatch(e.caption_, r.caption))
            return false;
        return !e.hasText_ || GlobMatch(e.text_, r.text);
    }

    // The innermost script is searched first, and within a script the entries go in the order they
    // were added, so a specific entry has to come before a general one.
    Entry* Find(const Request& r) {
        for (auto script = scripts.rbegin(); script != scripts.rend(); ++script)
            for (Entry& e : (*script)->entries_)
                if (Matches(e, r))
                    return &e;
        return nullptr;
    }

    /// Fills `answer` from a matched entry; gives an error text when the entry does not fit.
    static std::wstring ApplyEntry(const Request& r, const Entry& e, Answer& answer);

    void ReportUnused(const Script& script) {
        for (const Entry& e : script.entries_)
            if (!e.optional_ && e.uses_ == 0)
                Error(L"UI error: unused script entry: " + e.Describe());
    }

    Answer Ask(const Request& request);
    std::vector<Action> Pump();

    void ResetPumpCounts() {
        for (Script* script : scripts)
            script->pumpsSinceFire_ = 0;
    }

    // One strict script is enough, even when it is an outer one.
    bool Strict() const {
        return std::any_of(scripts.begin(), scripts.end(), [](const Script* s) { return s->strict_; });
    }
};

namespace {

int DefaultButton(UINT type) {
    const std::vector<int> buttons = MessageBoxButtons(type);
    // The default-button bits count in steps of 0x100, so MB_DEFBUTTON2 (0x100) gives index 1. An
    // index past the last button falls back to the first.
    const size_t index = (type & MB_DEFMASK) >> 8;
    return index < buttons.size() ? buttons[index] : buttons.front();
}

std::vector<Action> DefaultDialogActions() {
    return {{Action::Type::Key, 0, kKeyReturn, L""},
            {Action::Type::Key, 0, kKeyEscape, L""},
            {Action::Type::End, 0, IDCANCEL, L""}};
}

/// Checks a scripted file or folder against the request's flags; "" when it passes.
std::wstring PathProblem(const Request& r, const std::wstring& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path p(ToUtf8(path));
    // Folder requests ignore the flags: the scripted folder has to exist in any case.
    if (r.kind == Kind::Folder)
        return fs::is_directory(p, ec) ? L"" : L"the folder does not exist";
    if ((r.type & FileMustExist) && !fs::is_regular_file(p, ec))
        return L"the file does not exist";
    // FileMustExist also implies an existing folder. A bare file name has no parent path and
    // passes, as it lies in the working folder.
    if ((r.type & (FilePathMustExist | FileMustExist)) && p.has_parent_path() &&
        !fs::is_directory(p.parent_path(), ec))
        return L"the folder of the file does not exist";
    return L"";
}

std::wstring WithDefaultExtension(const Request& r, std::wstring path) {
    if (r.defaultExt.empty())
        return path;
    const std::filesystem::path p(ToUtf8(path));
    // Any extension counts, so "report.v2" stays as it is, while "report" with a default of "txt"
    // or ".txt" becomes "report.txt".
    if (p.has_extension())
        return path;
    const std::wstring ext = r.defaultExt[0] == L'.' ? r.defaultExt.substr(1) : r.defaultExt;
    return path + L"." + ext;
}

} // namespace

// ---- Entry ----

Entry& Entry::module(std::wstring name) {
    module_ = std::move(name);
    hasModule_ = true;
    return *this;
}
Entry& Entry::id(UINT resourceId) {
    id_ = resourceId;
    hasId_ = true;
    return *this;
}
Entry& Entry::caption(std::wstring glob) {
    caption_ = std::move(glob);
    hasCaption_ = true;
    return *this;
}
Entry& Entry::text(std::wstring glob) {
    text_ = std::move(glob);
    hasText_ = true;
    return *this;
}
Entry& Entry::repeat() {
    repeat_ = true;
    return *this;
}
Entry& Entry::optional() {
    optional_ = true;
    return *this;
}
// An answer and a cancel replace each other, so the last call in a chain wins. The same holds for
// path() and color().
Entry& Entry::answer(int code) {
    code_ = code;
    hasAnswer_ = true;
    cancel_ = false;
    return *this;
}
// Choosing a path implies IDOK, so no separate answer() is needed.
Entry& Entry::path(std::wstring chosen) {
    path_ = std::move(chosen);
    code_ = IDOK;
    hasAnswer_ = true;
    cancel_ = false;
    return *this;
}
Entry& Entry::color(COLORREF chosen) {
    color_ = chosen;
    code_ = IDOK;
    hasAnswer_ = true;
    cancel_ = false;
    return *this;
}
Entry& Entry::cancel() {
    hasAnswer_ = true;
    cancel_ = true;
    return *this;
}
// Actions are kept in the order of the calls and handed over in that order; the driver itself does
// not carry them out.
Entry& Entry::set(int control, std::wstring value) {
    actions_.push_back({Action::Type::SetText, control, 0, std::move(value)});
    return *this;
}
Entry& Entry::check(int control, int state) {
    actions_.push_back({Action::Type::Check, control, state, L""});
    return *this;
}
Entry& Entry::select(int control, int index) {
    actions_.push_back({Action::Type::Select, control, index, L""});
    return *this;
}
// The index -1 marks a choice by item text, as opposed to the overload that gives a position.
Entry& Entry::select(int control, std::wstring itemText) {
    actions_.push_back({Action::Type::Select, control, -1, std::move(itemText)});
    return *this;
}
Entry& Entry::click(int control) {
    actions_.push_back({Action::Type::Click, control, 0, L""});
    return *this;
}
Entry& Entry::press(int control) {
    return click(control);
}
Entry& Entry::key(int virtualKey) {
    actions_.push_back({Action::Type::Key, 0, virtualKey, L""});
    return *this;
}
Entry& Entry::page(int index) {
    actions_.push_back({Action::Type::Page, 0, index, L""});
    return *this;
}
// The window name travels in the text field of the action, and the control number stays 0.
Entry& Entry::mouseMove(int x, int y, std::wstring window) {
    actions_.push_back({Action::Type::MouseMove, 0, 0, std::move(window), x, y});
    return *this;
}
Entry& Entry::mouseClick(int x, int y, std::wstring window) {
    actions_.push_back({Action::Type::MouseClick, 0, 0, std::move(window), x, y});
    return *this;
}
Entry& Entry::read(int control) {
    actions_.push_back({Action::Type::Read, control, 0, L""});
    return *this;
}
Entry& Entry::expect(int control, std::wstring glob) {
    actions_.push_back({Action::Type::Expect, control, 0, std::move(glob)});
    return *this;
}
Entry& Entry::close() {
    actions_.push_back({Action::Type::Close, 0, 0, L""});
    return *this;
}
// At least 1, so after(0) fires on the next pump just like after(1).
Entry& Entry::after(int pumps) {
    after_ = std::max(1, pumps);
    return *this;
}

// Lists only the conditions that were set, so the text in an unused-entry error shows what the
// entry was waiting for.
std::wstring Entry::Describe() const {
    std::wstring out = FromUtf8(KindName(kind_));
    if (hasModule_)
        out += L" module=" + Quote(module_);
    if (hasId_)
        out += L" id=" + std::to_wstring(id_);
    if (hasCaption_)
        out += L" caption=" + Quote(caption_);
    if (hasText_)
        out += L" text=" + Quote(text_);
    if (kind_ == Kind::Pump)
        out += L" after=" + std::to_wstring(after_);
    if (cancel_)
        out += L" -> cancel";
    else if (hasAnswer_)
        out += L" -> " + std::to_wstring(code_);
    if (!actions_.empty())
        out += L" -> " + DescribeActions(actions_);
    return out;
}

// ---- Script ----

Entry& Script::add(Kind kind) {
    // Returns the stored entry itself, so the calls chained onto it change the script and not a
    // copy.
    return entries_.emplace_back(kind);
}
Entry& Script::msgbox() {
    return add(Kind::MsgBox);
}
Entry& Script::dialog(UINT templateId) {
    Entry& e = add(Kind::Dialog);
    // Template id 0 sets no condition, so the entry matches a dialog of any id. menu() treats its
    // id the same way.
    return templateId ? e.id(templateId) : e;
}
Entry& Script::file() {
    return add(Kind::File);
}
Entry& Script::folder() {
    return add(Kind::Folder);
}
Entry& Script::color() {
    return add(Kind::Color);
}
Entry& Script::menu(UINT menuId) {
    Entry& e = add(Kind::Menu);
    return menuId ? e.id(menuId) : e;
}
Entry& Script::pump() {
    return add(Kind::Pump);
}
Entry& Script::help() {
    return add(Kind::Help);
}
Entry& Script::shell() {
    return add(Kind::Shell);
}
Entry& Script::process() {
    return add(Kind::Process);
}
Entry& Script::balloon() {
    return add(Kind::Balloon);
}

Script& Script::strict(bool on) {
    strict_ = on;
    return *this;
}

bool Script::AllUsed() const {
    // Use counts change under the driver's mutex in Ask and Pump, so they are read under it too.
    std::lock_guard lock(Driver::Get().mutex);
    return std::all_of(entries_.begin(), entries_.end(),
                       [](const Entry& e) { return e.optional_ || e.uses_ > 0; });
}

// Builds the same lines that a ScopedScript reports when it ends, but records no error; the result
// is empty when everything was used.
std::wstring Script::UnusedReport() const {
    std::lock_guard lock(Driver::Get().mutex);
    std::wstring out;
    for (const Entry& e : entries_)
        if (!e.optional_ && e.uses_ == 0)
            out += L"UI error: unused script entry: " + e.Describe() + L"\n";
    return out;
}

// The driver keeps this object's address, so the script has to stay where it is until its
// destructor runs. Entries may be added after it is registered.
ScopedScript::ScopedScript() {
    Driver& d = Driver::Get();
    std::lock_guard lock(d.mutex);
    d.scripts.push_back(this);
}

// The entries are moved in before the script is registered, so no request can meet a half-built
// script.
ScopedScript::ScopedScript(Script&& script) : Script(std::move(script)) {
    Driver& d = Driver::Get();
    std::lock_guard lock(d.mutex);
    d.scripts.push_back(this);
}

ScopedScript::~ScopedScript() {
    Driver& d = Driver::Get();
    std::lock_guard lock(d.mutex);
    // Removed by address, so scripts may end in a different order than they began. Entries still
    // unused at this point become errors.
    d.scripts.erase(std::remove(d.scripts.begin(), d.scripts.end(), this), d.scripts.end());
    d.ReportUnused(*this);
}

// ---- requests ----

std::wstring Driver::ApplyEntry(const Request& r, const Entry& e, Answer& answer) {
    // An entry without an answer keeps the default one but still counts as used. Dialogs and pumps
    // go on because they are driven by actions instead of a code.
    if (!e.hasAnswer_ && r.kind != Kind::Dialog && r.kind != Kind::Pump)
        return L"";
    switch (r.kind) {
    case Kind::MsgBox: {
        const std::vector<int> buttons = MessageBoxButtons(r.type);
        // The code has to belong to a button the box really shows; otherwise the entry is refused
        // and the caller gets the default button.
        if (e.cancel_ || std::find(buttons.begin(), buttons.end(), e.code_) == buttons.end())
            return L"the scripted answer " + std::to_wstring(e.cancel_ ? IDCANCEL : e.code_) +
                   L" is not a button of this box";
        answer.code = e.code_;
        return L"";
    }
    case Kind::Dialog:
        // Without scripted actions the default key presses stay in place.
        if (!e.actions_.empty())
            answer.actions = e.actions_;
        return L"";
    case Kind::File:
    case Kind::Folder: {
        // An answer without a path cannot name a file, so it counts as a cancel, even with IDOK.
        if (e.cancel_ || e.path_.empty()) {
            answer.code = IDCANCEL;
            return L"";
        }
        // The extension is added before the check, so the test applies to the name that is
        // actually returned.
        const std::wstring chosen =
            r.kind == Kind::File && r.save ? WithDefaultExtension(r, e.path_) : e.path_;
        const std::wstring problem = PathProblem(r, chosen);
        if (!problem.empty())
            return L"scripted path " + Quote(chosen) + L": " + problem;
        answer.code = IDOK;
        // A picker answers the whole path of what was picked, whatever the script wrote: a
        // relative path is taken from the working folder, as the picker would have shown it.
        answer.path = !chosen.empty() && chosen[0] != L'/' ? kv::fs::AbsolutePath(chosen) : chosen;
        answer.actions = e.actions_; // choices on the picker's own controls (a configuration)
        return L"";
    }
    case Kind::Color:
        answer.code = e.cancel_ ? IDCANCEL : IDOK;
        // A cancel hands back the color the request came with.
        answer.color = e.cancel_ ? r.color : e.color_;
        return L"";
    case Kind::Menu:
        // For a menu the code is the chosen command, and 0 means that nothing was chosen.
        answer.code = e.cancel_ ? 0 : e.code_;
        return L"";
    case Kind::Pump:
        return L"";
    case Kind::Help:
    case Kind::Shell:
    case Kind::Process:
    case Kind::Balloon:
        // These kinds know two results: IDABORT and IDCANCEL both mean failure, and any other code
        // means IDOK.
        answer.code = e.cancel_ || e.code_ == IDABORT || e.code_ == IDCANCEL ? IDABORT : IDOK;
        return L"";
    }
    return L"";
}

namespace {

Answer DefaultAnswer(const Request& r) {
    Answer answer;
    answer.code = r.defaultCode;
    // A code set by the caller beats the default of the kind. HtmlHelpW uses this to make a
    // missing file fail unless a script says otherwise; 0 means no preference.
    if (r.defaultCode)
        return answer;
    switch (r.kind) {
    case Kind::MsgBox:
        answer.code = DefaultButton(r.type);
        break;
    case Kind::Dialog:
        answer.actions = DefaultDialogActions();
        break;
    case Kind::File:
    case Kind::Folder:
    case Kind::Color:
        // Unscripted pickers are cancelled, so no path is made up; the color is filled in as well
        // for callers that read it anyway.
        answer.code = IDCANCEL;
        answer.color = r.color;
        break;
    case Kind::Menu:
    case Kind::Pump:
        break;
    case Kind::Help:
    case Kind::Shell:
    case Kind::Process:
    case Kind::Balloon:
        answer.code = IDOK;
        break;
    }
    return answer;
}

} // namespace

Answer Ask(const Request& request) {
    return Driver::Get().Ask(request);
}

// Starts from the default answer, lets the first matching entry change it, and logs the outcome.
// Matching, counting and logging happen under one lock, so two threads cannot use up the same
// entry.
Answer Driver::Ask(const Request& request) {
    Driver& d = *this;
    std::lock_guard lock(d.mutex);
    Answer answer = DefaultAnswer(request);
    Entry* entry = d.Find(request);
    if (entry) {
        // Counted before the answer is checked, so an entry that does not fit gives one error and
        // is not reported as unused too.
        ++entry->uses_;
        // Filled in on a copy, so a refused entry leaves the default answer untouched.
        Answer scripted = answer;
        const std::wstring problem = Driver::ApplyEntry(request, *entry, scripted);
        if (problem.empty()) {
            answer = std::move(scripted);
            answer.scripted = true;
        } else {
            d.Error(L"UI error: " + problem + L": " + DescribeRequest(request));
        }
    } else if (d.Strict()) {
        // An error but not a failure: the caller still gets the default answer.
        d.Error(L"UI error: unscripted request: " + DescribeRequest(request));
    }
    const std::wstring line = LogLine(request, answer);
    d.Record(request, line);
    // Has to follow Record, whose write reads KV_UI_LOG on first use and so settles logToStderr
    // and logOff. A box already logged to stderr is not printed again.
    if (request.kind == Kind::MsgBox && d.boxesToStderr && !d.logToStderr && !d.logOff)
        std::fputs((ToUtf8(line) + "\n").c_str(), stderr);
    return answer;
}

std::vector<Action> OnPump() {
    return Driver::Get().Pump();
}

// Looks for the first pump entry still available, innermost script first, and only that entry can
// fire.
std::vector<Action> Driver::Pump() {
    Driver& d = *this;
    std::lock_guard lock(d.mutex);
    for (auto script = d.scripts.rbegin(); script != d.scripts.rend(); ++script) {
        for (Entry& e : (*script)->entries_) {
            if (e.kind_ != Kind::Pump || !Driver::Available(e))
                continue;
            // With after(3) the first two pumps return nothing and the third fires. While an entry
            // waits, later entries and outer scripts are not considered.
            if (++(*script)->pumpsSinceFire_ < e.after_)
                return {};
            (*script)->pumpsSinceFire_ = 0;
            ++e.uses_;
            Answer answer;
            answer.scripted = true;
            answer.actions = e.actions_;
            Request pump;
            pump.kind = Kind::Pump;
            // Carries the pump count into the log line. The request is not added to the kept
            // requests, only its line to the log.
            pump.resourceId = UINT(e.after_);
            d.Record(LogLine(pump, answer));
            return e.actions_;
        }
    }
    return {};
}

void ReportError(const std::wstring& line) {
    Driver& d = Driver::Get();
    std::lock_guard lock(d.mutex);
    // The prefix is added just once, so callers may pass a line with or without it.
    d.Error(line.rfind(L"UI error: ", 0) == 0 ? line : L"UI error: " + line);
}

void Note(const std::wstring& line) {
    Driver& d = Driver::Get();
    std::lock_guard lock(d.mutex);
    d.Record(line);
}

// One matching text among those shown is enough. On failure the error lists everything the control
// showed, or "nothing" for an empty list.
bool Expect(int control, const std::vector<std::wstring>& shown, const std::wstring& glob) {
    if (std::any_of(shown.begin(), shown.end(),
                    [&](const std::wstring& text) { return GlobMatch(glob, text); }))
        return true;
    std::wstring seen;
    for (const std::wstring& text : shown)
        seen += (seen.empty() ? L"" : L", ") + Quote(text);
    ReportError(L"expect: control " + std::to_wstring(control) + L" shows " +
                (seen.empty() ? L"nothing" : seen) + L", not " + Quote(glob));
    return false;
}

std::vector<std::wstring> Errors() {
    Driver& d = Driver::Get();
    std::lock_guard lock(d.mutex);
    // Returned as a copy, so the caller can read it while other threads go on adding errors.
    return d.errors;
}

std::vector<std::wstring> Log() {
    Driver& d = Driver::Get();
    std::lock_guard lock(d.mutex);
    return {d.log.begin(), d.log.end()};
}

std::vector<Request> Requests() {
    Driver& d = Driver::Get();
    std::lock_guard lock(d.mutex);
    return {d.requests.begin(), d.requests.end()};
}

bool SetLogFile(const std::wstring& path) {
    Driver& d = Driver::Get();
    std::lock_guard lock(d.mutex);
    // Marks the environment as read even for an empty path, so that KV_UI_LOG cannot reopen a log
    // that was turned off here.
    d.environmentRead = true;
    if (d.logFile)
        std::fclose(d.logFile);
    d.logFile = nullptr;
    // An empty path just closes the current file and counts as success; false means the new file
    // could not be opened, and then there is no log file.
    if (path.empty())
        return true;
    d.logFile = std::fopen(ToUtf8(path).c_str(), "a");
    return d.logFile != nullptr;
}

void SetLogToStderr(bool on) {
    Driver& d = Driver::Get();
    std::lock_guard lock(d.mutex);
    d.environmentRead = true;
    d.logToStderr = on;
}

void SetMessageBoxesToStderr(bool on) {
    Driver& d = Driver::Get();
    std::lock_guard lock(d.mutex);
    // Read first so that a KV_UI_LOG setting is known before the first box appears.
    d.ReadEnvironment();
    d.boxesToStderr = on;
}

void SetSpawnProcesses(bool on) {
    Driver& d = Driver::Get();
    std::lock_guard lock(d.mutex);
    d.spawn = on;
}

bool SpawnProcesses() {
    Driver& d = Driver::Get();
    std::lock_guard lock(d.mutex);
    return d.spawn;
}

void SetOpenShell(bool on) {
    Driver& d = Driver::Get();
    std::lock_guard lock(d.mutex);
    d.openShell = on;
}

bool OpenShell() {
    Driver& d = Driver::Get();
    std::lock_guard lock(d.mutex);
    return d.openShell;
}

// Registered scripts stay in place with their entries and use counts; only their pump counters
// start again. KV_UI_LOG is read afresh on the next write.
void ResetForTests() {
    Driver& d = Driver::Get();
    std::lock_guard lock(d.mutex);
    d.log.clear();
    d.requests.clear();
    d.errors.clear();
    if (d.logFile)
        std::fclose(d.logFile);
    d.logFile = nullptr;
    d.logToStderr = false;
    d.boxesToStderr = false;
    d.logOff = false;
    d.environmentRead = false;
    d.spawn = false;
    d.openShell = false;
    d.progressStream = nullptr;
    d.progressTerminal = false;
    d.ResetPumpCounts();
}

// ---- progress ----

void SetProgressOutput(std::FILE* stream, bool terminal) {
    // The stream has to stay open until it is replaced or reset. Passing null goes back to stderr,
    // and the terminal flag is then ignored.
    Driver& d = Driver::Get();
    std::lock_guard lock(d.mutex);
    d.progressStream = stream;
    d.progressTerminal = terminal;
}

namespace {

/// The stream progress lines go to, or nullptr when it is not a terminal.
std::FILE* ProgressTerminal() {
    bool terminal = false;
    std::FILE* out = ProgressStream(terminal);
    return terminal ? out : nullptr;
}

} // namespace

std::FILE* ProgressStream(bool& terminal) {
    Driver& d = Driver::Get();
    std::lock_guard lock(d.mutex);
    if (d.progressStream) {
        terminal = d.progressTerminal;
        return d.progressStream;
    }
    // Only stderr is tested; a stream that was set explicitly is trusted to be what its caller
    // said.
    terminal = isatty(STDERR_FILENO);
    return stderr;
}

Progress::Progress(std::wstring title, int total, bool logged)
    : title_(std::move(title)), total_(std::max(0, total)), logged_(logged) {
    // A logged progress leaves a start and a done line whatever the output is, but no line for
    // each step.
    if (logged_) {
        Driver& d = Driver::Get();
        std::lock_guard lock(d.mutex);
        d.Record(L"UI progress [" + title_ + L"] start");
    }
    Draw();
}

Progress::~Progress() {
    Finish();
}

void Progress::Set(int position) {
    // Clamped so that the percentage stays between 0 and 100. With a total of 0 the position stays
    // 0.
    position_ = std::clamp(position, 0, total_);
    Draw();
}

void Progress::SetText(std::wstring text) {
    text_ = std::move(text);
    // The percentage may be unchanged, in which case Draw would skip the new text; -1 matches no
    // real value and forces a redraw.
    shownPercent_ = -1;
    Draw();
}

void Progress::Draw() {
    if (finished_)
        return;
    // Multiplied in 64 bits, as position 30000000 times 100 would not fit an int. The result is
    // rounded down: 1 of 3 shows 33%. A total of 0 shows 0%.
    const int percent = total_ > 0 ? int(int64_t(position_) * 100 / total_) : 0;
    // Many small steps within one percent cost no output.
    if (percent == shownPercent_)
        return;
    shownPercent_ = percent;
    Driver& d = Driver::Get();
    std::lock_guard lock(d.mutex);
    std::FILE* out = ProgressTerminal();
    if (!out)
        return;
    std::wstring line =
        title_ + (text_.empty() ? L"" : L" " + text_) + L" " + std::to_wstring(percent) + L"%";
    // Pad to the previous width so that a shorter line covers all of the longer one.
    const std::string text = ToUtf8(line);
    // The carriage return rewrites the same terminal line. If the last text was 20 bytes and the
    // new one has 15, five blanks are added to wipe the rest.
    std::fprintf(out, "\r%-*s", int(std::max(text.size(), drawnWidth_)), text.c_str());
    drawnWidth_ = text.size();
    std::fflush(out);
}

void Progress::Finish() {
    if (finished_)
        return;
    // Set first, so a second call, such as the destructor after an explicit Finish, does nothing,
    // and later Set or SetText calls draw nothing.
    finished_ = true;
    Driver& d = Driver::Get();
    std::lock_guard lock(d.mutex);
    if (std::FILE* out = ProgressTerminal(); out && drawnWidth_ > 0) {
        // Overwrites the drawn line with blanks and returns to its start, so the next output
        // begins on a clean line. Skipped if nothing was drawn.
        std::fprintf(out, "\r%*s\r", int(drawnWidth_), "");
        std::fflush(out);
    }
    if (logged_)
        d.Record(L"UI progress [" + title_ + L"] done");
}

} // namespace kv::ui

int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
    kv::ui::Request request;
    request.kind = kv::ui::Kind::MsgBox;
    // Taken from the current module state, so script entries can tell apart boxes raised by
    // different modules.
    request.module = kv::ui::ModuleName(kv::CurrentModuleState()->module);
    // As in Windows, a null caption shows "Error"; an empty one stays empty.
    request.caption = caption ? caption : L"Error";
    request.text = text ? text : L"";
    request.type = type;
    request.owner = owner;
    return kv::ui::Ask(request).code;
}
