// Property items: one comparable property of one host document, its value kinds, and how two
// documents' twin items compare into counters and difference rows.
#pragma once

#include <vector>

#include "featurewrappers/modParamCompare.h"

class CKvModelDoc;

/// Document-kind mask bits of items, groups and sets.
enum dnDocKindMask : int {
    kMaskPart = 1,
    kMaskAssembly = 2,
    kMaskDrawing = 4,
    kMaskAll = 7,
};

/// Unit kinds carried by difference rows (the report formats values by them).
enum dnUnitKind : int {
    kUnitNone = 0,
    kUnitLength = 1,
    kUnitPlain = 2,
    kUnitAngle = 3,
    kUnitMass = 4,
    kUnitVolume = 5,
    kUnitDensity = 6,
    kUnitColour = 7,
    kUnitPicture = 8,
};

/// True when `mask` holds the bit of the document's kind; false without a document or for a
/// document of no known kind.
bool MaskHoldsDocument(int mask, const CKvModelDoc* doc);

/// One comparable property of one document. Two documents' items are twins when their caption
/// ids are equal; the item of the reference (first) document compares with its twin.
class PropItem {
public:
    PropItem(int captionId, CKvModelDoc* doc, int mask) : m_captionId(captionId), m_doc(doc), m_mask(mask) {}
    PropItem(const PropItem&) = delete;
    PropItem& operator=(const PropItem&) = delete;
    virtual ~PropItem() = default;

    /// Whether the item's dependency enables it.
    virtual bool IsActive() const;
    /// The value offered to items that depend on this one; -1 here.
    virtual int GetIntValue() const { return -1; }
    /// Reads the value from the host; only host-bound items do, and only when they apply and
    /// are active.
    virtual void ReadValue() {}
    /// Compares with the twin of the other document, adding to the two counters and pushing
    /// rows into `list` (when given) for differences. True when everything compared was equal.
    virtual bool Compare(const PropItem* twin, double* compared, double* equal,
                         dnCompareList* list) const = 0;

    /// Whether the mask holds the kind of the item's document.
    bool AppliesTo() const { return MaskHoldsDocument(m_mask, m_doc); }
    /// Makes the item depend on `parent`: active only while the parent is active with one of
    /// `values`.
    void SetDependency(PropItem* parent, std::vector<int> values);

    int GetCaptionId() const { return m_captionId; }
    CKvModelDoc* GetDocument() const { return m_doc; }
    /// The document is going away: the item keeps its values and applies to nothing.
    void ForgetDocument() { m_doc = nullptr; }
    int GetMask() const { return m_mask; }
    int GetDependencyMode() const { return m_dependencyMode; }
    PropItem* GetParent() const { return m_parent; }
    /// The number of enabling values; -1 when the item has none.
    int GetEnablingCount() const { return m_enablingValues.empty() ? -1 : int(m_enablingValues.size()); }

    /// True when `parent` is active and its value is one of `values`.
    static bool ParentEnables(const PropItem* parent, const std::vector<int>& values);

protected:
    /// The common first step of every comparison: the twin exists, is the same property, and
    /// both items are active and apply to their documents.
    bool IsComparableWith(const PropItem* twin) const;
    /// Both counters take one comparison; a difference pushes `row` (built only with a list).
    template <typename MakeRow>
    static bool Count(bool same, double* compared, double* equal, dnCompareList* list, MakeRow makeRow) {
        *compared += 1;
        if (same) {
            *equal += 1;
            return true;
        }
        if (list)
            list->Add(makeRow());
        return false;
    }
    CString CaptionText() const;

private:
    int m_captionId;
    CKvModelDoc* m_doc;
    int m_dependencyMode = 0;
    PropItem* m_parent = nullptr;
    std::vector<int> m_enablingValues;
    int m_mask;
};

/// A yes/no property.
class BoolPropItem : public PropItem {
public:
    BoolPropItem(int captionId, CKvModelDoc* doc, int mask, bool value = false)
        : PropItem(captionId, doc, mask), m_value(value) {}
    int GetIntValue() const override { return m_value ? 1 : 0; }
    bool Compare(const PropItem* twin, double* compared, double* equal, dnCompareList* list) const override;
    bool m_value;
};

/// A 32-bit integer property.
class LongPropItem : public PropItem {
public:
    LongPropItem(int captionId, CKvModelDoc* doc, int mask, int value = 0)
        : PropItem(captionId, doc, mask), m_value(value) {}
    int GetIntValue() const override { return m_value; }
    bool Compare(const PropItem* twin, double* compared, double* equal, dnCompareList* list) const override;
    int m_value;
};

