// The layer's host connection: unpacking and packing entity arrays, the host's transform data,
// the version read from an attached host and the document operations on the process document.
#include "MIL/KV/MDL/MilHostConnection.h"

#include "MIL/KV/MDL/MilAttributes.h"

#include "MIL/KV/MDL/tests/MdlTestBodies.h"
#include "MIL/MilComList.h"
#include "MIL/MilTransform.h"
#include "host/api/IFeature.h"
#include "host/api/IMathUtility.h"
#include "host/api/IPartDoc.h"
#include "host/builder/PartBuilder.h"
#include "host/geometry/GeometryFactory.h"
#include "host/model/Application.h"
#include "host/model/DocumentObject.h"
#include "platform/com/ArrayVariant.h"
#include "platform/com/Bstr.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

/// A VT_ARRAY | VT_DISPATCH VARIANT whose n elements are the same object.
VARIANT Array(IDispatch* element, int n) {
    // Detach hands the VARIANT over without clearing it, so the caller has to clear it or pass it
    // to something that does. `element` may be null, which gives an array of null entries.
    return kv::com::MakeArray(std::vector<IDispatch*>(size_t(n), element)).Detach();
}

TEST(MilHostConnection, UnpackingSizesItsBufferFromTheCount) {
    MDLBody body = mdl_test::Block();
    // The array is large, and its first and last entries are checked, to show that the buffer
    // grows with the count instead of stopping at a fixed size.
    VARIANT many = Array(body.Get(), 150000);
    void** pointers = mil_copy_safearray_pointers(V_ARRAY(&many), 150000);
    ASSERT_NE(pointers, nullptr);
    EXPECT_EQ(pointers[0], body.Get());
    EXPECT_EQ(pointers[149999], body.Get());
    // The count never reads past the array.
    EXPECT_EQ(mil_copy_safearray_pointers(V_ARRAY(&many), 0) != nullptr, true);
    VariantClear(&many);

    VARIANT few = Array(nullptr, 2);
    // The count of 5 exceeds the two elements on purpose. Taking also empties the VARIANT, so no
    // VariantClear follows, and null entries come through as null.
    void** second = mil_take_safearray_pointers(&few, 5);
    EXPECT_EQ(second[0], nullptr);
    EXPECT_EQ(V_VT(&few), VT_EMPTY);

    VARIANT three = Array(body.Get(), 3);
    int count = -1;
    // This form reads the count from the array itself and returns a buffer that the caller frees
    // with delete[].
    void** copy = mil_extract_safearray_pointers(&three, &count);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(copy[2], body.Get());
    delete[] copy;
    VARIANT empty;
    VariantInit(&empty);
    // For an empty VARIANT the count is set to 0; it does not keep the 3 from the call before.
    EXPECT_EQ(mil_extract_safearray_pointers(&empty, &count), nullptr);
    EXPECT_EQ(count, 0);
}

TEST(MilHostConnection, AnEndedWriteAccessHandsItsArrayToTheTarget) {
    SAFEARRAY* array = SafeArrayCreateVector(VT_R8, 0, 2);
    double* data = nullptr;
    // The access is filled in by hand: the array, the outcome of locking it, and whether that lock
    // is still held.
    mil_safearray_access access;
    access.array = array;
    access.result = SafeArrayAccessData(array, reinterpret_cast<void**>(&data));
    access.active = SUCCEEDED(access.result);
    // Writing through the raw pointer is valid only while the array stays locked.
    data[1] = 2.5;
    VARIANT target;
    VariantInit(&target);
    access.target = &target;
    // A read access leaves the target alone.
    mil_safearray_access_end(&access);
    EXPECT_FALSE(access.active);
    EXPECT_EQ(access.result, S_OK);
    EXPECT_EQ(V_VT(&target), VT_EMPTY);

    // Asking for write-back is not enough by itself: the handover takes place only while the
    // access is active.
    access.write_back = true;
    mil_safearray_access_end(&access); // no longer active: nothing happens
    EXPECT_EQ(V_VT(&target), VT_EMPTY);
    // Locks the array a second time so that the next end has something to finish.
    access.active = SUCCEEDED(SafeArrayAccessData(array, reinterpret_cast<void**>(&data)));
    mil_safearray_access_end(&access);
    ASSERT_EQ(V_VT(&target), VT_ARRAY | VT_R8);
    // The target receives the very same array, not a copy, and owns it from here on.
    EXPECT_EQ(V_ARRAY(&target), array);
    LONG index = 1;
    double value = 0;
    SafeArrayGetElement(array, &index, &value);
    EXPECT_EQ(value, 2.5);
    // The array is no longer locked, so the target can let go of it.
    EXPECT_EQ(VariantClear(&target), S_OK);
    mil_safearray_access_end(nullptr);
}

