/*
 * Shows the measures and surface parameters of two paired faces next to each other and keeps the
 * two parameter lists on the same row. The caller sets both face pointers and the title suffix
 * before the dialog opens. OnInitDialog then builds one FacePairInfo from the faces, copies its
 * texts and counts into the controls and has ListRows turn each surface into list rows. That info
 * object is local to the call, so after it the controls and members hold the data. Resizing goes
 * through the base class, followed by a repaint of the lists.
 */
#include "tools/shapediff/CFaceDetails.h"

#include "comparebase/dnfdfValueText.h"
#include "framework/app/dnResLoader.h"
#include "framework/controls/dnDialogHelpers.h"
#include "platform/mfc/window/CDC.h"
#include "platform/mfc/window/DataExchange.h"
#include "tools/shapediff/FacePairInfo.h"
#include "tools/shapediff/dngdfUnitText.h"

#include <algorithm>

namespace {

// String resource ids. kOrigin, kAxis, kRadius and kCentre are shared by several surface types, so
// a changed text shows up in more than one case of ListRows.
enum DetailsText : UINT {
    kTitlePrefix = 161,
    kFace1Title = 257,
    kFace2Title = 258,
    kNormal = 259,
    kOrigin = 261,
    kAxis = 262,
    kRadius = 263,
    kConeAngle = 264,
    kCentre = 265,
    kMajorRadius = 266,
    kMinorRadius = 267,
};

CString Coordinate(double value) {
    return gdfFixed4(value);
}

/// A row text with three parameter values (its three "%s").
CString VectorRow(UINT id, const double* values) {
    return fdf::FormatTexts(LoadResString(id),
                            {Coordinate(values[0]), Coordinate(values[1]), Coordinate(values[2])});
}

// The value arrives as ready text, so number formatting for radii and angles is settled in
// FacePairInfo and not here.
CString TextRow(UINT id, const CString& value) {
    return fdf::FormatTexts(LoadResString(id), {value});
}

struct Layout {
    UINT id;
    float factors[4];
};

// Controls of face 1 carry 0 and 0.5 as first and third factor, those of face 2 carry 0.5 and 1. A
// control added for one side needs its counterpart with the other pair of values.
constexpr Layout kLayout[] = {
    {CFaceDetails::kIdcFace1Title, {0, 0, 0.5f, 0}},
    {CFaceDetails::kIdcFace2Title, {0.5f, 0, 1, 0}},
    {CFaceDetails::kIdcPerimeter1, {0, 0, 0.5f, 0}},
    {CFaceDetails::kIdcPerimeter2, {0.5f, 0, 1, 0}},
    {CFaceDetails::kIdcArea1, {0, 0, 0.5f, 0}},
    {CFaceDetails::kIdcArea2, {0.5f, 0, 1, 0}},
    {CFaceDetails::kIdcLoops1, {0, 0, 0.5f, 0}},
    {CFaceDetails::kIdcLoops2, {0.5f, 0, 1, 0}},
    {CFaceDetails::kIdcEdges1, {0, 0, 0.5f, 0}},
    {CFaceDetails::kIdcEdges2, {0.5f, 0, 1, 0}},
    {CFaceDetails::kIdcList1, {0, 0, 0.5f, 1}},
    {CFaceDetails::kIdcList2, {0.5f, 0, 1, 1}},
    {CFaceDetails::kIdcMeasuresTitle, {0, 0, 1, 0}},
    {CFaceDetails::kIdcSurfaceTitle, {0, 0, 1, 1}},
    {CFaceDetails::kIdcPerimeterLabel, {0.5f, 0, 1, 0}},
    {CFaceDetails::kIdcAreaLabel, {0.5f, 0, 1, 0}},
    {IDOK, {0.5f, 1, 0.5f, 1}},
};

} // namespace

BEGIN_MESSAGE_MAP(CFaceDetails, CResizeDialog)
ON_LBN_SELCHANGE(CFaceDetails::kIdcList1, OnSelChangeList1)
ON_LBN_SELCHANGE(CFaceDetails::kIdcList2, OnSelChangeList2)
ON_WM_SIZE()
END_MESSAGE_MAP()

CFaceDetails::CFaceDetails() : CResizeDialog(kTemplate, nullptr, 0) {}

CFaceDetails::~CFaceDetails() = default;

// The lists are attached to their members here, so m_list1 and m_list2 are usable only after the
// first exchange. Perimeter and area texts are not exchanged; OnInitDialog writes them directly.
void CFaceDetails::DoDataExchange(CDataExchange* dx) {
    CResizeDialog::DoDataExchange(dx);
    DDX_Control(dx, kIdcList2, m_list2);
    DDX_Control(dx, kIdcList1, m_list1);
    DDX_Text(dx, kIdcEdges1, m_edges1);
    DDX_Text(dx, kIdcEdges2, m_edges2);
    DDX_Text(dx, kIdcLoops1, m_loops1);
    DDX_Text(dx, kIdcLoops2, m_loops2);
    DDX_Text(dx, kIdcFace1Title, m_face1Title);
    DDX_Text(dx, kIdcFace2Title, m_face2Title);
}

