// The display rules of the Thickness Analysis: the band legend's labels and messages, the
// tolerances of a resolution choice, and the colours the renderer gives each facet corner.
#include "platform/base/Utf.h"
#include "thickness/model/dntklLibBody.h"
#include "thickness/model/dntklLibFace.h"
#include "thickness/model/dntklLibFacet.h"
#include "thickness/ops/dntklColorScale.h"
#include "tools/wallgauge/dntckColouring.h"
#include "tools/wallgauge/dntckLegend.h"
#include "tools/wallgauge/dntckResolution.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> Texts(const std::vector<CString>& labels) {
    std::vector<std::string> out;
    for (const CString& label : labels)
        out.push_back(kv::ToUtf8(std::wstring_view(label.GetString(), label.GetLength())));
    return out;
}

} // namespace

TEST(WallGaugeLegend, LabelsRunFromTheTargetToTheFarEndOfTheResult) {
    struct Case {
        const char* name;
        dntckLegendInput input;
        std::vector<std::string> labels;
        std::vector<int> messages;
    };
    auto input = [](int type, double target, double limit, double smallest, double largest, short bands) {
        dntckLegendInput in;
        in.analysisType = type;
        in.targetThickness = target;
        in.thickRegionLimit = limit;
        in.smallestMm = smallest;
        in.largestMm = largest;
        in.numberOfBands = bands;
        return in;
    };
    // In a metre document a target of 0.05 mm is written in exponent form.
    dntckLegendInput tiny = input(0, 0.00005, 0, 0.02, 0.2, 1);
    tiny.conversionFactor = 1;
    tiny.unitText = L"m";
    const Case cases[] = {
        // Thin: five steps down from the target; the minimum itself gets no label.
        {"thin",
         input(0, 0.002, 0, 0.5, 4, 0),
         {"> 2.0000mm", " 1.7000mm", " 1.4000mm", " 1.1000mm", " 0.8000mm"},
         {}},
        // Thick: up from the target, ending at the limit when the result goes beyond it.
        {"thick beyond the limit",
         input(1, 0.002, 0.006, 1, 9, 4),
         {"< 2.0000mm", " 3.0000mm", " 4.0000mm", " 5.0000mm"},
         {}},
        // Values below 0.0001 in the document's unit are written in exponent form.
        {"exponent", tiny, {"> 5.00e-05m"}, {}},
        {"all at the target", input(0, 0.002, 0, 2, 2, 2), {"> 2.0000mm", " 2.0000mm"}, {557, 561}},
        {"thin all above the target", input(0, 0.002, 0, 3, 4, 1), {"> 2.0000mm"}, {557}},
        {"thick all below target and limit", input(1, 0.005, 0.006, 1, 2, 1), {"< 5.0000mm"}, {555}},
    };
    for (const Case& c : cases) {
        dntckLegendResult result = dntckComputeLegend(c.input);
        EXPECT_EQ(Texts(result.labels), c.labels) << c.name;
        EXPECT_EQ(result.messages, c.messages) << c.name;
        EXPECT_EQ(result.valid(), c.messages.empty()) << c.name;
    }
    // No valid thickness: message 566, yet the legend still gets its five labels.
    dntckLegendResult none = dntckComputeLegend(input(0, 0.002, 0, 1.7e308, -1.7e308, 0));
    EXPECT_EQ(none.messages, std::vector<int>{566});
    EXPECT_EQ(none.labels.size(), 5u);
}

