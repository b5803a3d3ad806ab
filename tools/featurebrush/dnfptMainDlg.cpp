/*
 * Shows the source feature, the target features and their parameters, and starts the paint.
 * Normally one of the two lists holds the current row: its selection handler clears the other
 * list, selects the feature in the host, rebuilds the parameter table and updates the Paint
 * button. Code that moves the row itself calls these handlers directly. The data lives in the
 * application's paint set, fetched anew through Set() because it can be closed meanwhile. While
 * `painting` is set, removal is refused and a close is put off until the paint has ended.
 */
#include "tools/featurebrush/dnfptMainDlg.h"

#include "framework/app/CKvResourceLocator.h"
#include "framework/app/dnContextHelp.h"
#include "framework/app/dnResLoader.h"
#include "platform/mfc/window/CButton.h"
#include "platform/mfc/window/Menu.h"
#include "tools/featurebrush/CFeatureBrushCtlCtrl.h"
#include "tools/featurebrush/dnfptApp.h"
#include "tools/featurebrush/dnfptMessages.h"
#include "tools/featurebrush/dnfptSet.h"

namespace {

constexpr UINT kStrSourceName = 514;
constexpr UINT kStrSourceValue = 515;
constexpr UINT kStrParamName = 516;
constexpr UINT kStrNewValue = 517;
constexpr UINT kStrOldValue = 518;
constexpr UINT kStrNoValue = 548;
constexpr UINT kStrPaintAgain = 581;
constexpr UINT kMenuLists = 318;
constexpr UINT kHelpTopic = 1045;
constexpr int kHelpCommand = 15;
constexpr int kDeleteKey = 46;

/// The row of `list` nearest to `point` (client coordinates), or -1 without rows.
int RowAt(const CListBox& list, CPoint point) {
    const int count = list.GetCount();
    if (count <= 0)
        return -1;
    // A height of at least 1 keeps the division below from dividing by zero.
    const int height = list.GetItemHeight(0) > 0 ? list.GetItemHeight(0) : 1;
    // With top row 2, rows 16 pixels high and y at 40, this gives 2 + 40 / 16 = 4.
    const int row = list.GetTopIndex() + (point.y < 0 ? 0 : point.y / height);
    // A point below the last row counts as the last row.
    return row < count ? row : count - 1;
}

} // namespace

BEGIN_MESSAGE_MAP(dnfptColorListBox, dnColorListBox)
ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

BOOL dnfptColorListBox::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT command = LOWORD(wParam);
    // The context menu is tracked with a list as its owner, so its commands arrive here; the
    // dialog holds their handler and gets them by this message. The result is TRUE whatever the
    // dialog answers.
    if ((command == dnfptMainDlg::kCmdRemoveAll || command == dnfptMainDlg::kCmdRemoveCurrent) && GetParent())
        return GetParent()->SendMessage(WM_COMMAND, wParam, lParam) != 0 || TRUE;
    return dnColorListBox::OnCommand(wParam, lParam);
}

void dnfptColorListBox::DrawItem(LPDRAWITEMSTRUCT item) {
    // Windows sends item -1 for a list without rows, for example when it takes the focus; there is
    // no text to draw then.
    if (static_cast<int>(item->itemID) < 0)
        return;
    CDC* dc = CDC::FromHandle(item->hDC);
    const bool selected = (item->itemState & ODS_SELECTED) != 0;
    const bool focused = GetFocus() == this;
    const bool hasCurrent = GetCurSel() >= 0;
    // DrawFocusRect inverts pixels, so a second call on the same rectangle takes the frame away
    // again.
    if (selected && (item->itemAction & (ODA_DRAWENTIRE | ODA_SELECT)))
        dc->DrawFocusRect(&item->rcItem);
    if (item->itemAction & ODA_FOCUS) {
        CString text;
        GetText(static_cast<int>(item->itemID), text);
        CBrush fill;
        // The row with the focus state gets the highlight colour while this list has the keyboard
        // and the current-row colour when it has not. In a focused list with a current row, a
        // blank row gets no brush here, so the fill below is skipped and it shows no highlight
        // bar.
        if (item->itemState & ODS_FOCUS) {
            if (focused && hasCurrent && !text.IsEmpty())
                fill.CreateSolidBrush(GetSysColor(COLOR_HIGHLIGHT));
            else if (!focused && hasCurrent)
                fill.CreateSolidBrush(kCurrentRowColour);
            else if (!hasCurrent)
                fill.CreateSolidBrush(GetSysColor(COLOR_WINDOW));
        } else {
            fill.CreateSolidBrush(hasCurrent ? kCurrentRowColour : GetSysColor(COLOR_WINDOW));
        }
        // The handle is null when none of the cases above made a brush.
        if (static_cast<HBRUSH>(fill))
            dc->FillRect(&item->rcItem, &fill);
    }
    // The disabled state wins over the selected one, and the highlight text colour needs both
    // selection and focus, to match the highlight fill.
    const COLORREF colour = (item->itemState & ODS_DISABLED) != 0 ? GetSysColor(COLOR_GRAYTEXT)
                            : selected && focused                 ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                                                                  : GetSysColor(COLOR_WINDOWTEXT);
    DrawRowText(item, colour);
    FitListBoxHorizontalExtent(this);
}

