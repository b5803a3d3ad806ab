// The sheets of one body: the flat sheet, then one sheet per bend step, each step a configuration
// derived from the one before; and the low-memory release that saves, closes and reopens the part
// and the drawing.
#include "tools/bendorder/dnBendSeqDrawingMaker.h"

#include "framework/app/dnResLoader.h"
#include "framework/controls/CProgressWnd.h"
#include "framework/controls/dnDialogHelpers.h"
#include "host/api/IConfiguration.h"
#include "host/api/IDocExtension.h"
#include "host/api/IKelvane.h"
#include "host/api/IPartDoc.h"
#include "platform/com/ComError.h"
#include "platform/win32/FileSystem.h"
#include "tools/bendorder/dnBendSeqApp.h"
#include "tools/bendorder/dnBendSeqHostCalls.h"
#include "tools/bendorder/dnProcessMemoryProbe.h"

namespace {

constexpr UINT kStepWord = 135;
constexpr UINT kAddingStep = 143;
constexpr long kStepConfigurationOptions = 64;
constexpr long kSaveOptions = kv::host::save_option::kSilent;
constexpr long kOpenOptions = kv::host::open_option::kSilent;
constexpr long kPartType = kv::host::doc_type::kPart;
constexpr long kDrawingType = kv::host::doc_type::kDrawing;

CString ResText(UINT id) {
    dnResLoader scope;
    return LoadResString(id);
}

IKelvane* Host() {
    return g_pBendSeqApp ? g_pBendSeqApp->GetHostApp() : nullptr;
}

CString FeatureName(IFeature* feature) {
    _bstr_t name;
    if (feature)
        feature->get_Name(name.GetAddress());
    return CString(static_cast<const wchar_t*>(name) ? static_cast<const wchar_t*>(name) : L"");
}

kv::ComPtr<IConfigurationManager> ConfigurationManagerOf(IModelDoc2* model) {
    kv::ComPtr<IConfigurationManager> manager;
    if (model)
        model->GetConfigurationManager(manager.ReleaseAndGetAddressOf());
    return manager;
}

void CloseByTitle(IKelvane* host, IModelDoc2* doc) {
    if (host && doc)
        host->CloseDocument(_bstr_t(dnBendSeqDocTitle(doc).GetString()));
}

kv::ComPtr<IModelDoc2> OpenDocument(IKelvane* host, const CString& path, long type,
                                    const CString& configuration) {
    kv::ComPtr<IModelDoc2> doc;
    if (!host || path.IsEmpty())
        return doc;
    LONG errors = 0, warnings = 0;
    host->OpenDocument(_bstr_t(path.GetString()), type, kOpenOptions, _bstr_t(configuration.GetString()),
                       &errors, &warnings, doc.ReleaseAndGetAddressOf());
    return doc;
}

kv::ComPtr<IDrawingDoc> DrawingOf(IModelDoc2* doc) {
    kv::ComPtr<IDrawingDoc> drawing;
    if (doc)
        doc->QueryInterface(IID_IDrawingDoc, reinterpret_cast<void**>(drawing.ReleaseAndGetAddressOf()));
    return drawing;
}

} // namespace

CString dnBendSeqStepConfigurationName(int step, const CString& word, const CString& bendName,
                                       const CString& suffix) {
    CString name;
    name.Format(L"%ld_", static_cast<long>(step));
    return name + word + L"_" + bendName + L"_" + suffix;
}

void dnBendSeqDrawingMaker::MakeBodySheets(dnBendSeqBodyInfo body, kv::ComPtr<IModelDoc2>& model,
                                           kv::ComPtr<IDrawingDoc>& drawing) {
    const CString starting = dnBendSeqActiveConfigurationName(model);
    CString current = starting;
    kv::ComPtr<IConfigurationManager> manager = ConfigurationManagerOf(model);
    const auto giveUp = [&]() {
        dnBendSeqShowConfiguration(model, starting);
        // A release leaves the reopened part hidden; no exit may leave it so.
        if (memoryGuard_->MemoryWasLow() && model)
            model->put_Visible(VARIANT_TRUE);
    };
    const auto refresh = [&]() {
        kv::ComPtr<IPartDoc> part;
        if (model)
            model->QueryInterface(IID_IPartDoc, reinterpret_cast<void**>(part.ReleaseAndGetAddressOf()));
        return RefreshFeatureRefs(part, body) != 0;
    };
    const bool flatKind = static_cast<bool>(body.flatPattern.GetFeature());
    const bool processKind = !flatKind && static_cast<bool>(body.processBends.GetFeature());
    if (!flatKind && !processKind) {
        EndBody(model, drawing, starting, body);
        return;
    }
    double scale = 0;
    if (processKind && CancelledAtPump())
        return giveUp();
    const CDNBendFeature& flatFeature = flatKind ? body.flatPattern : body.processBends;
    AddViewSheet(flatFeature.GetName(), model, drawing, body.bodyName, starting, kBendSeqFlatSheet, scale);
    if (!refresh())
        return giveUp();
    if (CancelledAtPump())
        return giveUp();
    current = dnBendSeqActiveConfigurationName(model);

    for (size_t i = 0; i < body.bends.size(); ++i) {
        if (CancelledAtPump())
            return giveUp();
        kv::ComPtr<IFeature> bend = body.bends[i].GetFeature();
        int reopened = 0;
        const int added = AddStepConfiguration(static_cast<int>(i) + 1, bend, manager, current, model, body,
                                               drawing, reopened);
        if (ShouldAbort()) {
            dnBendSeqShowConfiguration(model, starting);
            if (model)
                model->put_Visible(VARIANT_TRUE);
            return;
        }
        if (!added)
            return giveUp();
        if (reopened)
            bend = body.bends[i].GetFeature();
        if (flatKind) {
            if (i == 0) {
                SetFeatureSuppression(body.flatPattern.GetFeature(), model, 1);
                if (CancelledAtPump())
                    return giveUp();
            }
            SetFeatureSuppression(bend, model, 0);
        } else {
            if (i == 0)
                for (const CDNBendFeature& each : body.bends)
                    SetFeatureSuppression(each.GetFeature(), model, 0);
            if (CancelledAtPump())
                return giveUp();
            SetFeatureSuppression(bend, model, 1);
        }
        if (CancelledAtPump())
            return giveUp();
        current = dnBendSeqActiveConfigurationName(model);
        AddViewSheet(current, model, drawing, CString(), CString(), kBendSeqStepSheet, scale);
        StepProgress();
        if (CancelledAtPump())
            return giveUp();
    }
    EndBody(model, drawing, starting, body);
}

