// What every annotation wrapper shares: the host annotation and document, selecting the
// annotation, the follow-up after a write and the note-group propagation; and the factory.
#include "tools/notereplace/CAnnotation.h"

#include "host/api/IAnnotation.h"
#include "host/api/IAnnotationKinds.h"
#include "host/api/IDocExtension.h"
#include "host/api/IModelDoc.h"
#include "host/api/INote.h"
#include "host/api/ITableAnnotation.h"
#include "platform/com/ComError.h"
#include "tools/notereplace/dnfraWalkers.h"

namespace {

// Host document type codes; only these two kinds get a redraw after a write, so an assembly is
// left out.
constexpr LONG kPartDocument = 1;
constexpr LONG kDrawingDocument = 3;

} // namespace

// Only the annotation is held by reference. The site and the document are plain pointers, so both
// must outlive the wrapper. The name is read once here, so a later rename in the host does not
// show in GetName.
CAnnotation::CAnnotation(IAnnotation* annotation, dnfraWrapperSite* site, IModelDoc2* document, int direction)
    : m_annotation(annotation), m_site(site), m_document(document), m_direction(direction) {
    if (m_document) {
        kv::ComPtr<IDocExtension> extension;
        m_document->GetExtension(&extension);
        m_secondInterface = extension.Get();
    }
    if (m_annotation) {
        BSTR name = nullptr;
        m_annotation->get_Name(&name);
        m_name = dnfraTakeText(name);
    }
}

CAnnotation::~CAnnotation() = default;

IDispatch* CAnnotation::GetKindObject() const {
    IDispatch* kind = nullptr;
    if (m_annotation)
        m_annotation->GetSpecificAnnotation(&kind);
    return kind;
}

// Once selected, a call without data returns at once; a call with selection data goes to the host
// again.
bool CAnnotation::Select(IDispatch* data) {
    if (m_selected && !data)
        return true;
    if (!m_annotation || !m_secondInterface || !m_document)
        return false;
    m_document->ClearSelection();
    VARIANT_BOOL selected = 0;
    m_annotation->Select(0, data, &selected);
    LONG type = 0;
    m_annotation->GetType(&type);
    // A table is not marked as selected here, so a repeated call reaches the host again instead of
    // ending at the early return.
    if (selected && type != dnfra_annotation_type::kTable)
        m_selected = 1;
    LONG documentType = 0;
    m_document->GetType(&documentType);
    if (documentType == kDrawingDocument && type == dnfra_annotation_type::kDimension)
        m_document->DisplayUpdate(8);
    return selected != 0;
}

void CAnnotation::NotifyDocumentAfterWrite() {
    if (!m_document)
        return;
    LONG type = 0;
    m_document->GetType(&type);
    // The site is asked last because asking has an effect: during a Replace All, HoldRedraw stores
    // the document as owed a redraw. An assembly fails the type test first and so is not stored.
    if ((type == kPartDocument || type == kDrawingDocument) && !(m_site && m_site->HoldRedraw(m_document)))
        m_document->RedrawDocument();
}

// Works only while the walk is inside a note group, since the site hands out a null group
// otherwise. The note's name is the key: an instance is written to only if one of its own notes
// bears the same name.
void CAnnotation::SetGroupInstanceText(IDispatch* note, const CString& text) {
    INoteGroup* group = m_site ? m_site->GetCurrentNoteGroup() : nullptr;
    kv::ComPtr<INote> asNote;
    if (!group || !note ||
        FAILED(note->QueryInterface(IID_INote, reinterpret_cast<void**>(asNote.GetAddressOf()))))
        return;
    BSTR nameText = nullptr;
    asNote->get_Name(&nameText);
    const CString name = dnfraTakeText(nameText);
    VARIANT list;
    VariantInit(&list);
    group->GetInstances(&list);
    for (const kv::ComPtr<INoteGroupInstance>& instance : dnfraObjectsOf<INoteGroupInstance>(list)) {
        VARIANT notes;
        VariantInit(&notes);
        instance->GetNotes(&notes);
        bool named = false;
        for (const kv::ComPtr<INote>& member : dnfraObjectsOf<INote>(notes)) {
            BSTR memberName = nullptr;
            member->get_Name(&memberName);
            if (dnfraTakeText(memberName) == name) {
                named = true;
                break;
            }
        }
        if (!named)
            continue;
        VARIANT_BOOL done = 0;
        instance->SetValueByName(_bstr_t(name.GetString()), _bstr_t(text.GetString()), &done);
        // The loop ends at the first instance that reports the value as set; one that reports
        // failure leaves the next instance to be tried.
        if (done)
            return;
    }
}

// The result is not null even for a null annotation: the type then stays 0, which falls to the
// default case and gives a wrapper without texts. PassesFilter later turns it away for its missing
// annotation.
std::unique_ptr<CAnnotation> MakeAnnotationWrapper(IAnnotation* annotation, dnfraWrapperSite* site,
                                                   IModelDoc2* document, int direction) {
    LONG type = 0;
    if (annotation)
        annotation->GetType(&type);
    switch (type) {
    case dnfra_annotation_type::kDatumFeature:
        return std::make_unique<CDatumFeatureSymAnnotation>(annotation, site, document, direction);
    case dnfra_annotation_type::kDatumTarget:
        return std::make_unique<CDatumTargetAnnotation>(annotation, site, document, direction);
    case dnfra_annotation_type::kDimension:
        return std::make_unique<CDimensionAnnotation>(annotation, site, document, direction);
    case dnfra_annotation_type::kToleranceFrame:
        return std::make_unique<CGTolAnnotation>(annotation, site, document, direction);
    case dnfra_annotation_type::kNote:
        return std::make_unique<CNoteAnnotation>(annotation, site, document, direction);
    case dnfra_annotation_type::kSurfaceFinish:
        return std::make_unique<CSurfaceFinishAnnotation>(annotation, site, document, direction);
    case dnfra_annotation_type::kWeld:
        return std::make_unique<CWeldSymbolAnnotation>(annotation, site, document, direction);
    case dnfra_annotation_type::kTable:
        return std::make_unique<CTableAnnotation>(annotation, site, document, direction);
    default:
        return std::make_unique<COtherAnnotation>(annotation, site, document, direction);
    }
}
