/*
 * Colours the analysed body's facets, draws them with OpenGL and finds the facet under a point.
 * UpdateColours turns the parameters and the run's thickness range into packed vertex colours kept
 * in each facet's user data. Render only reads those records, so a changed option shows after the
 * next UpdateColours. RequestPick merely notes a point: the next Render calls Pick, which renders
 * once more in OpenGL's selection mode, and DrawPickedValue then writes the value of the facet
 * found.
 */
#include "tools/wallgauge/dntckRenderer.h"

#include "host/api/IBody.h"
#include "host/api/IModelDoc.h"
#include "host/api/IModelView.h"
#include "platform/com/ArrayVariant.h"
#include "platform/com/ComPtr.h"
#include "platform/gdi/Drawing.h"
#include "platform/gl/Gl.h"
#include "platform/mfc/window/CWnd.h"
#include "thickness/model/dntklLibBody.h"
#include "thickness/model/dntklLibFace.h"
#include "thickness/model/dntklLibFacet.h"
#include "thickness/model/dntklLibVertex.h"
#include "thickness/ops/dntklColorScale.h"
#include "tools/wallgauge/dntckApp.h"
#include "tools/wallgauge/dntckKvDoc.h"
#include "tools/wallgauge/dntckKvgrView.h"
#include "tools/wallgauge/dntckPageHolder.h"
#include "tools/wallgauge/dntckParameters.h"
#include "tools/wallgauge/dntckRunController.h"

#include <vector>

namespace {

bool g_transparentDisplay = false;

/// Entries of the selection buffer a pick reads.
constexpr int kSelectionBufferSize = 1000;

/// Whether the document's active view shows one of the display modes 3, 4 or 5 (hidden lines
/// removed, greyed or shaded with edges), which the result is blended over.
bool ActiveViewShowsEdgeModes(IModelDoc2* doc) {
    kv::ComPtr<IModelView> view;
    if (!doc || FAILED(doc->GetActiveView(view.GetAddressOf())) || !view)
        return false;
    for (LONG mode : {kv::host::display_mode::kHiddenLinesRemoved, kv::host::display_mode::kHiddenLinesGreyed,
                      kv::host::display_mode::kShadedWithEdges}) {
        VARIANT_BOOL on = 0;
        if (SUCCEEDED(view->get_DisplayMode(mode, &on)) && on)
            return true;
    }
    return false;
}

/// The transparency (value 7 of the appearance) of `body`, 0 when it sets none.
double BodyTransparency(IBody2* body) {
    if (!body)
        return 0;
    _variant_t values;
    double transparency = 0;
    if (body->GetMaterialPropertyValues(values.GetAddress()) == S_OK) {
        const std::vector<double> appearance = kv::com::ArrayElements<double>(values);
        // An appearance with fewer than eight values leaves the body opaque.
        if (appearance.size() > 7)
            transparency = appearance[7];
    }
    return transparency;
}

// Each state is set both ways, on or off, so a facet inherits none of these four from the one
// drawn before it.
void ApplyDrawState(const dntckDrawState& state) {
    state.blend ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
    state.depthTest ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
    glDepthMask(state.depthMask ? GL_TRUE : GL_FALSE);
    state.cullBackFaces ? glEnable(GL_CULL_FACE) : glDisable(GL_CULL_FACE);
}

} // namespace

void dntckSetTransparentDisplay(bool on) {
    g_transparentDisplay = on;
}

bool dntckIsTransparentDisplay() {
    return g_transparentDisplay;
}

// The pointer leads into the facet's own user data, and UpdateColours writes three entries through
// it although the facet is const. Callers have to test for null.
std::int32_t* dntckFacetColourRecord(const dntklLibFacet& facet) {
    return reinterpret_cast<std::int32_t*>(facet.GetUserData());
}

dntckRenderer::dntckRenderer(dntckKvDoc* session, dntckgrView* view)
    : m_session(session), m_scale(std::make_unique<dntklColorScale>()), m_view(view) {}

// Defined here because the header only forward-declares dntklColorScale, and unique_ptr needs the
// complete type to delete it.
dntckRenderer::~dntckRenderer() = default;

dntckColourRules dntckRenderer::RulesOf(const dntckParameters& params, const dntckRunController& controller) {
    dntckColourRules rules;
    rules.analysisType = params.Analysis_Type;
    rules.targetThickness = params.TargetThickness;
    rules.thickRegionLimit = params.ThickRegionLimit;
    rules.fullColorRange = params.FullColorRange;
    rules.discreteColorBand = params.DiscreteColorBand;
    rules.numberOfColorBands = params.NumberOfColorBands;
    rules.targetThicknessColor = params.TargetThicknessColor;
    rules.minimumThicknessColor = params.MinimumThicknessColor;
    rules.thickRegionThicknessColor = params.ThickRegionThicknessColor;
    // The range comes in millimetres, unlike the target and the limit copied above, which are
    // metres.
    controller.GetThicknessRange(rules.smallestMm, rules.largestMm);
    return rules;
}