void dnBendSeqDrawingMaker::EndBody(kv::ComPtr<IModelDoc2>& model, kv::ComPtr<IDrawingDoc>& drawing,
                                    const CString& starting, const dnBendSeqBodyInfo& body) {
    if (!memoryGuard_->MemoryWasLow()) {
        dnBendSeqShowConfiguration(model, starting);
        return;
    }
    ReopenAtBodyEnd(model, drawing, starting, body);
}

int dnBendSeqDrawingMaker::AddStepConfiguration(int step, IFeature* bend,
                                                kv::ComPtr<IConfigurationManager>& manager,
                                                const CString& currentConfiguration,
                                                kv::ComPtr<IModelDoc2>& model, dnBendSeqBodyInfo& body,
                                                kv::ComPtr<IDrawingDoc>& drawing, int& reopened) {
    reopened = 0;
    const CString bendName = FeatureName(bend);
    ShowProgressText(kAddingStep, bendName);
    const CString name = dnBendSeqStepConfigurationName(step, ResText(kStepWord), bendName, nameSuffix_);

    switch (memoryGuard_->BeforeStep(silent_)) {
    case dnBendSeqMemoryGuard::kAbort:
        return 0;
    case dnBendSeqMemoryGuard::kRelease: {
        kv::ComPtr<IModelDoc2> reopenedModel;
        kv::ComPtr<IDrawingDoc> reopenedDrawing;
        const int refreshed =
            ReleaseMemory(model, currentConfiguration, reopenedModel, drawing, reopenedDrawing, body);
        ReplaceCreatedDrawing(drawing, reopenedDrawing);
        model = reopenedModel;
        drawing = reopenedDrawing;
        reopened = 1;
        if (!model || !drawing) {
            // The run cannot go on without its part or its drawing.
            memoryGuard_->SetAbort();
            return 0;
        }
        if (!memoryGuard_->AfterRelease(silent_))
            return 0;
        if (!refreshed)
            return 0;
        manager = ConfigurationManagerOf(model);
        break;
    }
    case dnBendSeqMemoryGuard::kGoOn:
        break;
    }
    if (!manager)
        return 0;
    kv::ComPtr<IConfiguration> configuration;
    manager->AddConfiguration(_bstr_t(name.GetString()), _bstr_t(L""), _bstr_t(L""),
                              kStepConfigurationOptions, _bstr_t(currentConfiguration.GetString()),
                              _bstr_t(L""), configuration.ReleaseAndGetAddressOf());
    return configuration ? 1 : 0;
}

int dnBendSeqDrawingMaker::SetFeatureSuppression(IFeature* feature, IModelDoc2* model, int mode) {
    if (mode != 0 && mode != 1)
        return 0;
    if (!feature || !model)
        return 1;
    kv::ComPtr<IDocExtension> extension;
    model->GetExtension(extension.ReleaseAndGetAddressOf());
    VARIANT_BOOL done = VARIANT_FALSE;
    if (extension)
        extension->SelectByID(_bstr_t(FeatureName(feature).GetString()), _bstr_t(L"BODYFEATURE"), 0, 0, 0,
                              VARIANT_FALSE, 0, nullptr, 0, &done);
    if (mode == 0)
        model->SuppressSelection(&done);
    else
        model->UnsuppressSelection(&done);
    return 1;
}

