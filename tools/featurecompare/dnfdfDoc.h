// The part document of Compare Features: the feature records read from the part, the result
// lists of the current comparison and the appearances the compared features had before it.
#pragma once

#include <array>
#include <map>
#include <vector>

#include "comparebase/dnfdfUnblock.h"
#include "framework/docs/CKvPartDoc.h"
#include "host/api/IFace.h"
#include "platform/base/Export.h"
#include "platform/com/ComPtr.h"
#include "tools/featurecompare/dnfdfEngine.h"

class modKvFeature;

/// Nine material values as the host gives and takes them: red, green, blue from 0 to 1, then six
/// further values passed through unchanged.
using dnAppearance = std::array<double, 9>;

/// The appearances recorded before a comparison painted the features.
struct dnSavedAppearances {
    std::map<IFeature*, dnAppearance> features;
    std::map<kv::ComPtr<IFace2>, dnAppearance, std::less<>> faces;
    /// The part's own appearance, read when the document was built (zeros when the host gave none).
    dnAppearance part{};

    /// Empties both maps, releasing the faces.
    void Clear();
};

class KV_EXPORT_CLASS dnfdfDoc : public CKvPartDoc {
public:
    explicit dnfdfDoc(IModelDoc* doc);
    ~dnfdfDoc() override;

    virtual bool CollectFeatures() = 0;
    virtual bool CollectUnsupportedFeatures() { return false; }
    /// Deletes every record and empties every list.
    virtual void ClearFeatures();
    /// Appends the records of type `type` in list order; 0.
    virtual int GetFeaturesOfType(dnfdfFeatType_e type, dnFeatureList& list) const;
    virtual dnFeatureList GetModifiedFeatures() const { return m_modified; }
    virtual dnFeatureList GetUniqueFeatures() const { return m_unique; }
    virtual dnFeatureList GetSameFeatures() const { return m_same; }
    virtual dnFeatureList GetNotComparedFeatures() const { return m_notCompared; }
    virtual dnFeatureList GetAllFeatures() const { return m_all; }
    virtual int GetNumModifiedFeats() const { return m_modified.GetSize(); }
    virtual int GetNumUniqueFeats() const { return m_unique.GetSize(); }
    /// Paints (set) or gives back the saved appearance (restore) of records; -1 here.
    virtual int ColourFeatures(COLORREF colour, const dnFeatureList& records, bool set);
    virtual int ColourFeature(COLORREF colour, modFeature* record, bool set);
    /// Selects records in the host by name (flag 1: add to the selection); -1 here.
    virtual int SelectFeatures(const dnFeatureList& records, int flag);
    virtual int SelectFeature(modFeature* record, int flag);
    /// ClearFeatures and an empty collected-types text; 0.
    virtual int ClearAll();
    /// ColourFeatures in restore mode on the unique, then the modified list; 0.
    virtual int RestoreResultColours();
    virtual int ReservedDocQuery() = 0;

    /// True when the document's design binder holds a file of that name (path stripped, case
    /// ignored).
    bool HasBinderAttachment(const CString& fileName) const;
    /// Packs the folder into "<folder name>.ruz", built in this process's private temp folder,
    /// and attaches it to the document's design binder; 1 when the host stored it.
    int AddToDesignBinder(const CString& folder);

    /// Drops from the unique list every record that has a parent record (bends).
    void PruneUniqueFeatures();

    /// The lists the comparison run fills (not owning; the records belong to the all list).
    dnFeatureList& AllFeatures() { return m_all; }
    dnFeatureList& NotComparedFeatures() { return m_notCompared; }
    dnFeatureList& ModifiedFeatures() { return m_modified; }
    dnFeatureList& UniqueFeatures() { return m_unique; }
    dnFeatureList& SameFeatures() { return m_same; }
    dnSavedAppearances& SavedAppearances() { return m_saved; }
    const CString& GetCollectedTypes() const { return m_collectedTypes; }

protected:
    dnSavedAppearances m_saved;
    dnFeatureList m_all;
    dnFeatureList m_notCompared;
    dnFeatureList m_modified;
    dnFeatureList m_unique;
    dnFeatureList m_same;
    CString m_collectedTypes;
};
