// Body files: STL and XML session files in and out, point and value files, and the bodies' records
// of the binary result file, with damaged input that must fail cleanly.
#include "MeshFixtures.h"

#include "thickness/io/dntklRecordFile.h"
#include "thickness/model/dntklLibFace.h"
#include "thickness/model/dntklLibFacet.h"
#include "thickness/model/dntklLibVertex.h"
#include "thickness/ops/dntklSession.h"
#include "thickness/section/dntklSectionFace.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

/// A scratch folder removed with its files at the end of the test.
class ScratchFolder {
public:
    ScratchFolder() {
        // mkdtemp writes the chosen name over the X's, so the pattern must be a writable array and
        // not a pointer to a literal.
        char pattern[] = "/tmp/dntklFilesXXXXXX";
        m_path = mkdtemp(pattern) ? pattern : "/tmp";
    }
    ~ScratchFolder() {
        // The files go first because rmdir removes only an empty directory. A name that was handed
        // out but never written makes remove fail, which is ignored.
        for (const std::string& file : m_files)
            std::remove(file.c_str());
        rmdir(m_path.c_str());
    }
    // Only notes the name for removal and returns the full path; creating the file is left to the
    // caller, so a test can also ask for a path that does not exist.
    std::string File(const std::string& name) {
        m_files.push_back(m_path + "/" + name);
        return m_files.back();
    }

private:
    std::string m_path;
    std::vector<std::string> m_files;
};

std::string ReadAll(const std::string& path) {
    // Binary mode keeps line endings as they are on disk, which the comparisons with whole files
    // rely on. A file that cannot be opened reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteAll(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

/// A session whose body 0 holds the right triangle (0,0,0), (1,0,0), (0,1,0) with normal (0,0,1).
struct OneFacet {
    // Members are initialised in the order they are declared: the session pointer must exist
    // before its address is passed on, and the handle before a body is added through it.
    dntklSession* session = nullptr;
    dntklSession** handle = dntklCreateSession(&session);
    dntklLibBody* body = dntklAddBody(handle, 0, nullptr, nullptr, 1.0);
    dntklLibFacet* facet = nullptr;

    OneFacet() {
        dntklLibFace* face = body->CreateFace(0, 0);
        // The three AddVertex calls may run in any order, since C++ leaves the order of arguments
        // open. The facet's corners are fixed by argument position, so tests compare positions and
        // not vertex numbers.
        facet = face->CreateFacet(face->AddVertex(0, 0, 0, 0), face->AddVertex(1, 0, 0, 0),
                                  face->AddVertex(0, 1, 0, 0), 0, 0);
        // Needs the corners in place: (1,0,0) x (0,1,0) gives (0,0,1), the normal that the value
        // file test expects to find.
        facet->ComputeNormal();
        facet->SetValue(2.5);
    }
    ~OneFacet() { dntklDestroySession(handle); }
};

// Gives nine numbers in the facet's own corner order, so comparing two lists also catches reversed
// or rotated corners.
std::vector<double> Corners(const dntklLibFacet* facet) {
    std::vector<double> corners;
    for (int c = 0; c < 3; ++c)
        corners.insert(corners.end(), facet->GetLibVertices()[c]->Position(),
                       facet->GetLibVertices()[c]->Position() + 3);
    return corners;
}

TEST(BodyFiles, StlOfOneFacetMatchesTheGoldenText) {
    ScratchFolder folder;
    OneFacet one;
    const std::string path = folder.File("one.stl");
    // Success is 0 when writing, whereas ReadFile answers 1 for success.
    EXPECT_EQ(one.body->WriteFile(path.c_str()), 0);
    EXPECT_EQ(ReadAll(path), ReadAll(KV_THICKNESS_TESTDATA "/one_facet.stl"));
}

TEST(BodyFiles, XmlSessionRoundTripKeepsOrientationAndSixDecimals) {
    ScratchFolder folder;
    OneFacet one;
    one.facet->SetValue(1.23456789);
    const std::string path = folder.File("one.xml");
    one.body->WriteFile(path.c_str());
    EXPECT_NE(ReadAll(path).find("\t<VALUE> 1.234568 </VALUE>\n"), std::string::npos);

    for (const std::string& ending : {std::string("\n"), std::string("\r\n")}) {
        std::string text = ReadAll(path);
        if (ending != "\n")
            for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 2))
                text.replace(at, 1, "\r\n");
        // The ending's length tells the copies apart: copy1.xml and copy2.xml.
        const std::string copy = folder.File("copy" + std::to_string(ending.size()) + ".xml");
        WriteAll(copy, text);
        dntklLibBody read(1, 0);
        EXPECT_EQ(read.ReadFile(copy.c_str(), 1.0), 1);
        ASSERT_EQ(read.GetTotalFacetCount(), 1);
        const dntklLibFacet* facet = read.GetFace(0)->GetFacet(0);
        EXPECT_EQ(Corners(facet), (std::vector<double>{0, 0, 0, 1, 0, 0, 0, 1, 0}));
        EXPECT_EQ(std::vector<double>(facet->Normal(), facet->Normal() + 3), (std::vector<double>{0, 0, 1}));
        // The value set was 1.23456789, so what comes back is the six-decimal figure from the file
        // and not the original number.
        EXPECT_DOUBLE_EQ(facet->GetValue(), 1.234568);
        EXPECT_EQ(facet->GetId(), 0);
    }
}

