// The document wrapper of Compare Geometry: faces and bodies of the compared part, their colours,
// the document state a comparison changes, stored files and the part made from an assembly.
#include "tools/shapediff/CAddInDoc.h"

#include <vector>

#include "MIL/MilComList.h"
#include "framework/app/dnResLoader.h"
#include "framework/docs/dnUserToggleScope.h"
#include "framework/package/FolderPackage.h"
#include "frameworkbase/dnSplitPath.h"
#include "host/api/IAssemblyDoc.h"
#include "host/api/IBody.h"
#include "host/api/IComponent.h"
#include "host/api/IDocExtension.h"
#include "host/api/IFace.h"
#include "host/api/IFeature.h"
#include "host/api/IFeatureManager.h"
#include "host/api/IModelView.h"
#include "host/api/IPartDoc.h"
#include "host/api/PreferenceIds.h"
#include "platform/com/ArrayVariant.h"
#include "platform/com/ComError.h"
#include "platform/com/ComPtr.h"
#include "platform/win32/FileSystem.h"
#include "tools/shapediff/CAddInApp.h"
#include "tools/shapediff/CDiffSet.h"
#include "tools/shapediff/CGraphicsView.h"
#include "tools/shapediff/dngdfSettings.h"
#include "tools/shapediff/gdfFaceColor.h"

namespace {

/// An owned copy of `text` for one host call.
_bstr_t AsBstr(const CString& text) {
    return _bstr_t(text.GetString());
}

/// Toggles the comparison turns off in a compared document while it runs.
constexpr long kDisplayToggles[3] = {31, 32, 33};
constexpr UINT kIdsPartExtension = 17;
/// Lock modes of the host: 3 keeps the compared documents from being changed.
constexpr LONG kLockCompared = 3;

/// The part's bodies of `kind` (kv::host::kBodySolid or kBodySheet).
std::vector<kv::ComPtr<IBody2>> BodiesOf(IPartDoc* part, int kind) {
    std::vector<kv::ComPtr<IBody2>> bodies;
    if (!part)
        return bodies;
    _variant_t list;
    if (SUCCEEDED(part->GetBodies(kind, VARIANT_FALSE, list.GetAddress())))
        bodies = kv::com::ObjectsOf<IBody2>(list);
    return bodies;
}

/// The faces of `body` in body order.
std::vector<kv::ComPtr<IFace2>> FacesOf(IBody2* body) {
    std::vector<kv::ComPtr<IFace2>> faces;
    kv::ComPtr<IFace2> face;
    if (FAILED(body->IGetFirstFace(face.GetAddressOf())))
        return faces;
    while (face) {
        kv::ComPtr<IFace2> next;
        face->IGetNextFace(next.GetAddressOf());
        faces.push_back(std::move(face));
        face = std::move(next);
    }
    return faces;
}

COLORREF DocSettingColour(const wchar_t* name, COLORREF fallback) {
    COLORREF colour = fallback;
    if (m_pTheApp)
        if (CSettingsKey* key = m_pTheApp->GetAppSettings())
            key->GetColorValue(name, colour);
    return colour;
}

/// Colours (or uncolours) every face record of `faces` in `doc`.
void ColorList(CAddInDoc* doc, DNFpArray<dngdfKvFace*>& faces, COLORREF colour, bool on) {
    for (int i = 0; i < faces.GetSize(); ++i)
        ColorFace(doc, *faces.ElementAt(i), colour, on);
}

/// Lets go of every temporary body of `bodies` (the list holds one reference each) and empties it.
void DeleteBodies(mil_list& bodies) {
    mil_take_references<IBody2>(bodies);
}

} // namespace

