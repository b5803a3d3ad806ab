// The handlers of domes, drafts, ribs, shells, scale features and variable-radius fillets.
#pragma once

#include "featurewrappers/modKvDome.h"
#include "featurewrappers/modKvDraft.h"
#include "featurewrappers/modKvRib.h"
#include "featurewrappers/modKvScale.h"
#include "featurewrappers/modKvShell.h"
#include "featurewrappers/modKvVarFillet.h"
#include "tools/simplify/criteria/CScaleDlg.h"
#include "tools/simplify/criteria/kvUIDome.h"
#include "tools/simplify/criteria/kvUIDraft.h"
#include "tools/simplify/criteria/kvUIFillets.h"
#include "tools/simplify/criteria/kvUIModifyShell.h"
#include "tools/simplify/criteria/kvUIRevolveRib.h"
#include "tools/simplify/handlers/dnCriteriaHandler.h"

// The template arguments are the record type, the find dialog and the replace dialog. Domes use
// the same dialog class for both, in two separate objects.
class dnDomeList : public dnAppliedList<modDome, kvUIDome, kvUIDome> {
public:
    dnDomeList();
    // Returns 1 once the criteria have been taken over and 0 for a feature of another kind; the
    // other handlers here do the same.
    int CriteriaFromSelection(IFeature* feature) override;
    void GetRowTexts(modFeature* record, int row, int mode) override;
    CString GetClassNameText() const override { return CString(L"dnDomeList"); }
    void FindTemplateFromDialog() override;
    void PrefillReplaceDialog() override;
    void ReplaceTemplateFromDialog() override;
    // Reads the replace record, so ReplaceTemplateFromDialog has to run first for the dialog's
    // values to count.
    void ReplaceFeatures(int mode) override;

protected:
    const wchar_t* TypeName() const override { return L"Dome"; }
    void Reset(modDome& record) override;
};

// Kind and angle can be searched for, but only the angle can be changed; a draft keeps its kind.
class dnDraftList : public dnAppliedList<modDraft, kvUIDraft, kvUIDraft> {
public:
    dnDraftList();
    int CriteriaFromSelection(IFeature* feature) override;
    void GetRowTexts(modFeature* record, int row, int mode) override;
    CString GetClassNameText() const override { return CString(L"dnDraftList"); }
    void FindTemplateFromDialog() override;
    void PrefillReplaceDialog() override;
    void ReplaceTemplateFromDialog() override;
    void ReplaceFeatures(int mode) override;

protected:
    const wchar_t* TypeName() const override { return L"Draft"; }
    void Reset(modDraft& record) override;
};

// Thickness and draft are changed independently. Draft on/off, its option and its angle are
// written only if the dialog asks for a draft change.
class dnRibList : public dnAppliedList<modRib, kvUIRib, kvUIRib> {
public:
    dnRibList();
    int CriteriaFromSelection(IFeature* feature) override;
    void GetRowTexts(modFeature* record, int row, int mode) override;
    CString GetClassNameText() const override { return CString(L"dnRibList"); }
    void FindTemplateFromDialog() override;
    void PrefillReplaceDialog() override;
    void ReplaceTemplateFromDialog() override;
    void ReplaceFeatures(int mode) override;

protected:
    const wchar_t* TypeName() const override { return L"Rib"; }
    void Reset(modRib& record) override;
};

// The only handler here with different classes for finding and replacing, since the replace dialog
// has separate switches for the main thickness and the face thicknesses.
class dnShellList : public dnAppliedList<modShell, kvuishell, kvuiModifyShellParam> {
public:
    dnShellList();
    int CriteriaFromSelection(IFeature* feature) override;
    void GetRowTexts(modFeature* record, int row, int mode) override;
    CString GetClassNameText() const override { return CString(L"dnShellList"); }
    void FindTemplateFromDialog() override;
    void PrefillReplaceDialog() override;
    void ReplaceTemplateFromDialog() override;
    // Uses the find dialog as well as the replace dialog, to pick out the single faces whose
    // thickness is to change.
    void ReplaceFeatures(int mode) override;

protected:
    const wchar_t* TypeName() const override { return L"Shell"; }
    void Reset(modShell& record) override;
};

/// Scales keep two find records, one per scaling mode; the find dialog's two check boxes choose
/// which of them take part.
class dnScaleList : public dnAppliedList<modScale, CScaleDlg, CScaleDlg> {
public:
    // Creates the second find record and replaces the replace dialog with one in modify mode.
    dnScaleList();
    ~dnScaleList() override;
    int CriteriaFromSelection(IFeature* feature) override;
    // Overridden to cover m_nonUniformRecord too, which is private to this class.
    void ResetCriteria() override;
    // Overridden, like FindFiltered, to search with the templates of the ticked check boxes.
    int Find(bool includeSuppressed, bool includeUnsuppressed) override;
    int FindFiltered(bool includeSuppressed, bool includeUnsuppressed, int filterOn,
                     const CString& valueSource, double tolerancePercent, double reference) override;
    void GetRowTexts(modFeature* record, int row, int mode) override;
    CString GetClassNameText() const override { return CString(L"dnScaleList"); }
    void FindTemplateFromDialog() override;
    void PrefillReplaceDialog() override;
    void ReplaceTemplateFromDialog() override;
    void ReplaceFeatures(int mode) override;

    // Both accessors return references to records this handler owns, so they are valid only as
    // long as the handler is.
    modScale& UniformRecord() { return *m_findRecord; }
    modScale& NonUniformRecord() { return *m_nonUniformRecord; }

protected:
    const wchar_t* TypeName() const override { return L"Scale"; }
    // Tells the two find records apart by address, so it is meant for those two and not for the
    // replace record.
    void Reset(modScale& record) override;

private:
    /// The find records whose check box is on.
    DNFpArray<modFeature*> ActiveTemplates() const;

    // Criteria for non-uniform scales, with a factor for each axis; the inherited m_findRecord
    // serves the uniform ones with factorX alone.
    std::unique_ptr<modScale> m_nonUniformRecord;
};

/// Variable-radius fillets: the first criterion and replacement radius belong to the larger end
/// of an item, the second to the smaller.
class dnVarFilletList : public dnAppliedList<modVariableFillet, kvUIVariableFillet, kvUIVariableFillet> {
public:
    dnVarFilletList();
    int CriteriaFromSelection(IFeature* feature) override;
    void GetRowTexts(modFeature* record, int row, int mode) override;
    CString GetClassNameText() const override { return CString(L"dnVarFilletList"); }
    void FindTemplateFromDialog() override;
    void PrefillReplaceDialog() override;
    void ReplaceTemplateFromDialog() override;
    // Matches and rewrites edge by edge, using the criteria that the find dialog holds at that
    // moment.
    void ReplaceFeatures(int mode) override;

protected:
    const wchar_t* TypeName() const override { return L"VarFillet"; }
    // Leaves one item in each radius array; the find and replace templates use just that item.
    void Reset(modVariableFillet& record) override;
};

/// The parameter objects of the records (null for another kind).
modKvDome* DomeParams(modFeature* record);
// These are free functions, so code outside the handlers can read a record's parameters too. The
// pointer refers to the record's own object, and a change through it changes the record.
modKvDraft* DraftParams(modFeature* record);
modKvRib* RibParams(modFeature* record);
modKvShell* ShellParams(modFeature* record);
modKvScale* ScaleParams(modFeature* record);
modKvVariableFillet* VarFilletParams(modFeature* record);
