// The colour box dialog of the first legend control and its painter: one colour and one line
// of text at a position.
#pragma once

#include "framework/controls/CShowColor.h"
#include "platform/mfc/window/CDialog.h"

class CMyColorBox : public CDialog {
public:
    CMyColorBox();
    CShowColor& ColorBox() { return m_colorBox; }

protected:
    BOOL OnInitDialog() override;
    void OnSize(UINT type, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    CShowColor m_colorBox;
};
