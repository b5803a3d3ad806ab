/*
 * Lets a developer inspect single triangles of an analysed body, with their geometry and the
 * measurement behind their thickness. Draw is the centre: it needs a current GL context, paints
 * the highlights, the measurement aids and the body, and fills the two lists from the picked
 * facet. It also remembers the body, which Choose needs to look up a triangle by its ids, so
 * Choose does nothing before the first Draw. Export reads the lists back and saves them as text.
 * The dialog borrows the session, the body and the facets, and owns just the GLU quadric.
 */
#include "tools/wallgauge/dntckDebugToolDlg.h"

#include "framework/app/dnResLoader.h"
#include "host/api/IModelDoc.h"
#include "platform/base/Utf.h"
#include "platform/gl/Gl.h"
#include "platform/mfc/window/Messages.h"
#include "platform/ui/FileOpenDialog.h"
#include "thickness/model/dntklFacetDetails.h"
#include "thickness/model/dntklLibBody.h"
#include "thickness/model/dntklLibFace.h"
#include "thickness/model/dntklLibFacet.h"
#include "thickness/model/dntklLibVertex.h"
#include "tools/wallgauge/dntckColouring.h"
#include "tools/wallgauge/dntckKvDoc.h"
#include "tools/wallgauge/dntckParameters.h"
#include "tools/wallgauge/dntckRenderer.h"

#include <algorithm>
#include <cmath>
#include <fstream>

namespace {

/// Library millimetres to the view's metres.
constexpr double kViewScale = 1000.0;

CString Number(double value) {
    CString text;
    text.Format(L"%8.4f", value);
    return text;
}

CString PointText(const double* p) {
    CString text;
    text.Format(L"(%8.4f, %8.4f, %8.4f)", p[0], p[1], p[2]);
    return text;
}

CString IdText(int id) {
    CString text;
    text.Format(L"%d", id);
    return text;
}

/// Half the length of (c - b) × (a - b).
double TriangleArea(const dntklLibFacet& facet) {
    dntklLibVertex* const* v = facet.GetLibVertices();
    // A triangle that lacks a corner counts as area 0, so RelativeArea can never take it as the
    // largest neighbour.
    if (!v || !v[0] || !v[1] || !v[2])
        return 0;
    const double* a = v[0]->Position();
    const double* b = v[1]->Position();
    const double* c = v[2]->Position();
    const double u[3] = {c[0] - b[0], c[1] - b[1], c[2] - b[2]};
    const double w[3] = {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
    // Both edges start at corner b. With edges of 3 and 4 mm at a right angle the vector has
    // length 12, which gives an area of 6 square millimetres.
    const double n[3] = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]};
    return std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]) / 2;
}

void Material(double red, double green, double blue, double alpha) {
    // The result's colours stay on the 0–255 scale under the dimmed scene lights.
    const GLfloat values[4] = {GLfloat(red), GLfloat(green), GLfloat(blue), GLfloat(alpha)};
    // GL accepts material changes between glBegin and glEnd, which is why callers can set a colour
    // for each vertex.
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, values);
}

void ViewVertex(const double* p) {
    glVertex3d(p[0] / kViewScale, p[1] / kViewScale, p[2] / kViewScale);
}

void BlackLine(const double* from, const double* to) {
    // The width has to be set before glBegin, because GL rejects the call inside a begin and end
    // pair.
    glLineWidth(3);
    glBegin(GL_LINES);
    Material(0, 0, 0, 1);
    ViewVertex(from);
    ViewVertex(to);
    glEnd();
}

void Centroid(const dntklLibFacet& facet, double* out) {
    // A facet with a missing corner leaves the result at the origin, so callers get defined
    // numbers in every case.
    out[0] = out[1] = out[2] = 0;
    dntklLibVertex* const* v = facet.GetLibVertices();
    if (!v || !v[0] || !v[1] || !v[2])
        return;
    for (int i = 0; i < 3; ++i)
        for (int c = 0; c < 3; ++c)
            out[c] += v[i]->Position()[c] / 3;
}

} // namespace

