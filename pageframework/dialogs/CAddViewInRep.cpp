/*
 * Fills two list views, one with the views on offer and one with those already chosen, and copies
 * entries between them by display text. Opening the dialog turns view numbers into names; OK turns
 * names back into numbers and splits the chosen list into standard and named views. In between,
 * the list controls alone hold the user's edits, so neither the document nor the comma text
 * changes before OK.
 */
#include "pageframework/dialogs/CAddViewInRep.h"

#include "framework/app/dnContextHelp.h"
#include "pageframework/dialogs/ResourceHandles.h"
#include "platform/mfc/window/Messages.h"

// Arranging a list view is not among the platform's names yet.
#ifndef LVM_ARRANGE
#define LVM_ARRANGE (LVM_FIRST + 22)
#endif
#ifndef LVA_ALIGNTOP
#define LVA_ALIGNTOP 0x0002
#endif

namespace {

constexpr int kHelp = 9;
constexpr UINT kHelpFileName = 376;
constexpr int kHtmlHelpContext = 0x000F;

// Sets the focus mark without selecting, so the first entry is not swept up by a later add or
// remove of the selection.
void FocusFirst(CListCtrl& list) {
    if (list.GetItemCount() > 0)
        list.SetItemState(0, LVIS_FOCUSED, LVIS_FOCUSED);
}

} // namespace

CAddViewInRep::CAddViewInRep(const CString& standardViews, dnAddViewDocument* document,
                             const dnViewNameMap& views, CWnd* parent, const dnAddViewIds& ids)
    : CDialog(ids.templateId, parent), m_standardViews(standardViews), m_document(document), m_views(views),
      m_ids(ids) {}

BOOL CAddViewInRep::OnInitDialog() {
    CDialog::OnInitDialog();
    // The wrappers must be attached before the first InsertItem below.
    m_chosen.SubclassDlgItem(kIdChosen, this);
    m_available.SubclassDlgItem(kIdAvailable, this);

    int position = 0;
    // Only the name goes into the list, with no item data, so the text is what identifies a view
    // from here on.
    for (int view = 1; view <= 9; ++view) {
        CString id, name;
        id.Format(L"%d", view);
        m_views.GetViewNameFromViewID(id, name);
        m_available.InsertItem(position++, name.GetString());
    }
    if (m_document)
        for (const CString& name : m_document->GetCustomViewNames())
            m_available.InsertItem(position++, name.GetString());

    // Named views first, then the standard views in the order of the text.
    std::vector<CString> chosen;
    if (m_document)
        chosen = m_document->CopyViewIDList();
    const std::wstring text = m_standardViews.GetString();
    size_t start = 0;
    // For "1,3,7," this yields 1, 3 and 7. The last comma leaves start at 6, equal to the size;
    // that pass finds an empty piece, skips it, and start becomes 7, which ends the loop.
    while (start <= text.size()) {
        size_t comma = text.find(L',', start);
        if (comma == std::wstring::npos)
            comma = text.size();
        if (comma > start) {
            CString name;
            m_views.GetViewNameFromViewID(CString(text.substr(start, comma - start).c_str()), name);
            chosen.push_back(name);
        }
        start = comma + 1;
    }
    for (size_t i = 0; i < chosen.size(); ++i)
        m_chosen.InsertItem(int(i), chosen[i].GetString());
    FocusFirst(m_available);
    FocusFirst(m_chosen);
    return TRUE;
}

void CAddViewInRep::AddChosen(const CString& text) {
    LVFINDINFO find{};
    find.flags = LVFI_STRING;
    find.psz = text.GetString();
    if (m_chosen.FindItem(&find, -1) < 0)
        m_chosen.InsertItem(m_chosen.GetItemCount(), text.GetString());
}

void CAddViewInRep::AddSelected(bool all) {
    for (int item = 0; item < m_available.GetItemCount(); ++item)
        if (all || (m_available.GetItemState(item, LVIS_SELECTED) & LVIS_SELECTED))
            AddChosen(m_available.GetItemText(item, 0));
    FocusFirst(m_chosen);
}

void CAddViewInRep::RemoveSelected() {
    // Runs backwards because deleting an item moves the later ones down by one; a forward loop
    // would skip the entry after each deletion.
    for (int item = m_chosen.GetItemCount() - 1; item >= 0; --item)
        if (m_chosen.GetItemState(item, LVIS_SELECTED) & LVIS_SELECTED)
            m_chosen.DeleteItem(item);
    m_chosen.SendMessage(LVM_ARRANGE, LVA_ALIGNTOP, 0);
}

void CAddViewInRep::ShowHelp() {
    GetHelpInstance()->ShowContextHelp(m_ids.helpTopic, ResourceFilePath(kHelpFileName), kHtmlHelpContext);
}

BOOL CAddViewInRep::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam);
    if (id == m_ids.addSelected)
        AddSelected(false);
    else if (id == m_ids.addAll)
        AddSelected(true);
    else if (id == m_ids.removeSelected)
        RemoveSelected();
    else if (id == m_ids.removeAll)
        m_chosen.DeleteAllItems();
    else if (id == kHelp)
        ShowHelp();
    else
        return CDialog::OnCommand(wParam, lParam);
    return TRUE;
}

void CAddViewInRep::OnOK() {
    std::vector<CString> standardNames;
    // The nine standard names. A chosen entry counts as standard only if its text equals one of
    // them exactly, so these strings must agree with the names the view map gives.
    for (UINT id = 168; id <= 176; ++id) {
        CString name;
        name.LoadString(id);
        standardNames.push_back(name);
    }
    std::vector<CString> named;
    CString views;
    // Each half keeps its order from the list, but the mix of the two is not stored: on reopening,
    // the named views come first.
    for (int item = 0; item < m_chosen.GetItemCount(); ++item) {
        const CString text = m_chosen.GetItemText(item, 0);
        bool standard = false;
        for (const CString& name : standardNames)
            standard = standard || name == text;
        if (standard) {
            CString id;
            m_views.GetViewIDFromViewName(text, id);
            views += id;
            views += L",";
        } else {
            named.push_back(text);
        }
    }
    if (m_document)
        m_document->SetViewIDList(named);
    m_standardViews = views;
    CDialog::OnOK();
}
