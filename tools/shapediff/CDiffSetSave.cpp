// Saving the volume results: the temporary result bodies become body features, grouped in
// feature-tree folders, in the result document or in either compared part.
#include "tools/shapediff/CDiffSet.h"

#include "framework/app/dnResLoader.h"
#include "framework/settings/CSettingsKey.h"
#include "host/api/IBody.h"
#include "host/api/IConfiguration.h"
#include "host/api/IFeature.h"
#include "host/api/IFeatureManager.h"
#include "host/api/IModelDoc.h"
#include "host/api/IPartDoc.h"
#include "pageframework/dialogs/dnMultiProgress.h"
#include "platform/com/ArrayVariant.h"
#include "tools/shapediff/CAddInApp.h"
#include "tools/shapediff/CAddInDoc.h"
#include "tools/shapediff/dngdfProgress.h"
#include "tools/shapediff/gdfSmallDialogs.h"

#include <algorithm>
#include <cwchar>
#include <cwctype>
#include <optional>
#include <vector>

namespace {

// These captions serve twice: with a number they name the body features, and they also name the
// folders that group them. The last one is for the parent folder.
constexpr UINT kIdsIntersection = 31;
constexpr UINT kIdsOwnOnly = 32;
constexpr UINT kIdsOtherOnly = 34;
constexpr UINT kIdsParentFolder = 87;

constexpr int kSaved = 0;
constexpr int kStopped = 2;
constexpr int kFailed = 3;
constexpr int kSavedAlready = 7;

/// Progress events of a counted run.
constexpr int kCountReset = 0;
constexpr int kCountStep = 10;

// One flag for the whole process, not a member of a set: switching it affects each later
// SaveToDocumentA, whichever comparison it belongs to.
bool g_configurationMode = false;

/// The save's own progress window, one step per result body, when comparisons show progress;
/// the shown window is centred on the host's main window.
void OpenProgress(std::optional<dnMultiProgressIndicator>& progress, int total) {
    // The optional then stays empty and the save runs without a window of its own; the callers
    // report their steps either way.
    if (!dngdfIsProgressVisible())
        return;
    // The indicator is built in the caller's variable, so it lasts as long as the save and is
    // destroyed on every return path. With no bodies the total becomes 1 instead of 0.
    progress.emplace(total > 0 ? total : 1);
    CenterProgressWindow();
}

CString SaveText(UINT id) {
    dnResLoader resources;
    return CAddInApp::LoadResourceText(id);
}

CString FeatureName(IFeature* feature) {
    _bstr_t name;
    if (feature)
        feature->get_Name(name.GetAddress());
    // A missing feature or an unset name gives an empty string, so callers need no null test.
    return CString(!name ? L"" : static_cast<const wchar_t*>(name));
}

void SetName(IFeature* feature, const CString& name) {
    feature->put_Name(_bstr_t(static_cast<const wchar_t*>(name)));
}

IPartDoc* PartOf(CAddInDoc* doc) {
    return doc ? doc->GetPartDoc() : nullptr;
}

/// One set of result bodies with the features it becomes.
struct ResultSet {
    // Both `bodies` and `features` point at lists owned by the comparison or by B's wrapper; the
    // struct only borrows them and must not outlive them.
    mil_list* bodies;
    // The error code of the operation that made the bodies; a comparison starts with -1, which
    // stands until the operation has run.
    int code;
    // The user's choice for this set. SaveInto honours it; SaveToResultDocument sets it to true
    // and does not test it.
    bool wanted;
    UINT caption;
    std::vector<kv::ComPtr<IFeature>>* features;

