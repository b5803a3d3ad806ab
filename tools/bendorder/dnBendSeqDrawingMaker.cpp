// The drawing run: drawings made from the template, the document preferences of the part copied
// into them, the bodies' sheets, progress and cancel, and the finish of each drawing.
#include "tools/bendorder/dnBendSeqDrawingMaker.h"

#include "framework/app/dnResLoader.h"
#include "framework/controls/CProgressWnd.h"
#include "framework/controls/dnDialogHelpers.h"
#include "frameworkbase/dnSplitPath.h"
#include "host/api/IKelvane.h"
#include "host/api/IPartDoc.h"
#include "host/api/PreferenceIds.h"
#include "platform/com/ComError.h"
#include "platform/mfc/AfxMessageBox.h"
#include "tools/bendorder/dnBendSeqApp.h"
#include "tools/bendorder/dnBendSeqHostCalls.h"
#include "tools/bendorder/dnProcessMemoryProbe.h"

namespace {

constexpr UINT kRunTitle = 142;
constexpr UINT kSavingDrawing = 145;
constexpr UINT kCreatingDrawing = 146;
constexpr UINT kTemplateMissing = 159;
constexpr UINT kProgressTitle = 161;
constexpr UINT kProgressCancel = 162;
constexpr long kPaperSize = 12;
constexpr long kTemplateCode = 12;
/// The document preferences a drawing takes over from its part, in this order; two of them are
/// on/off preferences.
constexpr long kCopiedPreferences[] = {263, 47,  49,  48,  50,  62,  51,  52,  254,
                                       256, 255, 257, 252, 258, 261, 259, 260, 262};

bool IsTogglePreference(long id) {
    return id == 62 || id == 252;
}

CString ResText(UINT id) {
    dnResLoader scope;
    return LoadResString(id);
}

// Called from the constructor's initializer list to build the memory guard. Without an application
// object or its settings record, the factor comes from a default-constructed record.
int MemoryFactorSetting() {
    if (g_pBendSeqApp && g_pBendSeqApp->GetSettingsRecord())
        return g_pBendSeqApp->GetSettingsRecord()->memoryFactor;
    return dnBendSeqSettingsRecord().memoryFactor;
}

} // namespace

// The parts are copied, so the run does not depend on the caller's list staying alive. The
// progress object exists in a silent run too, but no window is opened for it; the methods that
// drive it test silent_ first.
dnBendSeqDrawingMaker::dnBendSeqDrawingMaker(IModelDoc2* document,
                                             const std::vector<dnBendSeqPartInfo>& parts,
                                             const CString& sheetFormatPath, const CString& outputPath,
                                             long counter, int allInOne, int save, bool silent)
    : document_(document), outputPath_(outputPath), parts_(parts), sheetFormatPath_(sheetFormatPath),
      allInOne_(allInOne), progress_(std::make_unique<CProgressWnd>()), save_(save), silent_(silent),
      memoryGuard_(std::make_unique<dnBendSeqMemoryGuard>(MemoryFactorSetting())) {
    nameSuffix_.Format(L"%ld", counter);
    if (!silent_) {
        progress_->SetTitleText(ResText(kProgressTitle));
        progress_->SetCancelText(ResText(kProgressCancel));
        progress_->GoModal(nullptr, ResText(kRunTitle), false);
    }
}

// After a silent run the window handle is null, so there is nothing to destroy.
dnBendSeqDrawingMaker::~dnBendSeqDrawingMaker() {
    if (progress_ && progress_->GetSafeHwnd())
        progress_->DestroyWindow();
}

// Counts one step per body plus one per bend: a part whose two bodies have 3 and 5 bends gives 2 +
// 3 + 5 = 10. Run sets the bar's range from this before any sheet is made.
int dnBendSeqDrawingMaker::CountProgressSteps() const {
    int steps = 0;
    for (const dnBendSeqPartInfo& part : parts_) {
        steps += static_cast<int>(part.bodies.size());
        for (const dnBendSeqBodyInfo& body : part.bodies)
            steps += static_cast<int>(body.bends.size());
    }
    return steps;
}

// A silent run cannot be cancelled here. Otherwise messages are pumped first, so that a click on
// the cancel button is seen before the flag is read.
bool dnBendSeqDrawingMaker::CancelledAtPump() {
    if (silent_)
        return false;
    progress_->PumpMessages();
    return progress_->IsCancelled();
}

void dnBendSeqDrawingMaker::ShowProgressText(UINT id, const CString& detail) {
    if (silent_)
        return;
    // A name or a path is data: it never becomes part of the format.
    progress_->SetText(L"%ls%ls", ResText(id).GetString(), detail.GetString());
}

