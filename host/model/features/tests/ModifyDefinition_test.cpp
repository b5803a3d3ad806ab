// A feature takes a definition back: valid values regenerate the part, invalid ones and failed
// rebuilds leave feature and model as they were; entity getters answer the model's entities and
// definitions survive the document file.
#include "host/api/IDocExtension.h"
#include "host/api/IPartDoc.h"
#include "host/api/features/IAppliedFeatureData.h"
#include "host/api/features/ICoreFeatureData.h"
#include "host/api/features/IPatternFeatureData.h"
#include "host/api/features/ISheetMetalFeatureData.h"
#include "host/builder/PartBuilder.h"
#include "host/files/DocumentFile.h"
#include "host/model/DocumentObject.h"
#include "host/model/features/HoleParameters.h"
#include "platform/base/Utf.h"
#include "platform/com/ComPtr.h"
#include "platform/com/DispArgs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace {

using namespace kv::host;
using namespace kv::host::builder;

// Lengths are in metres and volumes in cubic metres. The block without its hole has 0.04 * 0.02 *
// 0.01 = 8e-6, the hole about 1.414e-7.
constexpr double kLength = 0.04;
constexpr double kWidth = 0.02;
constexpr double kDepth = 0.01;
constexpr double kHoleRadius = 0.003;
constexpr double kHoleDepth = 0.005;

/// A 40 × 20 × 10 mm block ("Base") with a 6 mm hole 5 mm deep drilled from its top ("Pocket").
DocumentData Block() {
    PartBuilder part;
    part.Extrude(L"Base", Sketch(SketchPlane::Front()).Rectangle(0, 0, kLength, kWidth), kDepth);
    // Hole takes a diameter, so the radius is doubled. The sketch plane lies at a fixed height of
    // kDepth and is given as a number, not as a reference to the block's top face.
    part.Hole(L"Pocket", SketchPlane::Front(kDepth), kLength / 2, kWidth / 2, 2 * kHoleRadius, kHoleDepth);
    return part.Document();
}

/// The closed-form volume of the block extruded `depth` with its hole.
double BlockVolume(double depth) {
    // Only the block grows with `depth`; the hole always removes the same cylinder. That holds
    // while the whole hole lies in material. A depth of 0.015 gives 1.2e-5 - 1.414e-7, about
    // 1.186e-5.
    return kLength * kWidth * depth - M_PI * kHoleRadius * kHoleRadius * kHoleDepth;
}

// A document built from plain data, held twice: `document` owns the COM reference and `model`
// points at the same object for calls that the interface does not offer. `model` is good only as
// long as `document` is held.
struct Part {
    explicit Part(DocumentData data) {
        // Attach takes over the reference that comes with the new document, so the last release by
        // this struct can end it.
        document.Attach(CreateDocument(nullptr, std::move(data), L"", L"Part1", false, true)->Interface());
        model = dynamic_cast<Document*>(document.Get());
    }
    // Looks the feature up through IPartDoc as a client would. The pointer starts empty and stays
    // so if the lookup does not fill it, so a misspelt name shows up as an empty result.
    kv::ComPtr<IFeature> FeatureNamed(const wchar_t* name) const {
        kv::ComPtr<IPartDoc> part;
        document->QueryInterface(IID_IPartDoc, reinterpret_cast<void**>(part.ReleaseAndGetAddressOf()));
        BSTR text = SysAllocString(name);
        kv::ComPtr<IFeature> feature;
        part->FeatureByName(text, feature.ReleaseAndGetAddressOf());
        // The caller owns the BSTR it passes in, and frees it once the lookup has returned.
        SysFreeString(text);
        return feature;
    }
    // Adds up all bodies, so a part split into several still gives its whole volume, and a part
    // without bodies gives 0.
    double Volume() const {
        double volume = 0;
        for (IBody2* body : model->Bodies()) {
            double mass[12] = {};
            // The array must hold all twelve numbers the call fills in; entry 3 is the volume.
            body->IGetMassProperties(1.0, mass);
            volume += mass[3];
        }
        return volume;
    }
    kv::ComPtr<IModelDoc2> document;
    // Not owned; it needs no release of its own.
    Document* model = nullptr;
};

// Each call fetches a new snapshot from the feature, so calling it again after ModifyDefinition
// shows what the feature stored and not what the caller edited. The result is empty if the
// definition does not answer `I`, which is why most callers assert it.
template <class I> kv::ComPtr<I> DefinitionOf(IFeature* feature) {
    kv::ComPtr<IFeatureData> data;
    // ASSERT_EQ works only in functions returning void, so a failure is recorded here and the null
    // check below keeps the code from going on with nothing.
    EXPECT_EQ(feature->GetDefinition(data.ReleaseAndGetAddressOf()), S_OK);
    kv::ComPtr<I> typed;
    if (data)
        data->QueryInterface(kv::com::IidOf<I>(), reinterpret_cast<void**>(typed.ReleaseAndGetAddressOf()));
    return typed;
}

