// Attributes: unique definition names, owner-tagged texts, the record and marker attributes, and
// live-object links that never outlive their object, not even through a saved document.
#include "MIL/KV/MDL/MilAttributes.h"

#include "MIL/KV/MDL/tests/MdlTestBodies.h"
#include "MIL/MilComList.h"
#include "host/files/DocumentFile.h"
#include "host/geometry/GeometryFactory.h"
#include "platform/base/Utf.h"
#include "platform/com/Bstr.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

using namespace mdl_test;

/// A block whose entities report `owner` titled `title` as their owner.
MDLBody OwnedBlock(IDispatch* owner, const wchar_t* title) {
    // The plain block only supplies the shape; the body returned is a second one that carries the
    // owner and title.
    MDLBody block = Block();
    IBody2* body = kv::host::CreateTemporaryBody(kv::host::ShapeOfBody(block.Get()), owner, title);
    MDLBody holder(body);
    if (body)
        body->Release();
    return holder;
}

std::vector<MDLFace> FacesOf(const MDLBody& body) {
    return Faces(body);
}

// The index isn't checked, so it must be below the body's face count; a block has six faces.
MDLEntity FaceEntity(const MDLBody& body, int index) {
    return FacesOf(body)[index].GetEntity().value;
}

/// Owns the text a layer call hands out.
std::string Taken(char* text) {
    // The marker tells a null result from an empty text. The text is released with std::free, so
    // this suits only texts the layer allocates with malloc, not a BSTR.
    std::string value = text ? text : "<null>";
    std::free(text);
    return value;
}

/// The raw host text of attribute id on entity.
std::wstring RawText(const MDLEntity& entity, long long id) {
    BSTR text = nullptr;
    // Asks the host directly, so the owner's tag and the link format show up as stored instead of
    // being interpreted by the layer.
    if (entity->GetAttributeText(LONG(id), &text) != S_OK)
        return L"<none>";
    // Copied before the BSTR is freed.
    std::wstring value = text;
    SysFreeString(text);
    return value;
}

// The prefix, the record definitions, the delete-faces marker and the diff slots are process-wide
// state. The fixture resets them around each test, so a test may define names without seeing
// another test's.
class MilAttributes : public ::testing::Test {
protected:
    void SetUp() override {
        // Another suite's case may have left the record definitions made under its own prefix.
        mil_release_geom_attribs();
        mil_set_attribute_prefix(Prefix().c_str());
    }
    void TearDown() override {
        mil_release_geom_attribs();
        mil_release_delfas();
        // The slots hold plain pointers to definitions that a test owns in local unique_ptrs.
        // Those are gone by the time this runs, so a slot left set would dangle into the next
        // test.
        for (int kind = 0; kind < 4; ++kind)
            mil_set_diff_attrib_def(mil_diff_attrib_kind(kind), nullptr);
        mil_free_attribute_prefix();
    }
    /// A prefix of its own per test, since host definitions live for the process.
    static std::string Prefix() {
        // Each call advances the counter, not each test. A test that calls this itself gets a
        // fresh prefix, different from the one SetUp installed.
        static int run = 0;
        return "MilAttributes" + std::to_string(++run) + "_";
    }
};

// A name already taken is not an error: the second definition moves on to the first free numbered
// name and gets an id of its own.
TEST_F(MilAttributes, DefiningANameTwiceGivesTheNameAndTheNameWith1) {
    MDLBody body = Block();
    MDLEntity entity = FaceEntity(body, 0);
    std::unique_ptr<MDLAttribDef> first(mil_define_attrib("N", entity));
    std::unique_ptr<MDLAttribDef> second(mil_define_attrib("N", entity));
    ASSERT_TRUE(first && second);
    const std::string prefix = mil_get_attribute_prefix();
    EXPECT_EQ(first->GetName(), prefix + "N");
    EXPECT_EQ(second->GetName(), prefix + "N1");
    EXPECT_NE(first->GetId(), second->GetId());

    // With no prefix set, both ways of making a definition refuse and return null. TearDown frees
    // the prefix again, so a repeated free has to be harmless.
    mil_free_attribute_prefix();
    EXPECT_EQ(mil_define_attrib("N", entity), nullptr);
    EXPECT_EQ(mil_create_attrib_def("N", entity), nullptr);
}