TEST(WallGaugeResolution, EachLevelGivesItsTolerancesAndTheCornerRuleAFinerMesh) {
    struct Case {
        int choice;
        bool corners;
        bool set, midSet;
        double tessellation, midSurface, detectable;
    } cases[] = {
        {kResolution40, false, true, false, 0.000025, 0, 0.00005},
        {kResolution60, false, true, false, 0.000015, 0, 0.00003},
        {kResolution60, true, true, true, 0.00001, 0.00001, 0.00003},
        {kResolution80, false, true, false, 0.000005, 0, 0.00001},
        {kResolution80, true, true, true, 0.0000035, 0.000003, 0.00001},
        {kResolution40, true, true, true, 0.00002, 0.00001, 0.00005},
        // A user deviation or no choice keeps the tolerances and marks the detectable value unknown.
        {kResolutionUser, false, false, false, 0, 0, -0.001},
        {kResolutionNone, true, false, false, 0, 0, -0.001},
    };
    for (const Case& c : cases) {
        const dntckResolutionEstimate e = dntckEstimateResolution(c.choice, c.corners);
        const std::string name = std::to_string(c.choice) + (c.corners ? " corners" : "");
        EXPECT_EQ(e.tolerancesSet, c.set) << name;
        EXPECT_EQ(e.midSurfaceSet, c.midSet) << name;
        EXPECT_NEAR(e.tessellationTolerance, c.tessellation, 1e-12) << name;
        EXPECT_NEAR(e.midSurfaceTolerance, c.midSurface, 1e-12) << name;
        EXPECT_NEAR(e.detectableThickness, c.detectable, 1e-12) << name;
    }
    for (long code : {3L, 4L, 5L, 9L, 10L})
        EXPECT_TRUE(dntckIsInchUnit(code)) << code;
    for (long code : {0L, 1L, 2L, 6L, 7L, 8L, -1L, 11L})
        EXPECT_FALSE(dntckIsInchUnit(code)) << code;
}

namespace {

/// Colouring rules of a thin analysis against 2 mm whose run found 0.5 to 4 mm.
dntckColourRules ThinRules() {
    dntckColourRules rules;
    rules.analysisType = 0;
    rules.targetThickness = 0.002;
    rules.smallestMm = 0.5;
    rules.largestMm = 4;
    return rules;
}

/// Colouring rules of a thick analysis from 2 to 10 mm whose run found 1 to 12 mm.
dntckColourRules ThickRules() {
    dntckColourRules rules;
    rules.analysisType = 1;
    rules.targetThickness = 0.002;
    rules.thickRegionLimit = 0.010;
    rules.smallestMm = 1;
    rules.largestMm = 12;
    return rules;
}

dntckRgb Map(const dntklColorScale& scale, double value) {
    dntckRgb rgb{-1, -1, -1};
    scale.MapValue(value, rgb[0], rgb[1], rgb[2]);
    return rgb;
}

/// A body of separate facets (no shared corners) with the given thicknesses.
struct Facets {
    dntklLibBody body{0, 0};
    std::vector<dntklLibFacet*> facets;
    explicit Facets(std::vector<double> values) {
        dntklLibFace* face = body.CreateFace(1, 0);
        int id = 1;
        double x = 0;
        for (double value : values) {
            dntklLibFacet* facet =
                face->CreateFacet(face->AddVertex(x, 0, 0, 0), face->AddVertex(x + 1, 0, 0, 0),
                                  face->AddVertex(x, 1, 0, 0), id++, 0);
            facet->SetValue(value);
            facets.push_back(facet);
            x += 10;
        }
        body.BuildConnectivity();
    }
};

} // namespace

