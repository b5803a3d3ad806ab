/*
 * Wraps an open host document and turns the host's COM calls into plain values, with a fixed
 * fallback such as an empty text, 0 or -1 where a call fails. The constructor derives the fuller
 * document interface from the basic one and the extension from that, so a missing link disables
 * what depends on it. Feature queries share one walk over the feature chain, and text arrays from
 * the host pass through one converter that also frees them. View wrappers are owned here and taken
 * out of the list before they are destroyed. Some operations work in steps through stored state:
 * toggles are saved, cleared and restored, and the recorded modified state and an attached package
 * decide whether a reload happens.
 */
#include "framework/docs/CKvModelDoc.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "framework/app/CKvApp.h"
#include "framework/docs/CKvGraphicsView.h"
#include "framework/package/FolderPackage.h"
#include "host/api/IAssemblyDoc.h"
#include "host/api/IComponent.h"
#include "host/api/IConfiguration.h"
#include "host/api/IConfigurationManager.h"
#include "host/api/IDocExtension.h"
#include "host/api/IDocOption.h"
#include "host/api/IFeature.h"
#include "host/api/IModelView.h"
#include "host/api/iids.h"
#include "platform/base/FsPath.h"
#include "platform/com/ComError.h"
#include "platform/com/ComPtr.h"
#include "platform/ui/UiDriver.h"
#include "platform/win32/FileSystem.h"

namespace {

// Takes ownership of `text`: the `false` makes the _bstr_t adopt the string instead of copying it,
// so it is freed on return, after the CString has its copy. Callers must not free it again. Null
// gives an empty text.
CString TakeText(BSTR text) {
    const _bstr_t owned(text, false);
    return CString(text ? text : L"");
}

/// An owned BSTR for arguments, alive to the end of the call it is made for.
_bstr_t Text(const CString& text) {
    return _bstr_t(text.GetString());
}

/// The texts of a VARIANT array of texts, in order; empty for anything else.
std::vector<CString> Texts(VARIANT& value) {
    std::vector<CString> texts;
    // The variant is consumed whatever it holds: it is cleared on this path as well as at the end,
    // so a caller has nothing left to free.
    if ((value.vt & VT_ARRAY) == 0 || !value.parray) {
        VariantClear(&value);
        return texts;
    }
    // The range starts out empty, 0 to -1, so bounds that cannot be read give no pass of the loop.
    LONG lower = 0, upper = -1;
    SafeArrayGetLBound(value.parray, 1, &lower);
    SafeArrayGetUBound(value.parray, 1, &upper);
    VARTYPE type = VT_EMPTY;
    SafeArrayGetVartype(value.parray, &type);
    for (LONG i = lower; i <= upper; ++i) {
        if (type == VT_BSTR) {
            BSTR text = nullptr;
            SafeArrayGetElement(value.parray, &i, &text);
            texts.push_back(TakeText(text));
        } else if (type == VT_VARIANT) {
            VARIANT item;
            VariantInit(&item);
            SafeArrayGetElement(value.parray, &i, &item);
            // An item that is not a text still adds an empty entry, so the later texts keep their
            // positions.
            texts.push_back(CString(item.vt == VT_BSTR && item.bstrVal ? item.bstrVal : L""));
            VariantClear(&item);
        }
    }
    VariantClear(&value);
    return texts;
}

// A type name "occurs" in these lists when it is any substring of the whole text, as the tools
// have always matched them.
const wchar_t kBodyFeatureTypes[] =
    L"Boss,BossThin,Revolution,RevolutionThin,Sweep,SweepThin,Blend,BlendThin,   "
    L"Cut,CutThin,RevCut,RevCutThin,"
    L"SweepCut,SweepCutThin,BlendCut,BlendCutThin,   "
    L"SketchHole,HoleWzd,Fillet,VarFillet,Chamfer,Draft,Rib,Dome,"
    L"Shell,Scale,   LPattern,CirPattern,CurvePattern,MirrorPattern,TablePattern,SketchPattern";
const wchar_t kFolderTypes[] =
    L"DetailCabinet,SurfaceBodyFolder,SolidBodyFolder,EnvFolder,Attribute, FtrFolder";

// The empty type is ruled out first, because find reports an empty text at position 0 of every
// list. The match is case-sensitive and takes parts of words too: "Pattern" occurs in the body
// list through "LPattern".
bool OccursIn(const wchar_t* list, const CString& type) {
    return !type.IsEmpty() && std::wstring(list).find(type.GetString()) != std::wstring::npos;
}

const wchar_t* const kStandardViews[] = {L"*Normal To", L"*Front",   L"*Back",   L"*Left",
                                         L"*Right",     L"*Top",     L"*Bottom", L"*Isometric",
                                         L"*Trimetric", L"*Dimetric"};

/// Process-wide, never reset: each clash of a view name in any document takes the next value.
int g_viewNameCounter = 0;

} // namespace

