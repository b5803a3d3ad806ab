/*
 * Finds the running Kelvane application through COM and keeps process-wide references to it, a
 * modeler and a document, beside a shared pointer buffer and a packed array. The document
 * operations work on the document given to mil_attach_process_modeler and fail while there is
 * none. The array helpers turn SAFEARRAYs into plain pointer lists, either in the shared buffer or
 * in a block the caller owns. The sketch and axis helpers select items and then act on the
 * selection, so the order of their calls matters. mil_unload_cleanup lets go of the references and
 * buffers.
 */
#include "MIL/KV/MDL/MilHostConnection.h"

#include "MIL/KV/MDL/MDLReport.h"
#include "MIL/KV/MDL/MilAttributes.h"

#include "MIL/MilComList.h"
#include "MIL/MilTransform.h"
#include "host/api/DocumentCodes.h"
#include "host/api/IBody.h"
#include "host/api/IFeature.h"
#include "host/api/IMathUtility.h"
#include "host/api/IPartDoc.h"
#include "host/api/ISketchSegment.h"
#include "platform/com/Activation.h"
#include "platform/com/ArrayVariant.h"
#include "platform/com/Bstr.h"
#include "platform/com/RunningObjects.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Holds one reference, taken by mil_host_app or mil_host_attach and dropped by mil_host_release.
// While it is null, mil_host_app looks for the application again.
IKelvane* g_host = nullptr;
int g_major_version = 0;
IModeler* g_modeler = nullptr;
IModelDoc2* g_document = nullptr;
/// The shared unpacking buffer, sized from each call's count.
std::vector<void*> g_pointers;
VARIANT g_packed = [] {
    VARIANT v;
    VariantInit(&v);
    return v;
}();
unsigned char g_flag = 0;

/// Holds pointer in slot (one reference of its own), dropping the old one. The process slots stay
/// plain pointers: what they hold is let go by mil_unload_cleanup, never by the statics going at exit,
/// when the host's objects may be gone already.
template <class T> void Hold(T*& slot, T* pointer) {
    // The new pointer is referenced before the old one is released, so holding the same object
    // again cannot destroy it in between.
    if (pointer)
        pointer->AddRef();
    if (slot)
        slot->Release();
    slot = pointer;
}

bool ReadVersion(IKelvane* host) {
    int major = 0;
    {
        _bstr_t revision;
        if (host->RevisionNumber(revision.GetAddress()) != S_OK || !revision)
            return false;
        const BSTR digits = revision.GetBSTR();
        // Takes at most two leading digits: "31.2" gives 31, and "9.1" stops at the dot with 9.
        // The string's terminator is no digit either, so a short text is not overrun.
        for (int i = 0; i < 2 && digits[i] >= L'0' && digits[i] <= L'9'; ++i)
            major = major * 10 + (digits[i] - L'0');
    }
    g_major_version = major;
    return true;
}

} // namespace

// ---- host application ----

IKelvane* mil_host_app() {
    // The caller borrows the pointer: no reference is added for it, and the slot's own reference
    // lasts until mil_host_release.
    if (g_host)
        return g_host;
    CLSID clsid;
    if (FAILED(CLSIDFromProgID(L"Kelvane.Application", &clsid)))
        return nullptr;
    kv::ComPtr<IUnknown> running;
    // Finds only an application that is already running and registered; none is started.
    if (FAILED(GetActiveObject(clsid, nullptr, &running)) || !running)
        return nullptr;
    kv::ComPtr<IKelvane> host;
    if (FAILED(running->QueryInterface(IID_IKelvane, reinterpret_cast<void**>(&host))) || !host)
        return nullptr;
    g_host = host.Detach(); // the process slot keeps this reference
    ReadVersion(g_host);
    return g_host;
}

bool mil_host_connect() {
    return mil_host_app() != nullptr;
}

void mil_host_attach(IKelvane* application) {
    // The first host wins. To change to another, mil_host_release must come first.
    if (g_host || !application)
        return;
    Hold(g_host, application);
    ReadVersion(g_host);
}

bool mil_host_read_version() {
    return g_host && ReadVersion(g_host);
}

int mil_host_major_version() {
    return g_major_version;
}

void mil_host_release() {
    Hold(g_host, static_cast<IKelvane*>(nullptr));
    g_major_version = 0;
}