void dntckRenderer::UpdateColours() {
    if (!m_session)
        return;
    dntckRunController* controller = m_session->GetRunController();
    const dntckParameters* params = m_session->GetParameters();
    dntklLibBody* body = controller ? controller->GetLibraryBody() : nullptr;
    if (!body || !params)
        return;
    const COLORREF target = params->TargetThicknessColor;
    m_defaultColour = {double(GetRValue(target)), double(GetGValue(target)), double(GetBValue(target))};
    const dntckColourRules rules = RulesOf(*params, *controller);
    // The scale has to be set up before the loop, since every facet's colours are looked up in it.
    dntckSetUpScale(*m_scale, rules);
    m_transparency = BodyTransparency(m_session->GetAnalysisBody());
    for (int f = 0; f < body->GetFaceCount(); ++f) {
        dntklLibFace* face = body->GetFace(f);
        for (int i = 0; face && i < face->GetFacetCount(); ++i) {
            dntklLibFacet* facet = face->GetFacet(i);
            std::int32_t* record = facet ? dntckFacetColourRecord(*facet) : nullptr;
            if (!record)
                continue;
            const std::array<dntckRgb, 3> colours =
                dntckFacetColours(*facet, *m_scale, rules, m_defaultColour);
            for (int v = 0; v < 3; ++v)
                record[v] = dntckPackColour(colours[v]);
        }
    }
}

// Only the latest point is kept: a second request before the next Render replaces the first.
void dntckRenderer::RequestPick(int x, int y) {
    m_pickX = x;
    m_pickY = y;
    m_pickPending = 1;
}

// m_pickedFacet is a plain pointer obtained through the run controller and not owned here, so it
// must be dropped before the facet it points to goes away.
void dntckRenderer::ResetPick() {
    m_pickPending = 0;
    m_pickX = 0;
    m_pickY = 0;
    m_pickedFacet = nullptr;
    m_pickedName = -1;
}

// The status is read from the module's active session, while the body comes from this renderer's
// own session.
dntklLibBody* dntckRenderer::DrawableBody() const {
    if (!m_session || !m_session->GetRunController())
        return nullptr;
    dntckApp* tool = m_session->GetTool();
    dntckKvDoc* active = tool ? tool->GetActiveSession() : nullptr;
    if (!active || active->GetLastStatus() == 0)
        return nullptr;
    return m_session->GetRunController()->GetLibraryBody();
}

void dntckRenderer::Render() {
    dntklLibBody* body = DrawableBody();
    if (!body)
        return;
    // Pick calls Render again to draw in selection mode. That inner call finds the flag already
    // cleared and goes straight to drawing; afterwards this outer call draws the visible image.
    if (m_pickPending) {
        Pick();
        m_pickedFacet = m_pickedName >= 0 ? m_session->GetRunController()->FindFacet(m_pickedName) : nullptr;
    }
    glClearDepth(1);
    glEnable(GL_DEPTH_TEST);
    // Clearing the depth values lets the result cover what was drawn into the view before it.
    glClear(GL_DEPTH_BUFFER_BIT);
    glShadeModel(GL_SMOOTH);
    glEnable(GL_LIGHTING);
    const bool blendAll = ActiveViewShowsEdgeModes(m_session->GetModelDoc2());
    if (blendAll)
        glEnable(GL_BLEND);
    if (dntckPageHolder* holder = m_session->GetPageHolder())
        holder->DrawTriangleDetails(m_pickedFacet, body);
    // Set after the triangle details are drawn, so the facets get this function whatever that call
    // left behind.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    DrawFacets(body);
    if (blendAll)
        glDisable(GL_BLEND);
}

void dntckRenderer::DrawFacets(dntklLibBody* body) {
    for (int f = 0; f < body->GetFaceCount(); ++f) {
        dntklLibFace* face = body->GetFace(f);
        if (!face)
            continue;
        for (int i = 0; i < face->GetFacetCount(); ++i) {
            dntklLibFacet* facet = face->GetFacet(i);
            const std::int32_t* record = facet ? dntckFacetColourRecord(*facet) : nullptr;
            dntklLibVertex* const* vertices = facet ? facet->GetLibVertices() : nullptr;
            if (!record || !vertices || !vertices[0] || !vertices[1] || !vertices[2])
                continue;
            const dntckDrawState state = dntckFacetDrawState(m_transparency, dntckIsTransparentDisplay());
            ApplyDrawState(state);
            glNormal3dv(facet->Normal());
            // The facet id becomes the selection name that Pick reads back. OpenGL does not allow
            // glLoadName between glBegin and glEnd, so it is loaded first.
            glLoadName(static_cast<GLuint>(facet->GetId()));
            glBegin(GL_TRIANGLES);
            // Taking the vertices as 0, 2, 1 reverses the winding, which decides what back-face
            // culling removes. Colour and position use the same index, so each vertex keeps its
            // own colour.
            for (int v : {0, 2, 1}) {
                const dntckRgb colour = dntckUnpackColour(record[v]);
                // The components stay on the 0–255 scale: the scene lights are dimmed to about
                // 1/255 while the result is shown, which brings them back into range.
                const GLfloat material[4] = {GLfloat(colour[0]), GLfloat(colour[1]), GLfloat(colour[2]),
                                             GLfloat(state.alpha)};
                glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, material);
                const double* p = vertices[v]->Position();
                // Library positions are in millimetres and the view is in metres: 5 becomes 0.005.
                glVertex3d(p[0] / 1000, p[1] / 1000, p[2] / 1000);
            }
            glEnd();
        }
        glDisable(GL_BLEND);
        glEnable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
    }
}

