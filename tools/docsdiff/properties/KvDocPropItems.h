// Property items bound to a document's user preferences (document options) by preference number.
#pragma once

#include "platform/com/ComPtr.h"
#include "tools/docsdiff/properties/PropItem.h"

struct ITextFormat;

/// The second parent of the items enabled by either of two parents, with its enabling values.
class dnSecondDependency {
public:
    void Set(PropItem* parent, std::vector<int> values) {
        m_parent = parent;
        m_values = std::move(values);
    }
    bool Enables() const { return PropItem::ParentEnables(m_parent, m_values); }

private:
    PropItem* m_parent = nullptr;
    std::vector<int> m_values;
};

/// A yes/no document option.
class KvDocTogglePropItem : public BoolPropItem {
public:
    KvDocTogglePropItem(int captionId, CKvModelDoc* doc, int mask, int preference, bool value = false)
        : BoolPropItem(captionId, doc, mask, value), m_preference(preference) {}
    void ReadValue() override;
    int m_preference;
};

/// An option kind enabled by either of two parents: the base's dependency or a second one.
template <typename Base> class KvDocTwoParentItem : public Base {
public:
    using Base::Base;
    bool IsActive() const override {
        return this->GetDependencyMode() == 0 || PropItem::IsActive() || m_second.Enables();
    }
    void SetSecondDependency(PropItem* parent, std::vector<int> values) {
        m_second.Set(parent, std::move(values));
    }

private:
    dnSecondDependency m_second;
};

/// A yes/no option enabled by either of two parents.
using KvDocTogglePropItem2 = KvDocTwoParentItem<KvDocTogglePropItem>;

class KvDocLongPropItem : public LongPropItem {
public:
    KvDocLongPropItem(int captionId, CKvModelDoc* doc, int mask, int preference)
        : LongPropItem(captionId, doc, mask), m_preference(preference) {}
    void ReadValue() override;
    int m_preference;
};

class KvDocColorPropItem : public ColorPropItem {
public:
    KvDocColorPropItem(int captionId, CKvModelDoc* doc, int mask, int preference)
        : ColorPropItem(captionId, doc, mask), m_preference(preference) {}
    void ReadValue() override;
    int m_preference;
};

class KvDocDoublePropItem : public DoublePropItem {
public:
    KvDocDoublePropItem(int captionId, CKvModelDoc* doc, int mask, int preference, int unitKind)
        : DoublePropItem(captionId, doc, mask, unitKind), m_preference(preference) {}
    void ReadValue() override;
    int m_preference;
};

/// A number whose rows, without a unit, show both values as plain numbers (zero as "0.000000").
class KvDocZeroDoublePropItem : public KvDocDoublePropItem {
public:
    using KvDocDoublePropItem::KvDocDoublePropItem;
    bool Compare(const PropItem* twin, double* compared, double* equal, dnCompareList* list) const override;
};

/// A text option; an empty answer of the host keeps the text the item had.
class KvDocStringPropItem : public StringPropItem {
public:
    KvDocStringPropItem(int captionId, CKvModelDoc* doc, int mask, int preference, const CString& value)
        : StringPropItem(captionId, doc, mask, true, value), m_preference(preference) {}
    void ReadValue() override;
    int m_preference;
};

/// A text-format option (annotation font); holds one host reference to the format read.
class KvDocTextFPropItem : public PropItem {
public:
    KvDocTextFPropItem(int captionId, CKvModelDoc* doc, int mask, int preference)
        : PropItem(captionId, doc, mask), m_preference(preference) {}
    ~KvDocTextFPropItem() override;
    void ReadValue() override;
    bool Compare(const PropItem* twin, double* compared, double* equal, dnCompareList* list) const override;
    kv::ComPtr<ITextFormat> m_value;
    int m_preference;
};

/// True when two text formats agree attribute by attribute (a missing one agrees with anything).
bool SameTextFormat(ITextFormat* first, ITextFormat* second);

class KvDocEnumPropItem : public EnumPropItem {
public:
    KvDocEnumPropItem(int captionId, CKvModelDoc* doc, int mask, int preference, const dnParamLabelMap* map)
        : EnumPropItem(captionId, doc, mask, map), m_preference(preference) {}
    void ReadValue() override;
    int m_preference;
};

/// A choice enabled by either of two parents.
using KvDocEnumPropItem2 = KvDocTwoParentItem<KvDocEnumPropItem>;

class KvDocBitMapPropItem : public BitMapPropItem {
public:
    KvDocBitMapPropItem(int captionId, CKvModelDoc* doc, int mask, int preference,
                        const dnParamLabelMap* pictures)
        : BitMapPropItem(captionId, doc, mask, pictures), m_preference(preference) {}
    void ReadValue() override;
    int m_preference;
};

/// The hatch state of a part's material: 0 no hatch ("None"), 1 the material's own, 2 a custom
/// hatch (whose pattern, scale and angle then count).
class KvDocHatchPatternPropItem : public EnumPropItem {
public:
    using EnumPropItem::EnumPropItem;
    void ReadValue() override;
};
