// The definition object of every kind: the members the kind lists generate, plus the few each
// kind answers by hand (two-output getters, skipped instances, hole dimensions, bend allowance).
#include "host/model/features/Definitions.h"

#include "host/api/IBody.h"
#include "host/api/IDocExtension.h"
#include "host/api/IFace.h"
#include "host/api/IModelDoc.h"
#include "host/model/VariantArrays.h"
#include "host/model/features/Definition.h"
#include "host/model/features/EntityReferences.h"
#include "host/model/features/FeatureKinds.h"
#include "host/model/features/HoleParameters.h"
#include "platform/com/ComPtr.h"

#include <cmath>

namespace kv::host::features {

namespace {

/// Where a definition keeps its bend allowance's values.
const std::wstring kAllowancePrefix = L"BendAllowance.";

/// Points closer than this (metres) name the same vertex.
constexpr double kPointTolerance = 1e-6;

/// The bend allowance of a sheet-metal definition: a view of the definition's values, which it
/// keeps alive.
class BendAllowanceObject final : public HostObject<IBendAllowance> {
public:
    // Both arguments come from the same definition object: `owner` is its counted interface and
    // `core` the part that reads and writes values. Passing a core from another definition would
    // leave `core_` without anything keeping it alive.
    BendAllowanceObject(IFeatureData* owner, DefinitionCore* core)
        : HostObject("bend allowance"), owner_(owner), core_(core) {}

    // The members generated here get and set their values by calling the Read and Write forwarders
    // below, so each value type used in the bend allowance list needs a `KV_FD_FORWARD` line.
    KV_FD_IMPLEMENT(KV_BEND_ALLOWANCE_DATA)

private:
    // The destructor is private so that the object can only live on the heap and end through its
    // own reference count, not on the stack or by an outside delete.
    ~BendAllowanceObject() override = default;

// Each forwarder adds the prefix and passes the call to the definition, so key "KFactor" is read
// and written there as "BendAllowance.KFactor". The object holds no values of its own, and two
// allowance objects of one definition see each other's writes.
#define KV_FD_FORWARD(Type)                                                                                  \
    HRESULT Read##Type(const std::wstring& key, KV_FD_TYPE_##Type* out) const {                              \
        return core_->Read##Type(kAllowancePrefix + key, out);                                               \
    }                                                                                                        \
    HRESULT Write##Type(const std::wstring& key, KV_FD_TYPE_##Type value) {                                  \
        return core_->Write##Type(kAllowancePrefix + key, value);                                            \
    }
    KV_FD_FORWARD(Long)
    KV_FD_FORWARD(Double)
    KV_FD_FORWARD(Text)
#undef KV_FD_FORWARD

    kv::ComPtr<IFeatureData> owner_;
    // Not counted: it points into the object that `owner_` holds a reference to, so it stays valid
    // exactly as long as `owner_` does.
    DefinitionCore* core_;
};

/// The names of a bend allowance's values.
const wchar_t* const kAllowanceValues[] = {L"Type", L"TableName", L"KFactor", L"Allowance", L"Deduction"};

// Reads a point kept as three separate double values, one per indexed key, unlike `NumbersOut`,
// which reads one array value.
HRESULT PointOut(const DefinitionCore& core, const wchar_t* name, double* x, double* y, double* z) {
    if (!x || !y || !z)
        return E_POINTER;
    // The coordinates are collected here first, so a failure on the second or third one leaves the
    // caller's x, y and z untouched.
    double point[3];
    for (LONG i = 0; i < 3; ++i) {
        HRESULT hr = core.ReadDouble(IndexKey(name, i), &point[i]);
        if (FAILED(hr))
            return hr;
    }
    *x = point[0];
    *y = point[1];
    *z = point[2];
    return S_OK;
}

/// A point kept as a number array value; E_FAIL when it holds none.
HRESULT NumbersOut(const DefinitionCore& core, const wchar_t* name, double* x, double* y, double* z) {
    if (!x || !y || !z)
        return E_POINTER;
    std::vector<double> point = core.Numbers(name);
    // Exactly three numbers make a point. A value that was never set gives a different size and
    // ends here, before any output is written.
    if (point.size() != 3)
        return E_FAIL;
    *x = point[0];
    *y = point[1];
    *z = point[2];
    return S_OK;
}

// Stores a point in the form `NumbersOut` reads back. One infinite or NaN coordinate refuses the
// whole point, and the value stored before stays.
HRESULT SetPoint(DefinitionCore& core, const wchar_t* name, double x, double y, double z) {
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z))
        return E_INVALIDARG;
    core.SetNumbers(name, {x, y, z});
    return S_OK;
}

/// A kind value that answers the kind of the entity its reference names ("AxisType" of "Axis",
/// "DirectionType[1]" of "Direction[1]"); the stored value when the reference names none the
/// kind has a code for.
struct ReferencedKind {
    const wchar_t* value;
    const wchar_t* reference;
    // Turns the selection type of an entity into the kind's own code. A negative result means
    // there is no code for it and sends the caller back to the stored value.
    LONG (*code)(LONG selectionType);
};

