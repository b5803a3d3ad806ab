// The sheet-format table: border and title block of the host's standard sheet formats, by the
// format file's title and the sheet's paper size.
#include "tools/bendorder/dnBendSeqDrawingMaker.h"

#include "frameworkbase/dnSplitPath.h"
#include "platform/com/SafeArray.h"

#include <initializer_list>

namespace {

/// One row: the names that select it (exact, case-sensitive) and the paper size in millimetres
/// that selects it too (0 × 0 for none).
struct SheetFormatRow {
    std::initializer_list<const wchar_t*> names;
    double width;
    double height;
    dnBendSeqRect border;
    dnBendSeqRect titleBlock;
};

// Tried in this order; the first row that holds wins, so a size row can come before a name row
// that names the same paper. Row 6's title block runs from right to left; only its top is read.
const SheetFormatRow kSheetFormats[] = {
    {{L"a0 - landscape"}, 1189, 841, {10, 10, 1179, 831}, {996.8, 10, 1179, 60.25}},
    {{L"a1 - landscape"}, 0, 0, {10, 10, 831, 584}, {648.8, 10, 831, 60.25}},
    {{L"a1 - bsi", L"a1 - din"}, 0, 0, {25.08, 10.21, 831.08, 584.21}, {643.88, 10.21, 831.08, 65.46}},
    {{L"a1 - gost"}, 0, 0, {22.21, 5.8, 836.22, 582.93}, {650.11, 5.8, 836.22, 60.8}},
    {{L"a1 - iso", L"a1 - jis"}, 0, 0, {25.08, 10.21, 831.08, 584.21}, {643.88, 10.21, 831.08, 65.46}},
    {{L"a1 - gb"}, 841, 594, {25.08, 10.21, 831.08, 569.21}, {831.08, 10.21, 651.08, 66.21}},
    {{L"a2 - landscape"}, 0, 0, {10, 10, 584, 410}, {401.8, 10, 584, 60.25}},
    {{L"a2 - bsi", L"a2 - din"}, 0, 0, {25.08, 10.21, 584.08, 410.21}, {396.88, 10.21, 584.08, 65.46}},
    {{L"a2 - iso", L"a2 - jis"}, 0, 0, {25.08, 10.21, 584.08, 410.21}, {396.88, 10.21, 584.08, 65.46}},
    {{L"a2 - gb", L"a2 - gost"}, 594, 420, {25.08, 10.21, 584.08, 395.21}, {404.08, 10.21, 584.08, 66.21}},
    {{L"a3 - landscape"}, 0, 0, {10, 10, 410, 287}, {227.8, 10, 410, 60.25}},
    {{L"a3 - bsi", L"a3 - din"}, 0, 0, {25.08, 10.21, 410.08, 287.21}, {222.88, 10.21, 410.08, 65.46}},
    {{L"a3 - iso", L"a3 - jis"}, 0, 0, {25.08, 10.21, 410.08, 287.21}, {222.88, 10.21, 410.08, 65.46}},
    {{L"a3 - gost"}, 0, 0, {22.21, 5.08, 414.88, 285.8}, {229.88, 5.08, 414.88, 60.8}},
    {{L"a3 - gb"}, 420, 297, {25.08, 10.21, 410.08, 272.21}, {230.08, 10.21, 410.08, 66.21}},
    {{L"a4 - landscape"}, 297, 210, {10, 10, 287, 200}, {104.8, 10, 287, 60.25}},
    {{L"a4 - portrait"}, 0, 0, {17.8, 5, 205, 292}, {17.8, 60.25, 205, 60.25}},
    {{L"a4 - bsi", L"a4 - din", L"a4 - iso", L"a4 - jis"},
     0,
     0,
     {10.11, 5.21, 205.08, 292.21},
     {10.11, 5.21, 205.08, 60.37}},
    {{L"a4 - gost"}, 0, 0, {19.55, 5.79, 204.55, 285.79}, {19.55, 5.79, 204.55, 60.79}},
    {{L"a4 - gb"}, 210, 297, {10.08, 5.21, 205.08, 277.21}, {10.08, 5.21, 205.08, 61.21}},
    {{L"a - landscape"}, 279.4, 215.9, {8.38, 9.96, 270, 208.08}, {30.07, 9.96, 270, 59.85}},
    {{L"a - portrait"}, 215.9, 279.4, {9.53, 6.35, 206.38, 273.05}, {9.53, 6.35, 206.38, 44.45}},
    {{L"b - landscape"}, 431.8, 279.4, {15.91, 9.96, 415.96, 270.31}, {176.03, 9.96, 415.96, 59.85}},
    {{L"c - landscape"}, 558.8, 431.8, {13.28, 10.43, 546.68, 423.18}, {306.75, 10.43, 546.68, 60.32}},
    {{L"d - landscape"}, 863.6, 558.8, {13.28, 10.43, 851.48, 543.83}, {611.55, 10.43, 851.48, 60.32}},
    {{L"e - landscape"}, 1117.6, 863.6, {13.28, 10.43, 1105.48, 848.63}, {865.55, 10.43, 1105.48, 60.32}},
};

bool RowHolds(const SheetFormatRow& row, const CString& name, double width, double height) {
    // The paper size is compared exactly: the host keeps it as written, so × 1000 gives the
    // millimetre values of the table.
    if (row.width != 0 && width == row.width && height == row.height)
        return true;
    for (const wchar_t* candidate : row.names) {
        if (name == candidate)
            return true;
    }
    return false;
}

} // namespace

