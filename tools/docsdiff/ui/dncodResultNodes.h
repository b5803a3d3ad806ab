// The property nodes of the properties page's tree and the difference rows they list: one row
// per difference, values in the user's units by their value kind, colours as boxes and
// enumerated styles as pictures.
#pragma once

#include "comparebase/dnBaseNode.h"
#include "framework/controls/dnUnits.h"
#include "framework/controls/dnvoziradoListCtrl.h"

/// The host application and the tool's unit options that the rows are formatted with.
struct dncodUnitContext {
    IKelvane* app = nullptr;
    dnLengthUnitOpt length{-1, -1, -1, -1, -1};
    dnAngleUnitOpt angle{-1, -1, -1, -1};
};

/// The context of the running tool: its host application and its length and angle settings.
dncodUnitContext dncodCurrentUnitContext();

/// The two value texts of a difference as the list and the report show them: kinds 1 to 6 in
/// the tool's units, every other kind the record's own texts.
void dncodValueTexts(const dnCompareInfo* row, const dncodUnitContext& context, CString& text1,
                     CString& text2);

/// True when `first` and `second`, of the unit kind `unitKind`, read the same in the running
/// tool's units (the reading the property comparison is given).
bool dncodShownValuesEqual(int unitKind, double first, double second);

/// The two 32-bit values of a colour or picture row; false for a row of another type.
bool dncodRecordInts(const dnCompareInfo* record, int& first, int& second);

/// Appends one row per non-null difference of `rows` at the end of `list`, in list order.
void dncodInsertDiffRows(dnBaseNode& node, CListCtrl* list, const dnCompareList* rows,
                         const dncodUnitContext& context);

/// A caption item: a property set, or the container of sub-groups.
class dnNode : public dnBaseNode {
public:
    explicit dnNode(HTREEITEM item = nullptr) : dnBaseNode(item, 0) {}
    void OnSelected(dnptrWrapper, CListCtrl*) override {}
    void InsertDiffDetails(CListCtrl* list, const DNFpArray<dnCompareInfo*>* rows) override;
};

/// A property group: selecting it lists its differences.
class dnPropNode : public dnNode {
public:
    dnPropNode(HTREEITEM item, const dnCompareList* rows) : dnNode(item), m_pRows(rows) {}
    void OnSelected(dnptrWrapper context, CListCtrl* list) override;

    const dnCompareList* m_pRows; ///< owned by the run's difference record
};
