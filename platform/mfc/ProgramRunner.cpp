// The entry of a program on the headless window model: its command line, and the UI-driver
// script that stands in for the user.
#include "platform/base/Utf.h"
#include "platform/mfc/CWinApp.h"
#include "platform/ui/UiDriver.h"

#include <cstdio>
#include <memory>
#include <string>

namespace {

// Returns 2, which keeps a refused command line apart from the 1 that RunProgram returns for a
// script that did not fit.
int Usage(const char* program, const std::string& problem) {
    std::fprintf(stderr,
                 "%s: %s\nusage: %s [--ui-script FILE] [--ui-log FILE] [--open-reports] ARGUMENTS...\n",
                 program, problem.c_str(), program);
    return 2;
}

} // namespace

int kv::RunProgram(CWinApp& app, int argc, char** argv) {
    const char* program = argc > 0 && argv[0] ? argv[0] : "program";
    std::string scriptPath, logPath, words;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i] ? argv[i] : "";
        if (argument == "--ui-script" || argument == "--ui-log") {
            if (i + 1 >= argc)
                return Usage(program, argument + " needs a file");
            (argument == "--ui-script" ? scriptPath : logPath) = argv[++i];
        } else if (argument == "--open-reports") {
            kv::ui::SetOpenShell(true);
        } else if (argument.rfind("--", 0) == 0) {
            // Reached by any other word that begins with two dashes, so such a word cannot be
            // passed on to the application.
            return Usage(program, "unknown option " + argument);
        } else {
            // Words are joined by one space without quoting; an argument that itself contains a
            // space looks like two words afterwards.
            words += (words.empty() ? "" : " ") + argument;
        }
    }
    if (!logPath.empty() && !kv::ui::SetLogFile(kv::FromUtf8(logPath)))
        return Usage(program, "cannot write the UI log " + logPath);

    kv::ui::Script loaded;
    if (!scriptPath.empty()) {
        std::wstring problem;
        if (!kv::ui::LoadScriptFile(kv::FromUtf8(scriptPath), loaded, &problem))
            return Usage(program, kv::ToUtf8(problem));
    }
    std::wstring commandLine = kv::FromUtf8(words);
    // The application gets a pointer into commandLine, so that string has to outlive RunApp; the
    // pointer is cleared before the string goes.
    app.m_lpCmdLine = commandLine.data();
    // Errors already recorded before this run must not make it fail, so only growth beyond this
    // count matters.
    const size_t errorsBefore = kv::ui::Errors().size();
    int result = 0;
    if (scriptPath.empty()) {
        result = RunApp(app);
    } else {
        // This block ends the script before the errors are counted, so anything recorded while it
        // closes is included.
        kv::ui::ScopedScript script(std::move(loaded));
        result = RunApp(app);
    }
    app.m_lpCmdLine = nullptr;
    // Only a run with a script fails for what the script did not fit.
    return !scriptPath.empty() && kv::ui::Errors().size() > errorsBefore ? 1 : result;
}