// Each interface is asked of the one before it. A failed step sets its pointer to null, which the
// methods test before they call the host.
CKvModelDoc::CKvModelDoc(IModelDoc* doc) : m_doc(doc) {
    if (!m_doc)
        return;
    if (FAILED(m_doc->QueryInterface(IID_IModelDoc2, reinterpret_cast<void**>(&m_doc2))))
        m_doc2 = nullptr;
    if (m_doc2 && FAILED(m_doc2->GetExtension(&m_extension)))
        m_extension = nullptr;
}

CKvModelDoc::~CKvModelDoc() {
    // Each view's sink may run a handler that reaches back here, so the list shrinks as we go.
    while (!m_views.empty()) {
        std::unique_ptr<CKvGraphicsView> view = std::move(m_views.back());
        m_views.pop_back();
        view.reset();
    }
    // The host references go in the order extension, document, document base.
    m_extension = nullptr;
    m_doc2 = nullptr;
    m_doc = nullptr;
}

void CKvModelDoc::AttachToApp(CKvApp* app) {
    m_app = app;
}

// The recorded text comes first, then the path the host reports, and the title when that path is
// empty.
CString CKvModelDoc::GetRecordedPath() const {
    if (HasPathName())
        return m_pathText;
    const CString path = GetPathName();
    return path.IsEmpty() ? GetTitle() : path;
}

CKvGraphicsView* CKvModelDoc::CreateView() {
    return new CKvGraphicsView;
}

// Consumes the caller's reference once `view` is not null: `held` releases it on each way out,
// also when the view is already known. The caller must not release it again.
void CKvModelDoc::AddView(IModelView* view) {
    if (!view)
        return;
    kv::ComPtr<IModelView> held; // the caller's reference is ours to drop
    held.Attach(view);
    if (FindChild(view))
        return;
    std::unique_ptr<CKvGraphicsView> wrapper(CreateView());
    if (!wrapper)
        return;
    wrapper->SetDocument(this);
    wrapper->AttachView(view);
    // AttachView took its own reference.
    held = nullptr;
    // The wrapper enters the list last, so while AttachView runs its first view-change hook,
    // FindChild and GetView do not return it yet.
    m_views.push_back(std::move(wrapper));
}

void CKvModelDoc::RemoveView(CKvGraphicsView* view) {
    auto found =
        std::find_if(m_views.begin(), m_views.end(),
                     [view](const std::unique_ptr<CKvGraphicsView>& held) { return held.get() == view; });
    if (found == m_views.end())
        return;
    // Out of the list before it goes, as a handler the view runs may look for it.
    std::unique_ptr<CKvGraphicsView> removed = std::move(*found);
    m_views.erase(found);
}

CKvGraphicsView* CKvModelDoc::FindChild(IModelView* view) const {
    // Wrappers are matched by the raw interface pointer, so `view` has to be the same pointer that
    // was attached.
    for (const std::unique_ptr<CKvGraphicsView>& wrapper : m_views)
        if (wrapper->GetModelView() == view)
            return wrapper.get();
    return nullptr;
}

CKvGraphicsView* CKvModelDoc::GetView(int index) const {
    if (index < 0 || index >= GetViewCount())
        return nullptr;
    return m_views[index].get();
}

long CKvModelDoc::GetType() const {
    LONG type = -1;
    if (m_doc)
        m_doc->GetType(&type);
    return type;
}

CString CKvModelDoc::GetTitle() const {
    BSTR title = nullptr;
    if (!m_doc || FAILED(m_doc->GetTitle(&title)))
        return CString();
    return TakeText(title);
}

CString CKvModelDoc::GetPathName() const {
    BSTR path = nullptr;
    if (!m_doc || FAILED(m_doc->GetPathName(&path)))
        return CString();
    return TakeText(path);
}

// Host types 1, 2 and 3 become 0, 1 and 2. Everything else gives 3, including the -1 that GetType
// answers without a document.
int CKvModelDoc::GetDocKind() const {
    switch (GetType()) {
    case 1:
        return 0;
    case 2:
        return 1;
    case 3:
        return 2;
    default:
        return 3;
    }
}

bool CKvModelDoc::IsActiveDoc() const {
    return m_app && m_app->GetActiveDoc() == this;
}

