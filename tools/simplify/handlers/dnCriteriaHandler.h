// What the handlers with one find record, one replace record and one dialog of each mode share:
// owning the four, the base's template references, and the modal run of a dialog.
#pragma once

#include "framework/app/dnResLoader.h"
#include "tools/simplify/criteria/dnCriteriaDialog.h"
#include "tools/simplify/handlers/dnFeatureList.h"

#include "platform/com/ComPtr.h"

#include <memory>

/// True when `feature`'s definition offers the feature data `Data` of its type.
template <class Data> bool DefinitionOffers(IFeature* feature) {
    if (!feature)
        return false;
    kv::ComPtr<IFeatureData> definition;
    kv::ComPtr<Data> data;
    return SUCCEEDED(feature->GetDefinition(definition.GetAddressOf())) && definition &&
           SUCCEEDED(definition.As(data)) && data;
}

template <class Record, class Dialog, class ModifyDialog = Dialog>
class dnCriteriaHandler : public dnFeatureList {
public:
    Dialog& FindDialog() { return *m_findDialog; }
    ModifyDialog& ReplaceDialog() { return *m_replaceDialog; }
    Record& FindRecord() { return *m_findRecord; }
    Record& ReplaceRecord() { return *m_replaceRecord; }

protected:
    dnCriteriaHandler()
        : m_findRecord(std::make_unique<Record>(nullptr, nullptr)),
          m_replaceRecord(std::make_unique<Record>(nullptr, nullptr)),
          m_findDialog(std::make_unique<Dialog>()), m_replaceDialog(std::make_unique<ModifyDialog>()) {
        // A dialog made for modifying alone has no mode to set.
        if constexpr (requires { m_replaceDialog->mode = kModifyMode; })
            m_replaceDialog->mode = kModifyMode;
        m_findTemplate = m_findRecord.get();
        m_replaceTemplate = m_replaceRecord.get();
    }
    /// A new find dialog with its defaults.
    void RenewFindDialog() { m_findDialog = std::make_unique<Dialog>(); }
    /// Shows `dialog` modally from the tool's resources; on OK `fill` writes the template.
    template <class AnyDialog, class Fill> static int RunDialog(AnyDialog& dialog, Fill fill) {
        const dnResLoader scope;
        if (dialog.DoModal() != IDOK)
            return 0;
        fill();
        return 1;
    }

    std::unique_ptr<Record> m_findRecord;
    std::unique_ptr<Record> m_replaceRecord;
    std::unique_ptr<Dialog> m_findDialog;
    std::unique_ptr<ModifyDialog> m_replaceDialog;
};

/// A handler with one find and one replace template: the operations it answers through its
/// template-filling steps and the shared find pass.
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
