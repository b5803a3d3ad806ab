// A drawing document: its sheets and views.
#pragma once

#include "host/api/IModelDoc.h"

struct ISheet;
struct IView;

struct IDrawingDoc : IModelDoc2 {
    using ChainBase = IModelDoc2;

    virtual HRESULT GetCurrentSheet(ISheet** sheet) = 0;
    virtual HRESULT GetSheetCount(LONG* count) = 0;
    /// The sheet names in order (VT_ARRAY | VT_BSTR). `count` in: the room the caller made;
    /// out: the number of names handed out (never more than the room, never more than exist).
    virtual HRESULT GetSheetNames(LONG* count, VARIANT* names) = 0;
    /// Makes the named sheet current (drawing event 24 when it changed); 0 for an unknown name.
    virtual HRESULT ActivateSheet(BSTR name, VARIANT_BOOL* done) = 0;
    /// The current sheet's own view, the head of its chain of views (null when it has none).
    virtual HRESULT GetFirstView(IView** view) = 0;
    /// One VT_ARRAY | VT_DISPATCH per sheet, each starting with the sheet's own view.
    virtual HRESULT GetViews(VARIANT* views) = 0;
    /// Every view of the drawing, each sheet's own view included.
    virtual HRESULT GetViewCount(LONG* count) = 0;
    /// Makes the sheet of the named view current (a sheet's own view goes by the sheet's name); 0 when
    /// no sheet has a view of that name.
    virtual HRESULT ActivateView(BSTR name, VARIANT_BOOL* done) = 0;
    /// Adds a sheet and makes it current; 0 for an empty or taken name or a bad size or scale.
    virtual HRESULT NewSheet(BSTR name, LONG paperSize, LONG templateCode, double scaleNumerator,
                             double scaleDenominator, VARIANT_BOOL firstAngle, BSTR formatPath, double width,
                             double height, BSTR propertyView, VARIANT_BOOL* done) = 0;
    /// Sets up the named sheet (made current; a new one when there is none of that name).
    virtual HRESULT SetupSheet(BSTR name, LONG paperSize, LONG templateCode, double scaleNumerator,
                               double scaleDenominator, VARIANT_BOOL firstAngle, BSTR formatPath,
                               double width, double height, BSTR propertyView, VARIANT_BOOL option,
                               VARIANT_BOOL* done) = 0;
    /// A view of a model file on the current sheet, centred at (x, y) in sheet metres, its outline
    /// from the model's box seen in the named orientation at the sheet scale; null when the model
    /// does not open or the orientation is unknown.
    virtual HRESULT CreateNamedView(BSTR modelPath, BSTR orientation, double x, double y, double z,
                                    IView** view) = 0;
    /// A view of the flat state of a sheet-metal part file in `configuration` ("" the part's active
    /// one), centred at (x, y) in sheet metres at the sheet scale; it shows the configuration's
    /// flat body when its flat pattern is unsuppressed, else the body unfolded. The two flags are
    /// recorded. Null when the model does not open or has no sheet-metal body.
    virtual HRESULT CreateFlatPatternView(BSTR modelPath, BSTR configuration, double x, double y, double z,
                                          VARIANT_BOOL hideBendLines, VARIANT_BOOL flipped, IView** view) = 0;
    /// A view projected from the one selected ("DRAWINGVIEW") on the current sheet, centred at
    /// (x, y): below the selected view it shows the model from the top, beside it from the side
    /// (left or right of it), in the selected view's configuration and scale. `notAligned` is
    /// recorded. Null without a selected model view.
    virtual HRESULT CreateProjectedView(double x, double y, double z, VARIANT_BOOL notAligned,
                                        IView** view) = 0;
};

KV_DECLARE_INTERFACE_ID(IDrawingDoc, IID_IDrawingDoc);
