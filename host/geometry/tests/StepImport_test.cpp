// STEP files open as one body in metres; malformed, damaged or oversized files fail with a clear
// error (naming the entity where one is at fault); bodies written to STEP read back as they were.
#include "host/geometry/BodyMeasures.h"
#include "host/geometry/BrepTopology.h"
#include "host/geometry/GeometryShapeData.h"
#include "host/geometry/StepExport.h"
#include "host/geometry/StepImport.h"
#include "host/geometry/StepImportTesting.h"
#include "host/geometry/StepTextScan.h"
#include "host/geometry/tests/Primitives.h"

#include <BRepGProp.hxx>
#include <BinTools.hxx>
#include <GProp_GProps.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <Interface_Static.hxx>
#include <STEPControl_Controller.hxx>
#include <STEPControl_Reader.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace kv::host {
namespace {

namespace fs = std::filesystem;

fs::path StepData(const char* name) {
    return fs::path(KV_STEP_TESTDATA) / name;
}

struct StepCase {
    const char* file;
    size_t faces;
    size_t edges;
    bool solid; ///< every coedge has a partner and the volume is positive
};

// The counts are for the whole file read as one body. The last file is an open surface model: some
// coedges have no partner, and its volume must not come out positive.
const StepCase kStepFiles[] = {
    {"face_recognition_sample_part.stp", 23, 56, true},
    {"as1_pe_203.stp", 160, 354, true},
    {"splinecage.stp", 4, 16, false},
};

TEST(StepImport, ShippedExamplesOpenWithTheHostTopology) {
    // Without the example folder the test is skipped and not failed, so the suite still runs where
    // the files are absent.
    if (!fs::is_directory(KV_STEP_TESTDATA))
        GTEST_SKIP() << "STEP examples not found at " << KV_STEP_TESTDATA;
    for (const StepCase& c : kStepFiles) {
        SCOPED_TRACE(c.file);
        GeometryShapePtr shape;
        std::string error;
        ASSERT_TRUE(ImportStep(StepData(c.file).string(), &shape, &error)) << error;
        const BrepTopology topology(shape->Shape());
        EXPECT_EQ(topology.Faces().size(), c.faces);
        EXPECT_EQ(topology.Edges().size(), c.edges);
        for (size_t i = 0; i < topology.CoEdges().size(); ++i) {
            const int partner = topology.CoEdges()[i].partner;
            if (c.solid) {
                // An assertion and not an expectation, because the next line uses the partner as
                // an index and -1 would read outside the list.
                ASSERT_GE(partner, 0);
                // Partnership must be mutual: if coedge 3 names coedge 8, coedge 8 must name
                // coedge 3.
                EXPECT_EQ(topology.CoEdges()[partner].partner, static_cast<int>(i));
            }
        }
        double m[12];
        ASSERT_TRUE(MassProperties(shape->Shape(), 1, 0, m));
        // Entry 3 is the volume. A closed body whose faces point inwards would give a negative
        // one, so this also checks the orientation.
        EXPECT_EQ(m[3] > 0, c.solid);
        double box[6];
        ASSERT_TRUE(ExactBox(shape->Shape(), box));
        // Parts of millimetres to metres: the reader converted the file's unit to metres.
        EXPECT_LT(box[3] - box[0], 10.0);
        // Together the two bounds on the x extent catch a wrong unit: a 200 mm part is 0.2 in
        // metres and passes, while an unconverted 200 fails the upper bound and a doubly converted
        // 0.0002 fails the lower one.
        EXPECT_GT(box[3] - box[0], 1e-3);
    }
}

/// The kernel's binary form of every face of `shapes` in turn, and their solids' volume: equal for
/// shapes of the same faces, geometry and placement.
struct ShapeForm {
    // The faces' binary forms joined in the order the explorer meets them, so the same faces in
    // another order compare as different.
    std::string faces;
    double volume = 0;
    int faceCount = 0;
};

// Looks only at faces and solids, not at the compounds around them. A list of separate bodies and
// one compound of the same bodies therefore give the same form, provided the faces come in the
// same order.
ShapeForm FormOf(const std::vector<TopoDS_Shape>& shapes) {
    ShapeForm form;
    for (const TopoDS_Shape& shape : shapes) {
        // Whether a shape was checked is the kernel's cache, which its binary form does not carry.
        TopTools_IndexedMapOfShape parts;
        TopExp::MapShapes(shape, parts);
        // The map holds each distinct sub-shape once and counts from 1. The temporary copy shares
        // its underlying TShape with the original, so clearing the flag on the copy clears it on
        // the shape that is written below.
        for (int i = 1; i <= parts.Extent(); ++i)
            TopoDS_Shape(parts(i)).Checked(false);
        for (TopExp_Explorer it(shape, TopAbs_FACE); it.More(); it.Next(), ++form.faceCount) {
            std::ostringstream binary;
            // The two false arguments leave out triangulations and normals, so a mesh attached to
            // one of the shapes cannot make equal geometry differ.
            BinTools::Write(it.Current(), binary, Standard_False, Standard_False,
                            BinTools_FormatVersion_CURRENT);
            form.faces += binary.str();
        }
        // Only solids add volume; a shape made of loose faces leaves the sum at 0.
        for (TopExp_Explorer it(shape, TopAbs_SOLID); it.More(); it.Next()) {
            GProp_GProps props;
            BRepGProp::VolumeProperties(it.Current(), props);
            form.volume += props.Mass();
        }
    }
    return form;
}

TEST(StepImport, TheImportedShapesAreTheKernelsOwnRead) {
    if (!fs::is_directory(KV_STEP_TESTDATA))
        GTEST_SKIP() << "STEP examples not found at " << KV_STEP_TESTDATA;
    for (const StepCase& c : kStepFiles) {
        SCOPED_TRACE(c.file);
        // Read twice: the second read is answered by the child the first one left.
        std::vector<ShapeForm> imported;
        // Both reads are kept and compared with the kernel's result below, so a difference that
        // shows only on the repeated read is caught too.
        for (int read = 0; read < 2; ++read) {
            std::vector<GeometryShapePtr> shapes;
            std::string error;
            ASSERT_TRUE(ImportStepSolids(StepData(c.file).string(), &shapes, &error)) << error;
            std::vector<TopoDS_Shape> plain;
            for (const GeometryShapePtr& shape : shapes)
                plain.push_back(shape->Shape());
            imported.push_back(FormOf(plain));
        }
        // The kernel's read in this process, with neither the host's checks nor a child.
        STEPControl_Controller::Init();
        // The parameter is registered by the controller's initialisation, so setting it earlier
        // would have no effect. It must also be set before the transfer, which otherwise scales
        // the geometry to OCCT's default of millimetres, and no face would match the host's
        // metres.
        Interface_Static::SetCVal("xstep.cascade.unit", "M");
        STEPControl_Reader reader;
        ASSERT_EQ(reader.ReadFile(StepData(c.file).string().c_str()), IFSelect_RetDone);
        reader.TransferRoots();
        // OneShape gives a compound when the file has several roots; FormOf looks through it to
        // the faces and solids inside.
        const ShapeForm kernel = FormOf({reader.OneShape()});
        for (const ShapeForm& form : imported) {
            EXPECT_EQ(form.faceCount, kernel.faceCount);
            // Exact equality is intended here: the same solids in the same order go through the
            // same arithmetic, so not even the last bit may differ.
            EXPECT_EQ(form.volume, kernel.volume);
            // Comparing inside EXPECT_TRUE keeps the raw binary out of the failure message.
            EXPECT_TRUE(form.faces == kernel.faces);
        }
    }
}

/// A STEP file whose one point entity holds `count` coordinates and is named `name`, `comment`
/// written before it.
std::string PointWithValues(std::size_t count, const std::string& name = "a;''b(",
                            const std::string& comment = "") {
    // A count of 3 gives "1.,1.,1.", with no comma at either end.
    std::string values;
    for (std::size_t i = 0; i < count; ++i)
        values += i ? ",1." : "1.";
    // The name goes in unescaped, so a caller must double its own quotes: the default a;''b( is a
    // STEP string that reads a;'b( and carries a semicolon and a bracket as plain text.
    return "ISO-10303-21;\nHEADER;\nFILE_SCHEMA(('AUTOMOTIVE_DESIGN'));\nENDSEC;\nDATA;\n" + comment +
           "#1=CARTESIAN_POINT('" + name + "',(" + values + "));\nENDSEC;\nEND-ISO-10303-21;\n";
}

// Every case fails to import, the harmless one too, since a lone point makes no body. What tells a
// refusal by the size scan from a later failure is the wording of the error.
TEST(StepImport, OversizedEntitiesAreRefusedBeforeTheReaderSeesThem) {
    const fs::path folder = fs::path(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp");
    struct Case {
        const char* file;
        std::string text;
        const char* says; ///< empty: the scan lets it through
    };
    // Each case crosses one limit only. The long name puts the first entity above 1 MB with just
    // three values; the 60000 values take about 180 KB, so that entity stays under the size limit
    // and it is the list limit that stops it.
    const Case cases[] = {
        {"huge.stp", PointWithValues(3, std::string(1100000, 'x')), "an entity is larger than 1 MB"},
        {"long-list.stp", PointWithValues(60000), "a list of more than 50000 values"},
        // Separators inside strings and comments do not end an entity or a list.
        {"commented.stp", PointWithValues(3, "a;''b(", "/* ; ) ( ** */"), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // The temporary stream is destroyed at the end of the statement, which flushes and closes
        // the file before the import opens it.
        std::ofstream(folder / c.file) << c.text;
        GeometryShapePtr shape;
        std::string error;
        EXPECT_FALSE(ImportStep((folder / c.file).string(), &shape, &error));
        EXPECT_NE(error.find(c.file), std::string::npos) << error;
        if (*c.says)
            EXPECT_NE(error.find(c.says), std::string::npos) << error;
        else
            EXPECT_EQ(error.find("an entity"), std::string::npos) << error;
    }
}

/// The STEP text our writer gives the 10 × 20 × 30 block.
std::string BlockStepText() {
    const fs::path folder = fs::path(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp");
    const fs::path path = folder / "block-for-edits.stp";
    std::string error;
    // Google Test's ASSERT macros return void and cannot be used in a function with a result, so a
    // failed export is recorded here and the function carries on.
    EXPECT_TRUE(ExportStep({std::make_shared<GeometryShape>(test::Block())}, path.string(), &error)) << error;
    std::ifstream file(path);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

/// The first entity "#n = KEYWORD(...);" of `text`: its number and where its statement lies.
struct Statement {
    // Kept with its '#', so it can be pasted straight into another statement as a reference.
    std::string number; ///< "#17"
    // An `at` of npos means the keyword was not found. The length takes in the closing semicolon.
    std::size_t at = std::string::npos, length = 0;
};

// Relies on the spacing the exporter writes, "#n = KEYWORD(". The leading " = " makes the keyword
// match whole, so LINE does not match POLYLINE. In "#17 = LINE('',#18,#19);" the number is "#17"
// and the length 23. The statement ends at the first semicolon after the keyword, so none may
// stand inside one of its strings.
Statement Find(const std::string& text, const std::string& keyword) {
    Statement found;
    const std::size_t name = text.find(" = " + keyword + "(");
    if (name == std::string::npos)
        return found;
    found.at = text.rfind('#', name);
    found.number = text.substr(found.at, name - found.at);
    found.length = text.find(';', name) + 1 - found.at;
    return found;
}

/// The references ("#n") of a statement, in order.
std::vector<std::string> References(const std::string& statement) {
    std::vector<std::string> references;
    // Starting at 1 skips the '#' of the statement's own number. Nested lists come out flat: "#5 =
    // X('',(#20,#21),#22);" gives #20, #21, #22, and the edits below count their indices that way.
    for (std::size_t at = statement.find('#', 1); at != std::string::npos; at = statement.find('#', at + 1))
        references.push_back(statement.substr(at, statement.find_first_of(",)", at) - at));
    return references;
}

// One way to damage the block's file. `edit` is a plain function pointer, so the lambdas in the
// table capture nothing and reach the text through their argument.
struct DamagedStep {
    const char* file;
    /// Edits the block's text; answers the entity the refusal names.
    std::string (*edit)(std::string* text);
    // A part of the error that tells this refusal from the others; the entity's number is checked
    // separately.
    const char* says;
};

/// The first statement of `keyword` rewritten as "#n = " + `as` + "(" + `arguments(n, references)`
/// + ");"; answers its number.
template <typename Arguments>
std::string Rewrite(std::string* text, const std::string& keyword, Arguments arguments, std::string as = "") {
    // Only the first statement with the keyword changes. It keeps its number, so the entities that
    // refer to it now reach the damaged one.
    const Statement s = Find(*text, keyword);
    EXPECT_NE(s.at, std::string::npos) << keyword;
    const std::vector<std::string> refs = References(text->substr(s.at, s.length));
    text->replace(s.at, s.length,
                  s.number + " = " + (as.empty() ? keyword : as) + "(" + arguments(s.number, refs) + ");");
    return s.number;
}

const DamagedStep kDamagedBlocks[] = {
    {"missing-entity.stp",
     [](std::string* text) {
         // A face of the block has a single bound, so r[0] is that bound and r[1] the surface. The
         // bound is replaced by a number the file does not define.
         return Rewrite(text, "ADVANCED_FACE", [](const std::string&, const std::vector<std::string>& r) {
             return "'',(#999999)," + r[1] + ",.T.";
         });
     },
     "(ADVANCED_FACE) is damaged"},
    {"self-reference.stp",
     [](std::string* text) {
         // The references are the location and two directions. The location becomes the placement
         // itself, while both directions stay valid.
         return Rewrite(text, "AXIS2_PLACEMENT_3D",
                        [](const std::string& self, const std::vector<std::string>& r) {
                            return "''," + self + "," + r[1] + "," + r[2];
                        });
     },
     "refers to itself"},
    {"face-bound-on-shell.stp",
     [](std::string* text) {
         // Closes a loop over several entities: the shell lists its faces, a face lists its
         // bounds, and the changed bound leads back to the shell where a loop of edges belongs.
         const std::string shell = Find(*text, "CLOSED_SHELL").number;
         return Rewrite(text, "FACE_BOUND", [&](const std::string&, const std::vector<std::string>&) {
             return "''," + shell + ",.T.";
         });
     },
     "refers back to itself"},
    {"mapped-item-loop.stp",
     [](std::string* text) {
         // The representation holds a mapped item whose map shows that same representation.
         std::string axis;
         // Rewrite runs the lambda before it returns, so `axis` is filled in by the time the
         // insertion below needs it.
         const std::string representation =
             Rewrite(text, "ADVANCED_BREP_SHAPE_REPRESENTATION",
                     [&](const std::string&, const std::vector<std::string>& r) {
                         // The block's representation refers to a placement, the solid and the
                         // context, in that order. The new item is added to the list of items, so
                         // the solid stays in place.
                         axis = r[0];
                         return "'',(" + r[0] + "," + r[1] + ",#900002)," + r[2];
                     });
         // The last ENDSEC closes the DATA section and the one before it the header, so searching
         // from the end puts the new entities among the data. The loop runs from the
         // representation to #900002, on to #900001 and back.
         text->insert(text->rfind("ENDSEC;"), "#900001 = REPRESENTATION_MAP(" + axis + "," + representation +
                                                  ");\n#900002 = MAPPED_ITEM(''," + "#900001," + axis +
                                                  ");\n");
         return representation;
     },
     "refers back to itself through"},
    {"oriented-edge-of-itself.stp",
     [](std::string* text) {
         // The fourth argument is the edge that this one orients. Putting its own number there
         // makes the shortest possible loop, one entity long.
         return Rewrite(text, "ORIENTED_EDGE", [](const std::string& self, const std::vector<std::string>&) {
             return "'',*,*," + self + ",.T.";
         });
     },
     "refers to itself"},
    {"empty-edge-loop.stp",
     [](std::string* text) {
         // The brackets stay, so the syntax is still valid and only the content is wrong.
         return Rewrite(text, "EDGE_LOOP", [](const std::string&, const std::vector<std::string>&) {
             return std::string("'',()");
         });
     },
     "(EDGE_LOOP) holds an empty list"},
    {"flat-vertex.stp",
     [](std::string* text) {
         // The point to damage is the one this vertex uses, not the first point in the file, so
         // Rewrite does not fit. The number returned is the vertex's, as the error must name the
         // entity that needs three coordinates and not the point that has two.
         const Statement vertex = Find(*text, "VERTEX_POINT");
         const std::string point = References(text->substr(vertex.at, vertex.length))[0];
         // The newline in the search ties the match to the start of a statement; adding 1 steps
         // over it, so the replacement begins at the '#'.
         const std::size_t at = text->find("\n" + point + " = CARTESIAN_POINT(") + 1;
         text->replace(at, text->find(';', at) + 1 - at, point + " = CARTESIAN_POINT('',(0.,0.));");
         return vertex.number;
     },
     "does not hold 3 coordinates"},
    {"flat-ellipse.stp",
     [](std::string* text) {
         // A line becomes an ellipse with semi-axes 1 and 0 under the same number, so an edge that
         // lay on the line now lies on a flat ellipse. It borrows an existing placement, which
         // leaves the zero semi-axis as the only thing wrong.
         const std::string axis = Find(*text, "AXIS2_PLACEMENT_3D").number;
         return Rewrite(
             text, "LINE",
             [&](const std::string&, const std::vector<std::string>&) { return "''," + axis + ",1.,0."; },
             "ELLIPSE");
     },
     "a semi-axis is not a positive length"},
};

TEST(StepImport, DamagedFilesAreRefusedNamingTheEntityBeforeTheKernelUsesIt) {
    const fs::path folder = fs::path(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp");
    // Exported once; every case edits its own copy, so the damage does not add up from case to
    // case.
    const std::string block = BlockStepText();
    for (const DamagedStep& c : kDamagedBlocks) {
        SCOPED_TRACE(c.file);
        std::string text = block;
        const std::string entity = c.edit(&text);
        // Shows that the edit took effect; an unchanged text would import and say nothing about
        // the damage.
        ASSERT_NE(text, block);
        std::ofstream(folder / c.file) << text;
        std::vector<GeometryShapePtr> shapes;
        std::string error;
        EXPECT_FALSE(ImportStepSolids((folder / c.file).string(), &shapes, &error));
        EXPECT_TRUE(shapes.empty());
        EXPECT_NE(error.find(c.file), std::string::npos) << error;
        // The character after the number must not be a digit, otherwise an error about #170 would
        // pass for #17.
        EXPECT_TRUE(std::regex_search(error, std::regex(entity + "[^0-9]"))) << entity << ": " << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
    // The block itself reads.
    std::ofstream(folder / "block.stp") << block;
    std::vector<GeometryShapePtr> shapes;
    std::string error;
    // The control for the cases above: since the undamaged text imports, their refusals come from
    // the edits and not from the export.
    EXPECT_TRUE(ImportStepSolids((folder / "block.stp").string(), &shapes, &error)) << error;
    EXPECT_EQ(shapes.size(), 1u);
}

TEST(StepImport, AKernelCrashOnADamagedFileFailsTheImportAndTheCallerGoesOn) {
    // Switches the checks off for the whole test and back on in the destructor. That also runs
    // when an ASSERT leaves the test early, so later tests in the same process get their checks
    // back.
    struct Unchecked {
        Unchecked() { SkipStepChecksForTesting(true); }
        ~Unchecked() { SkipStepChecksForTesting(false); }
    } unchecked;
    // Without the host's checks the kernel crashes on each of these files the fuzzer found (a bad
    // pointer, or its stack overflowed by a loop of references).
    int files = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(KV_STEP_REGRESSIONS)) {
        SCOPED_TRACE(entry.path().filename().string());
        ++files;
        std::vector<GeometryShapePtr> shapes;
        std::string error;
        // The import has to return normally with an error although the kernel crashed; the loop
        // then goes on to the next file in the same process.
        EXPECT_FALSE(ImportStepSolids(entry.path().string(), &shapes, &error));
        EXPECT_TRUE(shapes.empty());
        EXPECT_NE(error.find(entry.path().filename().string()), std::string::npos) << error;
        // Signal 11 is a segmentation fault, which is also how a stack overflow ends on Linux.
        EXPECT_NE(error.find("the geometry kernel failed on it (signal 11)"), std::string::npos) << error;
    }
    // An empty folder would run the loop zero times and pass without testing anything.
    EXPECT_GT(files, 0);
    const fs::path folder = fs::path(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp");
    // The shapes a child made come back whole.
    std::ofstream(folder / "block.stp") << BlockStepText();
    GeometryShapePtr shape;
    std::string error;
    // The checks are still off here, as `unchecked` lives to the end of the test, so this import
    // too reaches the kernel without them.
    ASSERT_TRUE(ImportStep((folder / "block.stp").string(), &shape, &error)) << error;
    double before[12], after[12];
    ASSERT_TRUE(MassProperties(test::Block(), 1, 0, before));
    ASSERT_TRUE(MassProperties(shape->Shape(), 1, 0, after));
    // The tolerance is relative: the block's volume is 10 · 20 · 30 = 6000, so the two may differ
    // by 6e-6.
    EXPECT_NEAR(after[3], before[3], 1e-9 * before[3]);
    EXPECT_EQ(BrepTopology(shape->Shape()).Faces().size(), 6u);
}

// Calls the scan directly with tiny limits, which tests the caps without writing huge files and
// without involving the kernel.
TEST(StepImport, FilesBeyondTheSizeCapsAreRefusedBeforeTheKernelReadsThem) {
    const fs::path folder = fs::path(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp");
    const fs::path path = folder / "points.stp";
    std::ofstream(path) << "ISO-10303-21;\nHEADER;\nENDSEC;\nDATA;\n#1=CARTESIAN_POINT('',(0.,0.,0.));\n"
                           "#2=VERTEX_POINT('',#1);\nENDSEC;\nEND-ISO-10303-21;\n";
    // Measured from the written file, so the caps below stay exactly at its size even if the text
    // above is edited.
    const std::uintmax_t bytes = fs::file_size(path);
    struct Case {
        StepTextLimits limits;
        const char* says; ///< empty: within the caps
    };
    // Both caps are inclusive. The file holds two entities: one byte too few or a cap of one
    // entity refuses it, while its exact size with a cap of two passes. In each refused case the
    // other cap is wide enough, so only one reason can apply.
    const Case cases[] = {
        {{bytes - 1, 100}, "it is larger than"},
        {{bytes, 1}, "it holds more than 1 entities"},
        {{bytes, 2}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        // The scan answers with the reason for refusal, and an empty string means the file is
        // accepted.
        const std::string reason = ScanStepText(path.string(), c.limits);
        if (*c.says)
            EXPECT_NE(reason.find(c.says), std::string::npos) << reason;
        else
            EXPECT_EQ(reason, "");
    }
}

TEST(StepImport, MalformedOrMissingFilesFailWithAClearError) {
    const fs::path folder = fs::path(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp");
    const fs::path garbage = folder / "garbage.stp";
    std::ofstream(garbage) << "ISO-10303-21;\nHEADER;\nthis is not a STEP file\n";
    const fs::path empty = folder / "empty.step";
    std::ofstream(empty) << "";
    // A quote the parser skips with a syntax error hides from the host's scan what it reads after it.
    const fs::path skipped = folder / "syntax error.stp";
    // Counted by quotes, the string opened after FILE_S runs past the doubled '' to the quote
    // before AUTOMOTIVE_DESIGN. The quote after that name then opens another string, in which the
    // '' of the EDGE_LOOP is only an escaped quote, so the empty list looks like text.
    std::ofstream(skipped)
        << "ISO-10303-21;\nHEADER;\nFILE_S','');\nFILE_SCHEMA(('AUTOMOTIVE_DESIGN'));\nENDSEC;\n"
           "DATA;\n#1 = EDGE_LOOP('',());\nENDSEC;\nEND-ISO-10303-21;\n";
    // The kernel's parser ends this header's string elsewhere than the scan does: it reads entities
    // the scan took for text (here an edge of itself, which sends its checks round without end).
    const fs::path unclosed = folder / "unclosed string.stp";
    // The string opened before "A {" runs over the following lines and past the doubled '' in
    // FILE_DESCRIPTION up to the quote before 2;1. The quote after 2;1 opens the next one, which
    // swallows the DATA section in the same way.
    std::ofstream(unclosed)
        << "ISO-10303-21;\nHEADER;\nFILE_SCHEMA(('A {ISO-10303-21;\nHEADER;\n"
           "FILE_DESCRIPTION((''),'2;1');\nENDSEC;\nDATA;\n#1 = ORIENTED_EDGE('',*,*,#1,.T.);\n"
           "#2 = EDGE_LOOP('',(#1));\nENDSEC;\nEND-ISO-10303-21;\n";
    // The last two entries need no file written: a path that does not exist, and a directory in
    // place of a file.
    for (const fs::path& path : {garbage, empty, skipped, unclosed, folder / "missing.stp", folder}) {
        SCOPED_TRACE(path.string());
        GeometryShapePtr shape;
        std::string error;
        EXPECT_FALSE(ImportStep(path.string(), &shape, &error));
        // A failed import must leave the caller's pointer null, not half filled.
        EXPECT_EQ(shape, nullptr);
        EXPECT_NE(error.find("Cannot open the STEP file"), std::string::npos);
        // Two of the names contain a space, so the error has to give the file name whole.
        EXPECT_NE(error.find(path.filename().string()), std::string::npos);
    }
}

TEST(StepExport, WrittenBodiesReadBackAsTheyWereAndAnUnwritableFileSaysWhy) {
    const fs::path folder = fs::path(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp");
    const fs::path written = folder / "plate and block.stp";
    // Two bodies with different volumes and face counts, so a swapped order or a merge into one
    // body would show up below.
    const std::vector<GeometryShapePtr> bodies = {std::make_shared<GeometryShape>(test::PlateWithHole()),
                                                  std::make_shared<GeometryShape>(test::Block())};
    std::string error;
    ASSERT_TRUE(ExportStep(bodies, written.string(), &error)) << error;
    std::vector<GeometryShapePtr> read;
    ASSERT_TRUE(ImportStepSolids(written.string(), &read, &error)) << error;
    // Stops the test on a wrong count, because the loop indexes `read` by the positions in
    // `bodies`.
    ASSERT_EQ(read.size(), bodies.size());
    for (size_t i = 0; i < bodies.size(); ++i) {
        SCOPED_TRACE(i);
        double before[12], after[12];
        ASSERT_TRUE(MassProperties(bodies[i]->Shape(), 1, 0, before));
        ASSERT_TRUE(MassProperties(read[i]->Shape(), 1, 0, after));
        // The plate's volume is 50000 less the hole's 250π, about 49214.6, so the allowed
        // difference is roughly 5e-5.
        EXPECT_NEAR(after[3], before[3], 1e-9 * before[3]);
        // The hole's wall makes seven faces on the plate against the block's six; a seam that
        // split the wall on the way through the file would change the count.
        EXPECT_EQ(BrepTopology(read[i]->Shape()).Faces().size(),
                  BrepTopology(bodies[i]->Shape()).Faces().size());
    }
    // The parent folder does not exist, so the file cannot be created there.
    const fs::path nowhere = folder / "no such folder" / "x.stp";
    EXPECT_FALSE(ExportStep(bodies, nowhere.string(), &error));
    EXPECT_NE(error.find("could not be written"), std::string::npos) << error;
    // An empty list is refused even though the path can be written, and the message names the
    // missing body and not the file.
    EXPECT_FALSE(ExportStep({}, written.string(), &error));
    EXPECT_NE(error.find("no body"), std::string::npos) << error;
}

} // namespace
} // namespace kv::host