TEST(ModifyDefinition, ANewDepthRegeneratesTheBodyToItsClosedFormVolume) {
    Part part(Block());
    // The tolerance of 1e-12 cubic metres is a thousandth of a cubic millimetre, while the 5 mm of
    // added depth make 4e-6. A rebuild that did not happen cannot pass for one that did.
    ASSERT_NEAR(part.Volume(), BlockVolume(kDepth), 1e-12);
    kv::ComPtr<IFeature> base = part.FeatureNamed(L"Base");
    kv::ComPtr<IExtrudeData> extrude = DefinitionOf<IExtrudeData>(base.Get());
    ASSERT_TRUE(extrude);
    ASSERT_EQ(extrude->put_Depth(1, 0.015), S_OK);
    // The snapshot changed, the feature not yet.
    EXPECT_NEAR(part.Volume(), BlockVolume(kDepth), 1e-12);
    VARIANT_BOOL done = -1;
    ASSERT_EQ(base->ModifyDefinition(extrude.Get(), part.document.Get(), nullptr, &done), S_OK);
    // S_OK only says that the values were accepted. Whether the part was rebuilt is in `done`, as
    // AFailedRebuildKeepsTheOldDefinition shows with S_OK and 0.
    EXPECT_EQ(done, 1);
    LONG error = -1;
    ASSERT_EQ(base->GetErrorCode(&error), S_OK);
    EXPECT_EQ(error, 0);
    EXPECT_NEAR(part.Volume(), BlockVolume(0.015), 1e-12);
    double depth = -1.0;
    // Asks the feature for a new definition, because `extrude` would answer 0.015 even if nothing
    // had been stored.
    ASSERT_EQ(DefinitionOf<IExtrudeData>(base.Get())->get_Depth(-1, &depth), S_OK);
    EXPECT_DOUBLE_EQ(depth, 0.015);
}

TEST(ModifyDefinition, InvalidValuesAreRefusedAndChangeNothing) {
    const struct {
        const wchar_t* feature;
        const wchar_t* property;
        // Nonzero for the first direction, 0 for the second; -2 is neither, so it can mark a
        // property that takes no direction argument.
        VARIANT_BOOL first; ///< -2: a value without a direction
        double value;
    } cases[] = {
        {L"Base", L"Depth", 1, -0.01},       {L"Base", L"EndCondition", 1, 9},
        {L"Base", L"ThinThickness", 0, 0.0}, {L"Pocket", L"Diameter", -2, 0.0},
        {L"Pocket", L"Depth", -2, -0.001},
    };
    // One part serves all cases. Since each refusal must leave it as it was, damage done by one
    // case would also show in the values or volumes checked after it.
    Part part(Block());
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.property, c.property + std::wcslen(c.property)));
        kv::ComPtr<IFeature> feature = part.FeatureNamed(c.feature);
        ASSERT_TRUE(feature);
        kv::ComPtr<IFeatureData> definition;
        ASSERT_EQ(feature->GetDefinition(definition.ReleaseAndGetAddressOf()), S_OK);
        // A copy taken before the attempt, not a view, so it cannot change along with the feature.
        FeatureData before = dynamic_cast<Feature*>(feature.Get())->Data();
        HRESULT put =
            c.first == -2
                ? kv::com::InvokeByName(definition.Get(), c.property, DISPATCH_PROPERTYPUT, nullptr, c.value)
                : kv::com::InvokeByName(definition.Get(), c.property, DISPATCH_PROPERTYPUT, nullptr,
                                        c.first ? LONG(1) : LONG(0), c.value);
        // The setter accepts the bad value. The snapshot is not checked on writing; the schema is
        // applied when the feature takes the definition back.
        ASSERT_EQ(put, S_OK);
        VARIANT_BOOL done = -1;
        EXPECT_EQ(feature->ModifyDefinition(definition.Get(), part.document.Get(), nullptr, &done),
                  E_INVALIDARG);
        // `done` must be written on refusal too, as a caller may look at it without looking at the
        // HRESULT.
        EXPECT_EQ(done, 0);
        EXPECT_EQ(dynamic_cast<Feature*>(feature.Get())->Data().values, before.values);
        EXPECT_NEAR(part.Volume(), BlockVolume(kDepth), 1e-12);
    }
    // A definition of another kind is no definition for this feature.
    kv::ComPtr<IFeatureData> hole;
    // Valid values for a hole, but offered to an extrusion: the kind is checked as well as the
    // values.
    part.FeatureNamed(L"Pocket")->GetDefinition(hole.ReleaseAndGetAddressOf());
    VARIANT_BOOL done = -1;
    EXPECT_EQ(part.FeatureNamed(L"Base")->ModifyDefinition(hole.Get(), nullptr, nullptr, &done),
              E_INVALIDARG);
    EXPECT_EQ(part.FeatureNamed(L"Base")->ModifyDefinition(nullptr, nullptr, nullptr, &done), E_INVALIDARG);
}

TEST(ModifyDefinition, AFailedRebuildKeepsTheOldDefinition) {
    Part part(Block());
    kv::ComPtr<IFeature> base = part.FeatureNamed(L"Base");
    kv::ComPtr<IExtrudeData> extrude = DefinitionOf<IExtrudeData>(base.Get());
    ASSERT_TRUE(extrude);
    // Up to a vertex, with no vertex named: a valid code the builder cannot make anything of.
    ASSERT_EQ(extrude->put_EndCondition(1, 3), S_OK);
    VARIANT_BOOL done = -1;
    // A valid definition that cannot be built is told apart from an invalid one: S_OK with `done`
    // 0 here, E_INVALIDARG for values the schema refuses.
    ASSERT_EQ(base->ModifyDefinition(extrude.Get(), part.document.Get(), nullptr, &done), S_OK);
    EXPECT_EQ(done, 0);
    LONG condition = -1;
    // The stored condition must be back at 0, the blind extrusion the block was built with.
    ASSERT_EQ(DefinitionOf<IExtrudeData>(base.Get())->get_EndCondition(1, &condition), S_OK);
    EXPECT_EQ(condition, 0);
    LONG error = -1;
    // No error remains, because the feature stands on its old definition again and not on the one
    // that failed.
    ASSERT_EQ(base->GetErrorCode(&error), S_OK);
    EXPECT_EQ(error, 0);
    EXPECT_NEAR(part.Volume(), BlockVolume(kDepth), 1e-12);
}

