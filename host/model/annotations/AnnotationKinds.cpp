// The kind objects of dimensions, tolerance frames, surface finish, datum and weld symbols, and
// their late-bound member tables.
#include "host/model/annotations/AnnotationKinds.h"

#include "host/model/Notes.h"
#include "host/model/VariantArrays.h"

namespace kv::host {

namespace {

// Values of NoteData::type that have a kind object. AnnotationTextCount, MakeAnnotationKind and
// DetachAnnotationKind each switch on them, so a new kind needs a case in all three.
constexpr LONG kDatumFeature = 2;
constexpr LONG kDatumTarget = 3;
constexpr LONG kDimension = 4;
constexpr LONG kToleranceFrame = 5;
constexpr LONG kSurfaceFinish = 7;
constexpr LONG kWeld = 8;

/// Texts of a tolerance frame: five per frame, then the two additional ones.
constexpr std::size_t kFrameTexts = 5;
// The additional texts come last: two frames make 12 texts, with the frames at indices 0-4 and 5-9
// and the additional texts at 10 and 11.
constexpr std::size_t kAdditionalTexts = 2;

/// Numbered text `number` (counted from `first`) of a record, as an out text.
HRESULT NumberedOut(const Note* record, LONG number, LONG first, LONG count, BSTR* text) {
    if (!text)
        return E_POINTER;
    if (!record || !record->Cabinet())
        return E_FAIL;
    // With `first` 1 and `count` 4, number 4 reads index 3, while 0 and 5 are refused. The size
    // test also covers a record that holds fewer texts than `count`.
    const LONG index = number - first;
    if (index < 0 || index >= count || std::size_t(index) >= record->Data().texts.size())
        return E_INVALIDARG;
    return TextOut(record->Data().texts[std::size_t(index)], text);
}

HRESULT NumberedIn(Note* record, LONG number, LONG first, LONG count, BSTR text) {
    if (!record || !record->Cabinet())
        return E_FAIL;
    // The index has to be checked before Write, because the lambda uses it without a test.
    const LONG index = number - first;
    if (index < 0 || index >= count || std::size_t(index) >= record->Data().texts.size())
        return E_INVALIDARG;
    record->Write([&](NoteData& data) { data.texts[std::size_t(index)] = InText(text); });
    return S_OK;
}

// Counts whole frames; `record` must not be null. A remainder is dropped: 12 texts give (12 - 2) /
// 5 = 2 frames, 9 give 1. Fewer than two texts are answered separately because the unsigned
// subtraction would wrap round.
LONG FrameCount(const Note* record) {
    const std::size_t held = record->Data().texts.size();
    return held < kAdditionalTexts ? 0 : LONG((held - kAdditionalTexts) / kFrameTexts);
}

} // namespace

int AnnotationTextCount(LONG type, std::size_t held) {
    switch (type) {
    case kDimension:
        return 4;
    case kSurfaceFinish:
        return 10;
    case kWeld:
        return 9;
    case kToleranceFrame:
        // A number that fits is confirmed as it is: 12 leaves 10, two whole frames. One that does
        // not fit, such as 9, gets 2, the size of a record without frames, so the answer differs
        // from `held`.
        return held >= kAdditionalTexts && (held - kAdditionalTexts) % kFrameTexts == 0 ? int(held) : 2;
    case kDatumTarget:
        return -1;
    case kDatumFeature:
    // Type 6 is known and holds no numbered texts, but MakeAnnotationKind makes no object for it.
    case 6:
        return 0;
    default:
        return -2;
    }
}

// Only ever lengthens the list: existing texts keep their indices and surplus ones stay.
void CompleteAnnotationTexts(NoteData& data) {
    std::size_t held = data.texts.size();
    if (data.type == kToleranceFrame) {
        // Rounds up to whole frames: 9 texts give (9 - 2 + 4) / 5 = 2 frames and so 12 texts. Two
        // or fewer give no frame and just the two additional texts.
        const std::size_t frames =
            held <= kAdditionalTexts ? 0 : (held - kAdditionalTexts + kFrameTexts - 1) / kFrameTexts;
        data.texts.resize(frames * kFrameTexts + kAdditionalTexts);
        return;
    }
    const int count = AnnotationTextCount(data.type, held);
    // The test for a positive count comes first, since -1 and -2 would turn into huge sizes in the
    // cast. A weld symbol with 4 texts grows to 9.
    if (count > 0 && held < std::size_t(count))
        data.texts.resize(std::size_t(count));
}

// Null for a type without a kind object. The object keeps an uncounted pointer to the record, so
// DetachAnnotationKind must run before the record goes away.
kv::ComPtr<IDispatch> MakeAnnotationKind(Note* record) {
    kv::ComPtr<IDispatch> kind;
    switch (record->Data().type) {
    case kDatumFeature:
        kind.Attach(static_cast<IDispatch*>(new DatumFeatureObject(record)));
        break;
    case kDatumTarget:
        kind.Attach(static_cast<IDispatch*>(new DatumTargetObject(record)));
        break;
    case kDimension:
        kind.Attach(static_cast<IDispatch*>(new DimensionObject(record)));
        break;
    case kToleranceFrame:
        kind.Attach(static_cast<IDispatch*>(new ToleranceFrameObject(record)));
        break;
    case kSurfaceFinish:
        kind.Attach(static_cast<IDispatch*>(new SurfaceFinishObject(record)));
        break;
    case kWeld:
        kind.Attach(static_cast<IDispatch*>(new WeldSymbolObject(record)));
        break;
    default:
        break;
    }
    return kind;
}

// `type` must be the one MakeAnnotationKind saw when it made `kind`: the casts are unchecked, and
// a wrong type would treat the object as another class.
void DetachAnnotationKind(IDispatch* kind, LONG type) {
    switch (type) {
    case kDatumFeature:
        static_cast<DatumFeatureObject*>(static_cast<IDatumFeature*>(kind))->Detach();
        break;
    case kDatumTarget:
        static_cast<DatumTargetObject*>(static_cast<IDatumTarget*>(kind))->Detach();
        break;
    case kDimension:
        // A dimension needs DetachAll, because its name object holds a record pointer of its own.
        static_cast<DimensionObject*>(static_cast<IDisplayDimension*>(kind))->DetachAll();
        break;
    case kToleranceFrame:
        static_cast<ToleranceFrameObject*>(static_cast<IToleranceFrame*>(kind))->Detach();
        break;
    case kSurfaceFinish:
        static_cast<SurfaceFinishObject*>(static_cast<ISurfaceFinish*>(kind))->Detach();
        break;
    case kWeld:
        static_cast<WeldSymbolObject*>(static_cast<IWeldSymbol*>(kind))->Detach();
        break;
    default:
        break;
    }
}

// ---- dimensions ----

HRESULT DimensionName::get_Name(BSTR* name) {
    if (!name)
        return E_POINTER;
    return record_ ? TextOut(record_->Data().dimension, name) : E_FAIL;
}

// The name object is made once, along with its owner, and GetDimension hands out that same object
// each time.
DimensionObject::DimensionObject(Note* record) : AnnotationKind("display dimension", record) {
    dimension_.Attach(new DimensionName(record));
}

// A caller may still hold the name object from GetDimension; without the second Detach it would go
// on reading through a pointer to a record that may be gone.
void DimensionObject::DetachAll() {
    Detach();
    dimension_->Detach();
}

HRESULT DimensionObject::GetDimension(IDimension** dimension) {
    if (!dimension)
        return E_POINTER;
    return record_ ? HandOut(static_cast<IDimension*>(dimension_.Get()), dimension) : E_FAIL;
}

HRESULT DimensionObject::GetText(LONG number, BSTR* text) {
    return NumberedOut(record_, number, 1, 4, text);
}

HRESULT DimensionObject::SetText(LONG number, BSTR text) {
    return Log("SetText", NumberedIn(record_, number, 1, 4, text), number, text);
}

HRESULT DimensionObject::IsHoleCallout(VARIANT_BOOL* callout) {
    if (!callout)
        return E_POINTER;
    if (!record_)
        return E_FAIL;
    *callout = record_->Data().holeCallout ? 1 : 0;
    return S_OK;
}

HRESULT DimensionObject::GetAnnotation(IAnnotation** annotation) {
    if (!annotation)
        return E_POINTER;
    return record_ ? HandOut(static_cast<IAnnotation*>(record_->Annotation()), annotation) : E_FAIL;
}

// ---- tolerance frames ----

HRESULT ToleranceFrameObject::GetFrameCount(LONG* count) {
    if (!count)
        return E_POINTER;
    if (!record_)
        return E_FAIL;
    *count = FrameCount(record_);
    return S_OK;
}

HRESULT ToleranceFrameObject::GetFrame(LONG frame, BSTR* t1, BSTR* t2, BSTR* t3, BSTR* t4, BSTR* t5) {
    // All five pointers are checked before anything is written, so E_POINTER leaves every out text
    // untouched.
    BSTR* outs[] = {t1, t2, t3, t4, t5};
    for (BSTR* out : outs)
        if (!out)
            return E_POINTER;
    if (!record_)
        return E_FAIL;
    if (frame < 1 || frame > FrameCount(record_))
        return E_INVALIDARG;
    // Frames count from 1: frame 2 starts at index (2 - 1) * 5 = 5 and reads 5 to 9. The check
    // against FrameCount keeps this clear of the additional texts.
    const std::size_t first = std::size_t(frame - 1) * kFrameTexts;
    for (std::size_t i = 0; i < kFrameTexts; ++i)
        TextOut(record_->Data().texts[first + i], outs[i]);
    return S_OK;
}

// Replaces the texts of an existing frame, null ones with empty; a number beyond FrameCount is
// refused and never adds a frame.
HRESULT ToleranceFrameObject::SetFrame(LONG frame, BSTR t1, BSTR t2, BSTR t3, BSTR t4, BSTR t5) {
    if (!record_)
        return Log("SetFrame", E_FAIL);
    if (frame < 1 || frame > FrameCount(record_))
        return Log("SetFrame", E_INVALIDARG, frame);
    const BSTR texts[] = {t1, t2, t3, t4, t5};
    const std::size_t first = std::size_t(frame - 1) * kFrameTexts;
    record_->Write([&](NoteData& data) {
        for (std::size_t i = 0; i < kFrameTexts; ++i)
            data.texts[first + i] = InText(texts[i]);
    });
    return Log("SetFrame", S_OK, frame, t1, t2, t3, t4, t5);
}

HRESULT ToleranceFrameObject::GetAdditionalText(LONG index, BSTR* text) {
    if (!text)
        return E_POINTER;
    if (!record_)
        return E_FAIL;
    if (index < 0 || index > 1)
        return E_INVALIDARG;
    // Additional texts count from 0 and follow the last whole frame: with 12 texts, index 1 reads
    // 2 * 5 + 1 = 11. This relies on the record holding at least two texts, as
    // CompleteAnnotationTexts leaves it.
    return TextOut(record_->Data().texts[std::size_t(FrameCount(record_)) * kFrameTexts + std::size_t(index)],
                   text);
}

// Both texts are replaced together, so passing null for one empties it. `which` takes no value but
// 1.
HRESULT ToleranceFrameObject::SetAdditionalTexts(LONG which, BSTR text0, BSTR text1) {
    if (!record_)
        return Log("SetAdditionalTexts", E_FAIL);
    if (which != 1)
        return Log("SetAdditionalTexts", E_INVALIDARG, which);
    const std::size_t first = std::size_t(FrameCount(record_)) * kFrameTexts;
    record_->Write([&](NoteData& data) {
        data.texts[first] = InText(text0);
        data.texts[first + 1] = InText(text1);
    });
    return Log("SetAdditionalTexts", S_OK, which, text0, text1);
}

// ---- surface finish, datum feature, datum target ----

HRESULT SurfaceFinishObject::GetText(LONG number, BSTR* text) {
    // The limit of 10 matches AnnotationTextCount for this type; the two must change together.
    return NumberedOut(record_, number, 1, 10, text);
}

HRESULT SurfaceFinishObject::SetText(LONG number, BSTR text) {
    return Log("SetText", NumberedIn(record_, number, 1, 10, text), number, text);
}

// A datum feature has no numbered texts; its one text is the record's `text` field.
HRESULT DatumFeatureObject::GetText(BSTR* text) {
    if (!text)
        return E_POINTER;
    return record_ ? TextOut(record_->Data().text, text) : E_FAIL;
}

HRESULT DatumFeatureObject::SetText(BSTR text) {
    if (!record_)
        return Log("SetText", E_FAIL);
    record_->Write([&](NoteData& data) { data.text = InText(text); });
    return Log("SetText", S_OK, text);
}

HRESULT DatumTargetObject::GetTextCount(LONG* count) {
    if (!count)
        return E_POINTER;
    if (!record_)
        return E_FAIL;
    *count = LONG(record_->Data().texts.size());
    return S_OK;
}

HRESULT DatumTargetObject::GetText(LONG index, BSTR* text) {
    // Counts from 0, up to whatever the record holds now. The arguments are evaluated before
    // NumberedOut can test the record, hence the null test here.
    return NumberedOut(record_, index, 0, record_ ? LONG(record_->Data().texts.size()) : 0, text);
}

HRESULT DatumTargetObject::SetText(LONG index, BSTR text) {
    return Log("SetText",
               NumberedIn(record_, index, 0, record_ ? LONG(record_->Data().texts.size()) : 0, text), index,
               text);
}

// ---- weld symbols ----

HRESULT WeldSymbolObject::GetText(LONG number, BSTR* text) {
    // Numbers 1 to 4 are the texts of the side chosen by a nonzero `side`, 5 to 8 those of the
    // other, and 9 the one set by SetText9.
    return NumberedOut(record_, number, 1, 9, text);
}

HRESULT WeldSymbolObject::GetSideValue(VARIANT_BOOL side, LONG* value) {
    if (!value)
        return E_POINTER;
    if (!record_)
        return E_FAIL;
    *value = record_->Data().values[side ? 0 : 1];
    return S_OK;
}

HRESULT WeldSymbolObject::SetSide(BSTR t1, BSTR t2, BSTR t3, BSTR t4, VARIANT_BOOL side, LONG value) {
    if (!record_)
        return Log("SetSide", E_FAIL);
    const BSTR texts[] = {t1, t2, t3, t4};
    // For `side` 0 the texts go to indices 4 to 7, which GetText numbers 5 to 8, and the value to
    // slot 1. The lambda relies on the nine texts that CompleteAnnotationTexts pads to.
    const std::size_t first = side ? 0 : 4;
    record_->Write([&](NoteData& data) {
        for (std::size_t i = 0; i < 4; ++i)
            data.texts[first + i] = InText(texts[i]);
        data.values[side ? 0 : 1] = value;
    });
    return Log("SetSide", S_OK, t1, t2, t3, t4, LONG(side), value);
}

// Slots 0 and 1 of `values` belong to the two sides, 2 and 3 to the ninth text.
HRESULT WeldSymbolObject::GetText9Values(LONG* first, LONG* second) {
    if (!first || !second)
        return E_POINTER;
    if (!record_)
        return E_FAIL;
    *first = record_->Data().values[2];
    *second = record_->Data().values[3];
    return S_OK;
}

// `second` comes before `first` in the parameter list, but they land in slots 3 and 2, so
// GetText9Values returns them under the same names.
HRESULT WeldSymbolObject::SetText9(LONG second, BSTR text, LONG first) {
    if (!record_)
        return Log("SetText9", E_FAIL);
    record_->Write([&](NoteData& data) {
        data.texts[8] = InText(text);
        data.values[2] = first;
        data.values[3] = second;
    });
    return Log("SetText9", S_OK, second, text, first);
}

// ---- late-bound member tables ----

template <> const kv::com::DispatchTable& MethodTable<IDimension>() {
    // Built on the first call and kept for the rest of the program, which is what lets the
    // function return a reference.
    static const kv::com::DispatchTable table(BaseMethodTable<IDimension>(),
                                              {KV_READONLY(IDimension, Name, VT_BSTR)});
    return table;
}

template <> const kv::com::DispatchTable& MethodTable<IDisplayDimension>() {
    using D = IDisplayDimension;
    // An entry gives the out parameter as the result type and only the in parameters in the VTS
    // list: GetText's BSTR* becomes VT_BSTR, leaving VTS_I4 for its number. Keep the lists in step
    // with the interface signatures.
    static const kv::com::DispatchTable table(
        BaseMethodTable<D>(),
        {KV_METHOD(D, GetDimension, VT_DISPATCH, VTS_NONE), KV_METHOD(D, GetText, VT_BSTR, VTS_I4),
         KV_METHOD(D, SetText, VT_EMPTY, VTS_I4 VTS_BSTR), KV_METHOD(D, IsHoleCallout, VT_BOOL, VTS_NONE),
         KV_METHOD(D, GetAnnotation, VT_DISPATCH, VTS_NONE)});
    return table;
}

template <> const kv::com::DispatchTable& MethodTable<IToleranceFrame>() {
    using T = IToleranceFrame;
    // GetFrame has no entry here: it fills five out texts, while an entry names a single result
    // type.
    static const kv::com::DispatchTable table(
        BaseMethodTable<T>(),
        {KV_METHOD(T, GetFrameCount, VT_I4, VTS_NONE),
         KV_METHOD(T, SetFrame, VT_EMPTY, VTS_I4 VTS_BSTR VTS_BSTR VTS_BSTR VTS_BSTR VTS_BSTR),
         KV_METHOD(T, GetAdditionalText, VT_BSTR, VTS_I4),
         KV_METHOD(T, SetAdditionalTexts, VT_EMPTY, VTS_I4 VTS_BSTR VTS_BSTR)});
    return table;
}

template <> const kv::com::DispatchTable& MethodTable<ISurfaceFinish>() {
    using S = ISurfaceFinish;
    static const kv::com::DispatchTable table(
        BaseMethodTable<S>(),
        {KV_METHOD(S, GetText, VT_BSTR, VTS_I4), KV_METHOD(S, SetText, VT_EMPTY, VTS_I4 VTS_BSTR)});
    return table;
}

template <> const kv::com::DispatchTable& MethodTable<IDatumFeature>() {
    using D = IDatumFeature;
    static const kv::com::DispatchTable table(
        BaseMethodTable<D>(),
        {KV_METHOD(D, GetText, VT_BSTR, VTS_NONE), KV_METHOD(D, SetText, VT_EMPTY, VTS_BSTR)});
    return table;
}

template <> const kv::com::DispatchTable& MethodTable<IDatumTarget>() {
    using D = IDatumTarget;
    // The VTS_I4 of these texts is an index from 0, whereas surface finish and weld texts are
    // numbered from 1.
    static const kv::com::DispatchTable table(BaseMethodTable<D>(),
                                              {KV_METHOD(D, GetTextCount, VT_I4, VTS_NONE),
                                               KV_METHOD(D, GetText, VT_BSTR, VTS_I4),
                                               KV_METHOD(D, SetText, VT_EMPTY, VTS_I4 VTS_BSTR)});
    return table;
}

template <> const kv::com::DispatchTable& MethodTable<IWeldSymbol>() {
    using W = IWeldSymbol;
    // SetText9's list follows its parameter order, second value first. GetText9Values, with two
    // outs, has no entry.
    static const kv::com::DispatchTable table(
        BaseMethodTable<W>(),
        {KV_METHOD(W, GetText, VT_BSTR, VTS_I4), KV_METHOD(W, GetSideValue, VT_I4, VTS_BOOL),
         KV_METHOD(W, SetSide, VT_EMPTY, VTS_BSTR VTS_BSTR VTS_BSTR VTS_BSTR VTS_BOOL VTS_I4),
         KV_METHOD(W, SetText9, VT_EMPTY, VTS_I4 VTS_BSTR VTS_I4)});
    return table;
}

} // namespace kv::host