long long CKvModelDoc::GetFileSize() const {
    const CString path = GetPathName();
    if (path.IsEmpty())
        return 0;
    std::error_code error;
    // The overload with an error code does not throw when the file is missing or cannot be read;
    // the size is then given as 0.
    const auto size = std::filesystem::file_size(kv::FsPath(path.GetString()), error);
    return error ? 0 : static_cast<long long>(size);
}

int CKvModelDoc::GetConfigurationCount() const {
    LONG count = -1;
    if (m_doc2)
        m_doc2->GetConfigurationCount(&count);
    return count;
}

// Appends to `names` without emptying it first, so a caller who wants only these names passes an
// empty array.
void CKvModelDoc::GetConfigurationNames(CStringArray& names) const {
    if (!m_doc2)
        return;
    VARIANT value;
    VariantInit(&value);
    if (FAILED(m_doc2->GetConfigurationNames(&value)))
        return;
    for (const CString& name : Texts(value))
        names.Add(name);
}

bool CKvModelDoc::NameExists(const CString& name) const {
    if (name.IsEmpty())
        return false;
    CStringArray names;
    GetConfigurationNames(names);
    for (INT_PTR i = 0; i < names.GetSize(); ++i)
        if (names.GetAt(i).CompareNoCase(name.GetString()) == 0)
            return true;
    return false;
}

// Tries base_1, base_2 and so on until no configuration has the name, ignoring case. With "A_1"
// and "a_2" present, "A" gives "A_3". Each try reads the configuration names afresh, and the loop
// ends because that list is finite.
CString CKvModelDoc::MakeUniqueName(const CString& base) const {
    for (int counter = 1;; ++counter) {
        CString candidate;
        candidate.Format(L"%s_%d", base.GetString(), counter);
        if (!NameExists(candidate))
            return candidate;
    }
}

CString CKvModelDoc::GetActiveConfigurationName() const {
    return ActiveConfigurationText(&IConfiguration::get_Name);
}

CString CKvModelDoc::GetActiveConfigurationText() const {
    return ActiveConfigurationText(&IConfiguration::get_AlternateName);
}

// `read` selects which text property is fetched, so the name and the alternate name share the same
// handling of a missing document or configuration.
CString CKvModelDoc::ActiveConfigurationText(HRESULT (IConfiguration::*read)(BSTR*)) const {
    kv::ComPtr<IConfiguration> active;
    if (!m_doc2 || FAILED(m_doc2->GetActiveConfiguration(&active)) || !active)
        return CString();
    BSTR text = nullptr;
    const HRESULT hr = (active.Get()->*read)(&text);
    // The configuration can be released here, as the BSTR is an allocation of its own and outlives
    // it.
    active = nullptr;
    return SUCCEEDED(hr) ? TakeText(text) : CString();
}

int CKvModelDoc::AddConfiguration(const CString& name, const CString& comment, const CString& alternateName,
                                  int options, IConfiguration** configuration, const CString& parent,
                                  const CString& description) {
    if (!m_doc2 || !configuration)
        return 0;
    HRESULT hr = E_FAIL;
    // Only the configuration manager's call takes a parent and a description. Without a parent the
    // document's own call is used and `description` is not passed on.
    if (!parent.IsEmpty()) {
        kv::ComPtr<IConfigurationManager> manager;
        if (FAILED(m_doc2->GetConfigurationManager(&manager)) || !manager)
            return 0;
        hr = manager->AddConfiguration(Text(name), Text(comment), Text(alternateName), options, Text(parent),
                                       Text(description), configuration);
    } else {
        hr = m_doc2->AddConfiguration(Text(name), Text(comment), Text(alternateName), options, configuration);
    }
    // Success needs both a good result code and a configuration object. The early returns above
    // leave `*configuration` as the caller set it.
    return SUCCEEDED(hr) && *configuration ? 1 : 0;
}

int CKvModelDoc::ShowConfiguration(const CString& name) {
    if (!m_doc2)
        return 0;
    // A configuration that is already active counts as shown, without a call to the host.
    if (GetActiveConfigurationName().CompareNoCase(name.GetString()) == 0)
        return 1;
    VARIANT_BOOL shown = 0;
    return SUCCEEDED(m_doc2->ShowConfiguration(Text(name), &shown)) && shown != 0 ? 1 : 0;
}

// Appends the host's model view names, standard ones included, to whatever `names` already holds.
void CKvModelDoc::GetNameList(CStringArray& names) const {
    if (!m_doc2)
        return;
    VARIANT value;
    VariantInit(&value);
    if (FAILED(m_doc2->GetModelViewNames(&value)))
        return;
    for (const CString& name : Texts(value))
        names.Add(name);
}

