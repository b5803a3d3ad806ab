// The Geometry Analysis part document: the open results page, the run objects (run controller,
// highlight and annotation managers), the report views, units and body queries.
#pragma once

#include "framework/controls/dnUnits.h"
#include "framework/docs/CKvPartDoc.h"
#include "frameworkbase/DNFpArray.h"
#include "tools/shapeaudit/checklib/dngckLibInterface.h"

#include <memory>

class dngckHighlightMgr;
class dngckAnnotMgr;
class dnPMPropPageGckResults;
struct IBody2;

/// The part wrapper with the run objects; the host-facing operations are dngckKvDoc's.
class dngckDoc : public CKvPartDoc, public dngckRunDocument {
public:
    explicit dngckDoc(IModelDoc* doc);
    ~dngckDoc() override;

    virtual bool CreateRunObjects() { return false; }
    virtual bool DeleteRunObjects() { return false; }
    virtual int StartTool() = 0;
    virtual void HostCall120() {}
    virtual void HostCall560() {}

    dngckHighlightMgr* GetHighlightMgr() const { return m_highlight.get(); }
    dngckAnnotMgr* GetAnnotMgr() const { return m_annot.get(); }
    dngckLibInterface* GetLibInterface() const { return m_lib.get(); }

protected:
    std::unique_ptr<dngckHighlightMgr> m_highlight;
    std::unique_ptr<dngckAnnotMgr> m_annot;
    std::unique_ptr<dngckLibInterface> m_lib;
};

class dngckKvDoc : public dngckDoc {
public:
    explicit dngckKvDoc(IModelDoc* doc);
    ~dngckKvDoc() override;

    bool CreateRunObjects() override;
    bool DeleteRunObjects() override;
    int StartTool() override;
    void HostCall120() override;
    void HostCall560() override;
    int OnPartEvent13() override;

    // What the run controller asks of the document.
    const dngckCheckOptions* GetCheckOptions() override;
    /// The host body's face count.
    int GetBodyFaceCount(IBody2* body) override;
    /// Distinct edges over all faces of the body; 0 for null.
    int GetBodyEdgeCount(IBody2* body) override;
    /// Distinct end vertices of those edges; 0 for null.
    int GetBodyVertexCount(IBody2* body) override;
    CString GetTitle() override { return CKvModelDoc::GetTitle(); }
    CString GetPathName() override { return CKvModelDoc::GetPathName(); }
    void RecordRunStart(const dngckCheckOptions& options) override;
    CString LoadString(UINT id) override;
    CString GetInstallFolder() override;

    /// Appends the part's solid, then sheet bodies (one reference each); true when any.
    bool CollectBodies(DNFpArray<IBody2*>& bodies) const;
    /// Opens the results page, or shows the open one again (0).
    int ShowResultsPage();
    /// Clears the host selection and redraws.
    void ClearSelection() const;
    void Redraw() const;

    void SetReportViews(const CStringArray& views);
    void GetReportViews(CStringArray& views) const;

    dnPMPropPageGckResults* GetResultsPage() const { return m_page; }
    void SetResultsPage(dnPMPropPageGckResults* page) { m_page = page; }
    dnKvLengthUnit* GetLengthUnit() const { return m_lengthUnit.get(); }
    dnKvAngleUnit* GetAngleUnit() const { return m_angleUnit.get(); }

private:
    dnPMPropPageGckResults* m_page = nullptr;
    CStringArray m_reportViews;
    std::unique_ptr<dnKvLengthUnit> m_lengthUnit;
    std::unique_ptr<dnKvAngleUnit> m_angleUnit;
};