void dnfptColorListBox::OnLButtonDown(UINT flags, CPoint point) {
    // The list handles the click first, with its own selection and notifications; the row is
    // adjusted afterwards.
    Default();
    // An exact comparison: a click with Shift or Ctrl held carries more flags and keeps what the
    // default handling chose.
    if (flags != MK_LBUTTON)
        return;
    // A click in the blank area under the rows selects the last row, because RowAt limits its
    // result.
    if (const int row = RowAt(*this, point); row >= 0)
        SetCurSel(row);
    Invalidate();
}

BEGIN_MESSAGE_MAP(dnfptMainDlg, CDialog)
ON_BN_CLICKED(dnfptMainDlg::kAppearanceCheck, OnAppearanceClicked)
ON_BN_CLICKED(dnfptMainDlg::kHelpButton, OnHelp)
ON_LBN_SELCHANGE(dnfptMainDlg::kSourceList, OnSourceSelChange)
ON_LBN_SELCHANGE(dnfptMainDlg::kTargetList, OnTargetSelChange)
ON_CONTROL(LBN_SETFOCUS, dnfptMainDlg::kSourceList, OnSourceFocus)
ON_CONTROL(LBN_SETFOCUS, dnfptMainDlg::kTargetList, OnTargetFocus)
ON_COMMAND_RANGE(dnfptMainDlg::kCmdRemoveAll, dnfptMainDlg::kCmdRemoveCurrent, OnRemove)
ON_WM_CONTEXTMENU()
ON_WM_HELPINFO()
ON_WM_DESTROY()
END_MESSAGE_MAP()

dnfptMainDlg::dnfptMainDlg(CFeatureBrushCtlCtrl* control) : control(control) {}

dnfptMainDlg::~dnfptMainDlg() = default;

dnfptKvSet* dnfptMainDlg::Set() const {
    // Not kept in a member, since ClosePaintSet deletes the set and a stored pointer would outlive
    // it.
    return g_pFPTApp ? g_pFPTApp->paintSet : nullptr;
}

BOOL dnfptMainDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    CheckDlgButton(kAppearanceCheck, BST_CHECKED);
    appearanceOn = true;
    if (CWnd* paint = GetDlgItem(IDOK))
        paint->EnableWindow(FALSE);
    painting = 0;
    closeRequested = 0;
    // The lists must be subclassed before their first use below, as their window handles come from
    // this step.
    sourceList.SubclassDlgItem(kSourceList, this);
    targetList.SubclassDlgItem(kTargetList, this);
    paramList.SubclassDlgItem(kParamList, this);
    for (dnfptColorListBox* list : {&sourceList, &targetList})
        if (list->GetSafeHwnd()) {
            list->ResetContent();
            // A blank row stands in for a missing feature, so the list has a row that can be
            // current.
            list->AddString(L"");
            const int height = list->GetItemHeight(0);
            // Rows become two pixels lower, for example 14 instead of 16; heights of 2 or less are
            // left alone so the result stays positive.
            if (height > 2)
                list->SetItemHeight(0, static_cast<UINT>(height - 2));
        }
    // The source row starts out as the current one, so the first pick in the host becomes the
    // source.
    if (sourceList.GetSafeHwnd())
        sourceList.SetCurSel(0);
    if (targetList.GetSafeHwnd())
        targetList.SetCurSel(-1);
    if (statusText.SubclassDlgItem(kStatusText, this)) {
        statusText.SetBackgroundColour(GetSysColor(COLOR_WINDOW));
        statusText.Invalidate();
        statusText.ShowWindow(SW_HIDE);
    }
    if (toolTip.Create(this) && sourceList.GetSafeHwnd()) {
        // The tip starts empty; PreTranslateMessage fills in the source name.
        toolTip.AddTool(&sourceList, L"");
        toolTip.Activate(TRUE);
    }
    if (CWnd* bar = GetDlgItem(kProgressBar))
        bar->ShowWindow(SW_HIDE);
    return TRUE;
}