    // Plain pointers without references of their own: they hold good only while `features` keeps
    // its entries, so not across Empty or another MakeFeatures on the same list.
    std::vector<IFeature*> Made() const { return {features->begin(), features->end()}; }
    // Const although it clears, since the list belongs to someone else and the struct itself does
    // not change. Only the references go; the features stay in the document.
    void Empty() const { features->clear(); }
};

// Code 0 is a result with bodies, code 6 an empty one. A set with any other code, such as the
// initial -1, is passed over by the saves without making them fail.
bool Saveable(int code) {
    return code == 0 || code == 6;
}

/// Makes a body feature of every body of the set in `part`, named by `name(running number)`.
template <class Naming> int MakeFeatures(IPartDoc* part, const ResultSet& set, int total, Naming name) {
    // Drops the features of an earlier save first, so that the list afterwards holds this run's
    // features only. This happens even when there is no part to write to.
    set.Empty();
    if (!part)
        return kFailed;
    int answer = kSaved;
    for (int i = 0; i < set.bodies->GetCount(); ++i) {
        kv::ComPtr<IBody2> body;
        auto* unknown = static_cast<IUnknown*>(set.bodies->GetAt(i));
        kv::ComPtr<IFeature> feature;
        // A body that cannot be turned into a feature does not end the loop: the rest are still
        // made and the answer becomes kFailed. The number follows the body's place, so if the
        // second of three fails, the features are numbered 1 and 3.
        if (!unknown ||
            unknown->QueryInterface(IID_IBody2, reinterpret_cast<void**>(body.GetAddressOf())) != S_OK ||
            FAILED(part->CreateFeatureFromBody(body.Get(), 0, 1, &feature)) || !feature) {
            answer = kFailed;
        } else {
            SetName(feature.Get(), name(i + 1));
            set.features->push_back(std::move(feature));
        }
        // Reported for failed bodies as well, so the count keeps pace with the list. A stop by the
        // user takes precedence over an earlier failure.
        if (!ReportSaveProgress(kCountStep, total))
            return kStopped;
    }
    return answer;
}

/// Folder of the set's features in `doc` (the folder handed back with a reference), named `name`.
int MakeFolder(IModelDoc2* doc, const std::vector<IFeature*>& features, const CString& name,
               IFeature** folder, int total) {
    *folder = nullptr;
    if (!doc)
        return kFailed;
    // The folder is made from whatever is selected, so anything selected before must go or it
    // would be drawn in too.
    doc->ClearSelection();
    int answer = kSaved;
    for (IFeature* feature : features) {
        VARIANT_BOOL selected = 0;
        const _bstr_t text(static_cast<const wchar_t*>(FeatureName(feature)));
        const _bstr_t type(L"BODYFEATURE");
        // Features are selected by name, so the names given in MakeFeatures must be unique within
        // the document. Two features of one name could not be told apart here.
        doc->SelectByID(text, type, 0, 0, 0, 1, 0, nullptr, 0, &selected);
        // The folder is still made from the features that could be selected, but the caller learns
        // that the group is not complete.
        if (!selected)
            answer = kFailed;
        if (!ReportSaveProgress(-1, total))
            return kStopped;
    }
    kv::ComPtr<IFeatureManager> manager;
    doc->GetFeatureManager(&manager);
    // A success code alone is not enough: the host must also have handed back a folder, since it
    // is named right away.
    if (manager && SUCCEEDED(manager->InsertFolderFromSelection(2, folder)) && *folder)
        SetName(*folder, name);
    else
        answer = kFailed;
    VARIANT_BOOL done = 0;
    doc->EditRebuild(&done);
    doc->ClearSelection();
    return answer;
}

// The name of the active configuration, or an empty string when the document or the configuration
// cannot be reached. MakeParentFolder takes the empty string as "not tied to a configuration".
CString ConfigurationName(CAddInDoc* doc) {
    CString name;
    kv::ComPtr<IConfiguration> configuration;
    if (doc && doc->GetModelDoc2() &&
        SUCCEEDED(doc->GetModelDoc2()->GetActiveConfiguration(&configuration)) && configuration) {
        _bstr_t text;
        configuration->get_Name(text.GetAddress());
        name = !text ? L"" : static_cast<const wchar_t*>(text);
    }
    return name;
}

/// The parent folder of the group folders; in configuration mode, named for the configuration
/// and shown in it alone.
int MakeParentFolder(IModelDoc2* doc, const std::vector<IFeature*>& folders, int saveCount,
                     const CString& configuration) {
    if (!doc)
        return kFailed;
    // Works like MakeFolder, one level up: the selection is emptied, the group folders are
    // selected, and the new folder is made from them.
    doc->ClearSelection();
    for (IFeature* folder : folders) {
        VARIANT_BOOL selected = 0;
        folder->Select(1, 0, &selected);
    }
    kv::ComPtr<IFeatureManager> manager;
    doc->GetFeatureManager(&manager);
    kv::ComPtr<IFeature> parent;
    int answer = kSaved;
    if (!manager || FAILED(manager->InsertFolderFromSelection(2, &parent)) || !parent) {
        answer = kFailed;
    } else {
        CString name = SaveText(kIdsParentFolder);
        // A count of 2 gives the caption followed by 2; a count of 0 or less leaves the bare
        // caption.
        if (saveCount > 0) {
            CString number;
            number.Format(L"%i", saveCount);
            name += number;
        }
        LONG configurations = 0;
        doc->GetConfigurationCount(&configurations);
        // Both conditions are needed: in a document with a single configuration there is nothing
        // to tell apart, and without a name there is nothing to show the folder in.
        const bool perConfiguration = configurations > 1 && !configuration.IsEmpty();
        // Replaces the numbered name altogether: for a configuration "Default" the folder is the
        // caption plus " for Config-Default", whatever the save count is.
        if (perConfiguration)
            name = SaveText(kIdsParentFolder) + L" for Config-" + configuration;
        SetName(parent.Get(), name);
        if (perConfiguration) {
            VARIANT none;
            VariantInit(&none);
            VARIANT_BOOL done = 0;
            // The order matters: the folder is first suppressed in all configurations, then
            // released in the named one. The other way round it would end up suppressed there too.
            parent->SetSuppression(0, 2, none, &done);
            const _variant_t one = kv::com::MakeArray(&configuration, 1);
            parent->SetSuppression(1, 3, one, &done);
        }
    }
    VARIANT_BOOL done = 0;
    doc->EditRebuild(&done);
    doc->ClearSelection();
    return answer;
}

/// The running number a new save into `doc` takes: one more than the last top-level feature whose
/// name, with the leading characters of the parent folder's name trimmed, reads as a number.
int NextSaveCount(IModelDoc2* doc) {
    int count = 1;
    if (!doc)
        return count;
    const CString prefix = SaveText(kIdsParentFolder);
    kv::ComPtr<IFeature> feature;
    doc->FirstFeature(&feature);
    while (feature) {
        CString name = FeatureName(feature.Get());
        int start = 0;
        // This trims any leading character that occurs somewhere in the caption; it does not match
        // the caption as a whole. Were the caption "Results", then "Results2" would leave "2", but
        // "test4" would leave "4" as well.
        while (start < name.GetLength() && prefix.Find(name[start]) >= 0)
            ++start;
        const CString rest = name.Mid(start);
        // A name made up of caption characters alone leaves nothing and does not count as a
        // number.
        bool digits = !rest.IsEmpty();
        for (int i = 0; i < rest.GetLength() && digits; ++i)
            digits = std::iswdigit(rest[i]) != 0;
        if (digits) {
            const int number = int(std::wcstol(LPCWSTR(rest), nullptr, 10));
            // The last match in tree order wins, not the highest: folders numbered 3 and then 2
            // give 3 as the next count. Zero is ignored, and a tree without a match gives 1.
            if (number >= 1)
                count = number + 1;
        }
        kv::ComPtr<IFeature> next;
        feature->GetNextFeature(&next);
        feature = next;
    }
    return count;
}

} // namespace