void mil_unload_cleanup() {
    mil_host_release();
    mil_attach_process_modeler(nullptr, nullptr);
    // Leaves the VARIANT empty, so a second cleanup or a later pack finds nothing to free.
    VariantClear(&g_packed);
    // Swapping with an empty vector gives the memory back, which clear() need not do; the list
    // returned by mil_copy_safearray_pointers ends here.
    std::vector<void*>().swap(g_pointers);
    mil_release_geom_attribs();
    mil_release_delfas();
}

void mil_register_unload_cleanup() {
    // A function's static goes when its module's statics go: at unload, or at the program's end.
    struct Cleanup {
        ~Cleanup() { mil_unload_cleanup(); }
    };
    // Built on the first call only, so registering again adds no second cleanup.
    static Cleanup cleanup;
}

bool mil_host_point(const mil_vector& position, IMathPoint** made) {
    if (made)
        *made = nullptr;
    IKelvane* host = mil_host_app();
    if (!host)
        return false;
    kv::ComPtr<IMathUtility> utility;
    if (host->GetMathUtility(&utility) != S_OK || !utility)
        return false;
    kv::ComPtr<IMathPoint> point;
    utility->CreatePoint(kv::com::MakeArray({position.x, position.y, position.z}), &point);
    if (!point)
        return false;
    // The caller takes over the reference. With made null the point is released again, and the
    // call only tells whether one could be made.
    if (made)
        *made = point.Detach();
    return true;
}

// ---- process modeler and document ----

void mil_attach_process_modeler(IModeler* modeler, IModelDoc2* document) {
    Hold(g_modeler, modeler);
    Hold(g_document, document);
}

IModeler* mil_process_modeler() {
    return g_modeler;
}

IModelDoc2* mil_process_document() {
    return g_document;
}

// ---- SAFEARRAYs ----

void** mil_copy_safearray_pointers(SAFEARRAY* array, int count) {
    if (!array)
        return nullptr;
    // Never more than the array holds, nor less than zero: asking for 5 of 3 elements copies 3.
    // The caller is not told the number, so it must know the array's count itself.
    const int n = std::max(0, std::min<int>(count, int(kv::com::SafeArrayCount(array))));
    // At least one slot, so data() is not null for an empty array. Refilling also overwrites the
    // list returned by the call before.
    g_pointers.assign(std::max(n, 1), nullptr);
    for (LONG i = 0; i < n; ++i) {
        LONG index = i;
        void* element = nullptr;
        void* slot = nullptr;
        // An index the array refuses leaves a null in its place, which keeps later elements at
        // their positions.
        if (SafeArrayPtrOfIndex(array, &index, &slot) == S_OK && slot)
            element = *static_cast<void**>(slot);
        g_pointers[i] = element;
    }
    return g_pointers.data();
}

void** mil_take_safearray_pointers(VARIANT* holder, int count) {
    if (!holder || !(V_VT(holder) & VT_ARRAY))
        return nullptr;
    void** pointers = mil_copy_safearray_pointers(V_ARRAY(holder), count);
    mil_destroy_safearray(holder);
    return pointers;
}

void** mil_extract_safearray_pointers(VARIANT* holder, int* count) {
    if (count)
        *count = 0;
    if (!holder || !(V_VT(holder) & VT_ARRAY) || !V_ARRAY(holder))
        return nullptr;
    const int n = int(kv::com::SafeArrayCount(V_ARRAY(holder)));
    // A separate block, unlike the shared buffer, so it survives later copies; the caller frees it
    // with array delete. The trailing () zeroes it, so refused indices read as null.
    void** copy = new void*[std::max(n, 1)]();
    for (LONG i = 0; i < n; ++i) {
        LONG index = i;
        void* slot = nullptr;
        if (SafeArrayPtrOfIndex(V_ARRAY(holder), &index, &slot) == S_OK && slot)
            copy[i] = *static_cast<void**>(slot);
    }
    if (count)
        *count = n;
    mil_destroy_safearray(holder);
    return copy;
}

VARIANT mil_pack_dispatch_array(IDispatch* const* pointers, int count) {
    VariantClear(&g_packed);
    g_packed = kv::com::MakeArray(pointers, size_t(std::max(count, 0))).Detach();
    VARIANT copy;
    VariantInit(&copy);
    // Arrays are copied in full, so the caller owns and clears its own VARIANT while g_packed
    // keeps the other.
    VariantCopy(&copy, &g_packed);
    return copy;
}