std::vector<CString> CFaceDetails::ListRows(const FacePairInfo& info, int side) {
    const dnResLoader resources;
    // Side 0 is the first face; any other value selects the second.
    const FacePairInfo::Face& face = side == 0 ? info.First() : info.Second();
    // The type name is row 0 for whatever surface follows, so the result is never empty.
    std::vector<CString> rows{face.typeName};
    switch (face.surfaceType) {
    case kSurfacePlane:
        rows.push_back(VectorRow(kNormal, face.plane));
        break;
    // The array holds the origin in elements 0 to 2 and the axis in 3 to 5, hence the "+ 3". A
    // cylinder gives four rows: type, origin, axis, radius.
    case kSurfaceCylinder:
        rows.push_back(VectorRow(kOrigin, face.cylinder));
        rows.push_back(VectorRow(kAxis, face.cylinder + 3));
        rows.push_back(TextRow(kRadius, face.cylinderRadius));
        break;
    case kSurfaceCone:
        rows.push_back(VectorRow(kOrigin, face.cone));
        rows.push_back(VectorRow(kAxis, face.cone + 3));
        rows.push_back(TextRow(kRadius, face.coneRadius));
        rows.push_back(TextRow(kConeAngle, face.coneAngle));
        break;
    case kSurfaceSphere:
        rows.push_back(VectorRow(kCentre, face.sphere));
        rows.push_back(TextRow(kRadius, face.sphereRadius));
        break;
    case kSurfaceTorus:
        rows.push_back(VectorRow(kCentre, face.torus));
        rows.push_back(VectorRow(kAxis, face.torus + 3));
        rows.push_back(TextRow(kMajorRadius, face.torusRadius1));
        rows.push_back(TextRow(kMinorRadius, face.torusRadius2));
        break;
    // Surface types without a case show their type name alone.
    default:
        break;
    }
    return rows;
}

// Expects an emptied list, because the rows are inserted from index 0 upward. InsertString keeps
// the given order even in a list box with the sort style, where AddString would not.
void CFaceDetails::FillList(CListBox& list, const FacePairInfo& info, int side) {
    const std::vector<CString> rows = ListRows(info, side);
    for (size_t i = 0; i < rows.size(); ++i)
        list.InsertString(static_cast<int>(i), rows[i]);
    // Long parameter rows scroll sideways instead of being cut off.
    CClientDC dc(&list);
    // A fresh device context does not carry the list's font. Measuring without selecting it would
    // give widths that differ from what the list draws.
    CFont* font = list.GetFont();
    CFont* old = font ? dc.SelectObject(font) : nullptr;
    int widest = 0;
    for (const CString& row : rows)
        widest = std::max(widest, static_cast<int>(dc.GetTextExtent(row).cx));
    // The previous font goes back before the device context is released at the end of the
    // function.
    if (old)
        dc.SelectObject(old);
    // The extent only grows: with a widest row of 420 pixels and an extent of 300 it becomes 420,
    // while a widest row of 200 leaves 300.
    if (widest > list.GetHorizontalExtent())
        list.SetHorizontalExtent(widest);
    list.SetCurSel(0);
}

BOOL CFaceDetails::OnInitDialog() {
    const dnResLoader resources;
    // The base call runs first because it performs the exchange that attaches the lists cleared
    // below.
    CResizeDialog::OnInitDialog();
    for (const Layout& item : kLayout)
        SetControl(static_cast<int>(item.id), item.factors);
    m_list1.ResetContent();
    m_list2.ResetContent();
    SetWindowText(LoadResString(kTitlePrefix) + m_titleSuffix);

    const FacePairInfo info(m_pFace1, m_pFace2);
    m_face1Title = fdf::FormatCount(LoadResString(kFace1Title), info.First().number);
    m_face2Title = fdf::FormatCount(LoadResString(kFace2Title), info.Second().number);
    SetDlgItemText(kIdcFace1Title, m_face1Title);
    SetDlgItemText(kIdcFace2Title, m_face2Title);
    SetDlgItemText(kIdcPerimeter1, info.First().perimeterText);
    SetDlgItemText(kIdcPerimeter2, info.Second().perimeterText);
    SetDlgItemText(kIdcArea1, info.First().areaText);
    SetDlgItemText(kIdcArea2, info.Second().areaText);
    m_loops1 = info.First().loopCount;
    m_loops2 = info.Second().loopCount;
    m_edges1 = info.First().edgeCount;
    m_edges2 = info.Second().edgeCount;
    // TRUE asks for a signed display, so the cast to UINT loses nothing: a count of -1 would still
    // be shown as -1.
    SetDlgItemInt(kIdcLoops1, static_cast<UINT>(m_loops1), TRUE);
    SetDlgItemInt(kIdcLoops2, static_cast<UINT>(m_loops2), TRUE);
    SetDlgItemInt(kIdcEdges1, static_cast<UINT>(m_edges1), TRUE);
    SetDlgItemInt(kIdcEdges2, static_cast<UINT>(m_edges2), TRUE);
    FillList(m_list1, info, 0);
    FillList(m_list2, info, 1);
    return TRUE;
}

// SetCurSel sends no LBN_SELCHANGE, so the two handlers do not call each other in turn. Rows are
// paired by index alone: row 2 of a cylinder is its axis, row 2 of a sphere its radius.
void CFaceDetails::OnSelChangeList1() {
    m_list2.SetCurSel(m_list1.GetCurSel());
}

void CFaceDetails::OnSelChangeList2() {
    m_list1.SetCurSel(m_list2.GetCurSel());
}

// WM_SIZE can arrive before the lists are attached, hence the window check. Invalidate with
// UpdateWindow repaints at once.
void CFaceDetails::OnSize(UINT type, int cx, int cy) {
    CResizeDialog::OnSize(type, cx, cy);
    for (CListBox* list : {&m_list1, &m_list2})
        if (list->GetSafeHwnd()) {
            list->Invalidate(TRUE);
            list->UpdateWindow();
        }
}