void dngdfSetConfigurationMode(bool on) {
    g_configurationMode = on;
}

bool dngdfGetConfigurationMode() {
    return g_configurationMode;
}

// The total for the progress display: the original bodies of all three results, without the
// display copies. It ignores error codes and the user's choice, so a save that leaves a set out
// makes fewer steps than this. The const_cast is there because the lists are read through a
// non-const GetCount.
int CDiffSet::CountResultBodies() const {
    int count = const_cast<mil_com_list&>(m_AMinusBBodies).GetCount() +
                const_cast<mil_com_list&>(m_IntersectBodies).GetCount();
    if (m_pDocB)
        count += m_pDocB->GetBMinusABodies().GetCount();
    return count;
}

int CDiffSet::SaveToResultDocument() {
    if (!m_pResultDoc)
        return kFailed;
    // Only this save refuses a second run; SaveToDocumentA and SaveToDocumentB set the flag but do
    // not test it.
    if (m_bResultsSaved)
        return kSavedAlready;
    const int total = CountResultBodies();
    std::optional<dnMultiProgressIndicator> progress;
    OpenProgress(progress, total);
    ReportSaveProgress(kCountReset, total);
    IPartDoc* part = PartOf(m_pResultDoc);
    // The positions matter: `looks` below refers to these entries by index, with B minus A at 1
    // and A minus B at 2.
    const ResultSet sets[] = {
        {&m_IntersectBodies, m_nIntersectError, true, kIdsIntersection, &m_IntersectFeatures},
        {&m_pDocB->GetBMinusABodies(), m_nBMinusAError, true, kIdsOtherOnly, &m_pDocB->GetResultFeatures()},
        {&m_AMinusBBodies, m_nAMinusBError, true, kIdsOwnOnly, &m_AMinusBFeatures},
    };
    for (const ResultSet& set : sets) {
        if (!Saveable(set.code))
            continue;
        const CString caption = SaveText(set.caption);
        const int answer = MakeFeatures(part, set, total, [&](int n) {
            CString name;
            name.Format(L"%s%ld", LPCWSTR(caption), long(n));
            return name;
        });
        // Features made up to this point stay in the document. The flag is still unset, so a later
        // call is not turned away.
        if (answer != kSaved)
            return answer;
    }
    // Colours, then a folder per set, in the order intersection, A minus B, B minus A.
    const struct {
        const ResultSet* set;
        const wchar_t* colour;
        COLORREF fallback;
    } looks[] = {{&sets[0], L"IntersectBodyColor", 0x808000},
                 {&sets[2], L"Part1SubtractColor", 0xe10000},
                 {&sets[1], L"Part2SubtractColor", 0x404080}};
    kv::ComPtr<IModelDoc2> resultDoc(m_pResultDoc->GetModelDoc2());
    _variant_t base;
    if (resultDoc)
        resultDoc->GetMaterialPropertyValues(base.GetAddress());
    // Starts from the result document's own nine values, so that the loop below needs to replace
    // only the first three. Values that cannot be read stay zero, and more than nine are cut off.
    std::vector<double> values(9, 0.0);
    const std::vector<double> read = kv::com::ArrayElements<double>(base);
    std::copy_n(read.begin(), std::min<size_t>(read.size(), values.size()), values.begin());
    for (const auto& look : looks) {
        // An empty result (code 6) has no feature to colour or group.
        if (!Saveable(look.set->code) || look.set->Made().empty())
            continue;
        COLORREF colour = look.fallback;
        if (CSettingsKey* key = m_pTheApp ? m_pTheApp->GetAppSettings() : nullptr)
            key->GetColorValue(look.colour, colour);
        // Red, green and blue are taken from the low byte upwards and scaled to 0..1: 0xe10000
        // gives 0, 0 and 225 / 255, about 0.88.
        values[0] = (colour & 0xff) / 255.0;
        values[1] = ((colour >> 8) & 0xff) / 255.0;
        values[2] = ((colour >> 16) & 0xff) / 255.0;
        const _variant_t packed = kv::com::MakeArray(values);
        VARIANT noConfiguration;
        VariantInit(&noConfiguration);
        int answer = kSaved;
        for (IFeature* feature : look.set->Made()) {
            VARIANT_BOOL done = 0;
            // The host can return success and still report through `done` that nothing was set, so
            // both are checked. The remaining features are still coloured, but after a failure the
            // set gets no folder.
            if (FAILED(feature->SetMaterialPropertyValues(packed, noConfiguration, &done)) || !done)
                answer = kFailed;
            if (!ReportSaveProgress(-1, total)) {
                answer = kStopped;
                break;
            }
        }
        if (answer != kSaved)
            return answer;
        kv::ComPtr<IFeature> folder;
        answer = MakeFolder(resultDoc.Get(), look.set->Made(), SaveText(look.set->caption), &folder, total);
        if (answer != kSaved)
            return answer;
    }
    MakeParentFolder(resultDoc.Get(), {}, 0, CString());
    // The results live as features now: their temporary bodies go.
    ShowIntersection(false);
    ShowOwnSubtraction(false);
    ShowOtherSubtraction(false);
    // Set before the last progress report: if the user stops at that point the answer is kStopped,
    // yet the next call returns kSavedAlready.
    m_bResultsSaved = 1;
    return ReportSaveProgress(-1, total) ? kSaved : kStopped;
}

