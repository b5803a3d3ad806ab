/*
 * Holds the feature records of one part and sorts them into result lists that point at the same
 * records. The all list owns the records, and the other lists are only valid until ClearFeatures
 * deletes them. Painting and selecting return -1 here, so a derived document has to override them
 * for RestoreResultColours to have an effect. The binder methods pack a report folder and attach
 * it to the part.
 */
#include "tools/featurecompare/dnfdfDoc.h"

#include <memory>

#include "featurewrappers/modHostArrays.h"
#include "featurewrappers/modKvFeature.h"
#include "framework/package/FolderPackage.h"
#include "frameworkbase/dnSplitPath.h"
#include "host/api/IFace.h"
#include "platform/win32/FileSystem.h"

void dnSavedAppearances::Clear() {
    features.clear();
    faces.clear();
}

namespace {

/// Empties `list` back to its starting capacity and growth step.
void Reset(dnFeatureList& list) {
    list = dnFeatureList();
}

} // namespace

dnfdfDoc::dnfdfDoc(IModelDoc* doc) : CKvPartDoc(doc) {
    IModelDoc2* host = GetModelDoc2();
    if (!host)
        return;
    _variant_t values;
    if (SUCCEEDED(host->GetMaterialPropertyValues(values.GetAddress()))) {
        // Only a complete set of nine values is taken; otherwise the zeros stay.
        const std::vector<double> read = TakeDoubleArray(values, m_saved.part.size());
        if (read.size() == m_saved.part.size())
            std::copy(read.begin(), read.end(), m_saved.part.begin());
    }
}

dnfdfDoc::~dnfdfDoc() {
    m_saved.Clear();
}

void dnfdfDoc::ClearFeatures() {
    // Deletes through the all list alone; the other lists share these pointers, and deleting
    // through them too would free a record twice.
    for (int i = 0; i < m_all.GetSize(); ++i)
        delete dnAt(m_all, i);
    Reset(m_all);
    Reset(m_modified);
    Reset(m_unique);
    Reset(m_same);
    Reset(m_notCompared);
}

int dnfdfDoc::GetFeaturesOfType(dnfdfFeatType_e type, dnFeatureList& list) const {
    for (int i = 0; i < m_all.GetSize(); ++i)
        if (dnAt(m_all, i)->GetFeatType() == type)
            list.Add(dnAt(m_all, i));
    return 0;
}

int dnfdfDoc::ColourFeatures(COLORREF, const dnFeatureList&, bool) {
    return -1;
}

int dnfdfDoc::ColourFeature(COLORREF, modFeature*, bool) {
    return -1;
}

int dnfdfDoc::SelectFeatures(const dnFeatureList&, int) {
    return -1;
}

int dnfdfDoc::SelectFeature(modFeature*, int) {
    return -1;
}

int dnfdfDoc::ClearAll() {
    ClearFeatures();
    m_collectedTypes.Empty();
    return 0;
}

int dnfdfDoc::RestoreResultColours() {
    const COLORREF ignored = COLORREF(-1);
    ColourFeatures(ignored, m_unique, false);
    ColourFeatures(ignored, m_modified, false);
    return 0;
}

void dnfdfDoc::PruneUniqueFeatures() {
    // Runs backwards, so that RemoveAt does not shift entries still to be checked. The records
    // stay in the all list.
    for (int i = m_unique.GetSize() - 1; i >= 0; --i)
        if (dnAt(m_unique, i)->HasParentRecord())
            m_unique.RemoveAt(i);
}

bool dnfdfDoc::HasBinderAttachment(const CString& fileName) const {
    return IsFileStored(dnSplitPath(fileName).GetFileName()) == 1;
}

int dnfdfDoc::AddToDesignBinder(const CString& folder) {
    // A trailing slash would leave no file name: "out/Lid/" is cut to "out/Lid" and gives
    // "Lid.ruz".
    CString trimmed = folder;
    trimmed.TrimRight(L"/");
    const CString name = dnSplitPath(trimmed).GetFileName();
    if (name.IsEmpty())
        return 0;
    // Built in a folder of this process's own, so that no file beside the report is touched.
    const std::wstring scratch = kv::fs::MakeUniqueFolder(L"FeatureComparePkg");
    if (scratch.empty())
        return 0;
    const CString packagePath = CString(scratch.c_str()) + L"/" + name + L".ruz";
    int attached = 0;
    if (PackFolder(packagePath, trimmed) == 1)
        attached = AttachPackageFile(packagePath);
    // Removed last, because the package must exist while it is being attached, and also removed
    // when packing failed.
    kv::fs::DeleteCreatedPath(scratch);
    return attached;
}