void dntckRenderer::Pick() {
    // Cleared before the Render call below; otherwise that call would start another pick and never
    // end.
    m_pickPending = 0;
    std::vector<GLuint> buffer(kSelectionBufferSize, 0);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    glSelectBuffer(kSelectionBufferSize, buffer.data());
    glRenderMode(GL_SELECT);
    glInitNames();
    // glLoadName replaces the top of the name stack, so one entry must exist. Read back as an int
    // this filler is -1, the same as no pick.
    glPushName(~GLuint(0));
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    GLdouble projection[16];
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    // The pick matrix has to be applied before the projection, so the projection is saved,
    // replaced by identity and multiplied back in on the right.
    glLoadIdentity();
    // Window y counts from the top and OpenGL's from the bottom: in a viewport 600 high, y 100
    // becomes 500. The region is one pixel in size.
    gluPickMatrix(m_pickX, viewport[3] - m_pickY, 1, 1, viewport);
    glMultMatrixd(projection);
    Render();
    // The matrix mode is selected again so that the pop takes from the projection stack, whatever
    // mode the drawing left.
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glFlush();
    // Leaving selection mode returns the number of hits, or a negative number when the buffer
    // overflowed. In that case the loop below does not run and nothing is picked.
    const GLint hits = glRenderMode(GL_RENDER);
    glMatrixMode(GL_MODELVIEW);

    m_pickedName = -1;
    m_pickedFacet = nullptr;
    GLuint nearest = 0;
    std::size_t at = 0;
    // A hit record holds the name count, the smallest depth, the largest depth and then the names.
    // With one name it takes four entries, so the next record starts at `at` + 4.
    for (GLint hit = 0; hit < hits && at + 3 < buffer.size(); ++hit) {
        const GLuint names = buffer[at];
        const GLuint depth = buffer[at + 1];
        // The smaller depth is nearer to the viewer. On equal depths the earlier hit stays.
        if (names > 0 && (m_pickedName < 0 || depth < nearest)) {
            nearest = depth;
            m_pickedName = static_cast<int>(buffer[at + 3]);
        }
        at += 3 + names;
    }
}

void dntckRenderer::DrawPickedValue() {
    if (m_pickedName < 0 || !m_pickedFacet || !m_session)
        return;
    CString text;
    const double metres = m_pickedFacet->GetValue() / 1000;
    // A value clearly below zero leaves the text empty, so nothing is written for that facet.
    if (metres > -kColourTolerance)
        text = m_session->FormatLength(metres);
    int width = 0, height = 0;
    kv::ComPtr<IModelView> view;
    HWND window = nullptr;
    IModelDoc2* doc = m_session->GetModelDoc2();
    if (doc && SUCCEEDED(doc->GetActiveView(view.GetAddressOf())) && view &&
        SUCCEEDED(view->GetWindowHandle(&window)) && window) {
        RECT rect{};
        if (GetWindowRect(window, &rect)) {
            width = rect.right - rect.left;
            height = rect.bottom - rect.top;
        }
    }
    // Saves the enable flags together with the depth function and depth mask changed below; the
    // matching glPopAttrib brings them back.
    glPushAttrib(GL_ENABLE_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_CLIP_PLANE0);
    glDisable(GL_CLIP_PLANE1);
    glDisable(GL_CLIP_PLANE2);
    // With lighting on, the material would decide the text's colour instead of glColor3f.
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    // The text passes every depth test and writes no depth, so geometry in front of the facet
    // cannot hide it.
    glDepthFunc(GL_ALWAYS);
    glDepthMask(GL_FALSE);
    glColor3f(0, 0, 0);
    glPushAttrib(GL_LIST_BIT);
    HDC dc = wglGetCurrentDC();
    HFONT font = CreateFontW(-14, 0, 0, 0, FW_SEMIBOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, L"Arial");
    HGDIOBJ previous = SelectObject(dc, font);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // One unit is now one pixel with the origin at the bottom left, which is why the pick's y is
    // subtracted from the height below.
    glOrtho(0, width, 0, height, 0, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    // The raster position takes on the current colour, so the colour has to be set before this
    // call.
    glRasterPos2i(m_pickX, height - m_pickY);
    // Each character gets a display list of its own, deleted after use. Calling the list moves the
    // raster position on by the character's width, which places the next one beside it.
    for (int i = 0; i < text.GetLength(); ++i) {
        const GLuint list = glGenLists(1);
        wglUseFontBitmapsW(dc, static_cast<DWORD>(text[i]), 1, list);
        glCallList(list);
        glDeleteLists(list, 1);
    }
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    // A font still selected into a device context must not be deleted, so the previous one goes
    // back first.
    SelectObject(dc, previous);
    DeleteObject(font);
    glPopAttrib();
    glPopAttrib();
}
