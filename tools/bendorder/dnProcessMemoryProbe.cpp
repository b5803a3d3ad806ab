/*
 * Decides during a drawing run whether physical memory has become scarce, and remembers the answer
 * to its one question. BeforeStep takes a fresh reading and chooses between going on, releasing
 * documents and aborting; after a release, AfterRelease reads again and aborts the run if memory
 * is still low. The total is read once at construction, so every later test compares a new
 * available figure with that fixed total.
 */
#include "tools/bendorder/dnProcessMemoryProbe.h"

#include "framework/app/dnResLoader.h"
#include "framework/controls/dnDialogHelpers.h"
#include "platform/base/DialogCodes.h"
#include "platform/ui/UiDriver.h"
#include "platform/win32/SystemInfo.h"

namespace {

constexpr UINT kToolTitle = 103;
constexpr UINT kLowMemoryQuestion = 152;
constexpr UINT kStillLowMessage = 153;

int ReadMemoryStatus(MEMORYSTATUSEX& status) {
    status = {};
    // GlobalMemoryStatusEx fails unless dwLength holds the structure's size, so it is set after
    // the clearing.
    status.dwLength = sizeof status;
    return GlobalMemoryStatusEx(&status) ? 1 : 0;
}

int ShowTaskModal(UINT textId, UINT type) {
    dnResLoader scope;
    const CString text = LoadResString(textId);
    const CString caption = LoadResString(kToolTitle);
    // With no owner window, MB_TASKMODAL is what disables the thread's other top-level windows
    // while the box is open.
    return MessageBoxW(nullptr, text, caption, type | MB_TASKMODAL);
}

} // namespace

dnProcessMemoryProbe::dnProcessMemoryProbe() {
    MEMORYSTATUSEX status;
    if (ReadMemoryStatus(status))
        m_totalPhysical = static_cast<double>(status.ullTotalPhys);
}

int dnProcessMemoryProbe::GetAvailablePhysicalMemory(double& available) const {
    MEMORYSTATUSEX status;
    if (!ReadMemoryStatus(status))
        return 0;
    available = static_cast<double>(status.ullAvailPhys);
    return 1;
}

bool dnIsMemoryLow(double factor, double available, double total) {
    if (total <= 0.0)
        return false;
    // With a factor of 0.1, 50 available of 1000 gives 0.05 and is low; 100 of 1000 gives 0.1 and
    // is not.
    return factor > available / total;
}

dnBendSeqMemoryGuard::dnBendSeqMemoryGuard(int memoryFactorPercent)
    : m_memoryFactor(static_cast<double>(memoryFactorPercent) / 100.0) {}

bool dnBendSeqMemoryGuard::IsLowNow() {
    m_probe.GetAvailablePhysicalMemory(m_availableMemory);
    return dnIsMemoryLow(m_memoryFactor, m_availableMemory, m_probe.GetTotalPhysicalMemory());
}

dnBendSeqMemoryGuard::Decision dnBendSeqMemoryGuard::BeforeStep(bool silent) {
    if (!IsLowNow())
        return kGoOn;
    if (silent) {
        m_abort = 1;
        return kAbort;
    }
    if (!m_askedOnce) {
        if (ShowTaskModal(kLowMemoryQuestion, MB_OKCANCEL | MB_ICONQUESTION) != IDOK) {
            m_abort = 1;
            return kAbort;
        }
        // Set only on OK, since Cancel ends the run; later low readings skip the question and
        // release directly.
        m_askedOnce = 1;
    }
    m_memoryWasLow = 1;
    return kRelease;
}

bool dnBendSeqMemoryGuard::AfterRelease(bool silent) {
    if (!IsLowNow())
        return true;
    if (!silent)
        ShowTaskModal(kStillLowMessage, MB_OK | MB_ICONERROR);
    m_abort = 1;
    return false;
}
