/*
 * Keeps a multiple selection on a tree control whose own selection is a single caret row, by
 * setting and clearing the selected bit of the items directly. Mouse, keyboard and rubber-band
 * handlers change those bits first, then call SyncSelectionToHost, which carries them into the
 * handler's lists and the host model. A row reaches its record through its item data, an index
 * into the handler's found list, so rows and list must stay in step. The popup menu derives its
 * action from the selected rows and stores it for the command that follows.
 */
#include "tools/simplify/ui/MyTreeCtrl.h"

#include "featurewrappers/modFeature.h"
#include "framework/app/dnResLoader.h"
#include "framework/docs/dnUserToggleScope.h"
#include "frameworkbase/dnScopedValue.h"
#include "host/api/IFeature.h"
#include "host/api/IModelDoc.h"
#include "host/api/PreferenceIds.h"
#include "platform/com/ComPtr.h"
#include "platform/mfc/CWaitCursor.h"
#include "platform/mfc/window/CDC.h"
#include "platform/mfc/window/MessageQueue.h"
#include "platform/win32/SystemInfo.h"
#include "tools/simplify/handlers/dnFeatureList.h"
#include "tools/simplify/handlers/dnfrsPartDoc.h"
#include "tools/simplify/handlers/dnfrsRunState.h"
#include "tools/simplify/shell/dnfrsApp.h"
#include "tools/simplify/shell/dnfrsKvAssemblyDoc.h"
#include "tools/simplify/shell/dnfrsKvPartDoc.h"

#include "tools/simplify/ui/CFindPage.h"
#include "tools/simplify/ui/CMyPropertySheet.h"
#include "tools/simplify/ui/CSimplifyPage.h"
#include <algorithm>

namespace {

constexpr UINT kIdsTreeRoot = 106;
constexpr UINT kIdsTreeSuppress = 3068;
constexpr UINT kIdsTreeUnsuppress = 3069;
constexpr UINT kIdsTreeDocumentChanged = 105;
constexpr UINT kIdsSelectingInModel = 3050;
constexpr UINT kIdsTreeAllowSuppression = 3042;

/// True when the application's current document is the window's (question 105 otherwise: OK
/// resets the results).
bool TreeDocIsWindows(CMyPropertySheet* sheet) {
    dnfrsApp* app = g_pFRSApp;
    if (app && sheet && app->GetCurrentDoc() == sheet->GetWindowDoc())
        return true;
    // Even OK ends in false, so callers drop what they were doing. A null sheet gives false
    // without a question.
    if (sheet && AfxMessageBox(dnfrsText(kIdsTreeDocumentChanged), MB_OKCANCEL | MB_ICONQUESTION) == IDOK)
        sheet->ResetResults();
    return false;
}

bool Held(UINT flags, UINT key) {
    return (flags & key) != 0;
}

/// The found record behind a row, or null.
modFeature* RecordOf(dnFeatureList* handler, DWORD_PTR data) {
    // The root is inserted without item data, which leaves it 0, the same as the first record's
    // index, so callers pass only rows below the root. An index outside the found list gives null.
    const int index = static_cast<int>(data);
    if (!handler || index < 0 || index >= handler->Found().GetSize())
        return nullptr;
    return *handler->Found().ElementAt(index);
}

} // namespace

BEGIN_MESSAGE_MAP(MyTreeCtrl, CTreeCtrl)
ON_NOTIFY_REFLECT(NM_KILLFOCUS, OnKillFocusReflect)
ON_WM_LBUTTONDOWN()
ON_WM_RBUTTONDOWN()
ON_WM_KEYDOWN()
END_MESSAGE_MAP()

MyTreeCtrl::MyTreeCtrl() {
    // Without the application object the host setting is left alone and m_hostSetting stays null,
    // which the destructor tests for. Otherwise the scope lasts as long as the control.
    if (dnfrsApp* app = g_pFRSApp)
        m_hostSetting = std::make_unique<dnUserToggleScope>(app->GetHostApp(),
                                                            kv::host::app_toggle::kKeepTreeExpanded, 1);
}

MyTreeCtrl::~MyTreeCtrl() {
    if (m_hostSetting)
        m_hostSetting->Restore();
}

