/*
 * Lets the user or a silent caller choose two documents and a BOM in each, compares them and keeps
 * the results. State comes in pairs, one for the reference side and one for the compared side, and
 * shared methods pick their half by a `reference` flag. Choosing a document lists its BOMs,
 * SelChangeBOM picks one of them by name, and RunBOMDiff checks all choices before it fills the
 * result lists. Without a parent the object has no window: control lookups give null and the steps
 * on them are skipped. RunSilent then shows the results in a CBOMResultDlg, while OnOK shows them
 * in the dialog's own tree.
 */
#include "tools/bomdiff/CSelectionsDlg.h"

#include "framework/app/dnResLoader.h"
#include "framework/docs/CKvModelDoc.h"
#include "framework/docs/dnUserToggleScope.h"
#include "frameworkbase/dnSplitPath.h"
#include "host/api/IAnnotation.h"
#include "host/api/IDrawingDoc.h"
#include "host/api/IFeature.h"
#include "host/api/ITableAnnotation.h"
#include "host/api/IView.h"
#include "host/api/PreferenceIds.h"
#include "platform/com/ArrayVariant.h"
#include "platform/mfc/window/CComboBox.h"
#include "platform/mfc/window/CListCtrl.h"
#include "platform/mfc/window/CTreeCtrl.h"
#include "platform/ui/UiDriver.h"
#include "tools/bomdiff/CBOMResultDlg.h"
#include "tools/bomdiff/CdnCompBOMsApp.h"
#include "tools/bomdiff/dnbomDoc.h"
#include "tools/bomdiff/dnbomHost.h"

#include <algorithm>
#include <memory>

namespace {

// Pixels moved per scroll command; line and page commands use the same step.
constexpr int kScrollStep = 2;
// Pixels added to the widest entry when the drop-down width is set.
constexpr int kComboDropExtra = 22;

/// Text numbers of the result codes the interactive handlers show.
UINT ErrorTextId(int code) {
    // A code without a case gives 0, and ShowError then shows nothing, so a new result code needs
    // a case here to become visible to the user.
    switch (code) {
    case 1:
        return dnbom::kIdsUnknownError;
    case 2:
        return dnbom::kIdsNoDocuments;
    case 3:
        return dnbom::kIdsBadExtension;
    case 4:
        return dnbom::kIdsSameDocument;
    case 6:
        return dnbom::kIdsNoDocument;
    case 7:
        return dnbom::kIdsOpenRefused;
    case 12:
        return dnbom::kIdsEditing;
    case 31:
        return dnbom::kIdsNoRefBom;
    case 32:
        return dnbom::kIdsNoModBom;
    case 33:
        return dnbom::kIdsNoRefName;
    case 34:
        return dnbom::kIdsNoModName;
    default:
        return 0;
    }
}

CString HostText(const _bstr_t& text) {
    // An empty _bstr_t may hold a null pointer, which is turned into an empty string here.
    return CString(text.GetBSTR() ? text.GetBSTR() : L"");
}

/// The name of a BOM's feature; empty when it has none.
CString BomName(IBomFeature* bom) {
    kv::ComPtr<IFeature> feature;
    _bstr_t name;
    // Every failure, a null BOM included, ends in an empty name; callers can pass list entries
    // that hold no BOM.
    if (!bom || FAILED(bom->GetFeature(&feature)) || !feature || FAILED(feature->get_Name(name.GetAddress())))
        return CString();
    return HostText(name);
}

CString TypeName(IFeature* feature) {
    _bstr_t name;
    return feature && SUCCEEDED(feature->GetTypeName(name.GetAddress())) ? HostText(name) : CString();
}

/// The file name with extension of the wrapper's path, its title when the path is empty.
CString DocText(CKvModelDoc* doc) {
    const CString path = doc->GetPathName();
    return path.IsEmpty() ? doc->GetTitle() : dnSplitPath(path).GetFileName();
}

/// Every object of a (nested) array of objects, in order.
void CollectObjects(const VARIANT& value, std::vector<kv::ComPtr<IDispatch>>& out) {
    // Flattens whatever nesting the host returns: an array of two arrays with three objects each
    // gives six entries in their original order. Null objects are left out.
    if (value.vt == VT_DISPATCH) {
        if (value.pdispVal)
            out.emplace_back(value.pdispVal);
        return;
    }
    if (!(value.vt & VT_ARRAY) || !value.parray)
        return;
    if ((value.vt & VT_TYPEMASK) == VT_DISPATCH) {
        for (kv::ComPtr<IDispatch>& object : kv::com::ArrayElements<kv::ComPtr<IDispatch>>(value))
            if (object)
                out.push_back(std::move(object));
        return;
    }
    // Only arrays of VARIANT can hold further arrays; other element types hold no objects and are
    // skipped.
    if ((value.vt & VT_TYPEMASK) != VT_VARIANT)
        return;
    const LONG count = LONG(kv::com::SafeArrayCount(value.parray));
    for (LONG i = 0; i < count; ++i) {
        // SafeArrayGetElement makes a copy, which the _variant_t frees at the end of each turn. An
        // element that cannot be read is passed over.
        _variant_t element;
        if (SUCCEEDED(SafeArrayGetElement(value.parray, &i, element.GetAddress())))
            CollectObjects(element, out);
    }
}

// Gives null both for a null object and for one that lacks the interface, so calls can be chained
// with one test at the end. The result owns its reference.
template <class T> kv::ComPtr<T> Query(IUnknown* object, REFIID iid) {
    kv::ComPtr<T> result;
    if (object)
        object->QueryInterface(iid, reinterpret_cast<void**>(result.ReleaseAndGetAddressOf()));
    return result;
}

} // namespace

BEGIN_MESSAGE_MAP(CSelectionsDlg, CDialog)
ON_BN_CLICKED(dnbom::kIdcBrowseRef, OnBrowsePart1)
ON_BN_CLICKED(dnbom::kIdcBrowseMod, OnBrowsePart2)
ON_NOTIFY(TVN_SELCHANGED, dnbom::kIdcTree, OnSelectionChangedTreeControl)
ON_CBN_SELCHANGE(dnbom::kIdcRefDoc, OnSelchangeComboDoc1)
ON_CBN_SELCHANGE(dnbom::kIdcModDoc, OnSelchangeComboDoc2)
ON_CBN_SELCHANGE(dnbom::kIdcRefBom, OnSelchangeComboReference)
ON_CBN_SELCHANGE(dnbom::kIdcModBom, OnSelchangeComboToBeCompared)
ON_CBN_EDITCHANGE(dnbom::kIdcRefDoc, OnEditchangeComboDoc1)
ON_CBN_EDITCHANGE(dnbom::kIdcModDoc, OnEditchangeComboDoc2)
ON_WM_HSCROLL()
ON_WM_VSCROLL()
ON_WM_SIZE()
ON_MESSAGE(WM_CTLCOLORDLG, OnCtlColor)
ON_MESSAGE(WM_CTLCOLORSTATIC, OnCtlColor)
END_MESSAGE_MAP()