bool dnfptMainDlg::WantsSource() const {
    if (!sourceList.GetSafeHwnd())
        return true;
    // Picks go to the source while its row is current, and also whenever no source exists yet,
    // even if a target row is current.
    return sourceList.GetCount() == 0 || sourceList.GetCurSel() >= 0 || !Set() || !Set()->source;
}

void dnfptMainDlg::RefreshLists() {
    if (!GetSafeHwnd())
        return;
    dnfptKvSet* set = Set();
    // Read before the lists are emptied, since ResetContent drops the current row.
    const int current = targetList.GetCurSel();
    const CString sourceName = set && set->source ? set->source->GetDisplayName() : CString();
    sourceList.ResetContent();
    sourceList.AddString(sourceName);
    targetList.ResetContent();
    if (!set || set->GetTargetCount() == 0)
        targetList.AddString(L"");
    if (set)
        set->FillTargetList();
    // No current target row means that the source was current, and it becomes so again. SetCurSel
    // sends no selection notification, so the handler is called by hand, here and below.
    if (current < 0) {
        sourceList.SetCurSel(0);
        OnSourceSelChange();
    } else {
        int row = current;
        const int last = targetList.GetCount() - 1;
        // The list may have become shorter: with row 3 current and 3 rows left, the last row, 2,
        // is taken.
        if (row > last)
            row = last < 0 ? 0 : last;
        targetList.SetCurSel(row);
        OnTargetSelChange();
    }
    Invalidate();
}

void dnfptMainDlg::SetTargetNames(const CStringArray& names) {
    targetList.ResetContent();
    for (int i = 0; i < names.GetSize(); ++i)
        targetList.AddString(names.GetAt(i));
    // The scroll width depends on the texts, so it is fitted after the rows are in.
    dnColorListBox::FitListBoxHorizontalExtent(&targetList);
}

void dnfptMainDlg::SelectCurrentInHost() {
    dnfptKvSet* set = Set();
    if (!set)
        return;
    // A current source row takes precedence; otherwise the current target's painter is used, and a
    // null painter leaves the host selection as it is.
    modfptFeature* painter = sourceList.GetCurSel() >= 0
                                 ? set->source
                                 : set->GetPainter(dnKvFptCurrentTarget, targetList.GetCurSel());
    if (painter)
        painter->SelectInHost(0);
}

void dnfptMainDlg::UpdatePaintButton() {
    dnfptKvSet* set = Set();
    // Painting needs at least one source parameter and one target; a running paint keeps the
    // button disabled as well.
    const bool ready = set && set->GetParamCount(dnKvFptSource, -1) > 0 && set->GetTargetCount() > 0;
    if (CWnd* paint = GetDlgItem(IDOK))
        paint->EnableWindow(ready && !painting ? TRUE : FALSE);
}

void dnfptMainDlg::OnSourceSelChange() {
    // Clearing the other list keeps a single current row in the dialog, which ShowCurrentParams
    // and WantsSource rely on to tell source from target.
    targetList.SetCurSel(-1);
    // Taking the focus runs OnSourceFocus, which sets activeList. It calls back into this method
    // only without a current source row, so callers set the row first.
    sourceList.SetFocus();
    SelectCurrentInHost();
    ShowSourceParams();
    UpdatePaintButton();
}

