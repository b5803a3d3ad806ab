// A document's selection: an ordered list of (object, mark, selection type); indices from 1.
#pragma once

#include "host/api/iids.h"

/// Selection types: what GetSelectedObjectType and IEntity::GetSelectionType answer, and what
/// selection boxes filter on. Entity types (IEntity::GetType) use the same numbers.
namespace kv::host::selection_type {
inline constexpr LONG kNone = 0;
inline constexpr LONG kEdgeType = 1;
inline constexpr LONG kFaceType = 2;
inline constexpr LONG kVertexType = 3;
inline constexpr LONG kRefPlaneType = 4;
inline constexpr LONG kRefAxisType = 5;
inline constexpr LONG kRefPointType = 6;
inline constexpr LONG kSketchType = 9;
inline constexpr LONG kSketchSegmentType = 10;
inline constexpr LONG kSketchPointType = 11;
inline constexpr LONG kDrawingViewType = 12;
inline constexpr LONG kCoordinateSystemType = 16;
inline constexpr LONG kDimensionType = 18;
inline constexpr LONG kComponentType = 20;
inline constexpr LONG kBodyFeatureType = 22;
inline constexpr LONG kCurveFeatureType = 23;
inline constexpr LONG kRefCurveType = 26;
inline constexpr LONG kRefSurfaceType = 27;
inline constexpr LONG kNoteType = 31;
inline constexpr LONG kMateType = 34;
inline constexpr LONG kSketchRegionType = 41;
inline constexpr LONG kSheetType = 52;
inline constexpr LONG kSolidBodyType = 76;
} // namespace kv::host::selection_type

struct ISelectionManager : IDispatch {
    using ChainBase = IDispatch;
    /// Mark -1: any mark.
    virtual HRESULT GetSelectedObjectCount(LONG mark, LONG* count) = 0;
    /// The entity object itself (the same pointer its owner hands out).
    virtual HRESULT GetSelectedObject(LONG index, LONG mark, IDispatch** object) = 0;
    virtual HRESULT GetSelectedObjectType(LONG index, LONG mark, LONG* type) = 0;
    virtual HRESULT GetSelectedObjectMark(LONG index, LONG* mark) = 0;
    virtual HRESULT SetSelectedObjectMark(LONG index, LONG mark, VARIANT_BOOL* done) = 0;
    /// Removes the items at the given 1-based indices (a long, or an array of them) in one call.
    virtual HRESULT DeSelect(VARIANT indices, LONG* removed) = 0;
    /// A new selection data object (text "", mark 0, no options).
    virtual HRESULT CreateSelectData(struct ISelectData** data) = 0;
    /// Takes every selected and highlighted object off the selection (one selection event when
    /// there was one); `mode` 2 is the tools' way to un-highlight what they showed, the two values
    /// and flags are recorded.
    virtual HRESULT ClearHighlight(LONG mode, double first, double second, VARIANT_BOOL flag1,
                                   VARIANT_BOOL flag2) = 0;
};

KV_DECLARE_INTERFACE_ID(ISelectionManager, IID_ISelectionManager);

/// What goes with a selection or an attached text item: a callout text, a mark and display
/// options by id (10 and 12 are the callout's style options; their values are recorded).
struct ISelectData : IDispatch {
    using ChainBase = IDispatch;
    virtual HRESULT put_Text(BSTR text) = 0;
    virtual HRESULT get_Text(BSTR* text) = 0;
    virtual HRESULT SetOption(LONG id, LONG value) = 0;
    /// The value of option `id`; 0 for one never set.
    virtual HRESULT GetOption(LONG id, LONG* value) = 0;
    virtual HRESULT put_Mark(LONG mark) = 0;
    virtual HRESULT get_Mark(LONG* mark) = 0;
};

KV_DECLARE_INTERFACE_ID(ISelectData, IID_ISelectData);
