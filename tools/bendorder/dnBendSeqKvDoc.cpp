/*
 * Runs one bend-sequence session on a model document. Start tests the document, collects its
 * sheet-metal bodies and either opens the page or leaves the bodies ready for automation calls, so
 * it must come before the calls that use them. m_collected keeps the bends in the order found,
 * while m_working is the copy whose bend order and drawing paths change; the journal compares the
 * two. The page's route ends in End and the automation route in GenerateDrawing. Both meet in
 * RunDrawingGeneration, which picks a free step counter and gives m_working to the drawing maker.
 */
#include "tools/bendorder/dnBendSeqKvDoc.h"

#include "framework/app/dnResLoader.h"
#include "framework/controls/dnDialogHelpers.h"
#include "host/api/IComponent.h"
#include "host/api/IConfiguration.h"
#include "host/api/IDocExtension.h"
#include "host/api/IFeatureData.h"
#include "host/api/IKelvane.h"
#include "host/api/IPartDoc.h"
#include "host/api/ISelectionManager.h"
#include "host/api/features/ISheetMetalFeatureData.h"
#include "platform/com/ArrayVariant.h"
#include "platform/com/ComError.h"
#include "platform/com/Variant.h"
#include "platform/mfc/AfxMessageBox.h"
#include "platform/win32/FileSystem.h"
#include "tools/bendorder/dnBendSeqApp.h"
#include "tools/bendorder/dnBendSeqDrawingMaker.h"
#include "tools/bendorder/dnBendSeqFileNames.h"
#include "tools/bendorder/dnBendSeqHostCalls.h"
#include "tools/bendorder/dnBendSeqJournal.h"
#include "tools/bendorder/dnPMPageBendSeq.h"

#include <memory>
#include <utility>

namespace {

constexpr UINT kNoBodyMessage = 102;
constexpr UINT kPageTitle = 103;
constexpr UINT kNotSavedQuestion = 128;
constexpr UINT kNotPartMessage = 129;
constexpr UINT kNoSheetMetalMessage = 134;
constexpr UINT kStepWord = 135;
constexpr UINT kFlatPatternStateMessage = 147;
constexpr UINT kStateBMessage = 154;
constexpr UINT kStateAMessage = 160;
constexpr long kPageOptions = 4623;
constexpr long kSaveCommand = 620;
/// The selection type of a feature.
using kv::host::selection_type::kBodyFeatureType;

CString ResText(UINT id) {
    dnResLoader scope;
    return LoadResString(id);
}

void ShowBox(UINT textId, UINT type) {
    AfxMessageBox(ResText(textId), type);
}

/// The host's own message box with the tool's text (information icon, OK).
void ShowHostBox(IKelvane* host, UINT textId) {
    if (!host)
        return;
    LONG answer = 0;
    host->SendMessageToUser(_bstr_t(ResText(textId).GetString()), kv::host::message_icon::kInformation,
                            kv::host::message_buttons::kOk, &answer);
}

CString BodyName(IBody2* body) {
    _bstr_t name;
    if (body)
        body->get_Name(name.GetAddress());
    return CString(static_cast<const wchar_t*>(name) ? static_cast<const wchar_t*>(name) : L"");
}

/// The 16-bit answer of the flat pattern's state question; 0 for a feature without that data.
int StateQuestion(IFeature* feature) {
    kv::ComPtr<IFeatureData> definition;
    feature->GetDefinition(definition.ReleaseAndGetAddressOf());
    kv::ComPtr<IFlatPatternData> data;
    if (definition)
        definition->QueryInterface(IID_IFlatPatternData,
                                   reinterpret_cast<void**>(data.ReleaseAndGetAddressOf()));
    VARIANT_BOOL answer = VARIANT_FALSE;
    if (data)
        data->get_StateQuestion(&answer);
    // VARIANT_TRUE is -1, so the answer is mapped to a plain 1 or 0.
    return answer ? 1 : 0;
}

/// Whether the feature is suppressed in the active configuration.
int IsSuppressed(IFeature* feature, const std::vector<CString>& configurations) {
    if (!feature)
        return 0;
    _variant_t names = kv::com::MakeArray(configurations);
    VARIANT states;
    VariantInit(&states);
    feature->IsSuppressedInConfigs(1, static_cast<LONG>(configurations.size()), names, &states);
    // The first element of the host's answer decides. When the answer is no array or an empty one,
    // the state stays 0 and the bend counts as not suppressed, so it is kept.
    short state = 0;
    if ((V_VT(&states) & VT_ARRAY) && V_ARRAY(&states) && kv::com::SafeArrayCount(V_ARRAY(&states)) > 0) {
        LONG first = 0;
        SafeArrayGetElement(V_ARRAY(&states), &first, &state);
    }
    // A plain VARIANT has no destructor; the array the host put in it is freed here.
    VariantClear(&states);
    return state ? 1 : 0;
}

} // namespace

