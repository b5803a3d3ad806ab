// The controls a tool puts on its PropertyManager page. Each object describes one host control,
// adds it to a page or into a group box once, and then passes values to the host's interfaces;
// states, texts and selections live in the host.
#pragma once

#include "frameworkbase/DNFpArray.h"
#include "host/api/IPropertyManagerPage.h"
#include "host/api/ISelectionManager.h"
#include "platform/com/ComPtr.h"
#include "platform/mfc/Afx.h"

class dnPMPageCtrl {
public:
    dnPMPageCtrl(unsigned id, short kind, const CString& caption, short alignment, long options,
                 const CString& tip);
    virtual ~dnPMPageCtrl();
    dnPMPageCtrl(const dnPMPageCtrl&) = delete;
    dnPMPageCtrl& operator=(const dnPMPageCtrl&) = delete;

    virtual void SetVisible(short visible);
    /// 1 when the control was added, 0 otherwise.
    virtual int AddToPage(IPropertyManagerPage* page) = 0;
    virtual int AddToGroup(IPropertyManagerPageGroup* group) = 0;
    virtual void SetBackgroundColor(long color);

    void SetEnabled(short enabled);
    void SetLeft(short value);
    void SetTop(short value);
    void SetWidth(short value);
    void SetTip(const CString& tip);
    /// The host's answer; the failing HRESULT when the call fails; 0 when not added.
    short SetPictureLabel(const CString& bitmap, const CString& mask);
    short CallHostOption(long code);
    /// The kind's host interface (not counted again); a group box's host group.
    IUnknown* GetTypedInterface() const { return m_pTyped; }

    unsigned GetId() const { return m_id; }
    IPropertyManagerPageControl* GetHostControl() const { return m_pControl; }

protected:
    /// Adds the control through `add` (the page's or the group's AddControl) and asks for the
    /// kind's interface `iid`.
    template <class Host> int AddThrough(Host* host, const IID& iid);
    /// Releases the kind's interface; each derived destructor calls it.
    void ReleaseTyped();

    unsigned m_id;
    kv::ComPtr<IPropertyManagerPageControl> m_pControl;
    short m_kind;
    CString m_caption;
    short m_alignment;
    long m_options;
    CString m_tip;
    /// The kind-specific host interface; null until added.
    kv::ComPtr<IUnknown> m_pTyped;

private:
    virtual const IID& TypedIid() const = 0;
};

/// The common form of the kinds whose host object is one interface `I`.
template <class I> class dnPMPageTypedCtrl : public dnPMPageCtrl {
public:
    using dnPMPageCtrl::dnPMPageCtrl;
    ~dnPMPageTypedCtrl() override { ReleaseTyped(); }
    int AddToPage(IPropertyManagerPage* page) override { return AddThrough(page, TypedIid()); }
    int AddToGroup(IPropertyManagerPageGroup* group) override { return AddThrough(group, TypedIid()); }

protected:
    I* Host() const { return static_cast<I*>(m_pTyped.Get()); }

private:
    const IID& TypedIid() const override { return kv::com::IidOf<I>(); }
};

class dnPMPageLabelCtrl : public dnPMPageTypedCtrl<IPropertyManagerPageLabel> {
public:
    dnPMPageLabelCtrl(unsigned id, const CString& text);
    void SetCaption(const CString& text);
};

class dnPMPageBtnCtrl : public dnPMPageTypedCtrl<IPropertyManagerPageButton> {
public:
    dnPMPageBtnCtrl(unsigned id, const CString& caption, const CString& tip);
    void SetCaption(const CString& text);
};

class dnPMPageCheckCtrl : public dnPMPageTypedCtrl<IPropertyManagerPageCheckbox> {
public:
    dnPMPageCheckCtrl(unsigned id, const CString& caption, const CString& tip);
    void SetChecked(short state);
    /// True only when the host answers exactly 1.
    bool GetChecked() const;
    void SetCaption(const CString& text);
};

class dnPMPageRadioBtnCtrl : public dnPMPageTypedCtrl<IPropertyManagerPageOption> {
public:
    dnPMPageRadioBtnCtrl(unsigned id, const CString& caption, const CString& tip);
    void SetChecked(short state);
    bool GetChecked() const;
    void SetCaption(const CString& text);
    void SetStyle(long style);
    long GetStyle() const;
};

class dnPMPageTextBoxCtrl : public dnPMPageTypedCtrl<IPropertyManagerPageTextbox> {
public:
    dnPMPageTextBoxCtrl(unsigned id, const CString& text);
    BOOL SetText(const CString& text);
    /// The caller owns the BSTR it receives.
    BOOL GetText(BSTR* text);
    BOOL SetStyle(long style);
};

class dnPMPageListBoxCtrl : public dnPMPageTypedCtrl<IPropertyManagerPageListbox> {
public:
    dnPMPageListBoxCtrl(unsigned id, const CString& text);
    BOOL SetItems(short count, BSTR* items);
    BOOL SetSingleItem(const CString& text);
    BOOL ClearItems();
    short GetCurSel() const;
    BOOL SetCurSel(short index);
    BOOL SetHeight(short height);
    BOOL GetItemTextRaw(short index, BSTR* text);
    BOOL ApplyValue(long value);
};

class dnPMPageComboCtrl : public dnPMPageTypedCtrl<IPropertyManagerPageCombobox> {
public:
    dnPMPageComboCtrl(unsigned id, const CString& caption, const CString& tip);
    /// Adds the texts one by one; always 1.
    int AddItems(int count, const CString* items);
    short GetCurSel() const;
    void SetCurSel(short index);
    /// Empty past the last item, on failure and when not added.
    CString GetItemText(short index) const;
    CString SetEditText(const CString& text);
    BOOL DeleteItem(short index);
    virtual BOOL ApplyValue(long value);
};

