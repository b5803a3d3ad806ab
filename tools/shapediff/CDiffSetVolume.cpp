// The volume comparison: what A has and B has not, what B has and A has not, and what both have,
// built by host Booleans on copies of the parts' solid bodies.
#include "tools/shapediff/CDiffSet.h"

#include "framework/app/dnResLoader.h"
#include "framework/settings/CSettingsKey.h"
#include "host/api/IBody.h"
#include "host/api/IKelvane.h"
#include "host/api/IModeler.h"
#include "host/api/PreferenceIds.h"
#include "pageframework/dialogs/dnMultiProgress.h"
#include "tools/shapediff/CAddInApp.h"
#include "tools/shapediff/CAddInDoc.h"
#include "tools/shapediff/GdfVolumeEngine.h"
#include "tools/shapediff/dngdfProgress.h"

#include <array>
#include <chrono>
#include <optional>
#include <utility>

namespace {

constexpr UINT kIdsNameTooLong = 76;
constexpr UINT kIdsResultExtension = 17;
constexpr UINT kIdsResultNameFormat = 69;
constexpr UINT kIdsOperationCaptions[3] = {110, 111, 112};
constexpr UINT kIdsVolumeStopped = 179;
constexpr UINT kIdsVolumeFaceDisjoint = 235;
constexpr UINT kIdsVolumesEqual = 2824;
constexpr UINT kIdsNoSolid = 2825;

/// The solid bodies of a wrapper's part, one reference each in the list.
GdfBodyList Solids(CAddInDoc* doc) {
    GdfBodyList bodies;
    mil_list list;
    if (doc)
        doc->GetBodies(0, list);
    for (int i = 0; i < list.GetCount(); ++i) {
        kv::ComPtr<IUnknown> unknown;
        unknown.Attach(static_cast<IUnknown*>(list.GetAt(i)));
        kv::ComPtr<IBody2> body;
        if (unknown &&
            unknown->QueryInterface(IID_IBody2, reinterpret_cast<void**>(body.GetAddressOf())) == S_OK)
            bodies.push_back(body);
    }
    return bodies;
}

/// The 16-value host record of a transform.
std::array<double, 16> HostRecord(const mil_transform& t) {
    std::array<double, 16> record{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            record[size_t(i * 3 + j)] = t.matrix.m[i][j];
    record[9] = t.translation.x;
    record[10] = t.translation.y;
    record[11] = t.translation.z;
    record[12] = t.scale;
    return record;
}

bool IsIdentity(const mil_transform* t) {
    if (!t)
        return true;
    mil_transform identity;
    mil_transform_init(&identity);
    return mil_transform_is_identical(t, &identity);
}

CString VolumeText(UINT id) {
    dnResLoader resources;
    return CAddInApp::LoadResourceText(id);
}

void TakeInto(const GdfBodyList& bodies, mil_com_list& list) {
    for (const kv::ComPtr<IBody2>& body : bodies)
        list.Add(body.Get());
}

/// Into a wrapper's own list, which holds one reference per body.
void TakeInto(const GdfBodyList& bodies, mil_list& list) {
    for (kv::ComPtr<IBody2> body : bodies)
        list.Add(body.Detach());
}

GdfBodyList Copies(const GdfBodyList& bodies) {
    GdfBodyList copies;
    for (const kv::ComPtr<IBody2>& body : bodies)
        if (kv::ComPtr<IBody2> copy = CopyBody(body.Get()))
            copies.push_back(copy);
    return copies;
}

bool Cancelled() {
    dnMultiProgressDlg* shown = dngdfIsProgressVisible() ? dnMultiProgressIndicator::Current() : nullptr;
    return shown && !shown->Check();
}

} // namespace

DiffStatus CDiffSet::CompareVolumes(CAddInDoc* a, CAddInDoc* b, const mil_transform* alignment) {
    const GdfBodyList solidsA = Solids(a);
    const GdfBodyList solidsB = Solids(b);
    if (solidsA.empty() || solidsB.empty())
        return kDiffNoSolid;
    // Faces that all matched within the tolerances leave no volume to either part, and the
    // Booleans, which the kernel often fails where every face of one body lies on the other's,
    // are not run: each part is all common volume.
    if (m_FaceStatus == kDiffIdentical) {
        m_pDocA = a;
        m_pDocB = b;
        m_dVolumeSeconds = 0.0;
        m_nAMinusBError = m_nBMinusAError = kGdfOperationEmpty;
        m_nIntersectError = kGdfOperationDone;
        return m_VolumeStatus = kDiffIdentical;
    }

    std::optional<dnMultiProgressIndicator> progress;
    if (dngdfIsProgressVisible()) {
        int weights[7] = {};
        MakeProgressWeights(weights);
        progress.emplace(7, weights);
    }
    m_dVolumeSeconds = 0.0;
    const auto start = std::chrono::steady_clock::now();
    m_pDocA = a;
    m_pDocB = b;

    GdfOperationContext context;
    kv::ComPtr<IModeler> modeler;
    IKelvane* host = m_pTheApp ? m_pTheApp->GetKVptr() : nullptr;
    if (host) {
        host->GetModeler(&modeler);
        double density = 0.0;
        if (SUCCEEDED(host->GetUserPreferenceDoubleValue(kv::host::app_double::kDensity, &density)) &&
            density > 0)
            context.density = density;
    }
    context.modeler = modeler.Get();
    // The position tolerance matches faces; as the kernel's fuzzy value it would glue material
    // thinner than it (a 4 mm fillet against a 5 mm one loses 1.4 % of the difference), so the
    // Booleans run at the kernel's own precision.
    context.tolerance = 0.0;
    // A pair the kernel cannot operate on fails at once on its whole bodies and then in every piece
    // of the retries; the budget makes it answer after about three times one operation.
    GdfBudget budget;
    context.budget = &budget;
    int operation = 0;
    context.progress = [&operation](int done, int known) {
        return ReportRetryProgress(operation, done, known);
    };
    // One kernel Boolean may take most of the run: the volume stage moves on with it.
    context.kernelProgress = [](double fraction) { return ReportComparisonProgress(6, int(fraction * 100)); };

    // B's bodies are placed relative to A's in every operation, so every result lies where A is.
    const std::array<double, 16> placement = HostRecord(alignment ? *alignment : m_Alignment);
    const double* placeB = IsIdentity(alignment ? alignment : &m_Alignment) ? nullptr : placement.data();
    GdfBodyList placedB = solidsB;
    if (placeB) {
        placedB.clear();
        for (const kv::ComPtr<IBody2>& body : solidsB)
            if (kv::ComPtr<IBody2> copy = CopyBody(body.Get())) {
                VARIANT_BOOL done = 0;
                copy->ISetXform(placeB, &done);
                placedB.push_back(copy);
            }
    }

    GdfVolumeRun run;
    run.goOn = ReportComparisonProgress(6, 0);
    if (run.goOn)
        run = RunVolumeComparison(solidsA, placedB, context, [&operation](int percent) {
            ++operation;
            return ReportComparisonProgress(6, percent);
        });
    GdfBodyList& aMinusB = run.results[0];
    GdfBodyList& bMinusA = run.results[1];
    GdfBodyList& common = run.results[2];
    m_nAMinusBError = run.codes[0];
    m_nBMinusAError = run.codes[1];
    m_nIntersectError = run.codes[2];
    const bool goOn = run.goOn;
    const bool inconsistent = run.inconsistent;
    DiffStatus status = kDiffCompared;
    if (!goOn)
        status = kDiffCancelled;
    else if (inconsistent)
        status = kDiffFailed;
    else if (IsOperationError(m_nAMinusBError) && IsOperationError(m_nBMinusAError) &&
             IsOperationError(m_nIntersectError))
        status = kDiffFailed;
    else if (m_nAMinusBError == kGdfOperationEmpty && m_nBMinusAError == kGdfOperationEmpty)
        status = m_VolumeStatus = kDiffIdentical;

    if (status == kDiffCompared && !m_bSilent) {
        if (m_nVolumeMode == 1) {
            MakePartsTransparent();
        } else if (m_nVolumeMode == 2 && m_pTheApp) {
            m_pResultDoc = m_pTheApp->OpenNewDoc();
            if (m_pResultDoc)
                m_pResultDoc->SetTitle(MakeResultDocumentName());
            else
                status = kDiffFailed;
        }
    }
    if (status == kDiffCompared && Cancelled())
        status = kDiffCancelled;
    if (status == kDiffCompared) {
        TakeInto(aMinusB, m_AMinusBBodies);
        TakeInto(bMinusA, b->GetBMinusABodies());
        TakeInto(common, m_IntersectBodies);
        if (m_nVolumeMode == 1) {
            TakeInto(Copies(aMinusB), m_AMinusBCopies);
            TakeInto(Copies(bMinusA), b->GetBMinusACopies());
        }
    }
    m_dVolumeSeconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / 1000.0;
    if (status != kDiffCompared && m_pResultDoc && m_pTheApp) {
        m_pTheApp->CloseDoc(m_pResultDoc);
        m_pResultDoc = nullptr;
    }
    return status;
}

CString CDiffSet::GetOperationErrorText(int hostCode) {
    const int id = GetOperationErrorMessage(hostCode);
    return id ? VolumeText(UINT(id)) : CString();
}

CString CDiffSet::GetVolumeStatusText() const {
    CString text;
    const int codes[3] = {m_nAMinusBError, m_nBMinusAError, m_nIntersectError};
    for (int i = 0; i < 3; ++i) {
        if (!IsOperationError(codes[i]))
            continue;
        text += VolumeText(kIdsOperationCaptions[i]) + L": " + GetOperationErrorText(codes[i]);
        if (i < 2)
            text += L"\r\n";
    }
    switch (m_VolumeStatus) {
    case kDiffCancelled:
        return VolumeText(kIdsVolumeStopped);
    case kDiffIdentical:
        return VolumeText(kIdsVolumesEqual);
    case kDiffDisjoint:
        return VolumeText(kIdsVolumeFaceDisjoint);
    case kDiffNoSolid:
        return VolumeText(kIdsNoSolid);
    case kDiffNotRun:
        return CString();
    default:
        return text;
    }
}

CString CDiffSet::MakeResultDocumentName() const {
    CString titleA, titleB;
    if (m_pDocA && m_pDocA->GetModelDoc2()) {
        titleA = m_pDocA->GetTitle();
        const int dot = titleA.ReverseFind(L'.');
        if (dot >= 0)
            titleA = titleA.Left(dot);
    }
    if (m_pDocB)
        titleB = m_pDocB->GetTitle();
    CString name;
    {
        dnResLoader resources;
        AfxFormatString2(name, kIdsResultNameFormat, titleA, titleB);
    }
    if (name.GetLength() > 256)
        name = VolumeText(kIdsNameTooLong) + VolumeText(kIdsResultExtension);
    // The name's file title: what comes before its extension.
    CString fileTitle = name;
    const int dot = fileTitle.ReverseFind(L'.');
    if (dot > 0)
        fileTitle = fileTitle.Left(dot);
    const CString extension = VolumeText(kIdsResultExtension);
    CString candidate = fileTitle + extension;
    if (!m_pTheApp || !m_pTheApp->isDocTitleExists(candidate))
        return candidate;
    for (int n = 1; n <= 101; ++n) {
        candidate.Format(L"%s_%d%s", LPCWSTR(fileTitle), n, LPCWSTR(extension));
        if (n == 101 || !m_pTheApp->isDocTitleExists(candidate))
            break;
    }
    return candidate;
}