dnBendSeqKvDoc::dnBendSeqKvDoc(IModelDoc* doc) : CKvModelDoc(doc) {
    Reset();
}

// Moving the page into a local leaves m_page null while the page closes, so code that reaches this
// object during the close finds no page. The local deletes the page at the end of the if
// statement, before the collected records go.
dnBendSeqKvDoc::~dnBendSeqKvDoc() {
    // A run that goes while its page is open (the application ends, the document closes) closes
    // the page first: the host must not keep a page whose handler's library may be unloaded next.
    if (const std::unique_ptr<dnPMPageBendSeq> page = std::move(m_page))
        page->CloseWithoutDriver();
    m_collected.clear();
}

void dnBendSeqKvDoc::Reset() {
    m_page = nullptr;
    m_collected.clear();
    // ChooseUniqueCounter raises the counter before it tests it, so the first number tried after a
    // reset is 1.
    m_counter = 0;
    m_flatPatternState = 0;
    m_bendsLeftOut = 0;
    m_allInOne = 0;
    m_saveOutput = 0;
    m_generateOnClose = 0;
    m_hiddenBody = 0;
    m_pageShown = 0;
}

// Start returns a constant right after each call of this and touches no member again. That has to
// stay so, because the notification may end the life of this object.
void dnBendSeqKvDoc::Close() {
    if (CKvApp* app = GetApp())
        app->OnDocDestroyNotify(this);
}

