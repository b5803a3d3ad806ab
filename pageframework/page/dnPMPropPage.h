// The base of every tool's PropertyManager page and the callback object the host calls.
#pragma once

#include "frameworkbase/dnCmdTargetPtr.h"
#include "host/api/IKelvane.h"
#include "host/api/IPropertyManagerPage.h"
#include "platform/com/ComPtr.h"
#include "platform/mfc/Afx.h"

class dnPMPropPage;

/// The host's callbacks, each forwarded to one operation of the page. The host keeps its own
/// reference, so the handler may outlive its page: it then answers E_FAIL.
class dnPMPropPageHandler : public CCmdTarget {
    DECLARE_DYNCREATE(dnPMPropPageHandler)

public:
    /// A handler without a page (dynamic creation).
    dnPMPropPageHandler();
    explicit dnPMPropPageHandler(dnPMPropPage* page);

    /// The page is going: later callbacks find no page.
    void DetachPage() { m_page = nullptr; }

    BEGIN_INTERFACE_PART(PageHandler, IPropertyManagerPage2Handler3)
    HRESULT OnClose(LONG reason) override;
    HRESULT AfterClose() override;
    HRESULT OnHelp(VARIANT_BOOL* handled) override;
    HRESULT OnControlFlag(LONG id, VARIANT_BOOL flag) override;
    HRESULT OnGroupCheck(LONG id, VARIANT_BOOL checked) override;
    HRESULT OnCheckboxCheck(LONG id, VARIANT_BOOL checked) override;
    HRESULT OnOptionCheck(LONG id) override;
    HRESULT OnButtonPress(LONG id) override;
    HRESULT OnTextboxChanged(LONG id, BSTR text) override;
    HRESULT OnNumberboxChanged(LONG id, double value) override;
    HRESULT OnComboboxSelectionChanged(LONG id, LONG index) override;
    HRESULT OnListboxSelectionChanged(LONG id, LONG index) override;
    HRESULT OnControlNotification(LONG id) override;
    HRESULT OnSelectionListChanged(LONG id, LONG count) override;
    HRESULT Unused15() override;
    HRESULT Unused16() override;
    HRESULT OnComboboxEditChanged(LONG id, BSTR text) override;
    HRESULT OnControlData(LONG id, VARIANT_BOOL flag, IUnknown* data) override;
    HRESULT OnPageNotification(IUnknown* data) override;
    HRESULT Unused20() override;
    HRESULT Unused21() override;
    HRESULT Unused22() override;
    HRESULT Unused23() override;
    HRESULT OnValueChanged(LONG id, double value) override;
    HRESULT OnDocumentRequest() override;
    HRESULT Unused26() override;
    HRESULT Unused27() override;
    END_INTERFACE_PART(PageHandler)

    DECLARE_INTERFACE_MAP()

private:
    dnPMPropPage* m_page;
};

class dnPMPropPage : public CObject {
public:
    /// Creates the host page on `application` (may be null: no page, default increments).
    dnPMPropPage(IKelvane* application, const CString& title, long options);
    ~dnPMPropPage() override;
    dnPMPropPage(const dnPMPropPage&) = delete;
    dnPMPropPage& operator=(const dnPMPropPage&) = delete;

    /// Creates the host page and the handler once; subclasses add their controls after it.
    virtual void CreatePage(IKelvane* application);
    virtual void ShowPage();
    virtual void OnPageClosed() {}
    /// Non-zero refuses the close.
    virtual int OnCloseAccept() { return 0; }
    virtual void OnCloseCancel() {}
    virtual void OnCloseReason5() {}
    virtual void OnCloseReason4() {}
    virtual void OnDocumentRequest() {}
    virtual void OnHelpRequest(VARIANT_BOOL* /*handled*/) {}
    virtual void OnFlagChanged(int /*id*/, VARIANT_BOOL /*flag*/) {}
    virtual void OnGroupCheckChanged(int /*id*/, VARIANT_BOOL /*checked*/) {}
    virtual void OnCheckChanged(int /*id*/, VARIANT_BOOL /*checked*/) {}
    virtual void OnOptionChecked(int /*id*/) {}
    virtual void OnButtonPressed(int /*id*/) {}
    virtual void OnTextChanged(int /*id*/, BSTR /*text*/) {}
    virtual void OnNumberChanged(int /*id*/, double /*value*/) {}
    virtual void OnComboSelChanged(int /*id*/, long /*index*/) {}
    virtual void OnListSelChanged(int /*id*/, long /*index*/) {}
    virtual void OnSelectionListChanged(int /*id*/, long /*count*/) {}
    virtual void OnValueEvent(int id, double value) = 0;
    virtual void OnControlEvent(int /*id*/) {}
    virtual void OnComboTextChanged(int /*id*/, BSTR /*text*/) {}
    /// Asks the host page to close as accepted.
    virtual void CloseAccept();
    virtual void CloseCancel();
    virtual void OnPageEvent() {}

    void ReleaseAuxInterface();

    const CString& GetTitle() const { return m_title; }
    long GetOptions() const { return m_options; }
    IPropertyManagerPage* GetHostPage() const { return m_pPage; }
    dnPMPropPageHandler* GetHandler() const { return m_pHandler.get(); }

protected:
    kv::ComPtr<IPropertyManagerPage> m_pPage;
    dnCmdTargetPtr<dnPMPropPageHandler> m_pHandler;
    /// The host's status element showing the page's title, held while the page lives.
    kv::ComPtr<IUnknown> m_pAuxInterface;
    CString m_title;
    long m_options;
    double m_lengthIncrement = 0.01;
    double m_secondLengthIncrement = 0.00254;
    double m_angleIncrement = 0.017453292519943295;

private:
    void ReleaseHandler();
};
