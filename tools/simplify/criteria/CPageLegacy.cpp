/*
 * Runs a property page where a combo picks one of ten hole layouts and a two-column list shows
 * that layout's values for typing over. The list's row number ties everything together: it indexes
 * the layout's labels and parameter names as well as `values` and `valueGiven`. OnInitDialog
 * builds the list before FillList fills it, and a new combo choice fills it again. An edited cell
 * reaches `values` only after it parses and passes a range check, and leaving the page records
 * which rows are blank.
 */
#include "tools/simplify/criteria/CPageLegacy.h"

#include "framework/app/dnResLoader.h"
#include "framework/controls/dnDialogHelpers.h"
#include "framework/controls/dnUnits.h"
#include "platform/gdi/Bitmaps.h"
#include "platform/mfc/window/CStatic.h"

#include <cwchar>
#include <numbers>

using namespace dnCriteriaStrings;

namespace {

constexpr UINT kDepthOnlyForBlind = 2834;
// Each entry of kTypes has its depth in row 1, so one constant serves all ten layouts.
constexpr int kDepthRow = 1;
/// The least angle a modify may write: one degree.
constexpr double kLeastAngle = 0.01745329;

// The position in this table is the combo index, while the first number is a separate type code:
// index 0 carries code 7 and index 6 carries code 0. The second number must equal the count of
// labels and names given, since the slots after them are zero and null. At most kRows (6) rows
// fit.
const CPageLegacy::HoleType kTypes[10] = {
    {7,
     5,
     {2724, 2720, 2823, 2824, 2825},
     {L"Diameter", L"Depth", L"C-Bore Diameter", L"C-Bore Depth", L"Drill Angle"},
     351},
    {9,
     6,
     {2724, 2720, 2826, 2827, 2825, 2828},
     {L"Diameter", L"Depth", L"C-Drill Diameter", L"C-Drill Depth", L"Drill Angle", L"C-Drill Angle"},
     343},
    {2, 4, {2724, 2720, 2823, 2824}, {L"Diameter", L"Depth", L"C-Bore Diameter", L"C-Bore Depth"}, 344},
    {4,
     5,
     {2724, 2720, 2826, 2827, 2828},
     {L"Diameter", L"Depth", L"C-Drill Diameter", L"C-Drill Depth", L"C-Drill Angle"},
     345},
    {3, 4, {2724, 2720, 2831, 2832}, {L"Diameter", L"Depth", L"C-Sink Angle", L"C-Sink Diameter"}, 346},
    {8,
     5,
     {2724, 2720, 2832, 2831, 2825},
     {L"Diameter", L"Depth", L"C-Sink Diameter", L"C-Sink Angle", L"Drill Angle"},
     347},
    {0, 2, {2724, 2720}, {L"Diameter", L"Depth"}, 348},
    {5, 3, {2724, 2720, 2825}, {L"Diameter", L"Depth", L"Drill Angle"}, 349},
    {1, 3, {2829, 2720, 2830}, {L"Minor Diameter", L"Depth", L"Major Diameter"}, 350},
    {6, 4, {2829, 2720, 2830, 2825}, {L"Minor Diameter", L"Depth", L"Major Diameter", L"Drill Angle"}, 342},
};

// The parameter name alone decides the unit: "C-Sink Angle" is handled as an angle and "C-Sink
// Diameter" as a length. A renamed parameter must keep or avoid the word accordingly. A null name
// counts as a length.
bool IsAngle(const wchar_t* parameter) {
    return parameter && std::wcsstr(parameter, L"Angle") != nullptr;
}

} // namespace

// An index outside the table, such as the -1 a combo reports without a selection, gives null, so
// callers test the result before use.
const CPageLegacy::HoleType* CPageLegacy::TypeAt(int index) {
    return index >= 0 && index < 10 ? &kTypes[index] : nullptr;
}

BEGIN_MESSAGE_MAP(CPageLegacy, CPropertyPage)
ON_CBN_SELCHANGE(kIdHoleTypeCombo, OnHoleType)
ON_NOTIFY(LVN_ENDLABELEDITW, kIdList, OnEndLabelEdit)
ON_NOTIFY(NM_CLICK, kIdList, OnListClick)
END_MESSAGE_MAP()