namespace {

/// One save into `target`: the features and folders of the three sets, then the parent folder.
int SaveInto(CAddInDoc* target, const ResultSet (&sets)[3], int saveCount, const CString& configuration,
             int total) {
    IPartDoc* part = PartOf(target);
    IModelDoc2* doc = target ? target->GetModelDoc2() : nullptr;
    // All features are made before the first folder, so a failure or stop in this loop leaves
    // loose features and no folders.
    for (const ResultSet& set : sets) {
        if (!set.wanted || !Saveable(set.code))
            continue;
        const CString caption = SaveText(set.caption);
        const int answer = MakeFeatures(part, set, total, [&](int n) {
            CString name;
            // With save count 2 the third body becomes the caption followed by "2-3". The count
            // keeps the names of successive saves apart, which MakeFolder needs because it selects
            // by name.
            name.Format(L"%s%ld-%ld", LPCWSTR(caption), long(saveCount), long(n));
            return name;
        });
        if (answer != kSaved)
            return answer;
    }
    // Folders in the order intersection, only-this-document, only-the-other.
    std::vector<kv::ComPtr<IFeature>> folders;
    for (int index : {0, 2, 1}) {
        const ResultSet& set = sets[index];
        if (!set.wanted || !Saveable(set.code))
            continue;
        CString name = SaveText(set.caption);
        if (saveCount >= 1) {
            CString number;
            number.Format(L"%i", saveCount);
            name += number;
        }
        kv::ComPtr<IFeature> folder;
        const int answer = MakeFolder(doc, set.Made(), name, &folder, total);
        if (answer != kSaved)
            return answer;
        folders.push_back(folder);
    }
    // The plain pointers stay valid because `folders` holds a reference to each one until the
    // function returns.
    std::vector<IFeature*> raw;
    for (const kv::ComPtr<IFeature>& folder : folders)
        raw.push_back(folder.Get());
    return MakeParentFolder(doc, raw, saveCount, configuration);
}

} // namespace

