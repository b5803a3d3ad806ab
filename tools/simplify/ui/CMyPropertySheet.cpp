#include "tools/simplify/ui/CMyPropertySheet.h"

#include "framework/app/CKvResourceLocator.h"
#include "framework/app/dnContextHelp.h"
#include "framework/app/dnResLoader.h"
#include "framework/controls/CAlphaToolBar.h"
#include "framework/docs/CKvModelDoc.h"
#include "host/api/IFeature.h"
#include "host/api/IModelDoc.h"
#include "platform/com/ComError.h"
#include "platform/com/ComPtr.h"
#include "platform/mfc/window/Hooks.h"
#include "tools/simplify/handlers/dnFeatureList.h"
#include "tools/simplify/handlers/dnFeatureRegistry.h"
#include "tools/simplify/handlers/dnfrsPartDoc.h"
#include "tools/simplify/handlers/dnfrsRunState.h"
#include "tools/simplify/shell/dnfrsApp.h"
#include "tools/simplify/shell/dnfrsDefs.h"
#include "tools/simplify/shell/dnfrsKvAssemblyDoc.h"
#include "tools/simplify/shell/dnfrsSettings.h"
#include "tools/simplify/ui/CFindPage.h"
#include "tools/simplify/ui/CSimplifyPage.h"
#include "tools/simplify/ui/MyTreeCtrl.h"

#include <vector>

CMyPropertySheet* g_pFRSSheet = nullptr;

namespace {

constexpr UINT kIdsNoKind = 103;
constexpr UINT kIdsSheetNoPart = 2706;
constexpr UINT kIdsImportedBody = 2707;
constexpr UINT kIdsOtherDocument = 2708;
constexpr UINT kIdsHelpFile = 2679;
constexpr UINT kCmdClose = 8;
constexpr UINT kCmdHelp = 9;
constexpr UINT kToolBar = 458;
/// The result tree's images: 16 by 16 pixels, from these bitmaps in this order.
constexpr UINT kTreeBitmaps[] = {488, 485, 486, 487};
constexpr int kTreeImageSize = 16;
/// The colour the tree's list leaves out of its images.
constexpr COLORREF kTreeMaskColour = 0;
/// The tree's normal image list (not its state images).
constexpr WPARAM kTreeNormalImages = 0;

/// The busy guard's owner and nesting count.
CMyPropertySheet* g_busyOwner = nullptr;
int g_busyCount = 0;

dnkvAdminInterface* Admin() {
    return g_pFRSApp ? g_pFRSApp->GetAdminInterface() : nullptr;
}

IKelvane* Host() {
    return g_pFRSApp ? g_pFRSApp->GetHostApp() : nullptr;
}

} // namespace

BEGIN_MESSAGE_MAP(CMyPropertySheet, CResizeDialog)
ON_WM_DESTROY()
ON_WM_SIZE()
END_MESSAGE_MAP()

CMyPropertySheet::CMyPropertySheet(CWnd* parent)
    : CResizeDialog(kTemplate, parent, 193), m_tree(std::make_unique<MyTreeCtrl>()),
      m_progress(std::make_unique<CProgressCtrl>()) {
    if (dnkvAdminInterface* admin = Admin())
        admin->SetToolRunning(kFrsToolId);
}

CMyPropertySheet::~CMyPropertySheet() {
    RemoveEscapeHook();
    m_partDoc = nullptr;
    dnfrsRunState& run = dnfrsRun();
    run.resultTree = nullptr;
    run.statusText = nullptr;
    run.progressBar = nullptr;
    run.window = nullptr;
    run.hasPage = false;
    // A stop asked for by the closing window must not end the next run of the automation.
    run.stopRequested = false;
    run.runStopped = false;
    if (m_findPage && m_findPage->GetSafeHwnd())
        m_findPage->DestroyWindow();
    if (m_simplifyPage && m_simplifyPage->GetSafeHwnd())
        m_simplifyPage->DestroyWindow();
    if (g_busyOwner == this) {
        g_busyOwner = nullptr;
        g_busyCount = 0;
    }
    if (g_pFRSSheet == this)
        g_pFRSSheet = nullptr;
    if (dnkvAdminInterface* admin = Admin())
        admin->ReSetToolRunning(kFrsToolId);
}

