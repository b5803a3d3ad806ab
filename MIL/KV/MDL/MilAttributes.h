// Persistent host attributes of the layer: definitions under unique names, text values tagged
// with their owner, links from entities to live objects, the curve and surface record
// attributes, the delete-faces marker and the passes that clear the body-difference links.
//
// Texts and names are UTF-8. A live-object link stores an opaque id into a process-wide table,
// never an address: an id that names no live object (deleted, or written by another process)
// reads as absent.
#pragma once

#include "MIL/KV/MDL/MDLResults.h"

#include <string>

/// The process-wide prefix put in front of every definition name; null at start.
void mil_set_attribute_prefix(const char* prefix);
const char* mil_get_attribute_prefix();
void mil_free_attribute_prefix();

/// An attribute definition of the host under a unique name. Destroying it does not remove the
/// definition from the host.
class MDLAttribDef {
public:
    /// Defines name, or name followed by 1, 2, … when the host refuses it; gives up after 1000
    /// names with GetStatus() 1 (and one failure text) and id 0; status 2 for a null entity.
    MDLAttribDef(const char* name, IEntity* entity);
    virtual ~MDLAttribDef() = default;
    MDLAttribDef(const MDLAttribDef&) = delete;
    MDLAttribDef& operator=(const MDLAttribDef&) = delete;

    long long GetId() const { return m_id; }
    int GetStatus() const { return m_status; }
    /// The name the host accepted (empty when none).
    const char* GetName() const { return m_name.c_str(); }

private:
    long long m_id = 0;
    int m_status = MIL_OK;
    std::string m_name;
};

/// The kind of definition mil_create_attrib_def makes.
class MOD_ATTRIB_DEF : public MDLAttribDef {
public:
    using MDLAttribDef::MDLAttribDef;
};

/// A definition named prefix + name (a new object the caller deletes); null when no prefix is set
/// or the host accepted no name.
MDLAttribDef* mil_define_attrib(const char* name, const MDLEntity& entity);
MOD_ATTRIB_DEF* mil_create_attrib_def(const char* name, const MDLEntity& entity);

/// Stores text, followed by "/*" owner title "*/" when the entity has an owner.
void mil_entity_set_attrib_text(const char* text, const MDLEntity& entity, const MDLAttribDef* definition);
/// The stored text without its owner tag, as a new text the caller frees with free(); null when
/// the entity or definition is null, the entity has no such attribute or the tag is not the
/// entity's current owner's.
char* mil_entity_get_attrib_text(const MDLEntity& entity, const MDLAttribDef* definition);
/// Removes the attribute through the host; the host's answer.
bool mil_entity_delete_attrib(const MDLEntity& entity, const MDLAttribDef* definition);

/// An object that an entity's attribute links to. While it lives its link id is in the process
/// table; the entity's attribute names that id.
class MILAttrib {
public:
    /// Registers the object and attaches its link to entity under definition (when both are set).
    MILAttrib(const MDLEntity& entity, const MDLAttribDef* definition);
    virtual ~MILAttrib();
    MILAttrib(const MILAttrib&) = delete;
    MILAttrib& operator=(const MILAttrib&) = delete;

    /// The link text this object's attributes hold.
    const std::string& GetLinkText() const { return m_link; }

private:
    std::string m_link;
    unsigned long long m_id = 0;
};

/// The kind of attribute object the body-difference engine derives from.
class MOD_ATTRIB : public MILAttrib {
public:
    using MILAttrib::MILAttrib;

private:
    void* m_reserved = nullptr;
};

/// The live object the entity's attribute links to; null for a null definition (no host call), a
/// missing attribute or an id of no live object.
MILAttrib* mil_entity_get_attrib(const MDLEntity& entity, const MDLAttribDef* definition);
/// As mil_entity_get_attrib; a found object's attribute is removed (*removed set when the host
/// removed it); with destroy the object is deleted and null returned.
MILAttrib* mil_entity_take_attrib(const MDLEntity& entity, const MDLAttribDef* definition, bool destroy,
                                  bool* removed);
/// mil_entity_take_attrib without deleting the object.
MILAttrib* mil_entity_remove_attrib(const MDLEntity& entity, const MDLAttribDef* definition);

/// Deletes the object an owned-object holder points to and clears the holder.
template <class T> void mil_reset_owned(T*& holder) {
    delete holder;
    holder = nullptr;
}

// ---- curve and surface records ----
/// Creates the curve-record and then the surface-record definitions when they do not exist yet.
void mil_define_geom_attribs(const MDLEntity& entity);
void mil_init_geom_attribs(IEntity* entity);
void mil_release_geom_attribs();
MDLAttribDef* mil_curve_attrib_def();
MDLAttribDef* mil_surface_attrib_def();
/// The records on an edge's (face's) entity; each defines the record attributes first.
void mil_edge_set_geom_record(const MDLEntity& edge, const char* text);
char* mil_edge_get_geom_record(const MDLEntity& edge);
bool mil_edge_remove_geom_record(const MDLEntity& edge);
void mil_face_set_geom_record(const MDLEntity& face, const char* text);
char* mil_face_get_geom_record(const MDLEntity& face);
bool mil_face_remove_geom_record(const MDLEntity& face);
/// Removes the surface record of every face, then the curve record of every edge.
void mil_body_clear_geom_records(const MDLBody& body);

// ---- delete-faces marker ----
void mil_define_delfas(const MDLEntity& entity);
void mil_release_delfas();
/// The delete-faces marker definition (null until mil_define_delfas made it).
MDLAttribDef* mil_delfas_attrib_def();
void mil_face_set_delfas(const MDLFace& face);
void mil_entity_set_delfas(const MDLEntity& entity);
bool mil_face_has_delfas(const MDLFace& face);
void mil_face_clear_delfas(const MDLFace& face);
void mil_body_clear_delfas(const MDLBody& body);

// ---- body-difference links ----
/// The body-difference engine's four definitions, which it creates and hands to the layer.
enum mil_diff_attrib_kind {
    MIL_FACEDIFF_ATTRIB = 0,
    MIL_BDFFACEDIFF_ATTRIB = 1,
    MIL_EDGEDIFF_ATTRIB = 2,
    MIL_EDGE_RESOLVED_ATTRIB = 3,
};
void mil_set_diff_attrib_def(mil_diff_attrib_kind kind, MOD_ATTRIB_DEF* definition);
MOD_ATTRIB_DEF* mil_diff_attrib_def(mil_diff_attrib_kind kind);
void mil_body_clear_edge_diff_attribs(const MDLBody& body, bool destroy);
void mil_body_clear_edge_resolved_attribs(const MDLBody& body, bool destroy);
void mil_body_clear_face_diff_attribs(const MDLBody& body, bool destroy);
void mil_face_clear_bdf_face_diff_attrib(const MDLFace& face, bool destroy);
/// The face-difference, resolved-edge and edge-difference passes, then every face's
/// body-difference face link, all without deleting the objects.
void mil_body_clear_diff_attribs(const MDLBody& body);
