// A four-view sheet: the main view, two views projected from it and a named view, each in its
// quadrant of the sheet's view area, all at one scale.
#include "tools/bendorder/dnBendSeqDrawingMaker.h"

#include "framework/app/dnResLoader.h"
#include "framework/controls/dnDialogHelpers.h"
#include "host/api/IDocExtension.h"
#include "platform/com/ComError.h"
#include "platform/com/SafeArray.h"
#include "tools/bendorder/dnBendSeqHostCalls.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr UINT kBottomRightOrientation = 130;
constexpr UINT kStepMainOrientation = 131;
constexpr UINT kPlacingViews = 144;

CString ResText(UINT id) {
    dnResLoader scope;
    return LoadResString(id);
}

/// The centre of a quadrant.
void CentreOf(const dnBendSeqRect& quadrant, double& x, double& y) {
    x = quadrant.x1 + (quadrant.x2 - quadrant.x1) / 2;
    y = quadrant.y1 + (quadrant.y2 - quadrant.y1) / 2;
}

/// Selects by name and selection type through the document's extension, replacing the selection.
void SelectByName(IModelDoc2* document, const CString& name, const wchar_t* type) {
    kv::ComPtr<IDocExtension> extension;
    if (!document || FAILED(document->GetExtension(extension.GetAddressOf())) || !extension)
        return;
    VARIANT_BOOL selected = 0;
    extension->SelectByID(_bstr_t(name.GetString()), _bstr_t(type), 0, 0, 0, 0, 0, nullptr, 0, &selected);
}

CString ViewName(IView* view) {
    _bstr_t name;
    if (view)
        view->GetName(name.GetAddress());
    // An empty _bstr_t can convert to a null pointer, so a missing view or name ends as an empty
    // string.
    const wchar_t* text = static_cast<const wchar_t*>(name);
    return CString(text ? text : L"");
}

} // namespace

// Builds the sheet in a fixed order: configuration, sheet, main view, its two projections, the
// named view, then the common scale. The views are placed at the centres of quadrants_, which must
// be filled beforehand. Without a drawing it returns null and leaves `scale` untouched.
kv::ComPtr<ISheet> dnBendSeqDrawingMaker::AddViewSheet(const CString& sheetName, IModelDoc2* model,
                                                       IDrawingDoc* drawing, const CString& bodyName,
                                                       const CString& configurationName, int mode,
                                                       double& scale) {
    ShowProgressText(kPlacingViews, CString());
    const bool flat = mode == kBendSeqFlatSheet;
    // On a step sheet the sheet name is also the configuration name. CreateNamedView is given only
    // the model path and an orientation, so the configuration has to be showing before the views
    // are made.
    if (!flat)
        dnBendSeqShowConfiguration(model, sheetName);
    if (!drawing)
        return nullptr;

    // A fresh drawing answers 1 (its sheet's own view): its first view set goes on that sheet.
    LONG views = 0;
    drawing->GetViewCount(&views);
    // Any other count adds a sheet, including the initial 0 when the call sets nothing.
    if (views != 1) {
        VARIANT_BOOL added = 0;
        drawing->NewSheet(_bstr_t(sheetName.GetString()), 12, 12, 1.0, 1.0, 1,
                          _bstr_t(sheetFormatPath_.GetString()), 0, 0, _bstr_t(L""), &added);
    }
    // Selecting a view needs the drawing's document interface. If the query fails the pointer
    // stays null and SelectByName does nothing.
    kv::ComPtr<IModelDoc2> drawingDocument;
    drawing->QueryInterface(IID_IModelDoc2, reinterpret_cast<void**>(drawingDocument.GetAddressOf()));
    kv::ComPtr<ISheet> sheet;
    drawing->GetCurrentSheet(sheet.GetAddressOf());
    // Naming the current sheet covers both cases; a reused first sheet gets its name only here.
    if (sheet)
        sheet->SetName(_bstr_t(sheetName.GetString()));
    const CString modelPath = dnBendSeqDocPath(model);

    double x = 0, y = 0;
    kv::ComPtr<IView> main;
    CentreOf(quadrants_[dnQuadTopLeft], x, y);
    if (flat) {
        // The flat-pattern call has no argument for the body, so the body is passed on as the
        // model's selection and must be selected just before it.
        SelectByName(model, bodyName, L"SOLIDBODY");
        drawing->CreateFlatPatternView(_bstr_t(modelPath.GetString()), _bstr_t(configurationName.GetString()),
                                       x, y, 0, 0, 0, main.GetAddressOf());
        if (main)
            main->put_ShowFlat(1);
    } else {
        drawing->CreateNamedView(_bstr_t(modelPath.GetString()),
                                 _bstr_t(ResText(kStepMainOrientation).GetString()), x, y, 0,
                                 main.GetAddressOf());
    }

    // The name is kept because the main view is selected by it twice, once for each projection.
    const CString mainName = ViewName(main);
    kv::ComPtr<IView> bottomLeft, topRight, bottomRight;
    SelectByName(drawingDocument, mainName, L"DRAWINGVIEW");
    CentreOf(quadrants_[dnQuadBottomLeft], x, y);
    drawing->CreateProjectedView(x, y, 0, 0, bottomLeft.GetAddressOf());
    // CreateProjectedView takes no parent view, only a position. Selecting the main view again
    // makes the second projection start from it too, whatever the first one left selected.
    SelectByName(drawingDocument, mainName, L"DRAWINGVIEW");
    CentreOf(quadrants_[dnQuadTopRight], x, y);
    drawing->CreateProjectedView(x, y, 0, 0, topRight.GetAddressOf());

    // A flat sheet finally takes the name of the configuration its main view refers to, replacing
    // the name given above. That configuration is also shown in the model, so that the named view
    // below is created while it is active.
    if (flat && main) {
        _bstr_t shown;
        main->GetReferencedConfiguration(shown.GetAddress());
        const CString shownName(static_cast<const wchar_t*>(shown) ? static_cast<const wchar_t*>(shown)
                                                                   : L"");
        dnBendSeqShowConfiguration(model, shownName);
        if (sheet)
            sheet->SetName(_bstr_t(shownName.GetString()));
    }

    CentreOf(quadrants_[dnQuadBottomRight], x, y);
    drawing->CreateNamedView(_bstr_t(modelPath.GetString()),
                             _bstr_t(ResText(kBottomRightOrientation).GetString()), x, y, 0,
                             bottomRight.GetAddressOf());
    // Puts the model back on the caller's configuration after the named view has been made.
    if (flat)
        dnBendSeqShowConfiguration(model, configurationName);

    scale = FitViews(sheet, bottomRight, main, bottomLeft, topRight);
    return sheet;
}