CFindPage* CMyPropertySheet::GetFindPage() const {
    return m_findPage && m_findPage->GetSafeHwnd() ? m_findPage.get() : nullptr;
}

CSimplifyPage* CMyPropertySheet::GetSimplifyPage() const {
    return m_simplifyPage && m_simplifyPage->GetSafeHwnd() ? m_simplifyPage.get() : nullptr;
}

CKvModelDoc* CMyPropertySheet::GetWindowDoc() const {
    if (m_assemblyMode)
        return m_assemblyDoc;
    return m_partDoc;
}

dnFeatureList* CMyPropertySheet::GetCurrentHandler() const {
    if (m_assemblyMode)
        return m_assemblyDoc ? m_assemblyDoc->GetCurrentHandler() : nullptr;
    return m_partDoc ? m_partDoc->GetCurrentHandler() : nullptr;
}

void CMyPropertySheet::SetModeAndDocument(unsigned mode, bool assembly) {
    m_assemblyMode = assembly;
    m_mode = static_cast<int>(mode);
    m_partDoc = nullptr;
    dnfrsApp* app = g_pFRSApp;
    if (!app || (mode <= 2 && assembly))
        return;
    CKvModelDoc* doc = app->SetCurrentDocToActive();
    if (mode == 3 && assembly)
        m_assemblyDoc = dynamic_cast<dnfrsKvAssemblyDoc*>(doc);
    else
        m_partDoc = dynamic_cast<dnfrsPartDoc*>(doc);
}

BOOL CMyPropertySheet::OnInitDialog() {
    if (!m_hook)
        m_hook = ::SetWindowsHookEx(WH_KEYBOARD, EscapeKeyHookProc, nullptr, ::GetCurrentThreadId());
    if (dnkvAdminInterface* admin = Admin())
        admin->ModifyBlock(kFrsToolId, Host());
    const BOOL result = CResizeDialog::OnInitDialog();
    if (dnfrsApp* app = g_pFRSApp)
        if (dnfrsSettings* settings = app->GetSettings()) {
            settings->GetIntValue(kFrsUnsuppressChildren, m_unsuppressChildren);
            settings->GetIntValue(kFrsCategoryToFind, m_categoryIndex);
            settings->GetIntValue(kFrsFeatureToFind, m_featureIndex);
        }
    dnfrsRunState& run = dnfrsRun();
    run.window = GetSafeHwnd();
    run.unsuppressOption = m_unsuppressChildren;
    {
        dnResLoader resources;
        if (m_mode == dnfrsModeSimplify) {
            m_simplifyPage = std::make_unique<CSimplifyPage>(this);
            m_simplifyPage->Create(kSimplifyPageTemplate, this);
            m_simplifyPage->ModifyStyleEx(WS_EX_DLGMODALFRAME, 0, 0);
        } else {
            m_findPage = std::make_unique<CFindPage>(this);
            m_findPage->Create(kFindPageTemplate, this);
            m_findPage->ModifyStyleEx(WS_EX_DLGMODALFRAME, 0, 0);
        }
    }
    BuildTreeImages();
    if (!m_progress->GetSafeHwnd())
        m_progress->Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, kOwnProgressId);
    m_progress->SetRange(0, 100);
    m_progress->SetPos(0);
    run.resultTree = m_tree->GetSafeHwnd() ? m_tree.get() : nullptr;
    run.statusText = m_statusText.GetSafeHwnd() ? &m_statusText : nullptr;
    run.progressBar = m_progress.get();
    PlaceActivePage();
    if (CWnd* page = m_findPage ? static_cast<CWnd*>(m_findPage.get()) : m_simplifyPage.get()) {
        page->ShowWindow(SW_SHOW);
        page->EnableWindow(TRUE);
    }
    if (m_statusText.GetSafeHwnd())
        m_statusText.ShowWindow(SW_HIDE);
    if (m_progress->GetSafeHwnd())
        m_progress->ShowWindow(SW_HIDE);
    // The toolbar carries the window's close and help commands.
    m_toolbar = std::make_unique<CAlphaToolBar>();
    bool toolbar =
        m_toolbar->CreateEx(this, TBSTYLE_FLAT | TBSTYLE_TRANSPARENT,
                            WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS | CBRS_FLYBY) != FALSE;
    if (toolbar) {
        dnResLoader resources;
        toolbar = m_toolbar->LoadAlphaToolBar(kToolBar) != 0;
    }
    if (!toolbar) {
        m_toolbar.reset();
        return -1;
    }
    CRect client;
    GetClientRect(&client);
    OnSize(SIZE_RESTORED, client.Width(), client.Height());
    return result;
}