TEST(ModifyDefinition, EntityGettersAnswerTheModelsEntitiesAndSettersNameThem) {
    Part part(Block());
    kv::ComPtr<IFeature> base = part.FeatureNamed(L"Base");
    kv::ComPtr<IExtrudeData> extrude = DefinitionOf<IExtrudeData>(base.Get());
    // Without AccessSelections the getters answer from the finished part.
    kv::ComPtr<IDispatch> corner = part.model->ResolveReference(VertexAt(kLength, kWidth, kDepth));
    ASSERT_TRUE(corner);
    // The flag 0 selects the second direction, which is stored as slot 1.
    ASSERT_EQ(extrude->SetEndReference(0, corner.Get()), S_OK);
    IDispatch* entity = nullptr;
    LONG kind = -1;
    ASSERT_EQ(extrude->GetEndReference(0, &entity, &kind), S_OK);
    // The same object and not merely an equal one: the getter has to lead back to the entity that
    // the model already handed out.
    EXPECT_EQ(entity, corner.Get());
    EXPECT_EQ(kind, 1) << "the end-reference code of a vertex, not its selection type";
    // The getter returns a counted reference in a raw pointer, so it has to be released by hand.
    entity->Release();
    // Each entity an end condition reaches to answers its own code.
    const struct {
        // Points on the entities meant: the middle of an upper long edge, the centre of the bottom
        // face, and the body at index 0. The bottom is used because the pocket has taken the
        // centre of the top face.
        EntityRef ref;
        LONG code;
    } ends[] = {
        {EdgeAt(kLength / 2, 0, kDepth), 2}, {FaceAt(kLength / 2, kWidth / 2, 0), 3}, {BodyRef(0), 7}};
    for (const auto& end : ends) {
        kv::ComPtr<IDispatch> target = part.model->ResolveReference(end.ref);
        ASSERT_TRUE(target);
        ASSERT_EQ(extrude->SetEndReference(0, target.Get()), S_OK);
        kv::ComPtr<IDispatch> read;
        LONG code = -1;
        ASSERT_EQ(extrude->GetEndReference(0, read.GetAddressOf(), &code), S_OK);
        EXPECT_EQ(code, end.code);
    }
    // The loop left the body in the slot, so the corner is named again for the checks on the
    // stored reference below.
    ASSERT_EQ(extrude->SetEndReference(0, corner.Get()), S_OK);
    // The first direction has none.
    entity = corner.Get();
    ASSERT_EQ(extrude->GetEndReference(1, &entity, &kind), S_OK);
    EXPECT_EQ(entity, nullptr);
    EXPECT_EQ(kind, -1);
    // The feature takes the reference with the rest (a blind extrusion builds as before).
    VARIANT_BOOL done = -1;
    ASSERT_EQ(base->ModifyDefinition(extrude.Get(), part.document.Get(), nullptr, &done), S_OK);
    EXPECT_EQ(done, 1);
    // Looks behind the interface at the stored data, to check the key and the kind under which the
    // reference was kept.
    FeatureData written = dynamic_cast<Feature*>(base.Get())->Data();
    ASSERT_EQ(written.references.count(L"EndReference[1]"), 1u);
    // The stored reference uses the selection type, 3 for a vertex, while GetEndReference answered
    // 1 for the same corner. The getter translates between the two codes, so they must not be
    // compared with each other.
    EXPECT_EQ(written.references.at(L"EndReference[1]")[0].kind, 3);
    // Something that is not an entity of the model is refused.
    EXPECT_EQ(extrude->SetEndReference(0, extrude.Get()), E_INVALIDARG);
}

