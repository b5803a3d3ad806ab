// The layer's own way to the host: the process-wide application holder, the process-wide
// modeler and document the modeler services work on, the SAFEARRAYs the host passes entity
// lists in, the host's transform data and the document operations on the process document.
#pragma once

#include "MIL/KV/MDL/MDLBody.h"
#include "host/api/IKelvane.h"
#include "host/api/IModelDoc.h"
#include "host/api/IModeler.h"
#include "platform/com/Variant.h"

class mil_com_list;
struct mil_transform;
struct IMathTransform;
struct IMathPoint;
struct IFeature;

// ---- host application ----
/// The running host (one reference held by the layer); connects on the first call and after a
/// failed one; null when any step fails.
IKelvane* mil_host_app();
bool mil_host_connect();
/// Takes application (one reference of its own) when no host is held yet, and reads its version.
void mil_host_attach(IKelvane* application);
/// Re-reads the major version; false without a host or when the host fails.
bool mil_host_read_version();
/// The host's major version (the first two digits of its revision text); 0 before any read.
int mil_host_major_version();
/// Drops the held host (for tests and unloading).
void mil_host_release();
/// The layer's clean-up at module unload: the held host, the process modeler and document and
/// the packed dispatch array are released, then the curve-record, surface-record and
/// delete-faces definitions deleted. Everything is cleared, so a later call starts over.
void mil_unload_cleanup();
/// Runs mil_unload_cleanup when the module holding the layer unloads (or the program ends);
/// called when the module loads. Further calls change nothing.
void mil_register_unload_cleanup();
/// Asks the host's math utility for a point object at position; true when one was made. With
/// point given, the object is handed over there (one reference for the caller).
bool mil_host_point(const mil_vector& position, IMathPoint** point = nullptr);

// ---- process modeler and document ----
/// The modeler and document the layer's modeler services work on (both may be null). The first
/// modeler object of the services attaches them; each holder keeps one reference.
void mil_attach_process_modeler(IModeler* modeler, IModelDoc2* document);
IModeler* mil_process_modeler();
/// The process-wide document interface (null when none is attached).
IModelDoc2* mil_process_document();

// ---- SAFEARRAYs ----
/// Copies the first count pointer elements of array into the layer's shared buffer (sized from
/// count) and returns it; the buffer is valid until the next unpacking call. No references are
/// taken; the array stays with the caller. Null for a null array.
void** mil_copy_safearray_pointers(SAFEARRAY* array, int count);
/// The same from the array a VARIANT holds, then destroys the array.
void** mil_take_safearray_pointers(VARIANT* holder, int count);
/// A new array (the caller deletes it with delete[]) of every element, count written back;
/// destroys the SAFEARRAY. Null and 0 when the holder holds no array.
void** mil_extract_safearray_pointers(VARIANT* holder, int* count);
/// A one-dimensional VT_DISPATCH array of the pointers (each with its own reference), kept as the
/// layer's packed VARIANT; the caller gets a copy of it.
VARIANT mil_pack_dispatch_array(IDispatch* const* pointers, int count);
/// Destroys the holder's array (unlocking it first when the host left it locked); true on success.
bool mil_destroy_safearray(VARIANT* holder);
/// An open SafeArrayAccessData on array; with write_back the array goes to target once the
/// access ends well.
struct mil_safearray_access {
    bool write_back = false;
    bool active = false;
    HRESULT result = S_OK;
    VARIANT* target = nullptr;
    SAFEARRAY* array = nullptr;
};
/// Ends an active access (keeping the unaccess result and clearing active); a write-back record
/// whose access ended well hands its array to target, which then owns it.
void mil_safearray_access_end(mil_safearray_access* access);
/// Releases a non-null interface.
void mil_release_holder(IUnknown* holder);
/// Stores a further process-wide flag; returns its previous value.
unsigned char mil_exchange_flag(unsigned char value);

/// The host transform's 16 values as a mil_transform; false for a null object or a host failure.
bool mil_transform_from_host(IMathTransform* host, mil_transform* out);

// ---- document operations on the process document ----
/// Which bodies of the process document mil_doc_bodies adds.
enum mil_doc_body_selection : int {
    MIL_DOC_BODIES_ALL = 0,
    MIL_DOC_BODIES_VISIBLE = 1,
    /// All but the marked ones.
    MIL_DOC_BODIES_UNMARKED = 2,
};

/// Adds the bodies of the process document that kind (a mil_doc_body_selection) selects; false
/// without a document.
bool mil_doc_bodies(mil_com_list* list, int kind);
/// Sets (or clears) the marked flag of every body of the list; false without a document.
bool mil_bodies_set_flag(mil_com_list* list, bool flag);
/// Clears the selection and makes a feature of body in the process part (option is the first
/// value of the host's feature-from-body call); a feature whose creation state is below 1 is
/// selected and deleted again (false).
bool mil_body_to_feature(const MDLBody& body, IFeature** feature, long option = -1);
/// The first body of the first feature of features into body (with a reference); with flag 1 a
/// temporary copy of it, which outlives the feature. False without a document, a feature or a body.
bool mil_feature_body(const mil_com_list& features, MDLBody* body, int flag);
/// Draws a line from start to end in a new sketch of the process document, closes the sketch and
/// selects the line ("Line1@<sketch>"); when the line cannot be selected the sketch is deleted.
/// True when the sketch was made (sketch and segment then hold one reference each).
bool mil_temp_sketch_line(const mil_vector& start, const mil_vector& end, IDispatch** sketch,
                          IDispatch** segment);
/// A reference axis through point along direction, made from a temporary sketch line; the sketch
/// and the line go to items for mil_delete_temp_items. On failure they are deleted at once.
bool mil_temp_axis(const mil_vector& point, const mil_vector& direction, IFeature** axis,
                   mil_com_list* items);
/// Selects every item and deletes the selection; empties the list.
void mil_delete_temp_items(mil_com_list* items);
/// The layer's own numbering of the host's document kind codes (kv::host::kind_code), as
/// mil_doc_kind answers it. Part, assembly and drawing are the host's meanings of the codes they
/// come from; the host gives its reserved codes none, so their kinds are named after those codes.
enum mil_document_kind : int {
    MIL_DOC_KIND_NONE = 0, ///< no document, a failed query or a code the layer does not map
    MIL_DOC_KIND_OF_RESERVED_8 = 1,
    MIL_DOC_KIND_PART = 2,
    MIL_DOC_KIND_ASSEMBLY = 3,
    MIL_DOC_KIND_DRAWING = 4,
    MIL_DOC_KIND_OF_RESERVED_3 = 5,
    MIL_DOC_KIND_OF_RESERVED_4 = 6,
};

/// The process document's mil_document_kind.
int mil_doc_kind();