void MyTreeCtrl::ResetResultTree() {
    if (!GetSafeHwnd())
        return;
    DeleteAllItems();
    HTREEITEM root = InsertItem(dnfrsText(kIdsTreeRoot), TVI_ROOT, TVI_LAST);
    SetItemState(root, 0, TVIS_SELECTED);
}

bool MyTreeCtrl::CollectSelectionIntoHandler(dnFeatureList* handler) {
    if (!handler)
        return false;
    // Clearing comes before the window test, so a tree without a window still drops the handler's
    // earlier selection. Each accepted row then adds one entry to Selected and one to RowIndexes,
    // in the same order.
    handler->ClearSelection();
    bool any = false;
    HTREEITEM root = GetSafeHwnd() ? GetRootItem() : nullptr;
    for (HTREEITEM item = root ? GetChildItem(root) : nullptr; item; item = GetNextSiblingItem(item)) {
        if (!(GetItemState(item, TVIS_SELECTED) & TVIS_SELECTED))
            continue;
        const int index = static_cast<int>(GetItemData(item));
        if (index < 0 || index >= handler->Found().GetSize())
            continue;
        handler->Selected().Add(*handler->Found().ElementAt(index));
        handler->RowIndexes().Add(index);
        any = true;
    }
    return any;
}

// Counts by the selected bit alone, without checking that the item data still finds a record, so
// the count can exceed what CollectSelectionIntoHandler adds. The root is left out: selecting just
// the root gives 0.
int MyTreeCtrl::CountSelectedChildren() const {
    int count = 0;
    HTREEITEM root = GetSafeHwnd() ? GetRootItem() : nullptr;
    for (HTREEITEM item = root ? GetChildItem(root) : nullptr; item; item = GetNextSiblingItem(item))
        if (GetItemState(item, TVIS_SELECTED) & TVIS_SELECTED)
            ++count;
    return count;
}

void MyTreeCtrl::SelectRow(int row, bool selected) {
    HTREEITEM root = GetRootItem();
    HTREEITEM item = root ? GetChildItem(root) : nullptr;
    // The walk stops at the last sibling, so a row number past the end changes nothing.
    for (int i = 0; item && i < row; ++i)
        item = GetNextSiblingItem(item);
    if (item)
        SetItemState(item, selected ? TVIS_SELECTED : 0, TVIS_SELECTED);
}

void MyTreeCtrl::DeselectAllExcept(HTREEITEM keep) {
    HTREEITEM root = GetRootItem();
    if (!root)
        return;
    // The root loses its bit even when it is the item to keep; OnLButtonDown sets the bit of the
    // hit row again afterwards.
    SetItemState(root, 0, TVIS_SELECTED);
    for (HTREEITEM item = GetChildItem(root); item; item = GetNextSiblingItem(item))
        if (item != keep)
            SetItemState(item, 0, TVIS_SELECTED);
}

bool MyTreeCtrl::IsSelected(HTREEITEM item) const {
    return item && (GetItemState(item, TVIS_SELECTED) & TVIS_SELECTED) != 0;
}

void MyTreeCtrl::SetSelected(HTREEITEM item, bool selected) {
    if (item)
        SetItemState(item, selected ? TVIS_SELECTED : 0, TVIS_SELECTED);
}

std::vector<HTREEITEM> MyTreeCtrl::CollectSelectedVisible() const {
    std::vector<HTREEITEM> items;
    // The walk starts at the root, so a selected root is listed too, unlike in
    // CountSelectedChildren. Rows under a collapsed root are not reached.
    for (HTREEITEM item = GetSafeHwnd() ? GetRootItem() : nullptr; item; item = GetNextVisibleItem(item))
        if (IsSelected(item))
            items.push_back(item);
    return items;
}

void MyTreeCtrl::ClearVisibleSelection() {
    for (HTREEITEM item = GetSafeHwnd() ? GetRootItem() : nullptr; item; item = GetNextVisibleItem(item))
        SetSelected(item, false);
}

bool MyTreeCtrl::SelectVisibleRange(HTREEITEM anchor, HTREEITEM item) {
    if (!anchor || !item)
        return false;
    // Before the first of the two: cleared; from it through the other: selected; after: cleared.
    int phase = 0;
    // With rows A, B, C, D, anchor C and item B, the phases are 0, 1, 2, 3, so B and C are
    // selected and A and D cleared. When both ends are the same row, phase jumps from 0 to 2,
    // which selects that row alone.
    for (HTREEITEM row = GetRootItem(); row; row = GetNextVisibleItem(row)) {
        const bool end = row == anchor || row == item;
        if (phase == 0 && end)
            phase = anchor == item ? 2 : 1;
        else if (phase == 1 && end)
            phase = 2;
        else if (phase == 2)
            phase = 3;
        SetSelected(row, phase == 1 || phase == 2);
    }
    return true;
}