TEST(BodyFiles, ReadersTakeOnlyKnownEndingsAndTheirTags) {
    ScratchFolder folder;
    struct Case {
        const char* name;
        const char* file;
        const char* text;
        int result, faces, facets;
    };
    const std::string triangle =
        "solid x\n facet normal 0 0 1\n  outer loop\n   vertex 0 0 0\n   vertex 1 0 0\n"
        "   vertex 0 1 0\n  endloop\n endfacet\nendsolid x\n";
    // The expected face count shows where reading stopped. An ending that is not taken leaves 0
    // faces, while a file whose ending is known but whose content fails leaves 1 face with result
    // 0. So .stl and .STL are taken but .Stl and .XML are not, and the lower-case session tag with
    // a trailing space still succeeds without giving a facet.
    const Case cases[] = {
        {"endsolid first", "empty.stl", "endsolid \n", 0, 1, 0},
        {"upper-case STL", "tri.STL", triangle.c_str(), 1, 1, 1},
        {"mixed-case Stl", "tri.Stl", triangle.c_str(), 0, 0, 0},
        {"upper-case XML", "s.XML", "<?xml?>\n<SESSION>\n</SESSION>\n", 0, 0, 0},
        {"lower-case session tag", "lower.xml", "<?xml?>\n<session> \n</session>\n", 1, 1, 0},
        {"other tag", "other.xml", "<?xml?>\n<BODY>\n</BODY>\n", 0, 1, 0},
        {"unknown ending", "tri.txt", triangle.c_str(), 0, 0, 0},
    };
    for (const Case& c : cases) {
        const std::string path = folder.File(c.file);
        WriteAll(path, c.text);
        dntklLibBody body(0, 0);
        EXPECT_EQ(body.ReadFile(path.c_str(), 1.0), c.result) << c.name;
        EXPECT_EQ(body.GetFaceCount(), c.faces) << c.name;
        // A text STL is refined, so a triangle read gives at least one facet.
        if (c.facets == 0)
            EXPECT_EQ(body.GetTotalFacetCount(), 0) << c.name;
        else
            EXPECT_GE(body.GetTotalFacetCount(), c.facets) << c.name;
    }
    // Here the ending is known but there is no file to open; the body must stay without a face,
    // unlike after a file with bad content.
    dntklLibBody body(0, 0);
    EXPECT_EQ(body.ReadFile(folder.File("missing.stl").c_str(), 1.0), 0);
    EXPECT_EQ(body.GetFaceCount(), 0);
}

/// A binary STL: the header, the declared count, then the records.
std::string BinaryStl(std::int32_t declared, const std::vector<std::vector<float>>& triangles) {
    // The 80-byte header is blank, so it does not start with the word "solid" that opens a text
    // STL. The declared count is written as given, whatever the number of triangles, which lets a
    // test make the two disagree.
    std::string bytes(80, ' ');
    bytes.append(reinterpret_cast<const char*>(&declared), 4);
    for (const std::vector<float>& t : triangles) {
        const float normal[3] = {0, 0, 1};
        bytes.append(reinterpret_cast<const char*>(normal), sizeof normal);
        // Copies nine floats, so each triangle must hold at least that many. They go out in the
        // host's byte order, which fits the format on a little-endian machine.
        bytes.append(reinterpret_cast<const char*>(t.data()), 9 * sizeof(float));
        // Two closing bytes bring the record to 12 + 36 + 2 = 50 bytes.
        bytes.append(2, '\0');
    }
    return bytes;
}