// Called from the `ReadLong` of several kinds with the definition itself as `core`. The parameter
// type matters: `core.ReadLong` at the end reaches the plain read of `DefinitionCore`, not the
// kind's `ReadLong` that called here, which would recurse without end.
HRESULT ReadKindValue(const DefinitionCore& core, const std::wstring& key, LONG* out,
                      const ReferencedKind& kind) {
    const std::wstring name = kind.value;
    if (key.compare(0, name.size(), name) == 0) {
        // What follows the value's name is carried over to the reference's name. For
        // "DirectionType[1]" the prefix "DirectionType" is cut off, "[1]" remains, and the
        // reference looked up is "Direction[1]".
        std::vector<EntityRef> refs = core.ReferencesOf(kind.reference + key.substr(name.size()));
        // Only the first entity of the reference decides the code. An empty reference is given -1,
        // so it takes the same way to the stored value as an entity without a code.
        const LONG code = refs.empty() ? -1 : kind.code(refs.front().kind);
        if (code >= 0) {
            if (!out)
                return E_POINTER;
            *out = code;
            return S_OK;
        }
    }
    return core.ReadLong(key, out);
}

/// The number of entities list `key` holds, found in the finished part or not (the entities a
/// feature consumes are gone from it).
HRESULT ListedCount(const DefinitionCore& core, const std::wstring& key, LONG* count) {
    if (!count)
        return E_POINTER;
    *count = LONG(core.ReferencesOf(key).size());
    return S_OK;
}

/// What every kind not listed below answers besides its generated members.
template <class I> class Extras : public DefinitionObject<I> {
public:
    using DefinitionObject<I>::DefinitionObject;
};

/// The bend allowance of the sheet-metal kinds.
template <class I> class WithBendAllowance : public DefinitionObject<I> {
public:
    using DefinitionObject<I>::DefinitionObject;
    // Each call makes a new view, whose first reference goes to the caller. `this` is passed twice
    // because it converts to two different bases, the counted interface and the core.
    HRESULT get_CustomBendAllowance(IBendAllowance** allowance) override {
        return Guarded([&]() -> HRESULT {
            if (!allowance)
                return E_POINTER;
            *allowance = new BendAllowanceObject(this, this);
            return S_OK;
        });
    }
    // Copies values out of the given object rather than keeping it, so later changes to that
    // object don't reach this definition unless it is a view of this same definition.
    HRESULT put_CustomBendAllowance(IBendAllowance* allowance) override {
        return Guarded([&]() -> HRESULT {
            // The base class depends on `I`, so its members have to be named through `this->`;
            // without it the compiler would not look for `Log` or `Store` there.
            if (!allowance)
                return this->Log("put_CustomBendAllowance", E_INVALIDARG);
            // Late-bound reads take any implementation's values, ours or a caller's.
            std::map<std::wstring, FeatureValue> copied;
            LONG type = 0;
            double number = 0;
            BSTR text = nullptr;
            if (FAILED(allowance->get_Type(&type)) || FAILED(allowance->get_TableName(&text)))
                return this->Log("put_CustomBendAllowance", E_INVALIDARG);
            // The stored alternative follows the static type: a LONG for the type, text for the
            // table name and doubles below. Reads that expect one alternative would not find
            // another.
            copied[L"Type"] = type;
            copied[L"TableName"] = InText(text);
            SysFreeString(text);
            const std::pair<const wchar_t*, HRESULT (IBendAllowance::*)(double*)> numbers[] = {
                {L"KFactor", &IBendAllowance::get_KFactor},
                {L"Allowance", &IBendAllowance::get_Allowance},
                {L"Deduction", &IBendAllowance::get_Deduction}};
            // The three number getters share one signature, so a table of member pointers serves
            // them all. One failing getter ends the call while the definition is still unchanged.
            for (const auto& [name, getter] : numbers) {
                if (FAILED((allowance->*getter)(&number)))
                    return this->Log("put_CustomBendAllowance", E_INVALIDARG);
                copied[name] = number;
            }
            // Storing starts only after all five values have been read. That keeps a failed call
            // from leaving a mix of old and new values, and it makes handing a definition its own
            // allowance view harmless.
            for (const wchar_t* name : kAllowanceValues)
                this->Store(kAllowancePrefix + name, copied[name]);
            return this->Log("put_CustomBendAllowance", S_OK);
        });
    }
};

template <> class Extras<ISheetMetalData> : public WithBendAllowance<ISheetMetalData> {
public:
    using WithBendAllowance::WithBendAllowance;
};
template <> class Extras<IMiterFlangeData> : public WithBendAllowance<IMiterFlangeData> {
public:
    using WithBendAllowance::WithBendAllowance;
};
/// A base flange's ReferenceKind(d) and GetReference(d) answer the end-reference code of the
/// entity Reference(d) names, not its selection type.
template <> class Extras<IBaseFlangeData> : public DefinitionObject<IBaseFlangeData> {
public:
    using DefinitionObject::DefinitionObject;
    // Hides the base's `ReadLong` instead of overriding it. The members generated in the final
    // class find this one first by name lookup, while code that holds a `DefinitionCore` reference
    // still gets the plain read.
    HRESULT ReadLong(const std::wstring& key, LONG* out) const {
        return ReadKindValue(*this, key, out, {L"ReferenceKind", L"Reference", EndReferenceKind});
    }
    // This one is a true override, so the entity reads in the base classes use it too. `rfind`
    // with position 0 is a prefix test: "Reference" with any suffix is translated, other keys keep
    // the selection type.
    LONG EntityKindOf(const std::wstring& key, LONG selectionType) const override {
        return key.rfind(L"Reference", 0) == 0 ? EndReferenceKind(selectionType) : selectionType;
    }
};