CSelectionsDlg::CSelectionsDlg(CWnd* parent)
    : dnPartPairDialog(dnbom::kIddSelections, parent), m_bSilent(parent == nullptr) {
    // The brush is made once and kept as a member, because OnCtlColor hands it to Windows again
    // and again.
    m_background.CreateSolidBrush(dnbom::kDialogColour);
    // A silent dialog never reaches OnInitDialog, where the list is filled otherwise, so it is
    // filled here.
    if (m_bSilent && g_pBOMApp)
        g_pBOMApp->GetDocList(m_DocList);
}

CSelectionsDlg::~CSelectionsDlg() {
    // The two sides are plain pointers to documents owned elsewhere. A document that goes away
    // earlier has to be taken out through ForgetDoc, or this loop would touch a deleted object.
    for (dnbomDoc* doc : {m_pRefDoc, m_pModDoc})
        if (doc)
            doc->RestoreBomView();
    DoCleanUp();
}

// ---- lists ----------------------------------------------------------------------------------

CComboBox* CSelectionsDlg::Combo(int id) const {
    // Null as long as there is no window, which is the silent case; methods that take a combo box
    // accept that null.
    return GetSafeHwnd() ? static_cast<CComboBox*>(GetDlgItem(id)) : nullptr;
}

CTreeCtrl* CSelectionsDlg::Tree() const {
    return GetSafeHwnd() ? static_cast<CTreeCtrl*>(GetDlgItem(dnbom::kIdcTree)) : nullptr;
}

CListCtrl* CSelectionsDlg::List() const {
    return GetSafeHwnd() ? static_cast<CListCtrl*>(GetDlgItem(dnbom::kIdcList)) : nullptr;
}

CString CSelectionsDlg::ResIDtoStr(UINT id) {
    CString text;
    text.LoadString(id);
    return text;
}

void CSelectionsDlg::Message(const CString& text) const {
    AfxMessageBox(text, MB_OK);
}

void CSelectionsDlg::ShowError(int code, const CString& argument) const {
    const UINT id = ErrorTextId(code);
    if (!id)
        return;
    dnResLoader resources;
    CString text;
    // The argument fills a placeholder if the text has one; texts without one ignore it.
    text.Format(ResIDtoStr(id).GetString(), argument.GetString());
    Message(text);
}

void CSelectionsDlg::iPopulateComboBox(int id) {
    CComboBox* combo = Combo(id);
    if (!combo)
        return;
    // Only adds entries: a text already in the box keeps its entry and document pointer. Taking
    // entries out is the work of ForgetDoc.
    for (POSITION at = m_DocList.GetHeadPosition(); at;) {
        auto* doc = static_cast<CKvModelDoc*>(m_DocList.GetNext(at));
        const CString text = DocText(doc);
        if (combo->FindStringExact(-1, text) != CB_ERR)
            continue;
        // The index comes from AddString because a sorted box may insert the text anywhere; the
        // document pointer has to go to that very entry.
        const int index = combo->AddString(text);
        combo->SetItemDataPtr(index, doc);
    }
}

void CSelectionsDlg::ResizeComboDropDown(int id) {
    CComboBox* combo = Combo(id);
    if (!combo)
        return;
    // A new device context starts with the system font, so the box's own font is selected for the
    // measurement and the old one put back before the context is released. A widest text of 180
    // pixels gives a drop-down of 202.
    CClientDC dc(combo);
    CFont* font = combo->GetFont();
    CFont* old = font ? dc.SelectObject(font) : nullptr;
    int widest = 0;
    for (int i = 0; i < combo->GetCount(); ++i) {
        CString text;
        combo->GetLBText(i, text);
        widest = std::max(widest, int(dc.GetTextExtent(text).cx));
    }
    if (old)
        dc.SelectObject(old);
    combo->SetDroppedWidth(UINT(widest + kComboDropExtra));
}

void CSelectionsDlg::PopulateComboBoxes() {
    m_DocList.RemoveAll();
    if (g_pBOMApp)
        g_pBOMApp->GetDocList(m_DocList);
    // The silent caller needs the document list alone; the rest works on the two boxes.
    if (m_bSilent || !GetSafeHwnd())
        return;
    for (int id : {dnbom::kIdcRefDoc, dnbom::kIdcModDoc}) {
        CComboBox* combo = Combo(id);
        // The selection is remembered by its text and not by its index, since added entries can
        // shift the indexes.
        CString selected;
        if (combo->GetCurSel() != CB_ERR)
            combo->GetLBText(combo->GetCurSel(), selected);
        iPopulateComboBox(id);
        if (!selected.IsEmpty())
            combo->SelectString(-1, selected);
    }
}

// Removes every trace of a document that is about to go: the chosen side, its BOMs, the entries of
// both boxes and the list of open documents. The same document may stand on both sides, so each is
// tested by itself.
void CSelectionsDlg::ForgetDoc(dnbomDoc* doc) {
    if (!doc)
        return;
    if (m_pRefDoc == doc) {
        m_pRefDoc = nullptr;
        // The chosen BOM is a bare pointer to an object that the vector keeps alive, so both are
        // dropped together.
        m_pRefBOMFeatures.clear();
        m_pRefBOMFeat = nullptr;
    }
    if (m_pModDoc == doc) {
        m_pModDoc = nullptr;
        m_pModBOMFeatures.clear();
        m_pModBOMFeat = nullptr;
    }
    // An entry whose wrapper is going would hand out a dangling wrapper when chosen.
    for (int id : {dnbom::kIdcRefDoc, dnbom::kIdcModDoc})
        if (CComboBox* combo = Combo(id))
            for (int i = combo->GetCount() - 1; i >= 0; --i)
                if (combo->GetItemDataPtr(i) == doc->GetDoc())
                    combo->DeleteString(UINT(i));
    for (POSITION at = m_DocList.GetHeadPosition(); at;) {
        // GetNext moves `at` on before the entry is removed, so the walk goes on from a position
        // that is still valid.
        POSITION current = at;
        if (m_DocList.GetNext(at) == doc->GetDoc())
            m_DocList.RemoveAt(current);
    }
}