int dnBendSeqDrawingMaker::LookupSheetFormat(const CString& name, double width, double height,
                                             dnBendSeqRect& border, dnBendSeqRect& titleBlock) {
    int number = 1;
    for (const SheetFormatRow& row : kSheetFormats) {
        if (RowHolds(row, name, width, height)) {
            border = row.border;
            titleBlock = row.titleBlock;
            return number;
        }
        ++number;
    }
    border = {0, 0, width, height};
    return 0;
}

int dnBendSeqDrawingMaker::ApplySheetFormat(ISheet* sheet) {
    if (!sheet)
        return 0;
    const CString name = dnSplitPath(sheetFormatPath_).GetFileTitle();
    double width = 0, height = 0;
    LONG unused = 0;
    sheet->GetSize(&width, &height, &unused);
    const int row = LookupSheetFormat(name, width * 1000, height * 1000, border_, titleBlock_);

    // The sheet's own title block wins over the table: its second value is the top edge.
    VARIANT block;
    VariantInit(&block);
    if (SUCCEEDED(sheet->GetTitleBlock(&block)) && (V_VT(&block) & VT_ARRAY) &&
        kv::com::SafeArrayCount(block.parray) >= 4) {
        double values[4] = {};
        for (LONG i = 0; i < 4; ++i) {
            VARIANT element;
            VariantInit(&element);
            if (SUCCEEDED(kv::com::SafeArrayGetAs(block.parray, i, VT_R8, &element)))
                values[i] = element.dblVal;
        }
        titleBlock_ = {values[0], values[3], values[3], values[1]};
    }
    VariantClear(&block);
    return row != 0 ? 1 : 0;
}

std::array<dnBendSeqRect, 4> dnBendSeqDrawingMaker::SplitViewArea(const dnBendSeqRect& border,
                                                                  const dnBendSeqRect& titleBlock) {
    const double x1 = border.x1 / 1000, x2 = border.x2 / 1000;
    const double y1 = titleBlock.y2 / 1000, y2 = border.y2 / 1000;
    const double xm = x1 + (x2 - x1) / 2, ym = y1 + (y2 - y1) / 2;
    std::array<dnBendSeqRect, 4> quadrants;
    quadrants[dnQuadTopLeft] = {x1, ym, xm, y2};
    quadrants[dnQuadTopRight] = {xm, ym, x2, y2};
    quadrants[dnQuadBottomLeft] = {x1, y1, xm, ym};
    quadrants[dnQuadBottomRight] = {xm, y1, x2, ym};
    return quadrants;
}