TEST(BodyFiles, BinaryStlIsReadUntilItsDataEnds) {
    ScratchFolder folder;
    // High bytes in the first record mark the file as binary.
    const std::vector<std::vector<float>> triangles = {
        {-1, -2, 0, 1, 0, 0, 0, 1, 0}, {1, 0, 0, 1, 1, 0, 0, 1, 0}, {1, 0, 0, 2, 0, 0, 1, 1, 0}};
    const std::string bytes = BinaryStl(10, triangles);
    struct Case {
        const char* name;
        size_t length;
        int result, facets;
    };
    // The full file has 84 + 3 * 50 = 234 bytes. Cutting 20 leaves 214, which holds two whole
    // records and 30 bytes of the third, so two facets are expected and the read still succeeds.
    // At 50 bytes even the header and count are incomplete, and the read fails.
    const Case cases[] = {{"ten declared, three held", bytes.size(), 1, 3},
                          {"cut in the last record", bytes.size() - 20, 1, 2},
                          {"cut in the header", 50, 0, 0}};
    for (const Case& c : cases) {
        const std::string path = folder.File(std::string("b") + std::to_string(c.length) + ".stl");
        WriteAll(path, bytes.substr(0, c.length));
        dntklSession* session = nullptr;
        dntklSession** handle = dntklCreateSession(&session);
        dntklLibBody* body = dntklAddBody(handle, 0, nullptr, path.c_str(), 1.0);
        EXPECT_EQ(body != nullptr, c.result == 1) << c.name;
        // Looks the body up again instead of using the returned pointer, which is null when the
        // read fails; body 0 is in the session even then.
        EXPECT_EQ(dntklGetBody(handle, 0)->GetTotalFacetCount(), c.facets) << c.name;
        if (c.facets == 3) {
            // Corners reversed as the text readers do: V1 is the record's third vertex.
            EXPECT_EQ(Corners(dntklGetBody(handle, 0)->GetFace(0)->GetFacet(1)),
                      (std::vector<double>{0, 1, 0, 1, 1, 0, 1, 0, 0}));
            // Facets of a binary file keep the order of their records, so the third record has id
            // 2.
            EXPECT_EQ(dntklGetBody(handle, 0)->GetFace(0)->GetFacet(2)->GetId(), 2);
        }
        dntklDestroySession(handle);
    }
}

TEST(BodyFiles, AddBodyWithAnAsciiStlPathFillsTheBody) {
    dntklSession* session = nullptr;
    dntklSession** handle = dntklCreateSession(&session);
    dntklLibBody* read = dntklAddBody(handle, 1, nullptr, KV_THICKNESS_TESTDATA "/one_facet.stl", 1.0);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetFaceCount(), 1);
    EXPECT_GE(read->GetTotalFacetCount(), 1);
    double b[6];
    read->GetBox(b);
    // The box lists the three minima, then the three maxima; the triangle is flat in z, so both z
    // entries are 0.
    EXPECT_EQ(std::vector<double>(b, b + 6), (std::vector<double>{0, 0, 0, 1, 1, 0}));
    // Written and read again, the facet keeps its orientation: its normal is the file's, negated.
    const double* n = read->GetFace(0)->GetFacet(0)->Normal();
    EXPECT_EQ(std::vector<double>(n, n + 3), (std::vector<double>{0, 0, 1}));
    EXPECT_EQ(dntklAddBody(handle, 2, nullptr, "/nonexistent/body.stl", 1.0), nullptr);
    // The failed add still counts: body 1 and the empty body 2 are both in the session.
    EXPECT_EQ(dntklGetBodyCount(handle), 2);
    dntklDestroySession(handle);
}