void CSelectionsDlg::EnableControls(int& enable) {
    if (!GetSafeHwnd())
        return;
    EnableControlsOf({dnbom::kIdcBrowseRef, dnbom::kIdcBrowseMod, IDOK, IDCANCEL, dnbom::kIdcOther,
                      dnbom::kIdcModDoc, dnbom::kIdcRefDoc, dnbom::kIdcRefBom, dnbom::kIdcModBom},
                     enable != 0);
}

// Undone by UnBlockAllOpenDocuments, which RunBOMDiff calls before it compares and OnCancel when
// the dialog is left.
void CSelectionsDlg::BlockAllOpenDocuments() {
    dnBlockFreeHostDocuments(g_pBOMApp ? g_pBOMApp->GetHostApp() : nullptr);
}

void CSelectionsDlg::UnBlockAllOpenDocuments() {
    dnUnblockAllHostDocuments(g_pBOMApp ? g_pBOMApp->GetHostApp() : nullptr);
}

// ---- BOM lists ------------------------------------------------------------------------------

int CSelectionsDlg::GetBOMFeatureCountOrGetBOMFeatures(int mode, int& count, dnbomDoc* doc,
                                                       std::vector<kv::ComPtr<IBomFeature>>* features,
                                                       CStringArray* viewNames) {
    // Mode 0 with a vector stores the BOMs, anything else only counts them. Documents of type 2
    // are searched through their feature tree, those of type 3 through the tables in their views,
    // and other types give 0. The count comes back both in `count` and as the result.
    count = 0;
    IModelDoc2* host = doc && doc->GetDoc() ? doc->GetDoc()->QueryDocInterface() : nullptr;
    if (!host)
        return 0;
    // QueryDocInterface hands over a reference; Attach takes it without adding another, so it is
    // released on each way out.
    kv::ComPtr<IModelDoc2> held;
    held.Attach(host);
    // Emptied for both document types, although only the drawing walk adds names. After a feature
    // tree walk the list is therefore empty, and SelChangeBOM tests its size before indexing.
    if (viewNames)
        viewNames->RemoveAll();
    const bool store = mode == 0 && features;
    LONG type = 0;
    host->GetType(&type);
    if (type == 2) {
        kv::ComPtr<IFeature> feature;
        host->FirstFeature(&feature);
        while (feature) {
            // BOMs are looked for only directly below a table folder, one level deep.
            if (TypeName(feature) == L"TableFolder") {
                kv::ComPtr<IFeature> sub;
                feature->GetFirstSubFeature(&sub);
                while (sub) {
                    if (TypeName(sub) == L"BomFeat") {
                        ++count;
                        if (store) {
                            kv::ComPtr<IDispatch> specific;
                            sub->GetSpecificFeature(&specific);
                            // Stored even if the query gave null, so that the vector keeps as many
                            // entries as were counted.
                            features->push_back(Query<IBomFeature>(specific, IID_IBomFeature));
                        }
                    }
                    // The successor is fetched into a second pointer because the current feature
                    // must stay alive while it is asked for it.
                    kv::ComPtr<IFeature> next;
                    sub->GetNextSubFeature(&next);
                    sub = next;
                }
            }
            kv::ComPtr<IFeature> next;
            feature->GetNextFeature(&next);
            feature = next;
        }
    } else if (type == 3) {
        try {
            auto drawing = Query<IDrawingDoc>(host, IID_IDrawingDoc);
            _variant_t sheets;
            std::vector<kv::ComPtr<IDispatch>> views;
            if (drawing && SUCCEEDED(drawing->GetViews(sheets.GetAddress())))
                CollectObjects(sheets, views);
            // The collected objects hold references of their own, so the array can be released
            // before the long walk starts.
            sheets.Clear();
            for (const auto& object : views) {
                auto view = Query<IView>(object, IID_IView);
                if (!view)
                    continue;
                _bstr_t name;
                view->GetName(name.GetAddress());
                const CString viewName = HostText(name);
                _variant_t annotations;
                std::vector<kv::ComPtr<IDispatch>> list;
                if (SUCCEEDED(view->GetAnnotations(annotations.GetAddress())))
                    CollectObjects(annotations, list);
                annotations.Clear();
                for (const auto& item : list) {
                    auto annotation = Query<IAnnotation>(item, IID_IAnnotation);
                    LONG kind = 0;
                    // Notes, dimensions and other annotations are dropped here; the table type
                    // further down then drops tables that are not BOMs.
                    if (!annotation || FAILED(annotation->GetType(&kind)) || kind != dnbom::kTableAnnotation)
                        continue;
                    kv::ComPtr<IDispatch> specific;
                    annotation->GetSpecificAnnotation(&specific);
                    auto table = Query<ITableAnnotation>(specific, IID_ITableAnnotation);
                    LONG tableType = 0;
                    if (!table || FAILED(table->GetTableType(&tableType)) ||
                        tableType != dnbom::kBomTableType)
                        continue;
                    // A table split into pieces appears once per piece, and only piece 1 counts: a
                    // BOM in three pieces gives one entry. If the call fails, the zeros stand for
                    // an unsplit table and it is counted.
                    LONG piece = 0, pieces = 0, first = 0, rows = 0;
                    VARIANT_BOOL split = 0;
                    table->GetSplitInfo(&piece, &pieces, &first, &rows, &split);
                    if (split && piece != 1)
                        continue;
                    ++count;
                    if (store) {
                        auto bomTable = Query<IBomTableAnnotation>(table, IID_IBomTableAnnotation);
                        kv::ComPtr<IBomFeature> bom;
                        if (bomTable)
                            bomTable->GetBomFeature(&bom);
                        // Null is stored when the table has no BOM feature. Vector, view names and
                        // count thus stay in step, and viewNames[i] names the view of features[i].
                        features->push_back(bom);
                        if (viewNames)
                            viewNames->Add(viewName);
                    }
                }
            }
        } catch (...) {
            // A failing walk keeps what it counted.
        }
    }
    return count;
}

