// Dialog data exchange: moving values between member variables and controls, with the
// validation messages users see when a value does not fit.
#pragma once

#include "platform/mfc/window/CWnd.h"

/// The state of one UpdateData pass.
class CDataExchange {
public:
    CDataExchange(CWnd* dialog, BOOL saveAndValidate);

    BOOL m_bSaveAndValidate; ///< TRUE: controls to members
    CWnd* m_pDlgWnd;
    int m_idLastControl = 0;
    BOOL m_bEditLastControl = FALSE;
    BOOL m_bFailed = FALSE; ///< once set, later exchanges of the pass do nothing

    /// The control `id` of the dialog; records it as the last control. Null (and a failed
    /// pass) when the dialog has no such control.
    HWND PrepareCtrl(int id);
    HWND PrepareEditCtrl(int id);
    /// Marks the pass failed and puts the focus on the last control (selecting an edit's text).
    void Fail();
};

void DDX_Control(CDataExchange* dx, int id, CWnd& control);
/// int is LONG and UINT is DWORD here, so these also serve LONG and DWORD members.
void DDX_Text(CDataExchange* dx, int id, int& value);
void DDX_Text(CDataExchange* dx, int id, UINT& value);
void DDX_Text(CDataExchange* dx, int id, float& value);
void DDX_Text(CDataExchange* dx, int id, double& value);
void DDX_Text(CDataExchange* dx, int id, CString& value);
void DDX_Check(CDataExchange* dx, int id, int& value);
/// `value` is the index of the checked button of the group starting at `id` (-1: none).
void DDX_Radio(CDataExchange* dx, int id, int& value);
void DDX_CBIndex(CDataExchange* dx, int id, int& index);
void DDX_CBString(CDataExchange* dx, int id, CString& value);
void DDX_LBIndex(CDataExchange* dx, int id, int& index);
void DDX_LBString(CDataExchange* dx, int id, CString& value);

void DDV_MinMaxInt(CDataExchange* dx, int value, int minimum, int maximum);
void DDV_MinMaxUInt(CDataExchange* dx, UINT value, UINT minimum, UINT maximum);
void DDV_MinMaxLong(CDataExchange* dx, LONG value, LONG minimum, LONG maximum);
void DDV_MinMaxDouble(CDataExchange* dx, const double& value, double minimum, double maximum);
/// Saving: fails when the text is longer than `count`; loading: limits the edit to `count`.
void DDV_MaxChars(CDataExchange* dx, const CString& value, int count);
