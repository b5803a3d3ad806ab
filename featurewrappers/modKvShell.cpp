/*
 * Holds a host shell's thickness, direction and face counts, plus a list of thicknesses for faces
 * that have their own. Construction reads these from the definition, and writing sends thicknesses
 * and direction back. CompareParams has two ways to rate thickness, chosen by the mode of this
 * side's multi-thickness count: value against value, or any thickness in common. The faces
 * themselves are fetched during CompareReferences and released at its end, so the face lists are
 * empty between comparisons. Both the thickness entries and the face references are owned by this
 * object.
 */
#include "featurewrappers/modKvShell.h"

#include <vector>

#include "featurewrappers/dnModelServices.h"
#include "featurewrappers/modHostArrays.h"
#include "featurewrappers/modSelectionAccess.h"
#include "host/api/IFace.h"
#include "host/api/IFeature.h"
#include "host/api/IModelDoc.h"
#include "host/api/features/IAppliedFeatureData.h"

namespace {

modKvShell* ShellOf(modFeature* record) {
    return record ? dynamic_cast<modKvShell*>(record->parameters) : nullptr;
}

/// True when `value` matches `other` by `value`'s mode.
bool Matches(const modParam<double>& value, double other) {
    // The argument order matters: the mode of `value` decides what counts as a match, while
    // `other` contributes just its number.
    return MatchParam(value, modParam<double>(other)) > 0;
}

} // namespace

modShell::modShell(IFeature* feature, IModelDoc* document) : modFeatureOf(feature, document) {
    SetParams(new modKvShell(this));
}

modKvShell::modKvShell(modFeature* record) : modKvFeature(record) {
    if (!record || !record->hostFeature)
        return;
    m_data.Attach(static_cast<IShellData*>(QueryDefinition(record, IID_IShellData)));
    ReadParams();
}

// The lists hold raw pointers, so the entries and face references must be freed explicitly.
modKvShell::~modKvShell() {
    ClearDoubleParamList(faceThicknesses);
    ClearFaceLists();
}

void modKvShell::SetFallbackValues() {
    thickness.value = 0.0;
    outward.value = true;
    removedFaceCount.value = 0;
    multiThicknessCount.value = 0;
    // Here the flag gets kModeEqual, so it takes part as a criterion, unlike after a successful
    // reading. The members above change in value and keep their modes.
    hasFaceThicknesses = modParam<int>(0, kModeEqual);
}

bool modKvShell::ReadParams() {
    if (!m_data) {
        SetFallbackValues();
        return false;
    }
    m_data->get_Thickness(&thickness.value);
    VARIANT_BOOL flag = outward.value ? 1 : 0;
    m_data->get_Outward(&flag);
    outward.value = flag != 0;
    LONG count = removedFaceCount.value;
    m_data->GetRemovedFaceCount(&count);
    removedFaceCount.value = count;
    count = multiThicknessCount.value;
    m_data->GetMultiThicknessCount(&count);
    multiThicknessCount.value = count;
    // `count` still holds the multi-thickness count here, not the removed-face count it was first
    // used for.
    hasFaceThicknesses = modParam<int>(count > 0 ? 1 : 0, kModeUnset);
    // The list is rebuilt from nothing on each reading; without the clearing, a second read would
    // append the same thicknesses again.
    ClearDoubleParamList(faceThicknesses);
    for (LONG i = 0; i < count; ++i) {
        double value = 0.0;
        // A thickness the host fails to give is left out, so the list can be shorter than the
        // count. WriteParams tests for that.
        if (SUCCEEDED(m_data->get_FaceThickness(i, &value)))
            faceThicknesses.Add(new modParam<double>(value));
    }
    return true;
}

bool modKvShell::WriteParams() {
    if (!m_data)
        return false;
    bool accepted = SUCCEEDED(m_data->put_Thickness(thickness.value));
    accepted = SUCCEEDED(m_data->put_Outward(outward.value ? 1 : 0)) && accepted;
    // Entries are written by position, so list and count must agree. With a count of 3 and 2
    // entries, position no longer tells which face is meant, and the face thicknesses are not
    // sent.
    if (multiThicknessCount.value > 0 && multiThicknessCount.value == faceThicknesses.GetSize())
        for (int i = 0; i < faceThicknesses.GetSize(); ++i)
            accepted =
                SUCCEEDED(m_data->put_FaceThickness(i, (*faceThicknesses.ElementAt(i))->value)) && accepted;
    // The feature state is queried only after a successful apply, and any state other than 0 turns
    // the result into false.
    return ApplyDefinition(m_data, accepted) && QueryHostFeatureState() == 0;
}

