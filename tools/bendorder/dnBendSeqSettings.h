// The Bend Sequence registry key, the working copy of its values that the application holds
// while it runs, and the chooser of a sheet-format file.
#pragma once

#include "framework/settings/CSettingsKey.h"

struct IKelvane;

/// The working copy of the settings: the page, the driver and the drawing run read and change it.
struct dnBendSeqSettingsRecord {
    CString sheetFormatPath;
    /// The index of the chosen file-naming scheme (items 109, 110, 111 of the page's combo).
    short fileNameOption = 0;
    int pdfFlag = 0;
    int viewerCopyFlag = 0;
    int oneDrawingPerBody = 1;
    int allInOne = 0;
    int saveOutput = 0;
    /// Per cent of the physical memory that must stay available during a run.
    int memoryFactor = 10;
};

/// The key "BendSequenceDrawing" with its nine values and their defaults.
class dnBendSeqSettings : public CSettingsKey {
    DECLARE_DYNCREATE(dnBendSeqSettings)
public:
    dnBendSeqSettings();

    /// Copies the seven persisted values into `record`; the file-name option takes the low 16
    /// bits of its stored integer.
    void CopyTo(dnBendSeqSettingsRecord& record);
    /// Stores the seven values of `record` into the key without writing it; the file-name
    /// option replaces only the low 16 bits of its stored integer.
    void CopyFrom(const dnBendSeqSettingsRecord& record);
};

/// The open-file dialog for a sheet-format file (".kvldrt") and the path it gave.
class dnSheetFormatChooser {
public:
    /// Path, file title and folder of `path`; all empty for an empty path.
    explicit dnSheetFormatChooser(const CString& path);

    /// Asks the user for a file; on a confirmed choice replaces path, title and folder and
    /// answers true. Starts in the chooser's folder, else in the first folder of the host's
    /// sheet-format folder list (text preference 7 of `host`, which may be null).
    bool Browse(IKelvane* host);

    const CString& GetPath() const { return m_path; }
    const CString& GetTitle() const { return m_title; }
    const CString& GetFolder() const { return m_folder; }

private:
    void SetPath(const CString& path);

    CString m_path;
    CString m_title;
    CString m_folder;
};