CPageLegacy::CPageLegacy() : CPropertyPage(kTemplateId) {}

void CPageLegacy::DoDataExchange(CDataExchange* dx) {
    DDX_CBIndex(dx, kIdHoleTypeCombo, holeTypeIndex);
    DDX_CBIndex(dx, kIdEndConditionCombo, endConditionIndex);
}

BOOL CPageLegacy::OnInitDialog() {
    const BOOL focus = CPropertyPage::OnInitDialog();
    ApplyDialogFont(this);
    {
        const dnResLoader scope;
        // The page object can outlive its window, so the image list of an earlier showing is
        // dropped before a new one is created.
        imageList.DeleteImageList();
        imageList.Create(352, 16, 1, RGB(255, 255, 255));
        // The list takes the placeholder's place, position and size.
        CRect rect;
        if (HWND placeholder = ::GetDlgItem(m_hWnd, kIdList)) {
            ::GetWindowRect(placeholder, &rect);
            // GetWindowRect answers in screen coordinates, but a child window is placed in its
            // parent's client coordinates.
            ScreenToClient(&rect);
            ::DestroyWindow(placeholder);
        }
        // The list reuses the placeholder's id, which is why the placeholder is destroyed first:
        // the id then finds only the list, and the message map's kIdList entries receive its
        // notifications.
        valueList.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT | LVS_SINGLESEL | LVS_EDITLABELS |
                             LVS_NOSORTHEADER,
                         rect, this, kIdList);
        const int half = rect.Width() / 2;
        // The value sits in column 0 because a list view edits labels only in its first column;
        // the parameter's label goes to column 1.
        valueList.InsertColumn(0, LoadResString(2821), LVCFMT_LEFT, half);
        valueList.InsertColumn(1, LoadResString(2822), LVCFMT_LEFT, half);
        valueList.SetImageList(imageList.GetSafeHandle(), LVSIL_SMALL);
    }
    if (HWND combo = ::GetDlgItem(m_hWnd, kIdHoleTypeCombo))
        ::SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(holeTypeIndex), 0);
    FillList();
    // In modify mode the hole type and end condition are fixed, so both combos are disabled and
    // the page returns before the list's buttons are created.
    if (mode == kModifyMode) {
        dnCriteriaItems::Enable(m_hWnd, {kIdHoleTypeCombo, kIdEndConditionCombo}, false);
        return focus;
    }
    const dnResLoader scope;
    valueList.CreateButtons(1);
    return focus;
}

CString CPageLegacy::FormatValue(int row, const wchar_t* parameter) const {
    IModelDoc* doc = dnActiveHostDocument();
    if (IsAngle(parameter))
        return dnKvAngleUnit(doc).ValueToText(values[row], 1, 0);
    return dnKvLengthUnit(doc).ValueToText(values[row], 1, 0);
}

void CPageLegacy::FillList() {
    const HoleType* type = TypeAt(holeTypeIndex);
    HWND picture = ::GetDlgItem(m_hWnd, kIdPicture);
    if (!type) {
        if (picture)
            ::SendMessageW(picture, STM_SETIMAGE, IMAGE_BITMAP, 0);
        return;
    }
    valueList.DeleteAllItems();
    const dnResLoader scope;
    for (int row = 0; row < type->rowCount; ++row) {
        // Blank pages still get one item per row, with empty text, which OnKillActive later reads
        // as "not given".
        const CString text = blankValues ? CString() : FormatValue(row, type->parameters[row]);
        valueList.InsertItem(row, text);
        valueList.SetItemText(row, 1, LoadResString(type->labels[row]));
    }
    if (picture) {
        HINSTANCE module = AfxFindResourceHandle(MAKEINTRESOURCEW(type->picture), RT_BITMAP);
        HBITMAP bitmap = LoadBitmapW(module, MAKEINTRESOURCEW(type->picture));
        // STM_SETIMAGE hands back the bitmap shown before. The static control does not free it, so
        // it is deleted here once it has been replaced.
        if (HGDIOBJ old = reinterpret_cast<HGDIOBJ>(
                ::SendMessageW(picture, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap))))
            DeleteObject(old);
    }
}

