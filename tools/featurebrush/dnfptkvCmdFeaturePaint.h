// The recorded call of one painted target:
// longstatus = kvUtilDadiVuvid.FeaturePaint2("source@document", "target@document", True ).
#pragma once

#include "journal/dnMacrokvObject.h"

class dnfptkvCmdFeaturePaint : public dnMacrokvCmdObject {
public:
    /// Bound to the journal's result variable and to the run's tool variable.
    explicit dnfptkvCmdFeaturePaint(dnMacrokvDimObject* objectVariable);

    CString GetArguments() override;
    CString GetMethodName() override;

    CString source;
    CString target;
    int paintAppearance = 1;
};