int CSelectionsDlg::GetBOMFeatureCount(dnbomDoc* doc) {
    int count = 0;
    // Mode 1 with null lists: counting leaves the stored BOMs and view names untouched.
    return GetBOMFeatureCountOrGetBOMFeatures(1, count, doc, nullptr, nullptr);
}

void CSelectionsDlg::GetBOMFeatures(dnbomDoc* doc, std::vector<kv::ComPtr<IBomFeature>>* features,
                                    CStringArray* viewNames) {
    if (!features)
        return;
    int count = 0;
    // Found BOMs are appended, so the caller has to empty the vector first, as ListBOMs does.
    GetBOMFeatureCountOrGetBOMFeatures(0, count, doc, features, viewNames);
}

void CSelectionsDlg::FillComboWithBOMFeatureNames(CComboBox* combo,
                                                  const std::vector<kv::ComPtr<IBomFeature>>& features) {
    if (!combo)
        return;
    combo->ResetContent();
    for (const auto& bom : features)
        combo->AddString(BomName(bom));
    combo->SetCurSel(0);
}

void CSelectionsDlg::CleanBOMList(CComboBox* combo) {
    if (combo)
        combo->ResetContent();
}

void CSelectionsDlg::CleanBOMList(int id) {
    CleanBOMList(Combo(id));
}

void CSelectionsDlg::ListBOMs(bool reference, CComboBox* combo) {
    // Reads the BOMs of one side into its vector and view names and, if there is a box, shows
    // their names in the same order.
    auto& features = reference ? m_pRefBOMFeatures : m_pModBOMFeatures;
    features.clear();
    GetBOMFeatures(reference ? m_pRefDoc : m_pModDoc, &features,
                   reference ? &m_RefBOMViewNames : &m_ModBOMViewNames);
    FillComboWithBOMFeatureNames(combo, features);
}

// ---- choosing documents ---------------------------------------------------------------------

dnbomDoc* CSelectionsDlg::iGetDoc(const CString& path, const CString& configuration, dnbomDoc* doc,
                                  int& error, long openOption) {
    // A document handed in is returned as it is, and nothing is opened.
    if (doc)
        return doc;
    CdnCompBOMsApp* app = g_pBOMApp;
    if (!app)
        return nullptr;
    BeginWaitCursor();
    dnResLoader resources;
    // The two codes are reported apart: a nonzero status goes to the caller, and host error
    // 0x10000 replaces it with dnErrOpenRefused. On success `error` is not written, so the caller
    // must start it at 0.
    int hostErrors = -1;
    int status = 0;
    CKvModelDoc* opened = nullptr;
    {
        // Open option 1 lets the host open the file quietly.
        std::unique_ptr<dnUserToggleScope> quiet;
        // The setting is changed only around the open: the object goes at the end of this block,
        // before the codes are looked at.
        if (openOption == 1)
            quiet = std::make_unique<dnUserToggleScope>(app->GetHostApp(),
                                                        kv::host::app_toggle::kOpenShowsConfigurations, 1);
        opened = app->OpenDocument(path, hostErrors, status, configuration);
    }
    EndWaitCursor();
    if (status)
        error = status;
    if (hostErrors == 0x10000)
        error = dnErrOpenRefused;
    dnbomDoc* result = dnbomDoc::Of(opened);
    if (result && !configuration.IsEmpty())
        opened->ShowConfiguration(configuration);
    return result;
}

dnError_e CSelectionsDlg::BrowsePart1(const CString& path, CString& configuration, long openOption,
                                      CComboBox* bomCombo, bool showMessages) {
    return BrowsePart(true, path, configuration, openOption, bomCombo, showMessages);
}

dnError_e CSelectionsDlg::BrowsePart2(const CString& path, CString& configuration, long openOption,
                                      CComboBox* bomCombo, bool showMessages) {
    return BrowsePart(false, path, configuration, openOption, bomCombo, showMessages);
}

// Opens a file for one side and makes it the chosen document only if it holds a BOM. The previous
// document is remembered, and each failure after that point puts it back.
dnError_e CSelectionsDlg::BrowsePart(bool reference, const CString& requested, CString& configuration,
                                     long openOption, CComboBox* bomCombo, bool showMessages) {
    if (!dnbomStartedApp())
        return dnErrNotInitialised;
    CdnCompBOMsApp* app = g_pBOMApp;
    dnbomDoc*& side = reference ? m_pRefDoc : m_pModDoc;
    CString& sidePath = reference ? m_RefPath : m_ModPath;
    // A copy, because the path may be emptied or replaced below, while `requested` is needed again
    // after a copied file has been opened.
    CString path = requested;
    sidePath = path;
    const dnSplitPath split(path);
    int usable = 1;
    // Part files are refused by their extension before anything is opened or the chosen document
    // is touched. The dialog gets its controls and the focus back first, as the normal end of the
    // method is not reached.
    if (split.GetExtension().CompareNoCase(L".kvlprt") == 0) {
        if (!m_bSilent) {
            EndWaitCursor();
            EnableControls(usable);
            SetFocus();
            ShowWindow(SW_SHOW);
            if (CWnd* button = GetDlgItem(reference ? dnbom::kIdcBrowseRef : dnbom::kIdcBrowseMod))
                button->SetFocus();
        }
        return dnErrNoDocument;
    }
    // An empty path means that the file choice was cancelled; the side then keeps its document
    // throughout.
    dnbomDoc* const previous = side;
    if (!path.IsEmpty())
        side = nullptr;
    int error = 0;
    dnbomDoc* doc = nullptr;
    bool copied = false;
    if (path.IsEmpty()) {
        EndWaitCursor();
    } else {
        int state = 0;
        // Conflicts are looked for only in the dialog; a silent call keeps state 0 and opens the
        // path directly.
        if (!m_bSilent) {
            state = app->CheckDocumentConflict(path, configuration);
            if (state == dn_conflict::kSameFileAndConfiguration) {
                dnResLoader resources;
                CString text;
                text.Format(ResIDtoStr(dnbom::kIdsSameDocument).GetString(), split.GetFileTitle().GetString(),
                            configuration.GetString());
                if (reference)
                    Message(text);
                else
                    MessageBoxW(GetSafeHwnd(), text.GetString(),
                                ResIDtoStr(dnbom::kIdsWarningCaption).GetString(), MB_OK | MB_ICONWARNING);
                // An empty path skips the opening below. With `error` still 0 the method then ends
                // like a cancelled choice, and the kept document's BOMs are listed again.
                side = previous;
                path.Empty();
            }
        }
        // In these two states a copy in the temporary folder is opened instead of the file itself.
        if (state == 4 || state == 7) {
            if (!app->CopyToTempFolder(path, configuration)) {
                // The copy's failure is the answer; the previous document stays chosen.
                side = previous;
                return dnErrFailed;
            }
            copied = true;
        }
        if (!path.IsEmpty()) {
            doc = iGetDoc(path, configuration, nullptr, error, openOption);
            if (doc && openOption != 1)
                doc->Unblock();
            if (!doc) {
                // A missing document must never look like success, so it gets a code even if the
                // host gave none.
                if (!error)
                    error = dnErrNoDocument;
            } else if (GetBOMFeatureCount(doc) == 0) {
                if (!m_bSilent || showMessages) {
                    dnResLoader resources;
                    Message(ResIDtoStr(dnbom::kIdsNoBom));
                }
                error = dnErrNoBom;
                CleanBOMList(bomCombo);
                // The opened document is left blocked, and clearing `doc` sends the method into
                // the failure branch below.
                doc->Block();
                doc = nullptr;
            } else {
                if (copied) {
                    // The copy was opened from the temporary folder, so its wrapper gets the path
                    // that the user asked for, and the host's folder is set from that path too.
                    doc->GetDoc()->SetPathText(requested);
                    app->SetHostFolder(requested);
                }
                if (!error) {
                    (reference ? m_RefDocText : m_ModDocText) = DocText(doc->GetDoc());
                    // The open added a document, so the list is read anew before the boxes are
                    // filled from it.
                    m_DocList.RemoveAll();
                    app->GetDocList(m_DocList);
                }
            }
        }
    }
    if (!doc || error) {
        // Also reached with a document that opened but came with an error code: it is not taken
        // over.
        side = previous;
        if (!error && path.IsEmpty() && previous && bomCombo && !m_bSilent)
            ListBOMs(reference, bomCombo); // a cancelled choice lists the kept document's BOMs again
        return dnError_e(error);
    }
    side = doc;
    doc->Block();
    ListBOMs(reference, bomCombo);
    // Writes the new document name into the combo box through DoDataExchange, which needs a
    // window.
    if (!m_bSilent)
        UpdateData(FALSE);
    return dnErrNone;
}