CAddInDoc::CAddInDoc(IModelDoc* doc) : CKvPartDoc(doc), m_givenPath(GetPathName()) {
    mil_transform_copy(&m_alignment, nullptr);
    const long type = GetType();
    IModelDoc2* hostDoc = GetModelDoc2();
    if (hostDoc && type == kv::host::doc_type::kPart)
        hostDoc->QueryInterface(IID_IPartDoc, reinterpret_cast<void**>(&m_part));
    else if (hostDoc && type == kv::host::doc_type::kAssembly)
        hostDoc->QueryInterface(IID_IAssemblyDoc, reinterpret_cast<void**>(&m_assembly));
    if (hostDoc && m_part) {
        _variant_t values;
        std::vector<double> read;
        if (SUCCEEDED(hostDoc->GetMaterialPropertyValues(values.GetAddress())) &&
            kv::com::ReadArray(values, &read) && read.size() == 9)
            std::copy(read.begin(), read.end(), m_initialMaterial);
    }
    if (hostDoc)
        hostDoc->GetFeatureManager(&m_featureManager);
    // A document opened before this wrapper listened (a scripted comparison opens its files
    // first) had its new-view event already: its window is wrapped here, once.
    IModelView* view = nullptr;
    if (hostDoc && SUCCEEDED(hostDoc->GetActiveView(&view)) && view)
        AddView(view); // takes the reference either way
}

CAddInDoc::~CAddInDoc() {
    DeletePartFolder();
    ClearResults();
    ClearAppearance();
    m_featureManager = nullptr;
    m_part = nullptr;
    m_assembly = nullptr;
}

CKvGraphicsView* CAddInDoc::CreateView() {
    auto* view = new CGraphicsView();
    view->SetDocument(this);
    return view;
}

void CAddInDoc::SetPartDoc(IPartDoc* part) {
    m_part = part;
}

// ---- faces and bodies ----

void CAddInDoc::GetBodies(int kind, mil_list& bodies) const {
    for (kv::ComPtr<IBody2>& body : BodiesOf(m_part, kind))
        bodies.Add(body.Detach());
}

void CAddInDoc::CollectFaces(DNFpArray<IFace2*>& faces, const VARIANT& bodies) {
    for (kv::ComPtr<IBody2>& body : kv::com::ObjectsOf<IBody2>(bodies))
        for (kv::ComPtr<IFace2>& face : FacesOf(body.Get()))
            faces.Add(face.Detach());
}

std::vector<kv::ComPtr<IFace2>> CAddInDoc::GetAllFaces() const {
    std::vector<kv::ComPtr<IFace2>> all;
    for (int kind : {kv::host::kBodySolid, kv::host::kBodySheet})
        for (kv::ComPtr<IBody2>& body : BodiesOf(m_part, kind))
            for (kv::ComPtr<IFace2>& face : FacesOf(body.Get()))
                all.push_back(std::move(face));
    return all;
}

int CAddInDoc::GetFaceCount() const {
    int count = 0;
    for (int kind : {kv::host::kBodySolid, kv::host::kBodySheet})
        for (kv::ComPtr<IBody2>& body : BodiesOf(m_part, kind))
            count += int(FacesOf(body.Get()).size());
    return count;
}

bool CAddInDoc::HasNoBodies() const {
    return BodiesOf(m_part, kv::host::kBodySolid).empty() && BodiesOf(m_part, kv::host::kBodySheet).empty();
}

int CAddInDoc::ApplyToBodies(const double transform[16]) {
    int result = 0;
    for (kv::ComPtr<IBody2>& body : BodiesOf(m_part, kv::host::kBodySolid)) {
        VARIANT_BOOL done = VARIANT_FALSE;
        result = SUCCEEDED(body->ISetXform(transform, &done)) && done == 1 ? 1 : 0;
    }
    return result;
}

bool CAddInDoc::CheckBodies() {
    if (m_bodyCheckDone)
        return m_bodyCheck != 0;
    bool valid = true;
    for (int kind : {kv::host::kBodySolid, kv::host::kBodySheet})
        for (kv::ComPtr<IBody2>& body : BodiesOf(m_part, kind)) {
            if (!valid)
                break;
            LONG answer = 0;
            valid = SUCCEEDED(body->Check(&answer)) && answer == 1;
        }
    m_bodyCheck = valid ? 1 : 0;
    m_bodyCheckDone = 1;
    return valid;
}