bool mil_destroy_safearray(VARIANT* holder) {
    if (!holder || !(V_VT(holder) & VT_ARRAY))
        return false;
    SAFEARRAY* array = V_ARRAY(holder);
    HRESULT hr = SafeArrayDestroy(array);
    // One lock is taken off and the destroy tried once more; an array locked more than once still
    // fails, and the holder keeps it.
    if (hr == DISP_E_ARRAYISLOCKED) {
        SafeArrayUnlock(array);
        hr = SafeArrayDestroy(array);
    }
    if (FAILED(hr))
        return false;
    // Marked empty so that a later VariantClear does not free the array a second time.
    V_VT(holder) = VT_EMPTY;
    V_ARRAY(holder) = nullptr;
    return true;
}

void mil_safearray_access_end(mil_safearray_access* access) {
    if (!access || !access->active)
        return;
    access->result = SafeArrayUnaccessData(access->array);
    access->active = false;
    if (!access->write_back || FAILED(access->result) || !access->target)
        return;
    VARTYPE type = VT_EMPTY;
    if (FAILED(SafeArrayGetVartype(access->array, &type)))
        return;
    // The target may still hold an older array of its own; it is replaced, not leaked.
    if (!(V_VT(access->target) & VT_ARRAY) || V_ARRAY(access->target) != access->array)
        VariantClear(access->target);
    // A target that already holds this same array was not cleared above, since that would have
    // destroyed the array being stored.
    V_VT(access->target) = VARTYPE(VT_ARRAY | type);
    V_ARRAY(access->target) = access->array;
}

void mil_release_holder(IUnknown* holder) {
    if (holder)
        holder->Release();
}

unsigned char mil_exchange_flag(unsigned char value) {
    unsigned char previous = g_flag;
    g_flag = value;
    return previous;
}

bool mil_transform_from_host(IMathTransform* host, mil_transform* out) {
    if (!host || !out)
        return false;
    std::vector<double> values;
    {
        _variant_t data;
        // Thirteen numbers are needed: nine for the matrix, three for the translation and one
        // passed on by itself.
        if (host->get_ArrayData(&data) != S_OK || !kv::com::ReadArray(data, &values) || values.size() < 13)
            return false;
    }
    mil_matrix matrix;
    bool rotates = false;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            matrix.m[i][j] = values[3 * i + j];
            rotates = rotates || (i != j && matrix.m[i][j] != 0.0);
        }
    const double(&m)[3][3] = matrix.m;
    // Its sign shows whether the matrix mirrors: a diagonal of -1, 1, 1 gives -1 and sets the
    // flag.
    const double determinant = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                               m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                               m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    const mil_vector translation = {values[9], values[10], values[11]};
    mil_transform_set(out, &matrix, &translation, values[12], rotates, determinant < 0.0, false);
    return true;
}

// ---- document operations ----

bool mil_doc_bodies(mil_com_list* list, int kind) {
    if (!g_document || !list)
        return false;
    VARIANT bodies;
    VariantInit(&bodies);
    {
        kv::ComPtr<IPartDoc> part;
        if (g_document->QueryInterface(IID_IPartDoc, reinterpret_cast<void**>(&part)) != S_OK || !part)
            return false;
        if (part->GetBodies(kv::host::kBodyAnyType, kind == MIL_DOC_BODIES_VISIBLE ? -1 : 0, &bodies) != S_OK)
            return false;
    }
    int count = 0;
    const std::unique_ptr<void*[]> items(mil_extract_safearray_pointers(&bodies, &count));
    for (int i = 0; i < count; ++i) {
        auto* object = static_cast<IDispatch*>(items[i]);
        kv::ComPtr<IBody2> body;
        if (!object || object->QueryInterface(IID_IBody2, reinterpret_cast<void**>(&body)) != S_OK)
            continue;
        VARIANT_BOOL marked = 0;
        // Marks count only for the unmarked kind, and a body whose mark cannot be read is kept.
        if (kind != MIL_DOC_BODIES_UNMARKED || body->get_Marked(&marked) != S_OK || marked == 0)
            list->Add(body.Get());
    }
    return true;
}