void MyTreeCtrl::SelectRowsInRect(const CRect& band, UINT keyFlags, std::vector<HTREEITEM>& noted) {
    for (HTREEITEM item = GetFirstVisibleItem(); item; item = GetNextVisibleItem(item)) {
        CRect text;
        if (!GetItemRect(item, &text, TRUE))
            continue;
        CRect common;
        const bool meets = common.IntersectRect(&text, &band) != FALSE;
        const bool selected = IsSelected(item);
        auto at = std::find(noted.begin(), noted.end(), item);
        const bool listed = at != noted.end();
        // A row inside the band is selected unless it is noted. A noted row is switched off with
        // Ctrl; with Shift it is dropped from the list, so it counts as an ordinary band row from
        // then on and is cleared when the band leaves it. Outside the band, noted rows get their
        // selection back and others lose it. This lets a band that shrinks undo what it did while
        // growing.
        if (meets) {
            if (!selected && !listed)
                SetSelected(item, true);
            else if (Held(keyFlags, MK_CONTROL) && listed)
                SetSelected(item, false);
            else if (Held(keyFlags, MK_SHIFT) && listed)
                noted.erase(at);
        } else if (selected) {
            if (!listed)
                SetSelected(item, false);
        } else if (listed) {
            SetSelected(item, true);
        }
    }
    // Paints the changed rows now. The band is drawn by inverting pixels, so a repaint arriving
    // after it would wipe parts of it, and the next erase would leave marks.
    UpdateWindow();
}

void MyTreeCtrl::SyncSelectionToHost(bool reportProgress) {
    CMyPropertySheet* sheet = g_pFRSSheet;
    if (!sheet)
        return;
    // When the documents differ, the rows are cleared and neither the handler nor the host model
    // is touched.
    if (!TreeDocIsWindows(sheet)) {
        DeselectAllExcept(nullptr);
        return;
    }
    const int count = CountSelectedChildren();
    HTREEITEM root = GetSafeHwnd() ? GetRootItem() : nullptr;
    if (sheet->IsAssemblyMode()) {
        // Each picked row's feature, found in its component, joins the host selection.
        dnfrsKvAssemblyDoc* assembly = sheet->GetAssemblyDoc();
        dnFeatureList* handler = assembly ? assembly->GetCurrentHandler() : nullptr;
        if (assembly && !sheet->IsBusy()) {
            CWaitCursor wait;
            // The features below are added one by one, so the model's earlier selection has to go
            // first or it would remain beside them.
            if (assembly->GetModelDoc2())
                assembly->GetModelDoc2()->ClearSelection();
            if (reportProgress) {
                ReportSearchProgress(11);
                ReportSearchProgress(3, count);
                sheet->GetStopButton().EnableWindow(TRUE);
                sheet->GetStatusText().SetWindowText(dnfrsText(kIdsSelectingInModel));
            } else {
                sheet->GetStopButton().EnableWindow(TRUE);
            }
            int visited = 0;
            for (HTREEITEM item = root ? GetChildItem(root) : nullptr; item;
                 item = GetNextSiblingItem(item)) {
                if (!IsSelected(item))
                    continue;
                // Counted before the lookups, so the closing report includes selected rows whose
                // record or feature was not found.
                ++visited;
                modFeature* record = RecordOf(handler, GetItemData(item));
                if (!record)
                    continue;
                // A record without a component path falls back on the row's text as the path.
                const CString path =
                    record->componentPath.IsEmpty() ? GetItemText(item) : record->componentPath;
                kv::ComPtr<IFeature> feature;
                feature.Attach(record->FindFeatureInComponent(path));
                if (!feature)
                    continue;
                if (assembly->GetModelDoc2()) {
                    VARIANT_BOOL done = 0;
                    feature->Select(VARIANT_TRUE, 0, &done);
                }
            }
            if (reportProgress)
                ReportSearchProgress(7);
            sheet->GetStopButton().EnableWindow(FALSE);
            CollectSelectionIntoHandler(handler);
            if (reportProgress)
                ReportSearchProgress(4, visited);
        }
    } else if (sheet->GetPartDoc()) {
        if (dnFeatureList* handler = sheet->GetCurrentHandler()) {
            CollectSelectionIntoHandler(handler);
            if (reportProgress)
                ReportSearchProgress(4, count);
        }
    }
    // Runs in both modes, even when a busy assembly skipped the block above.
    sheet->UpdateActionStates(1);
    // While the sheet is busy a part's model is left alone, although the handler's lists were
    // already refreshed above.
    if (!sheet->IsAssemblyMode() && !sheet->IsBusy())
        if (auto* part = dynamic_cast<dnfrsKvPartDoc*>(sheet->GetPartDoc())) {
            // The model's selection follows every row: selected rows' features selected, the
            // others' deselected.
            dnFeatureList* handler = sheet->GetCurrentHandler();
            for (HTREEITEM item = root ? GetChildItem(root) : nullptr; item; item = GetNextSiblingItem(item))
                if (modFeature* record = RecordOf(handler, GetItemData(item)))
                    part->SelectFeature(IsSelected(item) ? 1 : 0, record);
            if (reportProgress)
                ReportSearchProgress(4, count);
            sheet->UpdateActionStates(1);
        }
    if (GetSafeHwnd())
        SetFocus();
}

