// The tool's journal manager: the macro lines of a session's runs, body choice and close.
#pragma once

#include "journal/JournalManager.h"

class CKvApp;

class dntckKvJournalManager : public JournalManager {
public:
    explicit dntckKvJournalManager(CKvApp* app);
    ~dntckKvJournalManager() override;

    /// The statements that obtain the interface, before a session's first run.
    void RecordStart();
    void RecordThinRun(double target, int level, const CString& reportPath);
    void RecordThickRun(double target, double limit, bool cornersZero, int level, const CString& reportPath);
    void RecordBody(const CString& bodyName);
    void RecordClose();
    void SetPackageFlag(bool on) { m_package = on; }
    void SetViewerFlag(bool on) { m_viewer = on; }

private:
    bool m_package = false;
    bool m_viewer = false;
};