template <> class Extras<IEdgeFlangeData> : public WithBendAllowance<IEdgeFlangeData> {
public:
    using WithBendAllowance::WithBendAllowance;
    /// The two end references answer their end-reference code, not the entity's selection type.
    LONG EntityKindOf(const std::wstring& key, LONG selectionType) const override {
        return key.rfind(L"Reference", 0) == 0 ? EndReferenceKind(selectionType) : selectionType;
    }
    HRESULT GetSecondReferenceKind(LONG* kind) override {
        return Guarded([&]() -> HRESULT {
            if (!kind)
                return E_POINTER;
            // The read hands out the entity together with its code. Only the code is wanted here,
            // so the entity's reference is given back at once, before the result is examined,
            // which covers the failure path as well.
            IDispatch* entity = nullptr;
            LONG code = -1;
            const HRESULT hr = ReadEntity(DirectionKey(L"Reference", 0), &entity, &code);
            if (entity)
                entity->Release();
            // `*kind` is written only after a successful read, so a caller never receives the
            // initial -1 from a failed one.
            if (FAILED(hr))
                return hr;
            *kind = code;
            return S_OK;
        });
    }
};
template <> class Extras<IHemData> : public WithBendAllowance<IHemData> {
public:
    using WithBendAllowance::WithBendAllowance;
};
template <> class Extras<IBendsData> : public WithBendAllowance<IBendsData> {
public:
    using WithBendAllowance::WithBendAllowance;
};
template <> class Extras<IOneBendData> : public WithBendAllowance<IOneBendData> {
public:
    using WithBendAllowance::WithBendAllowance;
};

template <> class Extras<IJogData> : public WithBendAllowance<IJogData> {
public:
    using WithBendAllowance::WithBendAllowance;
    /// The offset reference answers its end-reference code, not the entity's selection type.
    LONG EntityKindOf(const std::wstring& key, LONG selectionType) const override {
        // An exact match, not a prefix test as in the flange kinds, because a jog translates the
        // code of this one reference only.
        return key == L"OffsetReference" ? EndReferenceKind(selectionType) : selectionType;
    }
    HRESULT GetSidePoint(double* x, double* y, double* z) override {
        // The point is read from three indexed doubles, and `PointOut` makes the null checks for
        // the three outputs.
        return Guarded([&] { return PointOut(*this, L"SidePoint", x, y, z); });
    }
};

template <> class Extras<ISketchedBendData> : public WithBendAllowance<ISketchedBendData> {
public:
    using WithBendAllowance::WithBendAllowance;
    HRESULT GetFixedPoint(double* x, double* y, double* z) override {
        return Guarded([&] { return PointOut(*this, L"FixedPoint", x, y, z); });
    }
};

template <> class Extras<IExtrudeData> : public DefinitionObject<IExtrudeData> {
public:
    using DefinitionObject::DefinitionObject;
    /// The end references answer their end-reference code, not the entity's selection type.
    LONG EntityKindOf(const std::wstring& key, LONG selectionType) const override {
        return key.rfind(L"EndReference", 0) == 0 ? EndReferenceKind(selectionType) : selectionType;
    }
    // Answers both references in one call. The two entity outputs are required; the kinds and the
    // count may be null and are then skipped.
    HRESULT GetReferencePair(IDispatch** first, LONG* firstKind, IDispatch** second, LONG* secondKind,
                             LONG* count) override {
        return Guarded([&]() -> HRESULT {
            if (!first || !second)
                return E_POINTER;
            LONG found = 0;
            HRESULT hr = ReadEntityCount(L"ReferencePair", &found);
            if (FAILED(hr))
                return hr;
            // Starting values for slots that stay unfilled. With one reference found, the second
            // entity is null and its kind -1, and the call still succeeds.
            IDispatch* entities[2] = {nullptr, nullptr};
            LONG kinds[2] = {-1, -1};
            for (LONG i = 0; i < 2 && i < found; ++i)
                ReadEntityAt(L"ReferencePair", i, &entities[i], &kinds[i]);
            *first = entities[0];
            *second = entities[1];
            if (firstKind)
                *firstKind = kinds[0];
            if (secondKind)
                *secondKind = kinds[1];
            // The count is the number found, not the number handed out: if the list held three,
            // this would answer 3 although only the first two fit the outputs.
            if (count)
                *count = found;
            return S_OK;
        });
    }
};