// The sheet-metal references answer the end-reference codes too; the one-bend and edge-flange
// flags that gate their reliefs and second end are kept like every other value.
TEST(ModifyDefinition, SheetMetalReferencesAnswerEndReferenceCodes) {
    PartBuilder builder;
    builder.Extrude(L"Base", Sketch(SketchPlane::Front()).Rectangle(0, 0, kLength, kWidth), kDepth);
    // The second direction gets a stored kind but no reference, and the first gets a reference but
    // no stored kind. The two reads below thus show which source each answer comes from.
    FeatureData& flange = builder.StoredFeature(L"SMBaseFlange", L"Flange", {{L"ReferenceKind[1]", LONG{5}}});
    flange.references[L"Reference[0]"] = {VertexAt(kLength, kWidth, kDepth)};
    FeatureData& edge = builder.StoredFeature(L"EdgeFlange", L"Edge", {});
    edge.references[L"Reference[1]"] = {EdgeAt(kLength / 2, 0, kDepth)};
    FeatureData& jog = builder.StoredFeature(L"Jog", L"Jog", {});
    jog.references[L"OffsetReference"] = {FaceAt(kLength / 2, kWidth / 2, 0)};
    PartBuilder::SubFeature(edge, L"OneBend", L"Bend");
    Part part(builder.Document());

    kv::ComPtr<IBaseFlangeData> base = DefinitionOf<IBaseFlangeData>(part.FeatureNamed(L"Flange").Get());
    LONG kind = 0;
    // -1 selects the first direction, slot 0, whose reference is a vertex. The kind is worked out
    // from that entity.
    ASSERT_EQ(base->get_ReferenceKind(-1, &kind), S_OK);
    EXPECT_EQ(kind, 1) << "a vertex";
    ASSERT_EQ(base->get_ReferenceKind(0, &kind), S_OK);
    EXPECT_EQ(kind, 5) << "no reference: the value stored";
    kv::ComPtr<IDispatch> entity;
    ASSERT_EQ(base->GetReference(-1, entity.GetAddressOf(), &kind), S_OK);
    EXPECT_EQ(kind, 1);

    kv::ComPtr<IEdgeFlangeData> second = DefinitionOf<IEdgeFlangeData>(part.FeatureNamed(L"Edge").Get());
    // The second end is slot 1, where the edge was stored above.
    ASSERT_EQ(second->GetSecondReferenceKind(&kind), S_OK);
    EXPECT_EQ(kind, 2) << "an edge";
    kv::ComPtr<IJogData> offset = DefinitionOf<IJogData>(part.FeatureNamed(L"Jog").Get());
    // `entity` still holds the vertex from the flange, so that reference is released before the
    // pointer is filled again.
    ASSERT_EQ(offset->GetOffsetReference(entity.ReleaseAndGetAddressOf(), &kind), S_OK);
    EXPECT_TRUE(entity);
    EXPECT_EQ(kind, 3) << "a face";

    // Flags go in as VARIANT_TRUE, which is -1, but getters may answer true as 1. The values read
    // back are therefore compared with zero and not with -1.
    ASSERT_EQ(second->put_SecondCondition(-1), S_OK);
    ASSERT_EQ(second->put_ReliefRatioOn(-1), S_OK);
    kv::ComPtr<IFeature> edgeFeature = part.FeatureNamed(L"Edge");
    VARIANT_BOOL done = 0;
    ASSERT_EQ(edgeFeature->ModifyDefinition(second.Get(), part.document.Get(), nullptr, &done), S_OK);
    EXPECT_EQ(done, 1);
    kv::ComPtr<IEdgeFlangeData> reread = DefinitionOf<IEdgeFlangeData>(edgeFeature.Get());
    VARIANT_BOOL flag = 0;
    reread->get_SecondCondition(&flag);
    EXPECT_NE(flag, 0);
    // Reset between the two reads, so that a getter that writes nothing cannot pass on the answer
    // of the one before.
    flag = 0;
    reread->get_ReliefRatioOn(&flag);
    EXPECT_NE(flag, 0);

    // The bend is a sub-feature of the edge flange and is reached through it. It has a definition
    // of its own, which it takes back like any other feature.
    kv::ComPtr<IFeature> sub;
    edgeFeature->GetFirstSubFeature(sub.GetAddressOf());
    ASSERT_TRUE(sub);
    kv::ComPtr<IOneBendData> one = DefinitionOf<IOneBendData>(sub.Get());
    ASSERT_TRUE(one);
    // The preset is true, so the 0 expected next must come from the getter.
    flag = -1;
    one->get_UseReliefRatio(&flag);
    EXPECT_EQ(flag, 0);
    ASSERT_EQ(one->put_UseReliefRatio(-1), S_OK);
    ASSERT_EQ(sub->ModifyDefinition(one.Get(), part.document.Get(), nullptr, &done), S_OK);
    // Reads a new snapshot, since `one` would answer the flag it was given even if the feature had
    // dropped it.
    DefinitionOf<IOneBendData>(sub.Get())->get_UseReliefRatio(&flag);
    EXPECT_NE(flag, 0);
}

TEST(ModifyDefinition, ListGettersAnswerTheRoundedEdgeAndANewRadiusRebuildsIt) {
    constexpr double kRadius = 0.002;
    DocumentData data = Block();
    PartBuilder extra;
    // This builder only makes the fillet's data, which is then added behind the block's features
    // so that the edge exists when the fillet is built. The point given is the middle of an
    // upright corner edge.
    FeatureData round = extra.Fillet(L"Round", {EdgeAt(kLength, kWidth, kDepth / 2)}, kRadius);
    data.features.push_back(round);
    Part part(data);
    // Rounding a square corner takes away the square of the radius less a quarter circle, along
    // the height of the edge. That is (1 - 0.7854) * r * r * 0.01: about 8.58e-9 for 2 mm and
    // 3.43e-8 for 4 mm, both far above the tolerance.
    auto corner = [](double radius) { return (1 - M_PI / 4) * radius * radius * kDepth; };
    ASSERT_NEAR(part.Volume(), BlockVolume(kDepth) - corner(kRadius), 1e-12);

    kv::ComPtr<IFeature> feature = part.FeatureNamed(L"Round");
    kv::ComPtr<IFilletData> fillet = DefinitionOf<IFilletData>(feature.Get());
    ASSERT_TRUE(fillet);
    // The rounded edge is gone from the finished part: access shows the part as the fillet found it.
    VARIANT_BOOL granted = -1;
    // Every entity read until ReleaseSelectionAccess belongs to this rolled-back state.
    ASSERT_EQ(fillet->AccessSelections(part.document.Get(), nullptr, &granted), S_OK);
    VARIANT_BOOL rolledBack = -1;
    ASSERT_EQ(feature->IsRolledBack(&rolledBack), S_OK);
    EXPECT_EQ(rolledBack, 1);
    LONG count = -1;
    ASSERT_EQ(fillet->GetEdgeCount(&count), S_OK);
    ASSERT_EQ(count, 1);
    VARIANT edges;
    // GetEdges fills the variant and VariantClear later frees it, so it must be a valid empty
    // variant from the start.
    VariantInit(&edges);
    ASSERT_EQ(fillet->GetEdges(&edges), S_OK);
    ASSERT_EQ(edges.vt, VT_ARRAY | VT_DISPATCH);
    LONG index = 0;
    IDispatch* edge = nullptr;
    // SafeArrayGetElement adds a reference for an interface it copies out, so `edge` is released
    // apart from the array.
    SafeArrayGetElement(edges.parray, &index, &edge);
    ASSERT_TRUE(edge);
    LONG type = -1;
    kv::ComPtr<IEntity> entity;
    ASSERT_EQ(edge->QueryInterface(IID_IEntity, reinterpret_cast<void**>(entity.ReleaseAndGetAddressOf())),
              S_OK);
    entity->GetSelectionType(&type);
    // 1 is the selection type of an edge.
    EXPECT_EQ(type, 1);
    // Named again by the setter, the edge reads back as the same object.
    ASSERT_EQ(fillet->SetEdges(edges), S_OK);
    IDispatch* item = nullptr;
    LONG kind = -1;
    ASSERT_EQ(fillet->GetItem(0, &item, &kind), S_OK);
    // Has to be checked before the release of access, while the edge is still part of the model.
    EXPECT_EQ(item, edge);
    EXPECT_EQ(kind, 1);
    item->Release();
    edge->Release();
    // Frees the array together with the references it holds to its elements.
    VariantClear(&edges);
    VARIANT foreign;
    VariantInit(&foreign);
    foreign.vt = VT_DISPATCH;
    // The variant borrows the pointer without taking a reference. It must not be cleared, because
    // VariantClear would then give up a reference that belongs to `fillet`.
    foreign.pdispVal = fillet.Get();
    EXPECT_EQ(fillet->SetEdges(foreign), E_INVALIDARG);
    ASSERT_EQ(fillet->ReleaseSelectionAccess(), S_OK);
    ASSERT_EQ(feature->IsRolledBack(&rolledBack), S_OK);
    // Access has ended, so the part is whole again before the new radius is applied.
    EXPECT_EQ(rolledBack, 0);

    ASSERT_EQ(fillet->put_DefaultRadius(0.004), S_OK);
    VARIANT_BOOL done = -1;
    ASSERT_EQ(feature->ModifyDefinition(fillet.Get(), part.document.Get(), nullptr, &done), S_OK);
    EXPECT_EQ(done, 1);
    // The volume follows from the new radius alone: the old rounding must be replaced, not cut a
    // second time.
    EXPECT_NEAR(part.Volume(), BlockVolume(kDepth) - corner(0.004), 1e-12);
}

