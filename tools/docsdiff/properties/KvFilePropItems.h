// Property items read from a document's file data (summary fields, custom properties, external
// references) and items that ask a reader of the document wrapper for their value.
#pragma once

#include "platform/com/ComPtr.h"
#include "tools/docsdiff/properties/PropItem.h"

struct IModelDoc;
class CKvPartDoc;
class CKvAssemblyDoc;
class CKvDrawingDoc;

/// One summary-information field (0 title … 7 saved); compared case-sensitively.
class KvFileSummaryPropItem : public StringPropItem {
public:
    KvFileSummaryPropItem(int captionId, CKvModelDoc* doc, int mask, int field)
        : StringPropItem(captionId, doc, mask, true), m_field(field) {}
    void ReadValue() override;
    int m_field;
};

/// One file-level custom property, paired with its twin by name (ignoring case).
class KvFileCustomPropItem : public PropItem {
public:
    KvFileCustomPropItem(int captionId, CKvModelDoc* doc, int mask, int index, const CString& name)
        : PropItem(captionId, doc, mask), m_index(index), m_name(name) {}
    void ReadValue() override;
    bool Compare(const PropItem* twin, double* compared, double* equal, dnCompareList* list) const override;
    int m_index; ///< from 1, in the host's order
    CString m_name;
    CString m_value;
    int m_type = 0;
};

/// The external references of one host document: their states and their distinct names.
class KvExternalRefPropItem : public PropItem {
public:
    /// Holds its own reference to `hostDoc`; a set label flag names the rows after `label`.
    KvExternalRefPropItem(int captionId, CKvModelDoc* doc, int mask, IModelDoc* hostDoc, bool labelled,
                          const CString& label);
    ~KvExternalRefPropItem() override;
    void ReadValue() override;
    /// Compares the name lists only; every row it pushes carries the label as its group text.
    bool Compare(const PropItem* twin, double* compared, double* equal, dnCompareList* list) const override;
    /// How many references are in `state`.
    int CountState(int state) const;

    kv::ComPtr<IModelDoc> m_hostDoc;
    int m_referenceCount = -1;
    std::vector<int> m_states;
    ArrayPropItem<CString> m_names;
    bool m_labelled;
    CString m_label;
};

/// An item whose value a function of the document wrapper of kind `Doc` gives.
template <typename Base, typename Doc, typename Value> class KvReaderPropItem : public Base {
public:
    using Reader = Value (*)(Doc&);
    template <typename... A>
    KvReaderPropItem(Reader reader, int captionId, CKvModelDoc* doc, int mask, A... rest)
        : Base(captionId, doc, mask, rest...), m_reader(reader) {}
    void ReadValue() override;
    Reader m_reader;
};

using KvPartLongPropItem = KvReaderPropItem<LongPropItem, CKvPartDoc, int>;
using KvAssmLongPropItem = KvReaderPropItem<LongPropItem, CKvAssemblyDoc, int>;
using KvDwgLongPropItem = KvReaderPropItem<LongPropItem, CKvDrawingDoc, int>;
using KvPartDoublePropItem = KvReaderPropItem<DoublePropItem, CKvPartDoc, double>;
using KvAssmDoublePropItem = KvReaderPropItem<DoublePropItem, CKvAssemblyDoc, double>;
using KvPartStringPropItem = KvReaderPropItem<StringPropItem, CKvPartDoc, CString>;
using KvAssmStringPropItem = KvReaderPropItem<StringPropItem, CKvAssemblyDoc, CString>;