void dnBendSeqDrawingMaker::StepProgress() {
    if (!silent_)
        progress_->StepIt();
}

bool dnBendSeqDrawingMaker::ShouldAbort() const {
    return memoryGuard_->ShouldAbort() != 0;
}

// Works through parts and bodies in order. Cancel, a missing template and low memory return at
// once and leave later bodies undone; a drawing that could not be made or saved only sets
// notSaved_, which turns the final result from 0 into 13013.
long dnBendSeqDrawingMaker::Run() {
    const int total = CountProgressSteps();
    if (!silent_)
        progress_->SetRange(0, total, 1);
    for (dnBendSeqPartInfo& part : parts_) {
        kv::ComPtr<IModelDoc2> model = part.document;
        kv::ComPtr<IPartDoc> partDoc;
        if (model)
            model->QueryInterface(IID_IPartDoc, reinterpret_cast<void**>(partDoc.ReleaseAndGetAddressOf()));
        kv::ComPtr<IDrawingDoc> drawing;
        bool creationTried = false;
        const size_t bodyCount = part.bodies.size();
        for (size_t j = 0; j < bodyCount; ++j) {
            if (CancelledAtPump())
                return kBendSeqCancelled;
            // With allInOne_ zero, three bodies get three drawings; otherwise they share the one
            // made for the first. The test is on creationTried rather than on the pointer, so a
            // failed creation is not repeated for every further body of the part.
            if (!allInOne_ || !creationTried) {
                drawing = nullptr;
                ShowProgressText(kCreatingDrawing, CString());
                // Success here does not promise a drawing: the pointer can still be null, which is
                // dealt with below.
                const long created = CreateDrawing(drawing);
                if (created != kBendSeqDone)
                    return created;
                if (drawing)
                    CopyDocumentPreferences(model, drawing);
                creationTried = true;
            }
            if (!drawing) {
                // A drawing the run was to save and could not make is a drawing not written.
                notSaved_ = notSaved_ || save_ != 0;
                continue;
            }
            // Works on a copy, so refreshed feature references stay out of parts_; the drawing
            // path is read from the stored entry later.
            dnBendSeqBodyInfo body = part.bodies[j];
            bool make = true;
            // From the second body on, the part interface is queried again from model, because the
            // sheets of the previous body may have replaced the document behind it. The body's
            // feature references are then renewed against it, and a body for which that fails gets
            // no sheets.
            if (partDoc && j > 0) {
                if (model)
                    model->QueryInterface(IID_IPartDoc,
                                          reinterpret_cast<void**>(partDoc.ReleaseAndGetAddressOf()));
                make = RefreshFeatureRefs(partDoc, body) != 0;
            }
            if (!make) {
                for (size_t k = 0; k < body.bends.size(); ++k)
                    StepProgress();
                continue;
            }
            // Model and drawing go in by reference: a release of memory can close and reopen both,
            // and the code below must go on with the reopened ones.
            MakeBodySheets(body, model, drawing);
            // Both checks come before the finish, so a cancelled or aborted run returns without
            // finishing the current drawing.
            if (CancelledAtPump())
                return kBendSeqCancelled;
            if (ShouldAbort())
                return kBendSeqMemoryAbort;
            // A shared drawing is finished only with the last body and under that body's path:
            // with three bodies, at j = 2.
            if ((!allInOne_ || j + 1 == bodyCount) && !FinishDrawing(drawing, part.bodies[j].drawingPath))
                notSaved_ = true;
        }
    }
    return notSaved_ ? kBendSeqNotSaved : kBendSeqDone;
}