dntckDebugToolDlg::dntckDebugToolDlg(dntckKvDoc* session) : CDialog(IDD), m_session(session) {
    // The document shows edges for as long as this object exists. The destructor sets plain shaded
    // again, whatever mode was in use before.
    if (IModelDoc2* doc = m_session ? m_session->GetModelDoc2() : nullptr)
        doc->SetDisplayMode(kv::host::display_mode::kShadedWithEdges, VARIANT_TRUE);
}

dntckDebugToolDlg::~dntckDebugToolDlg() {
    // The session is used once more here, so it has to outlive the dialog.
    if (IModelDoc2* doc = m_session ? m_session->GetModelDoc2() : nullptr)
        doc->SetDisplayMode(kv::host::display_mode::kShaded, VARIANT_TRUE);
    if (m_quadric)
        gluDeleteQuadric(m_quadric);
    m_quadric = nullptr;
    // These two point to objects that belong to the library body, so they are cleared and not
    // deleted.
    m_chosen = nullptr;
    m_lastBody = nullptr;
    if (GetSafeHwnd())
        DestroyWindow();
}

BOOL dntckDebugToolDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // Both edit fields start at 1, so Choose has ids to look up without any typing.
    SetDlgItemInt(kFaceIdEdit, 1);
    SetDlgItemInt(kTriangleIdEdit, 1);
    return TRUE;
}

LRESULT dntckDebugToolDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Swallowing the message keeps the close box from ending the dialog. The window goes away when
    // its owner destroys the object.
    if (message == WM_CLOSE)
        return 0;
    return CDialog::WindowProc(message, wParam, lParam);
}

BOOL dntckDebugToolDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    // The low word holds the control id. Commands other than the three buttons go on to CDialog,
    // which has its own handling for OK and Cancel.
    switch (LOWORD(wParam)) {
    case kExportButton:
        Export();
        return TRUE;
    case kChooseButton:
        Choose();
        return TRUE;
    case kClearButton:
        ClearChoice();
        return TRUE;
    default:
        return CDialog::OnCommand(wParam, lParam);
    }
}

bool dntckDebugToolDlg::IsMidSurface() const {
    const dntckParameters* params = m_session ? m_session->GetParameters() : nullptr;
    // Both conditions are needed: an analysis other than thin, and corners counted as zero
    // thickness. Without a session or parameters the answer is false, and the multi-ray view is
    // shown.
    return params && params->Analysis_Type != 0 && params->CornersZeroThickness != 0;
}

void dntckDebugToolDlg::Draw(dntklLibFacet* picked, dntklLibBody* body) {
    if (!body)
        return;
    if (picked)
        DrawHighlighted(*picked);
    // The chosen facet is read again at every Draw, so it has to stay alive until the choice is
    // cleared or replaced. A line from its centroid to the model origin helps to find it.
    if (m_chosen) {
        DrawHighlighted(*m_chosen);
        double centre[3];
        Centroid(*m_chosen, centre);
        const double origin[3] = {0, 0, 0};
        BlackLine(centre, origin);
    }
    m_lastBody = body;
    const bool midSurface = IsMidSurface();
    DrawAlgorithm(picked, *body, midSurface);
    DrawBody(*body);
    // The lists follow the picked facet, not the chosen one. When nothing is picked they keep the
    // text of the last pick, which Export can still save.
    if (picked) {
        Fill(kTriangleList, TriangleDetails(*picked));
        Fill(kAlgorithmList, AlgorithmDetails(*picked, midSurface));
    }
}