void CAddInDoc::GetMassProperties(double centre[3], double& volume, double& area, double& mass) const {
    if (IDocExtension* extension = GetExtension()) {
        LONG status = -1;
        _variant_t values;
        std::vector<double> data;
        if (SUCCEEDED(extension->GetMassProperties(0, &status, values.GetAddress())) &&
            kv::com::ReadArray(values, &data) && data.size() >= 6) {
            std::copy(data.begin(), data.begin() + 3, centre);
            volume = data[3];
            area = data[4];
            mass = data[5];
        }
    }
    // The area counts every face of the solid and the sheet bodies.
    area = 0.0;
    for (int kind : {kv::host::kBodySolid, kv::host::kBodySheet})
        for (kv::ComPtr<IBody2>& body : BodiesOf(m_part, kind))
            for (const kv::ComPtr<IFace2>& face : FacesOf(body.Get())) {
                double faceArea = 0.0;
                if (SUCCEEDED(face->GetArea(&faceArea)) && faceArea > 0.0)
                    area += faceArea;
            }
}

double GetBodiesVolume(mil_list& bodies) {
    dnResLoader resources;
    // The list's references are this call's: held here, given back as it returns, the list empty.
    double volume = 0.0;
    for (const kv::ComPtr<IBody2>& body : mil_take_references<IBody2>(bodies)) {
        double values[12] = {};
        if (body && SUCCEEDED(body->IGetMassProperties(1.0, values)))
            volume += values[3];
    }
    return volume;
}

// ---- results ----

void CAddInDoc::AddFace(DNFpArray<dngdfKvFace*>& list, std::unique_ptr<dngdfKvFace> record) {
    list.Add(record.get());
    m_faceRecords.push_back(std::move(record));
}

void CAddInDoc::ClearResults() {
    // An assembly is compared through a part of its bodies, yet holds the other-only results
    // itself: those go whatever the document; only the colours are a part's own.
    if (IsAssembly() || HasNoBodies()) {
        DeleteBodies(m_bMinusABodies);
        DeleteBodies(m_bMinusACopies);
        return;
    }
    ColorFaces(false);
    ColorSubtractBodies(false);
    m_resultFeatures.clear();
    m_sameFaces.RemoveAll();
    m_uniqueFaces.RemoveAll();
    m_modifiedFaces.RemoveAll();
    m_faceRecords.clear();
    DeleteBodies(m_bMinusABodies);
    DeleteBodies(m_bMinusACopies);
    ClearAppearance();
    mil_transform_copy(&m_alignment, nullptr);
}

// ---- colours ----

void CAddInDoc::ColorFaces(bool on) {
    // A redraw renders the whole part: taking off colours that no face shows changes nothing.
    if (!on && m_appearance.IsEmpty())
        return;
    const COLORREF unique = on ? DocSettingColour(L"NewFacesColor", 0xFF) : 0;
    const COLORREF modified = on ? DocSettingColour(L"ChangedFacesColor", 0x80FFFF) : 0;
    const COLORREF same = on ? DocSettingColour(L"SameFacesColor", 0xC0C0C0) : 0;
    ColorList(this, m_uniqueFaces, unique, on);
    ColorList(this, m_modifiedFaces, modified, on);
    ColorList(this, m_sameFaces, same, on);
    if (IModelDoc2* hostDoc = GetModelDoc2())
        hostDoc->RedrawDocument();
}

void CAddInDoc::RecolorFaces() {
    ColorFaces(true);
}

void CAddInDoc::ColorSameFaces(bool on) {
    ColorList(this, m_sameFaces, DocSettingColour(L"SameFacesColor", 0xC0C0C0), on);
    if (IModelDoc2* hostDoc = GetModelDoc2())
        hostDoc->RedrawDocument();
}

void CAddInDoc::ColorNewFaces(bool on) {
    ColorList(this, m_uniqueFaces, DocSettingColour(L"NewFacesColor", 0xFF), on);
    if (IModelDoc2* hostDoc = GetModelDoc2())
        hostDoc->RedrawDocument();
}