void dnfptMainDlg::OnTargetSelChange() {
    // Mirrors the source handler: with the source row cleared, further picks in the host are added
    // as targets once a source exists.
    sourceList.SetCurSel(-1);
    targetList.SetFocus();
    SelectCurrentInHost();
    ShowTargetParams();
    UpdatePaintButton();
}

void dnfptMainDlg::SelectTargetRow(int index) {
    // Rows outside the list are ignored, so a caller refreshes the list before it selects a new
    // row.
    if (!targetList.GetSafeHwnd() || index < 0 || index >= targetList.GetCount())
        return;
    targetList.SetCurSel(index);
    OnTargetSelChange();
    Invalidate();
}

void dnfptMainDlg::ClearParamList() {
    if (!paramList.GetSafeHwnd())
        return;
    paramList.DeleteAllRows();
    CHeaderCtrl* header = paramList.GetHeaderCtrl();
    // The columns move up after a deletion, so removing column 0 as many times as there are
    // columns empties the header.
    for (int columns = header ? header->GetItemCount() : 0; columns > 0; --columns)
        paramList.DeleteColumn(0);
}

// Both parameter views start here: the table is emptied, and the status text shows just when there
// is no source. Null tells the caller to stop, so target parameters are not listed without a
// source either.
dnfptKvSet* dnfptMainDlg::ClearParamsForSource() {
    ClearParamList();
    CWnd* status = GetDlgItem(kStatusText);
    dnfptKvSet* set = Set();
    const bool source = set && set->source;
    if (status)
        status->ShowWindow(source ? SW_HIDE : SW_SHOW);
    return source ? set : nullptr;
}

void dnfptMainDlg::ShowSourceParams() {
    dnfptKvSet* set = ClearParamsForSource();
    if (!set)
        return;
    const int count = set->GetParamCount(dnKvFptSource, -1);
    if (count == 0 || !paramList.GetSafeHwnd())
        return;
    CRect bounds;
    paramList.GetWindowRect(&bounds);
    // Each column gets a little more than half of the width: 390 pixels give two columns of 200.
    const int width = static_cast<int>(bounds.Width() / 1.95);
    paramList.InsertColumn(0, dnfptLoadToolString(kStrSourceName), LVCFMT_LEFT, width);
    paramList.InsertColumn(1, dnfptLoadToolString(kStrSourceValue), LVCFMT_LEFT, width);
    for (int i = 0; i < count; ++i) {
        const modfptParam* param = set->source->GetParam(i);
        // Parameters that are skipped or not enabled have no part in the paint view, so the row
        // number can differ from the index `i`.
        if (!param || param->state == fptStateSkip || param->enabled != 1)
            continue;
        if (!appearanceOn && set->IsAppearanceParam(dnKvFptSource, i, -1))
            continue;
        CString text;
        param->GetValueText(text);
        // InsertItem returns the actual row, which the text and colour calls below need.
        const int row = paramList.InsertItem(paramList.GetItemCount(), param->name);
        paramList.SetItemText(row, 1, text);
        if (param->valueType == fptColour)
            AddRowColour(row, 1, param->GetColour() ? *param->GetColour() : 0);
    }
}

// Joins the old and new value of one parameter on one row, compared by name without regard to
// case. A new row starts with the no-value text in `missingColumn`, which stays unless the other
// side fills it later.
int dnfptMainDlg::RowFor(const CString& name, int missingColumn) {
    for (int row = 0; row < paramList.GetItemCount(); ++row)
        if (paramList.GetItemText(row, 0).CompareNoCase(name) == 0)
            return row;
    const int row = paramList.InsertItem(paramList.GetItemCount(), name);
    paramList.SetItemText(row, missingColumn, dnfptLoadToolString(kStrNoValue));
    return row;
}

void dnfptMainDlg::AddRowColour(int row, int column, COLORREF colour) {
    // One record per row holds the colours of both value columns; it is made with the first
    // colour, and the second call for that row finds it again.
    auto* record = reinterpret_cast<dnVoziRadoListCtrlColorData*>(paramList.GetItemData(row));
    if (!record) {
        record = new dnVoziRadoListCtrlColorData;
        paramList.SetItemData(row, reinterpret_cast<DWORD_PTR>(record));
    }
    (column == 1 ? record->m_colour1 : record->m_colour2) = colour;
}