// The first test that fails decides the returned code. Apart from a missing document, each refusal
// goes through Close; on success the run stays open. With a nonzero `silent` no box is shown and
// no page is made, so the code is the caller's sole answer.
long dnBendSeqKvDoc::Start(int silent) {
    kv::ComPtr<IModelDoc2> doc;
    // Attach adopts the pointer without adding a reference, so the one QueryDocInterface gave is
    // released when `doc` goes out of scope. The other methods here use the same pattern.
    doc.Attach(QueryDocInterface());
    if (!doc)
        return dnbs_code::kNothing;
    IKelvane* host = GetApp() ? GetApp()->GetHostApp() : nullptr;
    const bool interactive = silent == 0;

    VARIANT_BOOL flag = VARIANT_FALSE;
    // A failed call counts as "no": the run is refused when the call succeeds and also sets the
    // flag.
    if (SUCCEEDED(doc->IsOpenedViewOnly(&flag)) && flag) {
        if (interactive)
            ShowHostBox(host, kStateAMessage);
        Close();
        return dnbs_code::kStateA;
    }
    kv::ComPtr<IDocExtension> extension;
    doc->GetExtension(extension.ReleaseAndGetAddressOf());
    _bstr_t holder;
    LONG lockKind = 0;
    // The flag is shared with the question above and is cleared so that an earlier answer cannot
    // pass for this one.
    flag = VARIANT_FALSE;
    if (extension && SUCCEEDED(extension->GetEditLock(holder.GetAddress(), &lockKind, &flag)) && flag) {
        if (interactive)
            ShowHostBox(host, kStateBMessage);
        Close();
        return dnbs_code::kStateB;
    }
    // An empty path means the document was never saved to disk. A document that has a path skips
    // this whole block, even when it holds unsaved changes.
    if (dnBendSeqDocPath(doc).IsEmpty()) {
        if (!interactive) {
            Close();
            return dnbs_code::kNotSavedOrNoSheetMetal;
        }
        if (AfxMessageBox(ResText(kNotSavedQuestion), MB_YESNO | MB_ICONWARNING) == IDYES && host) {
            VARIANT argument;
            VariantInit(&argument);
            V_VT(&argument) = VT_BSTR;
            // The variant owns this string, and VariantClear below frees it.
            V_BSTR(&argument) = SysAllocString(L"");
            VARIANT result;
            VariantInit(&result);
            host->RunCommand(kSaveCommand, argument, &result);
            VariantClear(&argument);
            VariantClear(&result);
        }
        // The command's own result is not read; the document's save flag decides. After a "No", a
        // cancelled save or a failed one, a document still marked as modified ends the run, while
        // an unmodified one goes on.
        VARIANT_BOOL modified = VARIANT_FALSE;
        doc->GetSaveFlag(&modified);
        if (modified) {
            Close();
            return dnbs_code::kNotSavedOrNoSheetMetal;
        }
    }
    LONG type = -1;
    doc->GetType(&type);
    if (type == kv::host::doc_type::kAssembly) {
        if (IsAssemblyEmpty() == 1) {
            if (interactive)
                ShowBox(kNoBodyMessage, MB_OK);
            Close();
            return dnbs_code::kNoBody;
        }
    } else if (type == kv::host::doc_type::kPart) {
        if (CountPartBodies() == 0) {
            if (interactive)
                ShowBox(kNoBodyMessage, MB_OK);
            Close();
            return dnbs_code::kNoBody;
        }
    } else {
        if (interactive)
            ShowBox(kNotPartMessage, MB_OK);
        Close();
        return dnbs_code::kNotPartOrAssembly;
    }

    // A non-empty assembly passes the tests above, but CollectBodies takes bodies from parts
    // alone, so it ends below as a document without sheet metal.
    CollectBodies();
    LeaveOutSuppressedBends();
    // This test has to come before the bodies are used: in this state LeaveOutSuppressedBends
    // returned early and did not fill m_working.
    if (m_flatPatternState == 1) {
        if (interactive)
            ShowBox(kFlatPatternStateMessage, MB_OK);
        Close();
        return dnbs_code::kFlatPatternState;
    }
    if (!m_collected.empty()) {
        if (interactive) {
            // The page is owned by m_page and outlives this call; End, the destructor or a caller
            // of TakePage lets it go.
            m_page = std::make_unique<dnPMPageBendSeq>(host, this, ResText(kPageTitle), kPageOptions);
            m_page->Open(1);
        }
        return dnbs_code::kDone;
    }
    if (interactive)
        ShowBox(kNoSheetMetalMessage, MB_OK);
    Close();
    return dnbs_code::kNotSavedOrNoSheetMetal;
}

int dnBendSeqKvDoc::IsAssemblyEmpty() {
    kv::ComPtr<IModelDoc2> doc;
    doc.Attach(QueryDocInterface());
    if (!doc)
        return 1;
    kv::ComPtr<IConfiguration> configuration;
    doc->GetActiveConfiguration(configuration.ReleaseAndGetAddressOf());
    kv::ComPtr<IDispatch> root;
    if (configuration)
        configuration->GetRootComponent(root.ReleaseAndGetAddressOf());
    kv::ComPtr<IComponent> component;
    if (root)
        root->QueryInterface(IID_IComponent, reinterpret_cast<void**>(component.ReleaseAndGetAddressOf()));
    LONG count = 0;
    if (component)
        component->IGetChildrenCount(&count);
    // Anything missing on the way to the root component counts as empty. A root with 0 children
    // gives 1, a root with 3 children gives 0.
    return !component || count <= 0 ? 1 : 0;
}

int dnBendSeqKvDoc::CountPartBodies() {
    kv::ComPtr<IModelDoc2> doc;
    doc.Attach(QueryDocInterface());
    kv::ComPtr<IPartDoc> part;
    if (doc)
        doc->QueryInterface(IID_IPartDoc, reinterpret_cast<void**>(part.ReleaseAndGetAddressOf()));
    if (!part)
        return 0;
    VARIANT bodies;
    VariantInit(&bodies);
    part->GetBodies(-1, VARIANT_FALSE, &bodies);
    int count = 0;
    // An answer that is not an array leaves the count at 0, which Start reports as a part without
    // bodies. The array is counted before VariantClear releases it.
    if ((V_VT(&bodies) & VT_ARRAY) && V_ARRAY(&bodies))
        count = static_cast<int>(kv::com::SafeArrayCount(V_ARRAY(&bodies)));
    VariantClear(&bodies);
    return count;
}

