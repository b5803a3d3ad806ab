// The entity interface every selectable host object derives from (features, bodies, faces,
// loops, coedges, edges, vertices, curves, surfaces, components, sketches, …).
#pragma once

#include "host/api/iids.h"
#include "platform/com/Unknown.h"

struct IFeature;
struct IAttribute;
struct IAttributeDef;

/// An entity of a document: its type codes, selection and text attributes.
struct IEntity : IDispatch {
    using ChainBase = IDispatch;

    /// Entity type code: 76 solid body, 2 face, 1 edge, 3 vertex, 5 feature; other codes for the rest.
    virtual HRESULT GetType(LONG* type) = 0;
    /// Selection type code (1 edge, 2 face, 3 vertex, 22 body feature, 76 solid body, …).
    virtual HRESULT GetSelectionType(LONG* type) = 0;
    /// Adds the entity to its document's selection (or replaces it); 1 when selected.
    virtual HRESULT Select(VARIANT_BOOL append, LONG mark, VARIANT_BOOL* selected) = 0;
    /// Select with an ISelectData (or null); 1 when selected.
    virtual HRESULT SelectWithData(VARIANT_BOOL append, IDispatch* data, VARIANT_BOOL* selected) = 0;
    /// Removes the entity from the selection; 1 when it was selected.
    virtual HRESULT DeSelect(VARIANT_BOOL* done) = 0;
    /// Attaches a selection text item or callout; answers its index.
    virtual HRESULT AttachTextItem(LONG kind, LONG option, IDispatch* item, LONG* index) = 0;
    /// The owning component in an assembly (null elsewhere).
    virtual HRESULT GetComponent(IDispatch** component) = 0;
    /// The owning feature (null when none).
    virtual HRESULT GetFeature(IFeature** feature) = 0;
    /// Defines an application-wide attribute name; 0 when the name is already defined.
    virtual HRESULT DefineAttribute(BSTR name, LONG* id) = 0;
    virtual HRESULT SetAttributeText(LONG id, BSTR text) = 0;
    /// S_FALSE (text untouched) when the entity has no attribute `id`.
    virtual HRESULT GetAttributeText(LONG id, BSTR* text) = 0;
    virtual HRESULT RemoveAttribute(LONG id, VARIANT_BOOL* removed) = 0;
    /// The document the entity comes from (copies keep their source's).
    virtual HRESULT GetOwner(IDispatch** owner) = 0;
    /// The owner document's title.
    virtual HRESULT GetOwnerText(BSTR* text) = 0;
    /// Instance `index` (0 the first) of an attribute definition on this entity (IAttribute.h);
    /// null (S_FALSE) when there is none. Entities that keep no attributes answer E_NOTIMPL.
    virtual HRESULT FindAttribute(IAttributeDef* definition, LONG index, IAttribute** instance) {
        if (instance)
            *instance = nullptr;
        return E_NOTIMPL;
    }
};

KV_DECLARE_INTERFACE_ID(IEntity, IID_IEntity);
