#include "tools/shapeaudit/dngckApp.h"

#include "framework/app/dnResLoader.h"
#include "pageframework/dialogs/ResourceHandles.h"
#include "platform/com/ComError.h"
#include "tools/shapeaudit/dngckDefs.h"
#include "tools/shapeaudit/dngckKvDoc.h"
#include "tools/shapeaudit/dngckKvJournalManager.h"
#include "tools/shapeaudit/dngckSettings.h"

dngckApp* g_pGCKApp = nullptr;

bool dngckNoCheckEnabled(const dngckCheckOptions& options) {
    return !options.CheckSmallEdge && !options.CheckSmallFace && !options.CheckSliverFace &&
           !options.CheckKnifeEdge && !options.CheckKnifeVertex && !options.CheckDiscontEdge &&
           !options.CheckDiscontFace;
}

dngckApp::dngckApp() : m_checkOptions(std::make_unique<dngckCheckOptions>()) {
    m_checkOptions->ReservedDiscontEdge = -1.0;
    m_checkOptions->ReservedDiscontFace = -1.0;
}

dngckApp::~dngckApp() {
    if (g_pGCKApp == this)
        g_pGCKApp = nullptr;
    if (dnResLoader::GetApplication() == this)
        dnResLoader::SetApplication(nullptr);
}

CKvModelDoc* dngckApp::CreateNewDoc(IModelDoc* doc) const {
    return new dngckKvDoc(doc);
}

int dngckApp::SaveCheckOptions() {
    const dngckCheckOptions& options = *m_checkOptions;
    if (dngckNoCheckEnabled(options) || !m_settings)
        return 0;
    dngckKvSettings& key = *m_settings;
    const struct {
        const wchar_t* check;
        const wchar_t* param;
        int on;
        double value;
    } rows[] = {
        {L"CheckSmallEdge", L"ParamSmallEdge", options.CheckSmallEdge, options.ParamSmallEdge},
        {L"CheckSmallFace", L"ParamSmallFace", options.CheckSmallFace, options.ParamSmallFace},
        {L"CheckSliverFace", L"ParamSliverFace", options.CheckSliverFace, options.ParamSliverFace},
        {L"CheckKnifeEdge", L"ParamKnifeEdge", options.CheckKnifeEdge, options.ParamKnifeEdge},
        {L"CheckKnifeVertex", L"ParamKnifeVertex", options.CheckKnifeVertex, options.ParamKnifeVertex},
    };
    for (const auto& row : rows) {
        key.SetIntValue(row.check, row.on);
        if (row.on)
            key.SetDoubleValue(row.param, row.value);
    }
    key.SetIntValue(L"CheckDiscontFace", options.CheckDiscontFace);
    key.SetIntValue(L"CheckDiscontEdge", options.CheckDiscontEdge);
    key.SetIntValue(L"CheckInsignificantGeometry",
                    options.CheckSmallEdge || options.CheckSmallFace || options.CheckSliverFace ? 1 : 0);
    key.SetIntValue(L"CheckSharpAngles", options.CheckKnifeEdge || options.CheckKnifeVertex ? 1 : 0);
    key.SetIntValue(L"CheckDiscontinuousGeometry",
                    options.CheckDiscontEdge || options.CheckDiscontFace ? 1 : 0);
    return key.SaveValues();
}

CString dngckApp::GetHelpFilePath(UINT id) const {
    return ResourceFilePath(id);
}

dngckKvDoc* dngckApp::GetActivePartDoc() {
    return dynamic_cast<dngckKvDoc*>(GetActiveDoc());
}

void dngckApp::SaveAndDeleteSettings() {
    if (m_settings)
        m_settings->SaveValues();
    m_settings.reset();
}

dngckKvApp::dngckKvApp() = default;

dngckKvApp::~dngckKvApp() = default;

bool dngckKvApp::Init(IKelvane* host) {
    if (!CKvApp::Init(host))
        return false;
    dnResLoader::SetApplication(this);
    if (!LoadResourceLibrary())
        return false;
    m_settings = std::make_unique<dngckKvSettings>();
    m_settings->LoadValues();
    m_reportSettings = std::make_unique<dngckKvReportSettings>();
    m_reportSettings->LoadValues();
    AttachOpenDocs();
    {
        dnResLoader scope;
        m_views.SetupViewNamesMaps();
    }
    m_journal = std::make_unique<dngckKvJournalManager>(this);
    m_initialised = true;
    return true;
}

void dngckKvApp::Terminate() {
    SaveAndDeleteSettings();
    CKvApp::Terminate();
}

int dngckKvApp::OnAppDestroyNotify() {
    FreeResourceLibrary();
    SaveAndDeleteSettings();
    Terminate();
    return 1;
}

void dngckKvApp::PassTextToHost(const CString& text) {
    IKelvane* host = GetHostApp();
    if (!host)
        return;
    LONG first = 0, second = 0;
    host->PassText(_bstr_t(text.GetString()), 0, &first, &second);
}

CString dngckKvApp::GetLanguageFilePath(UINT id) const {
    CString text;
    {
        dnResLoader scope;
        if (!text.LoadString(id)) {
            text.LoadString(dngck::kIdsNoLanguageFile);
            return text;
        }
    }
    return ResourceFilePath(id);
}
