// What the paint adapters share: moving values between a painter's parameters and its wrapper's
// members, the value-text maps of mapped parameters, the painting rule of painters that paint
// only between features of one record class, and the split of a painted total wall thickness.
#pragma once

#include "tools/featurebrush/modKvfptFeature.h"

#include <initializer_list>
#include <memory>

class modKvBendAllowance;
#include <utility>

/// The frame of the adapters: each owns its feature record (which owns the wrapper); the list is
/// cleared and the record deleted when the adapter goes.
class modKvfptAdapter : public modKvfptFeature {
public:
    ~modKvfptAdapter() override;
};

/// The record or painter a definition's thin flag chooses: a new `Thin` when `thin` is set, else
/// a new `Solid`, either made from the host feature and its document.
template <class Base, class Thin, class Solid>
std::unique_ptr<Base> fptMakeThinOrSolid(bool thin, IFeature* hostFeature, IModelDoc* document) {
    if (thin)
        return std::make_unique<Thin>(hostFeature, document);
    return std::make_unique<Solid>(hostFeature, document);
}

/// The wrapper of a painter's record as W, or null.
template <class W> W* fptWrapperOf(const modfptFeature* painter) {
    return painter && painter->feature ? dynamic_cast<W*>(painter->feature->GetParams()) : nullptr;
}

/// One row of an adapter's table: id, string id of its name (0: none), value type, kind, switch
/// (-1: none), the enabled byte as built and its value-text map.
struct fptRow {
    int id;
    UINT text;
    int valueType;
    int kind = fptKindPlain;
    int switchId = -1;
    BYTE enabled = 1;
    const dnParamLabelMap* valueTexts = nullptr;
};

/// Appends the rows in table order.
void fptAddRows(modfptFeature* painter, std::initializer_list<fptRow> rows);

/// A value-text map written out in place: {{value, message id}, ...}.
class fptValueTexts : public dnParamLabelMap {
public:
    fptValueTexts(std::initializer_list<std::pair<int, int>> entries);
};

/// LoadValues: the value of parameter `id`, when the painter has it.
void fptLoadDouble(modfptFeature* painter, int id, double value);
void fptLoadFlag(modfptFeature* painter, int id, bool value);
void fptLoadInt(modfptFeature* painter, int id, int value);
void fptLoadShort(modfptFeature* painter, int id, short value);
void fptLoadText(modfptFeature* painter, int id, const CString& value);
void fptLoadIntArray(modfptFeature* painter, int id, const DNFpArray<int>& value);

/// StoreFeatureValues: the value of parameter `id` (0 without one) and its state into `member`.
/// A parameter the painter lacks leaves the member as it is; false then.
bool fptStoreDouble(const modfptFeature* painter, int id, modParam<double>& member);
bool fptStoreFlag(const modfptFeature* painter, int id, modParam<bool>& member);
bool fptStoreInt(const modfptFeature* painter, int id, modParam<int>& member);
bool fptStoreShort(const modfptFeature* painter, int id, modParam<short>& member);
bool fptStoreText(const modfptFeature* painter, int id, modParam<CString>& member);
bool fptStoreIntArray(const modfptFeature* painter, int id, modParam<DNFpArray<int>>& member);

/// The integral value of parameter `id`; 0 when the painter lacks it or it has no value.
int fptValueOf(const modfptFeature* painter, int id);

/// The copy's parameter `id` takes the source parameter's value and state, when the source's
/// has a value and the copy has the parameter. False when nothing was copied.
bool fptCopyFrom(const modfptParam* theirs, modfptFeature* copy, int id);
/// State 7 on `param` and on the copy's parameter with its id: the target keeps its own value.
void fptSkipInBoth(modfptParam* param, modfptFeature* copy);

/// True when the painter has parameter `id` and its value is not zero.
bool fptIsOn(const modfptFeature* painter, int id);

/// Divides a painted total wall thickness `total` between the two walls in the target's own
/// proportion; with `twoWalls` off the second wall counts as 0. Walls that add up to nothing
/// (the host makes no such thin feature) give the whole total to the first wall.
void fptSplitThickness(double total, bool twoWalls, modParam<double>& first, modParam<double>& second);

/// The leading rule of the painters whose values pass only between features of one record class:
/// when the source's parameter `param->id` holds the target's value, nothing changes; otherwise
/// the leading parameter is skipped in target and copy and the listed ids are unchecked and
/// skipped in both.
bool fptPaintWithinClass(modfptFeature* target, modfptParam* param, modfptFeature* source,
                         modfptFeature* copy, const DNFpArray<int>& ids);

/// A leading parameter whose type the target keeps: it is skipped in target and copy, and the
/// listed ids are unchecked and skipped in both, so that no value of a type is painted.
void fptSkipTypeParams(modfptFeature* target, modfptParam* param, modfptFeature* copy,
                       const DNFpArray<int>& ids);
/// A leading parameter whose type the copy takes from the source: the copy's parameter gets the
/// source's value, both get state 3, the copy's listed parameters become copies of the source's,
/// and the listed ids are unchecked in copy and target so that they are written as copied.
void fptTakeSourceType(modfptFeature* target, modfptParam* param, modfptFeature* source, modfptFeature* copy,
                       const DNFpArray<int>& ids);

/// The bend-allowance rows of the sheet-metal painters: the record kind, then per kind a derived
/// switch (not paintable) and the kind's value under it.
struct fptAllowanceIds {
    int kind, onText, text, onNumber1, number1, onNumber2, number2, onNumber3, number3;
};

/// Appends the kind row (plain, or switched on by `switchId` when it is not -1) and the four
/// switch and value pairs.
void fptAddAllowanceRows(modfptFeature* painter, const fptAllowanceIds& ids, int switchId);
/// The record's kind and values; each derived switch is on when `on` holds and the record has
/// that kind. Without a record the rows keep no value and every derived switch is off.
void fptLoadAllowance(modfptFeature* painter, const fptAllowanceIds& ids, const modKvBendAllowance* record,
                      bool on);
/// The rows into the record; without a record nothing is written.
void fptStoreAllowance(const modfptFeature* painter, const fptAllowanceIds& ids, modKvBendAllowance* record);

/// The record class (feature type number) of a painter's record, or -1.
int fptRecordClass(const modfptFeature* painter);