void CKvModelDoc::GetCustomViewNames(CStringArray& names) const {
    CStringArray all;
    GetNameList(all);
    for (INT_PTR i = 0; i < all.GetSize(); ++i) {
        const CString& name = all.GetAt(i);
        // The comparison is exact, case included, so a view named "*front" counts as a custom one.
        const bool standard = std::any_of(std::begin(kStandardViews), std::end(kStandardViews),
                                          [&name](const wchar_t* view) { return name == CString(view); });
        if (!standard)
            names.Add(name);
    }
}

// Changes `name` in place until no view has it. With views "A" and "A1" and the counter at 0, "A"
// becomes "A1", which is taken as well, and then "A12": each number is added to the lengthened
// name. Case counts in the comparison.
void CKvModelDoc::MakeUniqueViewName(CString& name) const {
    CStringArray views;
    GetNameList(views);
    for (INT_PTR i = 0; i < views.GetSize(); ++i) {
        if (views.GetAt(i) != name)
            continue;
        CString suffix;
        suffix.Format(L"%d", ++g_viewNameCounter);
        name += suffix;
        i = -1; // the lengthened name is checked from the first view again
    }
}

// Calls `visit` with each feature and its type name until it returns false or the chain ends. The
// feature is only lent for the call, so a visitor that keeps it must take its own reference. A
// type name that cannot be read arrives as an empty text.
template <typename Visit> void CKvModelDoc::WalkFeatures(Visit visit) const {
    kv::ComPtr<IFeature> feature;
    if (!m_doc2 || FAILED(m_doc2->FirstFeature(&feature)))
        return;
    while (feature) {
        BSTR type = nullptr;
        CString typeName = SUCCEEDED(feature->GetTypeName(&type)) ? TakeText(type) : CString();
        const bool goOn = visit(feature.Get(), typeName);
        IFeature* next = nullptr;
        // The next feature is asked for while the current one is still held, because Attach below
        // releases the current one. A failure ends the walk like the end of the chain.
        if (goOn && FAILED(feature->GetNextFeature(&next)))
            next = nullptr;
        feature.Attach(goOn ? next : nullptr);
    }
}

bool CKvModelDoc::IsBodyFeatureType(const CString& type) {
    return OccursIn(kBodyFeatureTypes, type);
}

bool CKvModelDoc::IsFolderType(const CString& type) {
    return OccursIn(kFolderTypes, type);
}

int CKvModelDoc::HasBodyFeature() const {
    int found = 0;
    WalkFeatures([&found](IFeature*, const CString& type) {
        found = OccursIn(kBodyFeatureTypes, type) ? 1 : 0;
        // Returning false at the first match stops the walk, so `found` is not overwritten by a
        // later feature.
        return found == 0;
    });
    return found;
}

int CKvModelDoc::HasUnsuppressedBodyFeature() const {
    int found = 0;
    WalkFeatures([&found](IFeature* feature, const CString& type) {
        VARIANT_BOOL suppressed = -1;
        // A body feature whose suppression state cannot be read does not count as unsuppressed,
        // and the walk goes on.
        if (OccursIn(kBodyFeatureTypes, type) && SUCCEEDED(feature->IsSuppressed(&suppressed)) &&
            suppressed == 0)
            found = 1;
        return found == 0;
    });
    return found;
}

// Leaves out the first three reference planes and the first origin, which stand for the defaults,
// and the folder types. Four planes, one origin, one "EnvFolder" and two "Boss" features give 3:
// the fourth plane and the two bosses. A feature with an unreadable type is counted.
int CKvModelDoc::CountUserFeatures() const {
    int count = 0, planesPassed = 0, originsPassed = 0;
    WalkFeatures([&](IFeature*, const CString& type) {
        if (type.CompareNoCase(L"RefPlane") == 0 && planesPassed < 3)
            ++planesPassed;
        else if (type.CompareNoCase(L"OriginProfileFeature") == 0 && originsPassed < 1)
            ++originsPassed;
        else if (!OccursIn(kFolderTypes, type))
            ++count;
        return true;
    });
    return count;
}

int CKvModelDoc::CountSuppressedFeatures() const {
    int count = 0;
    WalkFeatures([&count](IFeature* feature, const CString& type) {
        VARIANT_BOOL suppressed = 0;
        // Folder types are left out here too, and a feature whose state cannot be read is not
        // counted.
        if (!OccursIn(kFolderTypes, type) && SUCCEEDED(feature->IsSuppressed(&suppressed)) && suppressed == 1)
            ++count;
        return true;
    });
    return count;
}