// Measures how far each view could be scaled within its own quadrant and gives all of them the one
// scale that suits the tightest. A missing view is skipped when the scale is set.
double dnBendSeqDrawingMaker::FitViews(ISheet* sheet, IView* bottomRight, IView* main, IView* bottomLeft,
                                       IView* topRight) {
    if (sheet)
        sheet->SetScale(1.0, 1.0, 1, 1);
    // All four fits are taken before the loop below writes any scale, so each is based on the
    // outline and scale its view had at the start.
    const double fitMain = GetFitScale(main, quadrants_[dnQuadTopLeft]);
    const double fitTopRight = GetFitScale(topRight, quadrants_[dnQuadTopRight]);
    const double fitBottomLeft = GetFitScale(bottomLeft, quadrants_[dnQuadBottomLeft]);
    const double fitBottomRight = GetFitScale(bottomRight, quadrants_[dnQuadBottomRight]);
    // A missing main or projected view still counts with a fit of 1.0, which caps the common scale
    // at 1. A missing bottom-right view is left out through the flag.
    const double scale =
        CommonScale(fitMain, fitTopRight, fitBottomLeft, fitBottomRight, bottomRight != nullptr);
    for (IView* view : {main, topRight, bottomLeft, bottomRight}) {
        if (view)
            view->put_Scale(scale);
    }
    return scale;
}

double dnBendSeqDrawingMaker::GetFitScale(IView* view, const dnBendSeqRect& quadrant) const {
    if (!view)
        return 1.0;
    dnBendSeqRect outline;
    VARIANT values;
    VariantInit(&values);
    if (SUCCEEDED(view->GetOutline(&values)) && (V_VT(&values) & VT_ARRAY) &&
        kv::com::SafeArrayCount(values.parray) >= 4) {
        // The array holds the outline as x1, y1, x2, y2, and the pointers follow that order.
        double* fields[4] = {&outline.x1, &outline.y1, &outline.x2, &outline.y2};
        for (LONG i = 0; i < 4; ++i) {
            VARIANT element;
            VariantInit(&element);
            if (SUCCEEDED(kv::com::SafeArrayGetAs(values.parray, i, VT_R8, &element)))
                *fields[i] = element.dblVal;
        }
    }
    // Frees the array the view returned; the elements read from it are plain doubles and need no
    // clearing.
    VariantClear(&values);
    double scale = -1.0;
    if (FAILED(view->get_Scale(&scale)))
        scale = -1.0;
    return FitScale(outline, scale, quadrant);
}

double dnBendSeqDrawingMaker::FitScale(const dnBendSeqRect& outline, double scale,
                                       const dnBendSeqRect& quadrant) {
    // Absolute differences let a rectangle run in either direction, as a title block in the
    // sheet-format table does.
    const double qw = std::fabs(quadrant.x2 - quadrant.x1), qh = std::fabs(quadrant.y2 - quadrant.y1);
    const double vw = std::fabs(outline.x2 - outline.x1), vh = std::fabs(outline.y2 - outline.y1);
    // An outline without width or height would give an infinite or undefined fit.
    if (vw == 0 || vh == 0)
        return 1.0;
    const double sx = scale * (1 + (qw - vw) / vw);
    const double sy = scale * (1 + (qh - vh) / vh);
    // The smaller factor is the one at which both width and height fit.
    return sy > sx ? sx : sy;
}

// Takes the smallest fit and cuts it to two decimals. Fits of 0.567, 0.8 and 0.6 give 0.56; with a
// bottom-right fit of 0.5 the result is 0.5. Cutting down rather than rounding keeps the views
// from outgrowing the tightest quadrant, where 0.57 would be too large.
double dnBendSeqDrawingMaker::CommonScale(double main, double topRight, double bottomLeft, double bottomRight,
                                          bool hasBottomRight) {
    double scale = std::min({main, topRight, bottomLeft});
    if (hasBottomRight)
        scale = std::min(scale, bottomRight);
    // A fit of exactly two decimals must keep them: 0.29 × 100 lies just below 29 in binary, so the
    // cut allows for a rounding error far below the second decimal.
    return std::floor(scale * 100 + 1e-9) / 100;
}