bool CSelectionsDlg::iGetFileName(CString& path, CString& configuration, long& option) {
    kv::ui::Request request;
    request.kind = kv::ui::Kind::File;
    request.module = L"CompBOMs";
    request.owner = GetSafeHwnd();
    request.filter = L"Kelvane documents (*.kvlasm;*.kvldrw;*.kvlprt)|*.kvlasm;*.kvldrw;*.kvlprt|";
    request.type = kv::ui::FileMustExist | kv::ui::FilePathMustExist;
    const kv::ui::Answer answer = kv::ui::Ask(request);
    // The configuration and option are reset on each call, so a file from this dialog is opened
    // without a named configuration. On cancel the path is left as the caller passed it.
    configuration.Empty();
    option = 0;
    if (answer.code != IDOK)
        return false;
    path = answer.path.c_str();
    return true;
}

void CSelectionsDlg::OnBrowsePart1() {
    OnBrowsePart(true);
}

void CSelectionsDlg::OnBrowsePart2() {
    OnBrowsePart(false);
}

void CSelectionsDlg::OnBrowsePart(bool reference) {
    ClearResultViews();
    // The controls are off while the file is chosen and opened, which keeps a second browse from
    // starting meanwhile. Both outcomes below lead to the enabling at the end.
    int disable = 0;
    {
        dnResLoader resources;
        BeginWaitCursor();
        EnableControls(disable);
    }
    CString path, configuration;
    long option = 0;
    // A cancelled choice is not a way out: the empty path goes on to BrowsePart, which keeps the
    // previous document.
    if (iGetFileName(path, configuration, option) && g_pBOMApp)
        g_pBOMApp->SetHostFolder(path);
    CString& sidePath = reference ? m_RefPath : m_ModPath;
    sidePath = path;
    CComboBox* bomCombo = Combo(reference ? dnbom::kIdcRefBom : dnbom::kIdcModBom);
    const dnError_e result = reference ? BrowsePart1(sidePath, configuration, option, bomCombo, true)
                                       : BrowsePart2(sidePath, configuration, option, bomCombo, true);
    if (result == dnErrNone) {
        // Both boxes get the new document, since it can be chosen on either side.
        for (int id : {dnbom::kIdcRefDoc, dnbom::kIdcModDoc}) {
            iPopulateComboBox(id);
            ResizeComboDropDown(id);
        }
        if (CComboBox* combo = Combo(reference ? dnbom::kIdcRefDoc : dnbom::kIdcModDoc))
            combo->SelectString(-1, reference ? m_RefDocText : m_ModDocText);
    } else {
        ShowError(result, dnSplitPath(path).GetFileTitle());
    }
    EndWaitCursor();
    int enable = 1;
    EnableControls(enable);
    // The file dialog and the opened document may have taken the focus, so the dialog is brought
    // back and the pressed button gets it again.
    SetFocus();
    ShowWindow(SW_SHOW);
    if (CWnd* button = GetDlgItem(reference ? dnbom::kIdcBrowseRef : dnbom::kIdcBrowseMod))
        button->SetFocus();
}

void CSelectionsDlg::OnSelchangeComboDoc1() {
    OnSelchangeComboDoc(true);
}

void CSelectionsDlg::OnSelchangeComboDoc2() {
    OnSelchangeComboDoc(false);
}

