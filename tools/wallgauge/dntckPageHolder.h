// The object between the session and its page: it owns the page, starts runs from it and
// forwards the page's close to the session.
#pragma once

class dntckKvDoc;
class dntklLibBody;
class dntklLibFacet;
struct dntckParameters;

class dntckPageHolder {
public:
    /// Creates the page for `session` and shows it.
    explicit dntckPageHolder(dntckKvDoc* session);
    ~dntckPageHolder();
    dntckPageHolder(const dntckPageHolder&) = delete;
    dntckPageHolder& operator=(const dntckPageHolder&) = delete;

    /// True while the holder owns a page.
    bool HasPage() const;
    /// Copies the application's record into the page's and writes it to the controls.
    void CopyParametersIn(const dntckParameters* params);
    /// Puts the kept body and faces of the running analysis back into the host selection.
    void RestoreSelection();
    /// While set, the page ignores the host's selection notifications.
    void SetIgnoreSelection(bool ignore);
    /// Hands the picked facet and the drawn body to the triangle details dialog, when the debug
    /// interface made one; called by the renderer while it draws.
    void DrawTriangleDetails(dntklLibFacet* facet, dntklLibBody* body);

private:
    dntckKvDoc* m_session;
};