TEST(ModifyDefinition, VariableFilletPointsAnswerParameterRadiusAndEntity) {
    DocumentData data = Block();
    FeatureData round;
    round.typeName = L"VarFillet";
    round.name = L"Varying";
    round.references[L"Edges"] = {EdgeAt(kLength, kWidth, kDepth / 2)};
    // The order here fixes the index of each point: the upper end of the edge is 0 and the lower
    // end is 1.
    round.references[L"Points"] = {VertexAt(kLength, kWidth, kDepth), VertexAt(kLength, kWidth, 0)};
    // Only the point at index 1 gets values of its own, so the point at index 0 has to fall back
    // to the defaults.
    round.values[L"PointParameter[1]"] = 0.25;
    round.values[L"MiddleRadius[1]"] = 0.003;
    data.features.push_back(round);
    Part part(data);
    kv::ComPtr<IVariableFilletData> fillet =
        DefinitionOf<IVariableFilletData>(part.FeatureNamed(L"Varying").Get());
    ASSERT_TRUE(fillet);
    VARIANT_BOOL granted = 0;
    // The points lie on the edge that the fillet rounds, so they are read with the part rolled
    // back to before it.
    ASSERT_EQ(fillet->AccessSelections(part.document.Get(), nullptr, &granted), S_OK);
    LONG count = -1;
    ASSERT_EQ(fillet->GetPointCount(&count), S_OK);
    ASSERT_EQ(count, 2);
    // Unset entries answer the defaults: the middle of the edge and the schema's radius.
    const struct {
        LONG index;
        double parameter, radius;
    } cases[] = {{0, 0.5, 0.001}, {1, 0.25, 0.003}};
    for (const auto& c : cases) {
        double parameter = -1, radius = -1;
        // Declared anew in each round, so an entity missing for the second point cannot be hidden
        // by the one from the first.
        IDispatch* entity = nullptr;
        ASSERT_EQ(fillet->GetPoint(c.index, &parameter, &radius, &entity), S_OK);
        EXPECT_DOUBLE_EQ(parameter, c.parameter);
        EXPECT_DOUBLE_EQ(radius, c.radius);
        kv::ComPtr<IEntity> vertex;
        ASSERT_TRUE(entity);
        entity->QueryInterface(IID_IEntity, reinterpret_cast<void**>(vertex.ReleaseAndGetAddressOf()));
        LONG type = -1;
        vertex->GetSelectionType(&type);
        // 3 is the selection type of a vertex.
        EXPECT_EQ(type, 3);
        entity->Release();
    }
    double parameter = -1, radius = -1;
    IDispatch* entity = nullptr;
    // With two points the valid indices are 0 and 1, so 2 and -1 are the nearest ones outside.
    // Like a null output pointer, they must leave every other output as it was.
    EXPECT_EQ(fillet->GetPoint(2, &parameter, &radius, &entity), E_INVALIDARG);
    EXPECT_EQ(fillet->GetPoint(-1, &parameter, &radius, &entity), E_INVALIDARG);
    EXPECT_EQ(fillet->GetPoint(0, nullptr, &radius, &entity), E_POINTER);
    EXPECT_EQ(parameter, -1);
    EXPECT_EQ(radius, -1);
    EXPECT_FALSE(entity);
    // Matches the access above, so the part does not stay rolled back.
    fillet->ReleaseSelectionAccess();
}

TEST(ModifyDefinition, AConfigurationsOwnValueStaysItsOwn) {
    DocumentData data = Block();
    data.configurations.push_back({L"Long", L"", L"", L"", L"", {}, ""});
    // Set before the document is created, so the first build already uses the values of this
    // configuration.
    data.activeConfiguration = L"Long";
    // The configuration's value is kept beside the common one and does not replace it: "Depth[0]"
    // stays 0.01 in `values` and is 0.02 for "Long".
    for (FeatureData& feature : data.features)
        if (feature.name == L"Base")
            feature.configurationValues[L"Long"][L"Depth[0]"] = 0.02;
    Part part(data);
    EXPECT_NEAR(part.Volume(), BlockVolume(0.02), 1e-12);
    kv::ComPtr<IFeature> base = part.FeatureNamed(L"Base");
    kv::ComPtr<IExtrudeData> extrude = DefinitionOf<IExtrudeData>(base.Get());
    double depth = -1.0;
    // The definition answers the value in force in the active configuration, not the common one.
    ASSERT_EQ(extrude->get_Depth(1, &depth), S_OK);
    EXPECT_DOUBLE_EQ(depth, 0.02);
    ASSERT_EQ(extrude->put_Depth(1, 0.025), S_OK);
    VARIANT_BOOL done = -1;
    ASSERT_EQ(base->ModifyDefinition(extrude.Get(), part.document.Get(), nullptr, &done), S_OK);
    EXPECT_EQ(done, 1);
    FeatureData written = dynamic_cast<Feature*>(base.Get())->Data();
    // The write goes back to where the value came from. Had it landed in the common values, every
    // configuration without a depth of its own would have changed too.
    EXPECT_EQ(std::get<double>(written.configurationValues.at(L"Long").at(L"Depth[0]")), 0.025);
    EXPECT_EQ(std::get<double>(written.values.at(L"Depth[0]")), kDepth);
    EXPECT_NEAR(part.Volume(), BlockVolume(0.025), 1e-12);
}

