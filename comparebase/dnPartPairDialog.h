// What the comparison tools' two-document dialogs share (Compare Documents, Compare Features,
// Compare Geometry, Compare BOMs): document lists filled from the open documents, a list of recent
// pairs, the host's file-open dialog for each side, drop-downs as wide as their entries, the
// dialog's painted background and the blocking of the host's documents while the dialog is up.
// Each tool's dialog derives from dnPartPairDialog<its window base> and keeps its own choices
// (ids, documents, checks) in view.
#pragma once

#include "framework/controls/dnDialogHelpers.h"
#include "frameworkbase/dnHostDocuments.h"
#include "frameworkbase/dnSplitPath.h"
#include "host/api/IKelvane.h"
#include "host/api/IModelDoc.h"
#include "platform/com/Bstr.h"
#include "platform/com/ComError.h"
#include "platform/mfc/Collections.h"
#include "platform/mfc/window/CComboBox.h"
#include "platform/mfc/window/CDC.h"
#include "platform/mfc/window/CPropertySheet.h"

#include <initializer_list>
#include <memory>

/// The blocking state the two-document dialogs give the host's free documents while they are up.
inline constexpr LONG kPartPairBlockState = 3;

/// Blocks `doc` with the dialogs' state when nothing blocks it yet.
inline void dnBlockFreeHostDocument(IModelDoc2* doc) {
    LONG state = -1;
    if (doc && SUCCEEDED(doc->GetBlockingState(&state)) && state == 0)
        doc->SetBlockingState(kPartPairBlockState);
}

/// Blocks every host document nothing blocks yet with the dialogs' state.
inline void dnBlockFreeHostDocuments(IKelvane* host) {
    dnForEachHostDocument(host, [](IModelDoc2* doc) { dnBlockFreeHostDocument(doc); });
}

/// Resets the blocking state of every host document that has one.
inline void dnUnblockAllHostDocuments(IKelvane* host) {
    dnForEachHostDocument(host, [](IModelDoc2* doc) {
        LONG state = 0;
        if (SUCCEEDED(doc->GetBlockingState(&state)) && state != 0)
            doc->ResetBlockingState();
    });
}

/// How a part list tells two file names apart.
enum class dnPartNameMatch { Exact, IgnoreCase };

template <class Base> class dnPartPairDialog : public Base {
public:
    using Base::Base;

protected:
    /// Fills list `comboId` with the documents of `docs` (each a `Doc`): the file name, or the
    /// title of a document never saved, each text once (as `match` tells texts apart), each item
    /// pointing to its document.
    template <class Doc> void FillPartCombo(int comboId, CObList& docs, dnPartNameMatch match) {
        auto* combo = static_cast<CComboBox*>(this->GetDlgItem(comboId));
        if (!combo)
            return;
        combo->ResetContent();
        for (POSITION at = docs.GetHeadPosition(); at;) {
            auto* doc = static_cast<Doc*>(docs.GetNext(at));
            const CString path = doc->GetPathName();
            const CString text = path.IsEmpty() ? doc->GetTitle() : dnSplitPath(path).GetFileName();
            if (Listed(*combo, text, match))
                continue;
            combo->SetItemDataPtr(combo->AddString(text), doc);
        }
    }

    /// The document of the chosen item of list `comboId`; null when none is chosen.
    template <class Doc> Doc* ChosenDoc(int comboId) {
        auto* combo = static_cast<CComboBox*>(this->GetDlgItem(comboId));
        const int selected = combo ? combo->GetCurSel() : -1;
        return selected < 0 ? nullptr : static_cast<Doc*>(combo->GetItemDataPtr(selected));
    }

    /// The recent pair chosen in list `comboId` (its item points to "path1<TAB>path2") into the two
    /// paths; false, and both left as they were, when none is chosen or either half is empty.
    bool ChosenRecentPair(int comboId, CString& path1, CString& path2) {
        auto* combo = static_cast<CComboBox*>(this->GetDlgItem(comboId));
        const int selected = combo ? combo->GetCurSel() : -1;
        const auto* pair =
            selected >= 0 ? static_cast<const CString*>(combo->GetItemDataPtr(selected)) : nullptr;
        return pair && SplitRecentPair(*pair, path1, path2);
    }

    /// Splits a recent pair "path1<TAB>path2"; true (and both set) when neither half is empty.
    static bool SplitRecentPair(const CString& pair, CString& path1, CString& path2) {
        const int tab = pair.Find(L'\t');
        if (tab < 0)
            return false;
        const CString first = pair.Left(tab);
        const CString second = pair.Mid(tab + 1);
        if (first.IsEmpty() || second.IsEmpty())
            return false;
        path1 = first;
        path2 = second;
        return true;
    }

    /// The tool's options sheet `Sheet` (made with the parent and true) as a child window of
    /// `parent`; null when it cannot be made. The caller owns it.
    template <class Sheet> static CPropertySheet* MakeChildSheet(CWnd* parent) {
        auto sheet = std::make_unique<Sheet>(parent, true);
        if (!sheet->Create(parent, WS_CHILD))
            return nullptr;
        return sheet.release();
    }

    /// What a drop-down is wider than its widest entry.
    static constexpr int kComboDropMargin = 22;

    /// Makes the drop-down of list `comboId` as wide as its widest entry; nothing without the list.
    void ResizeComboDropDown(int comboId) {
        FitComboDropWidth(static_cast<CComboBox*>(this->GetDlgItem(comboId)), kComboDropMargin);
    }

    /// The answer to WM_CTLCOLORDLG and WM_CTLCOLORSTATIC of a dialog painted with `background`:
    /// static texts are drawn on it without a background of their own.
    LRESULT BackgroundBrush(WPARAM wParam, const CBrush& background) {
        if (this->GetCurrentMessage()->message == WM_CTLCOLORSTATIC)
            ::SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
        return reinterpret_cast<LRESULT>(static_cast<HBRUSH>(background));
    }

    /// Enables (or disables) those of the controls `ids` the dialog has.
    void EnableControlsOf(std::initializer_list<int> ids, BOOL enable) {
        for (int id : ids)
            if (CWnd* control = this->GetDlgItem(id))
                control->EnableWindow(enable);
    }

    /// The host's file-open dialog with `filter`, starting at `initialPath`: the path chosen
    /// (empty when none), its configuration and the open options (in and out).
    static CString AskPartFile(IKelvane* host, const CString& filter, const CString& initialPath,
                               CString& configuration, LONG& options) {
        _bstr_t chosen;
        _bstr_t chosenConfiguration;
        host->GetOpenFileName(_bstr_t(filter.GetString()), _bstr_t(initialPath.GetString()), &options,
                              chosenConfiguration.GetAddress(), chosen.GetAddress());
        configuration = !chosenConfiguration ? CString() : CString(chosenConfiguration.GetBSTR());
        return !chosen ? CString() : CString(chosen.GetBSTR());
    }

private:
    static bool Listed(CComboBox& combo, const CString& text, dnPartNameMatch match) {
        if (match == dnPartNameMatch::IgnoreCase)
            return combo.FindStringExact(-1, text) >= 0;
        for (int i = 0; i < combo.GetCount(); ++i) {
            CString existing;
            combo.GetLBText(i, existing);
            if (existing == text)
                return true;
        }
        return false;
    }
};