/// Whether two values of a unit kind read the same where the tool shows them (its units and
/// their precision).
using dnShownValuesEqual = bool (*)(int unitKind, double first, double second);
/// Installs the tool's reading of shown values; null (the default) leaves every double strict.
void SetShownValuesEqual(dnShownValuesEqual equal);
dnShownValuesEqual GetShownValuesEqual();

/// A number with the unit kind its rows carry; equal within 1e-9 (strict), or, for a figure
/// measured on the geometry, when the two values read the same as shown.
class DoublePropItem : public PropItem {
public:
    DoublePropItem(int captionId, CKvModelDoc* doc, int mask, int unitKind, double value = 0.0)
        : PropItem(captionId, doc, mask), m_value(value), m_unitKind(unitKind) {}
    bool Compare(const PropItem* twin, double* compared, double* equal, dnCompareList* list) const override;
    double m_value;
    int m_unitKind;
    /// Set on the mass figures: the kernel's rounding moves them by amounts no unit shows, which
    /// is no difference between the documents.
    bool m_comparedAsShown = false;
};

/// A text, compared with or without regard to case.
class StringPropItem : public PropItem {
public:
    StringPropItem(int captionId, CKvModelDoc* doc, int mask, bool caseSensitive,
                   const CString& value = CString())
        : PropItem(captionId, doc, mask), m_value(value), m_caseSensitive(caseSensitive) {}
    bool Compare(const PropItem* twin, double* compared, double* equal, dnCompareList* list) const override;
    CString m_value;
    bool m_caseSensitive;
};

/// A choice among values, each named through a value set (value to message id).
class EnumPropItem : public PropItem {
public:
    EnumPropItem(int captionId, CKvModelDoc* doc, int mask, const dnParamLabelMap* map, int value = 0)
        : PropItem(captionId, doc, mask), m_map(map), m_value(value) {}
    int GetIntValue() const override { return m_value; }
    bool Compare(const PropItem* twin, double* compared, double* equal, dnCompareList* list) const override;
    const dnParamLabelMap* m_map; ///< not owned
    int m_value;
};

/// A packed colour (components in bytes 0, 1 and 2); compared as a number and as its components.
class ColorPropItem : public PropItem {
public:
    ColorPropItem(int captionId, CKvModelDoc* doc, int mask, int value = 0)
        : PropItem(captionId, doc, mask), m_value(value) {}
    int GetIntValue() const override { return m_value; }
    bool Compare(const PropItem* twin, double* compared, double* equal, dnCompareList* list) const override;
    int m_value;
};

/// A choice shown as a picture: the picture set gives the message id of the value's picture.
class BitMapPropItem : public PropItem {
public:
    BitMapPropItem(int captionId, CKvModelDoc* doc, int mask, const dnParamLabelMap* pictures, int value = 0)
        : PropItem(captionId, doc, mask), m_pictures(pictures), m_value(value) {}
    int GetIntValue() const override { return m_value; }
    bool Compare(const PropItem* twin, double* compared, double* equal, dnCompareList* list) const override;
    const dnParamLabelMap* m_pictures; ///< not owned
    int m_value;
};

/// List options of array items.
enum dnListOptions : int {
    kListCompareCount = 1,     ///< compare the element counts
    kListCompareUnmatched = 2, ///< compare the names present on one side only
};

/// A list of named elements; two lists compare element by element over the names they share.
template <typename T> class ArrayPropItem : public PropItem {
public:
    struct Element {
        T value;
        CString name;
    };
    ArrayPropItem(int captionId, CKvModelDoc* doc, int mask, int options)
        : PropItem(captionId, doc, mask), m_options(options) {}
    bool Compare(const PropItem* twin, double* compared, double* equal, dnCompareList* list) const override;
    std::vector<Element> m_elements;
    int m_options;
};

/// The pairing of two lists of names, the reference side first.
struct dnNamePairing {
    /// Positions (reference, other) of the matched entries, in pairing order.
    std::vector<std::pair<int, int>> matched;
    /// Positions of each side's entries that matched nothing, in list order.
    std::vector<int> unmatchedFirst;
    std::vector<int> unmatchedSecond;
};

/// Pairs the entries of two lists by name, ignoring case: the shorter list drives (the second
/// when both are as long); each driving entry takes the first entry of the other list with its
/// name, and one entry of the other list may pair with several driving entries.
dnNamePairing MatchPairsByName(const std::vector<CString>& first, const std::vector<CString>& second);

/// Each name followed by `separator`, with trailing commas and blanks trimmed.
CString JoinUnmatchedNames(const std::vector<CString>& names, const wchar_t* separator);