void dntckDebugToolDlg::DrawHighlighted(const dntklLibFacet& facet) {
    dntklLibVertex* const* v = facet.GetLibVertices();
    if (!v || !v[0] || !v[1] || !v[2])
        return;
    glNormal3dv(facet.Normal());
    // Puts the facet id on the selection name stack, so that a hit in GL selection mode reports
    // this triangle. The call has to come before glBegin.
    glLoadName(static_cast<GLuint>(facet.GetId()));
    glBegin(GL_TRIANGLES);
    // Sending corners as 0, 2, 1 reverses the stored winding. DrawBody uses the same order, so the
    // highlight and the body face the same way.
    for (int i : {0, 2, 1}) {
        Material(255, 255, 255, 1);
        ViewVertex(v[i]->Position());
    }
    glEnd();
}

void dntckDebugToolDlg::DrawAlgorithm(const dntklLibFacet* picked, dntklLibBody& body, bool midSurface) {
    const dntklFacetDetails* details = picked ? picked->GetDetails() : nullptr;
    // Without a window the check boxes cannot be asked, and they count as unchecked.
    const bool auxiliary = GetSafeHwnd() && IsDlgButtonChecked(kAlgorithmCheck) == BST_CHECKED;
    if (!midSurface) {
        if (auxiliary && details) {
            double centre[3];
            Centroid(*picked, centre);
            // The multi-ray view has a single aid, a line from the triangle's centroid to the
            // point its ray hit.
            BlackLine(centre, details->HitPoint);
        }
        return;
    }
    if (auxiliary && details) {
        glBegin(GL_POINTS);
        Material(0, 0, 255, 1);
        ViewVertex(details->Origin);
        glEnd();
        // The quadric from the previous Draw is released before a new one replaces it, so at most
        // one exists. The destructor frees the last.
        if (m_quadric)
            gluDeleteQuadric(m_quadric);
        m_quadric = gluNewQuadric();
        gluQuadricDrawStyle(m_quadric, GLU_FILL);
        // The matrix is saved around the move to the sphere's centre. Otherwise everything drawn
        // afterwards would be shifted too.
        glPushMatrix();
        glTranslated(details->SpherePoint[0] / kViewScale, details->SpherePoint[1] / kViewScale,
                     details->SpherePoint[2] / kViewScale);
        Material(0, 0, 0, 0.99);
        // In this mode the value is a diameter, so it is halved and then scaled: 4 mm gives a
        // radius of 0.002 in view units.
        gluSphere(m_quadric, details->Value / 2 / kViewScale, 20, 20);
        Material(0, 0, 255, 1);
        gluSphere(m_quadric, details->Value / 2 / kViewScale, 20, 20);
        glPopMatrix();
    }
    if (GetSafeHwnd() && IsDlgButtonChecked(kCentresCheck) == BST_CHECKED) {
        glBegin(GL_POINTS);
        Material(0, 0, 0, 0.99);
        for (int f = 0; f < body.GetFaceCount(); ++f)
            for (int i = 0; body.GetFace(f) && i < body.GetFace(f)->GetFacetCount(); ++i)
                if (const dntklFacetDetails* record = body.GetFace(f)->GetFacet(i)->GetDetails())
                    ViewVertex(record->SpherePoint);
        glEnd();
    }
}

void dntckDebugToolDlg::DrawBody(dntklLibBody& body) {
    const bool grey = GetSafeHwnd() && IsDlgButtonChecked(kEdgesCheck) == BST_CHECKED;
    glEnable(GL_BLEND);
    for (int f = 0; f < body.GetFaceCount(); ++f) {
        const dntklLibFace* face = body.GetFace(f);
        for (int i = 0; face && i < face->GetFacetCount(); ++i) {
            const dntklLibFacet* facet = face->GetFacet(i);
            dntklLibVertex* const* v = facet ? facet->GetLibVertices() : nullptr;
            if (!v || !v[0] || !v[1] || !v[2])
                continue;
            const std::int32_t* colours = dntckFacetColourRecord(*facet);
            glNormal3dv(facet->Normal());
            glLoadName(static_cast<GLuint>(facet->GetId()));
            glBegin(GL_TRIANGLES);
            for (int k : {0, 2, 1}) {
                // With the edges option on, the body is opaque grey and gets black outlines. A
                // facet without stored colours is also grey, but has no outline unless the option
                // is on.
                if (grey || !colours) {
                    Material(200, 200, 200, 1);
                } else {
                    // The colour is taken by corner number, not by drawing position, so it stays
                    // with its vertex despite the reversed order.
                    const dntckRgb rgb = dntckUnpackColour(colours[k]);
                    Material(rgb[0], rgb[1], rgb[2], 0.65);
                }
                ViewVertex(v[k]->Position());
            }
            glEnd();
            if (grey) {
                glBegin(GL_LINES);
                Material(0, 0, 0, 1);
                for (int k : {0, 1, 2}) {
                    ViewVertex(v[k]->Position());
                    ViewVertex(v[(k + 1) % 3]->Position());
                }
                glEnd();
            }
        }
    }
    glDisable(GL_BLEND);
}