void CSelectionsDlg::OnSelchangeComboDoc(bool reference) {
    CComboBox* combo = Combo(reference ? dnbom::kIdcRefDoc : dnbom::kIdcModDoc);
    const int selected = combo ? combo->GetCurSel() : CB_ERR;
    // The item data is the wrapper stored by iPopulateComboBox. Without a selection the wrapper is
    // null, and the side becomes empty.
    auto* wrapper = selected == CB_ERR ? nullptr : static_cast<CKvModelDoc*>(combo->GetItemDataPtr(selected));
    dnbomDoc*& side = reference ? m_pRefDoc : m_pModDoc;
    side = dnbomDoc::Of(wrapper);
    // Results on display belong to the earlier pair of documents, so they go before anything else
    // can return early.
    ClearResultViews();
    CComboBox* bomCombo = Combo(reference ? dnbom::kIdcRefBom : dnbom::kIdcModBom);
    CleanBOMList(bomCombo);
    if (!side)
        return;
    side->Block();
    (reference ? m_RefDocText : m_ModDocText) = side->GetDoc()->GetTitle();
    if (dnSplitPath(side->GetDoc()->GetPathName()).GetExtension().CompareNoCase(L".kvlprt") == 0)
        return;
    // The side stays set although its BOM list remains empty; RunBOMDiff refuses the same pair
    // again.
    if (side == (reference ? m_pModDoc : m_pRefDoc)) {
        ShowError(dnErrSameDocument);
        return;
    }
    // The document is already stored in the side, hence the null: SelChangeDoc only has to list
    // its BOMs.
    SelChangeDoc(bomCombo, reference, true, nullptr);
}

void CSelectionsDlg::OnEditchangeComboDoc1() {
    // Typed text no longer stands for the document chosen from the list. Until one is chosen
    // again, RunBOMDiff answers dnErrNoDocument.
    m_pRefDoc = nullptr;
}

void CSelectionsDlg::OnEditchangeComboDoc2() {
    m_pModDoc = nullptr;
}

dnbomDoc* CSelectionsDlg::FindListedDoc(CKvModelDoc* doc) const {
    if (!doc)
        return nullptr;
    // Matched by path and not by pointer, so the caller's wrapper need not be the listed one. The
    // comparison is exact, case included.
    const CString path = doc->GetPathName();
    for (POSITION at = m_DocList.GetHeadPosition(); at;) {
        auto* listed = static_cast<CKvModelDoc*>(m_DocList.GetNext(at));
        if (listed->GetPathName() == path)
            return dnbomDoc::Of(listed);
    }
    return nullptr;
}

dnError_e CSelectionsDlg::SelChangeDoc(CComboBox* bomCombo, bool reference, bool showMessages,
                                       CKvModelDoc* doc) {
    if (!dnbomStartedApp())
        return dnErrNotInitialised;
    dnbomDoc*& side = reference ? m_pRefDoc : m_pModDoc;
    // A caller may name the document, which then has to be in the open list and not be a part;
    // with null the side's current document is used.
    if (doc) {
        if (doc->GetType() == kv::host::doc_type::kPart)
            return dnErrNoDocument;
        dnbomDoc* listed = FindListedDoc(doc);
        // Emptied before the lookup result is tested, so a document that is not listed leaves no
        // BOMs of the old one in the box.
        CleanBOMList(bomCombo);
        if (!listed)
            return dnErrNoBom;
        side = listed;
        (reference ? m_RefDocText : m_ModDocText) = listed->GetDoc()->GetTitle();
        if (CComboBox* combo = Combo(reference ? dnbom::kIdcRefDoc : dnbom::kIdcModDoc))
            combo->SelectString(-1, listed->GetDoc()->GetTitle());
    }
    if (!side)
        return dnErrNoBom;
    if (GetBOMFeatureCount(side) > 0) {
        ListBOMs(reference, bomCombo);
        return dnErrNone;
    }
    // A silent caller gets the message only on request, but the code dnErrNoBom in either case.
    if (!m_bSilent || showMessages) {
        dnResLoader resources;
        Message(ResIDtoStr(dnbom::kIdsNoBom));
    }
    CleanBOMList(bomCombo);
    side->Block();
    return dnErrNoBom;
}

void CSelectionsDlg::OnSelchangeComboReference() {
    ClearResultViews();
    CComboBox* combo = Combo(dnbom::kIdcRefBom);
    CString name;
    if (combo && combo->GetCurSel() != CB_ERR)
        combo->GetLBText(combo->GetCurSel(), name);
    SelChangeBOM(name, true, nullptr, false, nullptr);
}

void CSelectionsDlg::OnSelchangeComboToBeCompared() {
    ClearResultViews();
    CComboBox* combo = Combo(dnbom::kIdcModBom);
    CString name;
    if (combo && combo->GetCurSel() != CB_ERR)
        combo->GetLBText(combo->GetCurSel(), name);
    SelChangeBOM(name, false, nullptr, false, nullptr);
}

// Picks a side's BOM by name, ignoring case; the first match wins. The fourth parameter is not
// used.
dnError_e CSelectionsDlg::SelChangeBOM(CString name, bool reference, CComboBox* criteriaCombo, bool,
                                       CKvModelDoc* doc) {
    if (!dnbomStartedApp())
        return dnErrNotInitialised;
    dnbomDoc*& side = reference ? m_pRefDoc : m_pModDoc;
    if (doc) {
        dnbomDoc* listed = FindListedDoc(doc);
        if (!listed)
            return dnErrNoBom;
        side = listed;
    }
    if (!side)
        return dnErrNoBom;
    const auto& features = reference ? m_pRefBOMFeatures : m_pModBOMFeatures;
    const CStringArray& viewNames = reference ? m_RefBOMViewNames : m_ModBOMViewNames;
    IBomFeature*& chosen = reference ? m_pRefBOMFeat : m_pModBOMFeat;
    CString& viewName = reference ? m_RefViewName : m_ModViewName;
    // The document may have gained or lost BOMs since they were listed. With three there now and
    // two stored, only the two are looked at, so no index runs past the vector.
    const int count = std::min(GetBOMFeatureCount(side), int(features.size()));
    if (count > 0) {
        // Cleared first, so that an unknown name leaves no BOM chosen. That is no error here;
        // RunBOMDiff reports it later as a missing BOM.
        chosen = nullptr;
        for (int i = 0; i < count; ++i) {
            if (BomName(features[size_t(i)]).CompareNoCase(name) != 0)
                continue;
            chosen = features[size_t(i)];
            // Only BOMs in drawings sit in a view; for other documents the name stays empty, and
            // RunSilent then has no view to activate.
            viewName = side->GetDoc()->GetType() == kv::host::doc_type::kDrawing && i < viewNames.GetSize()
                           ? viewNames[i]
                           : CString();
            break;
        }
    }
    if (!chosen || side->GetDoc()->GetType() != 3)
        viewName.Empty();
    if (!m_pRefBOMFeat)
        return dnErrNone;
    // The criteria can only be offered once both BOMs are known, whichever was chosen last.
    if (m_pModBOMFeat && criteriaCombo)
        FillComboCriteriaForFailedRows(m_pRefBOMFeat, m_pModBOMFeat, criteriaCombo);
    return dnErrNone;
}