namespace {

/// Image `index` of `list` as a bitmap of its own, its masked pixels in the mask colour; null
/// when no bitmap can be made.
HBITMAP ImageBitmap(HIMAGELIST list, int index) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = kTreeImageSize;
    info.bmiHeader.biHeight = -kTreeImageSize; // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    std::vector<DWORD> bits(std::size_t(kTreeImageSize) * kTreeImageSize, kTreeMaskColour);
    for (int y = 0; y < kTreeImageSize; ++y)
        for (int x = 0; x < kTreeImageSize; ++x) {
            kv::ctl::ImagePixel pixel;
            if (kv::ctl::GetImagePixel(list, index, x, y, pixel) && !pixel.transparent)
                bits[std::size_t(y) * kTreeImageSize + x] = DWORD(GetRValue(pixel.colour)) << 16 |
                                                            DWORD(GetGValue(pixel.colour)) << 8 |
                                                            GetBValue(pixel.colour);
        }
    HBITMAP image = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, nullptr, nullptr, 0);
    if (!image)
        return nullptr;
    HDC screen = GetDC(nullptr);
    const bool copied = SetDIBits(screen, image, 0, kTreeImageSize, bits.data(), &info, DIB_RGB_COLORS) > 0;
    ReleaseDC(nullptr, screen);
    if (!copied) {
        DeleteObject(image);
        return nullptr;
    }
    return image;
}

} // namespace

void CMyPropertySheet::BuildTreeImages() {
    if (!m_tree->GetSafeHwnd())
        return;
    // Every image comes twice, in colour and in grey: a row shows the grey one, the odd image
    // number, for a suppressed feature.
    CAlphaImageList source;
    if (!source.Create(kTreeImageSize, kTreeImageSize, 0))
        return;
    for (UINT id : kTreeBitmaps)
        if (!source.AddBitmap(id))
            return;
    const HIMAGELIST colour = source.GetList(CAlphaImageList::Normal);
    const HIMAGELIST grey = source.GetList(CAlphaImageList::Disabled);
    const int count = ImageList_GetImageCount(colour);
    m_treeImages.DeleteImageList();
    if (!m_treeImages.Create(kTreeImageSize, kTreeImageSize, ILC_COLOR32 | ILC_MASK, 2 * count, 0))
        return;
    for (int i = 0; i < count; ++i)
        for (HIMAGELIST list : {colour, grey}) {
            HBITMAP image = ImageBitmap(list, i);
            const bool added = image && ImageList_AddMasked(m_treeImages, image, kTreeMaskColour) >= 0;
            if (image)
                DeleteObject(image);
            // A picture missing would give every later row another's: better none at all.
            if (!added) {
                m_treeImages.DeleteImageList();
                return;
            }
        }
    m_tree->SendMessage(TVM_SETIMAGELIST, kTreeNormalImages,
                        reinterpret_cast<LPARAM>(m_treeImages.GetSafeHandle()));
    m_tree->SetItemHeight(static_cast<SHORT>(m_tree->GetItemHeight() + 2));
}