template <> class Extras<ILoftData> : public DefinitionObject<ILoftData> {
public:
    using DefinitionObject::DefinitionObject;
    HRESULT GetGuideTypes(VARIANT* types) override {
        // Answers one kind for each guide curve, from the entity list under "GuideCurves"; sweeps
        // use the same key.
        return Guarded([&] { return ReadEntityKinds(L"GuideCurves", types); });
    }
};

template <> class Extras<ISweepData> : public DefinitionObject<ISweepData> {
public:
    using DefinitionObject::DefinitionObject;
    HRESULT GetGuideTypes(VARIANT* types) override {
        return Guarded([&] { return ReadEntityKinds(L"GuideCurves", types); });
    }
};

template <> class Extras<IWizardHoleData2> : public DefinitionObject<IWizardHoleData2> {
public:
    using DefinitionObject::DefinitionObject;
    // A name the hole type doesn't know is an answer, not an error: the call succeeds with status
    // 1 and leaves `*value` as it was. Status 0 means the name is known and the value is filled
    // in.
    HRESULT GetDimension(BSTR name, double* value, LONG* status) override {
        return Guarded([&]() -> HRESULT {
            if (!value || !status)
                return E_POINTER;
            std::wstring parameter = InText(name);
            if (!HasParameter(parameter)) {
                *status = 1;
                return S_OK;
            }
            // A known parameter may have no stored number yet. It then reads 0, and `SetDimension`
            // uses the same default when it decides whether a value is unchanged.
            const FeatureValue* stored = Stored(DimensionKey(parameter));
            const double* number = stored ? std::get_if<double>(stored) : nullptr;
            *value = number ? *number : 0.0;
            *status = 0;
            return S_OK;
        });
    }
    HRESULT SetDimension(BSTR name, double value) override {
        return Guarded([&]() -> HRESULT {
            std::wstring parameter = InText(name);
            // A value the hole already answers is always taken back: a parameter the hole never
            // set reads 0, which rewriting the hole unchanged writes again.
            const FeatureValue* stored = Stored(DimensionKey(parameter));
            const double* number = stored ? std::get_if<double>(stored) : nullptr;
            // Example: a diameter that was never set reads 0, so writing 0 is unchanged and
            // passes. With 0.005 stored, writing 0 is a change and the range check below refuses
            // it.
            const bool unchanged = value == (number ? *number : 0.0);
            // The name must belong to the current hole type and the number must be finite even
            // when unchanged. A changed diameter must be above 0; other changed parameters may
            // also be 0.
            bool valid = HasParameter(parameter) && std::isfinite(value) &&
                         (unchanged || (IsDiameterName(parameter) ? value > 0 : value >= 0));
            if (!valid)
                return Log("SetDimension", E_INVALIDARG, name, value);
            Store(DimensionKey(parameter), value);
            return Log("SetDimension", S_OK, name, value);
        });
    }

private:
    static std::wstring DimensionKey(const std::wstring& name) { return L"Dimension." + name; }
    // The valid names depend on the hole type at the time of the call, so the same name can be
    // accepted for one type and refused after the type changes. An unreadable type knows no names.
    bool HasParameter(const std::wstring& name) const {
        LONG type = -1;
        if (FAILED(ReadLong(L"HoleType", &type)))
            return false;
        for (const std::wstring& known : HoleParameterNames(type))
            if (known == name)
                return true;
        return false;
    }
};

template <> class Extras<IChamferData2> : public DefinitionObject<IChamferData2> {
public:
    using DefinitionObject::DefinitionObject;
    HRESULT GetRefCount(LONG list, LONG* count) override {
        // The range check comes before `kLists` is indexed: 0 is "Edges", 1 is "Faces" and 2 is
        // "Loops"; anything else is refused without a lookup.
        return Guarded(
            [&] { return list < 0 || list > 2 ? E_INVALIDARG : ReadEntityCount(kLists[list], count); });
    }
    HRESULT GetRefs(LONG list, VARIANT* entities) override {
        return Guarded(
            [&] { return list < 0 || list > 2 ? E_INVALIDARG : ReadEntities(kLists[list], entities); });
    }
    HRESULT GetRefSide(LONG list, LONG index, VARIANT_BOOL* side) override {
        return Guarded([&]() -> HRESULT {
            if (!side)
                return E_POINTER;
            LONG count = 0;
            // The conditions run from left to right, and the order matters: the list number is
            // checked before it indexes `kLists`, and `count` is read before `index` is compared
            // with it.
            if (list < 0 || list > 2 || FAILED(ReadEntityCount(kLists[list], &count)) || index < 0 ||
                index >= count)
                return E_INVALIDARG;
            // The sides are a number array kept beside the entity list, matched by position, such
            // as "EdgesSides" for "Edges". It may be shorter than the list: with three edges and
            // two stored sides, index 2 answers 0.
            std::vector<double> sides = Numbers(std::wstring(kLists[list]) + L"Sides");
            *side = std::size_t(index) < sides.size() ? VARIANT_BOOL(sides[std::size_t(index)]) : 0;
            return S_OK;
        });
    }

private:
    // The order is part of the interface, since callers pass the position as a number. The names
    // are also the stems of the side arrays, so renaming one changes two keys.
    static constexpr const wchar_t* kLists[] = {L"Edges", L"Faces", L"Loops"};
};