// ---- comparing ------------------------------------------------------------------------------

dnError_e CSelectionsDlg::RunBOMDiff(const CString& criteria) {
    if (!dnbomStartedApp())
        return dnErrNotInitialised;
    // The order of the tests decides which answer is given when several things are missing: names
    // first, then documents, then BOMs. A typed name without a chosen document thus gives
    // dnErrNoDocument.
    if (m_RefDocText.IsEmpty() && m_ModDocText.IsEmpty())
        return dnErrNoDocuments;
    if (m_RefDocText.IsEmpty())
        return dnErrNoRefName;
    if (m_ModDocText.IsEmpty())
        return dnErrNoModName;
    if (!m_pRefDoc || !m_pModDoc)
        return dnErrNoDocument;
    if (m_pRefDoc == m_pModDoc)
        return dnErrSameDocument;
    if (m_pRefDoc->GetDoc()->HasActiveObject() || m_pModDoc->GetDoc()->HasActiveObject())
        return dnErrEditing;
    if (!m_pRefBOMFeat)
        return dnErrNoRefBom;
    if (!m_pModBOMFeat)
        return dnErrNoModBom;
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    // The comparison runs on unblocked documents; both are blocked again right after it.
    m_pRefDoc->Unblock();
    m_pModDoc->Unblock();
    UnBlockAllOpenDocuments();
    // All results are emptied before the new run, the failed rows through DoCleanUp, so that
    // entries of an earlier comparison cannot remain.
    m_MissingColumns.RemoveAll();
    m_ExtraColumns.RemoveAll();
    m_MissingRows.RemoveAll();
    m_ExtraRows.RemoveAll();
    DoCleanUp();
    CompareBOMFeatures(m_pRefBOMFeat, m_pModBOMFeat, criteria);
    m_pRefDoc->Block();
    m_pModDoc->Block();
    return dnErrNone;
}

void CSelectionsDlg::DoCleanUp() {
    m_FailedRows.clear();
}

dnError_e CSelectionsDlg::RunSilent(CString criteria) {
    if (!dnbomStartedApp())
        return dnErrNotInitialised;
    // The criteria are stored even if the comparison is refused afterwards.
    m_CriteriaForFailedRows = criteria;
    const dnError_e result = RunBOMDiff(criteria);
    if (result != dnErrNone)
        return result;
    CdnCompBOMsApp* app = g_pBOMApp;
    dnResLoader resources;
    auto pane = std::make_unique<CBOMResultDlg>(criteria, app->GetParentWnd());
    // The application takes ownership before the window is created. The plain pointer is kept for
    // the Create call, because `pane` is empty after the move.
    CBOMResultDlg* shown = pane.get();
    app->SetResultDlg(std::move(pane));
    shown->Create(dnbom::kIddResult, app->GetParentWnd());
    const std::pair<dnbomDoc*, CString> sides[] = {{m_pRefDoc, m_RefViewName}, {m_pModDoc, m_ModViewName}};
    for (const auto& [doc, viewName] : sides) {
        // Only a BOM in a drawing has a view name, so other documents are skipped here.
        if (viewName.IsEmpty())
            continue;
        auto drawing = Query<IDrawingDoc>(doc->GetDoc()->GetModelDoc(), IID_IDrawingDoc);
        if (!drawing)
            continue;
        VARIANT_BOOL done = 0;
        drawing->ActivateView(_bstr_t(viewName), &done);
    }
    return dnErrNone;
}

// ---- the dialog -----------------------------------------------------------------------------

void CSelectionsDlg::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_CBString(dx, dnbom::kIdcRefDoc, m_RefDocText);
    DDX_CBString(dx, dnbom::kIdcModDoc, m_ModDocText);
}

BOOL CSelectionsDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    if (CListCtrl* list = List())
        list->SetRedraw(TRUE);
    m_DocList.RemoveAll();
    if (g_pBOMApp)
        g_pBOMApp->GetDocList(m_DocList);
    for (int id : {dnbom::kIdcRefDoc, dnbom::kIdcModDoc}) {
        iPopulateComboBox(id);
        ResizeComboDropDown(id);
    }
    BlockAllOpenDocuments();
    // The first window size is the full extent of the contents; OnSize and ScrollBy measure
    // against it.
    GetWindowRect(&m_rcInitial);
    return TRUE;
}

void CSelectionsDlg::ClearResultViews() {
    if (CTreeCtrl* tree = Tree()) {
        tree->DeleteAllItems();
        tree->RedrawWindow();
    }
    if (CListCtrl* list = List()) {
        list->DeleteAllItems();
        // Column 0 is deleted until the call fails, since the others move up into its place.
        while (list->DeleteColumn(0)) {
        }
        list->RedrawWindow();
    }
}

void CSelectionsDlg::OnOK() {
    // The base class is not called, because the dialog stays open to show its results. Reading the
    // fields first puts the typed names where RunBOMDiff tests them.
    if (!UpdateData(TRUE))
        return;
    const dnError_e result = RunBOMDiff(CString());
    if (result != dnErrNone) {
        ShowError(result);
        return;
    }
    CTreeCtrl* tree = Tree();
    if (!tree)
        return;
    // A repeated run replaces the old nodes. The new handles are stored, as ShowResultList
    // recognises a node by them.
    tree->DeleteAllItems();
    m_hRootItem = tree->InsertItem(L"BOM Compare");
    m_hMissingColumnsItem = tree->InsertItem(L"Missing Columns", m_hRootItem);
    m_hExtraColumnsItem = tree->InsertItem(L"Extra Columns", m_hRootItem);
    m_hMissingRowsItem = tree->InsertItem(L"Missing Rows", m_hRootItem);
    m_hExtraRowsItem = tree->InsertItem(L"Extra Rows", m_hRootItem);
    m_hFailedRowsItem = tree->InsertItem(L"Failed Rows (On the basis of \"Part No\")", m_hRootItem);
}

void CSelectionsDlg::OnSelectionChangedTreeControl(NMHDR*, LRESULT* result) {
    CTreeCtrl* tree = Tree();
    if (tree)
        ShowResultList(tree->GetSelectedItem());
    *result = 0;
}