void dnfptMainDlg::ShowTargetParams() {
    const int index = targetList.GetCurSel();
    if (index < 0)
        return;
    dnfptKvSet* set = ClearParamsForSource();
    if (!set)
        return;
    // The same index names the target as it is and its copy with the new values; the table
    // compares the two parameter by parameter.
    modfptFeature* target = set->GetPainter(dnKvFptCurrentTarget, index);
    modfptFeature* copy = set->GetPainter(dnKvFptNewTarget, index);
    const int targetCount = set->GetParamCount(dnKvFptCurrentTarget, index);
    const int copyCount = set->GetParamCount(dnKvFptNewTarget, index);
    if ((targetCount == 0 && copyCount == 0) || !paramList.GetSafeHwnd())
        return;
    CRect bounds;
    paramList.GetWindowRect(&bounds);
    const int width = bounds.Width() / 3;
    paramList.InsertColumn(0, dnfptLoadToolString(kStrParamName), LVCFMT_LEFT, width);
    paramList.InsertColumn(1, dnfptLoadToolString(kStrNewValue), LVCFMT_LEFT, width);
    paramList.InsertColumn(2, dnfptLoadToolString(kStrOldValue), LVCFMT_LEFT, width);
    auto active = [](const modfptParam* p) { return p && p->state != fptStateSkip && p->enabled == 1; };
    // Runs to the longer of the two counts: 5 and 3 parameters give 5 rounds, and each block below
    // tests its own limit.
    const int rows = targetCount > copyCount ? targetCount : copyCount;
    for (int i = 0; i < rows; ++i) {
        const modfptParam* mine = target ? target->GetParam(i) : nullptr;
        const modfptParam* painted = copy ? copy->GetParam(i) : nullptr;
        if (i < targetCount && active(mine) && painted &&
            (appearanceOn || !set->IsAppearanceParam(dnKvFptCurrentTarget, i, index))) {
            // Writes the new value; the old-value column holds the no-value text until the next
            // block finds the same name and replaces it.
            const int row = RowFor(painted->name, 2);
            CString text;
            painted->GetValueText(text);
            paramList.SetItemText(row, 1, text);
            if (mine->valueType == fptColour)
                AddRowColour(row, 2, mine->GetColour() ? *mine->GetColour() : 0);
        }
        if (i < copyCount && active(mine) && mine && painted &&
            (appearanceOn || !set->IsAppearanceParam(dnKvFptNewTarget, i, index))) {
            // If the names differ, this adds a second row, whose new-value column keeps the
            // no-value text.
            const int row = RowFor(mine->name, 1);
            CString text;
            mine->GetValueText(text);
            paramList.SetItemText(row, 2, text);
            if (painted->valueType == fptColour)
                AddRowColour(row, 1, painted->GetColour() ? *painted->GetColour() : 0);
        }
    }
    UpdateWindow();
}

void dnfptMainDlg::ShowCurrentParams() {
    if (targetList.GetSafeHwnd() && targetList.GetCurSel() >= 0)
        ShowTargetParams();
    else
        ShowSourceParams();
    UpdatePaintButton();
    Invalidate();
}

void dnfptMainDlg::RemoveTargetRow(int index) {
    if (!targetList.GetSafeHwnd() || index < 0 || index >= targetList.GetCount())
        return;
    // Both are read before the deletion, because the choice of the next row compares the old
    // positions.
    const int current = targetList.GetCurSel();
    const int last = targetList.GetCount() - 1;
    targetList.DeleteString(static_cast<UINT>(index));
    dnColorListBox::FitListBoxHorizontalExtent(&targetList);
    // With the last target gone, a blank row takes its place and becomes current, so further picks
    // are still added as targets while a source is set.
    if (targetList.GetCount() == 0) {
        targetList.AddString(L"");
        targetList.SetCurSel(0);
        OnTargetSelChange();
    } else if (current < 0) {
        sourceList.SetCurSel(0);
        OnSourceSelChange();
    } else {
        // If the last row was current, the one before it follows: with rows 0 to 2 and row 2
        // current, row 1 is next. Otherwise the position stays the same.
        targetList.SetCurSel(current == last ? current - 1 : current);
        OnTargetSelChange();
    }
    Invalidate();
}

