// Property sets: the groups of one family (file, general, document options) of one document,
// compared group by group with the same set of another document.
#pragma once

#include "tools/docsdiff/properties/modProperty.h"

class modPropertySet;

/// The difference record of one set pair: one group record per group pair that differs.
class modPropertySetDiff {
public:
    modPropertySetDiff(const modPropertySet* first, const modPropertySet* second)
        : m_first(first), m_second(second) {}
    modPropertySetDiff(const modPropertySetDiff&) = delete;
    modPropertySetDiff& operator=(const modPropertySetDiff&) = delete;
    /// Deletes every group record with its rows.
    void Clear() { m_groups.clear(); }

    const modPropertySet* m_first; ///< the reference document's set; not owned
    const modPropertySet* m_second;
    std::vector<std::unique_ptr<modPropertyDiff>> m_groups;
};

/// One set of groups; owns them.
class modPropertySet {
public:
    modPropertySet(int captionId, CKvModelDoc* doc, int mask)
        : m_captionId(captionId), m_doc(doc), m_mask(mask) {}
    modPropertySet(const modPropertySet&) = delete;
    modPropertySet& operator=(const modPropertySet&) = delete;
    virtual ~modPropertySet() = default;

    /// Clears the set, creates its groups and builds each of them.
    virtual void Build() = 0;

    /// Compares with the same set of the other document, recording every group pair that is not
    /// fully equal: the mean of the group ratios; 0.0 when the sets differ or either does not
    /// apply, 1.0 when they hold no groups.
    double Compare(const modPropertySet* other, modPropertySetDiff* record) const;
    /// Every group reads its values (only groups that apply read anything).
    void ReadValues();

    bool AppliesTo() const { return MaskHoldsDocument(m_mask, m_doc); }
    int GetCaptionId() const { return m_captionId; }
    CKvModelDoc* GetDocument() const { return m_doc; }
    /// The document is going away: the set and its groups keep their values and apply to nothing.
    void ForgetDocument() {
        m_doc = nullptr;
        for (const auto& group : m_groups)
            group->ForgetDocument();
    }
    int GetGroupCount() const { return static_cast<int>(m_groups.size()); }
    modProperty* GetGroup(int index) const { return m_groups[index].get(); }
    /// The first group with `captionId`; null when none.
    modProperty* FindGroup(int captionId) const;

protected:
    void DeleteGroups() { m_groups.clear(); }
    void AddGroup(std::unique_ptr<modProperty> group) { m_groups.push_back(std::move(group)); }
    /// Builds every group in list order.
    void BuildGroups();

private:
    int m_captionId;
    CKvModelDoc* m_doc;
    int m_mask;
    std::vector<std::unique_ptr<modProperty>> m_groups; ///< in creation order
};

using dnPropertySetList = std::vector<std::unique_ptr<modPropertySet>>;
using dnPropertySetDiffList = std::vector<std::unique_ptr<modPropertySetDiff>>;

/// The outcome of comparing two documents' property sets.
struct dnPropertyComparison {
    /// The mean ratio of the set pairs that apply to both documents; 1.0 when none does, 0.0 when
    /// the documents hold different numbers of sets.
    double ratio = 1.0;
    /// True when any set pair recorded a difference.
    bool different = false;
};

/// Compares two documents' sets position by position, appending one record per set pair to
/// `result`.
dnPropertyComparison ComparePropertySets(const dnPropertySetList& first, const dnPropertySetList& second,
                                         dnPropertySetDiffList& result);