TEST(ModifyDefinition, WrittenDefinitionsReadBackThroughTheDocumentFile) {
    Part part(Block());
    kv::ComPtr<IFeature> base = part.FeatureNamed(L"Base");
    kv::ComPtr<IExtrudeData> extrude = DefinitionOf<IExtrudeData>(base.Get());
    ASSERT_EQ(extrude->put_Depth(1, 0.012), S_OK);
    // The draft belongs to the second direction and the depth to the first, so the volume checked
    // at the end is still that of a block with straight sides.
    ASSERT_EQ(extrude->put_DraftAngle(0, 0.1), S_OK);
    VARIANT_BOOL done = -1;
    ASSERT_EQ(base->ModifyDefinition(extrude.Get(), part.document.Get(), nullptr, &done), S_OK);
    // Stops here if the part was not rebuilt, since the file would then hold the old depth and the
    // reads below would mislead.
    ASSERT_EQ(done, 1);

    const char* tmp = std::getenv("TMPDIR");
    std::filesystem::path path = std::filesystem::path(tmp ? tmp : "/tmp") / "definitions.kvlprt";
    FileError error;
    ASSERT_TRUE(WriteDocumentFile(path.wstring(), part.model->Data(), &error));
    DocumentData read;
    ASSERT_TRUE(ReadDocumentFile(path.wstring(), DocumentKind::Part, &read, &error));
    // A second document made only from what the file gave back, so nothing can be answered from
    // the first one's memory.
    Part reopened(read);
    kv::ComPtr<IExtrudeData> again = DefinitionOf<IExtrudeData>(reopened.FeatureNamed(L"Base").Get());
    double depth = -1.0;
    double draft = -1.0;
    ASSERT_EQ(again->get_Depth(1, &depth), S_OK);
    ASSERT_EQ(again->get_DraftAngle(0, &draft), S_OK);
    EXPECT_DOUBLE_EQ(depth, 0.012);
    EXPECT_DOUBLE_EQ(draft, 0.1);
    // The reopened part is built from the stored values, which gives 9.6e-6 - 1.414e-7, about
    // 9.459e-6.
    EXPECT_NEAR(reopened.Volume(), BlockVolume(0.012), 1e-12);
    // The pocket was never modified; its diameter of 6 mm must come through the file just as well.
    kv::ComPtr<ISimpleHoleData> hole = DefinitionOf<ISimpleHoleData>(reopened.FeatureNamed(L"Pocket").Get());
    double diameter = -1.0;
    ASSERT_EQ(hole->get_Diameter(&diameter), S_OK);
    EXPECT_DOUBLE_EQ(diameter, 2 * kHoleRadius);
}

TEST(ModifyDefinition, AFilletsExtensionFlagAnswersForItsOwnDocumentOnly) {
    DocumentData data = Block();
    PartBuilder extra;
    data.features.push_back(extra.Fillet(L"Round", {EdgeAt(kLength, kWidth, kDepth / 2)}, 0.002));
    Part part(data);
    // Made from the same block, so only its identity tells it apart from the fillet's own
    // document.
    Part other(Block());
    kv::ComPtr<IFilletData2> fillet = DefinitionOf<IFilletData2>(part.FeatureNamed(L"Round").Get());
    ASSERT_TRUE(fillet);
    kv::ComPtr<IDocExtension> own;
    kv::ComPtr<IDocExtension> foreign;
    part.document->GetExtension(own.GetAddressOf());
    other.document->GetExtension(foreign.GetAddressOf());
    VARIANT_BOOL flag = -1;
    ASSERT_EQ(fillet->GetExtensionFlag(own.Get(), &flag), S_OK);
    EXPECT_EQ(flag, 1);
    ASSERT_EQ(fillet->GetExtensionFlag(part.document.Get(), &flag), S_OK);
    EXPECT_EQ(flag, 1) << "the document answers for its extension";
    // `flag` still holds 1 from the call before, so the 0 shows that it was written.
    ASSERT_EQ(fillet->GetExtensionFlag(foreign.Get(), &flag), S_OK);
    EXPECT_EQ(flag, 0);
    // No object to compare with is a valid question with the answer 0. Only a null output pointer
    // is an error.
    ASSERT_EQ(fillet->GetExtensionFlag(nullptr, &flag), S_OK);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(fillet->GetExtensionFlag(own.Get(), nullptr), E_POINTER);
}

