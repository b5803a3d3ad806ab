// Selection access of a feature definition held for one block and given back on every path.
#pragma once

#include "host/api/IFeatureData.h"

/// Asks `data` for selection access with `document` and no component; ends it when the scope ends.
class modSelectionAccess {
public:
    modSelectionAccess(IFeatureData* data, IDispatch* document) : m_data(data) {
        VARIANT_BOOL granted = 0;
        if (m_data && SUCCEEDED(m_data->AccessSelections(document, nullptr, &granted)) && granted)
            m_granted = true;
    }
    ~modSelectionAccess() {
        if (m_granted)
            m_data->ReleaseSelectionAccess();
    }
    modSelectionAccess(const modSelectionAccess&) = delete;
    modSelectionAccess& operator=(const modSelectionAccess&) = delete;

    bool Granted() const { return m_granted; }

private:
    IFeatureData* m_data;
    bool m_granted = false;
};