TEST(MilHostConnection, PackingHoldsItsOwnReferences) {
    MDLBody body = mdl_test::Block();
    IDispatch* items[2] = {body.Get(), body.Get()};
    // Release returns the count that remains, so this pair reads the current count without
    // changing it.
    body->AddRef();
    const ULONG before = body->Release();
    VARIANT packed = mil_pack_dispatch_array(items, 2);
    ASSERT_EQ(V_VT(&packed), VT_ARRAY | VT_DISPATCH);
    EXPECT_EQ(kv::com::SafeArrayCount(V_ARRAY(&packed)), 2u);
    // Destroying releases the array's references and empties the VARIANT, which is why the second
    // call finds nothing and returns false.
    EXPECT_TRUE(mil_destroy_safearray(&packed));
    EXPECT_FALSE(mil_destroy_safearray(&packed));
    // No items still make a real array, which has to be destroyed like any other.
    VARIANT again = mil_pack_dispatch_array(nullptr, 0);
    EXPECT_TRUE(mil_destroy_safearray(&again));
    body->AddRef();
    EXPECT_EQ(body->Release(), before);
}

TEST(MilHostConnection, HostTransformDataBecomesAMilTransform) {
    IMathUtility* utility = kv::host::CreateMathUtility();
    // The first nine values are the rotation by rows, the next three the translation (1, 2, 3),
    // then comes the scale 2; the last three are unused.
    const double data[16] = {0, 1, 0, -1, 0, 0, 0, 0, 1, 1, 2, 3, 2, 0, 0, 0};
    IMathTransform* host = nullptr;
    utility->CreateTransform(kv::com::MakeArray(data), &host);
    // The transform has to outlive the utility that made it.
    utility->Release();
    ASSERT_TRUE(host);
    mil_transform t;
    ASSERT_TRUE(mil_transform_from_host(host, &t));
    host->Release();
    // p (M) s + t with p = (1, 0, 0): the first row (0, 1, 0) doubled, then moved.
    const mil_vector p = {1, 0, 0};
    mil_vector q;
    // In numbers: (0, 1, 0) x 2 + (1, 2, 3) = (1, 4, 3). Reading the matrix by columns would give
    // (1, 0, 3), so the check also settles the row order.
    mil_transform_point(&q, &p, &t);
    EXPECT_NEAR(q.x, 1, 1e-12);
    EXPECT_NEAR(q.y, 4, 1e-12);
    EXPECT_NEAR(q.z, 3, 1e-12);
    EXPECT_FALSE(mil_transform_from_host(nullptr, &t));
}

TEST(MilHostConnection, AnAttachedHostGivesItsMajorVersion) {
    // The attached host is state of the whole process, so the test first drops whatever was
    // attached before it.
    mil_host_release();
    kv::ComPtr<kv::host::Application> application;
    // Attach takes over the creating reference without adding one.
    application.Attach(new kv::host::Application);
    mil_host_attach(application.Get());
    BSTR revision = nullptr;
    application->RevisionNumber(&revision);
    // Reads the first two characters as digits, so "32.1" would give 32. The revision must
    // therefore start with a two-digit major number.
    const int expected = (revision[0] - L'0') * 10 + (revision[1] - L'0');
    SysFreeString(revision);
    EXPECT_EQ(mil_host_major_version(), expected);
    EXPECT_TRUE(mil_host_read_version());
    // The cast picks the interface pointer to compare, since the object's own address may differ
    // from it.
    EXPECT_EQ(mil_host_app(), static_cast<IKelvane*>(application.Get()));
    mil_host_release();
    EXPECT_FALSE(mil_host_read_version());
}

