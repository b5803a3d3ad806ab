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

/// What the handlers of this file share: the operations every one of them answers the same way.
template <class Record, class FindDialog, class ReplaceDialog>
class dnAppliedList : public dnCriteriaHandler<Record, FindDialog, ReplaceDialog> {
public:
    int EditFindCriteria() override {
        return this->RunDialog(*this->m_findDialog, [this] { FindTemplateFromDialog(); });
    }
    int EditReplaceValues() override {
        PrefillReplaceDialog();
        return this->RunDialog(*this->m_replaceDialog, [this] { ReplaceTemplateFromDialog(); });
    }
    void ResetCriteria() override {
        Reset(*this->m_findRecord);
        this->RenewFindDialog();
    }
    void ReplaceSelected() override { ReplaceFeatures(0); }
    void ReplaceAll() override { ReplaceFeatures(1); }
    void GetColumnTitles() override {}
    int Find(bool includeSuppressed, bool includeUnsuppressed) override {
        return this->template FindPass<Record>(includeSuppressed, includeUnsuppressed, TypeName(), false, 0,
                                               CString(), 0, 0);
    }
    int FindFiltered(bool includeSuppressed, bool includeUnsuppressed, int filterOn,
                     const CString& valueSource, double tolerancePercent, double reference) override {
        return this->template FindPass<Record>(includeSuppressed, includeUnsuppressed, TypeName(), true,
                                               filterOn, valueSource, tolerancePercent, reference);
    }

    /// The find template from the find dialog (what OK of the find dialog does).
    virtual void FindTemplateFromDialog() = 0;
    /// The replace dialog from the first selected feature (several: blank values).
    virtual void PrefillReplaceDialog() = 0;
    /// The replace template from the replace dialog (what OK of the replace dialog does).
    virtual void ReplaceTemplateFromDialog() = 0;
    /// Mode 0 the selected features, 1 all found ones.
    virtual void ReplaceFeatures(int mode) = 0;

protected:
    virtual const wchar_t* TypeName() const = 0;
    virtual void Reset(Record& record) = 0;
};

class dnDomeList : public dnAppliedList<modDome, kvUIDome, kvUIDome> {
public:
    dnDomeList();
    int CriteriaFromSelection(IFeature* feature) override;
    void GetRowTexts(modFeature* record, int row, int mode) override;
    CString GetClassNameText() const override { return CString(L"dnDomeList"); }
    void FindTemplateFromDialog() override;
    void PrefillReplaceDialog() override;
    void ReplaceTemplateFromDialog() override;
    void ReplaceFeatures(int mode) override;

protected:
    const wchar_t* TypeName() const override { return L"Dome"; }
    void Reset(modDome& record) override;
};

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

class dnShellList : public dnAppliedList<modShell, kvuishell, kvuiModifyShellParam> {
public:
    dnShellList();
    int CriteriaFromSelection(IFeature* feature) override;
    void GetRowTexts(modFeature* record, int row, int mode) override;
    CString GetClassNameText() const override { return CString(L"dnShellList"); }
    void FindTemplateFromDialog() override;
    void PrefillReplaceDialog() override;
    void ReplaceTemplateFromDialog() override;
    void ReplaceFeatures(int mode) override;

protected:
    const wchar_t* TypeName() const override { return L"Shell"; }
    void Reset(modShell& record) override;
};

/// Scales keep two find records, one per scaling mode; the find dialog's two check boxes choose
/// which of them take part.
class dnScaleList : public dnAppliedList<modScale, CScaleDlg, CScaleDlg> {
public:
    dnScaleList();
    ~dnScaleList() override;
    int CriteriaFromSelection(IFeature* feature) override;
    void ResetCriteria() override;
    int Find(bool includeSuppressed, bool includeUnsuppressed) override;
    int FindFiltered(bool includeSuppressed, bool includeUnsuppressed, int filterOn,
                     const CString& valueSource, double tolerancePercent, double reference) override;
    void GetRowTexts(modFeature* record, int row, int mode) override;
    CString GetClassNameText() const override { return CString(L"dnScaleList"); }
    void FindTemplateFromDialog() override;
    void PrefillReplaceDialog() override;
    void ReplaceTemplateFromDialog() override;
    void ReplaceFeatures(int mode) override;

    modScale& UniformRecord() { return *m_findRecord; }
    modScale& NonUniformRecord() { return *m_nonUniformRecord; }

protected:
    const wchar_t* TypeName() const override { return L"Scale"; }
    void Reset(modScale& record) override;

private:
    /// The find records whose check box is on.
    DNFpArray<modFeature*> ActiveTemplates() const;

    modScale* m_nonUniformRecord;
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
    void ReplaceFeatures(int mode) override;

protected:
    const wchar_t* TypeName() const override { return L"VarFillet"; }
    void Reset(modVariableFillet& record) override;
};

/// The parameter objects of the records (null for another kind).
modKvDome* DomeParams(modFeature* record);
modKvDraft* DraftParams(modFeature* record);
modKvRib* RibParams(modFeature* record);
modKvShell* ShellParams(modFeature* record);
modKvScale* ScaleParams(modFeature* record);
modKvVariableFillet* VarFilletParams(modFeature* record);
