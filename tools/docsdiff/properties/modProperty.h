// Property groups: the items of one topic of one document (file data, summary, custom
// properties, general figures, one page of document options), compared with the same group of
// another document.
#pragma once

#include "tools/docsdiff/properties/PropItem.h"

#include <memory>
#include <vector>

class modProperty;

/// The difference record of one group pair: the rows of everything that differs.
class modPropertyDiff {
public:
    modPropertyDiff(const modProperty* first, const modProperty* second) : m_first(first), m_second(second) {}
    ~modPropertyDiff() { Clear(); }
    modPropertyDiff(const modPropertyDiff&) = delete;
    modPropertyDiff& operator=(const modPropertyDiff&) = delete;
    /// Deletes every row and empties the list.
    void Clear() { ClearCompareList(m_rows); }

    const modProperty* m_first; ///< the reference document's group; not owned
    const modProperty* m_second;
    dnCompareList m_rows; ///< owned
};

/// One group of items; owns them.
class modProperty {
public:
    modProperty(int captionId, CKvModelDoc* doc, int mask)
        : m_captionId(captionId), m_doc(doc), m_mask(mask) {}
    modProperty(const modProperty&) = delete;
    modProperty& operator=(const modProperty&) = delete;
    virtual ~modProperty() = default;

    /// The number of properties the group shows.
    virtual int GetCount() const { return GetItemCount(); }
    /// Clears the group and creates its items.
    virtual void Build() {}
    /// When the group applies, every item reads its value, in list order.
    virtual void ReadValues();
    /// Compares with the same group of the other document: equal / compared, 1.0 when nothing
    /// was compared, 0.0 when the groups hold different numbers of items, -1.0 when they are not
    /// the same group. With a record the items push their rows into it.
    virtual double Compare(const modProperty* other, modPropertyDiff* record) const;
    /// Deletes every item.
    virtual void Clear() { DeleteItems(); }

    bool AppliesTo() const { return MaskHoldsDocument(m_mask, m_doc); }
    /// Appends an item and answers it; the group keeps it.
    template <typename Item> Item* Add(std::unique_ptr<Item> item) {
        Item* added = item.get();
        m_items.push_back(std::move(item));
        return added;
    }
    /// The first item with `captionId`; null when none.
    PropItem* FindItem(int captionId) const;
    PropItem* GetItem(int index) const { return m_items[index].get(); }
    int GetItemCount() const { return static_cast<int>(m_items.size()); }
    int GetCaptionId() const { return m_captionId; }
    CKvModelDoc* GetDocument() const { return m_doc; }
    /// The document is going away: the group and its items keep their values and apply to nothing.
    void ForgetDocument() {
        m_doc = nullptr;
        for (const auto& item : m_items)
            item->ForgetDocument();
    }
    int GetMask() const { return m_mask; }

protected:
    void DeleteItems() { m_items.clear(); }
    /// Compares the items position by position, each with the other group's item at its place.
    void CompareItems(const modProperty& other, double* compared, double* equal, dnCompareList* rows) const;
    /// Both groups exist and are the same group.
    bool IsSameGroup(const modProperty* other) const { return other && other->m_captionId == m_captionId; }

private:
    int m_captionId;
    CKvModelDoc* m_doc;
    int m_mask;
    std::vector<std::unique_ptr<PropItem>> m_items; ///< in creation order
};
