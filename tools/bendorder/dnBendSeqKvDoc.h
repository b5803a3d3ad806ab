// The Bend Sequence run document: it checks the active part, collects its sheet-metal bodies and
// their bends, shows the page (or serves the automation interface) and hands the bodies to the
// drawing run; and the part wrapper that passes the user's feature picks in the model to the page.
#pragma once

#include "framework/docs/CKvModelDoc.h"
#include "framework/docs/CKvPartDoc.h"
#include "host/api/IDrawingDoc.h"
#include "platform/com/ComPtr.h"
#include "tools/bendorder/dnBendSeqFeatures.h"

#include <memory>
#include <vector>

class dnPMPageBendSeq;

/// Result codes of a Bend Sequence run, as the automation interface passes them on.
namespace dnbs_code {
inline constexpr long kDone = 0;
inline constexpr long kNothing = -1;
inline constexpr long kNoBody = 5;
inline constexpr long kNotPartOrAssembly = 6;
inline constexpr long kFileExists = 20;
inline constexpr long kToolRunning = 24;
inline constexpr long kNoActivePart = 8002;
inline constexpr long kFlatPatternState = 11008;
inline constexpr long kNoRun = 13002;
inline constexpr long kNotInitialised = 13003;
inline constexpr long kNotSavedOrNoSheetMetal = 13004;
inline constexpr long kBadArgument = 13005;
inline constexpr long kNoSheetFormat = 13006;
inline constexpr long kStateB = 13008;
inline constexpr long kStateA = 13011;
} // namespace dnbs_code

class dnBendSeqKvDoc : public CKvModelDoc {
public:
    explicit dnBendSeqKvDoc(IModelDoc* doc);
    ~dnBendSeqKvDoc() override;

    /// Checks the document, collects the bodies and, unless `silent`, shows the page. Every
    /// refusal closes the run (this object is gone) before the code is returned.
    long Start(int silent);
    /// The page closed: it goes, the drawings are made when the user confirmed, the run closes.
    int End();
    /// Runs the drawing generation on the working list; a run from the command uses the values
    /// the page stored instead of the arguments.
    long RunDrawingGeneration(const CString& sheetFormatPath, const CString& outputPath, int allInOne,
                              int saveOutput);
    /// Sets every body's drawing path (the page's values replace the arguments while it exists).
    void AssignOutputPaths(int allInOne, const CString& folder, const CString& fileName);
    int AnyOutputFileExists() const;
    int GetBodyCount() const;
    dnPMPageBendSeq* GetShownPage() const { return m_pageShown ? m_page.get() : nullptr; }
    dnPMPageBendSeq* GetPage() const { return m_page.get(); }
    /// Hands the run's page to the caller without closing it; the run then has none.
    std::unique_ptr<dnPMPageBendSeq> TakePage();
    void Reset();

    // ---- the automation operations ----
    /// The bends of the body record named as `body`, in bend order (counted); their number.
    int GetBendListForBody(IBody2* body, std::vector<kv::ComPtr<IFeature>>& bends);
    long SetResequencedBendListForBody(IBody2* body, const std::vector<IFeature*>& bends);
    long SetDrawingFileNameForBody(IBody2* body, const CString& fileName);
    long GenerateDrawing(const CString& sheetFormatPath, const CString& folder, short oneDrawingPerBody,
                         const CString& fileName, short overwrite,
                         std::vector<kv::ComPtr<IDrawingDoc>>& drawings);

    // ---- the step configuration names ----
    /// The names the next run would give its configurations, body by body.
    std::vector<CString> BuildStepNames() const;
    /// 1 when a built name equals a configuration name of the document, case ignored.
    int NamesClash(const std::vector<CString>& configurations) const;
    /// Raises the counter until no step name clashes with a configuration of the document.
    void ChooseUniqueCounter();
    unsigned GetCounter() const { return m_counter; }

    // ---- fields the page reads and writes ----
    std::vector<dnBendSeqPartInfo>& CollectedParts() { return m_collected; }
    std::vector<dnBendSeqPartInfo>& WorkingParts() { return m_working; }
    const std::vector<kv::ComPtr<IDrawingDoc>>& GetDrawings() const { return m_drawings; }
    int m_flatPatternState = 0;
    int m_bendsLeftOut = 0;
    CString m_sheetFormatPath;
    CString m_outputPath;
    int m_allInOne = 0;
    int m_saveOutput = 0;
    int m_generateOnClose = 0;
    int m_hiddenBody = 0;
    int m_pageShown = 0;

private:
    /// Hands this wrapper to the application, which deletes it.
    void Close();
    void CollectBodies();
    void CollectPart();
    void LeaveOutSuppressedBends();
    int IsAssemblyEmpty();
    int CountPartBodies();
    std::vector<CString> ReadConfigurationNames();
    /// The body record named as the host body, searched part by part; null when none.
    dnBendSeqBodyInfo* FindBodyRecord(IBody2* body);

    std::vector<dnBendSeqPartInfo> m_collected;
    std::vector<dnBendSeqPartInfo> m_working;
    /// The page of an interactive run, while it is open.
    std::unique_ptr<dnPMPageBendSeq> m_page;
    unsigned m_counter = 0;
    std::vector<kv::ComPtr<IDrawingDoc>> m_drawings;
};

/// The part as the interactive run follows it: a feature picked in the model selects its bend
/// in the page's tree.
class dnBendSeqKvPartDoc : public CKvPartDoc {
public:
    explicit dnBendSeqKvPartDoc(IModelDoc* doc) : CKvPartDoc(doc) {}

    int OnPartEvent13() override;
    /// The feature selected last in the document (counted), or null.
    kv::ComPtr<IFeature> GetLastSelectedFeature();
};