// The applied and pattern additions: a shell's face filter, a draft's parting-line sides, and the
// kinds patterns and mirrors answer for the entity they reference.
TEST(ModifyDefinition, ShellFiltersFacesDraftsKeepSidesAndKindsFollowTheReference) {
    PartBuilder builder;
    builder.Extrude(L"Base", Sketch(SketchPlane::Front()).Rectangle(0, 0, kLength, kWidth), kDepth);
    builder.Shell(L"Shell", {FaceAt(kLength / 2, kWidth / 2, kDepth)}, 0.002);
    builder.RefAxis(L"Axis", {0, 0, 0}, {0, 0, 1});
    builder.CircularPattern(L"About Axis", {L"Shell"}, AxisRef(L"Axis"), 2, M_PI);
    // Same arguments as the pattern above except for the reference, an edge in place of an axis,
    // so a difference in the answered kind can come only from that.
    builder.CircularPattern(L"About Edge", {L"Shell"}, EdgeAt(0, 0, kDepth / 2), 2, M_PI);
    builder.LinearPattern(L"Along Edge", {L"Shell"}, EdgeAt(kLength / 2, 0, 0), 2, 0.05);
    builder.Mirror(L"About Face", {L"Shell"}, FaceAt(0, kWidth / 2, kDepth / 2));
    FeatureData draft;
    draft.typeName = L"Draft";
    draft.name = L"Draft";
    draft.values[L"Type"] = LONG{1};
    // Only slot 1 is set, so slot 0 must answer its default.
    draft.values[L"PartingLineDirection[1]"] = LONG{1};
    builder.Add(draft);
    // The stored kind is what the builder wrote; the reference decides.
    builder.Feature(L"About Edge").values[L"AxisType"] = LONG{0};
    Part part(builder.Document());

    kv::ComPtr<IShellData> shell = DefinitionOf<IShellData>(part.FeatureNamed(L"Shell").Get());
    LONG removed = 0;
    ASSERT_EQ(shell->GetRemovedFaceCount(&removed), S_OK);
    EXPECT_EQ(removed, 1) << "the removed face is gone from the finished part but listed";
    // The bottom face survives the shell, so it can be resolved in the finished part.
    kv::ComPtr<IDispatch> bottom = part.model->ResolveReference(FaceAt(kLength / 2, kWidth / 2, 0));
    kv::ComPtr<IDispatch> body;
    ASSERT_EQ(shell->GetFaceFilter(bottom.Get(), body.GetAddressOf()), S_OK);
    EXPECT_TRUE(body);
    // An object that is no entity at all is an error, unlike a face that has left the model, which
    // gives S_FALSE below.
    EXPECT_EQ(shell->GetFaceFilter(shell.Get(), body.ReleaseAndGetAddressOf()), E_INVALIDARG);
    // With the part rolled back to before the shell the removed face exists again and passes.
    VARIANT_BOOL granted = 0;
    ASSERT_EQ(shell->AccessSelections(part.document.Get(), nullptr, &granted), S_OK);
    // Taken while the part is rolled back, because the shell removes this face from the finished
    // part. The pointer is kept beyond the release on purpose, to have an outdated face to ask
    // about.
    kv::ComPtr<IDispatch> top = part.model->ResolveReference(FaceAt(kLength / 2, kWidth / 2, kDepth));
    ASSERT_TRUE(top);
    ASSERT_EQ(shell->ReleaseSelectionAccess(), S_OK);
    EXPECT_EQ(shell->GetFaceFilter(top.Get(), body.ReleaseAndGetAddressOf()), S_FALSE)
        << "a face of the rolled-back part is no longer in the model";
    // The pointer held a body from the earlier call, so it being empty shows that no old answer is
    // left behind.
    EXPECT_FALSE(body);

    kv::ComPtr<IDraftData> parting = DefinitionOf<IDraftData>(part.FeatureNamed(L"Draft").Get());
    short side = -1;
    ASSERT_EQ(parting->get_PartingLineDirection(0, &side), S_OK);
    EXPECT_EQ(side, 0);
    ASSERT_EQ(parting->get_PartingLineDirection(1, &side), S_OK);
    EXPECT_EQ(side, 1);

    LONG kind = -1;
    // 0 stands for the axis here and 1 for the edge below, whose stored value was set to 0 to show
    // that it is not used.
    DefinitionOf<ICircularPatternData>(part.FeatureNamed(L"About Axis").Get())->get_AxisType(&kind);
    EXPECT_EQ(kind, 0);
    DefinitionOf<ICircularPatternData>(part.FeatureNamed(L"About Edge").Get())->get_AxisType(&kind);
    EXPECT_EQ(kind, 1);
    DefinitionOf<ILinearPatternData>(part.FeatureNamed(L"Along Edge").Get())->get_DirectionType(1, &kind);
    EXPECT_EQ(kind, 1);
    // `kind` is 1 from the call before, so the 0 expected for a face must have been written by
    // this getter.
    DefinitionOf<IMirrorPatternData>(part.FeatureNamed(L"About Face").Get())->get_MirrorEntityKind(&kind);
    EXPECT_EQ(kind, 0);
    // The mirror left a 0, which is also the answer expected next, so the preset is needed for the
    // check to mean anything.
    kind = -1;
    DefinitionOf<ILinearPatternData>(part.FeatureNamed(L"Along Edge").Get())->get_DirectionType(0, &kind);
    EXPECT_EQ(kind, 0) << "no second direction: the schema's default";
}

} // namespace