CString CKvModelDoc::GetDetailCabinetName() const {
    CString name;
    WalkFeatures([&name](IFeature* feature, const CString& type) {
        if (type != CString(L"DetailCabinet"))
            return true;
        BSTR text = nullptr;
        if (SUCCEEDED(feature->get_Name(&text)))
            name = TakeText(text);
        // Only the first match is looked at; when its name cannot be read the answer stays empty.
        return false;
    });
    return name;
}

int CKvModelDoc::GetUserPreferenceInt(long id) const {
    LONG value = -1;
    if (m_doc2)
        m_doc2->GetUserPreferenceIntegerValue(id, &value);
    return value;
}

double CKvModelDoc::GetUserPreferenceDouble(long id) const {
    double value = -1.0;
    if (m_doc2)
        m_doc2->GetUserPreferenceDoubleValue(id, &value);
    return value;
}

CString CKvModelDoc::GetUserPreferenceString(long id, long selector) const {
    BSTR value = nullptr;
    if (!m_doc2 || FAILED(m_doc2->GetUserPreferenceStringValue(id, selector, &value)))
        return CString();
    return TakeText(value);
}

ITextFormat* CKvModelDoc::GetUserPreferenceTextFormat(long id, long selector) const {
    ITextFormat* format = nullptr;
    if (!m_doc2 || FAILED(m_doc2->GetUserPreferenceTextFormat(id, selector, &format)))
        return nullptr;
    return format;
}

// Halves the host's reference count for the pair of arguments, rounding down, so 5 gives 2. A
// failure gives 0, where GetExternalReferenceCount answers -1.
int CKvModelDoc::GetToggleHalf(short first, short second) const {
    LONG count = 0;
    if (!m_doc2 || FAILED(m_doc2->GetReferenceCount(first, second, &count)))
        return 0;
    return count / 2;
}

bool CKvModelDoc::GetUserToggle(long id) const {
    VARIANT_BOOL on = 0;
    return m_doc2 && SUCCEEDED(m_doc2->GetUserPreferenceToggle(id, &on)) && on == 1;
}

// Only the value 1 switches the toggle on; every other value switches it off.
bool CKvModelDoc::SetUserToggle(long id, int value) {
    VARIANT_BOOL done = 0;
    return m_doc2 && SUCCEEDED(m_doc2->SetUserPreferenceToggle(id, value == 1 ? 1 : 0, &done)) && done == 1;
}

// Must run before the toggles are cleared, as RestoreUserToggles writes back whatever these slots
// hold. The slots 0, 1 and 2 belong to the toggles 197, 32 and 33, in the same order there.
void CKvModelDoc::SaveUserToggles() {
    m_savedToggles[0] = GetUserToggle(197);
    m_savedToggles[1] = GetUserToggle(32);
    m_savedToggles[2] = GetUserToggle(33);
}

void CKvModelDoc::ClearUserToggle197() {
    SetUserToggle(197, 0);
}

bool CKvModelDoc::ClearUserToggles() {
    SetUserToggle(32, 0);
    return SetUserToggle(33, 0);
}

bool CKvModelDoc::RestoreUserToggles() {
    bool ok = SetUserToggle(197, m_savedToggles[0]);
    // The call comes before `&& ok`, so each toggle is written back even when an earlier one was
    // refused.
    ok = SetUserToggle(32, m_savedToggles[1]) && ok;
    return SetUserToggle(33, m_savedToggles[2]) && ok;
}

void CKvModelDoc::SaveToggle3() {
    m_savedToggle3 = GetUserToggle(3);
}

void CKvModelDoc::ClearToggle3() {
    SetUserToggle(3, 0);
}

void CKvModelDoc::RestoreToggle3() {
    SetUserToggle(3, m_savedToggle3);
    // The document is rebuilt only when the toggle goes back to on; a toggle that was off needs no
    // rebuild here.
    if (m_savedToggle3 == 1)
        Rebuild();
}

// Has to run before ReloadFromFile, which goes by the state recorded here and does not ask the
// host again.
void CKvModelDoc::ReadModifiedState() {
    // A state that cannot be read counts as modified: a later reload must not throw away changes.
    if (m_doc2 && FAILED(m_doc2->GetSaveFlag(&m_modified)))
        m_modified = 1;
}