void CMyPropertySheet::OnSize(UINT type, int cx, int cy) {
    CResizeDialog::OnSize(type, cx, cy);
    if (m_toolbar && m_toolbar->GetSafeHwnd()) {
        m_toolbar->ModifyStyleEx(0x202, 0x40, 0);
        SIZE size{0, 0};
        m_toolbar->SendMessage(TB_GETMAXSIZE, 0, reinterpret_cast<LPARAM>(&size));
        m_toolbar->MoveWindow(cx - size.cx, 0, size.cx, size.cy, TRUE);
    }
    PlaceActivePage();
    if (CFindPage* page = GetFindPage())
        if (const kv::ComPtr<IFeature> pending = page->TakePendingFeature())
            page->PickReference(pending.Get());
}

void CMyPropertySheet::PlaceActivePage() {
    CWnd* page = m_findPage && m_findPage->GetSafeHwnd()           ? static_cast<CWnd*>(m_findPage.get())
                 : m_simplifyPage && m_simplifyPage->GetSafeHwnd() ? m_simplifyPage.get()
                                                                   : nullptr;
    if (!page || !GetSafeHwnd())
        return;
    CRect client;
    GetClientRect(&client);
    int top = 0;
    if (m_toolbar && m_toolbar->GetSafeHwnd()) {
        CRect bar;
        m_toolbar->GetWindowRect(&bar);
        ScreenToClient(&bar);
        top = bar.bottom;
    }
    const int height = client.bottom - top - 5;
    page->MoveWindow(client.left, top + 5, client.Width(), height > 0 ? height : 0, TRUE);
}

CString CMyPropertySheet::BuildUsageRecord(int mode, const CString& category, const CString& feature) {
    static const wchar_t* const kCommands[] = {L"CMD:FindFeat", L"CMD:ModifyFeat", L"CMD:SuppressFeat",
                                               L"CMD:SimplifyFeat"};
    if (mode < 0 || mode > 3)
        mode = 0;
    CString record = kCommands[mode];
    record += L" OPTION:Category=" + category;
    if (mode != dnfrsModeSimplify)
        record += L" OPTION:Feature=" + feature;
    return record;
}

void CMyPropertySheet::RunCurrentMode() {
    dnfrsBusyScope busy;
    dnfrsRunState& run = dnfrsRun();
    run.stopRequested = false;
    run.runStopped = false;
    if (m_mode == dnfrsModeSimplify) {
        m_runIsSimplify = true;
        CSimplifyPage* page = GetSimplifyPage();
        const CString kinds = page ? page->GetKindText() : CString();
        if (kinds.IsEmpty()) {
            AfxMessageBox(dnfrsText(kIdsNoKind), MB_OK);
            return;
        }
        m_categoryText = kinds;
        page->PublishChoices();
    } else {
        m_runIsSimplify = false;
    }
    if (dnfrsApp* app = g_pFRSApp)
        app->SendUsageRecord(BuildUsageRecord(m_mode, m_categoryText, m_featureText));
    if (m_assemblyMode)
        RunOnAssembly();
    else
        RunOnPart();
    if (g_pFRSSheet != this)
        return;
    if (m_mode == dnfrsModeSimplify)
        if (CSimplifyPage* page = GetSimplifyPage())
            if (CWnd* all = page->GetDlgItem(CSimplifyPage::kIdAllFound)) {
                dnFeatureList* handler = GetCurrentHandler();
                all->EnableWindow(handler && handler->Found().GetSize() > 0);
            }
}