/// The references `object` has besides the caller's.
template <class T> ULONG References(T* object) {
    // Adding a reference first means the Release below can never be the last one.
    object->AddRef();
    return object->Release();
}

TEST(MilHostConnection, TheUnloadCleanUpLetsGoOfEverythingTheLayerKeeps) {
    mil_host_release();
    kv::ComPtr<kv::host::Application> application;
    application.Attach(new kv::host::Application);
    kv::ComPtr<IModeler> modeler;
    ASSERT_EQ(application->GetModeler(modeler.GetAddressOf()), S_OK);
    MDLBody body = mdl_test::Block();
    // These counts are taken before anything is attached; the end of the test compares against
    // them.
    const ULONG applicationRefs = References(application.Get());
    const ULONG modelerRefs = References(modeler.Get());
    const ULONG bodyRefs = References(body.Get());

    mil_host_attach(application.Get());
    mil_attach_process_modeler(modeler.Get(), nullptr);
    IDispatch* items[1] = {body.Get()};
    VARIANT packed = mil_pack_dispatch_array(items, 1);
    mil_destroy_safearray(&packed);
    mil_set_attribute_prefix("unload_");
    {
        const MDLFace face = body.GetFirstFace().value;
        const MDLEntity entity = face.GetEntity().value;
        mil_define_geom_attribs(entity);
        mil_define_delfas(entity);
    }
    ASSERT_TRUE(mil_curve_attrib_def() && mil_surface_attrib_def() && mil_delfas_attrib_def());
    // The counts must have risen first, or their return to the starting values would prove
    // nothing.
    EXPECT_GT(References(application.Get()), applicationRefs);
    EXPECT_GT(References(body.Get()), bodyRefs);

    mil_unload_cleanup();
    EXPECT_EQ(References(application.Get()), applicationRefs);
    EXPECT_EQ(References(modeler.Get()), modelerRefs);
    EXPECT_EQ(References(body.Get()), bodyRefs);
    EXPECT_EQ(mil_process_modeler(), nullptr);
    EXPECT_EQ(mil_host_major_version(), 0);
    EXPECT_EQ(mil_curve_attrib_def(), nullptr);
    EXPECT_EQ(mil_surface_attrib_def(), nullptr);
    EXPECT_EQ(mil_delfas_attrib_def(), nullptr);
    // The clean-up can be repeated, since the first call leaves the kept pointers null.
    mil_unload_cleanup(); // nothing left to let go
    mil_free_attribute_prefix();
}

TEST(MilHostConnection, DocumentOperationsNeedTheProcessDocument) {
    mil_com_list list;
    // This depends on no process document being attached, which is why ProcessPart detaches its
    // own when it ends.
    EXPECT_FALSE(mil_doc_bodies(&list, MIL_DOC_BODIES_ALL));
    EXPECT_FALSE(mil_bodies_set_flag(&list, true));
    EXPECT_EQ(mil_doc_kind(), MIL_DOC_KIND_NONE);
    // Setting the flag returns the value it replaces: 0 at first, then the 1 just set. The pair
    // leaves it at 0 again.
    EXPECT_EQ(mil_exchange_flag(1), 0);
    EXPECT_EQ(mil_exchange_flag(0), 1);
}

} // namespace

