// The triangle details dialog of the debug interface: the identity, geometry and measurement
// of one triangle of the analysed body, auxiliary geometry drawn into the view for it, a choice
// of triangle by face and triangle id, and an export of the shown details to a text file.
#pragma once

#include "platform/mfc/window/CDialog.h"

#include <vector>

class dntckKvDoc;
class dntklLibBody;
class dntklLibFacet;
struct GLUquadric;

class dntckDebugToolDlg : public CDialog {
public:
    static constexpr UINT IDD = 131;
    static constexpr UINT kTriangleList = 1001;
    static constexpr UINT kAlgorithmList = 1000;
    static constexpr UINT kAlgorithmCheck = 1011;
    static constexpr UINT kEdgesCheck = 1010;
    static constexpr UINT kCentresCheck = 1012;
    static constexpr UINT kFaceIdEdit = 1006;
    static constexpr UINT kTriangleIdEdit = 1007;
    static constexpr UINT kExportButton = 430;
    static constexpr UINT kChooseButton = 1008;
    static constexpr UINT kClearButton = 1009;

    /// Puts the session's document into display mode 5; the window is made by Create.
    explicit dntckDebugToolDlg(dntckKvDoc* session);
    /// Puts the document into display mode 2 and deletes the quadric.
    ~dntckDebugToolDlg() override;
    dntckDebugToolDlg(const dntckDebugToolDlg&) = delete;
    dntckDebugToolDlg& operator=(const dntckDebugToolDlg&) = delete;

    BOOL OnInitDialog() override;
    /// The dialog stays until its owner deletes it.
    void OnCancel() override {}
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    /// Draws the picked and the chosen triangle, the auxiliary geometry and `body`, and shows
    /// the picked triangle's details; nothing without a body.
    void Draw(dntklLibFacet* picked, dntklLibBody* body);
    /// Chooses the triangle the two edit boxes name in the last drawn body; nothing when either
    /// id is not found.
    void Choose();
    /// Forgets the chosen triangle.
    void ClearChoice();
    /// Asks for a text file and writes the two lists into it.
    void Export();

    dntklLibFacet* GetChosen() const { return m_chosen; }

    /// The triangle details lines of `facet` (millimetres).
    static std::vector<CString> TriangleDetails(const dntklLibFacet& facet);
    /// The algorithm lines of `facet`'s measurement record; none without one.
    static std::vector<CString> AlgorithmDetails(const dntklLibFacet& facet, bool midSurface);
    /// The facet's area over the largest area among the triangles sharing its vertices; 0 for
    /// a facet whose value is -3.
    static double RelativeArea(const dntklLibFacet& facet);
    /// The export file's text for the two lists.
    static CString ExportText(const std::vector<CString>& triangle, const std::vector<CString>& algorithm);

private:
    bool IsMidSurface() const;
    void DrawHighlighted(const dntklLibFacet& facet);
    void DrawAlgorithm(const dntklLibFacet* picked, dntklLibBody& body, bool midSurface);
    void DrawBody(dntklLibBody& body);
    void Fill(UINT list, const std::vector<CString>& lines);
    std::vector<CString> Lines(UINT list) const;
    void Redraw();

    dntckKvDoc* m_session;
    dntklLibFacet* m_chosen = nullptr;
    dntklLibBody* m_lastBody = nullptr;
    GLUquadric* m_quadric = nullptr;
};
