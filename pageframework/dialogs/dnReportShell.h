// What the report-writing tools share around their report: the name check with its questions,
// the named views kept from the settings, and the pictures of the additional views.
#pragma once

#include "framework/app/dnViewNameMap.h"
#include "platform/mfc/Afx.h"

#include <functional>
#include <vector>

class CKvModelDoc;

/// The tool's string ids of the report name check.
struct dnReportCheckTexts {
    UINT badName;
    /// A package of the name is attached: the report is new, or it exists.
    UINT attachedNew, attachedExisting;
    /// The report exists and nothing is attached: with or without the package option.
    UINT existingWithPackage, existing;
    /// The folder that could not be made (a "%s" format).
    UINT folderFailed;
};

/// Refuses a name that cannot be a report folder, asks Yes/No before a report or package of the
/// name is replaced, then makes the report folders. False sends the user back to the name
/// dialog. The texts come from the current resource module.
bool dnCheckReportNameAndLocation(const CString& keyPath, const CKvModelDoc* document, bool package,
                                  const CString& name, const dnReportCheckTexts& texts);

/// The document's named views that `stored` lists (names separated by "@"), in its order.
std::vector<CString> dnKeepListedViews(const CStringArray& documentViews, const CString& stored);

/// Shows each named view of `names`, then each standard view of the "ViewIDList" value `viewIds`,
/// redraws and hands its caption and picture name to `capture`; the user's orientation is kept
/// under a unique name made from `current` and shown again at the end.
void dnCaptureAdditionalViews(
    CKvModelDoc* document, const CString& current, const std::vector<CString>& names, const CString& viewIds,
    const dnViewNameMap& views,
    const std::function<void(const CString& caption, const CString& image)>& capture);