HTREEITEM MyTreeCtrl::HitRow(CPoint point) const {
    UINT flags = 0;
    HTREEITEM hit = HitTest(point, &flags);
    // HitTest also returns an item for points on its indentation or to the right of its label. The
    // flag test turns those into null, so a press there counts as empty space and can start a
    // band.
    return hit && (flags & TVHT_ONITEM) ? hit : nullptr;
}

void MyTreeCtrl::OnLButtonDown(UINT flags, CPoint point) {
    const HTREEITEM hit = HitRow(point);
    // Without Ctrl, a click on the one selected row would change nothing, so it just takes the
    // focus and skips the host update. Ctrl must go on, since it switches the row off.
    if (!Held(flags, MK_CONTROL) && hit && IsSelected(hit) && CollectSelectedVisible().size() == 1) {
        SetFocus();
        return;
    }
    if (!hit) {
        TrackEmptySpaceClick(false, flags, point);
        return;
    }
    if (Held(flags, MK_CONTROL)) {
        // The hit row toggles; every other row keeps its state across the caret move.
        const std::vector<HTREEITEM> before = CollectSelectedVisible();
        const HTREEITEM caret = GetSelectedItem();
        const bool caretSelected = IsSelected(caret);
        const bool was = IsSelected(hit);
        // Moving the caret makes the control drop the old caret's bit and set the new one's, hence
        // the states saved above. The hit row is set last because it may also be the caret or in
        // the saved list. Example: with A selected, Ctrl and a click on C restores A and selects
        // C; a second click clears C again.
        SelectItem(hit);
        for (HTREEITEM item : before)
            SetSelected(item, true);
        SetSelected(caret, caretSelected);
        SetSelected(hit, !was);
        m_anchor = nullptr;
    } else if (Held(flags, MK_SHIFT)) {
        // The anchor is taken before SelectItem moves the caret, and it survives further Shift
        // clicks. With the anchor on row 2, a click on row 5 selects 2 to 5, and a following click
        // on row 1 selects 1 to 2.
        if (!m_anchor)
            m_anchor = GetSelectedItem();
        SelectItem(hit);
        SetSelected(hit, true);
        SelectVisibleRange(m_anchor ? m_anchor : hit, hit);
    } else {
        DeselectAllExcept(hit);
        SelectItem(hit);
        // SelectItem does nothing when the row is already the caret, even if its bit was cleared,
        // so the bit is set explicitly.
        SetSelected(hit, true);
        m_anchor = nullptr;
    }
    SetFocus();
    SyncSelectionToHost(true);
}

void MyTreeCtrl::OnRButtonDown(UINT flags, CPoint point) {
    SetFocus();
    if (HitRow(point))
        Default();
    else
        TrackEmptySpaceClick(true, flags, point);
}