void CMyPropertySheet::RunOnPart() {
    if (CFindPage* page = GetFindPage())
        page->SetReplaceValuesSet(false);
    dnfrsApp* app = g_pFRSApp;
    CKvModelDoc* work = app ? app->GetWorkDoc() : nullptr;
    if (!work) {
        AfxMessageBox(dnfrsText(kIdsSheetNoPart), MB_OK | MB_ICONWARNING);
        return;
    }
    if (IModelDoc2* model = work->GetModelDoc2()) {
        kv::ComPtr<IFeature> feature;
        model->FirstFeature(feature.GetAddressOf());
        while (feature) {
            _bstr_t type;
            feature->GetTypeName(type.GetAddress());
            const CString name = !type ? CString() : CString(static_cast<const wchar_t*>(type));
            if (name == L"Imported" || name == L"BaseBody") {
                AfxMessageBox(dnfrsText(kIdsImportedBody), MB_OK | MB_ICONWARNING);
                break;
            }
            kv::ComPtr<IFeature> next;
            feature->GetNextFeature(next.GetAddressOf());
            feature = next;
        }
    }
    if (app->GetCurrentDoc() != GetWindowDoc()) {
        if (AfxMessageBox(dnfrsText(kIdsOtherDocument), MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
            return;
        m_partDoc = dynamic_cast<dnfrsPartDoc*>(work);
        if (m_partDoc) {
            dnFeatureList* current = m_partDoc->GetCurrentHandler();
            GetFeatureListByName(m_featureText, m_partDoc->GetHandlers(), &current);
            m_partDoc->SetCurrentHandler(current);
            dnfrsRun().partDoc = m_partDoc;
        }
    }
    if (!m_partDoc)
        return;
    dnFeatureList* handler = m_partDoc->GetCurrentHandler();
    m_tree->ResetResultTree();
    if (handler) {
        handler->ClearSelection();
        handler->ClearFound();
        handler->ClearCandidates();
    }
    m_runButton.EnableWindow(FALSE);
    m_stopButton.EnableWindow(TRUE);
    CFindPage* findPage = GetFindPage();
    if (findPage)
        findPage->EnableSearchControls(false);
    CSimplifyPage* simplifyPage = GetSimplifyPage();
    if (simplifyPage)
        simplifyPage->EnableCriteria(false);
    if (m_statusText.GetSafeHwnd())
        m_statusText.ShowWindow(SW_SHOW);
    if (m_progress->GetSafeHwnd() && simplifyPage)
        m_progress->ShowWindow(SW_SHOW);
    m_tree->EnableWindow(FALSE);
    m_running = true;
    if (handler) {
        if (m_mode == dnfrsModeSimplify) {
            handler->RunAutoSimplify(0, 0, simplifyPage ? simplifyPage->GetSearchOption() : 0);
        } else if (findPage && !findPage->GetExact() && findPage->GetReference()) {
            _bstr_t name;
            findPage->GetReference()->get_Name(name.GetAddress());
            const CString reference = !name ? CString() : CString(static_cast<const wchar_t*>(name));
            double volume = 0;
            if (dnFeatureList::MeasureFeatureValue(reference, &volume))
                handler->FindFiltered(m_includeSuppressed != 0, m_includeUnsuppressed != 0, 1, reference,
                                      findPage->GetVolumeTolerance(), volume);
        } else {
            handler->Find(m_includeSuppressed != 0, m_includeUnsuppressed != 0);
        }
    }
    // The search pumps messages: the window may have been closed meanwhile.
    if (g_pFRSSheet != this)
        return;
    m_running = false;
    m_tree->EnableWindow(TRUE);
    m_runButton.EnableWindow(TRUE);
    m_stopButton.EnableWindow(FALSE);
    if (findPage) {
        findPage->EnableSearchControls(true);
        findPage->UpdateModifyButtons();
    }
    if (simplifyPage) {
        simplifyPage->EnableCriteria(true);
        simplifyPage->EnableConfigurationControls();
    }
    DisableModifyIfCandidates();
    Invalidate(TRUE);
    UpdateWindow();
}

void CMyPropertySheet::RunOnAssembly() {
    if (!m_assemblyDoc)
        return;
    CSimplifyPage* page = GetSimplifyPage();
    int option = 0;
    if (page) {
        page->UpdateData(TRUE);
        page->PublishChoices();
        option = page->GetSearchOption();
    }
    m_assemblyDoc->ClearResults();
    m_assemblyDoc->SetMateOption(page ? page->GetAssemblyOption() : 0);
    m_assemblyDoc->SetMethodChoice(option);
    dnfrsRunState& run = dnfrsRun();
    run.assembly = m_assemblyDoc;
    if (m_statusText.GetSafeHwnd())
        m_statusText.ShowWindow(SW_SHOW);
    if (m_progress->GetSafeHwnd())
        m_progress->ShowWindow(SW_SHOW);
    m_tree->EnableWindow(FALSE);
    m_running = true;
    m_tree->ResetResultTree();
    if (dnFeatureList* handler = m_assemblyDoc->GetCurrentHandler()) {
        handler->ClearSelection();
        handler->ClearFound();
        handler->ClearCandidates();
    }
    m_stopButton.EnableWindow(TRUE);
    m_runButton.EnableWindow(FALSE);
    if (page)
        page->EnableCriteria(false);
    if (m_assemblyDoc->HasContent()) {
        m_assemblyDoc->CollectCandidates();
        ReportSearchProgress(0);
        if (g_pFRSSheet != this)
            return;
        dnFeatureList* handler = m_assemblyDoc->GetCurrentHandler();
        if (handler && m_assemblyDoc->GetRecordCount() > 0) {
            if (m_assemblyDoc->GetMateOption())
                m_assemblyDoc->ExcludeMateReferencedFeatures();
            ReportSearchProgress(0);
            CStringArray& components = m_assemblyDoc->CandidateComponents();
            for (int i = 0; i < handler->Found().GetSize() && i < handler->Candidates().GetSize(); ++i) {
                const CString component = i < components.GetSize() ? components[i] : CString();
                handler->AddNamedCandidateRow(component, *handler->Candidates().ElementAt(i), i, kRowFound,
                                              option);
                ReportSearchProgress(6);
            }
        }
        ReportSearchProgress(7);
    }
    if (g_pFRSSheet != this)
        return;
    m_running = false;
    m_tree->EnableWindow(TRUE);
    if (page) {
        page->EnableConfigurationControls();
        page->EnableCriteria(true);
    }
    m_runButton.EnableWindow(TRUE);
    m_stopButton.EnableWindow(FALSE);
    DisableModifyIfCandidates();
    Invalidate(TRUE);
    UpdateWindow();
}

void CMyPropertySheet::DisableModifyIfCandidates() {
    dnFeatureList* handler = GetCurrentHandler();
    if (handler && handler->Candidates().GetSize() > 0)
        if (CFindPage* page = GetFindPage())
            if (CWnd* modify = page->GetDlgItem(CFindPage::kIdModify))
                modify->EnableWindow(FALSE);
}

void CMyPropertySheet::ResetResults() {
    m_tree->ResetResultTree();
    if (m_tree->GetSafeHwnd())
        m_tree->EnableWindow(FALSE);
    if (m_statusText.GetSafeHwnd())
        m_statusText.ShowWindow(SW_HIDE);
    if (m_progress->GetSafeHwnd())
        m_progress->ShowWindow(SW_HIDE);
    CFindPage* findPage = GetFindPage();
    if (!m_assemblyMode && findPage) {
        for (int id : {CFindPage::kIdApplySelected, CFindPage::kIdApplyAll, CFindPage::kIdUnsuppressChildren})
            if (CWnd* control = findPage->GetDlgItem(id))
                control->EnableWindow(FALSE);
        findPage->SetReplaceValuesSet(false);
    }
    if (CSimplifyPage* page = GetSimplifyPage()) {
        page->EnableCriteria(true);
        page->GetApplyButton().EnableWindow(FALSE);
    }
    dnfrsApp* app = g_pFRSApp;
    const bool windowsDoc = app && GetWindowDoc() && app->GetCurrentDoc() == GetWindowDoc();
    if (windowsDoc) {
        dnFeatureList* handler = GetCurrentHandler();
        if (handler)
            handler->ClearSelection();
        if (m_assemblyMode && m_assemblyDoc) {
            m_assemblyDoc->ClearResults();
        } else if (handler) {
            handler->ClearFound();
            handler->ClearCandidates();
        }
        if (findPage)
            findPage->EnableWindow(TRUE);
    }
    if (m_tree->GetSafeHwnd())
        m_tree->EnableWindow(TRUE);
    if (m_runButton.GetSafeHwnd())
        m_runButton.EnableWindow(TRUE);
    dnfrsRun().runStopped = false;
    if (!windowsDoc && app && (m_assemblyMode ? app->GetCurrentDoc() : app->GetWorkDoc()))
        AfxMessageBox(dnfrsText(kIdsSheetNoPart), MB_OK | MB_ICONWARNING);
}

void CMyPropertySheet::UpdateActionStates(int scope) {
    dnFeatureList* handler = GetCurrentHandler();
    if (CFindPage* page = GetFindPage()) {
        CWnd* modify = page->GetDlgItem(CFindPage::kIdModify);
        CWnd* apply = page->GetDlgItem(CFindPage::kIdApplySelected);
        const int selected = handler ? handler->Selected().GetSize() : 0;
        const int flagged = handler && selected ? handler->CountHostFlagged(1) : 0;
        const bool usable = selected > 0 && flagged < selected;
        if (modify)
            modify->EnableWindow(usable && !page->GetNoModify());
        if (apply)
            apply->EnableWindow(usable && page->GetReplaceValuesSet());
        if (selected > 0 && !usable)
            ReportSearchProgress(13);
    }
    if (CSimplifyPage* page = GetSimplifyPage()) {
        CButton& button = page->GetApplyButton();
        if (!m_runIsSimplify || !handler) {
            button.EnableWindow(FALSE);
            return;
        }
        if (scope == 2) {
            int suppressed = 0, unsuppressed = 0;
            handler->CountRowMarks(0, &suppressed, &unsuppressed);
            if (suppressed || unsuppressed) {
                const int action = suppressed == 0 ? 1 : unsuppressed == 0 ? 0 : -1;
                if (action >= 0) {
                    page->SetApplyAction(action);
                    button.SetWindowText(dnfrsText(action ? 3068 : 3069));
                    button.EnableWindow(TRUE);
                }
                return;
            }
        }
        const int action = MyTreeCtrl::MenuAction(handler);
        if (action >= 0) {
            page->SetApplyAction(action);
            button.SetWindowText(dnfrsText(action ? 3068 : 3069));
            button.EnableWindow(TRUE);
        } else {
            button.EnableWindow(page->GetAllFound() && m_tree->GetCount() > 1);
        }
    }
}

void CMyPropertySheet::EnterBusy() {
    if (!g_busyOwner)
        g_busyOwner = this;
    if (g_busyOwner != this)
        return;
    m_busy = true;
    ++g_busyCount;
}

void CMyPropertySheet::LeaveBusy() {
    if (g_busyOwner != this)
        return;
    if (--g_busyCount > 0)
        return;
    g_busyCount = 0;
    m_busy = false;
    g_busyOwner = nullptr;
    if (m_closePending && GetSafeHwnd())
        PostMessage(WM_CLOSE, 0, 0);
}

dnfrsBusyScope::dnfrsBusyScope() {
    if (g_pFRSSheet)
        g_pFRSSheet->EnterBusy();
}

void dnfrsBusyScope::CloseMainSheet() {
    if (m_left)
        return;
    m_left = true;
    if (g_busyOwner)
        g_busyOwner->LeaveBusy();
}

void CMyPropertySheet::OnStop() {
    if (m_stopButton.GetSafeHwnd())
        m_stopButton.EnableWindow(FALSE);
    dnfrsRunState& run = dnfrsRun();
    run.stopRequested = true;
    run.runStopped = true;
}

void CMyPropertySheet::SaveSettings() {
    dnfrsApp* app = g_pFRSApp;
    dnfrsSettings* settings = app ? app->GetSettings() : nullptr;
    if (!settings)
        return;
    settings->SetIntValue(kFrsCategoryToFind, m_categoryIndex);
    settings->SetIntValue(kFrsFeatureToFind, m_featureIndex);
    settings->SetIntValue(kFrsUnsuppressChildren, m_unsuppressChildren);
    if (CFindPage* page = GetFindPage())
        settings->SetDoubleValue(kFrsVolumeTolerance, page->GetVolumeTolerance());
}

void CMyPropertySheet::OnCloseCommand() {
    m_closePending = true;
    dnfrsRunState& run = dnfrsRun();
    run.stopRequested = true;
    run.runStopped = false;
    SaveSettings();
    if (m_assemblyMode && m_assemblyDoc)
        m_assemblyDoc->ClearResults();
    // Before the end command: the control may destroy this window while handling it.
    RemoveEscapeHook();
    if (m_busy)
        return; // the outermost busy guard posts WM_CLOSE again
    if (dnkvAdminInterface* admin = Admin())
        admin->ModifyUnBlock(kFrsToolId, Host());
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_COMMAND, kFrsCmdEndTool, 0);
}

void CMyPropertySheet::OnCancel() {
    if (GetSafeHwnd() && IsWindowVisible() && !m_busy)
        OnCloseCommand();
    else if (m_busy)
        m_closePending = true;
}

void CMyPropertySheet::RemoveEscapeHook() {
    if (m_hook)
        ::UnhookWindowsHookEx(m_hook);
    m_hook = nullptr;
}

LRESULT CALLBACK CMyPropertySheet::EscapeKeyHookProc(int code, WPARAM key, LPARAM flags) {
    CMyPropertySheet* sheet = g_pFRSSheet;
    const HHOOK self = sheet ? sheet->m_hook : nullptr;
    if (code != HC_ACTION || key != VK_ESCAPE || (HIWORD(flags) & (KF_UP | KF_MENUMODE | KF_DLGMODE)))
        return ::CallNextHookEx(self, code, key, flags);
    if (!sheet || !sheet->GetSafeHwnd() || !sheet->IsWindowVisible() || sheet->m_busy || ::GetCapture())
        return ::CallNextHookEx(self, code, key, flags);
    // Only while the host's main window is in front: Escape typed into another top-level window
    // (a message box, another tool's dialog) belongs to that window.
    HWND frame = nullptr;
    IKelvane* host = Host();
    if (!host || FAILED(host->GetMainWindowHandle(&frame)) || !frame || frame != ::GetForegroundWindow())
        return ::CallNextHookEx(self, code, key, flags);
    sheet->OnCancel(); // may end the tool and delete the window: touch nothing after it
    return 1;
}

void CMyPropertySheet::OnHelpCommand() {
    dnResLoader resources;
    const CString path = CKvResourceLocator(g_pFRSApp).GetLanguageFolder() + dnfrsText(kIdsHelpFile);
    GetHelpInstance()->ShowContextHelp(m_mode == dnfrsModeSimplify ? 1080 : 1017, path, 15);
}

BOOL CMyPropertySheet::OnHelpInfo(HELPINFO*) {
    OnHelpCommand();
    return TRUE;
}

BOOL CMyPropertySheet::OnCommand(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
    case kCmdClose:
        OnCloseCommand();
        return TRUE;
    case kCmdHelp:
        OnHelpCommand();
        return TRUE;
    default:
        return CResizeDialog::OnCommand(wParam, lParam);
    }
}

BOOL CMyPropertySheet::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    return CResizeDialog::OnNotify(wParam, lParam, result);
}

void CMyPropertySheet::OnDestroy() {
    dnfrsRunState& run = dnfrsRun();
    run.stopRequested = true;
    run.runStopped = false;
    dnfrsApp* app = g_pFRSApp;
    if (app && GetWindowDoc() && app->GetCurrentDoc() == GetWindowDoc())
        if (dnFeatureList* handler = GetCurrentHandler()) {
            handler->ClearMarks();
            handler->ClearFound();
            handler->ClearCandidates();
            handler->ClearSelection();
        }
    run.resultTree = nullptr;
    run.statusText = nullptr;
    run.window = nullptr;
    CResizeDialog::OnDestroy();
}

void CMyPropertySheet::PostNcDestroy() {
    CResizeDialog::PostNcDestroy();
    if (g_pFRSSheet == this)
        g_pFRSSheet = nullptr;
    delete this;
}
