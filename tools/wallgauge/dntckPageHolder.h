// The object between the session and its page: it owns the page, starts runs from it and
// forwards the page's close to the session.
#pragma once

#include "platform/base/CString.h"

#include <memory>
#include <vector>

class dnPMPropPageThicknessChecker;
class dntckDebugToolDlg;
class dntckKvDoc;
class dntklLibBody;
class dntklLibFacet;
struct dntckParameters;
struct IBody2;
struct IFace2;

class dntckPageHolder {
public:
    /// Creates the page for `session` and shows it.
    explicit dntckPageHolder(dntckKvDoc* session);
    ~dntckPageHolder();
    dntckPageHolder(const dntckPageHolder&) = delete;
    dntckPageHolder& operator=(const dntckPageHolder&) = delete;

    dntckKvDoc* GetSession() const { return m_session; }
    dnPMPropPageThicknessChecker* GetPage() const { return m_page.get(); }
    /// True while the holder owns a page.
    bool HasPage() const { return m_page != nullptr; }
    /// Copies the application's record into the page's and writes it to the controls.
    void CopyParametersIn(const dntckParameters* params);
    /// Puts the kept body and faces of the running analysis back into the host selection.
    void RestoreSelection();
    /// While set, the page ignores the host's selection notifications.
    void SetIgnoreSelection(bool ignore);
    /// Hands the picked facet and the drawn body to the triangle details dialog, when the debug
    /// interface made one; called by the renderer while it draws.
    void DrawTriangleDetails(dntklLibFacet* facet, dntklLibBody* body);
    /// Refuses the run (message 620) when the host will not have a body analysed; otherwise
    /// runs the session on `bodies` (the first is analysed) and `faces`; true when it ran.
    bool ValidateAndRun(const std::vector<IBody2*>& bodies, const std::vector<IFace2*>& faces);
    /// The host closed the page: the session closes; the holder and its page may be gone when
    /// this returns.
    void PageClosed();
    /// Captures the band legend into `path` for the report; 1 when the capture was asked for.
    int SaveLegendBitmap(const CString& path);
    /// The triangle details dialog of the debug interface, or null.
    dntckDebugToolDlg* GetTriangleDetailsDialog() const { return m_debugDialog.get(); }

private:
    dntckKvDoc* m_session;
    std::unique_ptr<dnPMPropPageThicknessChecker> m_page;
    std::unique_ptr<dntckDebugToolDlg> m_debugDialog;
};