int CDiffSet::SaveToDocumentA(bool otherOnly, bool ownOnly, bool intersection, bool secondConfiguration) {
    if (!m_pDocA || !m_pDocB)
        return kFailed;
    const int total = CountResultBodies();
    std::optional<dnMultiProgressIndicator> progress;
    OpenProgress(progress, total);
    ReportSaveProgress(kCountReset, total);
    // Found by walking A's feature tree and kept in the member, because SaveToDocumentB names its
    // features and folders with the same number.
    m_nSaveCount = NextSaveCount(m_pDocA->GetModelDoc2());
    const bool configurationMode = dngdfGetConfigurationMode();
    const ResultSet fromA[3] = {
        {&m_IntersectBodies, m_nIntersectError, intersection, kIdsIntersection, &m_IntersectFeatures},
        {&m_pDocB->GetBMinusABodies(), m_nBMinusAError, otherOnly, kIdsOtherOnly,
         &m_pDocB->GetResultFeatures()},
        {&m_AMinusBBodies, m_nAMinusBError, ownOnly, kIdsOwnOnly, &m_AMinusBFeatures},
    };
    // The configuration name is passed only in configuration mode; otherwise the parent folder
    // gets the numbered name and shows in every configuration.
    int answer = SaveInto(m_pDocA, fromA, m_nSaveCount,
                          configurationMode ? ConfigurationName(m_pDocA) : CString(), total);
    if (answer == kSaved && configurationMode && secondConfiguration) {
        // The second pass writes into the same document, so it needs its own number or its feature
        // names would repeat those of the first.
        ++m_nSaveCount;
        // Lets go of the first pass's references, also for sets the user did not choose, because
        // the next pass uses the two subtraction lists with their roles exchanged.
        for (const ResultSet& set : fromA)
            set.Empty();
        // As seen from B: the two subtractions swap captions and arrays.
        const ResultSet fromB[3] = {
            {&m_IntersectBodies, m_nIntersectError, intersection, kIdsIntersection, &m_IntersectFeatures},
            {&m_AMinusBBodies, m_nAMinusBError, ownOnly, kIdsOtherOnly, &m_pDocB->GetResultFeatures()},
            {&m_pDocB->GetBMinusABodies(), m_nBMinusAError, otherOnly, kIdsOwnOnly, &m_AMinusBFeatures},
        };
        // Still saved into A, but tied to the name of B's active configuration. The user's flags
        // follow the bodies, not the captions: `ownOnly` still selects A minus B, now captioned as
        // the other document's.
        answer = SaveInto(m_pDocA, fromB, m_nSaveCount, ConfigurationName(m_pDocB), total);
    }
    if (answer == kSaved && !ReportSaveProgress(-1, total))
        answer = kStopped;
    // The flag is set only when each pass and the last progress report went through; features made
    // by a stopped or failed save stay in the document.
    if (answer == kSaved)
        m_bResultsSaved = 1;
    return answer;
}