void CAddInDoc::ColorChangedFaces(bool on) {
    ColorList(this, m_modifiedFaces, DocSettingColour(L"ChangedFacesColor", 0x80FFFF), on);
    if (IModelDoc2* hostDoc = GetModelDoc2())
        hostDoc->RedrawDocument();
}

void CAddInDoc::ColorNewAndChangedFaces(bool on) {
    ColorList(this, m_uniqueFaces, DocSettingColour(L"NewFacesColor", 0xFF), on);
    ColorList(this, m_modifiedFaces, DocSettingColour(L"ChangedFacesColor", 0x80FFFF), on);
    if (IModelDoc2* hostDoc = GetModelDoc2())
        hostDoc->RedrawDocument();
}

void CAddInDoc::ColorSubtractBodies(bool on) {
    DisplayBodies(m_bMinusABodies, DocSettingColour(L"Part1SubtractColor", 0xE10000), on);
}

void CAddInDoc::DisplayBodies(mil_list& bodies, COLORREF colour, bool show) {
    if (bodies.GetCount() == 0)
        return;
    for (int i = 0; i < bodies.GetCount() && m_part; ++i) {
        auto* element = static_cast<IUnknown*>(bodies.GetAt(i));
        kv::ComPtr<IBody2> body;
        if (!element ||
            FAILED(element->QueryInterface(IID_IBody2, reinterpret_cast<void**>(body.GetAddressOf()))))
            continue;
        if (show) {
            VARIANT_BOOL done = VARIANT_FALSE;
            body->Display(m_part, LONG(colour), 0, &done);
        } else {
            body->Hide(m_part);
        }
    }
    if (IModelDoc2* hostDoc = GetModelDoc2())
        hostDoc->RedrawDocument();
}

void CAddInDoc::ClearAppearance() {
    RemoveAllFaceColors(m_appearance);
}

void CAddInDoc::RestoreAppearance() {
    // The colours now shown are the ones kept: taking the records off must not undo them.
    for (POSITION position = m_appearance.GetHeadPosition(); position;) {
        auto* record = static_cast<CFaceColorInfo*>(m_appearance.GetNext(position));
        std::copy(record->m_current, record->m_current + 9, record->m_initial);
        record->m_bOwnAppearance = true;
    }
}

// ---- document state ----

void CAddInDoc::SetTitle(const CString& title) {
    if (IModelDoc2* hostDoc = GetModelDoc2())
        hostDoc->SetTitle(AsBstr(title));
}

void CAddInDoc::SaveDisplayToggles() {
    for (int i = 0; i < 3; ++i)
        m_toggles[i] = short(GetUserToggle(kDisplayToggles[i]) ? 1 : 0);
}

// A toggle is written only where it changes: the host takes every write as a change of the
// document, and a comparison that gives the toggles back as they were changed nothing.
void CAddInDoc::RestoreDisplayToggles() {
    for (int i = 0; i < 3; ++i)
        if (GetUserToggle(kDisplayToggles[i]) != (m_toggles[i] == 1))
            SetUserToggle(kDisplayToggles[i], m_toggles[i]);
}

void CAddInDoc::ClearDisplayToggles() {
    for (long toggle : {32L, 33L, 31L})
        if (GetUserToggle(toggle))
            SetUserToggle(toggle, 0);
}

void CAddInDoc::RecordBeforeRunState() {
    ReadModifiedState();
    m_beforeRun = IsModifiedFlagSet() ? 1 : 0;
}

void CAddInDoc::EnsureDisplayMode() {
    CKvGraphicsView* view = FindChildByHostObject();
    IModelView* hostView = view ? view->GetModelView() : nullptr;
    if (!hostView)
        return;
    VARIANT_BOOL shown = VARIANT_FALSE;
    if (SUCCEEDED(hostView->get_DisplayMode(kv::host::display_mode::kShaded, &shown)) && shown == 1)
        return;
    if (IModelDoc2* hostDoc = GetModelDoc2())
        hostDoc->SetDisplayMode(kv::host::display_mode::kShaded, VARIANT_TRUE);
}

