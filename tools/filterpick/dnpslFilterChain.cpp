/*
 * Ties together the document's m_filterSet, which owns the filters, and the engine's m_filters,
 * which points at those in use. A filter counts as applied when its m_enabled flag is 1 and the
 * chain holds it, and the settings a run leaves follow the chain. The remaining functions convert
 * between kind masks, type codes and colour fractions and the forms the engine and the filters
 * take.
 */
#include "tools/filterpick/dnpslFilterChain.h"

#include "framework/settings/CSettingsKey.h"
#include "tools/filterpick/dnpslApp.h"
#include "tools/filterpick/dnpslEngine.h"
#include "tools/filterpick/dnpslFeatureFilters.h"
#include "tools/filterpick/dnpslKvDoc.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

dnpslFilter* dnpslFilterOfKind(dnpslKvDoc* doc, int kind) {
    if (!doc)
        return nullptr;
    for (const auto& filter : doc->m_filterSet)
        if (filter && filter->m_kindBit == kind)
            return filter.get();
    return nullptr;
}

bool dnpslInChain(const dnpslEngine* engine, const dnpslFilter* filter) {
    for (int i = 0; i < engine->m_filters.GetSize(); ++i)
        if (*engine->m_filters.ElementAt(i) == filter)
            return true;
    return false;
}

bool dnpslIsApplied(const dnpslEngine* engine, const dnpslFilter* filter) {
    return engine && filter && filter->m_enabled == 1 && dnpslInChain(engine, filter);
}

void dnpslApplyFilter(dnpslEngine* engine, dnpslFilter* filter) {
    filter->m_enabled = 1;
    // Nothing here looks for an existing entry: applying a filter twice puts it in the chain
    // twice.
    engine->m_filters.Add(filter);
}

void dnpslClearEngine(dnpslEngine* engine) {
    engine->ClearRelationMaps();
    engine->Reset();
    // Emptying the chain leaves each filter's m_enabled as it was, so that flag alone does not
    // prove a filter is applied.
    engine->m_filters.RemoveAll();
    engine->m_selectEdges = engine->m_selectLoops = engine->m_selectFaces = engine->m_selectFeatures = 0;
}

void dnpslSetSelectKinds(dnpslEngine* engine, LONG kinds) {
    // All four flags are rewritten: mask 5 selects edges and faces and switches loops and features
    // off; higher bits are ignored.
    engine->m_selectEdges = (kinds & 1) ? 1 : 0;
    engine->m_selectLoops = (kinds & 2) ? 1 : 0;
    engine->m_selectFaces = (kinds & 4) ? 1 : 0;
    engine->m_selectFeatures = (kinds & 8) ? 1 : 0;
}

LONG dnpslSelectKinds(const dnpslEngine* engine) {
    return (engine->m_selectEdges ? 1 : 0) | (engine->m_selectLoops ? 2 : 0) |
           (engine->m_selectFaces ? 4 : 0) | (engine->m_selectFeatures ? 8 : 0);
}

void dnpslSaveRunSettings(dnpslKvDoc* doc, dnpslEngine* engine) {
    for (int i = 0; i < engine->m_filters.GetSize(); ++i)
        (*engine->m_filters.ElementAt(i))->SaveParameters();
    CSettingsKey* settings = g_pPSLApp ? g_pPSLApp->GetSettings() : nullptr;
    if (settings) {
        settings->SetIntValue(L"Edges", engine->m_selectEdges);
        settings->SetIntValue(L"Loops", engine->m_selectLoops);
        settings->SetIntValue(L"Faces", engine->m_selectFaces);
        settings->SetIntValue(L"Features", engine->m_selectFeatures);
    }
    for (int row = 0; row < static_cast<int>(doc->m_filterSet.size()); ++row) {
        dnpslFilter* filter = doc->m_filterSet[row].get();
        if (!filter)
            continue;
        // Chain membership overrides whatever m_enabled held, and must do so before SaveState
        // writes the flag.
        filter->m_enabled = dnpslInChain(engine, filter) ? 1 : 0;
        filter->SaveState();
        // Each enabled row overwrites the value, so the highest row stays: with rows 1 and 4
        // chained, 4 is stored, whichever was applied last.
        if (filter->m_enabled && settings)
            settings->SetIntValue(L"Most Recently Selected Filter-Dialog Box", row);
    }
}

bool dnpslValidFeatureTypeCode(int code) {
    // Both ends belong to a range: 6 and 101 pass, 7 and 100 do not.
    static const int ranges[][2] = {{1, 6},     {101, 107}, {201, 221}, {301, 307},  {401, 405},
                                    {501, 524}, {601, 606}, {701, 702}, {1001, 1008}};
    for (const auto& range : ranges)
        if (code >= range[0] && code <= range[1])
            return true;
    return false;
}

CString dnpslFeatureTypesText(const std::vector<int>& codes) {
    CString text;
    for (int code : codes)
        text += FeatureTypeKey(code);
    return text;
}

CString dnpslSurfaceTypesText(const std::vector<int>& codes) {
    CString text;
    for (int code : codes)
        text.AppendFormat(L"%ld", long(code));
    return text;
}

int dnpslColorByte(double fraction) {
    char text[64];
    // Rounding to two decimals first keeps a product just under a whole number from losing one:
    // 254.997 becomes 255.00 and gives 255, while 127.5 still gives 127.
    std::snprintf(text, sizeof text, "%.2f", fraction * 255.0);
    return int(std::strtod(text, nullptr));
}

bool dnpslFractionInRange(double f) {
    return std::isfinite(f) && f >= 0.0 && f <= 1.0;
}

int dnpslColourFromFractions(double red, double green, double blue) {
    // Fractions must lie within 0 to 1, or a component spills into its neighbour's byte. Red 1,
    // green 0.5, blue 0 gives 0x007FFF.
    return dnpslColorByte(red) | (dnpslColorByte(green) << 8) | (dnpslColorByte(blue) << 16);
}

void dnpslFractionsFromColour(int color, double* red, double* green, double* blue) {
    if (red)
        *red = (color & 0xFF) / 255.0;
    if (green)
        *green = ((color >> 8) & 0xFF) / 255.0;
    if (blue)
        *blue = ((color >> 16) & 0xFF) / 255.0;
}
