// Small host questions the Bend Sequence run asks in many places: texts out of the host, the
// active configuration, files on disk.
#pragma once

#include "platform/mfc/Afx.h"

struct IModelDoc2;

/// Whether a file (not a folder) exists at `path`; false for an empty path.
bool dnBendSeqFileExists(const CString& path);
/// The document's title, path name and active configuration's name ("" when missing).
CString dnBendSeqDocTitle(IModelDoc2* doc);
CString dnBendSeqDocPath(IModelDoc2* doc);
CString dnBendSeqActiveConfigurationName(IModelDoc2* doc);
/// Makes the named configuration active in `doc`; nothing for a null document.
void dnBendSeqShowConfiguration(IModelDoc2* doc, const CString& name);
