// The Symmetry Check document of an assembly: the checks before the page opens, and a run on
// the components' bodies about a temporary sheet in the symmetry plane.
#pragma once

#include "framework/docs/CKvAssemblyDoc.h"
#include "tools/mirroraudit/dnsckDoc.h"
#include "tools/mirroraudit/dnsckMirrorAudit.h"

class dnsckKvAsmDoc : public CKvAssemblyDoc, public dnsckDoc {
public:
    explicit dnsckKvAsmDoc(IModelDoc* doc);
    /// Writes back the assembly's own appearance when a run replaced it.
    ~dnsckKvAsmDoc() override;

    /// Refuses an assembly with fewer than two components that can take part, asks before
    /// checking more than 50 bodies; a No closes the document, so the caller must not touch it
    /// afterwards.
    void StartCheck() override;
    /// Builds the sheet and the plane transform and runs the assembly engine; true when it ran
    /// to the end, its results then waiting in `TakeComponentResults`.
    bool RunCheck() override;
    /// Releases the temporary sheet, then the base work.
    void ResetCheck() override;
    /// Deletes the 3D sketch and coordinate system the check created.
    void RemovePlaneSurface() override;
    int CollectBodies() override;
    /// Appends the bodies that can be checked, one reference each for the caller; their number.
    int GetCheckItems(DNFpArray<IBody2*>& items) override;
    bool BuildPlaneSurface() override;
    void BuildPlaneTransform() override;

    /// The component records of the last finished run, handed over (the page owns them from
    /// then on); empty when no run finished since.
    dnsckComponentResults TakeComponentResults() { return std::move(m_componentResults); }

    /// Counts of the results the page shows; the report reads them.
    int GetSymmetricPairCount() const { return m_pairCount; }
    void SetSymmetricPairCount(int count) { m_pairCount = count; }
    int GetUnmatchedCount() const { return m_unmatchedCount; }
    void SetUnmatchedCount(int count) { m_unmatchedCount = count; }

    /// The host's selection changed.
    int OnAssemblyEvent16() override { return OnSelectionNotify(); }

    /// The look an assembly with an appearance of its own shows while it is checked.
    static const double kNeutralLook[9];

private:
    /// The bodies of the components the host reports usable (borrowed from the wrapper).
    std::vector<IBody2*> CountableBodies();

    double m_savedAppearance[9] = {-1.0, -1.0, -1.0, -1.0, -1.0, -1.0, -1.0, -1.0, -1.0};
    unsigned char m_restoreAppearance = 0;
    int m_pairCount = 0;
    int m_unmatchedCount = 0;
    dnsckComponentResults m_componentResults;
};
