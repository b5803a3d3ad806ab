#include "tools/docsdiff/properties/modKvGenGroups.h"

#include "framework/docs/CKvAssemblyDoc.h"
#include "framework/docs/CKvDrawingDoc.h"
#include "framework/docs/CKvPartDoc.h"
#include "tools/docsdiff/dncodMessageIds.h"
#include "tools/docsdiff/properties/KvFilePropItems.h"

namespace {

constexpr int kItemSheetCount = 2250;
constexpr int kItemViewCount = 2264;
constexpr int kItemSheetViews = 2265;
constexpr int kItemDocumentObject = 2266;
constexpr int kItemSheetProjection = 2261;
/// The sheet property that tells first-angle projection (the fifth of seven).
constexpr int kFirstAngleProperty = 4;

/// A text item compared ignoring case, as configuration names are.
template <typename Item, typename Doc>
std::unique_ptr<Item> CaseFreeText(CString (*reader)(Doc&), int caption, CKvModelDoc* doc, int mask) {
    return std::make_unique<Item>(reader, caption, doc, mask, false);
}

struct AssemblyLong {
    int caption;
    int (*reader)(CKvAssemblyDoc&);
};

// Mass values come from the wrapper's property record, which the comparison run refreshes.
template <typename Doc> double Mass(Doc& doc) {
    return doc.GetMass();
}
template <typename Doc> double Volume(Doc& doc) {
    return doc.GetVolume();
}
template <typename Doc> double CentreX(Doc& doc) {
    return doc.GetCentreOfMassX();
}
template <typename Doc> double CentreY(Doc& doc) {
    return doc.GetCentreOfMassY();
}
template <typename Doc> double CentreZ(Doc& doc) {
    return doc.GetCentreOfMassZ();
}
/// The five mass figures (mass, volume, centre of mass x, y, z) with their captions in that order.
template <typename Item, typename Doc>
void AddMassItems(modProperty& group, const int (&captions)[5], int mask) {
    struct Figure {
        double (*reader)(Doc&);
        int unit;
    };
    static constexpr Figure kFigures[] = {{Mass<Doc>, kUnitMass},
                                          {Volume<Doc>, kUnitVolume},
                                          {CentreX<Doc>, kUnitLength},
                                          {CentreY<Doc>, kUnitLength},
                                          {CentreZ<Doc>, kUnitLength}};
    for (int i = 0; i < 5; ++i) {
        auto item = std::make_unique<Item>(kFigures[i].reader, captions[i], group.GetDocument(), mask,
                                           kFigures[i].unit);
        item->m_comparedAsShown = true;
        group.Add(std::move(item));
    }
}

template <typename Doc> int Configurations(Doc& doc) {
    return doc.GetConfigurationCount();
}
template <typename Doc> CString ConfigurationName(Doc& doc) {
    return doc.GetActiveConfigurationName();
}
template <typename Doc> CString ConfigurationText(Doc& doc) {
    return doc.GetActiveConfigurationText();
}

} // namespace

void modKvGenPart::Build() {
    Clear();
    CKvModelDoc* doc = GetDocument();
    Add(std::make_unique<KvPartLongPropItem>([](CKvPartDoc& part) { return part.GetBodyFaceCount(0); }, 2282,
                                             doc, kMaskPart));
    Add(std::make_unique<KvPartLongPropItem>([](CKvPartDoc& part) { return part.GetBodyFaceCount(1); }, 2283,
                                             doc, kMaskPart));
    AddMassItems<KvPartDoublePropItem, CKvPartDoc>(*this, {2251, 2252, 2253, 2254, 2255}, kMaskPart);
    Add(std::make_unique<KvPartLongPropItem>(Configurations<CKvPartDoc>, 2249, doc, kMaskPart));
    Add(CaseFreeText<KvPartStringPropItem>(ConfigurationName<CKvPartDoc>, 2256, doc, kMaskPart));
    Add(CaseFreeText<KvPartStringPropItem>(ConfigurationText<CKvPartDoc>, 2307, doc, kMaskPart));
    Add(std::make_unique<KvPartLongPropItem>([](CKvPartDoc& part) { return part.CountUserFeatures(); }, 2257,
                                             doc, kMaskPart));
    Add(std::make_unique<KvPartLongPropItem>([](CKvPartDoc& part) { return part.CountSuppressedFeatures(); },
                                             2258, doc, kMaskPart));
}