TEST(ModifyDefinition, AHoleDefinitionTransfersOntoAWizardHoleOfAnotherDocument) {
    // The source: a counterbored hole (type 2) 6 mm wide, 5 mm deep, bore 10 mm × 2 mm.
    PartBuilder donor;
    donor.Extrude(L"Base", Sketch(SketchPlane::Front()).Rectangle(0, 0, kLength, kWidth), kDepth);
    donor.WizardHole(
        L"Bored", SketchPlane::Front(kDepth), {{0.01, 0.01}}, 2,
        {{L"Diameter", 0.006}, {L"Depth", 0.005}, {L"C-Bore Diameter", 0.01}, {L"C-Bore Depth", 0.002}},
        false);
    donor.Hole(L"Simple", SketchPlane::Front(kDepth), 0.03, 0.01, 0.004, 0.004);
    Part source(donor.Document());
    // The target: two plain 4 mm through holes of one feature, and a simple hole.
    PartBuilder builder;
    builder.Extrude(L"Base", Sketch(SketchPlane::Front()).Rectangle(0, 0, kLength, kWidth), kDepth);
    builder.WizardHole(L"Pair", SketchPlane::Front(kDepth), {{0.01, 0.01}, {0.03, 0.01}}, 0,
                       {{L"Diameter", 0.004}}, true);
    builder.Hole(L"Simple", SketchPlane::Front(kDepth), 0.02, 0.01, 0.004, 0.004);
    Part target(builder.Document());
    // The target loses two holes of 4 mm through 10 mm and one of 4 mm to a depth of 4 mm: 8e-6 -
    // 2.513e-7 - 5.03e-8, about 7.698e-6.
    const double block = kLength * kWidth * kDepth;
    const double simple = M_PI * 0.002 * 0.002 * 0.004;
    ASSERT_NEAR(target.Volume(), block - 2 * M_PI * 0.002 * 0.002 * kDepth - simple, 1e-11);
    kv::ComPtr<IFeature> pair = target.FeatureNamed(L"Pair");

    // Refused, nothing changed: a source that is no wizard hole, a target of another document or
    // of another type, no source.
    const struct {
        IFeature* source;
        IFeature* target;
    } refused[] = {{source.FeatureNamed(L"Simple").Get(), pair.Get()},
                   {source.FeatureNamed(L"Bored").Get(), source.FeatureNamed(L"Bored").Get()},
                   {source.FeatureNamed(L"Bored").Get(), target.FeatureNamed(L"Simple").Get()},
                   {nullptr, pair.Get()}};
    // Taken once for all refusals, so each round also checks that the ones before it left no
    // trace.
    const FeatureData before = dynamic_cast<Feature*>(pair.Get())->Data();
    for (const auto& c : refused) {
        LONG result = -1;
        // Refusals are reported through `result` and not through the HRESULT, which is S_OK even
        // for a null source. That differs from ModifyDefinition, which answers E_INVALIDARG.
        EXPECT_EQ(target.document->TransferHoleDefinition(c.source, c.target, 0, &result), S_OK);
        EXPECT_EQ(result, 0);
        EXPECT_EQ(dynamic_cast<Feature*>(pair.Get())->Data().values, before.values);
    }

    LONG result = -1;
    ASSERT_EQ(
        target.document->TransferHoleDefinition(source.FeatureNamed(L"Bored").Get(), pair.Get(), 0, &result),
        S_OK);
    EXPECT_EQ(result, 1);
    kv::ComPtr<IWizardHoleData> hole = DefinitionOf<IWizardHoleData>(pair.Get());
    ASSERT_TRUE(hole);
    LONG type = -1, end = -1;
    hole->get_HoleType(&type);
    hole->get_EndCondition(&end);
    EXPECT_EQ(type, 2);
    // The pair was made through, so 0 shows that the end condition was transferred along with the
    // hole type.
    EXPECT_EQ(end, 0);
    // Both placements kept, each now a bored blind hole.
    const double bored = M_PI * (0.003 * 0.003 * 0.005 + (0.005 * 0.005 - 0.003 * 0.003) * 0.002);
    // One bored hole takes pi * (4.5e-8 + 3.2e-8), about 2.419e-7; the second term is only the
    // ring around the 6 mm hole, whose core is already counted. The volumes can simply be
    // subtracted because no holes overlap: along the length the bores end at 15 mm and begin at 25
    // mm, with the simple hole between 18 and 22 mm.
    EXPECT_NEAR(target.Volume(), block - 2 * bored - simple, 1e-9);
}

TEST(ModifyDefinition, AThroughHoleOfType28BuiltWithItsDiameterOnlyIsRewrittenUnchanged) {
    PartBuilder builder;
    builder.Extrude(L"Base", Sketch(SketchPlane::Front()).Rectangle(0, 0, kLength, kWidth), kDepth);
    // Only the through diameter is given. The other parameters of the type stay unset, which makes
    // them read 0.
    builder.WizardHole(L"Through", SketchPlane::Front(kDepth), {{0.02, 0.01}}, 28,
                       {{L"Thru Hole Dia.", 0.004}}, true);
    Part part(builder.Document());
    const double volume = kLength * kWidth * kDepth - M_PI * 0.002 * 0.002 * kDepth;
    ASSERT_NEAR(part.Volume(), volume, 1e-11);
    kv::ComPtr<IFeature> through = part.FeatureNamed(L"Through");
    kv::ComPtr<IWizardHoleData2> hole = DefinitionOf<IWizardHoleData2>(through.Get());
    ASSERT_TRUE(hole);
    // Every parameter of the type as it reads (the countersinks never set read 0) goes back.
    for (const std::wstring& name : kv::host::features::HoleParameterNames(28)) {
        BSTR text = SysAllocString(name.c_str());
        double value = -1;
        LONG status = -1;
        ASSERT_EQ(hole->GetDimension(text, &value, &status), S_OK);
        // Every name listed for the type must be known to the definition as well, so the list and
        // GetDimension have to agree.
        EXPECT_EQ(status, 0);
        // A zero diameter is normally refused, but is accepted here because it is what the
        // parameter already reads. Without that rule a client could not copy all parameters back
        // one by one.
        EXPECT_EQ(hole->SetDimension(text, value), S_OK) << kv::ToUtf8(name) << " " << value;
        SysFreeString(text);
    }
    VARIANT_BOOL done = -1;
    ASSERT_EQ(through->ModifyDefinition(hole.Get(), part.document.Get(), nullptr, &done), S_OK);
    EXPECT_EQ(done, 1);
    // The zeros written back must not turn into cuts, nor make the rebuild fail: the part keeps
    // 8e-6 - 1.257e-7, about 7.874e-6.
    EXPECT_NEAR(part.Volume(), volume, 1e-11);
}