TEST(WallGaugeColours, TheFullRangeRunsFromRedAtTheCriticalEndToTheTargetHue) {
    dntklColorScale thin, thick;
    dntckSetUpScale(thin, ThinRules());
    dntckSetUpScale(thick, ThickRules());
    double low = 0, high = 0;
    dntckScaleRange(ThinRules(), low, high);
    EXPECT_DOUBLE_EQ(low, 0.5);
    EXPECT_DOUBLE_EQ(high, 2);
    dntckScaleRange(ThickRules(), low, high);
    EXPECT_DOUBLE_EQ(low, 2);
    EXPECT_DOUBLE_EQ(high, 10);
    // A limit beyond the largest thickness found ends the range at that thickness.
    dntckColourRules short_ = ThickRules();
    short_.largestMm = 7;
    dntckScaleRange(short_, low, high);
    EXPECT_DOUBLE_EQ(high, 7);

    // Thin (reversed) and thick (not reversed) both give hue 0 at the critical end and hue 135 at
    // the target; hue 0 is red.
    const dntckRgb thinCritical = Map(thin, 0.5), thickCritical = Map(thick, 10);
    const dntckRgb thinTarget = Map(thin, 2), thickTarget = Map(thick, 2);
    EXPECT_EQ(thinCritical, thickCritical);
    EXPECT_EQ(thinTarget, thickTarget);
    EXPECT_NE(thinCritical, thinTarget);
    EXPECT_GT(thinCritical[0], thinCritical[1]);
    EXPECT_GT(thinCritical[0], thinCritical[2]);
}

TEST(WallGaugeColours, FacetCornersTakeTheCriticalColourOrKeepTheDefault) {
    const dntckRgb grey{150, 150, 150};
    // Thin: a critical facet (1 mm), a sound one (3 mm) and one without a thickness (-2).
    Facets thin({1.0, 3.0, -2.0});
    dntklColorScale scale;
    dntckSetUpScale(scale, ThinRules());
    const auto critical = dntckFacetColours(*thin.facets[0], scale, ThinRules(), grey);
    for (const dntckRgb& corner : critical)
        EXPECT_EQ(corner, Map(scale, 1.0));
    for (int i : {1, 2})
        for (const dntckRgb& corner : dntckFacetColours(*thin.facets[i], scale, ThinRules(), grey))
            EXPECT_EQ(corner, grey) << "facet " << i;

    // Discrete: 4 bands over 2–10 mm; a corner of 3 mm lies in the first band, whose centre is 3.
    dntckColourRules banded = ThickRules();
    banded.discreteColorBand = 1;
    banded.numberOfColorBands = 4;
    Facets thick({3.0});
    dntklColorScale thickScale;
    dntckSetUpScale(thickScale, banded);
    EXPECT_DOUBLE_EQ(dntckBandCentre(2, 10, 3, 4), 3);
    EXPECT_DOUBLE_EQ(dntckBandCentre(2, 10, 2, 4), 3) << "the low end falls in the first band";
    EXPECT_DOUBLE_EQ(dntckBandCentre(2, 10, 10.5, 4), -1);
    for (const dntckRgb& corner : dntckFacetColours(*thick.facets[0], thickScale, banded, grey))
        EXPECT_EQ(corner, Map(thickScale, 3.0));

    // Colours pack as 0x00BBGGRR, each channel truncated.
    EXPECT_EQ(dntckPackColour({255.9, 128.2, 1.7}), 0x0180FF);
    EXPECT_EQ(dntckUnpackColour(0x0180FF), (dntckRgb{255, 128, 1}));
}

TEST(WallGaugeColours, TransparencyIsCappedSoTheResultNeverVanishes) {
    struct Case {
        double transparency;
        bool option;
        bool blend;
        double alpha, stored;
    } cases[] = {
        {0.99, true, true, 0.05, 0.95},
        {0.5, true, true, 0.5, 0.5},
        {0.0, true, false, 1.0, 0.0},
        {0.5, false, false, 0.5, 0.5},
    };
    for (const Case& c : cases) {
        double transparency = c.transparency;
        const dntckDrawState state = dntckFacetDrawState(transparency, c.option);
        EXPECT_EQ(state.blend, c.blend) << c.transparency << " " << c.option;
        EXPECT_EQ(state.depthTest, !c.blend);
        EXPECT_EQ(state.cullBackFaces, c.blend);
        EXPECT_NEAR(state.alpha, c.alpha, 1e-12);
        EXPECT_DOUBLE_EQ(transparency, c.stored);
    }
}
