#include "tools/simplify/criteria/kvUIExtrude.h"

#include "framework/app/dnResLoader.h"
#include "framework/controls/dnDialogHelpers.h"

#include <cmath>

namespace {

/// The seven combos whose resource entry 0 gives way to "any" or "unchanged", with the field each
/// selects.
constexpr int kOptionCombos[] = {714, 716, 693, 694, 717, 711, 712};
/// The controls of the thin-feature block, which moves up when direction 2 is off.
constexpr int kThinBlock[] = {478, 549, 666, 450, 668, 667, 391, 448, 449, 669, 670, 519};

int Ceil(double x) {
    return static_cast<int>(std::ceil(x));
}

} // namespace

BEGIN_MESSAGE_MAP(kvUIExtrude, dnCriteriaDialog)
ON_CBN_SELCHANGE(385, OnEndCondition1)
ON_CBN_SELCHANGE(386, OnEndCondition2)
ON_CBN_SELCHANGE(717, OnDirection2)
ON_CBN_SELCHANGE(667, OnThinType)
ON_CBN_SELCHANGE(672, OnStartCondition)
ON_BN_CLICKED(181, OnDraft1)
ON_BN_CLICKED(182, OnChangeDraft1)
ON_BN_CLICKED(184, OnDraft2)
ON_BN_CLICKED(183, OnChangeDraft2)
ON_BN_CLICKED(478, OnThin)
ON_BN_CLICKED(391, OnCompareThickness1)
ON_BN_CLICKED(393, OnCompareDraftAngle1)
ON_BN_CLICKED(390, OnCompareDepth1)
ON_BN_CLICKED(400, OnCompareDraftAngle2)
ON_BN_CLICKED(397, OnCompareDepth2)
ON_BN_CLICKED(674, OnCompareStartOffset)
ON_BN_CLICKED(669, OnCompareThickness2)
END_MESSAGE_MAP()

kvUIExtrude::kvUIExtrude() : dnCriteriaDialog(kTemplateId) {}

void kvUIExtrude::DoDataExchange(CDataExchange* dx) {
    const bool save = dx->m_bSaveAndValidate != FALSE;
    DDX_Check(dx, 181, draft1On);
    DDX_Control(dx, 159, m_depth1Edit);
    m_depth1Edit.SetValue(save, depth1);
    DDX_Control(dx, 430, m_draftAngle1Edit);
    m_draftAngle1Edit.SetValue(save, draftAngle1);
    DDX_CBIndex(dx, 385, endCondition1Index);
    DDX_Control(dx, 448, m_thickness1Edit);
    m_thickness1Edit.SetValue(save, thickness1);
    DDX_Check(dx, 180, draft1Option);
    DDX_Check(dx, 182, changeDraft1);
    DDX_Check(dx, 478, thinFeature);
    DDX_Check(dx, 184, draft2On);
    DDX_Control(dx, 160, m_depth2Edit);
    m_depth2Edit.SetValue(save, depth2);
    DDX_Control(dx, 431, m_draftAngle2Edit);
    m_draftAngle2Edit.SetValue(save, draftAngle2);
    DDX_CBIndex(dx, 717, direction2Index);
    DDX_CBIndex(dx, 386, endCondition2Index);
    DDX_Check(dx, 185, draft2Option);
    DDX_Check(dx, 183, changeDraft2);
    DDX_CBIndex(dx, 672, startConditionIndex);
    DDX_CBIndex(dx, 714, bossOptionIndex);
    DDX_CBIndex(dx, 716, cutOptionIndex);
    DDX_CBIndex(dx, 667, thinTypeIndex);
    DDX_Control(dx, 675, m_startOffsetEdit);
    m_startOffsetEdit.SetValue(save, startOffset);
    DDX_Control(dx, 670, m_thickness2Edit);
    m_thickness2Edit.SetValue(save, thickness2);
    DDX_CBIndex(dx, 693, endOption1AIndex);
    DDX_CBIndex(dx, 694, endOption1BIndex);
    DDX_CBIndex(dx, 711, endOption2AIndex);
    DDX_CBIndex(dx, 712, endOption2BIndex);
    DDX_Control(dx, 392, m_draftAngle1Spin);
    DDX_Control(dx, 449, m_thickness1Spin);
    DDX_Control(dx, 387, m_depth1Spin);
    DDX_Control(dx, 399, m_draftAngle2Spin);
    DDX_Control(dx, 388, m_depth2Spin);
    DDX_Control(dx, 676, m_startOffsetSpin);
    DDX_Control(dx, 519, m_thickness2Spin);
}

