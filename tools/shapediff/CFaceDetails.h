// The face details dialog: the measures and surface parameters of one pair of modified faces side
// by side, each list showing its own face's surface.
#pragma once

#include "framework/controls/CResizeDialog.h"
#include "platform/mfc/window/CListBox.h"

#include <vector>

struct dngdfKvFace;
class FacePairInfo;

class CFaceDetails : public CResizeDialog {
public:
    enum : UINT {
        kTemplate = 129,
        kIdcFace1Title = 1069,
        kIdcFace2Title = 1070,
        kIdcPerimeter1 = 1047,
        kIdcPerimeter2 = 1054,
        kIdcArea1 = 1048,
        kIdcArea2 = 1055,
        kIdcLoops1 = 1051,
        kIdcLoops2 = 1058,
        kIdcEdges1 = 1052,
        kIdcEdges2 = 1059,
        kIdcList1 = 1072,
        kIdcList2 = 1073,
        kIdcMeasuresTitle = 1117,
        kIdcSurfaceTitle = 1118,
        kIdcPerimeterLabel = 1119,
        kIdcAreaLabel = 1130,
    };

    CFaceDetails();
    ~CFaceDetails() override;

    /// The rows a list shows for one face: its type name, then its surface's parameters.
    static std::vector<CString> ListRows(const FacePairInfo& info, int side);

    const dngdfKvFace* m_pFace1 = nullptr;
    const dngdfKvFace* m_pFace2 = nullptr;
    CString m_titleSuffix;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnSelChangeList1();
    void OnSelChangeList2();
    void OnSize(UINT type, int cx, int cy);

    DECLARE_MESSAGE_MAP()

private:
    void FillList(CListBox& list, const FacePairInfo& info, int side);

    CListBox m_list2;
    CListBox m_list1;
    int m_edges1 = 0;
    int m_edges2 = 0;
    int m_loops1 = 0;
    int m_loops2 = 0;
    CString m_face1Title;
    CString m_face2Title;
};