std::vector<CString> dntckDebugToolDlg::TriangleDetails(const dntklLibFacet& facet) {
    std::vector<CString> lines;
    const dntklLibFace* face = facet.GetLibFace();
    const dntklLibBody* body = face ? face->GetLibBody() : nullptr;
    lines.push_back(L"Triangle ID: " + IdText(facet.GetId()));
    lines.push_back(L"Face ID: " + IdText(face ? face->GetId() : -1));
    lines.push_back(L"Body ID: " + IdText(body ? body->GetId() : -1));
    dntklLibVertex* const* v = facet.GetLibVertices();
    // The ids are listed before this test, so a triangle with a missing corner still shows which
    // one it is. An id of -1 means there is no face or body above it.
    if (!v || !v[0] || !v[1] || !v[2])
        return lines;
    for (int i = 0; i < 3; ++i)
        lines.push_back(L"Vertex: " + PointText(v[i]->Position()));
    double centre[3];
    Centroid(facet, centre);
    lines.push_back(L"CG: " + PointText(centre));
    lines.push_back(L"Normal: " + PointText(facet.Normal()));
    lines.push_back(L"Area: " + Number(TriangleArea(facet)));
    lines.push_back(L"Relative Area: " + Number(RelativeArea(facet)));
    return lines;
}

// Compares the triangle with the largest one that shares a corner with it: an area of 2 beside
// neighbours of 8 and 5 gives 0.25.
double dntckDebugToolDlg::RelativeArea(const dntklLibFacet& facet) {
    // Slivers are reported as 0 without looking at their neighbours.
    if (facet.GetValue() == -3)
        return 0;
    double largest = 0;
    double own = 0;
    dntklLibVertex* const* v = facet.GetLibVertices();
    for (int i = 0; v && i < 3; ++i) {
        for (int k = 0; v[i] && k < v[i]->GetFacetCount(); ++k) {
            const dntklLibFacet* other = v[i]->GetFacet(k);
            if (!other)
                continue;
            const double area = TriangleArea(*other);
            if (area - largest > 1e-9)
                largest = area;
            if (other->GetId() == facet.GetId())
                own = area;
        }
    }
    // When no triangle around the corners has a measurable area, the result is 1 and the division
    // is avoided.
    return largest > 1e-9 ? own / largest : 1;
}

std::vector<CString> dntckDebugToolDlg::AlgorithmDetails(const dntklLibFacet& facet, bool midSurface) {
    const dntklFacetDetails* details = facet.GetDetails();
    // An empty result makes Fill clear the list, so details from an earlier pick do not stay
    // beside the new triangle.
    if (!details)
        return {};
    // The same stored value is read in two ways: as the sphere's diameter in the mid-surface case
    // and as the thickness along the ray otherwise.
    if (midSurface)
        return {L"Algorithm: Mid-Surface", L"Diameter: " + Number(details->Value),
                L"Center: " + PointText(details->SpherePoint)};
    return {L"Algorithm: Multi-Ray", L"Hit-Point: " + PointText(details->HitPoint),
            L"Thickness: " + Number(details->Value), L"Angle: " + Number(details->Angle)};
}

