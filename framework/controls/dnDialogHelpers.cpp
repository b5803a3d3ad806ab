/*
 * Provides stateless helpers that dialogs call for texts, combo box widths, sorting, compare
 * buttons and scrolling. Texts come from the string resources or, for enumeration values, from the
 * message map behind the one shared global pointer. Most helpers accept missing input and answer
 * with an empty text, null or no change. State that outlives a call, such as a compare state or a
 * scroll offset, belongs to the caller and is passed by reference.
 */
#include "framework/controls/dnDialogHelpers.h"

#include <algorithm>
#include <cstdlib>

#include "framework/app/CKvApp.h"
#include "framework/app/CKvResourceLocator.h"
#include "framework/app/dnResLoader.h"
#include "framework/docs/CKvModelDoc.h"
#include "framework/docs/dnMessageMap.h"
#include "platform/gdi/Drawing.h"
#include "platform/mfc/window/CComboBox.h"
#include "platform/mfc/window/Messages.h"

dnMessageMap* dnfrskvMsgMap = nullptr;

namespace {

/// Texts of the compare states.
constexpr UINT kLessText = 2857;    // state 2
constexpr UINT kEqualText = 2858;   // state 1
constexpr UINT kGreaterText = 2859; // state 3
constexpr UINT kHelpFileName = 2679;

void ShowText(HWND button, UINT id) {
    if (button)
        ::SetWindowTextW(button, LoadResString(id));
}

} // namespace

CString LoadResString(UINT id) {
    CString text;
    if (!text.LoadString(id))
        return CString();
    return text;
}

// With the limits 1 and 5, "%s to %ls, 100%%" becomes "1 to 5, 100%". Inserted texts are not
// scanned again, so a percent sign inside a limit stays as it is.
CString FormatRangeMessage(const CString& format, const CString& lower, const CString& upper) {
    const CString* texts[] = {&lower, &upper};
    int used = 0;
    CString out;
    const int length = format.GetLength();
    for (int i = 0; i < length; ++i) {
        const wchar_t c = format[i];
        if (c != L'%' || i + 1 >= length) {
            out += c;
            continue;
        }
        if (format[i + 1] == L'%') {
            out += L'%';
            ++i;
            continue;
        }
        // Index of the conversion letter: one past the percent sign, or two when an "l" stands
        // between them. The length test keeps a format ending in "%l" from being read past its
        // end.
        const int conversion = format[i + 1] == L'l' && i + 2 < length ? i + 2 : i + 1;
        if (format[conversion] == L's' && used < 2) {
            out += *texts[used++];
            i = conversion;
            continue;
        }
        // Only the percent sign is copied here; the following characters are copied by the next
        // rounds.
        out += c;
    }
    return out;
}

CString GetEnumText(int value, const CMap<int, int, int, int>* map) {
    int id = -1;
    if (!map || !map->Lookup(value, id) || id < 0 || !dnfrskvMsgMap)
        return CString();
    return dnfrskvMsgMap->GetText(id);
}

void FitComboDropWidth(CComboBox* combo, int margin) {
    if (!combo)
        return;
    const HWND window = combo->GetSafeHwnd();
    HDC dc = ::GetDC(window);
    // A fresh device context holds the system font, so the combo's own font has to be selected
    // before measuring. If the combo has none set, the zeroed LOGFONTW still yields a default
    // font.
    HFONT current = reinterpret_cast<HFONT>(::SendMessageW(window, WM_GETFONT, 0, 0));
    LOGFONTW logical = {};
    if (current)
        ::GetObjectW(current, sizeof logical, &logical);
    HFONT font = ::CreateFontIndirectW(&logical);
    if (!font) {
        ::ReleaseDC(window, dc);
        return;
    }
    // The previous font is put back before the copy is deleted, because a font must not be deleted
    // while selected into a device context.
    HGDIOBJ previous = ::SelectObject(dc, font);
    int widest = 0;
    const int count = static_cast<int>(::SendMessageW(window, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        CString text;
        combo->GetLBText(i, text);
        SIZE extent = {};
        if (::GetTextExtentPoint32W(dc, text, text.GetLength(), &extent) && extent.cx > widest)
            widest = extent.cx;
    }
    ::SelectObject(dc, previous);
    ::DeleteObject(font);
    ::ReleaseDC(window, dc);
    ::SendMessageW(window, CB_SETDROPPEDWIDTH, static_cast<WPARAM>(widest + margin), 0);
}

CString GetHelpFilePath() {
    // Lives until the return expression is finished, so it spans both the folder lookup and the
    // string load.
    const dnResLoader scope;
    return CKvResourceLocator(dnResLoader::GetApplication()).GetLanguageFolder() +
           LoadResString(kHelpFileName);
}

IModelDoc* dnActiveHostDocument() {
    CKvApp* app = dnResLoader::GetApplication();
    CKvModelDoc* active = app ? app->GetActiveDoc() : nullptr;
    return active ? active->GetModelDoc() : nullptr;
}

void SortIntsDescending(int* values, int count) {
    if (!values || count < 2)
        return;
    // Comparing instead of subtracting avoids overflow for values far apart. The signs are
    // reversed against the usual order: 3, 9, 5 becomes 9, 5, 3.
    std::qsort(values, static_cast<std::size_t>(count), sizeof(int), [](const void* a, const void* b) {
        const int first = *static_cast<const int*>(a);
        const int second = *static_cast<const int*>(b);
        return first < second ? 1 : first == second ? 0 : -1;
    });
}

void dnAdvanceCompareState(HWND button, int& state) {
    switch (state) {
    case 1:
        state = 3;
        ShowText(button, kGreaterText);
        break;
    case 2:
        state = 1;
        ShowText(button, kEqualText);
        break;
    case 3:
        state = 2;
        ShowText(button, kLessText);
        break;
    default:
        break;
    }
}

void dnShowCompareState(HWND button, int state) {
    switch (state) {
    case 1:
        ShowText(button, kEqualText);
        break;
    case 2:
        ShowText(button, kLessText);
        break;
    case 3:
        ShowText(button, kGreaterText);
        break;
    default:
        break;
    }
}

// The left and right codes have the same values as the up and down codes, so one set of tests
// serves both bars. With offset 90, step 20 and extent 100, a line forward aims at 110, is held at
// 100 and moves the content by 10.
void dnScrollWithin(CWnd* window, int bar, UINT code, UINT position, int step, int extent, int& offset) {
    int move = 0;
    if (code == SB_LINELEFT || code == SB_PAGELEFT)
        move = -step;
    else if (code == SB_LINERIGHT || code == SB_PAGERIGHT)
        move = step;
    else if (code == SB_THUMBTRACK)
        move = static_cast<int>(position) - offset;
    // A negative extent counts as 0, since std::clamp requires its lower bound not to exceed the
    // upper one.
    const int target = std::clamp(offset + move, 0, std::max(0, extent));
    const int delta = target - offset;
    // With a null window the offset also stays unchanged, so it cannot run ahead of what is shown.
    if (delta == 0 || !window)
        return;
    offset = target;
    // The content moves against the offset: a larger offset shifts it left or up.
    window->ScrollWindow(bar == SB_HORZ ? -delta : 0, bar == SB_VERT ? -delta : 0);
    window->SetScrollPos(bar, offset);
    window->UpdateWindow();
}