int dnBendSeqDrawingMaker::RefreshFeatureRefs(IPartDoc* part, dnBendSeqBodyInfo& body) {
    if (!part)
        return 0;
    const auto renew = [part](CDNBendFeature& record) {
        kv::ComPtr<IFeature> found;
        part->FeatureByName(_bstr_t(record.GetName().GetString()), found.ReleaseAndGetAddressOf());
        if (!found)
            return false;
        record.SetFeature(found);
        return true;
    };
    for (CDNBendFeature* record :
         {&body.flatPattern, &body.flattenBends, &body.processBends, &body.sheetMetal})
        if (record->GetFeature() && !renew(*record))
            return 0;
    for (CDNBendFeature& bend : body.bends)
        if (!renew(bend))
            return 0;
    return 1;
}

CString dnBendSeqDrawingMaker::ReleaseSavePath(IDrawingDoc* drawing, const dnBendSeqBodyInfo& body) {
    const CString own = dnBendSeqDocPath(drawing);
    if (!own.IsEmpty())
        return own;
    if (save_)
        return body.drawingPath;
    // Without saving, the release copy must not take a file the user may have: a name of its own.
    return CString(kv::fs::MakeUniqueFile(L"bend-sequence-", L".kvldrw").c_str());
}

int dnBendSeqDrawingMaker::ReleaseMemory(IModelDoc2* model, const CString& configuration,
                                         kv::ComPtr<IModelDoc2>& reopenedModel, IDrawingDoc* drawing,
                                         kv::ComPtr<IDrawingDoc>& reopenedDrawing, dnBendSeqBodyInfo& body) {
    IKelvane* host = Host();
    VARIANT_BOOL done = VARIANT_FALSE;
    LONG errors = -1, warnings = -1;
    if (drawing)
        drawing->ForceRebuild(VARIANT_TRUE, &done);
    if (model)
        model->Save(kSaveOptions, &errors, &warnings, &done);
    const CString drawingPath = ReleaseSavePath(drawing, body);
    if (drawing)
        drawing->SaveAs(_bstr_t(drawingPath.GetString()), 0, kBendSeqDrawingSaveAsOptions, &errors, &warnings,
                        &done);
    const CString modelPath = dnBendSeqDocPath(model);
    CloseByTitle(host, model);
    CloseByTitle(host, drawing);

    reopenedDrawing = DrawingOf(OpenDocument(host, drawingPath, kDrawingType, CString()));
    if (host)
        host->SetNewDocumentVisibility(VARIANT_FALSE, kPartType);
    reopenedModel = OpenDocument(host, modelPath, kPartType, configuration);
    if (host)
        host->SetNewDocumentVisibility(VARIANT_TRUE, kPartType);
    kv::ComPtr<IPartDoc> part;
    if (reopenedModel)
        reopenedModel->QueryInterface(IID_IPartDoc, reinterpret_cast<void**>(part.ReleaseAndGetAddressOf()));
    return part ? RefreshFeatureRefs(part, body) : 0;
}

void dnBendSeqDrawingMaker::ReopenAtBodyEnd(kv::ComPtr<IModelDoc2>& model, kv::ComPtr<IDrawingDoc>& drawing,
                                            const CString& starting, const dnBendSeqBodyInfo& body) {
    IKelvane* host = Host();
    dnBendSeqShowConfiguration(model, starting);
    const CString modelPath = dnBendSeqDocPath(model);
    VARIANT_BOOL done = VARIANT_FALSE;
    LONG errors = -1, warnings = -1;
    if (model)
        model->Save(kSaveOptions, &errors, &warnings, &done);
    // A drawing that was never saved has no file to come back from: it gets one first.
    const CString drawingPath = ReleaseSavePath(drawing, body);
    if (drawing) {
        if (dnBendSeqDocPath(drawing).IsEmpty())
            drawing->SaveAs(_bstr_t(drawingPath.GetString()), 0, kBendSeqDrawingSaveAsOptions, &errors,
                            &warnings, &done);
        else
            drawing->Save(kSaveOptions, &errors, &warnings, &done);
    }
    CloseByTitle(host, model);
    CloseByTitle(host, drawing);

    kv::ComPtr<IModelDoc2> reopenedDrawingDoc = OpenDocument(host, drawingPath, kDrawingType, CString());
    kv::ComPtr<IModelDoc2> reopenedModel = OpenDocument(host, modelPath, kPartType, CString());
    if (reopenedModel)
        reopenedModel->put_Visible(VARIANT_TRUE);
    if (reopenedDrawingDoc)
        reopenedDrawingDoc->put_Visible(VARIANT_TRUE);
    kv::ComPtr<IDrawingDoc> reopenedDrawing;
    if (host) {
        kv::ComPtr<IDispatch> active;
        LONG activateErrors = 0;
        host->ActivateDocument(_bstr_t(drawingPath.GetString()), 1, &activateErrors,
                               active.ReleaseAndGetAddressOf());
        if (active)
            active->QueryInterface(IID_IDrawingDoc,
                                   reinterpret_cast<void**>(reopenedDrawing.ReleaseAndGetAddressOf()));
    }
    ReplaceCreatedDrawing(drawing, reopenedDrawing);
    model = reopenedModel;
    drawing = reopenedDrawing;
    if (!model || !drawing)
        memoryGuard_->SetAbort();
}