void dnfptMainDlg::OnAppearanceClicked() {
    // The check box filters the parameter views at once, and OnOK passes its state on to the
    // paint.
    appearanceOn = IsDlgButtonChecked(kAppearanceCheck) == BST_CHECKED;
    if (targetList.GetCurSel() < 0)
        ShowSourceParams();
    else
        ShowTargetParams();
}

void dnfptMainDlg::OnSourceFocus() {
    // OnRemove reads this to know which list a removal is meant for.
    activeList = 0;
    if (sourceList.GetCount() > 0 && sourceList.GetCurSel() < 0) {
        // A list that gains the focus must have a current row; the test above ends the round trip
        // between this method and the selection handler.
        sourceList.SetCurSel(0);
        OnSourceSelChange();
    }
}

void dnfptMainDlg::OnTargetFocus() {
    activeList = 1;
    if (targetList.GetCount() > 0 && targetList.GetCurSel() < 0) {
        targetList.SetCurSel(0);
        OnTargetSelChange();
    }
}

void dnfptMainDlg::OnRemove(UINT command) {
    dnfptKvSet* set = Set();
    // The paint works on the same targets, so nothing is removed while it runs.
    if (!set || painting)
        return;
    if (activeList == 0) {
        if (command == kCmdRemoveCurrent && sourceList.GetCurSel() < 0)
            return;
        // In each branch the selections are cleared before the feature's record goes.
        set->ClearSelections();
        if (set->source)
            set->ClearSource();
        // For the source both commands do the same, as there is just one.
        return;
    }
    if (command == kCmdRemoveCurrent) {
        const int current = targetList.GetCurSel();
        if (current < 0)
            return;
        set->ClearSelections();
        set->RemoveTarget(current, true);
        return;
    }
    // Removes the first target again and again, from the set and from the list in step. The loop
    // ends because the set's count falls, so it relies on DeleteTarget for that.
    while (set->GetTargetCount() > 0) {
        set->ClearSelections();
        set->DeleteTarget(0);
        RemoveTargetRow(0);
    }
    if (targetList.GetCurSel() < 0) {
        sourceList.SetCurSel(0);
        OnSourceSelChange();
    } else {
        OnTargetSelChange();
    }
    Invalidate();
    if (g_pFPTApp)
        g_pFPTApp->OnActiveDocChangeNotify();
}

