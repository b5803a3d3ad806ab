// A comparison tool as Compare Documents runs it in its own process: the tool's application,
// made on the host, given Compare Documents' control as parent and ended with it. Each tool
// implements the interface of its own kind (dnCompareBomsTool.h, …) and registers it in every
// module that carries the tool.
#pragma once

class CKvApp;
class CWnd;
class dnkvAdminInterface;
struct IKelvane;

/// What a tool changes of the documents' look while it lives, given back when it goes.
class dnCompareLook {
public:
    virtual ~dnCompareLook() = default;
};

class dnCompareSubTool {
public:
    /// The module's application of the tool; null while there is none.
    virtual CKvApp* App() const = 0;
    /// Makes the application on `host`, gives it a reference of the host and starts it; false
    /// when it did not start (App() answers the application all the same).
    virtual bool MakeApp(IKelvane* host) = 0;
    /// The window the application's panes and messages take as their parent.
    virtual void SetParentWnd(CWnd* parent) = 0;
    /// The admin object the application holds; null when none.
    virtual dnkvAdminInterface* Admin() const = 0;
    /// The tool's id at the admin object.
    virtual long ToolId() const = 0;
    /// Ends the application, which deletes itself; App() is null afterwards.
    virtual void EndApp() = 0;

protected:
    ~dnCompareSubTool() = default;
};

/// The module's registered tool of the interface `Tool`, which the tool sets when the module that
/// carries it loads; null in a module that does not carry it.
template <class Tool> Tool*& dnRegisteredCompareTool() {
    static Tool* tool = nullptr;
    return tool;
}
