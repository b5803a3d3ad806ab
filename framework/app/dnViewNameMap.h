// The host's nine standard views by number ("1" to "9") and by display name, both ways. Each
// tool application holds one and fills it with its own resource library current.
#pragma once

#include "platform/mfc/Afx.h"

#include <map>
#include <string>
#include <vector>

class dnViewNameMap {
public:
    /// Loads the display names of views 1 to 9 from the current resource library.
    void SetupViewNamesMaps();
    void LoadStandardViewNames() { SetupViewNamesMaps(); }
    /// Records `name` ↔ `viewId` in both maps.
    void SetViewMaps(const CString& name, const CString& viewId);
    void AddViewName(const CString& name, const CString& viewId) { SetViewMaps(name, viewId); }
    /// The display name of `viewId`; `name` is left as it was for an unknown id.
    void GetViewNameFromViewID(const CString& viewId, CString& name) const;
    /// The view number text of `name`; `viewId` is left as it was for an unknown name.
    void GetViewIDFromViewName(const CString& name, CString& viewId) const;

private:
    std::map<std::wstring, std::wstring> m_idToName;
    std::map<std::wstring, std::wstring> m_nameToId;
};

namespace kv::view_names {

/// View number and the string id of its display name.
inline constexpr struct {
    long view;
    UINT text;
} kStandardViews[] = {{1, 171}, {2, 168}, {3, 173}, {4, 174}, {5, 175},
                      {6, 169}, {7, 172}, {8, 176}, {9, 170}};

/// The view ids of a report's "ViewIDList" setting ("1,7,"), in their order, blanks trimmed and
/// empty pieces left out.
inline std::vector<CString> SplitViewIdList(const CString& list) {
    std::vector<CString> ids;
    int start = 0;
    while (start < list.GetLength()) {
        int end = list.Find(L',', start);
        if (end < 0)
            end = list.GetLength();
        CString id = list.Mid(start, end - start);
        id.Trim();
        if (!id.IsEmpty())
            ids.push_back(id);
        start = end + 1;
    }
    return ids;
}

} // namespace kv::view_names

inline void dnViewNameMap::SetupViewNamesMaps() {
    for (const auto& entry : kv::view_names::kStandardViews) {
        CString name;
        name.LoadString(entry.text);
        CString id;
        id.Format(L"%ld", entry.view);
        SetViewMaps(name, id);
    }
}

inline void dnViewNameMap::SetViewMaps(const CString& name, const CString& viewId) {
    m_nameToId[std::wstring(name.GetString())] = viewId.GetString();
    m_idToName[std::wstring(viewId.GetString())] = name.GetString();
}

inline void dnViewNameMap::GetViewNameFromViewID(const CString& viewId, CString& name) const {
    auto found = m_idToName.find(viewId.GetString());
    if (found != m_idToName.end())
        name = found->second.c_str();
}

inline void dnViewNameMap::GetViewIDFromViewName(const CString& name, CString& viewId) const {
    auto found = m_nameToId.find(name.GetString());
    if (found != m_nameToId.end())
        viewId = found->second.c_str();
}