void CKvModelDoc::ReloadFromFile() {
    // A document recorded as modified, or one that had a package attached, is not reloaded, since
    // reading the file again would drop what exists only in memory.
    if (!m_doc2 || m_modified == 1 || m_packageAttached)
        return;
    const CString path = GetPathName();
    if (path.IsEmpty())
        return;
    const DWORD attributes = GetFileAttributesW(path.GetString());
    // Attributes that cannot be read count as read-only, so the reload does not ask for write
    // access on a doubtful file.
    const VARIANT_BOOL readOnly =
        attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_READONLY) ? 1 : 0;
    LONG result = 0;
    m_doc2->ReloadFromFile(readOnly, Text(path), 1, &result);
}

void CKvModelDoc::Rebuild() {
    VARIANT_BOOL done = 0;
    if (m_doc2)
        m_doc2->Rebuild(0, &done);
}

int CKvModelDoc::GetCustomPropertyCount(const CString& configuration) const {
    LONG count = -1;
    if (m_doc2)
        m_doc2->GetCustomPropertyCount(Text(configuration), &count);
    return count;
}

// The answer has as many entries as the property count, or none when that count is 0 or unknown.
std::vector<CString> CKvModelDoc::GetCustomPropertyNames(const CString& configuration) const {
    const int count = GetCustomPropertyCount(configuration);
    if (count <= 0 || !m_doc2)
        return {};
    VARIANT value;
    VariantInit(&value);
    std::vector<CString> names;
    if (SUCCEEDED(m_doc2->GetCustomPropertyNames(Text(configuration), &value)))
        names = Texts(value);
    // Brings the list to the counted length: missing names become empty texts and surplus ones are
    // cut, so a caller can index it up to the count.
    names.resize(static_cast<std::size_t>(count));
    return names;
}

int CKvModelDoc::GetCustomPropertyType(const CString& configuration, const CString& name) const {
    LONG type = -1;
    if (m_doc2)
        m_doc2->GetCustomPropertyType(Text(configuration), Text(name), &type);
    return type;
}

void CKvModelDoc::GetCustomPropertyValue(CString& value, const CString& configuration,
                                         const CString& name) const {
    // Emptied first, so a failed read does not leave the caller's earlier text in place.
    value = CString();
    BSTR text = nullptr;
    if (m_doc2 && SUCCEEDED(m_doc2->GetCustomPropertyValue(Text(configuration), Text(name), &text)))
        value = TakeText(text);
}

CString CKvModelDoc::GetSummaryText(int field) const {
    BSTR text = nullptr;
    if (!m_doc2 || FAILED(m_doc2->GetSummaryInfo(field, &text)))
        return CString();
    return TakeText(text);
}

int CKvModelDoc::RefreshPropertyRecord() {
    // A new array replaces the old one at each refresh, so a pointer into the earlier record is no
    // longer valid after this.
    m_propertyRecord = std::make_unique<double[]>(12);
    // Starts at a value that means failure; the record is accepted only after the host has set the
    // status to 0.
    LONG status = 1;
    if (!m_extension || FAILED(m_extension->GetPropertyRecord(1, &status, m_propertyRecord.get())) ||
        status != 0) {
        // The host may have filled part of the record before it failed, so the twelve numbers are
        // set to zero together.
        std::fill(m_propertyRecord.get(), m_propertyRecord.get() + 12, 0.0);
        return 0;
    }
    return 1;
}

bool CKvModelDoc::IsEmpty() const {
    return false;
}

int CKvModelDoc::HasActiveObject() const {
    kv::ComPtr<IDispatch> object;
    // Only the existence of the edit object matters; its reference is dropped on return.
    return m_doc2 && SUCCEEDED(m_doc2->GetActiveEditObject(&object)) && object ? 1 : 0;
}

// The base class has no lookup of its own: the name is ignored and the answer is null.
IFeature* CKvModelDoc::FindByName(CString) const {
    return nullptr;
}

// Returns a new reference from QueryInterface, unlike the held document pointer, so the caller
// must release it.
IModelDoc2* CKvModelDoc::QueryDocInterface() const {
    IModelDoc2* doc = nullptr;
    if (!m_doc || FAILED(m_doc->QueryInterface(IID_IModelDoc2, reinterpret_cast<void**>(&doc))))
        return nullptr;
    return doc;
}

// Null can also mean that the host has an active view for which no wrapper was added.
CKvGraphicsView* CKvModelDoc::FindChildByHostObject() const {
    kv::ComPtr<IModelView> view;
    if (!m_doc2 || FAILED(m_doc2->GetActiveView(&view)) || !view)
        return nullptr;
    return FindChild(view.Get());
}