TEST(BodyFiles, PointAndValueFilesHoldOneLinePerCornerOrFacet) {
    ScratchFolder folder;
    OneFacet one;
    const std::string points = folder.File("one.pt"), values = folder.File("one.val");
    one.body->WriteFile(points.c_str());
    one.body->WriteFile(values.c_str());
    // The point file is compared as text, which fixes the column width, the five decimals and the
    // tabs as well as the corner order.
    EXPECT_EQ(ReadAll(points), "   0.00000\t   0.00000\t   0.00000\n   1.00000\t   0.00000\t   0.00000\n"
                               "   0.00000\t   1.00000\t   0.00000\n");
    std::istringstream line(ReadAll(values));
    std::vector<double> numbers;
    for (double n; line >> n;)
        numbers.push_back(n);
    // One facet gives thirteen numbers: nine corner coordinates, three for the normal, then the
    // value 2.5. Parsing them leaves the spacing free, so only the closing newline is checked as
    // text.
    EXPECT_EQ(numbers, (std::vector<double>{0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 2.5}));
    EXPECT_EQ(ReadAll(values).back(), '\n');
}

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

/// A result file: the caller's prefix naming the operation, then what the session writes.
std::vector<std::uint8_t> ResultFile(dntklSession** handle, const char* operation) {
    File file(std::tmpfile(), std::fclose);
    std::vector<std::uint8_t> prefix(8 + 15 + 15 + 4 + 30, 0);
    // The first byte holds the prefix length, 8 + 15 + 15 + 4 + 30 = 72, which fits in one byte.
    prefix[0] = static_cast<std::uint8_t>(prefix.size());
    // The operation name starts at offset 42 in a field of 30 bytes, so a longer name would run
    // past the vector.
    std::memcpy(&prefix[8 + 15 + 15 + 4], operation, std::strlen(operation));
    std::fwrite(prefix.data(), 1, prefix.size(), file.get());
    EXPECT_EQ(dntklWriteResults(handle, file.get(), operation), 1);
    // C requires a flush or a repositioning between writing to a stream and reading from it; the
    // rewind also puts the reading at the first byte.
    std::fflush(file.get());
    std::rewind(file.get());
    std::vector<std::uint8_t> bytes;
    // c is an int so that EOF stays distinct from a data byte of 255.
    for (int c; (c = std::fgetc(file.get())) != EOF;)
        bytes.push_back(static_cast<std::uint8_t>(c));
    return bytes;
}

int ReadResults(dntklSession** handle, const std::vector<std::uint8_t>& bytes) {
    File file(std::tmpfile(), std::fclose);
    std::fwrite(bytes.data(), 1, bytes.size(), file.get());
    // Without this the reader would start at the end of the data; it has to meet the prefix first.
    std::rewind(file.get());
    return dntklReadResults(handle, file.get());
}

void PutInt32(std::vector<std::uint8_t>& bytes, size_t offset, std::int32_t value) {
    // Writes the low byte first and needs offset + 3 to lie within bytes. Going through unsigned
    // makes the shifts well defined for negative values: -3 becomes FD FF FF FF.
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * i));
}

/// Offsets in a result file of one body, after the 72-byte prefix.
constexpr size_t kPrefix = 72, kTable = kPrefix, kBody = kTable + 52 + 8, kVertices = kBody + 96;

TEST(BodyFiles, ResultRecordsReadBackValuesIdsAndOppositeLinks) {
    dntklSession* session = nullptr;
    dntklSession** handle = dntklCreateSession(&session);
    dntklLibBody* box = dntklAddBody(handle, 0, nullptr, nullptr, 1.0);
    AddBoxSides(*box, 10, 6, 2, 2);
    dntklOperationParams params;
    ASSERT_EQ(dntklRunOperation(handle, &params, dntklOneRayThicknessOp, 0, 0, nullptr, nullptr), 0);
    // Ids are settled before writing, because the comparison below recognises opposite facets by
    // id alone.
    dntklRenumberFacets(handle);
    const std::vector<std::uint8_t> bytes = ResultFile(handle, "ThicknessChecker");

    dntklSession* other = nullptr;
    dntklSession** readHandle = dntklCreateSession(&other);
    ASSERT_EQ(ReadResults(readHandle, bytes), 1);
    ASSERT_EQ(dntklGetBodyCount(readHandle), 1);
    const dntklLibBody* read = dntklGetBody(readHandle, 0);
    EXPECT_EQ(read->GetVertexCount(), box->GetVertexCount());
    ASSERT_EQ(read->GetFaceCount(), box->GetFaceCount());
    for (int f = 0; f < box->GetFaceCount(); ++f) {
        ASSERT_EQ(read->GetFace(f)->GetFacetCount(), box->GetFace(f)->GetFacetCount());
        for (int i = 0; i < box->GetFace(f)->GetFacetCount(); ++i) {
            const dntklLibFacet* a = box->GetFace(f)->GetFacet(i);
            const dntklLibFacet* b = read->GetFace(f)->GetFacet(i);
            ASSERT_EQ(b->GetId(), a->GetId());
            // Exact equality is intended: the binary records must bring back the same double, with
            // no rounding as in the text formats.
            EXPECT_EQ(b->GetValue(), a->GetValue());
            EXPECT_EQ(Corners(b), Corners(a));
            // Stops the test if only one side has a link, so that the dereferences below cannot
            // meet a null pointer.
            ASSERT_EQ(b->GetOppositeFacet() != nullptr, a->GetOppositeFacet() != nullptr);
            if (a->GetOppositeFacet()) {
                EXPECT_EQ(b->GetOppositeFacet()->GetId(), a->GetOppositeFacet()->GetId());
            }
        }
    }
    dntklDestroySession(readHandle);
    dntklDestroySession(handle);
}

