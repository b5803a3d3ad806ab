// An add-in's command manager and its command groups. Commands run on the add-in's callback
// object by name; the link to that object is cut when the add-in unloads, so a group the add-in
// still holds never calls into unloaded code.
#pragma once

#include "host/api/ICommandManager.h"
#include "host/model/HostObject.h"
#include "platform/com/ComPtr.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kv::host {

/// The callback object an add-in's groups call; not counted, cleared when the add-in unloads.
struct CallbackLink {
    IDispatch* callback = nullptr;
};

class CommandGroup final : public HostObject<ICommandGroup> {
public:
    struct Item {
        std::wstring name;    ///< empty for a spacer
        std::wstring command; ///< callback method run by a click
        std::wstring enable;  ///< callback method answering 1 when enabled; empty: always
        std::wstring hint;
        std::wstring tooltip;
        LONG userId = 0;
    };

    CommandGroup(LONG id, std::wstring title, std::shared_ptr<CallbackLink> link);

    LONG Id() const { return id_; }
    const std::wstring& Title() const { return title_; }
    bool IsActive() const { return active_; }
    const std::vector<Item>& Items() const { return items_; }
    /// Whether the item `name` is enabled now (its enable method answers 1). False for an
    /// unknown item or a lost callback.
    bool IsEnabled(const std::wstring& name) const;
    /// Clicks the item `name` as the user would: S_OK after its command ran, S_FALSE when it is
    /// disabled, E_INVALIDARG for an unknown item, otherwise the failure of the call.
    HRESULT Click(const std::wstring& name);

    HRESULT AddItem(BSTR name, LONG position, BSTR hint, BSTR tooltip, LONG imageIndex, BSTR command,
                    BSTR enable, LONG userId, LONG options, LONG* index) override;
    HRESULT AddSpacer(LONG position, VARIANT_BOOL* done) override;
    HRESULT Activate(VARIANT_BOOL* done) override;
    HRESULT get_DocumentTypeMask(LONG* mask) override;
    HRESULT put_DocumentTypeMask(LONG mask) override;
    HRESULT SetDocumentTypeValue(LONG flag, LONG value) override;
    HRESULT SetImageLists(BSTR small, BSTR large) override;
    HRESULT SetGroupImages(BSTR small, BSTR large) override;
    HRESULT get_HasToolbar(VARIANT_BOOL* on) override;
    HRESULT put_HasToolbar(VARIANT_BOOL on) override;
    HRESULT get_HasMenu(VARIANT_BOOL* on) override;
    HRESULT put_HasMenu(VARIANT_BOOL on) override;

    LONG DocumentTypeValue(LONG flag) const;
    /// The image paths: small and large item strips, small and large group image.
    const std::wstring& Image(int index) const { return images_[index]; }
    bool HasToolbar() const { return hasToolbar_; }
    bool HasMenu() const { return hasMenu_; }

private:
    const Item* Find(const std::wstring& name) const;
    /// Places `item` at `position` (-1 or past the end: last); answers its index.
    LONG Insert(Item item, LONG position);

    LONG id_;
    std::wstring title_;
    std::shared_ptr<CallbackLink> link_;
    std::vector<Item> items_;
    bool active_ = false;
    LONG documentTypeMask_ = 0;
    std::map<LONG, LONG> documentTypeValues_;
    std::wstring images_[4];
    bool hasToolbar_ = true;
    bool hasMenu_ = true;
};

class CommandManager final : public HostObject<ICommandManager> {
public:
    explicit CommandManager(std::shared_ptr<CallbackLink> link);

    /// The group `id`, null when none.
    CommandGroup* Group(LONG id) const;
    /// The groups in creation order.
    std::vector<CommandGroup*> Groups() const;

    HRESULT CreateCommandGroup(LONG id, BSTR title, BSTR tooltip, BSTR hint, LONG options,
                               ICommandGroup** group) override;
    HRESULT RemoveCommandGroup(LONG id, VARIANT_BOOL* done) override;

private:
    std::shared_ptr<CallbackLink> link_;
    std::vector<kv::ComPtr<CommandGroup>> groups_;
};

} // namespace kv::host