TEST_F(MilAttributes, TheNameSearchGivesUpAfter1000NamesWithStatus1) {
    MDLBody body = Block();
    MDLEntity entity = FaceEntity(body, 0);
    const std::string name = Prefix() + "Taken";
    // Takes the bare name and then the suffixes 1 to 999, which makes 1000 names in all.
    for (int i = 0; i < 1000; ++i) {
        BSTR text = SysAllocString(kv::FromUtf8(i == 0 ? name : name + std::to_string(i)).c_str());
        LONG id = 0;
        entity->DefineAttribute(text, &id);
        SysFreeString(text);
    }
    // Installed after the loop, so the count below covers the constructor's report alone.
    FailureTexts failures;
    // The constructor takes the name as given. The prefix is therefore already part of it here,
    // and the search runs into exactly the names taken above.
    MDLAttribDef refused(name.c_str(), entity.Get());
    EXPECT_EQ(refused.GetStatus(), MIL_HOST_FAILURE);
    EXPECT_EQ(refused.GetId(), 0);
    ASSERT_EQ(failures.texts.size(), 1u);
    EXPECT_TRUE(IsReport(failures.texts[0],
                         "KV API Failure: [ IEntity::DefineAttribute in MDLAttribDef::MDLAttribDef() ]",
                         "MIL/KV/MDL/MilAttributes.cpp"));
}

TEST_F(MilAttributes, TextsCarryTheirOwnersTagAndReadOnlyUnderIt) {
    MDLBody owner = Block();
    // Both bodies share one owner object and differ only in title, so the checks below show that
    // the tag depends on the title.
    MDLBody atP = OwnedBlock(owner.Get(), L"P");
    MDLBody atQ = OwnedBlock(owner.Get(), L"Q");
    MDLEntity face = FaceEntity(atP, 0);
    std::unique_ptr<MDLAttribDef> definition(mil_define_attrib("Text", face));
    ASSERT_TRUE(definition);

    mil_entity_set_attrib_text("T ü", face, definition.get());
    EXPECT_EQ(RawText(face, definition->GetId()), L"T ü/*P*/");
    EXPECT_EQ(Taken(mil_entity_get_attrib_text(face, definition.get())), "T ü");

    // The same value on an entity whose owner's title is another: not this owner's value.
    MDLEntity other = FaceEntity(atQ, 0);
    BSTR raw = SysAllocString(L"T ü/*P*/");
    other->SetAttributeText(LONG(definition->GetId()), raw);
    SysFreeString(raw);
    EXPECT_EQ(Taken(mil_entity_get_attrib_text(other, definition.get())), "<null>");

    // Every occurrence of the tag goes on reading.
    mil_entity_set_attrib_text("a/*P*/b", face, definition.get());
    // A value that contains its owner's tag doesn't come back as written: the tag is removed
    // wherever it stands, not just at the end.
    EXPECT_EQ(Taken(mil_entity_get_attrib_text(face, definition.get())), "ab");

    // Without an owner the text is stored as it is.
    MDLBody free = Block();
    MDLEntity unowned = FaceEntity(free, 0);
    mil_entity_set_attrib_text("plain", unowned, definition.get());
    EXPECT_EQ(RawText(unowned, definition->GetId()), L"plain");
    // A deleted attribute reads as null, the same answer that a null entity or a null definition
    // gives.
    EXPECT_TRUE(mil_entity_delete_attrib(unowned, definition.get()));
    EXPECT_EQ(Taken(mil_entity_get_attrib_text(unowned, definition.get())), "<null>");
    EXPECT_EQ(Taken(mil_entity_get_attrib_text(MDLEntity(), definition.get())), "<null>");
    EXPECT_EQ(Taken(mil_entity_get_attrib_text(face, nullptr)), "<null>");
}

TEST_F(MilAttributes, RecordsAndTheDeleteFacesMarker) {
    MDLBody body = Block();
    MDLFace face = FacesOf(body)[2];
    MDLEntity entity = face.GetEntity().value;
    // SetUp released the record definitions, so this first write has to create them. One face
    // record is enough to bring up both the surface and the curve definition.
    mil_face_set_geom_record(entity, "101 0 0 1");
    ASSERT_TRUE(mil_surface_attrib_def() && mil_curve_attrib_def());
    EXPECT_EQ(mil_surface_attrib_def()->GetName(),
              std::string(mil_get_attribute_prefix()) + "TKZ_ZYV_MIL_SURFACE_ATTRIB_DEF");
    EXPECT_EQ(Taken(mil_face_get_geom_record(entity)), "101 0 0 1");
    mil_com_list edges;
    body.GetAllEdges(&edges);
    MDLEntity edge = EntityOf(edges.GetAt(0));
    mil_edge_set_geom_record(edge, "1 0 0 0 1 0 0");
    EXPECT_EQ(Taken(mil_edge_get_geom_record(edge)), "1 0 0 0 1 0 0");
    // One call on the body clears the face and the edge records alike.
    mil_body_clear_geom_records(body);
    EXPECT_EQ(Taken(mil_face_get_geom_record(entity)), "<null>");
    EXPECT_EQ(Taken(mil_edge_get_geom_record(edge)), "<null>");

    // Defining the marker needs some entity of the host but marks nothing, as the next check
    // shows.
    mil_define_delfas(entity);
    EXPECT_FALSE(mil_face_has_delfas(face));
    mil_face_set_delfas(face);
    EXPECT_TRUE(mil_face_has_delfas(face));
    EXPECT_FALSE(mil_face_has_delfas(FacesOf(body)[1]));
    mil_face_clear_delfas(face);
    EXPECT_FALSE(mil_face_has_delfas(face));
    // Set again so that the pass over the whole body has a marker to remove.
    mil_face_set_delfas(face);
    mil_body_clear_delfas(body);
    EXPECT_FALSE(mil_face_has_delfas(face));
}