int MyTreeCtrl::TopRowIndex() const {
    // Counts the steps from the root to the first row shown: 0 when the root is at the top. The
    // band code compares two such counts to learn how far the tree has scrolled.
    const HTREEITEM first = GetFirstVisibleItem();
    int index = 0;
    for (HTREEITEM item = GetRootItem(); item && item != first; item = GetNextVisibleItem(item))
        ++index;
    return index;
}

void MyTreeCtrl::DrawBand(const CRect& band) {
    CClientDC dc(this);
    // DrawFocusRect inverts pixels, so drawing the same rectangle a second time erases it. Callers
    // must pair the calls with an unchanged rectangle.
    dc.DrawFocusRect(&band);
}

void MyTreeCtrl::SendNotifyToParent(NMHDR& header) {
    CWnd* parent = GetParent();
    if (!parent)
        return;
    // The caller fills in the code beforehand. SendMessage returns after the parent has handled
    // the message, so a header on the caller's stack lives long enough.
    header.hwndFrom = GetSafeHwnd();
    header.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    const dnScopedValue<int> notifying(m_notifying, 1);
    parent->SendMessage(WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
}

void MyTreeCtrl::TrackEmptySpaceClick(bool right, UINT flags, CPoint point) {
    SetFocus();
    SetCapture();
    DeselectAllExcept(nullptr);
    SyncSelectionToHost(true);
    const bool adding = Held(flags, MK_SHIFT) || Held(flags, MK_CONTROL);
    std::vector<HTREEITEM> noted;
    if (adding)
        noted = CollectSelectedVisible();
    SetTimer(kBandTimer, kBandTimerPeriod, nullptr);
    const int dragX = GetSystemMetrics(SM_CXDRAG);
    const int dragY = GetSystemMetrics(SM_CYDRAG);
    const int startTop = TopRowIndex();
    const int rowHeight = std::max<int>(1, GetItemHeight());
    bool drawn = false;
    bool dragging = false;
    CRect band;
    MSG msg{};
    bool last = false;
    bool escaped = false;
    auto moveTo = [&](CPoint at) {
        if (!dragging) {
            // Movement within the system drag distance on both axes is still a click. With a
            // distance of 4, an offset of 4 pixels is ignored and 5 starts the band; after that
            // the test is not made again.
            if (std::abs(at.x - point.x) <= dragX && std::abs(at.y - point.y) <= dragY)
                return;
            dragging = true;
            if (!adding)
                ClearVisibleSelection();
        }
        // The old band is erased before any scrolling, which would otherwise carry its inverted
        // pixels along with the rows.
        if (drawn)
            DrawBand(band);
        CRect client;
        GetClientRect(&client);
        if (at.y < client.top)
            SendMessage(WM_VSCROLL, SB_LINEUP, 0);
        else if (at.y > client.bottom)
            SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
        // The press point moves with the rows scrolled since the press.
        const CPoint from(point.x, point.y - (TopRowIndex() - startTop) * rowHeight);
        band = CRect(from, at);
        // The pointer may be above or left of the press point, and the intersection test needs an
        // ordered rectangle.
        band.NormalizeRect();
        SelectRowsInRect(band, flags, noted);
        DrawBand(band);
        drawn = true;
        SyncSelectionToHost(true);
    };
    // This loop takes the thread's messages itself until the press ends. Losing the capture also
    // ends it, so a window that takes the mouse does not leave the band running.
    while (GetCapture() == this && ::GetMessage(&msg, nullptr, 0, 0)) {
        if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) {
            ClearVisibleSelection();
            escaped = true;
            break;
        }
        if (msg.message == WM_TIMER && msg.hwnd == GetSafeHwnd() && msg.wParam == kBandTimer) {
            CPoint cursor;
            ::GetCursorPos(&cursor);
            ScreenToClient(&cursor);
            CRect client;
            GetClientRect(&client);
            // With the pointer outside the client area the timer stands in for mouse moves, so
            // scrolling continues while the mouse is held still.
            if (client.PtInRect(cursor))
                ::DispatchMessage(&msg);
            else
                moveTo(cursor);
            continue;
        }
        if (msg.message == WM_MOUSEMOVE && msg.hwnd == GetSafeHwnd()) {
            moveTo(CPoint(GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)));
            continue;
        }
        if (msg.message == WM_LBUTTONUP || msg.message == WM_RBUTTONUP) {
            last = true;
            break;
        }
        ::DispatchMessage(&msg);
    }
    KillTimer(kBandTimer);
    if (GetCapture() == this)
        ::ReleaseCapture();
    if (drawn)
        DrawBand(band);
    if (!dragging && !adding)
        ClearVisibleSelection();
    // The model lets go of what the band had selected.
    if (escaped && dragging)
        SyncSelectionToHost(true);
    // The loop above replaces the control's own handling of the press, so the parent gets its
    // click notification from here.
    NMHDR header{};
    header.code = right ? NM_RCLICK : NM_CLICK;
    SendNotifyToParent(header);
    // The button release that ended the loop is passed on after the notification. The parent's
    // handler may have destroyed the target window, hence the check.
    if (last && ::IsWindow(msg.hwnd))
        ::DispatchMessage(&msg);
}