CString dntckDebugToolDlg::ExportText(const std::vector<CString>& triangle,
                                      const std::vector<CString>& algorithm) {
    CString text = L"Selected Triangle Details:\n--------------------------\n";
    for (const CString& line : triangle)
        text += line + L"\n";
    text += L"\n\nAlgorithm Related Details:\n--------------------------\n";
    for (const CString& line : algorithm)
        text += line + L"\n";
    return text;
}

void dntckDebugToolDlg::Choose() {
    if (!m_lastBody || !GetSafeHwnd())
        return;
    const int faceId = int(GetDlgItemInt(kFaceIdEdit));
    const int triangleId = int(GetDlgItemInt(kTriangleIdEdit));
    // The triangle is searched for within the given face, so both ids have to match. An unknown id
    // leaves the previous choice in place.
    dntklLibFace* face = m_lastBody->FindFace(faceId);
    dntklLibFacet* facet = face ? face->FindFacet(triangleId) : nullptr;
    if (!facet)
        return;
    m_chosen = facet;
    Redraw();
}

void dntckDebugToolDlg::ClearChoice() {
    m_chosen = nullptr;
    Redraw();
}

void dntckDebugToolDlg::Redraw() {
    if (IModelDoc2* doc = m_session ? m_session->GetModelDoc2() : nullptr)
        doc->RedrawDocument();
}

void dntckDebugToolDlg::Export() {
    const CString text = ExportText(Lines(kTriangleList), Lines(kAlgorithmList));
    // The buffer works both ways: it offers the suggested name and receives the full path that the
    // user picks.
    wchar_t file[MAX_PATH] = L"TriangleData";
    OPENFILENAMEW record = {};
    record.lStructSize = sizeof record;
    record.hwndOwner = GetSafeHwnd();
    record.lpstrFilter = L"Text Files (*.txt)\0*.txt\0All Files (*.*)\0*.*\0\0";
    record.lpstrFile = file;
    record.nMaxFile = MAX_PATH;
    record.lpstrDefExt = L"txt";
    // A save dialog that insisted on an existing file would refuse every new name.
    record.Flags = OFN_PATHMUSTEXIST | OFN_EXPLORER;
    BOOL chosen = FALSE;
    {
        // The loader object lives just for the save dialog, and the braces end it before the file
        // is written.
        dnResLoader scope;
        chosen = GetSaveFileNameW(&record);
    }
    // Cancelling and a failure of the dialog look the same here, and neither writes a file.
    if (!chosen)
        return;
    std::ofstream out(kv::ToUtf8(file), std::ios::out | std::ios::trunc);
    out << kv::ToUtf8(text.GetString());
}

void dntckDebugToolDlg::Fill(UINT list, const std::vector<CString>& lines) {
    if (!GetSafeHwnd())
        return;
    // The old entries go first, so the list shows one triangle at a time and an empty vector
    // leaves it blank.
    SendDlgItemMessage(int(list), LB_RESETCONTENT);
    for (const CString& line : lines)
        SendDlgItemMessage(int(list), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.GetString()));
}

std::vector<CString> dntckDebugToolDlg::Lines(UINT list) const {
    std::vector<CString> lines;
    if (!GetSafeHwnd())
        return lines;
    const int count = int(SendDlgItemMessage(int(list), LB_GETCOUNT));
    for (int i = 0; i < count; ++i) {
        const int length = int(SendDlgItemMessage(int(list), LB_GETTEXTLEN, WPARAM(i)));
        // The reported length leaves out the terminating null, hence the extra element: a line of
        // 20 characters needs 21. An error code of -1 is raised to 0 and yields an empty line.
        std::vector<wchar_t> buffer(size_t(std::max(length, 0)) + 1, L'\0');
        SendDlgItemMessage(int(list), LB_GETTEXT, WPARAM(i), reinterpret_cast<LPARAM>(buffer.data()));
        lines.emplace_back(buffer.data());
    }
    return lines;
}