/// Counts its own deletions.
class CountedLink : public MOD_ATTRIB {
public:
    // The counter is borrowed and must outlive every link made with it, including links that the
    // layer deletes.
    CountedLink(const MDLEntity& entity, const MDLAttribDef* definition, int* deleted)
        : MOD_ATTRIB(entity, definition), m_deleted(deleted) {}
    // Overrides the base destructor, so a deletion through a base pointer inside the layer is
    // counted too.
    ~CountedLink() override { ++*m_deleted; }

private:
    int* m_deleted;
};

TEST_F(MilAttributes, ALinkReadsItsObjectWhileItLivesAndNullAfterwards) {
    MDLBody body = Block();
    MDLEntity face = FaceEntity(body, 0);
    std::unique_ptr<MOD_ATTRIB_DEF> definition(mil_create_attrib_def("Link", face));
    ASSERT_TRUE(definition);
    int deleted = 0;
    auto* link = new CountedLink(face, definition.get(), &deleted);
    // Constructing the link was enough to attach it: nothing else has been written to the face.
    EXPECT_EQ(mil_entity_get_attrib(face, definition.get()), link);
    EXPECT_EQ(mil_entity_get_attrib(face, nullptr), nullptr);
    const std::wstring raw = RawText(face, definition->GetId());
    // The stored text must not hold a hexadecimal address, since an address read back later could
    // point at anything.
    EXPECT_EQ(raw.find(L"0x"), std::wstring::npos);

    // The link's own text with anything after or in place of its last digit names nothing.
    const std::wstring stem = raw.substr(0, raw.size() - 1);
    // The variants check that the whole text has to match. U+0661 is the Arabic-Indic digit one,
    // which a parser accepting any Unicode digit would read as a number.
    for (const std::wstring& text : {raw + L"x", raw + L"\u00fc", stem + L"\u0661", raw + L"/*P*/"}) {
        BSTR changed = SysAllocString(text.c_str());
        face->SetAttributeText(LONG(definition->GetId()), changed);
        SysFreeString(changed);
        EXPECT_EQ(mil_entity_get_attrib(face, definition.get()), nullptr) << kv::ToUtf8(text);
    }

    // On an owned entity the link carries its owner's tag and reads only under it.
    MDLBody owner = Block();
    MDLBody owned = OwnedBlock(owner.Get(), L"P");
    MDLEntity ownedFace = FaceEntity(owned, 0);
    auto* ownedLink = new CountedLink(ownedFace, definition.get(), &deleted);
    const std::wstring tagged = RawText(ownedFace, definition->GetId());
    // The tag for the title P is five characters long, which is also what gets cut off below to
    // make the untagged text.
    EXPECT_EQ(tagged.substr(tagged.size() - 5), L"/*P*/");
    EXPECT_EQ(mil_entity_get_attrib(ownedFace, definition.get()), ownedLink);
    BSTR untagged = SysAllocString(tagged.substr(0, tagged.size() - 5).c_str());
    // The link object is still alive here, so the null answer comes from the missing tag alone.
    ownedFace->SetAttributeText(LONG(definition->GetId()), untagged);
    SysFreeString(untagged);
    EXPECT_EQ(mil_entity_get_attrib(ownedFace, definition.get()), nullptr);
    delete ownedLink;

    delete link;
    EXPECT_EQ(mil_entity_get_attrib(face, definition.get()), nullptr);

    // Texts that name no object of this run: another run's id, garbage, an address.
    for (const wchar_t* text : {L"MILLINK:0123456789abcdef:1", L"MILLINK:", L"0x7ffc0010", L""}) {
        BSTR raw = SysAllocString(text);
        face->SetAttributeText(LONG(definition->GetId()), raw);
        SysFreeString(raw);
        EXPECT_EQ(mil_entity_get_attrib(face, definition.get()), nullptr) << kv::ToUtf8(text);
    }
}