// Mirrors SaveToDocumentA from B's side: A minus B is now what only the other document has, and B
// minus A is B's own. The feature lists change places with them.
int CDiffSet::SaveToDocumentB(bool otherOnly, bool ownOnly, bool intersection) {
    if (!m_pDocA || !m_pDocB)
        return kFailed;
    const int total = CountResultBodies();
    std::optional<dnMultiProgressIndicator> progress;
    OpenProgress(progress, total);
    ReportSaveProgress(kCountReset, total);
    const ResultSet sets[3] = {
        {&m_IntersectBodies, m_nIntersectError, intersection, kIdsIntersection, &m_IntersectFeatures},
        {&m_AMinusBBodies, m_nAMinusBError, otherOnly, kIdsOtherOnly, &m_pDocB->GetResultFeatures()},
        {&m_pDocB->GetBMinusABodies(), m_nBMinusAError, ownOnly, kIdsOwnOnly, &m_AMinusBFeatures},
    };
    // Uses the number as it stands in m_nSaveCount and does not scan B's tree. The empty
    // configuration name means that the parent folder in B is never tied to a configuration.
    int answer = SaveInto(m_pDocB, sets, m_nSaveCount, CString(), total);
    if (answer == kSaved && !ReportSaveProgress(-1, total))
        answer = kStopped;
    if (answer == kSaved)
        m_bResultsSaved = 1;
    return answer;
}
