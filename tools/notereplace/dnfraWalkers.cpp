// The walkers of the document annotation walk.
#include "tools/notereplace/dnfraWalkers.h"

#include "framework/docs/CKvAssemblyDoc.h"
#include "host/api/IAnnotation.h"
#include "host/api/IAnnotationKinds.h"
#include "host/api/IComponent.h"
#include "host/api/IFeature.h"
#include "host/api/IModelDoc.h"
#include "host/api/ITableAnnotation.h"
#include "host/api/IView.h"
#include "platform/com/Bstr.h"
#include "platform/win32/FileSystem.h"

namespace {

constexpr LONG kPartDocument = 1;
constexpr LONG kSuppressedState = 0;

// A null or empty path counts as a missing file, so the file system is not asked about it.
bool FileExists(BSTR path) {
    return path && *path && GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES;
}

} // namespace

// ---- feature dimensions ----

dnfraFeatureDimWalker::dnfraFeatureDimWalker(IModelDoc2* document) {
    // Without a document there is no feature: the list stays empty, Take leaves its argument alone
    // and NextFeature returns false. Otherwise the first feature is listed at once, so Take comes
    // before the first NextFeature.
    if (document)
        document->FirstFeature(&m_feature);
    Fill();
}

dnfraFeatureDimWalker::~dnfraFeatureDimWalker() {
    Clear();
}

void dnfraFeatureDimWalker::Clear() {
    m_annotations.clear();
    m_count = 0;
    m_takeIndex = 0;
}

void dnfraFeatureDimWalker::Fill() {
    Clear();
    if (!m_feature)
        return;
    kv::ComPtr<IDispatch> dimension;
    m_feature->GetFirstDisplayDimension(&dimension);
    while (dimension) {
        kv::ComPtr<IDisplayDimension> display;
        // An object that is no display dimension ends the listing here; the annotations collected
        // so far stay. A dimension without an annotation is merely passed over.
        if (FAILED(dimension.As(display)) || !display)
            return;
        kv::ComPtr<IAnnotation> annotation;
        display->GetAnnotation(annotation.GetAddressOf());
        if (annotation) {
            m_annotations.push_back(std::move(annotation));
            ++m_count;
        }
        kv::ComPtr<IDispatch> next;
        m_feature->GetNextDisplayDimension(dimension, &next);
        dimension = next;
    }
}

void dnfraFeatureDimWalker::Take(IAnnotation** out) {
    if (m_count > 0 && m_takeIndex < m_count) {
        m_annotations[m_takeIndex++].CopyTo(out);
    }
}

// True means only that there was another feature. Its list may be empty, so callers have to try
// Take again and loop. After the last feature the used-up list is kept, and further calls return
// false again.
bool dnfraFeatureDimWalker::NextFeature() {
    if (!m_feature)
        return false;
    kv::ComPtr<IFeature> next;
    m_feature->GetNextFeature(&next);
    if (!next)
        return false;
    m_feature = next;
    Fill();
    return true;
}

// ---- components ----

dnfraComponentWalker::dnfraComponentWalker(IComponent2* component, CKvAssemblyDoc* assembly)
    : m_component(component) {
    // A walker without a component, or with a suppressed one, stays empty, and its NextAnnotation
    // gives null from the first call.
    if (!m_component)
        return;
    // Only a component whose state flag is 0 is walked; the host's suppressed state is that flag.
    LONG state = -1;
    // The start value -1 keeps a call that sets nothing from looking like the suppressed state 0.
    m_component->GetSuppression(&state);
    if (state == kSuppressedState)
        return;
    LONG count = 0;
    if (SUCCEEDED(m_component->IGetChildrenCount(&count))) {
        m_component->GetModelDoc(&m_model);
        if (m_model)
            m_dimensions = std::make_unique<dnfraFeatureDimWalker>(m_model);
    }
    // A component without children ends here, with its model and dimension walker already in
    // place.
    if (count <= 0)
        return;
    VARIANT list;
    VariantInit(&list);
    m_component->GetChildren(&list);
    for (const kv::ComPtr<IComponent2>& child : dnfraObjectsOf<IComponent2>(list)) {
        _bstr_t path;
        child->GetPathName(path.GetAddress());
        // The file test comes before AddComponentInfo, so a child without a file is never entered
        // in the assembly's component list. A child the list refuses is left out with its whole
        // subtree.
        const bool exists = FileExists(path.GetBSTR());
        // A child whose model file is gone is left out with everything below it.
        if (!exists || !assembly || !assembly->AddComponentInfo(child))
            continue;
        // The child's constructor builds its own children in turn, so the whole tree exists, depth
        // first, before the first annotation is asked for.
        m_children.push_back(std::make_unique<dnfraComponentWalker>(child, assembly));
        ++m_childCount;
    }
}

dnfraComponentWalker::~dnfraComponentWalker() {
    m_children.clear();
    m_dimensions.reset();
}