void dnBendSeqKvDoc::CollectBodies() {
    kv::ComPtr<IModelDoc2> doc;
    doc.Attach(QueryDocInterface());
    LONG type = -1;
    if (doc)
        doc->GetType(&type);
    if (type == kv::host::doc_type::kPart)
        CollectPart();
}

void dnBendSeqKvDoc::CollectPart() {
    kv::ComPtr<IModelDoc2> doc;
    doc.Attach(QueryDocInterface());
    dnBendSeqPartInfo part(doc);
    int hidden = 0;
    const int found = part.CollectSheetMetalBodies(hidden);
    // The flag is kept even when the part is not added below, so a hidden body is remembered
    // whatever else the part holds.
    if (hidden)
        m_hiddenBody = 1;
    if (found == 1)
        m_collected.push_back(part);
}

std::vector<CString> dnBendSeqKvDoc::ReadConfigurationNames() {
    std::vector<CString> names;
    kv::ComPtr<IModelDoc2> doc;
    doc.Attach(QueryDocInterface());
    if (!doc)
        return names;
    // Starting at -1 makes a call that writes nothing end in the empty list, like a count of 0.
    LONG count = -1;
    doc->GetConfigurationCount(&count);
    if (count < 1)
        return names;
    _variant_t list;
    doc->GetConfigurationNames(&list);
    for (const std::wstring& name : kv::com::ArrayElements<std::wstring>(list)) {
        // The count caps the list: with a count of 2 and three names in the array, the third is
        // dropped.
        if (LONG(names.size()) >= count)
            break;
        names.emplace_back(name.c_str());
    }
    return names;
}

void dnBendSeqKvDoc::LeaveOutSuppressedBends() {
    const std::vector<CString> configurations = ReadConfigurationNames();
    for (dnBendSeqPartInfo& part : m_collected) {
        for (dnBendSeqBodyInfo& record : part.bodies) {
            // The bends are removed from a copy that is written back after the last one is tested,
            // so an early return leaves this body's record as it was.
            dnBendSeqBodyInfo copy = record;
            // The flat pattern is asked first and the flatten-bends feature stands in when there
            // is none. A body with neither skips the question.
            kv::ComPtr<IFeature> state = copy.flatPattern.GetFeature() ? copy.flatPattern.GetFeature()
                                                                       : copy.flattenBends.GetFeature();
            if (state && StateQuestion(state)) {
                m_flatPatternState = 1;
                return;
            }
            for (auto bend = copy.bends.begin(); bend != copy.bends.end();) {
                if (IsSuppressed(bend->GetFeature(), configurations)) {
                    // erase returns the iterator of the next bend, so this branch must not advance
                    // it again. With A, B, C and B suppressed, the loop goes from B straight to C
                    // and leaves A, C.
                    bend = copy.bends.erase(bend);
                    m_bendsLeftOut = 1;
                } else {
                    ++bend;
                }
            }
            record = copy;
        }
    }
    // The copy is made after the suppressed bends are gone, so both lists start equal. Copied
    // earlier, a body that lost a bend would differ in length and the journal would take it for
    // reordered.
    m_working = m_collected;
}

// Each body gives one entry for its flat state and then one per bend, so a body with 3 bends gives
// 4 names. With counter 2, a word W and a flat pattern named F, the first is "0_W_F_2".
std::vector<CString> dnBendSeqKvDoc::BuildStepNames() const {
    std::vector<CString> names;
    CString counter;
    counter.Format(L"%ld", static_cast<long>(m_counter));
    const CString word = ResText(kStepWord);
    for (const dnBendSeqPartInfo& part : m_working) {
        for (const dnBendSeqBodyInfo& body : part.bodies) {
            // The flat pattern names step 0, or else the process-bends feature does. A body with
            // neither still gets an entry, an empty one.
            if (body.flatPattern.GetFeature())
                names.push_back(L"0_" + word + L"_" + body.flatPattern.GetName() + L"_" + counter);
            else if (body.processBends.GetFeature())
                names.push_back(L"0_" + word + L"_" + body.processBends.GetName() + L"_" + counter);
            else
                names.emplace_back();
            // Step 0 is the flat state, so the bend at index 0 becomes step 1.
            for (size_t k = 0; k < body.bends.size(); ++k)
                names.push_back(dnBendSeqStepConfigurationName(static_cast<int>(k) + 1, word,
                                                               body.bends[k].GetName(), counter));
        }
    }
    return names;
}

