// The HTML texts the exported interface gives a caller's own report: the body check, the volume
// results, the face summary and the modified face pairs of the current comparison.
#include "tools/shapediff/dngdfReportHtml.h"

#include "comparebase/dnfdfValueText.h"
#include "framework/app/dnResLoader.h"
#include "framework/controls/dnDialogHelpers.h"
#include "pageframework/report/ReportEscape.h"
#include "pageframework/report/dnRepWriter.h"
#include "tools/shapediff/CAddInApp.h"
#include "tools/shapediff/CAddInDoc.h"
#include "tools/shapediff/CDiffSet.h"
#include "tools/shapediff/FacePairInfo.h"
#include "tools/shapediff/dngdfKvAPI.h"
#include "tools/shapediff/dngdfUnitText.h"

#include <algorithm>

namespace {

// Resource ids of the report texts, grouped by table rather than by number. Each exported builder
// below creates a dnResLoader before it loads the first of them and keeps it until it returns.
enum HtmlText : UINT {
    kBodyCheckNotRun = 139,
    kBodyCheckPassed = 140,
    kBodyCheckFailed = 141,
    kBodyCheckHeading = 142,
    kBodyCheckHeader = 143,
    kHtmlVolumeHeading = 103,
    kHtmlVolumeHeader = 104,
    kHtmlAMinusB = 110,
    kHtmlBMinusA = 111,
    kHtmlIntersection = 112,
    kHtmlFailedOperations = 2828,
    kToleranceHeader = 2870,
    kPositionTolerance = 2871,
    kAngleTolerance = 2872,
    kFaceCountHeading = 99,
    kFaceCountHeader = 100,
    kHtmlUniqueFaces = 101,
    kHtmlModifiedFaces = 102,
    kPairTitle = 144,
    kPairHeader = 145,
    kPerimeterRow = 244,
    kHtmlAreaRow = 245,
    kTypeRow = 246,
    kLoopRow = 247,
    kEdgeRow = 248,
    kNormalRow = 2876,
    kOriginRow = 2877,
    kAxisRow = 2878,
    kRadiusRow = 2879,
    kConeAngleRow = 2880,
    kHtmlCentreRow = 2881,
    kMajorRadiusRow = 2882,
    kMinorRadiusRow = 2883,
};

CString TableText(UINT id) {
    return LoadResString(id);
}

// Null when the application object is missing or no comparison is current; the builders have to
// handle both cases the same way.
CDiffSet* ReportDiffSet() {
    return m_pTheApp ? m_pTheApp->GetCurrentDiffSet() : nullptr;
}

// Joins a row from cells already fit for HTML: label "X" with values "1" and "2" gives "X |1 |2".
// Nothing is escaped here, so callers pass outside text such as part names or measured values
// through HtmlEscapeCell first.
CString Cells(const CString& label, std::initializer_list<CString> values) {
    CString row = label;
    for (const CString& value : values)
        row += L" |" + value;
    return row;
}

CString CoordinateText(double value) {
    return gdfFixed4(value);
}

/// The row of three values from each face's block (zeros for a face without one).
CString VectorPairRow(UINT id, const double* first, const double* second) {
    // The row format takes six values, three per face, so a face without a block has to supply
    // numbers too. Replacing the null pointer here lets callers pass on whatever block they have.
    static const double zeros[3] = {};
    const double* a = first ? first : zeros;
    const double* b = second ? second : zeros;
    return gdf::FormatRow(id, {CoordinateText(a[0]), CoordinateText(a[1]), CoordinateText(a[2]),
                               CoordinateText(b[0]), CoordinateText(b[1]), CoordinateText(b[2])});
}

// Codes 0 and 6 both count as an operation with a usable result, and any other code as a failure.
// The result tree applies the same test, so the two have to change together.
bool ReportProduced(int code) {
    return code == 0 || code == 6;
}

/// The surface rows of two faces of one type.
void SameTypeRows(const FacePairInfo& info, bool withRevolution, std::vector<CString>& rows) {
    const FacePairInfo::Face& a = info.First();
    const FacePairInfo::Face& b = info.Second();
    // Only the first face's type is examined. The caller must have checked that both types are
    // equal, otherwise the second face's values would be read from a block of the wrong kind.
    switch (a.surfaceType) {
    case kSurfacePlane:
        rows.push_back(VectorPairRow(kNormalRow, a.plane, b.plane));
        break;
    case kSurfaceCylinder:
        rows.push_back(VectorPairRow(kOriginRow, a.cylinder, b.cylinder));
        // The block holds the point in elements 0 to 2 and the axis in 3 to 5, hence the offset of
        // 3. The cone, torus and revolution blocks are read in the same way.
        rows.push_back(VectorPairRow(kAxisRow, a.cylinder + 3, b.cylinder + 3));
        rows.push_back(gdf::FormatRow(kRadiusRow, {a.cylinderRadius, b.cylinderRadius}));
        break;
    case kSurfaceCone:
        rows.push_back(VectorPairRow(kOriginRow, a.cone, b.cone));
        rows.push_back(VectorPairRow(kAxisRow, a.cone + 3, b.cone + 3));
        rows.push_back(gdf::FormatRow(kRadiusRow, {a.coneRadius, b.coneRadius}));
        rows.push_back(gdf::FormatRow(kConeAngleRow, {a.coneAngle, b.coneAngle}));
        break;
    case kSurfaceSphere:
        rows.push_back(VectorPairRow(kHtmlCentreRow, a.sphere, b.sphere));
        rows.push_back(gdf::FormatRow(kRadiusRow, {a.sphereRadius, b.sphereRadius}));
        break;
    case kSurfaceTorus:
        rows.push_back(VectorPairRow(kHtmlCentreRow, a.torus, b.torus));
        rows.push_back(VectorPairRow(kAxisRow, a.torus + 3, b.torus + 3));
        rows.push_back(gdf::FormatRow(kMajorRadiusRow, {a.torusRadius1, b.torusRadius1}));
        rows.push_back(gdf::FormatRow(kMinorRadiusRow, {a.torusRadius2, b.torusRadius2}));
        break;
    case kSurfaceRevolution:
        // Without the flag, two surfaces of revolution add nothing here, and their table ends
        // after the measure rows.
        if (withRevolution) {
            rows.push_back(VectorPairRow(kHtmlCentreRow, a.revolution, b.revolution));
            rows.push_back(VectorPairRow(kAxisRow, a.revolution + 3, b.revolution + 3));
        }
        break;
    default:
        break;
    }
}

/// A revolved face beside a face of another type: the axis rows both have.
void RevolutionRows(const FacePairInfo& info, std::vector<CString>& rows) {
    const FacePairInfo::Face& a = info.First();
    const FacePairInfo::Face& b = info.Second();
    // Picks the parameter block that starts with a point. Types outside this list, a plane for
    // instance, give null, which VectorPairRow turns into zeros.
    auto block = [](const FacePairInfo::Face& face) -> const double* {
        switch (face.surfaceType) {
        case kSurfaceCylinder:
        case kSurfaceCone:
        case kSurfaceSphere:
        case kSurfaceTorus:
        case kSurfaceRevolution:
            return face.Params(face.surfaceType);
        default:
            return nullptr;
        }
    };
    auto is = [&](int type) { return a.surfaceType == type || b.surfaceType == type; };
    // One caption has to serve both faces, so a cylinder or cone on either side decides it:
    // revolution beside cone uses the origin row, revolution beside torus the centre row.
    const bool axial = is(kSurfaceCylinder) || is(kSurfaceCone);
    rows.push_back(VectorPairRow(axial ? kOriginRow : kHtmlCentreRow, block(a), block(b)));
    // A sphere has no axis, so the axis row is dropped for the pair even though the revolved face
    // has one.
    if (!is(kSurfaceSphere)) {
        const double* first = block(a);
        const double* second = block(b);
        // The null test comes before the offset because null plus 3 would no longer compare as
        // null, and VectorPairRow would read through it instead of using its zeros.
        rows.push_back(VectorPairRow(kAxisRow, first ? first + 3 : nullptr, second ? second + 3 : nullptr));
    }
}

} // namespace