void modKvShell::CopyParams(modFeature* source) {
    modKvShell* from = ShellOf(source);
    if (!from)
        return;
    CopyUnlessSkipped(thickness, from->thickness);
    CopyUnlessSkipped(outward, from->outward);
    CopyUnlessSkipped(removedFaceCount, from->removedFaceCount);
    CopyUnlessSkipped(multiThicknessCount, from->multiThicknessCount);
    // The entries are cloned, not shared, because each object deletes its own list. The loop stops
    // at the smaller of the source's count and list size.
    ClearDoubleParamList(faceThicknesses);
    for (int i = 0; i < from->multiThicknessCount.value && i < from->faceThicknesses.GetSize(); ++i)
        faceThicknesses.Add(new modParam<double>(**from->faceThicknesses.ElementAt(i)));
}

double modKvShell::CompareParams(modFeature* other, dnCompareList* list) {
    modKvShell* theirs = ShellOf(other);
    if (!theirs)
        return 0.0;
    double compared = 0;
    double equal = 0;
    // With no list passed, this comparison can affect the score but adds no row.
    CompareParam(CString(), hasFaceThicknesses, theirs->hasFaceThicknesses, nullptr, &compared, &equal,
                 CString(), nullptr);
    CompareParam(kMsgShellOutward, outward, theirs->outward, list, &compared, &equal, 0);
    CompareParam(kMsgShellRemovedCount, removedFaceCount, theirs->removedFaceCount, list, &compared, &equal);
    CompareParam(kMsgShellMultiCount, multiThicknessCount, theirs->multiThicknessCount, list, &compared,
                 &equal);
    // This side's mode alone picks the method; the mode of the other shell's count is not
    // consulted.
    if (multiThicknessCount.mode != kModeUnset) {
        const int length = kRowKindLength;
        CompareParam(kMsgShellThickness, thickness, theirs->thickness, list, &compared, &equal, 0, &length);
        return ScoreOf(compared, equal);
    }
    // The count is no criterion: any thickness in common matches.
    if (theirs->multiThicknessCount.value == 0)
        CompareParam(kMsgShellThickness, thickness, theirs->thickness, list, &compared, &equal, 0, nullptr);
    // Any hit will do. A plain shell of 0.002 against one of 0.003 with face thicknesses 0.001 and
    // 0.002 misses on the main value and hits once on the faces, which is enough when matching for
    // equality.
    int matches = 0;
    const dnDoubleParamList& mine = faceThicknesses;
    const dnDoubleParamList& their = theirs->faceThicknesses;
    if (hasFaceThicknesses.value != 1) {
        matches += Matches(thickness, theirs->thickness.value) ? 1 : 0;
        if (theirs->hasFaceThicknesses.value == 1)
            for (int j = 0; j < their.GetSize(); ++j)
                matches += Matches(thickness, (*their.ElementAt(j))->value) ? 1 : 0;
    } else if (theirs->hasFaceThicknesses.value == 1) {
        for (int i = 0; i < mine.GetSize(); ++i)
            for (int j = 0; j < their.GetSize(); ++j)
                matches += Matches(**mine.ElementAt(i), (*their.ElementAt(j))->value) ? 1 : 0;
    } else {
        // The face values take on the mode of the main thickness, so that is the mode that governs
        // the match with the other shell's main thickness.
        for (int i = 0; i < mine.GetSize(); ++i)
            matches += Matches(modParam<double>((*mine.ElementAt(i))->value, thickness.mode),
                               theirs->thickness.value)
                           ? 1
                           : 0;
    }
    // The whole search counts as one criterion, however many pairs matched.
    compared += 1;
    if (matches > 0)
        equal += 1;
    return ScoreOf(compared, equal);
}

