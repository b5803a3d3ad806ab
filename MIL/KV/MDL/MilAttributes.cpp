/*
 * Keeps text on host entities under registered attribute definitions, and builds live-object
 * links, geometry records and face markers on top of that. Writing appends the owner tag to the
 * value; reading checks the tag, strips it and returns the bare value. A link is such a text
 * holding a run token and a number, which is looked up in a process-wide table that object
 * construction fills and destruction empties. The prefix must be set before a definition is made,
 * because without one the definition functions return null and the calls that use the definition
 * do nothing.
 */
#include "MIL/KV/MDL/MilAttributes.h"

#include "MIL/KV/MDL/MDLReport.h"
#include "MIL/MilComList.h"
#include "platform/base/Utf.h"
#include "platform/com/Bstr.h"
#include "platform/com/ComError.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>

namespace {

constexpr const char* kSource = "MIL/KV/MDL/MilAttributes.cpp";
/// How many names of a series MDLAttribDef asks for before it gives up.
constexpr int kMaxDefinitionTries = 1000;
constexpr const char* kCurveRecordName = "TKZ_ZYV_MIL_CURVE_ATTRIB_DEF";
constexpr const char* kSurfaceRecordName = "TKZ_ZYV_MIL_SURFACE_ATTRIB_DEF";
constexpr const char* kDelfasName = "TKZ_ZYV_DELFAS_ATTRIB_DEF";
constexpr const char* kDelfasWord = "TKZ_ZYV_DELFAS_ATTRIB";
constexpr const char* kLinkPrefix = "MILLINK:";

// Unset and empty differ: with no prefix definitions are refused, while an empty prefix allows
// them under the bare name.
std::optional<std::string> g_prefix;
// This pointer and the next two own their definitions; the release functions delete them and set
// them back to null.
MDLAttribDef* g_curve_def = nullptr;
MDLAttribDef* g_surface_def = nullptr;
MDLAttribDef* g_delfas_def = nullptr;
// Borrowed pointers indexed by mil_diff_attrib_kind. Nothing here deletes them, so whoever sets
// one must keep it alive or replace it with null first.
MOD_ATTRIB_DEF* g_diff_defs[4] = {};

/// Live attribute objects by link id. The run token keeps ids that another process wrote into a
/// saved document from ever naming an object of this one.
struct LinkTable {
    std::string token;
    /// "MILLINK:" token ":", the start of every link of this run, as the host stores it.
    std::wstring head;
    // Ids start at 1 and are not reused in a run, so a leftover link to a deleted object cannot
    // come to name a newer one.
    unsigned long long next = 1;
    // The table does not own the objects; each one enters in the MILAttrib constructor and leaves
    // in its destructor.
    std::map<unsigned long long, MILAttrib*> objects;
};

LinkTable& Links() {
    static LinkTable table = [] {
        LinkTable made;
        std::random_device device;
        char token[40];
        std::snprintf(token, sizeof token, "%08x%08x", device(), device());
        made.token = token;
        const std::string head = kLinkPrefix + made.token + ":";
        made.head.assign(head.begin(), head.end()); // ASCII
        return made;
    }();
    return table;
}

/// The owner tag "/*" title "*/" of the entity; empty when it has no owner.
std::wstring OwnerTag(IEntity* entity) {
    if (kv::ComPtr<IDispatch> owner; entity->GetOwner(&owner) != S_OK || !owner)
        return std::wstring();
    _bstr_t title;
    entity->GetOwnerText(title.GetAddress());
    return L"/*" + std::wstring(title.GetBSTR() ? title.GetBSTR() : L"") + L"*/";
}

/// Stores value, followed by the entity's owner tag, as the text of the definition's attribute.
void StoreText(const MDLEntity& entity, const MDLAttribDef* definition, std::wstring value) {
    value += OwnerTag(entity.Get());
    const BSTR text = SysAllocStringLen(value.c_str(), UINT(value.size()));
    entity->SetAttributeText(LONG(definition->GetId()), text);
    // The string is an input argument, so it still belongs to this function after the host call
    // and has to be freed here.
    SysFreeString(text);
}

/// The stored text of the definition's attribute without the entity's owner tag; false when the
/// entity has no such attribute or the text does not carry the tag of the entity's owner.
bool StoredText(const MDLEntity& entity, const MDLAttribDef* definition, std::wstring* value) {
    BSTR stored = nullptr;
    const HRESULT hr = entity->GetAttributeText(LONG(definition->GetId()), &stored);
    if (hr != S_OK || !stored) {
        // SysFreeString accepts null, so a failed call and a missing text can share this path.
        SysFreeString(stored);
        return false;
    }
    value->assign(stored);
    SysFreeString(stored);
    const std::wstring tag = OwnerTag(entity.Get());
    // Without a current owner there is no tag to check, and the stored text is returned as it is.
    if (!tag.empty()) {
        if (value->find(tag) == std::wstring::npos)
            return false;
        // Erasing moves the rest of the text down to the same position, so the next search resumes
        // there without skipping anything.
        for (std::size_t at = value->find(tag); at != std::wstring::npos; at = value->find(tag, at))
            value->erase(at, tag.size());
    }
    return true;
}

/// A copy of text that the caller frees with free().
char* NewText(const std::string& text) {
    // Allocated with malloc to match the caller's free(). Null on exhausted memory reaches the
    // caller looking like a missing attribute.
    char* copy = static_cast<char*>(std::malloc(text.size() + 1));
    if (copy)
        std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

// A null object, or one that is no entity, gives an empty holder, which the attribute functions
// below accept and ignore.
MDLEntity EntityOf(IUnknown* object) {
    MDLEntity holder;
    IEntity* entity = nullptr;
    if (object && object->QueryInterface(IID_IEntity, reinterpret_cast<void**>(&entity)) == S_OK)
        mdl_take(holder, entity);
    return holder;
}

/// Runs step on the entity of every face (edge) of the body, in body order.
template <class Step> void ForEachFaceEntity(const MDLBody& body, Step step) {
    // The list is complete before the first step runs, so a step that changes attributes does not
    // disturb the walk.
    mil_com_list faces;
    body.GetAllFaces(&faces);
    for (int i = 0; i < faces.GetCount(); ++i)
        step(EntityOf(faces.GetAt(i)));
}

template <class Step> void ForEachEdgeEntity(const MDLBody& body, Step step) {
    mil_com_list edges;
    body.GetAllEdges(&edges);
    for (int i = 0; i < edges.GetCount(); ++i)
        step(EntityOf(edges.GetAt(i)));
}

MDLEntity FaceEntity(const MDLFace& face) {
    return face.Get() ? face.GetEntity().value : MDLEntity();
}

} // namespace

// ---- prefix ----

void mil_set_attribute_prefix(const char* prefix) {
    if (prefix)
        g_prefix = std::string(prefix);
    else
        g_prefix.reset();
}

const char* mil_get_attribute_prefix() {
    // The pointer leads into g_prefix itself and is valid only until the prefix is next set or
    // freed.
    return g_prefix ? g_prefix->c_str() : nullptr;
}

void mil_free_attribute_prefix() {
    g_prefix.reset();
}

// ---- definitions ----

MDLAttribDef::MDLAttribDef(const char* name, IEntity* entity) {
    if (!entity || !name) {
        m_status = MIL_NULL_ENTITY;
        mil_report_failure(MIL_NULL_ENTITY_TEXT, kSource, __LINE__);
        return;
    }
    for (int i = 0; i < kMaxDefinitionTries; ++i) {
        // For the name "X" the candidates are "X", "X1", "X2" and so on up to "X999", which makes
        // 1000 tries.
        std::string candidate = i == 0 ? std::string(name) : std::string(name) + std::to_string(i);
        LONG id = 0;
        HRESULT hr = entity->DefineAttribute(_bstr_t(kv::FromUtf8(candidate).c_str()).GetBSTR(), &id);
        // Id 0 is the mark of a definition that was not made, so a success code with id 0 counts
        // as a refusal too.
        if (hr == S_OK && id != 0) {
            m_id = id;
            m_name = candidate;
            return;
        }
    }
    // Refusals along the way are silent; one failure is reported after the last candidate.
    mil_bool_result failed{MIL_OK, false};
    m_status = mdl_fail(failed, MDL_CALL("IEntity::DefineAttribute"), kSource, __LINE__).status;
}

namespace {

template <class Definition> Definition* DefineWithPrefix(const char* name, const MDLEntity& entity) {
    if (!g_prefix || !name)
        return nullptr;
    auto definition = std::make_unique<Definition>((*g_prefix + name).c_str(), entity.Get());
    // On this return the unique_ptr deletes the unusable definition, so callers see either null or
    // a definition with a nonzero id.
    if (definition->GetId() == 0)
        return nullptr;
    return definition.release(); // the caller owns it
}

} // namespace

MDLAttribDef* mil_define_attrib(const char* name, const MDLEntity& entity) {
    return DefineWithPrefix<MDLAttribDef>(name, entity);
}

MOD_ATTRIB_DEF* mil_create_attrib_def(const char* name, const MDLEntity& entity) {
    return DefineWithPrefix<MOD_ATTRIB_DEF>(name, entity);
}

// ---- values ----

void mil_entity_set_attrib_text(const char* text, const MDLEntity& entity, const MDLAttribDef* definition) {
    if (!entity.Get() || !definition)
        return;
    // A null text is stored as an empty value, which leaves the attribute present; removing it
    // takes mil_entity_delete_attrib.
    StoreText(entity, definition, kv::FromUtf8(text ? text : ""));
}

char* mil_entity_get_attrib_text(const MDLEntity& entity, const MDLAttribDef* definition) {
    if (!entity.Get() || !definition)
        return nullptr;
    std::wstring value;
    if (!StoredText(entity, definition, &value))
        return nullptr;
    return NewText(kv::ToUtf8(value));
}

bool mil_entity_delete_attrib(const MDLEntity& entity, const MDLAttribDef* definition) {
    if (!entity.Get() || !definition)
        return false;
    VARIANT_BOOL removed = 0;
    entity->RemoveAttribute(LONG(definition->GetId()), &removed);
    // The answer comes from the flag, not the call's status. VARIANT_TRUE is -1, hence the
    // comparison with 0 and not with 1.
    return removed != 0;
}

// ---- live-object links ----

MILAttrib::MILAttrib(const MDLEntity& entity, const MDLAttribDef* definition) {
    LinkTable& links = Links();
    const unsigned long long id = m_id = links.next++;
    // Registration happens even without an entity or definition; such an object is live but no
    // entity leads to it.
    links.objects[id] = this;
    m_link = kLinkPrefix + links.token + ":" + std::to_string(id);
    if (entity.Get() && definition)
        StoreText(entity, definition, std::wstring(m_link.begin(), m_link.end())); // ASCII
}

MILAttrib::~MILAttrib() {
    // By its own id: a run that drops thousands of marks must not walk the table for each.
    Links().objects.erase(m_id);
}

MILAttrib* mil_entity_get_attrib(const MDLEntity& entity, const MDLAttribDef* definition) {
    std::wstring link;
    if (!entity.Get() || !definition || !StoredText(entity, definition, &link))
        return nullptr;
    LinkTable& links = Links();
    const std::wstring& head = links.head;
    // The text must begin with this run's token and have something after it, so links saved by
    // another run stop here.
    if (link.compare(0, head.size(), head) != 0 || link.size() == head.size())
        return nullptr;
    unsigned long long id = 0;
    for (std::size_t i = head.size(); i < link.size(); ++i) {
        // Only digits are accepted, and the bound is tested before multiplying: the largest id let
        // through, 1844674407370955160, becomes at most 18446744073709551609, which still fits in
        // 64 bits.
        if (link[i] < L'0' || link[i] > L'9' || id > (~0ull - 9) / 10)
            return nullptr;
        id = id * 10 + unsigned(link[i] - L'0');
    }
    auto found = links.objects.find(id);
    // The entity may still carry the link of a deleted object; its id is no longer in the table
    // and gives null.
    return found == links.objects.end() ? nullptr : found->second;
}

MILAttrib* mil_entity_take_attrib(const MDLEntity& entity, const MDLAttribDef* definition, bool destroy,
                                  bool* removed) {
    MILAttrib* object = mil_entity_get_attrib(entity, definition);
    // Without a live object nothing is removed, so a stale or foreign link text stays on the
    // entity.
    if (!object)
        return nullptr;
    // The flag is only ever raised, never lowered, so callers set it to false beforehand.
    if (mil_entity_delete_attrib(entity, definition) && removed)
        *removed = true;
    if (!destroy)
        return object;
    // The destructor also takes the id out of the link table. This happens even when the host did
    // not remove the attribute, whose link then reads as absent.
    delete object;
    return nullptr;
}

MILAttrib* mil_entity_remove_attrib(const MDLEntity& entity, const MDLAttribDef* definition) {
    bool removed = false;
    return mil_entity_take_attrib(entity, definition, false, &removed);
}

// ---- curve and surface records ----

void mil_define_geom_attribs(const MDLEntity& entity) {
    if (g_curve_def)
        return;
    // With no prefix set both definitions stay null, and the record functions below then store
    // nothing and find nothing.
    g_curve_def = mil_define_attrib(kCurveRecordName, entity);
    if (g_curve_def && !g_surface_def)
        g_surface_def = mil_define_attrib(kSurfaceRecordName, entity);
}

void mil_init_geom_attribs(IEntity* entity) {
    mil_define_geom_attribs(MDLEntity(entity));
}

void mil_release_geom_attribs() {
    mil_reset_owned(g_curve_def);
    mil_reset_owned(g_surface_def);
}

MDLAttribDef* mil_curve_attrib_def() {
    return g_curve_def;
}

MDLAttribDef* mil_surface_attrib_def() {
    return g_surface_def;
}

void mil_edge_set_geom_record(const MDLEntity& edge, const char* text) {
    // The entity serves to reach the host for the definition; once the curve definition exists
    // this call is just a pointer test.
    mil_define_geom_attribs(edge);
    mil_entity_set_attrib_text(text, edge, g_curve_def);
}

char* mil_edge_get_geom_record(const MDLEntity& edge) {
    mil_define_geom_attribs(edge);
    return mil_entity_get_attrib_text(edge, g_curve_def);
}

bool mil_edge_remove_geom_record(const MDLEntity& edge) {
    mil_define_geom_attribs(edge);
    return mil_entity_delete_attrib(edge, g_curve_def);
}

void mil_face_set_geom_record(const MDLEntity& face, const char* text) {
    mil_define_geom_attribs(face);
    mil_entity_set_attrib_text(text, face, g_surface_def);
}

char* mil_face_get_geom_record(const MDLEntity& face) {
    mil_define_geom_attribs(face);
    return mil_entity_get_attrib_text(face, g_surface_def);
}

bool mil_face_remove_geom_record(const MDLEntity& face) {
    mil_define_geom_attribs(face);
    return mil_entity_delete_attrib(face, g_surface_def);
}

void mil_body_clear_geom_records(const MDLBody& body) {
    ForEachFaceEntity(body, [](const MDLEntity& face) { mil_face_remove_geom_record(face); });
    ForEachEdgeEntity(body, [](const MDLEntity& edge) { mil_edge_remove_geom_record(edge); });
}

// ---- delete-faces marker ----

void mil_define_delfas(const MDLEntity& entity) {
    if (!g_delfas_def)
        g_delfas_def = mil_define_attrib(kDelfasName, entity);
}

void mil_release_delfas() {
    mil_reset_owned(g_delfas_def);
}

MDLAttribDef* mil_delfas_attrib_def() {
    return g_delfas_def;
}

void mil_face_set_delfas(const MDLFace& face) {
    mil_entity_set_delfas(FaceEntity(face));
}

void mil_entity_set_delfas(const MDLEntity& entity) {
    // Does nothing until mil_define_delfas has made the definition.
    mil_entity_set_attrib_text(kDelfasWord, entity, g_delfas_def);
}

bool mil_face_has_delfas(const MDLFace& face) {
    // Presence alone decides; the word is not compared. A marker stored under a different owner
    // title reads as absent.
    char* text = mil_entity_get_attrib_text(FaceEntity(face), g_delfas_def);
    std::free(text);
    return text != nullptr;
}

void mil_face_clear_delfas(const MDLFace& face) {
    // Removal goes by definition id and skips the owner tag, so it also reaches a marker that
    // mil_face_has_delfas does not see.
    mil_entity_delete_attrib(FaceEntity(face), g_delfas_def);
}

void mil_body_clear_delfas(const MDLBody& body) {
    ForEachFaceEntity(body, [](const MDLEntity& face) { mil_entity_delete_attrib(face, g_delfas_def); });
}

// ---- body-difference links ----

void mil_set_diff_attrib_def(mil_diff_attrib_kind kind, MOD_ATTRIB_DEF* definition) {
    // The check keeps the index within the four slots; a kind outside 0 to 3 is ignored. Passing
    // null empties a slot and thereby switches off the passes that use it.
    if (kind >= MIL_FACEDIFF_ATTRIB && kind <= MIL_EDGE_RESOLVED_ATTRIB)
        g_diff_defs[kind] = definition;
}

MOD_ATTRIB_DEF* mil_diff_attrib_def(mil_diff_attrib_kind kind) {
    return kind >= MIL_FACEDIFF_ATTRIB && kind <= MIL_EDGE_RESOLVED_ATTRIB ? g_diff_defs[kind] : nullptr;
}

void mil_body_clear_edge_diff_attribs(const MDLBody& body, bool destroy) {
    ForEachEdgeEntity(body, [destroy](const MDLEntity& edge) {
        bool removed = false;
        // With destroy false the returned object is dropped here but stays alive and registered,
        // so its holder still has to delete it.
        mil_entity_take_attrib(edge, g_diff_defs[MIL_EDGEDIFF_ATTRIB], destroy, &removed);
    });
}

void mil_body_clear_edge_resolved_attribs(const MDLBody& body, bool destroy) {
    ForEachFaceEntity(body, [destroy](const MDLEntity& face) {
        bool removed = false;
        mil_entity_take_attrib(face, g_diff_defs[MIL_EDGE_RESOLVED_ATTRIB], destroy, &removed);
    });
}

void mil_body_clear_face_diff_attribs(const MDLBody& body, bool destroy) {
    ForEachFaceEntity(body, [destroy](const MDLEntity& face) {
        bool removed = false;
        mil_entity_take_attrib(face, g_diff_defs[MIL_FACEDIFF_ATTRIB], destroy, &removed);
    });
}

void mil_face_clear_bdf_face_diff_attrib(const MDLFace& face, bool destroy) {
    // Leaves early so that no face entity is fetched when there is no definition to look under.
    if (!g_diff_defs[MIL_BDFFACEDIFF_ATTRIB])
        return;
    bool removed = false;
    mil_entity_take_attrib(FaceEntity(face), g_diff_defs[MIL_BDFFACEDIFF_ATTRIB], destroy, &removed);
}

void mil_body_clear_diff_attribs(const MDLBody& body) {
    mil_body_clear_face_diff_attribs(body, false);
    mil_body_clear_edge_resolved_attribs(body, false);
    mil_body_clear_edge_diff_attribs(body, false);
    mil_com_list faces;
    body.GetAllFaces(&faces);
    // The cast relies on GetAllFaces filling the list with face interfaces only, since static_cast
    // checks nothing at run time.
    for (int i = 0; i < faces.GetCount(); ++i)
        mil_face_clear_bdf_face_diff_attrib(MDLFace(static_cast<IFace2*>(faces.GetAt(i))), false);
}