void modKvGenAssem::Build() {
    Clear();
    CKvModelDoc* doc = GetDocument();
    // The statistics counts hold what the wrapper's last statistics walk found; the direct,
    // mate, feature and component-feature counts are taken anew at each read.
    static constexpr AssemblyLong kCounts[] = {
        {2267, [](CKvAssemblyDoc& a) { return a.GetPartCount(); }},
        {2268, [](CKvAssemblyDoc& a) { return a.GetSubAssemblyCount(); }},
        {2313, [](CKvAssemblyDoc& a) { return a.GetSuppressedCount(); }},
        {2314, [](CKvAssemblyDoc& a) { return a.GetState1Count(); }},
        {2269, [](CKvAssemblyDoc& a) { return a.GetComponentCount(); }},
        {2270, [](CKvAssemblyDoc& a) { return a.GetDirectSuppressedCount(); }},
        {2271, [](CKvAssemblyDoc& a) { return a.GetDirectState1Count(); }},
        {2259, [](CKvAssemblyDoc& a) { return a.GetDirectFileCount(); }},
        {2272, [](CKvAssemblyDoc& a) { return a.GetMateCount(); }},
        {2273, [](CKvAssemblyDoc& a) { return a.GetFeatureCount(); }},
        {2274, [](CKvAssemblyDoc& a) { return a.GetDepth(); }},
        {2345, [](CKvAssemblyDoc& a) { return a.GetState3Count(); }},
        {2346, [](CKvAssemblyDoc& a) { return a.GetState2Count(); }},
        {2347, [](CKvAssemblyDoc& a) { return a.GetState4Count(); }},
        {2348, [](CKvAssemblyDoc& a) { return a.GetUniquePartCount(); }},
        {2349, [](CKvAssemblyDoc& a) { return a.GetUniqueSubAssemblyCount(); }},
        {2350, [](CKvAssemblyDoc& a) { return a.GetBodyCount(); }},
        {2351, [](CKvAssemblyDoc& a) { return a.CountComponentFeatures(); }}};
    AddMassItems<KvAssmDoublePropItem, CKvAssemblyDoc>(*this, {2284, 2285, 2286, 2287, 2288}, kMaskAssembly);
    Add(std::make_unique<KvAssmLongPropItem>(Configurations<CKvAssemblyDoc>, 2289, doc, kMaskAssembly));
    Add(CaseFreeText<KvAssmStringPropItem>(ConfigurationName<CKvAssemblyDoc>, 2290, doc, kMaskAssembly));
    Add(CaseFreeText<KvAssmStringPropItem>(ConfigurationText<CKvAssemblyDoc>, 2308, doc, kMaskAssembly));
    for (const AssemblyLong& item : kCounts)
        Add(std::make_unique<KvAssmLongPropItem>(item.reader, item.caption, doc, kMaskAssembly));
}

void modKvGenDrawing::Build() {
    Clear();
    CKvModelDoc* doc = GetDocument();
    Add(std::make_unique<KvDwgLongPropItem>([](CKvDrawingDoc& d) { return d.GetSheetCount(); },
                                            kItemSheetCount, doc, kMaskDrawing));
    Add(std::make_unique<KvDwgLongPropItem>([](CKvDrawingDoc& d) { return d.CountAllViews(); },
                                            kItemViewCount, doc, kMaskDrawing));
    Add(std::make_unique<ArrayPropItem<int>>(kItemSheetViews, doc, kMaskDrawing, 0));
    // The host keeps no document object for drawings, so this figure stays at its start value.
    Add(std::make_unique<LongPropItem>(kItemDocumentObject, doc, kMaskDrawing));
    Add(std::make_unique<ArrayPropItem<CString>>(kItemSheetProjection, doc, kMaskDrawing, 0));
}

void modKvGenDrawing::ReadValues() {
    auto* drawing = dynamic_cast<CKvDrawingDoc*>(GetDocument());
    if (!AppliesTo() || !drawing)
        return;
    for (int caption : {kItemSheetCount, kItemViewCount})
        if (PropItem* item = FindItem(caption))
            item->ReadValue();
    const std::vector<CString> sheets = drawing->GetSheetNames();
    const bool several = sheets.size() > 1;
    // Each walk visits every sheet and makes the one current before it current again.
    if (auto* views = static_cast<ArrayPropItem<int>*>(FindItem(kItemSheetViews))) {
        views->m_elements.clear();
        CKvActiveSheetKeeper keeper(drawing->GetDrawingDoc());
        for (const CString& sheet : sheets) {
            if (several)
                drawing->ActivateSheet(sheet);
            double properties[7];
            if (drawing->GetCurrentSheetProperties(properties))
                views->m_elements.push_back({drawing->CountSheetViews(), sheet});
        }
    }
    if (auto* projections = static_cast<ArrayPropItem<CString>*>(FindItem(kItemSheetProjection))) {
        projections->m_elements.clear();
        CKvActiveSheetKeeper keeper(drawing->GetDrawingDoc());
        for (const CString& sheet : sheets) {
            if (several)
                drawing->ActivateSheet(sheet);
            double properties[7];
            if (!drawing->GetCurrentSheetProperties(properties))
                continue;
            const int text =
                properties[kFirstAngleProperty] != 0.0 ? kMsgSheetFirstAngle : kMsgSheetThirdAngle;
            projections->m_elements.push_back({GetMessageText(text), sheet});
        }
    }
}