namespace gdf {

// Escapes the values but not the resource format, so the separators in the format survive while a
// character such as "<" in a value cannot act as markup.
CString FormatRow(unsigned id, std::initializer_list<CString> values) {
    std::vector<CString> cells;
    for (const CString& value : values)
        cells.push_back(HtmlEscapeCell(value));
    return fdf::FormatTexts(TableText(id), cells);
}

// Loads its texts without a dnResLoader of its own, so the caller must hold one for the duration
// of the call, as FaceDiffPairsHTMLReport does.
FacePairTable MakeFacePairTable(const FacePairInfo& info, int index, bool withRevolution) {
    const FacePairInfo::Face& a = info.First();
    const FacePairInfo::Face& b = info.Second();
    FacePairTable table;
    // The index counts from 0 and the title from 1: index 0 is shown as pair 1.
    table.title = fdf::FormatCount(TableText(kPairTitle), index + 1);
    table.header = fdf::FormatCounts(TableText(kPairHeader), a.number, b.number);
    table.rows.push_back(FormatRow(kPerimeterRow, {a.perimeterText, b.perimeterText}));
    table.rows.push_back(FormatRow(kHtmlAreaRow, {a.areaText, b.areaText}));
    table.rows.push_back(fdf::FormatCounts(TableText(kLoopRow), a.loopCount, b.loopCount));
    table.rows.push_back(fdf::FormatCounts(TableText(kEdgeRow), a.edgeCount, b.edgeCount));
    table.rows.push_back(FormatRow(kTypeRow, {a.typeName, b.typeName}));
    // Surfaces are compared number by number only if their types agree. For two different types,
    // neither of them a revolution, the table stays at its five measure rows.
    if (a.surfaceType == b.surfaceType)
        SameTypeRows(info, withRevolution, table.rows);
    else if (withRevolution && (a.surfaceType == kSurfaceRevolution || b.surfaceType == kSurfaceRevolution))
        RevolutionRows(info, table.rows);
    return table;
}

} // namespace gdf