template <> class Extras<IScaleData> : public DefinitionObject<IScaleData> {
public:
    using DefinitionObject::DefinitionObject;
    HRESULT GetFactors(double* x, double* y, double* z, VARIANT_BOOL* uniform) override {
        return Guarded([&]() -> HRESULT {
            if (!uniform)
                return E_POINTER;
            // The flag waits in a local until the three factors have been read, so on failure none
            // of the four outputs has changed.
            VARIANT_BOOL flag = 0;
            HRESULT hr = ReadBool(L"Uniform", &flag);
            if (FAILED(hr))
                return hr;
            hr = PointOut(*this, L"Factor", x, y, z);
            if (SUCCEEDED(hr))
                *uniform = flag;
            return hr;
        });
    }
    HRESULT SetFactors(double x, double y, double z, VARIANT_BOOL uniform) override {
        return Guarded([&] {
            // These keys are written out by hand and have to match what `IndexKey` builds for
            // "Factor", because `GetFactors` reads them through `PointOut`.
            WriteDouble(L"Factor[0]", x);
            // A uniform scale takes x for all three axes and ignores y and z: factors 2, 3, 4 with
            // the flag set are stored as 2, 2, 2.
            WriteDouble(L"Factor[1]", uniform ? x : y);
            WriteDouble(L"Factor[2]", uniform ? x : z);
            return Log("SetFactors", WriteBool(L"Uniform", uniform), x, y, z, LONG(uniform));
        });
    }
};

template <> class Extras<IBreakCornerData> : public DefinitionObject<IBreakCornerData> {
public:
    using DefinitionObject::DefinitionObject;
    /// The corner edges are cut or rounded away: their count is the definition's.
    HRESULT ReadEntityCount(const std::wstring& key, LONG* count) const {
        // Applies to every list of this kind, whereas the shell makes the exception for one list
        // only. The count comes from the stored references, so it doesn't drop when the edges
        // can't be found in the part.
        return ListedCount(*this, key, count);
    }
};

template <> class Extras<IShellData> : public DefinitionObject<IShellData> {
public:
    using DefinitionObject::DefinitionObject;
    /// The removed faces are gone from the finished part: their count is the definition's.
    HRESULT ReadEntityCount(const std::wstring& key, LONG* count) const {
        // For other lists the base version is named in full, since an unqualified call would come
        // straight back to this function.
        return key == L"RemovedFaces" ? ListedCount(*this, key, count)
                                      : DefinitionCore::ReadEntityCount(key, count);
    }
    // Answers the body that owns a face, but only for a face that is still the live one at its
    // place. Null or an object that isn't a face is an argument error; a face that is no longer
    // current gives S_FALSE with a null body.
    HRESULT GetFaceFilter(IDispatch* face, IDispatch** body) override {
        return Guarded([&]() -> HRESULT {
            if (!body)
                return E_POINTER;
            kv::ComPtr<IFace2> asFace;
            if (!face ||
                FAILED(face->QueryInterface(IID_IFace2, reinterpret_cast<void**>(asFace.GetAddressOf()))) ||
                !asFace)
                return E_INVALIDARG;
            // A face of an earlier state names a place the model may have given another face.
            EntityRef ref;
            kv::ComPtr<IDispatch> live;
            // The face is turned into a stored reference and looked up again in the current model.
            // If no reference can be made, `live` stays empty and the next test treats the face as
            // outdated.
            if (Refer(face, &ref))
                live.Attach(Live(ref));
            // Both sides are compared as IDispatch pointers, so the test is for the same object,
            // not merely for an equal place.
            if (!live || live.Get() != static_cast<IDispatch*>(asFace.Get())) {
                *body = nullptr;
                // S_FALSE passes a SUCCEEDED test, so a caller has to look at the body pointer,
                // which is why it is set to null here.
                return S_FALSE;
            }
            kv::ComPtr<IBody2> owner;
            asFace->IGetBody(&owner);
            if (!owner) {
                *body = nullptr;
                return S_FALSE;
            }
            *body = owner.Detach();
            return S_OK;
        });
    }
};