bool CAddInDoc::IsLocked() const {
    LONG state = 0;
    IModelDoc2* hostDoc = GetModelDoc2();
    return hostDoc && SUCCEEDED(hostDoc->GetBlockingState(&state)) && state != 0;
}

int CAddInDoc::Lock() {
    IModelDoc2* hostDoc = GetModelDoc2();
    if (!hostDoc || IsLocked())
        return 0;
    return SUCCEEDED(hostDoc->SetBlockingState(kLockCompared)) ? 1 : 0;
}

void CAddInDoc::ReloadFromFile() {
    if (m_beforeRun == 1 || m_attached == 1)
        return;
    // The colours and toggles a comparison changes are given back from what it kept before the
    // end comes here: a document the host still holds as saved would read back as it is, at the
    // cost of regenerating it. A save flag that cannot be read counts as a change.
    VARIANT_BOOL modified = 1;
    IModelDoc2* hostDoc = GetModelDoc2();
    if (!m_unkeptChange && hostDoc && SUCCEEDED(hostDoc->GetSaveFlag(&modified)) && modified == 0)
        return;
    CKvModelDoc::ReloadFromFile();
    m_unkeptChange = 0;
}

int CAddInDoc::IsEditingInContext() const {
    if (!m_assembly)
        return 0;
    kv::ComPtr<IModelDoc2> target;
    if (FAILED(m_assembly->GetEditTarget(target.GetAddressOf())) || !target)
        return 0;
    kv::ComPtr<IModelDoc> targetDoc;
    target->QueryInterface(IID_IModelDoc, reinterpret_cast<void**>(targetDoc.GetAddressOf()));
    return targetDoc.Get() != GetModelDoc() ? 1 : 0;
}

int CAddInDoc::GetCoordinateSystemNames(CStringList& names) const {
    if (!m_featureManager)
        return 1;
    _variant_t features;
    if (SUCCEEDED(m_featureManager->GetFeatures(VARIANT_FALSE, features.GetAddress())))
        for (kv::ComPtr<IFeature>& feature : kv::com::ObjectsOf<IFeature>(features)) {
            _bstr_t type;
            _bstr_t name;
            if (SUCCEEDED(feature->GetTypeName(type.GetAddress())) && !!type &&
                CString(static_cast<const wchar_t*>(type)) == L"CoordSys" &&
                SUCCEEDED(feature->get_Name(name.GetAddress())) && !!name)
                names.AddHead(CString(static_cast<const wchar_t*>(name)));
        }
    return 1;
}

// ---- stored files ----

bool CAddInDoc::HasAttachedFile(const CString& name) const {
    return IsFileStored(name) == 1;
}

CString CAddInDoc::FindAttachedFile(const CString& name) const {
    return FindStoredPath(name);
}

bool CAddInDoc::AttachFile(const CString& path) {
    m_attached = AttachPackageFile(path) == 1 ? 1 : 0;
    return m_attached != 0;
}

bool CAddInDoc::AttachPackage(const CString& path) {
    CString trimmed = path;
    trimmed.TrimRight(L"/");
    const CString name = dnSplitPath(trimmed).GetFileName();
    if (name.IsEmpty())
        return false;
    // Made in this process's own folder: a file of that name beside the packed folder stays.
    const std::wstring scratch = kv::fs::MakeUniqueFolder(L"GeomDiffPkg");
    if (scratch.empty())
        return false;
    const CString package = CString(scratch.c_str()) + L"/" + name + L".ruz";
    const bool attached = PackFolder(package, trimmed) == 1 && AttachFile(package);
    kv::fs::DeleteCreatedPath(scratch);
    return attached;
}

// ---- assemblies ----

void CAddInDoc::DeletePartFolder() {
    if (!m_partFolder.empty())
        kv::fs::DeleteCreatedPath(m_partFolder);
    m_partFolder.clear();
}