bool mil_bodies_set_flag(mil_com_list* list, bool flag) {
    if (!g_document || !list)
        return false;
    for (int i = 0; i < list->GetCount(); ++i) {
        kv::ComPtr<IBody2> body;
        IUnknown* element = list->GetAt(i);
        // Bodies marked here are the ones mil_doc_bodies leaves out for MIL_DOC_BODIES_UNMARKED.
        // Elements that are not bodies are passed over, and the final true does not tell of them.
        if (element && element->QueryInterface(IID_IBody2, reinterpret_cast<void**>(&body)) == S_OK)
            body->put_Marked(flag ? -1 : 0);
    }
    return true;
}

int mil_doc_kind() {
    if (!g_document)
        return MIL_DOC_KIND_NONE;
    LONG code = -1;
    if (g_document->GetKindCode(&code) != S_OK)
        return MIL_DOC_KIND_NONE;
    namespace kind_code = kv::host::kind_code;
    switch (code) {
    case kind_code::kPart:
        return MIL_DOC_KIND_PART;
    case kind_code::kAssembly:
        return MIL_DOC_KIND_ASSEMBLY;
    case kind_code::kDrawing:
        return MIL_DOC_KIND_DRAWING;
    case kind_code::kReserved3:
        return MIL_DOC_KIND_OF_RESERVED_3;
    case kind_code::kReserved4:
        return MIL_DOC_KIND_OF_RESERVED_4;
    case kind_code::kReserved8:
        return MIL_DOC_KIND_OF_RESERVED_8;
    default:
        return MIL_DOC_KIND_NONE;
    }
}

namespace {

/// The feature name of a sketch object (empty when it answers none).
std::wstring SketchName(IDispatch* sketch) {
    kv::ComPtr<IFeature> feature;
    if (!sketch || sketch->QueryInterface(IID_IFeature, reinterpret_cast<void**>(&feature)) != S_OK ||
        !feature)
        return std::wstring();
    _bstr_t name;
    feature->get_Name(name.GetAddress());
    feature = nullptr;
    // A wstring cannot be built from a null pointer, so a missing name becomes an empty one.
    return name.GetBSTR() ? name.GetBSTR() : L"";
}

// Uses g_document without a check, so callers must have made sure of it first.
bool SelectByName(const std::wstring& name, const wchar_t* type, const mil_vector& at, bool append) {
    const _bstr_t text(name.c_str());
    const _bstr_t kind(type);
    VARIANT_BOOL selected = 0;
    HRESULT hr = g_document->SelectByID(text.GetBSTR(), kind.GetBSTR(), at.x, at.y, at.z, append ? 1 : 0, 0,
                                        nullptr, 0, &selected);
    return hr == S_OK && selected == 1;
}

/// Selects the object (replacing the selection unless append) through its entity interface.
void SelectObject(IUnknown* object, bool append) {
    kv::ComPtr<IEntity> entity;
    if (!object || object->QueryInterface(IID_IEntity, reinterpret_cast<void**>(&entity)) != S_OK || !entity)
        return;
    VARIANT_BOOL selected = 0;
    entity->Select(append ? 1 : 0, 0, &selected);
}

// Acts on whatever is selected at that moment, so the selection must be set just before.
void DeleteSelected() {
    VARIANT_BOOL done = 0;
    g_document->DeleteSelection(0, &done);
}

} // namespace

bool mil_body_to_feature(const MDLBody& body, IFeature** feature, long option) {
    if (feature)
        *feature = nullptr;
    if (!g_document || !body.Get())
        return false;
    g_document->ClearSelection();
    kv::ComPtr<IFeature> made;
    {
        kv::ComPtr<IPartDoc> part;
        if (g_document->QueryInterface(IID_IPartDoc, reinterpret_cast<void**>(&part)) != S_OK || !part)
            return false;
        part->CreateFeatureFromBody(body.Get(), option, 2, &made);
    }
    if (!made)
        return false;
    LONG state = 0;
    // A feature exists but its state is below 1 or cannot be read, so it is selected alone and
    // deleted rather than left in the document.
    if (made->GetCreateState(&state) != S_OK || state < 1) {
        SelectObject(made.Get(), false);
        DeleteSelected();
        return false;
    }
    if (feature)
        *feature = made.Detach();
    return true;
}

