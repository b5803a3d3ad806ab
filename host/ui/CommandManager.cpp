#include "host/ui/CommandManager.h"

#include "platform/com/DispArgs.h"
#include "platform/com/Variant.h"

namespace kv::host {

namespace {

std::wstring Text(BSTR text) {
    return text ? std::wstring(text, SysStringLen(text)) : std::wstring();
}

} // namespace

CommandGroup::CommandGroup(LONG id, std::wstring title, std::shared_ptr<CallbackLink> link)
    : HostObject("command group"), id_(id), title_(std::move(title)), link_(std::move(link)) {}

const CommandGroup::Item* CommandGroup::Find(const std::wstring& name) const {
    for (const Item& item : items_)
        if (!item.name.empty() && item.name == name)
            return &item;
    return nullptr;
}

LONG CommandGroup::Insert(Item item, LONG position) {
    if (position < 0 || static_cast<size_t>(position) >= items_.size()) {
        items_.push_back(std::move(item));
        return static_cast<LONG>(items_.size() - 1);
    }
    items_.insert(items_.begin() + position, std::move(item));
    return position;
}

bool CommandGroup::IsEnabled(const std::wstring& name) const {
    const Item* item = Find(name);
    if (!item || !link_->callback)
        return false;
    if (item->enable.empty())
        return true;
    VARIANT answer;
    VariantInit(&answer);
    HRESULT hr = kv::com::InvokeByName(link_->callback, item->enable.c_str(), DISPATCH_METHOD, &answer);
    bool enabled = false;
    if (SUCCEEDED(hr) && SUCCEEDED(VariantChangeType(&answer, &answer, 0, VT_I4)))
        enabled = answer.lVal == 1;
    VariantClear(&answer);
    return enabled;
}

HRESULT CommandGroup::Click(const std::wstring& name) {
    const Item* item = Find(name);
    if (!item)
        return E_INVALIDARG;
    if (!link_->callback)
        return E_FAIL;
    if (!IsEnabled(name))
        return S_FALSE;
    // The callback may change the group; keep the name, not the item.
    std::wstring command = item->command;
    return kv::com::InvokeByName(link_->callback, command.c_str(), DISPATCH_METHOD, nullptr);
}

HRESULT CommandGroup::AddItem(BSTR name, LONG position, BSTR hint, BSTR tooltip, LONG, BSTR command,
                              BSTR enable, LONG userId, LONG, LONG* index) {
    if (!index)
        return E_POINTER;
    if (Text(name).empty() || Text(command).empty())
        return E_INVALIDARG;
    *index = Insert({Text(name), Text(command), Text(enable), Text(hint), Text(tooltip), userId}, position);
    return S_OK;
}

HRESULT CommandGroup::AddSpacer(LONG position, VARIANT_BOOL* done) {
    Insert({}, position);
    if (done)
        *done = 1;
    return S_OK;
}

HRESULT CommandGroup::Activate(VARIANT_BOOL* done) {
    if (!done)
        return E_POINTER;
    *done = active_ ? 0 : 1;
    active_ = true;
    return S_OK;
}

HRESULT CommandGroup::get_DocumentTypeMask(LONG* mask) {
    if (!mask)
        return E_POINTER;
    *mask = documentTypeMask_;
    return S_OK;
}

HRESULT CommandGroup::put_DocumentTypeMask(LONG mask) {
    documentTypeMask_ = mask;
    return S_OK;
}

HRESULT CommandGroup::SetDocumentTypeValue(LONG flag, LONG value) {
    documentTypeValues_[flag] = value;
    return S_OK;
}

HRESULT CommandGroup::SetImageLists(BSTR small, BSTR large) {
    images_[0] = Text(small);
    images_[1] = Text(large);
    return S_OK;
}

HRESULT CommandGroup::SetGroupImages(BSTR small, BSTR large) {
    images_[2] = Text(small);
    images_[3] = Text(large);
    return S_OK;
}

HRESULT CommandGroup::get_HasToolbar(VARIANT_BOOL* on) {
    if (!on)
        return E_POINTER;
    *on = hasToolbar_ ? 1 : 0;
    return S_OK;
}

HRESULT CommandGroup::put_HasToolbar(VARIANT_BOOL on) {
    hasToolbar_ = on != 0;
    return S_OK;
}

HRESULT CommandGroup::get_HasMenu(VARIANT_BOOL* on) {
    if (!on)
        return E_POINTER;
    *on = hasMenu_ ? 1 : 0;
    return S_OK;
}

HRESULT CommandGroup::put_HasMenu(VARIANT_BOOL on) {
    hasMenu_ = on != 0;
    return S_OK;
}

LONG CommandGroup::DocumentTypeValue(LONG flag) const {
    auto found = documentTypeValues_.find(flag);
    return found == documentTypeValues_.end() ? 0 : found->second;
}

CommandManager::CommandManager(std::shared_ptr<CallbackLink> link)
    : HostObject("command manager"), link_(std::move(link)) {}

CommandGroup* CommandManager::Group(LONG id) const {
    for (const auto& group : groups_)
        if (group->Id() == id)
            return group.Get();
    return nullptr;
}

std::vector<CommandGroup*> CommandManager::Groups() const {
    std::vector<CommandGroup*> groups;
    for (const auto& group : groups_)
        groups.push_back(group.Get());
    return groups;
}

HRESULT CommandManager::CreateCommandGroup(LONG id, BSTR title, BSTR, BSTR, LONG, ICommandGroup** group) {
    if (!group)
        return E_POINTER;
    if (Group(id))
        return E_INVALIDARG;
    kv::ComPtr<CommandGroup> created;
    created.Attach(new CommandGroup(id, Text(title), link_));
    groups_.push_back(created);
    return HandOut(created.Get(), group);
}

HRESULT CommandManager::RemoveCommandGroup(LONG id, VARIANT_BOOL* done) {
    bool removed = false;
    for (auto at = groups_.begin(); at != groups_.end(); ++at)
        if ((*at)->Id() == id) {
            groups_.erase(at);
            removed = true;
            break;
        }
    if (done)
        *done = removed ? 1 : 0;
    return S_OK;
}

} // namespace kv::host