void MakePartFromAssembly(CAddInDoc* assembly) {
    if (!assembly || !assembly->IsAssembly() || !m_pTheApp)
        return;
    dnResLoader resources;
    IKelvane* host = m_pTheApp->GetKVptr();
    IModelDoc2* hostDoc = assembly->GetModelDoc2();
    if (!host || !hostDoc)
        return;
    // A name of this process's own in its private folder.
    const std::wstring folder = kv::fs::MakeUniqueFolder(L"AssembVolDiff_");
    if (folder.empty())
        return;
    // Whatever happens from here on, the folder goes with the part or the wrapper.
    assembly->DeletePartFolder();
    assembly->SetPartFolder(folder);
    const CString partPath = CString(folder.c_str()) + L"/" +
                             dnSplitPath(assembly->GetTitle()).GetFileTitle() +
                             CAddInApp::LoadResourceText(kIdsPartExtension);
    CString fileName = dnSplitPath(assembly->GetPathName()).GetFileName();
    if (fileName.IsEmpty())
        fileName = assembly->GetTitle() + L".kvlasm";
    LONG errors = -1;
    kv::ComPtr<IDispatch> activated;
    host->ActivateDocument(AsBstr(fileName), -1, &errors, activated.GetAddressOf());
    const long preference =
        m_pTheApp->GetUserPreferenceIntegerValue(kv::host::app_integer::kSaveAssemblyAsPart);
    m_pTheApp->SetUserPreferenceIntegerValue(kv::host::app_integer::kSaveAssemblyAsPart, 1);
    bool saved = false;
    if (IDocExtension* extension = assembly->GetExtension()) {
        VARIANT none;
        VariantInit(&none);
        LONG saveErrors = 0, warnings = 0;
        VARIANT_BOOL done = VARIANT_FALSE;
        saved = SUCCEEDED(extension->SaveAs(AsBstr(partPath), 0, kv::host::save_option::kSilent, none,
                                            &saveErrors, &warnings, &done)) &&
                done != 0;
    }
    m_pTheApp->SetUserPreferenceIntegerValue(kv::host::app_integer::kSaveAssemblyAsPart, preference);
    if (!saved) {
        assembly->DeletePartFolder();
        return;
    }
    kv::fs::RecordCreatedPath(partPath.GetString());
    dnUserToggleScope toggle(host, kv::host::app_toggle::kPromptOnOpen, 0);
    LONG openErrors = -1, warnings = 0;
    kv::ComPtr<IModelDoc2> part;
    host->OpenDocument(AsBstr(partPath), kv::host::doc_type::kPart, kv::host::open_option::kSilent,
                       AsBstr(CString()), &openErrors, &warnings, part.GetAddressOf());
    toggle.Restore();
    kv::ComPtr<IPartDoc> partInterface;
    if (part)
        part->QueryInterface(IID_IPartDoc, reinterpret_cast<void**>(partInterface.GetAddressOf()));
    assembly->SetPartDoc(partInterface.Get());
    // The open event wrapped the part; it shares the part interface with the assembly's wrapper.
    if (part)
        if (CAddInDoc* wrapped = m_pTheApp->FindDoc(static_cast<IModelDoc*>(part.Get())))
            wrapped->SetPartDoc(partInterface.Get());
}

void CountPartAndAssemblyComponents(CAddInDoc* doc, int& count, IComponent2* component) {
    if (!doc || !component || !m_pTheApp)
        return;
    m_pTheApp->ActivateDoc(doc);
    _variant_t children;
    if (SUCCEEDED(component->GetChildren(children.GetAddress())))
        for (kv::ComPtr<IComponent2>& child : kv::com::ObjectsOf<IComponent2>(children)) {
            _bstr_t path;
            child->GetPathName(path.GetAddress());
            const CString extension =
                dnSplitPath(CString(!path ? L"" : static_cast<const wchar_t*>(path))).GetExtension();
            if (extension.CompareNoCase(L".prt") == 0 || extension.CompareNoCase(L".kvlprt") == 0 ||
                extension.CompareNoCase(L".asm") == 0 || extension.CompareNoCase(L".kvlasm") == 0)
                ++count;
            CountPartAndAssemblyComponents(doc, count, child.Get());
        }
}