class dnPMPageGroupCtrl : public dnPMPageCtrl {
public:
    /// Created on the host with `options` + 4.
    dnPMPageGroupCtrl(unsigned id, const CString& caption, long options);
    ~dnPMPageGroupCtrl() override;

    void SetVisible(short visible) override;
    int AddToPage(IPropertyManagerPage* page) override;
    /// Group boxes are not nested: 0.
    int AddToGroup(IPropertyManagerPageGroup* group) override;
    void SetBackgroundColor(long color) override;

    /// Seen by the host only when the group is added afterwards.
    void SetCaption(const CString& caption) { m_caption = caption; }
    void SetExpanded(short expanded);
    bool IsExpanded() const;
    void SetChecked(short state);
    bool IsChecked() const;
    long GetOptions() const { return m_options; }

private:
    IPropertyManagerPageGroup* Host() const {
        return static_cast<IPropertyManagerPageGroup*>(m_pTyped.Get());
    }
    const IID& TypedIid() const override { return IID_IPropertyManagerPageGroup; }
};

class dnPMPageBmpBtnCtrl : public dnPMPageTypedCtrl<IPropertyManagerPageBitmapButton> {
public:
    dnPMPageBmpBtnCtrl(unsigned id, long first, long second, long third, const CString& tip);
    /// 0 for a null handle or when not added; 1 when the host took the bitmap.
    BOOL SetBitmap(LONGLONG bitmap, long first, long second, long third);
    BOOL SetFirst(long) { return 0; }
    BOOL SetSecond(long) { return 0; }

private:
    long m_bitmap = 0;
    long m_first;
    long m_second;
    long m_third;
};

class dnPMPageSliderControl : public dnPMPageTypedCtrl<IPropertyManagerPageSlider> {
public:
    dnPMPageSliderControl(unsigned id, const CString& caption, const CString& tip);
    long GetPosition() const;
    void SetPosition(long value);
    long GetMinimum() const;
    void SetMinimum(long value);
    long GetMaximum() const;
    void SetMaximum(long value);
    long GetLineSize() const;
    void SetLineSize(long value);
    long GetPageSize() const;
    void SetPageSize(long value);
    short GetShowTicks() const;
    void SetShowTicks(short value);
    void SetTicks(LONGLONG first, LONGLONG second);
    bool SetTickRange(long first, long second);
};

// ---- number, selection and ActiveX controls ----

class dnPMPageNumCtrl : public dnPMPageTypedCtrl<IPropertyManagerPageNumberbox> {
public:
    /// Stores the range; it reaches the host with ApplyRange once the box is added.
    dnPMPageNumCtrl(unsigned id, const CString& tip, long units, double first, double second,
                    double increment, long flag);
    BOOL SetRange(long units, double first, double second, double increment, long flag);
    BOOL ApplyRange();
    /// Values of 0 or below are refused and change nothing.
    BOOL SetIncrement(double increment);
    /// -1.0 when not added or when the host fails.
    double GetValue() const;
    BOOL SetValue(double value);

    long GetUnits() const { return m_units; }
    double GetIncrement() const { return m_increment; }

protected:
    long m_units;
    double m_first;
    double m_second;
    double m_increment;
    long m_flag;
};

class dnPMPageIntegerNumCtrl : public dnPMPageNumCtrl {
public:
    dnPMPageIntegerNumCtrl(unsigned id, const CString& tip, double first, double second, double increment,
                           long flag);
};
class dnPMPageDoubleNumCtrl : public dnPMPageNumCtrl {
public:
    dnPMPageDoubleNumCtrl(unsigned id, const CString& tip, double first, double second, double increment,
                          long flag);
};
class dnPMPageLinNumCtrl : public dnPMPageNumCtrl {
public:
    dnPMPageLinNumCtrl(unsigned id, const CString& tip, double first, double second, double increment,
                       long flag);
};
class dnPMPageAngNumCtrl : public dnPMPageNumCtrl {
public:
    dnPMPageAngNumCtrl(unsigned id, const CString& tip, double first, double second, double increment,
                       long flag);
};

class dnPMPageSelectionBoxCtrl : public dnPMPageTypedCtrl<IPropertyManagerPageSelectionbox> {
public:
    /// Takes a reference to `selection` (may be null) for the control's lifetime.
    dnPMPageSelectionBoxCtrl(unsigned id, const CString& text, ISelectionManager* selection, long mark);
    ~dnPMPageSelectionBoxCtrl() override;

    BOOL SetHeight(short height);
    /// Tells the host the mark of new picks; the box keeps collecting its own mark. Always 0.
    int SetMark(long mark);
    BOOL SetSelectionFilters(short count, const long* types);
    short SetSelectionColor(short enable, long color);
    BOOL SetBoolOption(short flag);
    BOOL SetIntOption(long value);
    BOOL SetSelectionFocus();
    short HasSelectionFocus() const;
    long GetItemCount() const;
    /// Appends the selected objects with this box's mark; true when `objects` is not empty.
    BOOL GetSelectedObjects(DNFpArray<IDispatch*>& objects) const;

private:
    kv::ComPtr<ISelectionManager> m_pSelection;
    long m_mark;
};

/// The tree control's event interface id, as the connecting code converts it.
extern const wchar_t* const g_treePanelEventIid;

class dnPMPageActiveXCtrl : public dnPMPageTypedCtrl<IPropertyManagerPageActiveX> {
public:
    dnPMPageActiveXCtrl(unsigned id, const CString& text);
    BOOL SetControlClass(const CString& progId, const CString& license);
    BOOL SetHeight(short height);
    short GetHeight() const;
    /// The embedded control, counted for the caller; null when none.
    IUnknown* GetControl() const;
};