TEST(BodyFiles, SectionFacesReadBackWithTheirFacetValuesIdsAndOppositeLinks) {
    dntklSession* session = nullptr;
    dntklSession** handle = dntklCreateSession(&session);
    dntklLibBody* box = dntklAddBody(handle, 0, nullptr, nullptr, 1.0);
    AddBoxSides(*box, 100, 50, 2, 5);
    dntklRenumberFacets(handle);
    box->BuildKdTreeGrid();
    // With an edge of 5 the long sides have mesh lines at multiples of 5 in x, so the plane at x =
    // 47.3 runs between the lines at 45 and 50 and meets no vertex.
    double point[3] = {47.3, 25, 1}, normal[3] = {1, 0, 0};
    ASSERT_EQ(box->CutSection(point, normal), 0);
    ASSERT_EQ(box->GetSectionFaceCount(), 1);
    dntklSectionFace* section = box->GetSectionFace(0);
    // The order matters: the cut makes the section face, the triangulation gives it facets, and
    // the operation below measures those facets.
    ASSERT_EQ(section->TriangulateSection(1.0), 0);
    ASSERT_GT(section->GetFacetCount(), 0);
    // The section routine measures each section facet against the walls it finds around it.
    dntklOperationParams params;
    ASSERT_EQ(dntklRunOperation(handle, &params, dntklSectionThicknessOp, 0, 0, nullptr, nullptr), 0);
    int linked = 0;
    for (int i = 0; i < section->GetFacetCount(); ++i)
        linked += section->GetFacet(i)->GetOppositeFacet() != nullptr;
    // Makes sure that the link checks further down have at least one link to compare; otherwise
    // they could pass without testing anything.
    ASSERT_GT(linked, 0);
    const std::vector<std::uint8_t> bytes = ResultFile(handle, "SectionThickness");

    dntklSession* other = nullptr;
    dntklSession** readHandle = dntklCreateSession(&other);
    ASSERT_EQ(ReadResults(readHandle, bytes), 1);
    const dntklLibBody* read = dntklGetBody(readHandle, 0);
    ASSERT_EQ(read->GetSectionFaceCount(), 1);
    const dntklSectionFace* back = read->GetSectionFace(0);
    ASSERT_EQ(back->GetFacetCount(), section->GetFacetCount());
    double plane[3];
    back->GetPlaneNormal(plane);
    EXPECT_EQ(std::vector<double>(plane, plane + 3), (std::vector<double>{1, 0, 0}));
    for (int i = 0; i < back->GetFacetCount(); ++i) {
        const dntklLibFacet* a = section->GetFacet(i);
        const dntklLibFacet* b = back->GetFacet(i);
        EXPECT_EQ(b->GetValue(), a->GetValue());
        // Ids of section facets read back are their positions in the face, so they are compared
        // with i and not with the original's ids.
        EXPECT_EQ(b->GetId(), i);
        ASSERT_EQ(b->GetOppositeFacet() != nullptr, a->GetOppositeFacet() != nullptr) << i;
        if (a->GetOppositeFacet()) {
            EXPECT_EQ(b->GetOppositeFacet()->GetId(), a->GetOppositeFacet()->GetId());
            EXPECT_EQ(b->GetOppositeFacet()->GetLibFace()->GetId(),
                      a->GetOppositeFacet()->GetLibFace()->GetId());
            // The link must lead to a wall of the body just read; equal ids alone would not show
            // which body the facet belongs to.
            EXPECT_EQ(b->GetOppositeFacet()->GetLibFace()->GetBody(), read);
        }
    }
    EXPECT_EQ(read->GetTotalFacetCount(), box->GetTotalFacetCount());
    dntklDestroySession(readHandle);
    dntklDestroySession(handle);
}