BOOL kvUIExtrude::OnInitDialog() {
    using namespace dnCriteriaStrings;
    const bool find = mode != kModifyMode;
    const double least = find ? 0.0 : 1e-6;
    SetupEdit(m_depth1Edit, m_depth1Spin, depth1, least, 1, 1000.0, 1, kRangeMessage, find);
    SetupEdit(m_depth2Edit, m_depth2Spin, depth2, least, 1, 1000.0, 1, kRangeMessage, find);
    SetupEdit(m_startOffsetEdit, m_startOffsetSpin, startOffset, least, 1, 1000.0, 1, kRangeMessage, find);
    SetupEdit(m_thickness1Edit, m_thickness1Spin, thickness1, least, 1, 10000.0, 1, kRangeMessage, find);
    SetupEdit(m_thickness2Edit, m_thickness2Spin, thickness2, least, 1, 10000.0, 1, kRangeMessage, find);
    const double leastAngle = find ? 0.0 : 1e-8;
    SetupEdit(m_draftAngle1Edit, m_draftAngle1Spin, draftAngle1, leastAngle, 1, kMaxDraftAngle, 1,
              kRangeMessage, find);
    SetupEdit(m_draftAngle2Edit, m_draftAngle2Spin, draftAngle2, leastAngle, 1, kMaxDraftAngle, 1,
              kRangeMessage, find);
    const BOOL focus = dnCriteriaDialog::OnInitDialog();

    compactLayout = false;
    ShowComparison(390, cmpDepth1);
    ShowComparison(393, cmpDraftAngle1);
    ShowComparison(391, cmpThickness1);
    ShowComparison(397, cmpDepth2);
    ShowComparison(400, cmpDraftAngle2);
    ShowComparison(674, cmpStartOffset);
    ShowComparison(669, cmpThickness2);
    SetChecked(478, thinFeature);
    SelectCombo(385, endCondition1Index);
    GetWindowRect(&initialRect);

    OnStartCondition();
    OnEndCondition1();
    OnThin();
    OnDraft1();

    SetTitleString(featureKind == 2 ? 2781 : 2779);
    ShowItems({713, 714}, featureKind == 1);
    ShowItems({715, 716}, featureKind == 2);
    const int selections[] = {bossOptionIndex, cutOptionIndex,   endOption1AIndex, endOption1BIndex,
                              direction2Index, endOption2AIndex, endOption2BIndex};
    for (size_t i = 0; i < std::size(kOptionCombos); ++i) {
        DeleteComboEntry(kOptionCombos[i], 0);
        InsertComboString(kOptionCombos[i], 0, find ? kAny : kUnchanged);
        SelectCombo(kOptionCombos[i], selections[i]);
    }
    ShowItems({180, 182, 185, 183}, false);
    OnDirection2();
    if (find)
        return focus;

    DeleteComboEntry(672, 0);
    SelectCombo(672, startConditionIndex);
    OnStartCondition();
    LockComboUnchanged(672);
    ShowItems({674}, false);

    ShowItems({180, 182}, true);
    SetChecked(182, BST_UNCHECKED);
    OnChangeDraft1();
    ShowItems({390, 393}, false);

    DeleteComboEntry(385, 0);
    SelectCombo(385, endCondition1Index);
    OnEndCondition1();
    LockComboUnchanged(385);
    SetChecked(183, BST_UNCHECKED);
    OnChangeDraft2();
    ShowItems({397, 400}, false);
    EnableItems({717}, false);

    DeleteComboEntry(386, 0);
    SelectCombo(386, endCondition2Index);
    OnEndCondition2();
    LockComboUnchanged(386);
    EnableItems({478}, false);

    DeleteComboEntry(667, 0);
    SelectCombo(667, thinTypeIndex);
    OnThinType();
    ShowItems({391, 669}, false);

    SetTitleString(featureKind == 2 ? 2782 : 2780);
    {
        const dnResLoader scope;
        SetDlgItemText(181, LoadResString(2860));
    }

    const bool direction2 = Direction2On();
    if (depthPresence == 0) {
        ShowItems({394, 159, 387}, false);
        if (direction2)
            ShowItems({396, 160, 388}, false);
    } else {
        ShowItems({394, 159, 387}, true);
        if (direction2)
            ShowItems({396, 160, 388}, true);
        if (depthPresence == 2) {
            m_depth1Edit.SetWindowText(L"");
            if (direction2)
                m_depth2Edit.SetWindowText(L"");
        }
    }
    if (blankValues) {
        Blank(m_depth1Edit);
        Blank(m_thickness1Edit);
        Blank(m_thickness2Edit);
        Blank(m_draftAngle1Edit);
        Blank(m_depth2Edit);
        Blank(m_draftAngle2Edit);
    }
    return focus;
}

