#include "tools/bendorder/dnBendSeqJournal.h"

#include "frameworkbase/dnSplitPath.h"
#include "journal/JournalManager.h"
#include "journal/dnMacrokvObject.h"
#include "tools/bendorder/dnBendSeqApp.h"
#include "tools/bendorder/dnBendSeqKvDoc.h"

#include <string>

namespace {

const wchar_t* const kBanner = L"'--------------------Bend Sequence--------------------";
const wchar_t* const kTool = L"kvUtilBendSequenceDrawing";
const wchar_t* const kBody = L"kvBendBody";

CString Number(size_t value) {
    return CString(std::to_wstring(value).c_str());
}

/// Whether the user changed the order of `body`'s bends on the page.
bool Reordered(const dnBendSeqBodyInfo& body, const std::vector<dnBendSeqPartInfo>& collected) {
    for (const dnBendSeqPartInfo& part : collected)
        for (const dnBendSeqBodyInfo& before : part.bodies) {
            if (before.bodyName != body.bodyName)
                continue;
            if (before.bends.size() != body.bends.size())
                return true;
            for (size_t i = 0; i < body.bends.size(); ++i)
                if (before.bends[i].GetName() != body.bends[i].GetName())
                    return true;
            return false;
        }
    return false;
}

} // namespace

std::vector<CString> dnBendSeqJournalLines(dnBendSeqKvDoc& run, unsigned sequence) {
    const bool allInOne = run.m_allInOne != 0;
    std::vector<CString> lines = {kBanner, L"Set kvUtil = kvApp.GetAddInObject(\"Utilities.UtilitiesApp\")",
                                  CString(L"Set ") + kTool + L" = kvUtil.BendSequenceDrawing",
                                  CString(L"longstatus = ") + kTool + L".Init()"};
    const CString active = L"kvApp.GetActiveDocument()";
    size_t bodyIndex = 0;
    for (const dnBendSeqPartInfo& part : run.WorkingParts())
        for (const dnBendSeqBodyInfo& body : part.bodies) {
            ++bodyIndex;
            const bool reordered = Reordered(body, run.CollectedParts());
            if (!reordered && allInOne)
                continue;
            // The calls take the body and its bends as objects: the body is selected by its name
            // and taken from the selection, the bends are found by their names.
            for (const CString& line : dnMacrokvSelectBodyLines(body.bodyName, kBody))
                lines.push_back(line);
            if (reordered && !body.bends.empty()) {
                const CString order = L"kvBendOrder" + Number(sequence) + L"_" + Number(bodyIndex);
                lines.push_back(L"Dim " + order + L"(0 To " + Number(body.bends.size() - 1) +
                                L") As Variant");
                for (size_t i = 0; i < body.bends.size(); ++i)
                    lines.push_back(order + L"(" + Number(i) + L") = " + active + L".FeatureByName(" +
                                    dnMacrokvQuoteString(body.bends[i].GetName()) + L")");
                lines.push_back(CString(L"longstatus = ") + kTool + L".SetResequencedBendListForBody(" +
                                kBody + L", " + order + L")");
            }
            if (!allInOne)
                lines.push_back(CString(L"longstatus = ") + kTool + L".SetDrawingFileNameForBody(" + kBody +
                                L", " + dnMacrokvQuoteString(dnSplitPath(body.drawingPath).GetFileTitle()) +
                                L")");
        }
    // A script's drawings are always saved. Files of the same names are overwritten only when
    // the session saved its drawings too (the user agreed to replace what was there); a replay of
    // a session that only showed them never replaces a file it did not write.
    const dnSplitPath output(run.m_outputPath);
    const CString drawings = L"vBendDrawings" + Number(sequence);
    lines.push_back(L"Dim " + drawings + L" As Variant");
    lines.push_back(CString(L"longstatus = ") + kTool + L".GenerateDrawing(" +
                    dnMacrokvQuoteString(run.m_sheetFormatPath) + L", " +
                    dnMacrokvQuoteString(output.GetFolderWithoutSeparator()) + L", " +
                    (allInOne ? L"False" : L"True") + L", " +
                    dnMacrokvQuoteString(allInOne ? output.GetFileTitle() : CString()) + L", " +
                    (run.m_saveOutput ? L"True" : L"False") + L", " + drawings + L")");
    lines.push_back(kBanner);
    return lines;
}

void dnBendSeqRecordRun(dnBendSeqKvDoc& run) {
    JournalManager* journal = g_pBendSeqApp ? g_pBendSeqApp->GetJournalManager() : nullptr;
    if (!journal)
        return;
    static unsigned sequence = 0;
    for (const CString& line : dnBendSeqJournalLines(run, ++sequence))
        journal->RecordLine(line);
}