namespace dngdfKvAPI {

// Produces the table even without a current comparison; both parts then read as not checked. The
// names come from the caller and are escaped, whereas the result texts are resources and go in as
// loaded.
CString ModelCheckHTMLReport(CString nameA, CString nameB, bool heading) {
    const dnResLoader resources;
    CString checkA = TableText(kBodyCheckNotRun);
    CString checkB = checkA;
    if (CDiffSet* set = ReportDiffSet()) {
        // Overwrites the default text only if the document exists and has a check result. A result
        // of 1 is a pass and every other value a failure.
        auto check = [](CAddInDoc* doc, CString& text) {
            if (doc && doc->HasBodyCheckResult())
                text = TableText(doc->GetBodyCheckResult() == 1 ? kBodyCheckPassed : kBodyCheckFailed);
        };
        check(set->m_pDocA, checkA);
        check(set->m_pDocB, checkB);
    }
    // With `heading` false the section is still opened, just with an empty title, so the table
    // that follows keeps its surroundings.
    CString html = RepMakeSectionHtml(2, heading ? TableText(kBodyCheckHeading) : CString());
    html += RepMakeTableRowHtml(TableText(kBodyCheckHeader));
    html += RepMakeTableDataRowHtml(Cells(HtmlEscapeCell(nameA), {checkA}) + L" ");
    html += RepMakeTableDataRowHtml(Cells(HtmlEscapeCell(nameB), {checkB}) + L" ");
    html += RepEndTableHtml();
    return html;
}

// Returns an empty string unless the volume comparison as a whole ended with status 0. Within such
// a run single operations can still have failed, and these are listed apart from the table.
CString VolDiffHTMLReport(bool heading) {
    CDiffSet* set = ReportDiffSet();
    if (!set || set->m_VolumeStatus != 0)
        return CString();
    const dnResLoader resources;
    // Gathers caption, code and body count once, so that the failure list and the table go through
    // the operations in the same order.
    struct Operation {
        UINT caption;
        int code;
        int bodies;
    } const operations[] = {
        {kHtmlAMinusB, set->m_nAMinusBError, GetNumAmBBodies()},
        {kHtmlBMinusA, set->m_nBMinusAError, GetNumBmABodies()},
        {kHtmlIntersection, set->m_nIntersectError, GetNumCommonBodies()},
    };
    CString html = RepMakeSectionHtml(2, heading ? TableText(kHtmlVolumeHeading) : CString());
    bool failed = false;
    for (const Operation& operation : operations)
        failed = failed || !ReportProduced(operation.code);
    // The failure list stands before the table. With codes 0, 3 and 6, B − A is named here, while
    // A − B and the intersection get table rows.
    if (failed) {
        html += TableText(kHtmlFailedOperations);
        for (const Operation& operation : operations)
            if (!ReportProduced(operation.code))
                html += L"<br>&nbsp&nbsp&nbsp&nbsp&nbsp&nbsp&nbsp" + TableText(operation.caption);
        html += L"<br><br>";
    }
    html += RepMakeTableRowHtml(TableText(kHtmlVolumeHeader));
    // Failed operations get no row at all, so their body counts never appear as if they were
    // results. If all three failed, the table consists of its header.
    for (const Operation& operation : operations)
        if (ReportProduced(operation.code))
            html += RepMakeTableDataRowHtml(
                fdf::FormatCount(TableText(operation.caption) + L" |%d", operation.bodies));
    html += RepEndTableHtml();
    return html;
}

// Writes two tables, the tolerances the comparison used and then the face counts. An empty string
// comes back unless the face comparison has status 0.
CString FaceDiffSummaryHTMLReport(bool heading) {
    CDiffSet* set = ReportDiffSet();
    if (!set || set->m_FaceStatus != 0)
        return CString();
    const dnResLoader resources;
    dngdfUnitText units(8);
    // The tolerance table never has a title; `heading` governs the count table alone.
    CString html = RepMakeSectionHtml(2, CString());
    html += RepMakeTableRowHtml(TableText(kToleranceHeader));
    html += RepMakeTableDataRowHtml(
        Cells(TableText(kPositionTolerance), {HtmlEscapeCell(units.Length(set->m_dPosTol))}) + L" ");
    html += RepMakeTableDataRowHtml(
        Cells(TableText(kAngleTolerance), {HtmlEscapeCell(units.Angle(set->m_dAngTol))}) + L" ");
    html += RepEndTableHtml();
    html += RepMakeSectionHtml(3, heading ? TableText(kFaceCountHeading) : CString());
    html += RepMakeTableRowHtml(TableText(kFaceCountHeader));
    // The placeholders are appended to the caption before formatting, part 1 first: 3 and 5 unique
    // faces end the row with " |3|5".
    html += RepMakeTableDataRowHtml(fdf::FormatCounts(TableText(kHtmlUniqueFaces) + L" |%d|%d",
                                                      GetDoc1NumNewFaces(), GetDoc2NumNewFaces()));
    html += RepMakeTableDataRowHtml(fdf::FormatCounts(TableText(kHtmlModifiedFaces) + L" |%d|%d",
                                                      GetDoc1NumChangedFaces(), GetDoc2NumChangedFaces()));
    html += RepEndTableHtml();
    return html;
}

CString FaceDiffPairsHTMLReport(bool heading) {
    CDiffSet* set = ReportDiffSet();
    // Both documents are tested here because the face lists are fetched straight from them below.
    if (!set || set->m_FaceStatus != 0 || !set->m_pDocA || !set->m_pDocB)
        return CString();
    DNFpArray<dngdfKvFace*>& modifiedA = set->m_pDocA->GetModifiedFaces();
    DNFpArray<dngdfKvFace*>& modifiedB = set->m_pDocB->GetModifiedFaces();
    // With either list empty there is no pair to show, so the caller gets an empty string and not
    // a heading standing alone.
    if (modifiedA.GetSize() == 0 || modifiedB.GetSize() == 0)
        return CString();
    const dnResLoader resources;
    CString html;
    if (heading)
        html += RepMakeSubHeadingHtml(TableText(kHtmlModifiedFaces));
    // Faces are paired by position: entry i of one list belongs to entry i of the other. Lists of
    // 4 and 3 entries give three tables, and the surplus face is left out.
    const int pairs = std::min(modifiedA.GetSize(), modifiedB.GetSize());
    for (int i = 0; i < pairs; ++i) {
        const FacePairInfo info(*modifiedA.ElementAt(i), *modifiedB.ElementAt(i));
        // Passing false keeps the rows for surfaces of revolution out of this exported report.
        const gdf::FacePairTable table = gdf::MakeFacePairTable(info, i, false);
        html += RepMakeSectionHtml(3, table.title);
        html += RepMakeTableRowHtml(table.header);
        for (const CString& row : table.rows)
            html += RepMakeTableDataRowHtml(row);
        html += RepEndTableHtml();
    }
    return html;
}

} // namespace dngdfKvAPI