BOOL dnfptMainDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT command = LOWORD(wParam);
    // A high word of 0 is a button click or a menu command. It is handled here so that the cancel
    // runs through OnCancel and so through the control.
    if (command == IDCANCEL && HIWORD(wParam) == 0) {
        OnCancel();
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

BOOL dnfptMainDlg::PreTranslateMessage(MSG* msg) {
    // A source name the list cuts off reads in full in the tip over the list.
    if (toolTip.GetSafeHwnd() && sourceList.GetSafeHwnd()) {
        CString source;
        if (sourceList.GetCount() > 0)
            sourceList.GetText(0, source);
        // The text is renewed before the message is relayed, so the tip shows the present name
        // even after the source has changed.
        toolTip.UpdateTipText(source, &sourceList);
        toolTip.RelayEvent(msg);
    }
    // Escape never closes the dialog itself: it is the control's key, which ends the tool.
    if (msg && msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE)
        return control ? control->PreTranslateMessage(msg) : TRUE;
    // The Delete key counts just when one of the two lists has it; in other windows of the dialog
    // it keeps its usual meaning.
    if (msg && msg->message == WM_KEYDOWN && static_cast<int>(msg->wParam) == kDeleteKey &&
        (msg->hwnd == sourceList.GetSafeHwnd() || msg->hwnd == targetList.GetSafeHwnd())) {
        OnRemove(kCmdRemoveCurrent);
        return TRUE;
    }
    return CDialog::PreTranslateMessage(msg);
}

void dnfptMainDlg::OnOK() {
    if (CWnd* bar = GetDlgItem(kProgressBar))
        bar->ShowWindow(SW_HIDE);
    dnfptKvSet* set = Set();
    // The Paint button is not among the controls disabled below, so this test is what refuses a
    // second start during a paint.
    if (painting || !set)
        return;
    // Must be set before the paint: OnCancel checks it and then notes the close instead of ending
    // the tool.
    painting = 1;
    for (UINT id : {kHelpButton, kSourceList, kTargetList})
        if (CWnd* item = GetDlgItem(static_cast<int>(id)))
            item->EnableWindow(FALSE);
    Invalidate();
    set->Paint(appearanceOn ? 1 : 0);
    // Reset before the button update below, which would otherwise keep the Paint button disabled.
    painting = 0;
    if (closeRequested) {
        if (control)
            control->SendMessage(WM_COMMAND, kFptCmdEndTool, 0);
        // Ending the tool can take the dialog down with it, so the method returns without touching
        // a control again.
        return;
    }
    for (UINT id : {kHelpButton, kSourceList, kTargetList})
        if (CWnd* item = GetDlgItem(static_cast<int>(id)))
            item->EnableWindow(TRUE);
    UpdatePaintButton();
    Invalidate();
    // After the first paint the button offers to paint again.
    if (CWnd* paint = GetDlgItem(IDOK))
        paint->SetWindowText(dnfptLoadToolString(kStrPaintAgain));
}

void dnfptMainDlg::OnCancel() {
    if (painting) {
        // OnOK looks at this once the paint has returned.
        closeRequested = 1;
        return;
    }
    if (control)
        control->SendMessage(WM_COMMAND, kFptCmdEndTool, 0);
}

void dnfptMainDlg::OnContextMenu(CWnd*, CPoint point) {
    dnfptKvSet* set = Set();
    // Windows sends -1, -1 when the menu was asked for by the keyboard.
    const bool keyboard = point.x == -1 && point.y == -1;
    if (!keyboard) {
        CRect source, targets;
        sourceList.GetWindowRect(&source);
        targetList.GetWindowRect(&targets);
        dnfptColorListBox* list = nullptr;
        // A list takes part only if it holds something that can be removed; elsewhere a right
        // click opens no menu.
        if (source.PtInRect(point) && set && set->source)
            list = &sourceList;
        else if (targets.PtInRect(point) && set && set->GetTargetCount() > 0)
            list = &targetList;
        if (!list)
            return;
        CPoint local = point;
        // The message gives screen coordinates, while RowAt expects those of the list.
        list->ScreenToClient(&local);
        // The row under the pointer becomes current first, so the menu's command applies to what
        // was clicked.
        if (const int row = RowAt(*list, local); row >= 0)
            list->SetCurSel(row);
        list->SetFocus();
        if (list == &sourceList) {
            activeList = 0;
            OnSourceSelChange();
        } else {
            activeList = 1;
            OnTargetSelChange();
        }
    } else {
        // The keyboard has no pointer position: the menu opens near the dialog's corner, and
        // activeList stays on the list last used.
        point = CPoint(5, 5);
        ClientToScreen(&point);
    }
    // Made before LoadMenu and alive until the method ends, as the menu comes from the tool's
    // resources.
    dnResLoader resources;
    CMenu menu;
    if (!menu.LoadMenu(kMenuLists))
        return;
    // A menu resource is a bar, and the popup to be tracked is its first submenu; `menu` owns it
    // and has to outlive the tracking.
    CMenu* popup = menu.GetSubMenu(0);
    // The target list is the owner for both lists. It forwards the remove commands to the dialog,
    // where activeList decides what is removed.
    if (popup)
        popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, &targetList);
}

void dnfptMainDlg::OnHelp() {
    if (!control)
        return;
    dnContextHelp help;
    help.ShowContextHelp(kHelpTopic, HelpFile(), kHelpCommand);
}

CString dnfptMainDlg::HelpFile() {
    // The help file lies in the language folder beside the tool's resource library.
    return CKvResourceLocator(g_pFPTApp).GetLanguageFolder() + L"ZEDudavarad.chm";
}

BOOL dnfptMainDlg::OnHelpInfo(HELPINFO*) {
    OnHelp();
    // TRUE marks the help key as handled, so no default help opens as well.
    return TRUE;
}

void dnfptMainDlg::OnDestroy() {
    // The parameter table is emptied while its window still exists, before the base class goes on
    // with the destruction.
    ClearParamList();
    CDialog::OnDestroy();
}