template <> class Extras<IFilletData2> : public DefinitionObject<IFilletData2> {
public:
    using DefinitionObject::DefinitionObject;
    HRESULT GetItemCount(LONG* count) override {
        return Guarded([&]() -> HRESULT {
            if (!count)
                return E_POINTER;
            // The counts start at 0 and the results of the reads aren't examined, so a list that
            // can't be counted adds nothing to the total.
            LONG edges = 0;
            LONG faces = 0;
            ReadEntityCount(L"Edges", &edges);
            ReadEntityCount(L"Faces", &faces);
            *count = edges + faces;
            return S_OK;
        });
    }
    HRESULT GetItem(LONG index, IDispatch** item, LONG* kind) override {
        return Guarded([&]() -> HRESULT {
            LONG edges = 0;
            ReadEntityCount(L"Edges", &edges);
            // Edges come first and faces follow in one numbering, as in `GetItemCount`. With three
            // edges and two faces, index 2 is the last edge, index 3 is face 0 and index 4 is face
            // 1.
            return index < edges ? ReadEntityAt(L"Edges", index, item, kind)
                                 : ReadEntityAt(L"Faces", index - edges, item, kind);
        });
    }
    HRESULT GetExtensionFlag(IDispatch* extension, VARIANT_BOOL* flag) override {
        return Guarded([&]() -> HRESULT {
            if (!flag)
                return E_POINTER;
            *flag = 0;
            IModelDoc2* own = DocumentInterface();
            // No object, or no document behind the definition, is answered with flag 0 and
            // success, not with an error.
            if (!extension || !own)
                return S_OK;
            kv::ComPtr<IDocExtension> ownExtension;
            own->GetExtension(ownExtension.GetAddressOf());
            kv::ComPtr<IModelDoc2> asDocument;
            kv::ComPtr<IDocExtension> asExtension;
            // The argument may be a document or a document extension, so both interfaces are asked
            // for. The one it doesn't support leaves its pointer empty, and the comparison below
            // skips it.
            extension->QueryInterface(IID_IModelDoc2, reinterpret_cast<void**>(asDocument.GetAddressOf()));
            extension->QueryInterface(IID_IDocExtension,
                                      reinterpret_cast<void**>(asExtension.GetAddressOf()));
            if ((asDocument && asDocument.Get() == own) || (asExtension && asExtension == ownExtension))
                *flag = 1;
            return S_OK;
        });
    }
};

template <> class Extras<IVariableFilletData> : public DefinitionObject<IVariableFilletData> {
public:
    using DefinitionObject::DefinitionObject;
    HRESULT GetEdge(LONG index, IDispatch** edge) override {
        return Guarded([&] { return ReadEntityAt(L"Edges", index, edge, nullptr); });
    }
    HRESULT get_RadiusAtVertex(IDispatch* vertex, double* radius) override {
        return Guarded([&]() -> HRESULT {
            if (!radius)
                return E_POINTER;
            std::size_t at = 0;
            // Two things can be missing, the vertex in the list or a number stored at its
            // position. Both leave `value` null and end in the same error, with `*radius`
            // untouched.
            const FeatureValue* stored = FindVertex(vertex, &at) ? Stored(RadiusKey(at)) : nullptr;
            const double* value = stored ? std::get_if<double>(stored) : nullptr;
            if (!value)
                return E_INVALIDARG;
            *radius = *value;
            return S_OK;
        });
    }
    HRESULT put_RadiusAtVertex(IDispatch* vertex, double radius) override {
        return Guarded([&]() -> HRESULT {
            EntityRef ref;
            // Everything is checked before anything is stored: the radius must be finite and above
            // 0, and the object must give a reference of kind 3. A refused call therefore doesn't
            // add a vertex.
            if (!std::isfinite(radius) || radius <= 0 || !Refer(vertex, &ref) || ref.kind != 3)
                return Log("put_RadiusAtVertex", E_INVALIDARG, radius);
            std::size_t at = 0;
            // A vertex already listed only gets a new radius. A new one is appended, and its
            // position is taken before the append: with two vertices listed, it becomes position 2
            // and its radius goes under that index.
            if (!FindVertex(vertex, &at)) {
                std::vector<EntityRef> vertices = ReferencesOf(L"Vertices");
                at = vertices.size();
                vertices.push_back(ref);
                SetReferences(L"Vertices", vertices);
            }
            // Radii are tied to vertices by position alone, so anything that reorders or shortens
            // the "Vertices" list has to move the radius values with it.
            Store(RadiusKey(at), radius);
            return Log("put_RadiusAtVertex", S_OK, radius);
        });
    }

    HRESULT GetPoint(LONG index, double* parameter, double* radius, IDispatch** entity) override {
        return Guarded([&]() -> HRESULT {
            if (!parameter || !radius || !entity)
                return E_POINTER;
            LONG count = 0;
            // The index is checked against the number of entities in "Points"; the parameter and
            // radius of a point are kept under the same index in keys of their own.
            ReadEntityCount(L"Points", &count);
            if (index < 0 || index >= count)
                return E_INVALIDARG;
            // A point without a stored parameter answers 0.5. A missing radius has no such default
            // and fails the call below.
            double at = 0.5;
            if (const FeatureValue* stored = Stored(IndexKey(L"PointParameter", index)))
                if (const double* value = std::get_if<double>(stored))
                    at = *value;
            double value = 0;
            HRESULT hr = ReadDouble(IndexKey(L"MiddleRadius", index), &value);
            if (FAILED(hr))
                return hr;
            // The entity is fetched last, after the final failure return, so no early exit can
            // leave its reference unreleased. If it isn't found, the call still succeeds with a
            // null entity.
            IDispatch* found = nullptr;
            ReadEntityAt(L"Points", index, &found, nullptr);
            *parameter = at;
            *radius = value;
            *entity = found;
            return S_OK;
        });
    }

private:
    // The only place this key is built, so the getter and the setter can't disagree on its form.
    static std::wstring RadiusKey(std::size_t at) { return IndexKey(L"RadiusAtVertex", LONG(at)); }
    /// The position of `vertex` in the vertex list: the entry of its kind at its point.
    bool FindVertex(IDispatch* vertex, std::size_t* at) const {
        EntityRef ref;
        if (!Refer(vertex, &ref))
            return false;
        std::vector<EntityRef> vertices = ReferencesOf(L"Vertices");
        for (std::size_t i = 0; i < vertices.size(); ++i) {
            double distance =
                std::hypot(vertices[i].point[0] - ref.point[0], vertices[i].point[1] - ref.point[1],
                           vertices[i].point[2] - ref.point[2]);
            // The kind has to match as well as the place, and the first match wins. The tolerance
            // is inclusive and measured as a straight distance: points 0.0000005 m apart are the
            // same vertex, points 0.000002 m apart are not.
            if (vertices[i].kind == ref.kind && distance <= kPointTolerance) {
                *at = i;
                return true;
            }
        }
        return false;
    }
};