void MyTreeCtrl::OnKeyDown(UINT key, UINT repeat, UINT flags) {
    (void)repeat;
    // Keys whose scan-code bits 1-3 are set (other than Up, Home and End): the platform alone.
    if (key != VK_UP && key != VK_HOME && key != VK_END && (flags & 0x0E) != 0) {
        Default();
        return;
    }
    const bool shift = (::GetKeyState(VK_SHIFT) & 0x8000) != 0;
    if ((key == VK_UP || key == VK_DOWN) && shift) {
        const HTREEITEM caret = GetSelectedItem();
        const HTREEITEM next =
            caret ? (key == VK_UP ? GetPrevVisibleItem(caret) : GetNextVisibleItem(caret)) : nullptr;
        // At the first or last row there is nowhere to go, and the selection stays as it is.
        if (!next)
            return;
        if (!m_anchor) {
            m_anchor = caret;
            DeselectAllExcept(nullptr);
        }
        // Read before SelectItem sets the bit. From anchor 3, Down selects 3 and 4; Down again
        // finds 5 unselected and puts 4 back, giving 3 to 5; Up finds 4 already selected, so 5
        // stays dropped.
        const bool was = IsSelected(next);
        SelectItem(next);
        SetSelected(next, true);
        // Moving onto an unselected row grows the selection; back over a selected one shrinks it.
        if (!was)
            SetSelected(caret, true);
        SyncSelectionToHost(true);
        return;
    }
    // Codes below 32 include Shift (16) and Ctrl (17), so holding one down for a click leaves the
    // rows alone. These keys are not passed to the control.
    if (key < 32) {
        SyncSelectionToHost(true);
        return;
    }
    const HTREEITEM caret = GetSelectedItem();
    Default();
    const HTREEITEM now = GetSelectedItem();
    // A caret moved by the control ends the Shift range, and a multiple selection collapses to the
    // new caret row.
    if (now != caret) {
        m_anchor = nullptr;
        if (CollectSelectedVisible().size() >= 2) {
            ClearVisibleSelection();
            SetSelected(now, true);
        }
    }
    SyncSelectionToHost(true);
}

void MyTreeCtrl::OnKillFocusReflect(NMHDR*, LRESULT* result) {
    CMyPropertySheet* sheet = g_pFRSSheet;
    dnfrsApp* app = g_pFRSApp;
    // Compares the documents directly instead of calling TreeDocIsWindows, which could open a
    // message box in the middle of a focus change.
    if (sheet && app && app->GetCurrentDoc() == sheet->GetWindowDoc())
        sheet->UpdateActionStates(1);
    if (result)
        *result = 0;
}

int MyTreeCtrl::MenuAction(dnFeatureList* handler) {
    if (!handler || handler->RowIndexes().GetSize() == 0)
        return -1;
    int marked = 0, unmarked = 0;
    for (int i = 0; i < handler->RowIndexes().GetSize(); ++i) {
        // The row of a found feature is its position in the found list.
        if (IsNthRootItemMarked(*handler->RowIndexes().ElementAt(i)))
            ++marked;
        else
            ++unmarked;
    }
    // Two unmarked rows give 1, two marked rows give 0, and one of each gives -1.
    if (marked == 0)
        return 1;
    if (unmarked == 0)
        return 0;
    return -1;
}