TEST_F(MilAttributes, ALinkToADeletedObjectReadsNullAfterSaveAndReopen) {
    MDLBody body = Block();
    MDLEntity face = FaceEntity(body, 3);
    std::unique_ptr<MOD_ATTRIB_DEF> definition(mil_create_attrib_def("Saved", face));
    ASSERT_TRUE(definition);
    int deleted = 0;
    auto* link = new CountedLink(face, definition.get(), &deleted);

    kv::host::DocumentData data;
    data.configurations = {{L"Default", L"", L"", L"", L"", {}, ""}};
    data.activeConfiguration = L"Default";
    // Captured while the link is alive, so the saved attributes hold the text of a real object.
    data.bodies = {{L"Block", kv::host::ShapeOfBody(body.Get()), kv::host::BodyAttributeTexts(body.Get())}};
    // The process id keeps test processes running at the same time from sharing a file.
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("mil-attributes-" + std::to_string(::getpid()) + ".kvlprt");
    ASSERT_TRUE(kv::host::WriteDocumentFile(path.wstring(), data, nullptr));
    // Deleted only after the file is written; the text on disk can no longer be cleaned up with
    // the object.
    delete link;

    kv::host::DocumentData read;
    ASSERT_TRUE(kv::host::ReadDocumentFile(path.wstring(), kv::host::DocumentKind::Part, &read, nullptr));
    std::filesystem::remove(path);
    ASSERT_EQ(read.bodies.size(), 1u);
    IBody2* reopened = kv::host::CreateTemporaryBody(read.bodies[0].shape, nullptr, L"");
    kv::host::RestoreBodyAttributeTexts(reopened, read.bodies[0].attributes);
    MDLBody holder(reopened);
    reopened->Release();
    // Face 3 again, the face that carried the link before saving.
    MDLEntity again = FaceEntity(holder, 3);
    // Proves that the text survived the round trip. Without this check, the null below could
    // simply mean that the attribute was lost.
    EXPECT_NE(RawText(again, definition->GetId()), L"<none>");
    EXPECT_EQ(mil_entity_get_attrib(again, definition.get()), nullptr);
}

TEST_F(MilAttributes, ClearingPassesDeleteEachLinkedObjectOnceOrLeaveThemAlive) {
    MDLBody body = Block();
    MDLEntity first = FaceEntity(body, 0);
    std::unique_ptr<MOD_ATTRIB_DEF> faceDiff(mil_create_attrib_def("TKZ_ZYV_FACEDIFF_ATTRIBUTE", first));
    std::unique_ptr<MOD_ATTRIB_DEF> edgeDiff(mil_create_attrib_def("TKZ_ZYV_EDGEDIFF_ATTRIBUTE", first));
    mil_set_diff_attrib_def(MIL_FACEDIFF_ATTRIB, faceDiff.get());
    mil_set_diff_attrib_def(MIL_EDGEDIFF_ATTRIB, edgeDiff.get());
    mil_com_list edges;
    body.GetAllEdges(&edges);
    int deleted = 0;
    // Owns the face links, because the pass over the face attributes detaches them without
    // deleting them.
    std::vector<std::unique_ptr<CountedLink>> kept;
    for (const MDLFace& face : FacesOf(body))
        kept.emplace_back(new CountedLink(face.GetEntity().value, faceDiff.get(), &deleted));
    mil_body_clear_diff_attribs(body);
    EXPECT_EQ(deleted, 0);
    EXPECT_EQ(mil_entity_get_attrib(first, faceDiff.get()), nullptr);
    // Destroys the links and so raises the counter, which is why it is reset before the edge part.
    kept.clear();
    deleted = 0;

    // No pointer is kept: from here the edges' attributes are the only way to reach these links,
    // and the clearing pass with true has to delete them.
    for (int i = 0; i < edges.GetCount(); ++i)
        new CountedLink(EntityOf(edges.GetAt(i)), edgeDiff.get(), &deleted);
    mil_body_clear_edge_diff_attribs(body, true);
    EXPECT_EQ(deleted, edges.GetCount());
    // A second pass finds nothing attached. A higher count would mean that a link had been deleted
    // twice.
    mil_body_clear_edge_diff_attribs(body, true);
    EXPECT_EQ(deleted, edges.GetCount());
}

} // namespace