// Each stage leaves a mark when it is used up (m_ownDone, m_childIndex, m_dimensionsDone), so a
// call picks up where the last one stopped, and calls after the end keep giving null.
void dnfraComponentWalker::NextAnnotation(IAnnotation** out) {
    *out = nullptr;
    if (!m_ownDone) {
        LONG type = 0;
        if (m_model)
            m_model->GetType(&type);
        kv::ComPtr<IAnnotation> next;
        // The type stays 0 without a model, so m_model is set inside this branch. For a component
        // that is not a part, next stays null and the stage ends at once.
        if (type == kPartDocument) {
            if (m_current)
                m_current->GetNextInDocument(&next);
            else
                m_model->GetFirstAnnotation(&next);
        }
        // m_current takes its own reference before Detach hands the one in next to the caller; the
        // next call continues from it.
        m_current = next;
        if (next) {
            *out = next.Detach();
            return;
        }
        m_ownDone = 1;
    }
    // A child is asked again until it has nothing more, so it resumes where it stopped.
    while (m_childIndex < m_childCount) {
        m_children[size_t(m_childIndex)]->NextAnnotation(out);
        if (*out)
            return;
        ++m_childIndex;
    }
    if (!m_dimensions || m_dimensionsDone)
        return;
    // Features without dimensions are passed over within one call. With 0, 0 and 2 dimensions on
    // three features, the first call steps to the third and gives its first annotation, the second
    // call gives the other, and the third call finds the end.
    do {
        m_dimensions->Take(out);
    } while (!*out && m_dimensions->NextFeature());
    if (!*out)
        m_dimensionsDone = true;
}

// ---- drawing view annotations ----

dnfraViewAnnotCursor::dnfraViewAnnotCursor(IView* view) : m_view(view) {
    if (m_view)
        m_view->GetFirstAnnotation(&m_current);
}

dnfraViewAnnotCursor::dnfraViewAnnotCursor(IAnnotation* annotation) : m_current(annotation) {}

IAnnotation* dnfraViewAnnotCursor::TakeAndAdvance() {
    if (!m_current)
        return nullptr;
    // The successor is fetched first, because Detach empties m_current and there would be nothing
    // left to ask.
    kv::ComPtr<IAnnotation> next;
    m_current->GetNext(&next);
    IAnnotation* taken = m_current.Detach();
    m_current = next;
    return taken;
}

// This follows the document's chain, GetNextInDocument, where TakeAndAdvance uses GetNext. It
// returns 1 even if nothing follows; GetCurrent is then null.
int dnfraViewAnnotCursor::StepPast() {
    if (!m_current)
        return 0;
    kv::ComPtr<IAnnotation> next;
    m_current->GetNextInDocument(&next);
    m_current = next;
    return 1;
}

// ---- table cells ----

dnfraTableCellWalker::dnfraTableCellWalker(ITableAnnotation* table) : m_table(table) {}

// Without a table the count is 0, and NextCell then returns false on its first call.
long dnfraTableCellWalker::GetRowCount() const {
    LONG count = 0;
    if (m_table)
        m_table->get_RowCount(&count);
    return count;
}

long dnfraTableCellWalker::GetColumnCount() const {
    LONG count = 0;
    if (m_table)
        m_table->get_ColumnCount(&count);
    return count;
}

// A cell whose check cannot be read counts as not passing, since the value stays 0.
bool dnfraTableCellWalker::IsCellPassing(long row, long column) const {
    LONG check = 0;
    if (m_table)
        m_table->GetCellCheck(row, column, &check);
    return check != 0;
}

// The position moves before it is tested, which is why the walk starts at column -1. With 2 rows
// and 2 columns, all passing, it visits (0,0), (0,1), (1,0) and (1,1), then returns false and
// rests on (0,0).
bool dnfraTableCellWalker::NextCell() {
    const long rows = GetRowCount();
    const long columns = GetColumnCount();
    for (;;) {
        if (++m_column >= columns) {
            m_column = 0;
            if (++m_row >= rows) {
                m_row = 0;
                m_column = 0;
                return false;
            }
        }
        if (IsCellPassing(m_row, m_column))
            return true;
    }
}

bool dnfraTableCellWalker::PreviousCell() {
    const long columns = GetColumnCount();
    for (;;) {
        if (--m_column < 0) {
            m_column = int(columns) - 1;
            // From (1,0) in a table of 2 columns the column wraps to 1 and the row drops to 0. The
            // column test catches a table without columns, where the wrap gives -1.
            if (--m_row < 0 || m_column < 0) {
                m_row = 0;
                m_column = 0;
                return false;
            }
        }
        if (IsCellPassing(m_row, m_column))
            return true;
    }
}

bool dnfraTableCellWalker::IsAtLastCell() const {
    // This compares with the table's corner and not with the last passing cell, so it stays false
    // if the corner itself is skipped.
    return m_column + 1 == GetColumnCount() && m_row + 1 == GetRowCount();
}

bool dnfraTableCellWalker::MoveToLastCell() {
    // The column is set one past the end so that PreviousCell tests the corner first: with 3 rows
    // and 2 columns it steps from (2,2) to (2,1), then further back until a cell passes.
    m_row = int(GetRowCount()) - 1;
    m_column = int(GetColumnCount());
    return PreviousCell();
}