TEST(BodyFiles, DamagedResultFilesFailAndChangeNothing) {
    dntklSession* session = nullptr;
    dntklSession** handle = dntklCreateSession(&session);
    dntklLibBody* box = dntklAddBody(handle, 0, nullptr, nullptr, 1.0);
    // A 4 x 4 x 4 box with edge 4 has one cell per side, so two triangles each and 12 in all,
    // which keeps the file small.
    AddBoxSides(*box, 4, 4, 4, 4);
    const std::vector<std::uint8_t> good = ResultFile(handle, "ThicknessChecker");
    // Each vertex takes 24 bytes, three doubles, so the first face's record starts right behind
    // the vertex array.
    const size_t firstFace = kVertices + 24 * static_cast<size_t>(box->GetVertexCount());
    struct Case {
        const char* name;
        size_t offset;
        std::int32_t value;
        // Nonzero means shorten the file to this many bytes and ignore offset and value; zero
        // means overwrite the four bytes at offset.
        size_t cut;
    };
    // The counts are chosen large enough for their byte sizes to leave the 32-bit range: 1 << 29
    // vertices of 24 bytes are 12,884,901,888 bytes. The cuts fall inside a record: kVertices + 30
    // leaves one whole vertex and 6 bytes of the next.
    const Case cases[] = {
        {"size table of 52", kTable, 52, 0},
        {"body count beyond the file", kTable + 52 + 4, 1000, 0},
        {"face count beyond the file", kBody, 1 << 30, 0},
        {"vertex count beyond the file", kBody + 8, 1 << 29, 0},
        {"negative vertex count", kBody + 8, -3, 0},
        {"facet count beyond the file", firstFace, 1 << 28, 0},
        {"vertex id out of range", firstFace + 4, 9999, 0},
        {"negative vertex id", firstFace + 4 + 8, -1, 0},
        {"cut in the vertex array", 0, 0, kVertices + 30},
        {"cut in a facet entry", 0, 0, firstFace + 4 + 20},
        {"cut in the surface record", 0, 0, good.size() - 10},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh copy, so a failure comes from that case's damage alone.
        std::vector<std::uint8_t> bytes = good;
        if (c.cut)
            bytes.resize(c.cut);
        else
            PutInt32(bytes, c.offset, c.value);
        dntklSession* target = nullptr;
        dntklSession** targetHandle = dntklCreateSession(&target);
        // The target already holds an empty body, so the checks below notice both a body added by
        // a failed read and records written into the one that was there.
        dntklLibBody* existing = dntklAddBody(targetHandle, 0, nullptr, nullptr, 1.0);
        EXPECT_EQ(ReadResults(targetHandle, bytes), 0) << c.name;
        EXPECT_EQ(dntklGetBodyCount(targetHandle), 1) << c.name;
        EXPECT_EQ(existing->GetFaceCount(), 0) << c.name;
        EXPECT_EQ(existing->GetVertexCount(), 0) << c.name;
        dntklDestroySession(targetHandle);
    }
    dntklDestroySession(handle);
}

TEST(BodyFiles, BodiesBuiltThroughTheirFacesWriteVerticesTheReaderFinds) {
    OneFacet one;
    const std::vector<std::uint8_t> bytes = ResultFile(one.handle, "ThicknessChecker");
    dntklSession* other = nullptr;
    dntklSession** readHandle = dntklCreateSession(&other);
    ASSERT_EQ(ReadResults(readHandle, bytes), 1);
    const dntklLibBody* read = dntklGetBody(readHandle, 0);
    // These vertices were added through a face and not through AddTriangles; all three must still
    // reach the body's vertex array in the file, since facet entries refer to them by index.
    EXPECT_EQ(read->GetVertexCount(), 3);
    ASSERT_EQ(read->GetTotalFacetCount(), 1);
    EXPECT_EQ(Corners(read->GetFace(0)->GetFacet(0)), Corners(one.facet));
    EXPECT_EQ(read->GetFace(0)->GetFacet(0)->GetValue(), 2.5);
    dntklDestroySession(readHandle);
}

} // namespace