bool mil_feature_body(const mil_com_list& features, MDLBody* body, int flag) {
    if (!body)
        return false;
    *body = nullptr;
    IUnknown* first = features.GetCount() > 0 ? const_cast<mil_com_list&>(features).GetAt(0) : nullptr;
    VARIANT bodies;
    VariantInit(&bodies);
    {
        kv::ComPtr<IFeature> feature;
        if (!g_document || !first ||
            first->QueryInterface(IID_IFeature, reinterpret_cast<void**>(&feature)) != S_OK || !feature)
            return false;
        if (feature->GetBodies(&bodies) != S_OK)
            return false;
    }
    int count = 0;
    kv::ComPtr<IBody2> found;
    {
        const std::unique_ptr<void*[]> items(mil_extract_safearray_pointers(&bodies, &count));
        if (count > 0 && items[0])
            static_cast<IDispatch*>(items[0])->QueryInterface(IID_IBody2, reinterpret_cast<void**>(&found));
    }
    if (!found)
        return false;
    if (flag == 1) {
        // The feature's own body goes with the feature; its copy stays.
        kv::ComPtr<IBody2> copy;
        // If no copy comes back, found becomes null, so body is null and the result false.
        found->ICopy(&copy);
        found = std::move(copy);
    }
    *body = found.Get();
    return found != nullptr;
}

bool mil_temp_sketch_line(const mil_vector& start, const mil_vector& end, IDispatch** sketch,
                          IDispatch** segment) {
    if (sketch)
        *sketch = nullptr;
    if (segment)
        *segment = nullptr;
    if (!g_document)
        return false;
    g_document->InsertSketch(1);
    kv::ComPtr<ISketchSegment> line;
    g_document->CreateLine(start.x, start.y, start.z, end.x, end.y, end.z, &line);
    g_document->InsertSketch(1);
    kv::ComPtr<IDispatch> made;
    g_document->GetActiveSketch(0, &made);
    if (!made)
        return false;
    // Middle of the line, used as the pick point: from (0, 0, 0) to (10, 0, 0) it is (5, 0, 0).
    const mil_vector middle = {(start.x + end.x) / 2, (start.y + end.y) / 2, (start.z + end.z) / 2};
    // Items are addressed as item@sketch, so in a sketch named Sketch4 the line is asked for as
    // Line1@Sketch4.
    if (!SelectByName(L"Line1@" + SketchName(made.Get()), L"EXTSKETCHSEGMENT", middle, false)) {
        SelectObject(made.Get(), false);
        DeleteSelected();
    }
    if (sketch)
        *sketch = made.Detach();
    if (segment && line)
        *segment = line.Detach();
    return true;
}

bool mil_temp_axis(const mil_vector& point, const mil_vector& direction, IFeature** axis,
                   mil_com_list* items) {
    if (axis)
        *axis = nullptr;
    const mil_vector end = {point.x + 10 * direction.x, point.y + 10 * direction.y,
                            point.z + 10 * direction.z};
    kv::ComPtr<IDispatch> sketch;
    kv::ComPtr<IDispatch> line;
    if (!mil_temp_sketch_line(point, end, &sketch, &line))
        return false;
    const std::wstring name = SketchName(sketch.Get());
    const mil_vector along = {point.x + 5 * direction.x, point.y + 5 * direction.y,
                              point.z + 5 * direction.z};
    SelectByName(L"Point1@" + name, L"EXTSKETCHPOINT", point, false);
    // Appended to the point just selected, so that both are in the selection when the axis is
    // inserted.
    SelectByName(L"Line1@" + name, L"AXIS", along, true);
    VARIANT_BOOL done = 0;
    bool made = g_document->InsertAxisFromSelection(&done) == S_OK && done != 0;
    kv::ComPtr<IFeature> newest;
    // Counts from the end of the features, so it must follow the insertion with nothing else
    // created in between.
    if (made)
        g_document->FeatureByPositionReverse(0, &newest);
    mil_com_list temporary;
    temporary.Add(sketch.Get());
    temporary.Add(line.Get());
    // Only the list holds the temporary items from here on.
    sketch = nullptr;
    line = nullptr;
    if (!made || !newest) {
        mil_delete_temp_items(&temporary);
        return false;
    }
    if (axis)
        *axis = newest.Detach();
    if (items)
        items->AddAll(temporary);
    return true;
}

void mil_delete_temp_items(mil_com_list* items) {
    if (!items)
        return;
    if (g_document) {
        // The first item replaces the selection and the others join it, so one delete takes them
        // together: three items select as replace, append, append.
        for (int i = 0; i < items->GetCount(); ++i)
            SelectObject(items->GetAt(i), i > 0);
        DeleteSelected();
    }
    // Emptied last, since the items are still needed for selecting; without a document this is all
    // that happens.
    items->RemoveAll();
}