void CSelectionsDlg::ShowResultList(HTREEITEM item) {
    CListCtrl* list = List();
    if (!list || !item)
        return;
    while (list->DeleteColumn(0)) {
    }
    CRect client;
    list->GetClientRect(&client);
    const int quarter = client.Width() / 4;
    const struct {
        HTREEITEM node;
        const wchar_t* title;
        const CStringArray* entries;
    } lists[] = {{m_hMissingColumnsItem, L"Missing Column", &m_MissingColumns},
                 {m_hExtraColumnsItem, L"Extra Column", &m_ExtraColumns},
                 {m_hMissingRowsItem, L"Missing Rows", &m_MissingRows},
                 {m_hExtraRowsItem, L"Extra Rows", &m_ExtraRows}};
    for (const auto& one : lists) {
        if (item != one.node)
            continue;
        list->DeleteAllItems();
        list->InsertColumn(0, one.title, LVCFMT_LEFT, 2 * quarter);
        for (int i = 0; i < one.entries->GetSize(); ++i)
            list->InsertItem(i, (*one.entries)[i]);
        list->RedrawWindow();
        return;
    }
    // The root node ends here, with the columns already gone.
    if (item != m_hFailedRowsItem)
        return;
    list->DeleteAllItems();
    int column = 0;
    // Four quarter-width columns in the order of a record's fields, where record[0] becomes the
    // item and the other three its subitems.
    for (const wchar_t* title : {L"Part No", L"Column Name", L"BOM 1 Value", L"BOM 2 Value"})
        list->InsertColumn(column++, title, LVCFMT_LEFT, quarter);
    int row = 0;
    for (const dnbomFailedRow& record : m_FailedRows) {
        list->InsertItem(row, record[0]);
        for (int sub = 1; sub < 4; ++sub)
            list->SetItemText(row, sub, record[size_t(sub)]);
        ++row;
    }
}

void CSelectionsDlg::OnCancel() {
    // The documents are released before the parent is told, since the end of the run may take them
    // and this dialog away.
    if (m_pRefDoc)
        m_pRefDoc->Unblock();
    if (m_pModDoc)
        m_pModDoc->Unblock();
    UnBlockAllOpenDocuments();
    DoCleanUp();
    // The dialog was made with Create, so this does not destroy its window; the control does that
    // in DestroySelections.
    EndDialog(IDCANCEL);
    // The control ends the run on this command and may delete this dialog: nothing after it.
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_COMMAND, MAKEWPARAM(dnbom::kCmdSelectionsDone, 2), 0);
}

LRESULT CSelectionsDlg::OnCtlColor(WPARAM wParam, LPARAM) {
    return BackgroundBrush(wParam, m_background);
}

// ---- scrolling ------------------------------------------------------------------------------

void CSelectionsDlg::OnSize(UINT type, int cx, int cy) {
    CDialog::OnSize(type, cx, cy);
    const int extents[2] = {m_rcInitial.Width(), m_rcInitial.Height()};
    const int sizes[2] = {cx, cy};
    // The window's own size decides: the bars themselves take client space, and a dialog back
    // at its first size must lose them.
    CRect window;
    GetWindowRect(&window);
    const int windowSizes[2] = {window.Width(), window.Height()};
    int* positions[2] = {&m_nHScrollPos, &m_nVScrollPos};
    for (int axis = 0; axis < 2; ++axis) {
        // A bar is needed only if the window is smaller than at first. With 400 pixels then and
        // 300 now the range is 0 to 400; at 400 or more the maximum is 0, and Windows removes the
        // bar.
        const int maximum = windowSizes[axis] < extents[axis] ? extents[axis] : 0;
        *positions[axis] = std::min(*positions[axis], maximum);
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        info.nMin = 0;
        info.nMax = maximum;
        // The page is the client size. For a range of 400 and a page of 290, Windows lets the
        // thumb go up to 400 - 290 + 1 = 111.
        info.nPage = UINT(sizes[axis]);
        info.nPos = *positions[axis];
        SetScrollInfo(axis == 0 ? SB_HORZ : SB_VERT, &info, TRUE);
    }
    // Tracking to position 0 gives a delta of minus the current position, so the contents return
    // to their left edge.
    OnHScroll(SB_THUMBTRACK, 0, nullptr);
}

void CSelectionsDlg::ScrollBy(int bar, int delta) {
    int& position = bar == SB_HORZ ? m_nHScrollPos : m_nVScrollPos;
    const int extent = bar == SB_HORZ ? m_rcInitial.Width() : m_rcInitial.Height();
    // Cuts the step to what is left: at position 395 of 400 a delta of 10 becomes 5, and at 400 it
    // becomes 0, which ends the method without repainting.
    delta = std::clamp(position + delta, 0, std::max(extent, 0)) - position;
    if (delta == 0)
        return;
    // The stored position and the contents must move by the same amount, or they drift apart. The
    // contents move against the scroll direction, hence the minus signs.
    position += delta;
    if (bar == SB_HORZ)
        ScrollWindow(-delta, 0);
    else
        ScrollWindow(0, -delta);
    SetScrollPos(bar, position, TRUE);
    UpdateWindow();
}

void CSelectionsDlg::OnHScroll(UINT code, UINT position, CScrollBar* bar) {
    // Codes that are not handled, such as the end of a scroll, keep a delta of 0 and move nothing.
    int delta = 0;
    if (code == SB_LINELEFT || code == SB_PAGELEFT)
        delta = -kScrollStep;
    else if (code == SB_LINERIGHT || code == SB_PAGERIGHT)
        delta = kScrollStep;
    else if (code == SB_THUMBTRACK)
        delta = int(position) - m_nHScrollPos;
    ScrollBy(SB_HORZ, delta);
    CDialog::OnHScroll(code, position, bar);
}

void CSelectionsDlg::OnVScroll(UINT code, UINT position, CScrollBar* bar) {
    // Same steps as OnHScroll on the vertical position, with its own offset and bar.
    int delta = 0;
    if (code == SB_LINEUP || code == SB_PAGEUP)
        delta = -kScrollStep;
    else if (code == SB_LINEDOWN || code == SB_PAGEDOWN)
        delta = kScrollStep;
    else if (code == SB_THUMBTRACK)
        delta = int(position) - m_nVScrollPos;
    ScrollBy(SB_VERT, delta);
    CDialog::OnVScroll(code, position, bar);
}