int dnBendSeqKvDoc::NamesClash(const std::vector<CString>& configurations) const {
    // Letter case is ignored, so "0_w_f_2" in the document blocks "0_W_F_2".
    for (const CString& built : BuildStepNames())
        for (const CString& existing : configurations)
            if (built.CompareNoCase(existing) == 0)
                return 1;
    return 0;
}

void dnBendSeqKvDoc::ChooseUniqueCounter() {
    const std::vector<CString> configurations = ReadConfigurationNames();
    // The counter goes up at least once per call, so a second generation by the same run does not
    // reuse the last number. If "0_W_F_1" exists and F is the body's flat pattern, 1 clashes and 2
    // is tried.
    do {
        ++m_counter;
    } while (NamesClash(configurations));
}

long dnBendSeqKvDoc::RunDrawingGeneration(const CString& sheetFormatPath, const CString& outputPath,
                                          int allInOne, int saveOutput) {
    CString formatPath = sheetFormatPath;
    CString output = outputPath;
    const dnBendSeqApp* app = g_pBendSeqApp;
    const bool automation = app && app->IsAutomationRun();
    // The arguments count in an automation run alone. Otherwise, also when there is no application
    // object, the members replace all four of them.
    if (!automation) {
        formatPath = m_sheetFormatPath;
        output = m_outputPath;
        allInOne = m_allInOne;
        saveOutput = m_saveOutput;
    }
    // The maker takes the counter as a value and is built from m_working, so the number must be
    // settled before the maker is made.
    ChooseUniqueCounter();
    kv::ComPtr<IModelDoc2> doc;
    doc.Attach(QueryDocInterface());
    long result = 0;
    {
        dnBendSeqDrawingMaker maker(doc, m_working, formatPath, output, static_cast<long>(m_counter),
                                    allInOne, saveOutput, automation);
        result = maker.Run();
        // Drawings made but not all saved are still the user's to see.
        if (result == kBendSeqDone || result == kBendSeqNotSaved) {
            // The list takes its own references to the drawings, which keeps them reachable after
            // the maker is destroyed at the end of this block.
            m_drawings.clear();
            for (const kv::ComPtr<IDrawingDoc>& drawing : maker.GetCreatedDrawings())
                m_drawings.push_back(drawing);
        }
    }
    return result;
}

// Fills drawingPath of the working bodies. Folder and file name are simply joined, so the folder
// must already end with a separator.
void dnBendSeqKvDoc::AssignOutputPaths(int allInOne, const CString& folder, const CString& fileName) {
    CString outputFolder = folder;
    CString name = fileName;
    // While a page is held, its choices replace all three arguments.
    if (m_page) {
        allInOne = m_page->GetAllInOne();
        outputFolder = m_page->GetOutputFolder();
        name = m_page->GetSingleDrawingName();
    }
    for (dnBendSeqPartInfo& part : m_working) {
        for (dnBendSeqBodyInfo& body : part.bodies) {
            if (allInOne) {
                // With one drawing for all, the bodies share a single path.
                body.drawingPath = outputFolder + name;
            } else if (m_page) {
                // The page's file names are matched to the bodies by body name; a body without an
                // entry keeps the path it has.
                for (const auto& [bodyName, file] : m_page->GetBodyFileNames())
                    if (bodyName == body.bodyName)
                        body.drawingPath = m_page->GetOutputFolder() + file;
            } else {
                // On entry drawingPath is taken to be the bare file name that
                // SetDrawingFileNameForBody stored: "out/" and "Lid.kvldrw" give "out/Lid.kvldrw".
                body.drawingPath = outputFolder + body.drawingPath;
            }
        }
    }
}

// Means something once AssignOutputPaths has put the folder in front of the names. A body with an
// empty path counts as having no file.
int dnBendSeqKvDoc::AnyOutputFileExists() const {
    for (const dnBendSeqPartInfo& part : m_working)
        for (const dnBendSeqBodyInfo& body : part.bodies)
            if (dnBendSeqFileExists(body.drawingPath))
                return 1;
    return 0;
}

