// What the shared option pages, result nodes and value texts take from Compare Features'
// application when their caller names nothing else: the host and the unit options of the value
// texts, the settings keys of the option pages, the report's view names and the highlight after
// new colours. Compare
// Features registers its application in every module that carries it; elsewhere there is none,
// and the texts go without a unit object, the pages without settings.
#pragma once

#include <memory>

class CSettingsKey;
class dnViewNameMap;
struct IKelvane;
struct dnAngleUnitOpt;
struct dnLengthUnitOpt;

class dnfdfAppHooks {
public:
    /// Null while the application does not exist.
    virtual IKelvane* HostApp() const = 0;
    /// New records of the caller's own; null without the application or its common settings.
    virtual std::unique_ptr<dnLengthUnitOpt> LengthUnitOpt() const = 0;
    virtual std::unique_ptr<dnAngleUnitOpt> AngleUnitOpt() const = 0;
    /// The tool's own key and the key the comparison tools share; null without the application.
    virtual CSettingsKey* SettingsKey() const = 0;
    virtual CSettingsKey* CommonSettingsKey() const = 0;
    /// The names of the views the report can show; null without the application.
    virtual const dnViewNameMap* ViewMaps() const = 0;
    /// The result pane of the current comparison, when one is open, highlights its nodes again.
    virtual void ReselectResult() const = 0;

protected:
    ~dnfdfAppHooks() = default;
};

/// The module's registered hooks; null when none was registered.
const dnfdfAppHooks* dnfdfGetAppHooks();
void dnfdfSetAppHooks(const dnfdfAppHooks* hooks);
