// ReportDesk LANGUAGE [--ui-script FILE]: the report manager as a program of its own.
#include "platform/mfc/CWinApp.h"
#include "reportdesk/CReportDeskApp.h"

int main(int argc, char** argv) {
    CReportDeskApp app;
    return kv::RunProgram(app, argc, argv);
}