// Gives the host's state value of the active view. The answer 0 is ambiguous: no wrapped active
// view, display state 2 as the first one on, a failed read, or a real state of 0.
int CKvModelDoc::FindChildAndCheck() const {
    CKvGraphicsView* view = FindChildByHostObject();
    if (!view)
        return 0;
    int mode = 5, first = 0;
    view->GetActiveDisplayMode(mode, first);
    if (mode == 2 || !view->GetModelView())
        return 0;
    LONG state = 0;
    return SUCCEEDED(view->GetModelView()->GetViewState(&state)) ? int(state) : 0;
}

// Answers 1 when the option is already on or the user agrees to switch it on, and 0 when the
// option cannot be fetched or the user declines. The message box appears only while the option
// reads as off.
int CKvModelDoc::ConfirmEnableOption(const CString& message) {
    kv::ComPtr<IDocOption> option;
    if (!m_doc2 || FAILED(m_doc2->GetUserOption(kConfirmedOption, &option)) || !option)
        return 0;
    VARIANT_BOOL on = 0;
    option->Prepare();
    option->get_On(&on);
    int result = 1;
    if (!on) {
        if (MessageBoxW(nullptr, message.GetString(), L"Warning", MB_YESNO | MB_ICONWARNING) == IDYES) {
            // The change takes three steps in this order: Prepare, the new value, then Commit.
            option->Prepare();
            option->put_On(VARIANT_TRUE);
            option->Commit();
        } else {
            result = 0;
        }
    }
    return result;
}

int CKvModelDoc::GetExternalReferenceCount(IModelDoc* doc) {
    kv::ComPtr<IModelDoc2> full;
    if (!doc || FAILED(doc->QueryInterface(IID_IModelDoc2, reinterpret_cast<void**>(&full))) || !full)
        return -1;
    LONG count = -1;
    const HRESULT hr = full->GetReferenceCount(1, 0, &count);
    full = nullptr;
    // The host counts every reference twice.
    return SUCCEEDED(hr) && count >= 0 ? count / 2 : -1;
}

// `names` gets each non-empty path once, ignoring case, while `states` gets one entry for each
// element of the host's array. For the names "a", "A" and "b" with three states the lengths are 2
// and 3, so the two lists must not be read by a common index.
int CKvModelDoc::GetExternalReferences(IModelDoc* doc, CStringArray& names, std::vector<long>& states) {
    names.RemoveAll();
    states.clear();
    kv::ComPtr<IModelDoc2> full;
    if (!doc || FAILED(doc->QueryInterface(IID_IModelDoc2, reinterpret_cast<void**>(&full))) || !full)
        return 0;
    // Covers both no references and an unknown count (-1); the lists are already empty at this
    // point.
    if (GetExternalReferenceCount(doc) <= 0)
        return 0;
    LONG fetched = 0;
    VARIANT arrays[7];
    // The variants are initialised before the call, so the clearing loop at the end is valid even
    // when the host filled none of them.
    for (VARIANT& array : arrays)
        VariantInit(&array);
    HRESULT hr = E_FAIL;
    {
        _bstr_t path;
        full->GetPathName(path.GetAddress());
        hr = full->GetExternalReferences(path, &fetched, &arrays[0], &arrays[1], &arrays[2], &arrays[3],
                                         &arrays[4], &arrays[5], &arrays[6]);
    }
    full = nullptr;
    if (SUCCEEDED(hr)) {
        // Texts clears this variant while converting it; clearing it again at the end does
        // nothing, as it is empty by then.
        for (const CString& name : Texts(arrays[0])) {
            bool seen = name.IsEmpty();
            for (INT_PTR i = 0; i < names.GetSize() && !seen; ++i)
                seen = names.GetAt(i).CompareNoCase(name.GetString()) == 0;
            if (!seen)
                names.Add(name);
        }
        if ((arrays[5].vt & VT_ARRAY) && arrays[5].parray) {
            LONG lower = 0, upper = -1;
            SafeArrayGetLBound(arrays[5].parray, 1, &lower);
            SafeArrayGetUBound(arrays[5].parray, 1, &upper);
            for (LONG i = lower; i <= upper; ++i) {
                LONG state = 0;
                SafeArrayGetElement(arrays[5].parray, &i, &state);
                states.push_back(state);
            }
        }
    }
    for (VARIANT& array : arrays)
        VariantClear(&array);
    return static_cast<int>(names.GetSize());
}

std::vector<CString> CKvModelDoc::StoredPaths() const {
    VARIANT paths;
    VariantInit(&paths);
    if (!m_extension || FAILED(m_extension->GetItemPaths(&paths)))
        return {};
    return Texts(paths);
}