int dnBendSeqKvDoc::GetBodyCount() const {
    int count = 0;
    for (const dnBendSeqPartInfo& part : m_working)
        count += static_cast<int>(part.bodies.size());
    return count;
}

// Ownership passes to the caller and m_page becomes null, so AssignOutputPaths then works from its
// arguments.
std::unique_ptr<dnPMPageBendSeq> dnBendSeqKvDoc::TakePage() {
    return std::move(m_page);
}

int dnBendSeqKvDoc::End() {
    // The page is destroyed before the drawings are made, so its choices must already be in the
    // members that the journal and the generation read.
    m_page.reset();
    if (m_generateOnClose) {
        // The page's run is recorded as the automation calls that repeat it.
        dnBendSeqRecordRun(*this);
        // These arguments are fillers: outside an automation run RunDrawingGeneration takes the
        // members instead.
        RunDrawingGeneration(CString(), CString(), 1, 1);
    }
    CKvApp* app = GetApp();
    return app ? app->OnDocDestroyNotify(this) : 1;
}

// Bodies are matched by name rather than by pointer, so another interface pointer to the same body
// still finds its record. The first match wins. The result points into m_working and is valid
// until that list is changed.
dnBendSeqBodyInfo* dnBendSeqKvDoc::FindBodyRecord(IBody2* body) {
    const CString name = BodyName(body);
    for (dnBendSeqPartInfo& part : m_working)
        for (dnBendSeqBodyInfo& record : part.bodies)
            if (record.bodyName == name)
                return &record;
    return nullptr;
}

int dnBendSeqKvDoc::GetBendListForBody(IBody2* body, std::vector<kv::ComPtr<IFeature>>& bends) {
    if (!body)
        return 0;
    // A null body leaves the caller's list untouched, whereas a body without a record empties it;
    // both return 0.
    bends.clear();
    const dnBendSeqBodyInfo* record = FindBodyRecord(body);
    if (!record)
        return 0;
    for (const CDNBendFeature& bend : record->bends)
        bends.push_back(bend.GetFeature());
    return static_cast<int>(bends.size());
}

// Changes the order in m_working alone. m_collected keeps the order found, which is how the
// journal sees that the user's order differs. A body without a record is answered with kDone and
// changes nothing.
long dnBendSeqKvDoc::SetResequencedBendListForBody(IBody2* body, const std::vector<IFeature*>& bends) {
    if (!body)
        return dnbs_code::kBadArgument;
    dnBendSeqBodyInfo* record = FindBodyRecord(body);
    if (!record)
        return dnbs_code::kDone;
    if (record->bends.size() != bends.size())
        return dnbs_code::kBadArgument;
    // The new list is built from the existing records, so each bend keeps its name and faces.
    // Features are matched by interface pointer: for records A, B, C and the features of C, A, B,
    // the records end up as C, A, B.
    std::vector<CDNBendFeature> order;
    for (IFeature* feature : bends)
        for (const CDNBendFeature& bend : record->bends)
            if (bend.GetFeature().Get() == feature) {
                order.push_back(bend);
                break;
            }
    record->bends = order;
    return dnbs_code::kDone;
}

long dnBendSeqKvDoc::SetDrawingFileNameForBody(IBody2* body, const CString& fileName) {
    // The name is checked as the page checks it: no separator may take the drawing out of its folder.
    if (!body || !dnIsValidDrawingNameText(fileName))
        return dnbs_code::kBadArgument;
    // The bare name with its extension is stored, such as "Lid.kvldrw" for "Lid";
    // AssignOutputPaths adds the folder later. A body without a record is still answered with
    // kDone.
    if (dnBendSeqBodyInfo* record = FindBodyRecord(body))
        record->drawingPath = fileName + kDrawingExtension;
    return dnbs_code::kDone;
}

