// ReportDesk [LANGUAGE] [--repository FOLDER] [--ui-script FILE]: the report manager as a program
// of its own. Without a UI script nobody could answer its window, so it lists the reports instead.
#include "platform/base/Utf.h"
#include "platform/mfc/CWinApp.h"
#include "platform/win32/FileSystem.h"
#include "reportdesk/CReportDeskApp.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr const char* kUsage =
    "usage: ReportDesk [LANGUAGE] [--repository FOLDER] [--open-reports]\n"
    "       ReportDesk [LANGUAGE] --ui-script FILE [--ui-log FILE] [--open-reports]\n"
    "The report manager. Without --ui-script it prints one line per report below the repository:\n"
    "its name, tool, user, date and index file, separated by tabs, and exits (3 when the folder\n"
    "does not exist). With --ui-script its window lists them, and the script opens, copies and\n"
    "deletes them as a user does (exit 1 when the script did not fit the run).\n"
    "  LANGUAGE            a folder below lang/ beside the program (default english)\n"
    "  --repository FOLDER the folder to list (a relative one from the working folder); without it\n"
    "                      the saved repository the tools' report dialogs share, or on a first\n"
    "                      start the temporary folder, which is then saved\n"
    "  --ui-script FILE    answers the window and its questions from a UI-driver script\n"
    "  --ui-log FILE       writes what the window showed and was answered to FILE\n"
    "  --open-reports      hands a report Open shows to the desktop's handler (xdg-open)\n"
    "  -h, --help          prints this text\n";

} // namespace

int main(int argc, char** argv) {
    // The arguments are copied so that --repository and its folder can be cut out of the list;
    // RunProgram gets the shortened list, and argv itself stays unchanged.
    std::vector<char*> passed(argv, argv + argc);
    bool scripted = false;
    std::string repository;
    bool listRepository = false;
    for (size_t i = 1; i < passed.size(); ++i) {
        if (std::strcmp(passed[i], "--help") == 0 || std::strcmp(passed[i], "-h") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (std::strcmp(passed[i], "--ui-script") == 0)
            scripted = true;
        if (std::strcmp(passed[i], "--repository") == 0) {
            if (i + 1 >= passed.size()) {
                std::fprintf(stderr, "ReportDesk: --repository needs a folder\n%s", kUsage);
                return 2;
            }
            repository = passed[i + 1];
            listRepository = true;
            // Option and value go together, and stepping back lets ++i land on the argument that
            // moved into the gap. With "--repository /r english", i is 1, drops to 0 and returns
            // to 1, where "english" now stands. The loop starts at 1, so the unsigned index cannot
            // wrap below zero. When the option is repeated, the last folder counts.
            passed.erase(passed.begin() + long(i), passed.begin() + long(i) + 2);
            --i;
        }
    }
    CReportDeskApp app;
    // Both flags are complete only after the loop, so the order of the arguments makes no
    // difference to the choice here. ListOnly gets an empty text when no folder was named.
    if (!scripted)
        app.ListOnly(listRepository ? CString(kv::fs::AbsolutePath(kv::FromUtf8(repository))) : CString());
    else if (listRepository) {
        // A folder together with a UI script is refused before anything runs, with the same exit
        // code 2 as a missing folder name.
        std::fprintf(stderr,
                     "ReportDesk: --repository lists without a window; the window starts in the saved one\n");
        return 2;
    }
    return kv::RunProgram(app, int(passed.size()), passed.data());
}