void CPageLegacy::OnHoleType() {
    holeTypeIndex = static_cast<int>(::SendDlgItemMessageW(m_hWnd, kIdHoleTypeCombo, CB_GETCURSEL, 0, 0));
    FillList();
}

// The result stays FALSE so that the control does not take the typed text by itself; accepted text
// is written with SetItemText below. A cancelled edit arrives with null text and changes nothing.
void CPageLegacy::OnEndLabelEdit(NMHDR* header, LRESULT* result) {
    *result = FALSE;
    const NMLVDISPINFOW* info = reinterpret_cast<const NMLVDISPINFOW*>(header);
    const int row = info->item.iItem;
    const HoleType* type = TypeAt(holeTypeIndex);
    if (!info->item.pszText || !type || row < 0 || row >= type->rowCount)
        return;
    IModelDoc* doc = dnActiveHostDocument();
    const bool angle = IsAngle(type->parameters[row]);
    const bool find = mode != kModifyMode;
    // Find mode accepts zero, while modify mode needs a real size: at least about one degree, or
    // 1e-6 for a length. Angles are in radians, hence the upper limit of pi.
    const double lower = angle ? (find ? 0.0 : kLeastAngle) : (find ? 0.0 : 1e-6);
    const double upper = angle ? std::numbers::pi : 1000.0;
    dnKvAngleUnit angleUnit(doc);
    dnKvLengthUnit lengthUnit(doc);
    dnBaseUnit& unit = angle ? static_cast<dnBaseUnit&>(angleUnit) : static_cast<dnBaseUnit&>(lengthUnit);
    double value = 0;
    // The limits are widened by 1e-9 so that rounding in the text conversion does not reject a
    // value typed exactly at a limit.
    if (unit.TextToValue(CString(info->item.pszText), value) && value > lower - 1e-9 &&
        value < upper + 1e-9) {
        valueList.SetItemText(row, 0, info->item.pszText);
        values[row] = value;
        return;
    }
    const int places = unit.GetDecimalPlaces();
    // Eight places keep a small limit such as 1e-6 from being rounded to zero in the message. Both
    // texts are made before the earlier setting is put back.
    unit.SetDecimalPlaces(8);
    const CString lowerText = unit.ValueToText(lower, 1, 0);
    const CString upperText = unit.ValueToText(upper, 1, 0);
    unit.SetDecimalPlaces(places);
    CString format;
    {
        const dnResLoader scope;
        format = LoadResString(kRangeMessage);
    }
    MessageBox(FormatRangeMessage(format, lowerText, upperText), L"KELVANE", MB_OK);
}

void CPageLegacy::OnListClick(NMHDR*, LRESULT* result) {
    *result = 0;
    // Without a selection GetNextItem gives -1, which also differs from the depth row and ends the
    // handler.
    if (valueList.GetNextItem(-1, LVNI_SELECTED) != kDepthRow)
        return;
    bool warn = false;
    if (mode == kModifyMode) {
        warn = !depthEditable;
    } else {
        wchar_t shown[256] = {};
        ::GetDlgItemTextW(m_hWnd, kIdEndConditionCombo, shown, 256);
        const dnResLoader scope;
        // Find mode compares the combo's shown text with the blind entry's string, so both must
        // come from the same language's resources. Modify mode relies on `depthEditable` instead.
        warn = CString(shown) != LoadResString(2743);
    }
    if (!warn)
        return;
    CString text;
    {
        const dnResLoader scope;
        text = LoadResString(kDepthOnlyForBlind);
    }
    MessageBox(text, L"KELVANE", MB_ICONWARNING);
}

BOOL CPageLegacy::OnKillActive() {
    // The flags start as true on every pass, so a row filled in since the last visit loses its old
    // false. Rows the type does not use stay true: with a two-row type, entries 2 to 5 are never
    // cleared.
    for (bool& given : valueGiven)
        given = true;
    const int rows = valueList.GetSafeHwnd() ? valueList.GetItemCount() : 0;
    for (int row = 0; row < rows && row < kRows; ++row)
        if (valueList.GetItemText(row, 0).IsEmpty())
            valueGiven[row] = false;
    return CPropertyPage::OnKillActive();
}