/// Skipped instances of the patterns that have them.
template <class I> class WithSkippedInstances : public DefinitionObject<I> {
public:
    using DefinitionObject<I>::DefinitionObject;
    HRESULT GetSkippedInstances(LONG* count, VARIANT* instances) override {
        return Guarded([&]() -> HRESULT {
            if (!count || !instances)
                return E_POINTER;
            std::vector<LONG> skipped;
            // The indices are stored as doubles in a number array. `SetSkippedInstances` admits
            // only whole numbers, so this conversion drops no fraction.
            for (double number : this->Numbers(L"SkippedInstances"))
                skipped.push_back(LONG(number));
            *count = LONG(skipped.size());
            // Frees whatever the caller's variant held before it is filled again. The caller must
            // therefore pass an initialized variant, since clearing one with random contents is
            // undefined.
            VariantClear(instances);
            LongsToVariant(skipped, instances);
            return S_OK;
        });
    }
    HRESULT SetSkippedInstances(VARIANT instances) override {
        return Guarded([&]() -> HRESULT {
            std::vector<double> numbers;
            // An empty or null variant means that no instance is skipped: it bypasses the
            // conversion, `numbers` stays empty and the stored list is cleared.
            bool none = instances.vt == VT_EMPTY || instances.vt == VT_NULL;
            if (!none && !VariantToDoubles(instances, &numbers))
                return this->Log("SetSkippedInstances", E_INVALIDARG);
            for (double number : numbers)
                if (!(number >= 0) || number != std::floor(number))
                    return this->Log("SetSkippedInstances", E_INVALIDARG);
            this->SetNumbers(L"SkippedInstances", numbers);
            return this->Log("SetSkippedInstances", S_OK, LONG(numbers.size()));
        });
    }
};

template <> class Extras<ICircularPatternData> : public WithSkippedInstances<ICircularPatternData> {
public:
    using WithSkippedInstances::WithSkippedInstances;
    HRESULT ReadLong(const std::wstring& key, LONG* out) const {
        // The axis code follows the entity now referenced as "Axis", so replacing the axis also
        // changes the type read here without a write to "AxisType".
        return ReadKindValue(*this, key, out, {L"AxisType", L"Axis", AxisKind});
    }
};
template <> class Extras<ILinearPatternData> : public WithSkippedInstances<ILinearPatternData> {
public:
    using WithSkippedInstances::WithSkippedInstances;
    HRESULT ReadLong(const std::wstring& key, LONG* out) const {
        // Works per direction: the index in the key selects the reference, so the two directions
        // can answer different codes.
        return ReadKindValue(*this, key, out, {L"DirectionType", L"Direction", DirectionKind});
    }
};
template <> class Extras<IMirrorPatternData> : public DefinitionObject<IMirrorPatternData> {
public:
    using DefinitionObject::DefinitionObject;
    HRESULT ReadLong(const std::wstring& key, LONG* out) const {
        // Here the value and reference names are "MirrorEntityKind" and "MirrorEntity"; if the
        // mirror entity has no code, the stored kind is answered.
        return ReadKindValue(*this, key, out, {L"MirrorEntityKind", L"MirrorEntity", MirrorEntityKind});
    }
};
template <> class Extras<ICurvePatternData> : public WithSkippedInstances<ICurvePatternData> {
public:
    using WithSkippedInstances::WithSkippedInstances;
};

template <> class Extras<ISketchPatternData> : public DefinitionObject<ISketchPatternData> {
public:
    using DefinitionObject::DefinitionObject;
    HRESULT ReadLong(const std::wstring& key, LONG* out) const {
        return ReadKindValue(*this, key, out, {L"ReferenceKind", L"Reference", PointReferenceKind});
    }
    HRESULT GetReferencePoint(double* x, double* y, double* z) override {
        return Guarded([&] { return NumbersOut(*this, L"ReferencePoint", x, y, z); });
    }
    HRESULT SetReferencePoint(double x, double y, double z) override {
        return Guarded(
            [&] { return Log("SetReferencePoint", SetPoint(*this, L"ReferencePoint", x, y, z), x, y, z); });
    }
};

