/*
 * Prepares a report run: it checks the name and makes the folders, picks out the stored view names
 * that the document still has, and leads the host through the additional views while a callback
 * takes each picture. The functions share no state. The options dialog stores the list that
 * dnKeepListedViews splits, and the result has the type dnCaptureAdditionalViews takes as its
 * names.
 */
#include "pageframework/dialogs/dnReportShell.h"

#include "framework/app/dnResLoader.h"
#include "framework/docs/CKvModelDoc.h"
#include "host/api/IModelDoc.h"
#include "pageframework/report/dnRepWriter.h"
#include "platform/mfc/AfxMessageBox.h"

#include <cwchar>

bool dnCheckReportNameAndLocation(const CString& keyPath, const CKvModelDoc* document, bool package,
                                  const CString& name, const dnReportCheckTexts& texts) {
    if (!IsValidReportName(name)) {
        AfxMessageBox(dnLoadToolText(texts.badName).GetString(), MB_OK, 0);
        return false;
    }
    const bool isNew = RepIsReportNameFree(keyPath, name);
    const bool attached = package && document && document->IsFileStored(name + L".ruz");
    // Zero means nothing to ask: a new name without an attached package goes straight on to the
    // folders.
    UINT question = 0;
    if (attached)
        question = isNew ? texts.attachedNew : texts.attachedExisting;
    else if (!isNew)
        question = package ? texts.existingWithPackage : texts.existing;
    if (question && AfxMessageBox(dnLoadToolText(question).GetString(), MB_YESNO, 0) != IDYES)
        return false;
    return RepCreateReportFolders(dnLoadToolText(texts.folderFailed));
}

std::vector<CString> dnKeepListedViews(const CStringArray& documentViews, const CString& stored) {
    std::vector<CString> kept;
    int start = 0;
    while (documentViews.GetSize() > 0 && start < stored.GetLength()) {
        int end = stored.Find(L'@', start);
        if (end < 0)
            end = stored.GetLength();
        const CString viewName = stored.Mid(start, end - start);
        // With views A and B, a stored "B@@C@A" gives B, A: the empty piece is skipped and the
        // unknown C dropped.
        for (INT_PTR i = 0; !viewName.IsEmpty() && i < documentViews.GetSize(); ++i)
            if (documentViews[i] == viewName)
                kept.push_back(documentViews[i]);
        start = end + 1;
    }
    return kept;
}

void dnCaptureAdditionalViews(
    CKvModelDoc* document, const CString& current, const std::vector<CString>& names, const CString& viewIds,
    const dnViewNameMap& views,
    const std::function<void(const CString& caption, const CString& image)>& capture) {
    IModelDoc2* model = document ? document->GetModelDoc2() : nullptr;
    if (!model)
        return;
    CString kept = current;
    document->MakeUniqueViewName(kept);
    const _bstr_t keptName(kept.GetString());
    model->SaveNamedView(keptName);
    for (const CString& name : names) {
        // A named view goes by name with the number -1, a standard view below by number with a
        // null name.
        model->ShowNamedView(_bstr_t(name.GetString()), -1);
        model->RedrawDocument();
        capture(name, name);
    }
    for (const CString& id : kv::view_names::SplitViewIdList(viewIds)) {
        model->ShowNamedView(nullptr, std::wcstol(id.GetString(), nullptr, 10));
        model->RedrawDocument();
        // Stays empty when the map does not know the number, as the lookup then leaves its
        // argument alone.
        CString caption;
        views.GetViewNameFromViewID(id, caption);
        capture(caption, id);
    }
    // Shown before it is deleted, because the name is what brings the orientation back.
    model->ShowNamedView(keptName, -1);
    model->DeleteNamedView(keptName);
}