namespace {

/// A part with the standard planes, attached as the layer's process document while it lives.
class ProcessPart {
public:
    ProcessPart() {
        part.Attach(kv::host::CreateDocument(nullptr, kv::host::builder::PartBuilder().Document(), L"",
                                             L"Part1", false, true)
                        ->Interface());
        // Only the document is attached; the modeler stays null.
        mil_attach_process_modeler(nullptr, part.Get());
    }
    // The body of the destructor runs before `part` is released, so the layer lets go of the
    // document while it still exists.
    ~ProcessPart() { mil_attach_process_modeler(nullptr, nullptr); }
    kv::ComPtr<IModelDoc2> part;
};

bool HasFeature(IModelDoc2* part, const wchar_t* name) {
    IPartDoc* doc = nullptr;
    // QueryInterface adds a reference to the document, which is released as soon as the lookup is
    // done.
    part->QueryInterface(IID_IPartDoc, reinterpret_cast<void**>(&doc));
    BSTR text = SysAllocString(name);
    IFeature* feature = nullptr;
    doc->FeatureByName(text, &feature);
    SysFreeString(text);
    doc->Release();
    if (feature)
        feature->Release();
    // The feature may already be released here; the pointer is only compared with null, not
    // followed.
    return feature != nullptr;
}

TEST(MilHostConnection, ATemporaryAxisAndItsItemsGoAgain) {
    ProcessPart process;
    IFeature* axis = nullptr;
    mil_com_list items;
    ASSERT_TRUE(mil_temp_axis({0, 0, 0}, {0, 0, 1}, &axis, &items));
    ASSERT_TRUE(axis);
    BSTR type = nullptr;
    axis->GetTypeName(&type);
    EXPECT_STREQ(type, L"RefAxis");
    SysFreeString(type);
    axis->Release();
    EXPECT_EQ(items.GetCount(), 2);
    EXPECT_TRUE(HasFeature(process.part.Get(), L"Sketch1"));
    // Only the collected items are deleted: Sketch1 goes and the list is emptied, while the axis
    // feature Axis1 stays in the part.
    mil_delete_temp_items(&items);
    EXPECT_EQ(items.GetCount(), 0);
    EXPECT_FALSE(HasFeature(process.part.Get(), L"Sketch1"));
    EXPECT_TRUE(HasFeature(process.part.Get(), L"Axis1"));
    EXPECT_EQ(mil_doc_kind(), MIL_DOC_KIND_PART);
}

TEST(MilHostConnection, ABodyBecomesAFeatureOfTheProcessPart) {
    ProcessPart process;
    MDLBody block = mdl_test::Block();
    IFeature* feature = nullptr;
    ASSERT_TRUE(mil_body_to_feature(block, &feature));
    ASSERT_TRUE(feature);
    mil_com_list features;
    features.Add(feature);
    // The list holds its own reference, so the one returned with the feature can go.
    feature->Release();
    mil_com_list bodies;
    EXPECT_TRUE(mil_doc_bodies(&bodies, MIL_DOC_BODIES_ALL));
    EXPECT_EQ(bodies.GetCount(), 1);
    // The feature's own body, or with flag 1 a temporary copy of it.
    MDLBody own, copy;
    ASSERT_TRUE(mil_feature_body(features, &own, 0));
    // The list gives out IUnknown pointers, so the body is cast to the same interface before the
    // two are compared.
    EXPECT_EQ(static_cast<IUnknown*>(own.Get()), bodies.GetAt(0));
    ASSERT_TRUE(mil_feature_body(features, &copy, 1));
    EXPECT_NE(static_cast<IUnknown*>(copy.Get()), bodies.GetAt(0));
    EXPECT_EQ(copy.GetNumFaces().value, 6);
    // `copy` still holds the body from the call above; a failed call clears it instead of leaving
    // the old one.
    EXPECT_FALSE(mil_feature_body(mil_com_list(), &copy, 1));
    EXPECT_TRUE(copy == nullptr);
    EXPECT_TRUE(mil_bodies_set_flag(&bodies, true));
    mil_com_list unmarked;
    // Finding no unmarked body still counts as success, so the result is true with an empty list.
    EXPECT_TRUE(mil_doc_bodies(&unmarked, MIL_DOC_BODIES_UNMARKED));
    EXPECT_EQ(unmarked.GetCount(), 0);
    EXPECT_FALSE(mil_body_to_feature(MDLBody(), &feature));
}

} // namespace
