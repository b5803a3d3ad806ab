// The Symmetry Check document of a part: the checks before the page opens, and a run on the
// part's body about a planar sheet the modeler makes in the symmetry plane.
#pragma once

#include "framework/docs/CKvPartDoc.h"
#include "tools/mirroraudit/dnsckDoc.h"
#include "tools/mirroraudit/dnsckMirrorAudit.h"

class dnsckKvPrtDoc : public CKvPartDoc, public dnsckDoc {
public:
    explicit dnsckKvPrtDoc(IModelDoc* doc);
    ~dnsckKvPrtDoc() override;

    /// Refuses a part without bodies and asks before checking more than 50; a refusal closes
    /// the document, so the caller must not touch it afterwards.
    void StartCheck() override;
    /// Builds the plane surface and transform and runs the part engine; true when it ran to the
    /// end, its results then waiting in `TakeFaceResults`.
    bool RunCheck() override;
    int CollectBodies() override;
    /// Appends the part's bodies, one reference each for the caller; 1 when `items` is not empty.
    int GetCheckItems(DNFpArray<IBody2*>& items) override;
    bool BuildPlaneSurface() override;
    void BuildPlaneTransform() override;

    /// The face records of the last finished run, handed over (the page keeps pointers into
    /// them while it shows them); empty arrays when no run finished since.
    dnsckFaceResults TakeFaceResults() { return std::move(m_faceResults); }

    /// The host's selection changed.
    int OnPartEvent13() override { return OnSelectionNotify(); }
    /// A body's visibility changed.
    int OnPartEvent15() override;

private:
    /// The held body again, by its name: a plane the check builds may rebuild the part, and a
    /// rebuilt body is a new object.
    void FindHeldBodyAgain();
    /// The 16 values of the plane's transform from its own frame (XY the plane) to the model.
    bool PlaneFrame(double values[16]) const;

    dnsckFaceResults m_faceResults;
};