void kvUIExtrude::OnOK() {
    if (mode == kModifyMode) {
        thickness1Given = !m_thickness1Edit.m_empty;
        draftAngle1Given = !m_draftAngle1Edit.m_empty;
        depth1Given = !m_depth1Edit.m_empty;
        thickness2Given = !m_thickness2Edit.m_empty;
        draftAngle2Given = !m_draftAngle2Edit.m_empty;
        depth2Given = !m_depth2Edit.m_empty;
    }
    dnCriteriaDialog::OnOK();
}

int kvUIExtrude::EndCode(int comboId) const {
    const int index = ComboIndex(comboId);
    return mode == kModifyMode ? index : index - 1;
}

void kvUIExtrude::OnEndCondition1() {
    const int code = EndCode(385);
    EnableItems({394, 390, 159, 387}, code == 0 || code == 6);
    ShowItems({703, 704, 693, 694}, code == 5);
    if (code != 6) {
        ShowItems({717}, true);
        return;
    }
    ShowItems({717}, false);
    if (ComboIndex(717) == 1) {
        SelectCombo(717, 2);
        OnDirection2();
    }
}

void kvUIExtrude::OnEndCondition2() {
    const int code = EndCode(386);
    EnableItems({396, 397, 160, 388}, code == 0);
    ShowItems({708, 709, 711, 712}, code == 5 && mode != kModifyMode);
}

void kvUIExtrude::OnDirection2() {
    ApplyLayout();
    OnEndCondition2();
    OnDraft2();
    const bool on = Direction2On();
    ShowItems({680, 681, 682, 386, 184, 396, 397, 160, 388, 398, 400, 431, 399, 185}, on);
    if (ComboIndex(386) == 6)
        ShowItems({708, 709, 711, 712}, on);
    if (mode == kModifyMode) {
        ShowItems({185, 183}, on);
        ShowItems({397, 400}, false);
    }
}

void kvUIExtrude::OnDraft1() {
    EnableItems({395, 393, 430, 392, 180}, IsChecked(181));
}

void kvUIExtrude::OnChangeDraft1() {
    const bool change = IsChecked(182);
    EnableItems({181}, change);
    EnableItems({395, 393, 430, 392, 180}, change && IsChecked(181));
}

void kvUIExtrude::OnDraft2() {
    EnableItems({398, 400, 431, 399, 185}, IsChecked(184) && Direction2On());
}

void kvUIExtrude::OnChangeDraft2() {
    const bool change = IsChecked(183);
    EnableItems({184}, change);
    EnableItems({398, 400, 431, 399, 185}, change && IsChecked(184));
}

void kvUIExtrude::OnThin() {
    ApplyLayout();
    const bool thin = IsChecked(478);
    ShowItems({666, 450, 667, 391, 448, 449, 668, 669, 670, 519}, thin);
    if (thin)
        OnThinType();
}

void kvUIExtrude::OnThinType() {
    const int index = ComboIndex(667);
    const bool find = mode != kModifyMode;
    const bool secondRow = find ? (index == 0 || index == 3) : index == 2;
    ShowItems({668, 670, 519}, secondRow);
    if (find)
        ShowItems({669}, secondRow);
    EnableItems({450, 391, 448, 449, 668, 670, 519}, !(find && index == 0));
}

void kvUIExtrude::OnStartCondition() {
    const bool shown = mode == kModifyMode ? startConditionIndex == 1 : ComboIndex(672) == 2;
    ShowItems({673, 674, 675, 676}, shown);
}

void kvUIExtrude::ApplyLayout() {
    const int h = initialRect.Height();
    const bool thin = IsChecked(478);
    const bool direction2 = Direction2On();
    int height = h;
    if (thin && !direction2)
        height = h - Ceil(0.18 * h);
    else if (!thin && direction2)
        height = h - Ceil(0.17 * h);
    else if (!thin && !direction2)
        height = h - Ceil(0.44 * h);
    CRect now;
    GetWindowRect(&now);
    SetWindowPos(nullptr, now.left, now.top, now.Width(), height, SWP_NOZORDER | SWP_NOACTIVATE);
    const int shift = Ceil(0.27 * h);
    if (!direction2 && !compactLayout) {
        MoveThinBlock(-shift);
        compactLayout = true;
    } else if (direction2 && compactLayout) {
        MoveThinBlock(shift);
        compactLayout = false;
    }
}

void kvUIExtrude::MoveThinBlock(int dy) {
    for (int id : kThinBlock) {
        HWND item = Item(id);
        if (!item)
            continue;
        CRect rect;
        ::GetWindowRect(item, &rect);
        ScreenToClient(&rect);
        ::MoveWindow(item, rect.left, rect.top + dy, rect.Width(), rect.Height(), TRUE);
    }
}