// The arguments are checked before PrepareOutputFolder, so a call refused for one of them makes no
// folder on disk.
long dnBendSeqKvDoc::GenerateDrawing(const CString& sheetFormatPath, const CString& folder,
                                     short oneDrawingPerBody, const CString& fileName, short overwrite,
                                     std::vector<kv::ComPtr<IDrawingDoc>>& drawings) {
    drawings.clear();
    if (!dnBendSeqFileExists(sheetFormatPath))
        return dnbs_code::kNoSheetFormat;
    if (!dnIsValidDrawingNameText(fileName))
        return dnbs_code::kBadArgument;
    // Without a folder the drawings would land wherever the process happens to be.
    if (folder.IsEmpty())
        return dnbs_code::kBadArgument;
    // With a single body both modes give one drawing, so the call is treated as one drawing for
    // all, and a file name is then required.
    if (GetBodyCount() == 1)
        oneDrawingPerBody = 0;
    CString name = fileName;
    if (oneDrawingPerBody == 0) {
        if (name.IsEmpty())
            return dnbs_code::kBadArgument;
        // The extension is added for the common drawing alone; with one drawing per body the paths
        // come from the body records.
        name += kDrawingExtension;
    }
    // The drawings' folder follows the rule of every output folder: taken from the working
    // folder when relative, made with its missing parents, refused when it cannot be written.
    std::wstring prepared;
    if (!kv::fs::PrepareOutputFolder(folder.Str(), prepared))
        return dnbs_code::kBadArgument;
    const CString outputFolder = dnWithTrailingSeparator(CString(prepared));
    // The two flags have opposite senses: oneDrawingPerBody 0 becomes allInOne 1.
    AssignOutputPaths(oneDrawingPerBody == 0 ? 1 : 0, outputFolder, name);
    // The paths must be assigned first, since this looks for files at the bodies' full paths.
    if (overwrite == 0 && AnyOutputFileExists() == 1)
        return dnbs_code::kFileExists;
    // What the generation answers is the run's answer: a drawing asked for and not written
    // (13013), the memory guard's stop (13009) or a missing template (13012) is never success.
    const long generated =
        RunDrawingGeneration(sheetFormatPath, outputFolder + name, oneDrawingPerBody == 0 ? 1 : 0, 1);
    drawings = m_drawings;
    return generated;
}

int dnBendSeqKvPartDoc::OnPartEvent13() {
    dnBendSeqApp* app = g_pBendSeqApp;
    // The cast gives null when the active document is not a bend-sequence run. The event then goes
    // straight to the base class, which gets it in the other cases as well.
    auto* active = app ? dynamic_cast<dnBendSeqKvDoc*>(app->GetActiveDoc()) : nullptr;
    dnPMPageBendSeq* page = active ? active->GetShownPage() : nullptr;
    if (page && GetModelDoc()) {
        if (kv::ComPtr<IFeature> feature = GetLastSelectedFeature()) {
            _bstr_t name;
            feature->get_Name(name.GetAddress());
            // Passing on the feature's name lets a bend picked in the model be selected on the
            // page too.
            page->SelectBendByName(
                CString(static_cast<const wchar_t*>(name) ? static_cast<const wchar_t*>(name) : L""));
        }
    }
    return CKvPartDoc::OnPartEvent13();
}

kv::ComPtr<IFeature> dnBendSeqKvPartDoc::GetLastSelectedFeature() {
    kv::ComPtr<IFeature> feature;
    kv::ComPtr<IModelDoc2> doc;
    doc.Attach(QueryDocInterface());
    kv::ComPtr<ISelectionManager> selection;
    if (doc)
        doc->GetSelectionManager(selection.ReleaseAndGetAddressOf());
    if (!selection)
        return feature;
    LONG count = 0;
    selection->GetSelectedObjectCount(-1, &count);
    // Selection indexes start at 1 and are walked from the end, so the latest feature wins. With a
    // face, a bend and an edge selected, 3 is skipped and the bend at 2 is returned.
    for (LONG i = count; i >= 1; --i) {
        LONG type = 0;
        selection->GetSelectedObjectType(i, -1, &type);
        if (type != kBodyFeatureType)
            continue;
        kv::ComPtr<IDispatch> object;
        selection->GetSelectedObject(i, -1, object.ReleaseAndGetAddressOf());
        if (object)
            object->QueryInterface(IID_IFeature, reinterpret_cast<void**>(feature.ReleaseAndGetAddressOf()));
        // An object that does not give the feature interface leaves the pointer null, and the
        // search goes on to earlier selections.
        if (feature)
            break;
    }
    return feature;
}