// Appends to removedFaces, so the list must be empty on entry, and m_data must be set.
void modKvShell::FetchRemovedFaces() {
    VARIANT array;
    VariantInit(&array);
    dnFaceArray fetched;
    m_data->GetRemovedFaces(&array);
    TakeFaces(array, fetched);
    for (int i = 0; i < fetched.GetSize() && i < removedFaceCount.value; ++i) {
        IFace2* face = *fetched.ElementAt(i);
        kv::ComPtr<IDispatch> body;
        // A face the model no longer holds is left out.
        m_data->GetFaceFilter(face, &body);
        if (body) {
            // ReleaseFaces below drops the references of the fetched array, so a face that is kept
            // needs one of its own.
            face->AddRef();
            removedFaces.value.Add(face);
        }
    }
    ReleaseFaces(fetched);
}

// Works like FetchRemovedFaces, but without asking the definition whether the model still holds
// the face.
void modKvShell::FetchMultiThicknessFaces() {
    VARIANT array;
    VariantInit(&array);
    dnFaceArray fetched;
    m_data->GetMultiThicknessFaces(&array);
    TakeFaces(array, fetched);
    for (int i = 0; i < fetched.GetSize() && i < multiThicknessCount.value; ++i) {
        IFace2* face = *fetched.ElementAt(i);
        face->AddRef();
        multiThicknessFaces.value.Add(face);
    }
    ReleaseFaces(fetched);
}

void modKvShell::ClearFaceLists() {
    ReleaseFaces(removedFaces.value);
    ReleaseFaces(multiThicknessFaces.value);
}

double modKvShell::CompareReferences(modFeature* other, dnCompareList* list) {
    modKvShell* theirs = ShellOf(other);
    // Face sets are compared only when both shells have the same count above zero. Unequal counts
    // are already rated in CompareParams.
    const bool removed =
        theirs && removedFaceCount.value > 0 && removedFaceCount.value == theirs->removedFaceCount.value;
    const bool multiple = theirs && multiThicknessCount.value > 0 &&
                          multiThicknessCount.value == theirs->multiThicknessCount.value;
    const modReferenceGate gate(*this, theirs, m_data.Get(), theirs ? theirs->m_data.Get() : nullptr, 0.0,
                                modReferenceGate::Order::OtherFirst, modReferenceGate::Refused::Ends,
                                removed || multiple);
    if (!gate.open)
        return gate.score;
    double compared = 0;
    double equal = 0;
    if (removed) {
        compared += 1;
        FetchRemovedFaces();
        theirs->FetchRemovedFaces();
        // The whole set is one criterion: a mismatch adds a single row, not one for each face.
        if (CompareBodyLists(removedFaces.value, theirs->removedFaces.value))
            equal += 1;
        else
            AddDashRow(list, kMsgShellRemovedFaces, kMsgGeometryGroup);
    }
    if (multiple) {
        compared += 1;
        FetchMultiThicknessFaces();
        theirs->FetchMultiThicknessFaces();
        const dnFaceArray& a = multiThicknessFaces.value;
        const dnFaceArray& b = theirs->multiThicknessFaces.value;
        if (!CompareBodyLists(a, b)) {
            AddDashRow(list, kMsgShellMultiFaces, kMsgGeometryGroup);
        } else {
            equal += 1;
            const int length = kRowKindLength;
            // -1.0 stands for a thickness that was not read, which keeps the index inside a list
            // shorter than the face list.
            auto thicknessAt = [](const dnDoubleParamList& values, int index) {
                return index < values.GetSize() ? **values.ElementAt(index) : modParam<double>(-1.0);
            };
            // The same faces may come in a different order on the two sides, so each of ours is
            // paired by body and its thickness is looked up by its own index: face 0 here may meet
            // face 2 there.
            for (int i = 0; i < a.GetSize(); ++i) {
                for (int j = 0; j < b.GetSize(); ++j) {
                    if (!CompareBodies(*a.ElementAt(i), *b.ElementAt(j)))
                        continue;
                    CString name;
                    if (list)
                        name = GetMessageText(kMsgShellFace) + FormatWithOneInt(L"<%d> ", i + 1) +
                               GetMessageText(kMsgShellFaceThickness);
                    CompareParam(name, thicknessAt(faceThicknesses, i),
                                 thicknessAt(theirs->faceThicknesses, j), list, &compared, &equal,
                                 list ? GetMessageText(kMsgShellMultiFaces) : CString(), &length);
                    // The first matching body settles the pair; going on could add a second row
                    // for the same face.
                    break;
                }
            }
        }
    }
    // Both objects filled their lists, so both are cleared; otherwise the next comparison would
    // append to these faces.
    ClearFaceLists();
    theirs->ClearFaceLists();
    return ScoreOf(compared, equal);
}
