// An assembly document's component tree and its assembly calls. Non-template: the document
// object forwards its IAssemblyDoc calls here.
#pragma once

#include "host/model/DocumentData.h"
#include "host/model/assembly/Component.h"
#include "platform/com/ComPtr.h"

#include <map>
#include <string>
#include <vector>

struct IModelDoc2;

namespace kv::host {

class Application;
class Document;
class Feature;
class Mate;

class AssemblyModel {
public:
    AssemblyModel(Document* document, Application* application, std::vector<ComponentData> components);
    ~AssemblyModel();
    AssemblyModel(const AssemblyModel&) = delete;
    AssemblyModel& operator=(const AssemblyModel&) = delete;

    /// The top-level instances as a file keeps them.
    std::vector<ComponentData> Data() const;
    /// The root component (borrowed): the same object for every configuration, its children
    /// showing the states of the active one.
    Component* Root() const { return root_.Get(); }
    Document* Owner() const { return document_; }
    /// The name of the root component: the owning document's title without its extension.
    std::wstring RootName() const;
    std::wstring ActiveConfiguration() const;
    /// Opens a referenced model hidden through the application; borrowed, null when it does not
    /// open or the document is closed.
    IModelDoc2* OpenModel(const std::wstring& path) const;
    void RenameConfiguration(const std::wstring& from, const std::wstring& to);
    /// The document closed.
    void Detach();
    /// Announces a component state change (assembly event 11) and a change of referenced
    /// configuration (33).
    void ComponentStateChanged();
    void ComponentConfigurationChanged();

    /// The component a name selects, null when none: its instance path ("Sub-1/Part-2"), the
    /// name of each level at its parent model's file title ("Sub-1@asm/Part-2@sub"), or its
    /// select name, innermost first ("Part-2@Sub-1", the assembly's file title may follow).
    /// Instance names compare ignoring case.
    Component* FindComponent(const std::wstring& name);
    /// The model document a component references (opened hidden when needed), borrowed; null for
    /// the root or when it does not open.
    Document* ModelDocument(Component* component) const;
    /// Selects by name in the assembly what the document itself does not hold: a component
    /// (type "COMPONENT"), or a feature of a component's model as "Feature@<component name>"
    /// (feature types), selected with the model configuration the component shows, in which the
    /// assembly then suppresses and unsuppresses it. False when the name is neither (the
    /// document goes on with its own names); `*selected` tells whether something was selected.
    bool SelectByName(const std::wstring& name, const std::wstring& type, bool append, LONG mark,
                      bool* selected);
    /// The mate object of a mate feature of the assembly, borrowed; null for other features.
    IDispatch* MateOf(Feature* feature);

    /// Starts an in-context edit of the component `name` selects ("" ends it); false for a name
    /// that selects no component but the root.
    bool EditInContext(const std::wstring& name);
    /// The component edited in context, borrowed; null while the assembly edits itself.
    Component* EditedComponent() const { return edited_.Get(); }

    HRESULT GetEditTarget(IModelDoc2** target);
    HRESULT GetComponentCount(VARIANT_BOOL topLevelOnly, LONG* count);
    HRESULT GetComponents(VARIANT_BOOL topLevelOnly, VARIANT* components);
    HRESULT SetComponentConfigProperties(LONG state, LONG solving, VARIANT_BOOL visible,
                                         VARIANT_BOOL withDetails, BSTR configuration,
                                         VARIANT_BOOL changeFlag, VARIANT_BOOL* done);
    HRESULT GetBox(LONG option, VARIANT* box);
    HRESULT GetStartCount(LONG* count);
    HRESULT GetStartFlag(LONG option, VARIANT_BOOL* flag);
    HRESULT PrepareSuppression();
    HRESULT GetFlag(VARIANT_BOOL* flag);

private:
    /// Where the model at `path` lies when the assembly was copied away from it, else "".
    std::wstring MovedModelPath(const std::wstring& path) const;
    /// Every component of the tree in depth-first instance order.
    void Collect(Component* from, bool topLevelOnly, std::vector<Component*>* out);

    Document* document_;
    Application* application_;
    kv::ComPtr<Component> root_;
    std::map<Feature*, kv::ComPtr<Mate>> mates_;
    kv::ComPtr<Component> edited_;
};

} // namespace kv::host