// Only a missing template is reported as an error and ends the run. Without a host, a new document
// or its drawing interface, the result is still 0 and the drawing stays null, so the caller can
// carry on with the next body.
long dnBendSeqDrawingMaker::CreateDrawing(kv::ComPtr<IDrawingDoc>& drawing) {
    drawing = nullptr;
    IKelvane* host = g_pBendSeqApp ? g_pBendSeqApp->GetHostApp() : nullptr;
    if (!host)
        return kBendSeqDone;
    _bstr_t templatePath;
    host->GetUserPreferenceStringValue(kv::host::app_text::kDrawingTemplate, templatePath.GetAddress());
    // The string wrapper can hold a null pointer, which becomes an empty path here.
    const CString path(static_cast<const wchar_t*>(templatePath) ? static_cast<const wchar_t*>(templatePath)
                                                                 : L"");
    if (!dnBendSeqFileExists(path)) {
        if (!silent_)
            AfxMessageBox(ResText(kTemplateMissing), MB_OK);
        return kBendSeqNoTemplate;
    }
    kv::ComPtr<IModelDoc2> document;
    host->NewDocument(templatePath, kPaperSize, 0.4, 0.4, document.ReleaseAndGetAddressOf());
    if (!document)
        return kBendSeqDone;
    document->QueryInterface(IID_IDrawingDoc, reinterpret_cast<void**>(drawing.ReleaseAndGetAddressOf()));
    if (!drawing)
        return kBendSeqDone;
    // Listed before the sheet is set up, so the drawing is reported to the caller whatever the
    // setup calls below return.
    createdDrawings_.push_back(drawing);

    kv::ComPtr<ISheet> sheet;
    drawing->GetCurrentSheet(sheet.ReleaseAndGetAddressOf());
    // SetupSheet finds its sheet by name, so the name of the current sheet is read first.
    _bstr_t sheetName;
    if (sheet)
        sheet->GetName(sheetName.GetAddress());
    VARIANT_BOOL done = VARIANT_FALSE;
    drawing->SetupSheet(sheetName, kPaperSize, kTemplateCode, 1.0, 1.0, VARIANT_TRUE,
                        _bstr_t(sheetFormatPath_.GetString()), 0.0, 0.0, _bstr_t(L""), VARIANT_FALSE, &done);
    document->ForceRebuild(VARIANT_FALSE, &done);
    document->RedrawDocument();

    // Fetched again after the setup and rebuild, so that the format is read from the sheet as it
    // now stands.
    drawing->GetCurrentSheet(sheet.ReleaseAndGetAddressOf());
    if (sheet)
        ApplySheetFormat(sheet);
    // Must follow ApplySheetFormat, which fills the border and title block that the quadrants are
    // cut from.
    quadrants_ = SplitViewArea(border_, titleBlock_);
    return kBendSeqDone;
}

void dnBendSeqDrawingMaker::CopyDocumentPreferences(IModelDoc2* part, IDrawingDoc* drawing) {
    if (!part || !drawing)
        return;
    for (const long id : kCopiedPreferences) {
        LONG value = 0;
        // An on/off preference is read through the toggle call and passed on as 1 or 0.
        if (IsTogglePreference(id)) {
            VARIANT_BOOL on = VARIANT_FALSE;
            part->GetUserPreferenceToggle(id, &on);
            value = on ? 1 : 0;
        } else {
            part->GetUserPreferenceIntegerValue(id, &value);
        }
        VARIANT_BOOL done = VARIANT_FALSE;
        drawing->SetUserPreferenceIntegerValue(id, value, &done);
    }
}

// A null drawing counts as finished only when nothing was to be saved.
bool dnBendSeqDrawingMaker::FinishDrawing(IDrawingDoc* drawing, const CString& path) {
    if (!drawing)
        return save_ == 0;
    VARIANT_BOOL done = VARIANT_FALSE;
    if (save_) {
        ShowProgressText(kSavingDrawing, path);
        drawing->ForceRebuild(VARIANT_TRUE, &done);
        LONG errors = 0, warnings = 0;
        // Reset because the rebuild wrote to the same variable; its success must not pass for that
        // of the save.
        done = VARIANT_FALSE;
        const HRESULT hr = drawing->SaveAs(_bstr_t(path.GetString()), 0, kBendSeqDrawingSaveAsOptions,
                                           &errors, &warnings, &done);
        // The call must succeed and the host must also report the save as done.
        return SUCCEEDED(hr) && done != VARIANT_FALSE;
    }
    // Nothing is written in this case; the path only supplies the title.
    drawing->SetTitle(_bstr_t(dnSplitPath(path).GetFileTitle().GetString()));
    drawing->ForceRebuild(VARIANT_TRUE, &done);
    return true;
}

// Replaces the entry in place, so creation order is kept. A null `reopened` leaves an empty entry,
// which GetCreatedDrawings skips.
void dnBendSeqDrawingMaker::ReplaceCreatedDrawing(IDrawingDoc* closed, IDrawingDoc* reopened) {
    if (!closed || closed == reopened)
        return;
    for (kv::ComPtr<IDrawingDoc>& entry : createdDrawings_)
        if (entry.Get() == closed)
            entry = reopened;
}

std::vector<kv::ComPtr<IDrawingDoc>> dnBendSeqDrawingMaker::GetCreatedDrawings() const {
    std::vector<kv::ComPtr<IDrawingDoc>> drawings;
    for (const kv::ComPtr<IDrawingDoc>& drawing : createdDrawings_)
        if (drawing)
            drawings.push_back(drawing);
    return drawings;
}
