// Identities of the test add-in and the test pane control the add-in tests load.
#pragma once

#include "platform/base/WinTypes.h"

inline constexpr CLSID kTestControlClsid = {
    0x6B1E4C20, 0x2A7F, 0x4D3B, {0x9E, 0x51, 0x0C, 0x8A, 0x77, 0x13, 0x4F, 0x62}};
inline constexpr CLSID kTestAddInClsid = {
    0x6B1E4C21, 0x2A7F, 0x4D3B, {0x9E, 0x51, 0x0C, 0x8A, 0x77, 0x13, 0x4F, 0x62}};
inline constexpr const wchar_t* kTestControlProgId = L"KVTESTPANE.TestPaneCtrl.1";
inline constexpr const wchar_t* kTestAddInProgId = L"KvTest.AddInApp";

/// What the test add-in saw, read by the tests through its KvTestAddInState export.
struct TestAddInState {
    int starts = 0;
    int exits = 0;
    int commandRuns = 0;
    bool sawApplication = false; ///< the start-up argument answered the application's IID
    int startAnswer = 0;         ///< what InitUserDLL3 answers (set before loading)
    LONG enableAnswer = 1;       ///< what the enable method of "Run test" answers
    LONG controlPing = 0;        ///< the pane control's Ping answer, read by the pane command
    int liveCallbacks = 0;
    int menuRuns = 0;         ///< calls of the KvTestMenuCommand export
    int pagesOpened = 0;      ///< pages the OpenPage method showed
    int pagesClosed = 0;      ///< of them, the pages that closed
    LONG pageCloseReason = 0; ///< the last page's close reason (1 OK, 2 cancel, 5 exit)
};