// Compares only the last part of each stored path, ignoring case: "rep.ruz" finds "x/Rep.ruz".
// When several paths end in the same name, the last one is returned.
CString CKvModelDoc::FindStoredPath(const CString& fileName) const {
    CString found;
    for (const CString& path : StoredPaths()) {
        const std::wstring name = kv::WidePath(kv::FsPath(path.GetString()).filename());
        if (fileName.CompareNoCase(name.c_str()) == 0)
            found = path;
    }
    return found;
}

int CKvModelDoc::IsFileStored(const CString& fileName) const {
    return FindStoredPath(fileName).IsEmpty() ? 0 : 1;
}

// Packs the folder into a temporary package named after it and attaches that to the document;
// "a/Report/" becomes "Report.ruz". Answers 1 only when both the packing and the attaching
// succeed.
int CKvModelDoc::PackFolderAndAttach(const CString& folderPath) {
    CString folder = folderPath;
    // With a trailing slash the file name part of the path would be empty, and the folder would be
    // turned away below.
    folder.TrimRight(L"/");
    const CString name(kv::WidePath(kv::FsPath(folder.GetString()).filename()).c_str());
    if (name.IsEmpty())
        return 0;
    // A folder of its own lets the package carry the plain folder name without meeting a file of
    // the same name.
    const std::wstring scratch = kv::fs::MakeUniqueFolder(L"ReportPkg");
    if (scratch.empty())
        return 0;
    const CString packagePath = CString(scratch.c_str()) + L"/" + name + L".ruz";
    const int attached = PackFolder(packagePath, folder) == 1 ? AttachPackageFile(packagePath) : 0;
    // The package has to exist until AttachPackageFile has returned, so the scratch folder goes
    // last, and it goes after a failure too.
    kv::fs::DeleteCreatedPath(scratch);
    return attached;
}

int CKvModelDoc::AttachPackageFile(const CString& packagePath) {
    if (!m_extension)
        return 0;
    const CString name(kv::WidePath(kv::FsPath(packagePath.GetString()).filename()).c_str());
    VARIANT_BOOL removed = 0;
    // An item of the same name is taken out first, so the new package replaces it. It is looked up
    // by file name because PackFolderAndAttach uses a new scratch folder each time and the stored
    // path would not match.
    m_extension->RemoveItem(Text(FindStoredPath(name)), &removed);
    VARIANT_BOOL added = 0;
    const HRESULT hr = m_extension->AddItem(Text(packagePath), 0, &added);
    // This flag also makes ReloadFromFile do nothing, so the attached package is not lost to a
    // reload.
    m_packageAttached = SUCCEEDED(hr) && added != 0;
    return m_packageAttached ? 1 : 0;
}

// Returns false when the user declines or the host refuses the change. It returns true when there
// is nothing to change here: no component, a component locked against changes, or a document that
// is not an assembly.
bool CKvModelDoc::PrepareComponentConfiguration(IComponent2* component, const CString& configuration,
                                                const CString& question) {
    if (!component)
        return true;
    VARIANT_BOOL locked = 0;
    if (SUCCEEDED(component->IsChangeLocked(&locked)) && locked)
        return true;
    kv::ComPtr<IAssemblyDoc> assembly;
    if (!GetModelDoc() || FAILED(GetModelDoc()->QueryInterface(
                              IID_IAssemblyDoc, reinterpret_cast<void**>(assembly.GetAddressOf()))))
        return true;
    // The present suppression state and change flag are read so that they can be handed back below
    // along with the new configuration name.
    LONG state = -1;
    component->GetSuppression(&state);
    VARIANT_BOOL changeFlag = 0;
    component->GetChangeFlag(&changeFlag);
    VARIANT_BOOL selected = 0;
    // The call that applies the configuration takes no component argument, so the component has to
    // be selected before it.
    component->Select(0, 0, &selected);
    // The question is put until it is answered with yes once; later calls on this document go
    // ahead without asking. A no is not kept, so the next call asks again.
    const bool askNow = !m_componentAnswerKept;
    if (askNow && MessageBoxW(nullptr, question.GetString(), L"Warning", MB_YESNO | MB_ICONWARNING) != IDYES)
        return false;
    const _bstr_t name(configuration.GetString());
    VARIANT_BOOL done = 0;
    const bool applied =
        SUCCEEDED(assembly->SetComponentConfigProperties(state, 0, -1, -1, name, changeFlag, &done)) && done;
    m_componentAnswerKept = true;
    // A call that ran on the kept answer clears the selection it made, while the call that asked
    // leaves the component selected.
    if (!askNow && GetModelDoc2())
        GetModelDoc2()->ClearSelection();
    // The caller goes on as if the component changed; a change the host refused must stop it.
    return applied;
}
