// Recorded sessions replay: a session of a tool on a small document is driven by a UI-driver
// script and recorded with --journal; the journal is then played with `kelvane run` in a fresh
// process on a fresh copy of the same documents, and both leave the same document (and, where
// the tool's statements replay them, the same selection, report and drawing). Each row runs two
// short kelvane processes.
#include "host/api/IModeler.h"
#include "host/files/DocumentFile.h"
#include "host/geometry/GeometryFactory.h"
#include "platform/com/ComPtr.h"
#include "tools/tests/JournalRoundTrip.h"

namespace {

using namespace kv::test::roundtrip;

/// A part of two solid blocks, 4 mm and 12 mm thick: "Thin" and "Thick".
bool WriteTwoBlocks(const fs::path& path) {
    kv::host::DocumentData data;
    data.configurations = {{L"Default", L"", L"", L"", L"", {}, ""}};
    data.activeConfiguration = L"Default";
    kv::ComPtr<IModeler> modeler;
    modeler.Attach(kv::host::CreateModeler());
    if (!modeler)
        return false;
    const double thin[] = {0, 0, 0.004, 0, 0, 1, 0.05, 0.03, 0.004};
    const double thick[] = {0.1, 0, 0.012, 0, 0, 1, 0.05, 0.03, 0.012};
    kv::ComPtr<IBody2> first, second;
    modeler->CreateBlockBody(thin, first.GetAddressOf());
    modeler->CreateBlockBody(thick, second.GetAddressOf());
    if (!first || !second)
        return false;
    data.bodies = {{L"Thin", kv::host::ShapeOfBody(first.Get())},
                   {L"Thick", kv::host::ShapeOfBody(second.Get())}};
    return kv::host::WriteDocumentFile(path.wstring(), data, nullptr);
}

const Session kSessions[] = {
    // The source (the first feature selected) painted onto the target from the pane: the journal
    // repeats the paint through the tool's automation object.
    {"Feature Paint",
     {"bracket.kvlprt"},
     "Set part = kvApp.OpenDocument(\"bracket.kvlprt\", 1, 1, \"\", errors, warnings)\n"
     "picked = part.SelectByID(\"Base-Extrude\", \"BODYFEATURE\", 0, 0, 0, False, 0, Nothing, 0)\n"
     "picked = part.SelectByID(\"Flange-Extrude\", \"BODYFEATURE\", 0, 0, 0, True, 0, Nothing, 0)\n"
     "kvUtil.OnFeaturePaint\n",
     R"([{"kind": "dialog", "caption": "Feature Paint", "actions": [["click", "IDOK"]]},
         {"kind": "msgbox", "answer": "IDOK", "repeat": true, "optional": true}])",
     {"longstatus = kvUtilDadiVuvid.FeaturePaint2(\"Base-Extrude@", "\", \"Flange-Extrude@"},
     nullptr,
     2},
    // A thin analysis of the second body of a two-body part: the journal hands the call the body
    // it selects by name, and the replay analyses that body to the same report.
    {"Thickness Analysis",
     {"blocks.kvlprt"},
     "Set part = kvApp.OpenDocument(\"blocks.kvlprt\", 1, 1, \"\", errors, warnings)\n"
     "picked = part.SelectByID(\"Thick\", \"SOLIDBODY\", 0, 0, 0, False, 0, Nothing, 0)\n"
     "kvUtil.OnThicknessAnalysis\n",
     R"([{"kind": "dialog", "caption": "Thickness Analysis",
          "actions": [["click", 4], ["click", 33], ["key", "VK_RETURN"]]},
         {"kind": "dialog", "id": 326, "actions": [["set", 400, "ta-report"], ["click", 1]]},
         {"kind": "msgbox", "answer": "IDOK", "repeat": true, "optional": true}])",
     {"boolstatus = kvApp.GetActiveDocument().SelectByID(\"Thick\", \"SOLIDBODY\"",
      "longstatus = kvUtilThicknessAnalysis.SetThicknessAnalysisBody(kvThicknessBody)",
      "kvUtilThicknessAnalysis.RunThinAnalysis2("},
     "ta-report",
     2,
     nullptr,
     nullptr,
     true,
     nullptr,
     &WriteTwoBlocks},
    // Symmetry Check has no automation object and writes no statement: its journal holds the
    // skipped block of its host calls, and the replay leaves the part as the check did. The
    // check gives back the view settings it changed, which the saved file then holds as values
    // of their own: the parts are compared as `kelvane info` lists them. The plane the check
    // leaves selected is not replayed.
    {"Symmetry Check",
     {"symmetric.kvlprt"},
     "Set part = kvApp.OpenDocument(\"symmetric.kvlprt\", 1, 1, \"\", errors, warnings)\n"
     "kvUtil.OnMirrorAudit\n",
     R"([{"kind": "dialog", "caption": "Symmetry Check", "actions": [["select", 10, "Right Plane"], ["click", 4], ["key", "VK_RETURN"]]},
         {"kind": "msgbox", "answer": "IDOK", "repeat": true, "optional": true}])",
     {"#IF 0 THEN"},
     nullptr,
     1,
     nullptr,
     nullptr,
     false},
    // Bend Sequence's page run is journaled as the automation calls that repeat it: the replay
    // makes the same step configurations in the part and the same drawing, which both save.
    {"Bend Sequence",
     {"channel.kvlprt"},
     "Set part = kvApp.OpenDocument(\"channel.kvlprt\", 1, 1, \"\", errors, warnings)\n"
     "kvUtil.OnBendSequence\n",
     R"([{"kind": "dialog", "caption": "Bend Sequence",
          "actions": [["click", 6], ["select", 8, 2], ["set", 9, "steps"], ["check", 13, 1], ["key", "VK_RETURN"]]},
         {"kind": "file", "path": ")" KV_BIN_DIR R"(/sheetformats/a3 - iso.kvldrt"}])",
     {"longstatus = kvUtilBendSequenceDrawing.Init()",
      "longstatus = kvUtilBendSequenceDrawing.GenerateDrawing("},
     nullptr,
     2,
     nullptr,
     nullptr,
     true,
     "steps.kvldrw"},
};

/// The shared suite registration and round trip, under this program's own name.
class JournalRoundTripTools : public JournalRoundTrip {};

TEST_F(JournalRoundTripTools, EachToolsRecordedSessionReplaysToTheSameDocument) {
    for (const Session& session : kSessions)
        PlayRoundTrip(session);
}

} // namespace