void MyTreeCtrl::ShowContextMenu(CPoint point) {
    CPoint inTree = point;
    ScreenToClient(&inTree);
    // A press on an unselected row makes it the whole selection; on a selected row the multiple
    // selection is kept for the command.
    if (HTREEITEM hit = HitRow(inTree); hit && !IsSelected(hit)) {
        DeselectAllExcept(nullptr);
        SelectItem(hit);
        SetSelected(hit, true);
        SyncSelectionToHost(true);
    }
    CMyPropertySheet* sheet = g_pFRSSheet;
    dnFeatureList* handler = sheet ? sheet->GetCurrentHandler() : nullptr;
    if (handler)
        CollectSelectionIntoHandler(handler);
    const int action = CountSelectedChildren() > 0 ? MenuAction(handler) : -1;
    // The previous menu is destroyed before its handle is overwritten, or it would leak.
    m_menu.DestroyMenu();
    m_menu.m_hMenu = ::CreatePopupMenu();
    const CString text = dnfrsText(action == 0 ? kIdsTreeUnsuppress : kIdsTreeSuppress);
    ::AppendMenuW(m_menu.m_hMenu, action < 0 ? (MF_GRAYED | MF_DISABLED) : MF_STRING, kSuppressCommand, text);
    // Stored before the menu opens because OnSuppressCommand reads it. A greyed menu sends no
    // command, so the older value can stay.
    if (action >= 0)
        m_menuAction = action;
    m_menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, this);
    SetFocus();
}

void MyTreeCtrl::OnPageContextMenu(CPoint point) {
    // SuppressSelectedFeatures disables the tree while it works, so no menu opens during that
    // time.
    if (!GetSafeHwnd() || !IsWindowEnabled())
        return;
    CRect bounds;
    GetWindowRect(&bounds);
    if (bounds.PtInRect(point))
        ShowContextMenu(point);
}

BOOL MyTreeCtrl::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == kSuppressCommand) {
        OnSuppressCommand();
        return TRUE;
    }
    return CTreeCtrl::OnCommand(wParam, lParam);
}

void MyTreeCtrl::OnSuppressCommand() {
    CMyPropertySheet* sheet = g_pFRSSheet;
    if (!sheet)
        return;
    if (sheet->GetFindPage())
        SuppressSelectedFeatures(this, 0, m_menuAction != 0);
    else if (CSimplifyPage* page = sheet->GetSimplifyPage())
        page->ApplySuppression(sheet->IsAssemblyMode(), m_menuAction == 0, false);
    SyncSelectionToHost(false);
}

void SuppressSelectedFeatures(MyTreeCtrl* tree, int, bool suppress) {
    CMyPropertySheet* sheet = g_pFRSSheet;
    dnfrsApp* app = g_pFRSApp;
    if (!sheet || !tree || !app)
        return;
    dnfrsBusyScope busy;
    dnfrsRun().runStopped = false;
    dnUserToggleScope toggle(app->GetHostApp(), kv::host::app_toggle::kRegenerateOnEditPrompt, 0);
    // The action goes on whatever the user answers.
    if (CKvModelDoc* part = sheet->GetPartDoc())
        part->ConfirmEnableOption(dnfrsText(kIdsTreeAllowSuppression));
    // Tested before any control is disabled, so this exit has just the host toggle to put back.
    if (!TreeDocIsWindows(sheet)) {
        toggle.Restore();
        return;
    }
    CFindPage* page = sheet->GetFindPage();
    if (page)
        page->EnableSearchControls(false);
    tree->EnableWindow(FALSE);
    sheet->GetStopButton().EnableWindow(TRUE);
    sheet->GetRunButton().EnableWindow(FALSE);
    if (dnFeatureList* handler = sheet->GetCurrentHandler()) {
        // Collected again here, so the action applies to the rows selected now and not to an
        // earlier handler selection.
        tree->CollectSelectionIntoHandler(handler);
        handler->ClearMarks();
        if (sheet->IsAssemblyMode())
            handler->PrepareComponentConfigurations(suppress, false);
        else
            handler->SelectFeaturesInModel(false, suppress);
        sheet->GetStopButton().EnableWindow(FALSE);
        sheet->GetRunButton().EnableWindow(TRUE);
        handler->SetCheckedSuppression(suppress, false);
    }
    if (page) {
        page->EnableSearchControls(true);
        page->UpdateModifyButtons();
    }
    // Enabling comes before SetFocus, since a disabled window cannot take the focus.
    tree->EnableWindow(TRUE);
    tree->SetFocus();
    toggle.Restore();
}
