// The Power Select part document: the filter set built from the settings, the selection engine,
// the note manager and the face colour store of the result display.
#pragma once

#include "framework/docs/CKvPartDoc.h"
#include "tools/filterpick/dnpslFilter.h"

#include <memory>
#include <vector>

class dnpslEngine;
class dnKvAnnotMgr;
class dnpslFaceColorStore;

/// Row of each filter in the filter set (and in the main dialog's filter list).
enum dnpslFilterRow {
    PSL_ROW_EDGE_CONVEXITY = 0,
    PSL_ROW_EDGE_ANGLE = 1,
    PSL_ROW_FACE_COLOR = 2,
    PSL_ROW_FEATURE_COLOR = 3,
    PSL_ROW_FEATURE_TYPE = 4,
    PSL_ROW_FEATURE_NAME = 5,
    PSL_ROW_SURFACE_TYPE = 6,
    PSL_FILTER_COUNT = 7,
};

/// The part wrapper with everything Power Select works on in that part.
class dnpslDoc : public CKvPartDoc {
public:
    explicit dnpslDoc(IModelDoc* doc);
    /// Deletes the filters, the colour store (emptied first), the engine and the note manager.
    ~dnpslDoc() override;

    /// Creates the seven filters from the settings, in row order.
    void BuildFilterSet();
    /// Refreshes the feature label options from the host.
    void ReadDisplaySettings();

    dnpslEngine* GetEngine() const { return m_engine.get(); }
    dnKvAnnotMgr* GetNotes() const { return m_notes.get(); }
    dnpslFaceColorStore* GetColorStore() const { return m_colorStore.get(); }
    /// Filter of a row (dnpslFilterRow), or null.
    dnpslFilter* GetFilter(int row) const;

    std::unique_ptr<dnpslEngine> m_engine;
    /// The filters in row order.
    std::vector<std::unique_ptr<dnpslFilter>> m_filterSet;
    std::unique_ptr<dnKvAnnotMgr> m_notes;
    std::unique_ptr<dnpslFaceColorStore> m_colorStore;
    int m_showFeatureNames = 1;
    int m_showFeatureDescriptions = 0;
};

/// The document the application creates for a host part.
class dnpslKvDoc : public dnpslDoc {
public:
    /// Builds the filter set, the colour store (initial colours read), the engine and the note
    /// manager, then reads the display settings.
    explicit dnpslKvDoc(IModelDoc* doc);
    ~dnpslKvDoc() override;

    /// The colour pick: while a colour panel with its pick box set is current, the colour of the
    /// selected face or feature goes into it. Answers the base hook's value.
    int OnPartEvent13() override;
    /// The pick itself, also run by the colour panels when their pick box is ticked.
    int PickColorFromSelection();
};