template <> class Extras<ITablePatternData> : public DefinitionObject<ITablePatternData> {
public:
    using DefinitionObject::DefinitionObject;
    HRESULT ReadLong(const std::wstring& key, LONG* out) const {
        return ReadKindValue(*this, key, out, {L"ReferenceKind", L"Reference", PointReferenceKind});
    }
    HRESULT GetCoordinates(LONG* count, VARIANT* coordinates) override {
        return Guarded([&]() -> HRESULT {
            if (!count || !coordinates)
                return E_POINTER;
            // Coordinates are one flat run of numbers in groups of three, and the count is of
            // numbers, not points: two points answer 6.
            std::vector<double> numbers = Numbers(L"Coordinates");
            *count = LONG(numbers.size());
            VariantClear(coordinates);
            DoublesToVariant(numbers, coordinates);
            return S_OK;
        });
    }
    HRESULT SetCoordinates(VARIANT coordinates) override {
        return Guarded([&]() -> HRESULT {
            std::vector<double> numbers;
            // The length has to be a multiple of three: 6 numbers pass as two points, 7 are
            // refused. An array of length 0 also meets this rule.
            if (!VariantToDoubles(coordinates, &numbers) || numbers.size() % 3 != 0)
                return Log("SetCoordinates", E_INVALIDARG);
            for (double number : numbers)
                if (!std::isfinite(number))
                    return Log("SetCoordinates", E_INVALIDARG);
            // Reached only when every number has passed the finite test, so a refused array leaves
            // the earlier coordinates in place.
            SetNumbers(L"Coordinates", numbers);
            return Log("SetCoordinates", S_OK, LONG(numbers.size()));
        });
    }
    HRESULT GetBasePoint(double* x, double* y, double* z) override {
        return Guarded([&] { return NumbersOut(*this, L"BasePoint", x, y, z); });
    }
    HRESULT SetBasePoint(double x, double y, double z) override {
        return Guarded([&] { return Log("SetBasePoint", SetPoint(*this, L"BasePoint", x, y, z), x, y, z); });
    }
};

template <> class Extras<IFlatPatternData> : public DefinitionObject<IFlatPatternData> {
public:
    using DefinitionObject::DefinitionObject;
    HRESULT GetCornerRelief(VARIANT_BOOL* answered, VARIANT_BOOL* value) override {
        return Guarded([&] { return Pair(L"CornerRelief", answered, value); });
    }
    HRESULT GetCornerTreatment(VARIANT_BOOL* answered, VARIANT_BOOL* value) override {
        return Guarded([&] { return Pair(L"CornerTreatment", answered, value); });
    }

private:
    // Shared by both corner getters. `*answered` is set only when the read succeeds and is
    // otherwise left alone, so the result code has to be checked before either output is used.
    HRESULT Pair(const wchar_t* name, VARIANT_BOOL* answered, VARIANT_BOOL* value) const {
        if (!answered || !value)
            return E_POINTER;
        HRESULT hr = ReadBool(name, value);
        if (SUCCEEDED(hr))
            *answered = 1;
        return hr;
    }
};

// Builds one concrete class per kind. `Extras` sits between the generated members and the common
// base, so a generated member that calls `ReadLong` or `ReadEntityCount` picks up the kind's own
// version when it has one.
#define KV_FD_CLASS(Interface, Base, BaseList, OwnList, TypeNames)                                           \
    class Interface##Object final : public Extras<Interface> {                                               \
    public:                                                                                                  \
        using Extras<Interface>::Extras;                                                                     \
        KV_FD_IMPLEMENT(BaseList)                                                                            \
        KV_FD_IMPLEMENT(OwnList)                                                                             \
                                                                                                             \
    private:                                                                                                 \
        ~Interface##Object() override = default;                                                             \
    };
// This has to stay below every `Extras` specialization. Using `Extras` for a kind here
// instantiates it, and a specialization declared after that point is ill-formed.
KV_FEATURE_KINDS(KV_FD_CLASS)
#undef KV_FD_CLASS

} // namespace

// The caller owns the returned object and must release it. Null comes back when the type name has
// no kind, or when the kind's interface name matches no class generated above.
IFeatureData* CreateDefinition(Document* document, const FeatureData& feature) {
    const KindSchema* kind = KindOf(feature.typeName);
    if (!kind)
        return nullptr;
    const std::wstring name = kind->interfaceName;
// Each list entry becomes one comparison, with the interface name turned into a wide string, such
// as L"IShellData". As the same list makes the classes, a new entry gets its class and its
// creation together.
#define KV_FD_CREATE(Interface, Base, BaseList, OwnList, TypeNames)                                          \
    if (name == L## #Interface)                                                                              \
        return new Interface##Object(document, *kind, feature);
    KV_FEATURE_KINDS(KV_FD_CREATE)
#undef KV_FD_CREATE
    return nullptr;
}

DefinitionCore* CoreOf(IFeatureData* definition) {
    // A cross-cast between two bases of the same object, so it needs run-time type information. A
    // null pointer gives null, and no reference is added: the result is valid only while the
    // caller keeps `definition` alive.
    return dynamic_cast<DefinitionCore*>(definition);
}

} // namespace kv::host::features
