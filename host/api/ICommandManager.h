// The command manager an add-in receives for its cookie, and the command groups it builds there.
#pragma once

#include "host/api/iids.h"

/// A group of command items (a tool bar and its menu) whose commands run on the add-in's
/// callback object by name.
struct ICommandGroup : IDispatch {
    using ChainBase = IDispatch;

    /// Adds an item; `command` and `enable` name methods of the add-in's callback object (an empty
    /// `enable` means always enabled). Answers the item's index in the group.
    virtual HRESULT AddItem(BSTR name, LONG position, BSTR hint, BSTR tooltip, LONG imageIndex, BSTR command,
                            BSTR enable, LONG userId, LONG options, LONG* index) = 0;
    /// Adds a spacer between items; answers 1.
    virtual HRESULT AddSpacer(LONG position, VARIANT_BOOL* done) = 0;
    /// Shows the group; answers 1, or 0 when it was already shown.
    virtual HRESULT Activate(VARIANT_BOOL* done) = 0;
    virtual HRESULT get_DocumentTypeMask(LONG* mask) = 0;
    virtual HRESULT put_DocumentTypeMask(LONG mask) = 0;
    /// Stores how the group shows for the document types in `flag`.
    virtual HRESULT SetDocumentTypeValue(LONG flag, LONG value) = 0;
    /// Stores the bitmap paths of the item images.
    virtual HRESULT SetImageLists(BSTR small, BSTR large) = 0;
    /// Stores the bitmap paths of the group's own image.
    virtual HRESULT SetGroupImages(BSTR small, BSTR large) = 0;
    /// Whether the group shows a tool bar of its own (16-bit, stored; 1 at creation).
    virtual HRESULT get_HasToolbar(VARIANT_BOOL* on) = 0;
    virtual HRESULT put_HasToolbar(VARIANT_BOOL on) = 0;
    /// Whether the group shows a menu of its own (16-bit, stored; 1 at creation).
    virtual HRESULT get_HasMenu(VARIANT_BOOL* on) = 0;
    virtual HRESULT put_HasMenu(VARIANT_BOOL on) = 0;
};
KV_DECLARE_INTERFACE_ID(ICommandGroup, IID_ICommandGroup);

/// The command groups of one add-in.
struct ICommandManager : IDispatch {
    using ChainBase = IDispatch;

    /// A new group with the id `id`; E_INVALIDARG when the add-in already has a group with it.
    virtual HRESULT CreateCommandGroup(LONG id, BSTR title, BSTR tooltip, BSTR hint, LONG options,
                                       ICommandGroup** group) = 0;
    /// Removes the group `id`; answers 0 when there is none.
    virtual HRESULT RemoveCommandGroup(LONG id, VARIANT_BOOL* done) = 0;
};
KV_DECLARE_INTERFACE_ID(ICommandManager, IID_ICommandManager);
