// Body files of the library body: STL (ASCII or binary) and the XML session file in, ASCII STL, XML
// session, point and value files out, and the body's record of the binary result file. Text files
// are written with line feeds in the "C" locale; readers accept CR LF as well.
#include "thickness/io/dntklRecordFile.h"
#include "thickness/model/dntklGeometry.h"
#include "thickness/model/dntklLibBody.h"
#include "thickness/model/dntklLibFace.h"
#include "thickness/model/dntklLibFacet.h"
#include "thickness/model/dntklLibVertex.h"
#include "thickness/section/dntklSectionFace.h"
#include "thickness/section/dntklSurfaceRefinement.h"

#include "platform/base/Binary.h"
#include "platform/base/Format.h"
#include "platform/base/Scan.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <strings.h>
#include <unordered_map>
#include <utility>

namespace {

// The match is case-sensitive. The length test comes first, since a path shorter than the ending
// would make length - tail wrap round and point outside the string.
bool EndsWith(const char* path, const char* ending) {
    const size_t length = std::strlen(path), tail = std::strlen(ending);
    return length >= tail && std::strcmp(path + length - tail, ending) == 0;
}

/// Closes the file when the reader or writer is done with it.
struct FileCloser {
    void operator()(std::FILE* file) const {
        if (file)
            std::fclose(file);
    }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// A null path gives an empty File just as a failed fopen does, so callers need one test for both.
File Open(const char* path, const char* mode) {
    return File(path ? std::fopen(path, mode) : nullptr);
}

/// One line of at most 99 characters, as the readers take them: cut at the line feed, and at a
/// carriage return before it. False at the end of the file.
bool ReadLine(std::FILE* file, std::string& line) {
    // fgets leaves the rest of a longer line in the file, and the next call returns it as a line
    // of its own. A line of 120 characters therefore counts as two for the readers that count
    // lines.
    char buffer[100];
    if (!std::fgets(buffer, sizeof buffer, file))
        return false;
    line.assign(buffer);
    if (!line.empty() && line.back() == '\n')
        line.pop_back();
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return true;
}

/// Consumes the rest of the current line, whatever its length; false when the file had ended.
bool SkipLine(std::FILE* file) {
    // An empty line still counts as a line, because its line feed is a character read. A last line
    // without a line feed counts too.
    int c = std::fgetc(file);
    if (c == EOF)
        return false;
    while (c != EOF && c != '\n')
        c = std::fgetc(file);
    return true;
}

// The comparison covers just the length of word, so "endsolid part" matches "endsolid". Leading
// blanks are not skipped: an indented "endsolid" does not match.
bool BeginsWithNoCase(const std::string& text, const char* word) {
    return strncasecmp(text.c_str(), word, std::strlen(word)) == 0;
}

/// The ASCII letters of the line, in order.
std::string LettersOf(const std::string& line) {
    // Brackets, slashes and blanks drop out, so "<SESSION> " and "</SESSION>" both become
    // "SESSION". ReadXml relies on this to test both tags with one word.
    std::string letters;
    for (char c : line)
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
            letters.push_back(c);
    return letters;
}

/// Every facet of the faces (or of the section faces), face by face, in facet order.
template <typename Fn> void ForEachFaceFacet(const dntklLibBody& body, bool sections, Fn fn) {
    const int count = sections ? body.GetSectionFaceCount() : body.GetFaceCount();
    for (int f = 0; f < count; ++f) {
        const dntklLibFace* face = sections ? body.GetSectionFace(f) : body.GetFace(f);
        for (int i = 0; i < face->GetFacetCount(); ++i)
            fn(*face->GetFacet(i));
    }
}

// Index 0 to 2 stands for V1 to V3 of the facet. The STL and XML readers hand their corners over
// reversed, so going from 2 down to 0 gives the order of the input file.
const double* Corner(const dntklLibFacet& facet, int index) {
    return facet.GetLibVertices()[index]->Position();
}

// The line layout is what ReadXml counts on: two lines before the first triangle, then six lines
// for each one. The blanks between tags and numbers matter as well, because ReadXml skips each tag
// as one blank-delimited word.
void WriteXmlFile(const dntklLibBody& body, std::FILE* file) {
    kv::fprintf(file, "<?xml version=\"1.0\" ?>\n");
    kv::fprintf(file, "<SESSION> \n");
    ForEachFaceFacet(body, false, [&](const dntklLibFacet& facet) {
        kv::fprintf(file, "<TRIANGLE> \n");
        // Written V3, V2, V1. ReadXml reverses the corners again when it creates the facet, so a
        // facet written and read back has its V1 to V3 in the same places.
        for (int c = 2; c >= 0; --c) {
            const double* p = Corner(facet, c);
            kv::fprintf(file, "\t<POINT> %f\t %f\t %f </POINT>\n", p[0], p[1], p[2]);
        }
        kv::fprintf(file, "\t<VALUE> %f </VALUE>\n", facet.GetValue());
        kv::fprintf(file, "</TRIANGLE> \n");
    });
    kv::fprintf(file, "</SESSION>\n");
}

// Three lines for each facet with nothing between facets. Corners go out as stored, V1 to V3,
// unlike in the XML and STL files.
void WritePointFile(const dntklLibBody& body, std::FILE* file) {
    ForEachFaceFacet(body, false, [&](const dntklLibFacet& facet) {
        for (int c = 0; c < 3; ++c) {
            const double* p = Corner(facet, c);
            kv::fprintf(file, "%10.5f\t%10.5f\t%10.5f\n", p[0], p[1], p[2]);
        }
    });
}

void WriteValueFile(const dntklLibBody& body, std::FILE* file) {
    // Once the body has a section face, the section facets are written instead of the facets of
    // its faces. Each facet gives one line of 13 numbers: nine coordinates, the stored normal
    // without a change of sign, and the value.
    ForEachFaceFacet(body, body.GetSectionFaceCount() > 0, [&](const dntklLibFacet& facet) {
        for (int c = 0; c < 3; ++c) {
            const double* p = Corner(facet, c);
            kv::fprintf(file, "%10.8f\t%10.8f\t%10.8f\t", p[0], p[1], p[2]);
        }
        const double* n = facet.Normal();
        kv::fprintf(file, "%10.8f\t%10.8f\t%10.8f\t%10.8f\n", n[0], n[1], n[2], facet.GetValue());
    });
}

/// Reads the triangles of an ASCII STL file, corners in file order, and their box, which always
/// holds the origin.
void ReadAsciiStl(std::FILE* file, dntklTriangleSoup& soup, double* box) {
    std::fill(box, box + 6, 0.0);
    std::string line;
    if (!ReadLine(file, line) || BeginsWithNoCase(line, "endsolid"))
        return;
    // Declared outside the loop so that its values carry over from one facet to the next. After a
    // line with 4 5 6, the line "vertex 1 2" gives 1 2 6; before any line has parsed, the missing
    // fields are 0.
    double vertex[3] = {0.0, 0.0, 0.0};
    while (true) {
        std::string normalLine, loopLine;
        // Neither line is parsed, as the normal is not taken from the file. In a plain file the
        // loop ends here: "endsolid" is taken as the normal line and the read after it finds the
        // end of the file.
        if (!ReadLine(file, normalLine) || !ReadLine(file, loopLine))
            return;
        // The corners wait here until all seven lines of the facet have been read, so a file cut
        // off inside a facet adds nothing to the soup or the box for it.
        double corners[9];
        for (int c = 0; c < 3; ++c) {
            // A line that does not parse keeps, for the fields it lacks, the previous vertex line's values.
            if (!ReadLine(file, line))
                return;
            kv::Scan(line.c_str(), "%*s %le %le %le", &vertex[0], &vertex[1], &vertex[2]);
            std::copy(vertex, vertex + 3, corners + 3 * c);
        }
        // These are the two lines that close the loop and the facet. Their text does not matter
        // for the facet, but they must be there for it to count.
        if (!SkipLine(file) || !ReadLine(file, line))
            return;
        // Taken before the points go in, since the inserts below raise the count. Each triangle
        // brings three points of its own, so the second one has first = 3 and the indices 3, 4 and
        // 5. Equal corners are not merged here.
        const int first = soup.GetVertexCount();
        for (int c = 0; c < 3; ++c) {
            soup.Points.insert(soup.Points.end(), corners + 3 * c, corners + 3 * c + 3);
            soup.Triangles.push_back(first + c);
            for (int a = 0; a < 3; ++a) {
                box[a] = std::min(box[a], corners[3 * c + a]);
                box[a + 3] = std::max(box[a + 3], corners[3 * c + a]);
            }
        }
        if (BeginsWithNoCase(line, "endsolid"))
            return;
    }
}

/// True when none of the bytes at offsets 84 to 211 that the file holds has its high bit set.
bool LooksLikeText(const char* path) {
    File file = Open(path, "rb");
    if (!file)
        return true;
    // 84 bytes of binary STL header plus 128 bytes of facet data, about two and a half records of
    // 50 bytes. A negative float has its sign in the high bit of its last byte, which is the kind
    // of byte this test finds.
    unsigned char bytes[212];
    const size_t read = std::fread(bytes, 1, sizeof bytes, file.get());
    // A file of 84 bytes or fewer never enters the loop and counts as text, as does one that
    // cannot be opened. ReadStl opens the path itself and reports that failure.
    for (size_t i = 84; i < read; ++i)
        if (bytes[i] & 0x80)
            return false;
    return true;
}

/// The fields of a body header that the reader uses.
struct BodyHeader {
    std::int32_t FaceCount = 0, SectionCount = 0, VertexCount = 0;
    double Box[6] = {0, 0, 0, 0, 0, 0};
    double PlaneNormal[3] = {0, 0, 0};
    double MeshSize = 0.0;
};

// The offsets mirror the order in which WriteBinary fills the header, 96 bytes in all. They are
// fixed here by hand, so a field added there must be added here too. The bytes must cover the
// whole header, which dntklReadRecord sees to.
BodyHeader ParseHeader(const std::vector<std::uint8_t>& bytes) {
    BodyHeader header;
    header.FaceCount = dntklGetI32(bytes, 0);
    header.SectionCount = dntklGetI32(bytes, 4);
    header.VertexCount = dntklGetI32(bytes, 8);
    // The box starts at 16, not 12, because WriteBinary puts a fourth integer, 0, after the three
    // counts. Six doubles then fill bytes 16 to 63 and the plane normal bytes 64 to 87.
    for (int i = 0; i < 6; ++i)
        header.Box[i] = dntklGetF64(bytes, 16 + 8 * static_cast<size_t>(i));
    for (int i = 0; i < 3; ++i)
        header.PlaneNormal[i] = dntklGetF64(bytes, 64 + 8 * static_cast<size_t>(i));
    header.MeshSize = dntklGetF64(bytes, 88);
    return header;
}

} // namespace

// The ending alone picks the reader: ".stl", ".STL" or ".xml", but not a mixed case such as
// ".Stl". The scale reaches the STL readers; XML coordinates are taken as they stand. Another
// ending gives 0 without opening the file.
int dntklLibBody::ReadFile(const char* path, double scale) {
    if (!path)
        return 0;
    if (EndsWith(path, ".stl") || EndsWith(path, ".STL"))
        return ReadStl(path, scale);
    if (EndsWith(path, ".xml"))
        return ReadXml(path);
    return 0;
}

int dntklLibBody::ReadStl(const char* path, double scale) {
    // The test opens and closes the file by itself, so the handle opened below starts at the first
    // byte for either reader.
    const bool text = LooksLikeText(path);
    File file = Open(path, "rb");
    if (!file)
        return 0;
    // The body may hold facets already, and the results of the branches below are not kept, so
    // success is judged by the growth of this count.
    const int facetsBefore = GetTotalFacetCount();
    if (text) {
        dntklTriangleSoup soup;
        double box[6];
        ReadAsciiStl(file.get(), soup, box);
        // Since the box holds the origin, the diagonal depends on where the part lies. A part from
        // 100 to 110 on an axis contributes 110 there, not 10.
        const double diagonal[3] = {box[3] - box[0], box[4] - box[1], box[5] - box[2]};
        // The factor is about 0.01265, so a diagonal of 100 gives a length of about 1.265. It is
        // in the units of the file, because the scale is applied later, in AddTriangles.
        const double length = 4.0 * std::pow(10.0, -2.5) * dntkl::VectorLength(diagonal);
        dntklTriangleSoup refined;
        bool usable = false;
        // Mode 1 is tried just when mode 0 gave nothing usable. An exception counts as a failed
        // try and does not lose the file: when both tries fail, the triangles go in as read.
        for (int flipMode = 0; flipMode < 2 && !usable; ++flipMode) {
            try {
                usable = RefineSurface(soup, length, flipMode, refined) != 0;
            } catch (...) {
                usable = false;
            }
            // Clears what a failed try may have left, so that the next one starts from an empty
            // result.
            if (!usable)
                refined = dntklTriangleSoup();
        }
        const dntklTriangleSoup& chosen = usable ? refined : soup;
        dntklTriangleSet set;
        set.Points = chosen.Points;
        set.Triangles = chosen.Triangles;
        AddTriangles(set, scale);
    } else {
        ReadBinaryStl(file.get(), scale);
    }
    // Both branches just add facets, so the connectivity is built once they are all in the body.
    BuildConnectivity();
    // Whichever branch ran, the caller learns whether the file gave the body any facets.
    return GetTotalFacetCount() > facetsBefore ? 1 : 0;
}

int dntklLibBody::ReadBinaryStl(std::FILE* file, double scale) {
    dntklLibFace* face = CreateFace(GetFaceCount(), m_userData);
    // The binary STL header: 80 bytes of free text and a 4-byte facet count.
    unsigned char header[84];
    if (std::fread(header, 1, sizeof header, file) != sizeof header)
        return 0;
    // The declared count is not used: records are read until the data ends.
    int made = 0;
    unsigned char record[50];
    // A record is twelve 4-byte floats and two attribute bytes, which are read and ignored.
    // Trailing bytes that do not fill a record end the loop.
    while (std::fread(record, 1, sizeof record, file) == sizeof record) {
        std::vector<std::uint8_t> bytes(record, record + sizeof record);
        kv::bin::Reader reader(bytes);
        // Values 0 to 2 are the normal of the file, which is passed over because ComputeNormal
        // works it out from the corners. Corner c starts at 3 + 3c, so the last one takes values 9
        // to 11.
        float values[12];
        for (float& value : values)
            reader.ReadF32(value);
        dntklLibVertex* corners[3];
        bool usable = true;
        for (int c = 0; c < 3; ++c) {
            const float* p = values + 3 + 3 * c;
            corners[c] = AddVertex(scale * static_cast<double>(p[0]), scale * static_cast<double>(p[1]),
                                   scale * static_cast<double>(p[2]), m_userData);
            usable = usable && corners[c] != nullptr;
        }
        // A corner that gave no vertex costs this one facet; reading goes on with the next record.
        if (!usable)
            continue;
        dntkl3DEdge* edges[3];
        FindOrAddEdges(corners, edges);
        // Corners reversed as everywhere: V1 = C, V2 = B, V3 = A; edge V1V2 is B-C, V2V3 A-B, V3V1 C-A.
        dntklLibFacet* facet = face->CreateFacet(corners[2], corners[1], corners[0], made, m_userData);
        if (!facet)
            continue;
        // The edges come back in the corner order of the file: A-B, B-C, C-A. Reversing the
        // corners makes B-C the first side, so the first two change places and the third stays.
        facet->SetEdges(edges[1], edges[0], edges[2]);
        facet->ComputeNormal();
        // Counts stored facets only. The number is also the id of the next facet, so skipped
        // records leave no gaps in the ids.
        ++made;
    }
    return made;
}

// Reads six-line records until one does not fit, then looks at where it stopped. The result is 1
// only if that is a session tag. The face and the facets read before the stop remain in the body
// even when the result is 0.
int dntklLibBody::ReadXml(const char* path) {
    File file = Open(path, "rb");
    if (!file)
        return 0;
    dntklLibFace* face = CreateFace(GetFaceCount(), m_userData);
    std::string line;
    // The first line is read but not examined; the second must hold the session tag. The test
    // looks at the beginning of the letters, so text after the tag name does no harm.
    if (!ReadLine(file.get(), line) || !ReadLine(file.get(), line) ||
        !BeginsWithNoCase(LettersOf(line), "SESSION"))
        return 0;
    while (true) {
        // Kept so that a record that does not fit can be read again from its first line.
        const long start = std::ftell(file.get());
        double points[3][3];
        double value = 0.0;
        bool complete = ReadLine(file.get(), line);
        // Three numbers are enough, as the skipped words are not counted. The tag must be set off
        // by a blank: in "<POINT>1.0" the first word would swallow the number. After one bad line,
        // complete stops the further reads.
        for (int c = 0; c < 3 && complete; ++c)
            complete =
                ReadLine(file.get(), line) && kv::Scan(line.c_str(), "%*s %lf %lf %lf %*s", &points[c][0],
                                                       &points[c][1], &points[c][2]) >= 3;
        complete = complete && ReadLine(file.get(), line) &&
                   kv::Scan(line.c_str(), "%*s %lf %*s", &value) >= 1 && ReadLine(file.get(), line);
        if (!complete) {
            // Back to the incomplete record: its first line is the closing session tag of a whole file.
            if (start < 0 || std::fseek(file.get(), start, SEEK_SET) != 0 || !ReadLine(file.get(), line))
                return 0;
            return BeginsWithNoCase(LettersOf(line), "SESSION") ? 1 : 0;
        }
        dntklLibVertex* corners[3];
        // These vertices are added through the face, not through the body as in ReadBinaryStl.
        // They are why WriteBinary also gathers vertices from the facets.
        for (int c = 0; c < 3; ++c)
            corners[c] = face->AddVertex(points[c][0], points[c][1], points[c][2], 0);
        if (dntklLibFacet* facet =
                face->CreateFacet(corners[2], corners[1], corners[0], face->GetFacetCount(), 0)) {
            facet->ComputeNormal();
            facet->SetValue(value);
        }
    }
}

int dntklLibBody::WriteFile(const char* path) {
    if (!path)
        return 0;
    if (EndsWith(path, ".stl")) {
        WriteStl(path);
        return 0;
    }
    const bool xml = EndsWith(path, ".xml"), points = EndsWith(path, ".pt"), values = EndsWith(path, ".val");
    // Decided before the file is opened, because "wb" would create or empty a file that no writer
    // then fills.
    if (!xml && !points && !values)
        return 0;
    File file = Open(path, "wb");
    if (!file)
        return 0;
    if (xml)
        WriteXmlFile(*this, file.get());
    else if (points)
        WritePointFile(*this, file.get());
    else
        WriteValueFile(*this, file.get());
    return 0;
}

void dntklLibBody::WriteStl(const char* path) {
    File file = Open(path, "wb");
    if (!file)
        return;
    std::FILE* out = file.get();
    kv::fprintf(out, "solid \n");
    ForEachFaceFacet(*this, false, [&](const dntklLibFacet& facet) {
        const double* n = facet.Normal();
        // The sign goes with the corner order below: writing V3, V2, V1 turns the winding round,
        // and the normal has to turn with it.
        kv::fprintf(out, "\tfacet normal %f %f %f\n", -n[0], -n[1], -n[2]);
        kv::fprintf(out, "\t\touter loop\n");
        for (int c = 2; c >= 0; --c) {
            const double* p = Corner(facet, c);
            kv::fprintf(out, "\t\t\tvertex %f %f %f\n", p[0], p[1], p[2]);
        }
        kv::fprintf(out, "\t\tendloop\n");
        kv::fprintf(out, "\tendfacet\n");
    });
    kv::fprintf(out, "endsolid \n");
}

// Writes the body record, then one record for each face, then the section faces. ReadBinary takes
// them in the same order. A failed write ends the work with 0, and what was written before it
// stays in the file.
int dntklLibBody::WriteBinary(std::FILE* file, double scale, int kindCode) {
    if (!file)
        return 0;
    // Positions and box are divided by k, so with a scale of 25.4 a coordinate of 50.8 is stored
    // as 2. A scale of zero, infinity or NaN is replaced by 1 to keep the division meaningful.
    const double k = scale != 0.0 && std::isfinite(scale) ? scale : 1.0;
    // One vertex array for every facet: the body's own vertices at their places, then those that
    // facets took from their faces, so that every entry names a vertex the reader can find.
    std::unordered_map<const dntklLibVertex*, std::int32_t> index;
    std::vector<const dntklLibVertex*> vertices;
    for (int i = 0; i < GetVertexCount(); ++i) {
        index.emplace(GetVertex(i), static_cast<std::int32_t>(vertices.size()));
        vertices.push_back(GetVertex(i));
    }
    // Looks a vertex up and, if it is new, gives it the next place. With five body vertices
    // numbered 0 to 4, the first vertex found through a facet becomes 5, and later facets that
    // share it get 5 again.
    auto indexOf = [&](const dntklLibVertex* v) {
        const auto [it, added] = index.emplace(v, static_cast<std::int32_t>(vertices.size()));
        if (added)
            vertices.push_back(v);
        return it->second;
    };
    // The face entries have to be built before the header and the positions, since indexOf may
    // still add vertices. Counted earlier, the header would miss those that the facets brought in.
    std::vector<dntklFaceRecord> faces(m_faces.size());
    for (size_t f = 0; f < m_faces.size(); ++f) {
        const dntklLibFace& face = *m_faces[f];
        kv::bin::Writer entries;
        for (int i = 0; i < face.GetFacetCount(); ++i) {
            const dntklLibFacet* facet = face.GetFacet(i);
            for (int c = 0; c < 3; ++c)
                entries.WriteI32(indexOf(facet->GetLibVertices()[c]));
            // Fills bytes 12 to 15, so that the value starts at 16. The ids of the opposite facet
            // and its face follow at 24 and 28; ReadBinary uses these same offsets.
            entries.WriteI32(0);
            entries.WriteF64(facet->GetValue());
            const dntklLibFacet* opposite = facet->GetOppositeFacet();
            entries.WriteI32(opposite ? opposite->GetId() : -1);
            entries.WriteI32(opposite ? opposite->GetLibFace()->GetId() : -1);
        }
        faces[f].Facets = entries.Data();
        faces[f].Surface = face.GetSurface();
    }

    dntklBodyRecord body;
    kv::bin::Writer header;
    header.WriteI32(GetFaceCount());
    header.WriteI32(GetSectionFaceCount());
    header.WriteI32(static_cast<std::int32_t>(vertices.size()));
    header.WriteI32(0);
    double box[6];
    GetBox(box);
    for (double v : box)
        header.WriteF64(v / k);
    double normal[3] = {0.0, 0.0, 0.0};
    double meshSize = 0.0;
    // The first section face speaks for all of them: ReadBinary hands this one normal and mesh
    // size to each section it creates. Without sections both stay zero.
    if (GetSectionFaceCount() > 0) {
        GetSectionFace(0)->GetPlaneNormal(normal);
        meshSize = GetSectionFace(0)->GetMeshSize();
    }
    for (double v : normal)
        header.WriteF64(v);
    header.WriteF64(meshSize);
    body.Header = header.Data();
    kv::bin::Writer positions;
    for (const dntklLibVertex* v : vertices)
        for (int a = 0; a < 3; ++a)
            positions.WriteF64(v->Position()[a] / k);
    body.Vertices = positions.Data();

    if (!dntklWriteRecord(file, body))
        return 0;
    for (const dntklFaceRecord& face : faces)
        if (!dntklWriteRecord(file, face))
            return 0;
    for (int s = 0; s < GetSectionFaceCount(); ++s)
        if (!GetSectionFace(s)->WriteSectionRecord(file, kindCode, k))
            return 0;
    return 1;
}

int dntklLibBody::ReadBinary(std::FILE* file, int kindCode, int& facetCounter, int& sectionCounter) {
    // Everything is read and checked before the body changes, so that a damaged record leaves it as it was.
    dntklBodyRecord bodyRecord;
    if (!file || !dntklReadRecord(file, bodyRecord))
        return 0;
    const BodyHeader header = ParseHeader(bodyRecord.Header);
    if (header.FaceCount < 0 || header.SectionCount < 0)
        return 0;
    // Counted from the bytes that were read, so it is the true limit for the vertex indices
    // checked below.
    const size_t vertexCount = bodyRecord.Vertices.size() / dntklRecordSize::VertexEntry;
    std::vector<dntklFaceRecord> faces;
    for (std::int32_t f = 0; f < header.FaceCount; ++f) {
        dntklFaceRecord face;
        if (!dntklReadRecord(file, face))
            return 0;
        const size_t entries = face.Facets.size() / dntklRecordSize::FacetEntry;
        for (size_t e = 0; e < entries; ++e)
            for (int c = 0; c < 3; ++c) {
                // Checked here because the vertices are looked up by these numbers once the body
                // is being changed, when it is too late to refuse. With 8 vertices, 0 to 7 pass
                // and 8 refuses the record.
                const std::int32_t id =
                    dntklGetI32(face.Facets, e * dntklRecordSize::FacetEntry + 4 * static_cast<size_t>(c));
                if (id < 0 || static_cast<size_t>(id) >= vertexCount)
                    return 0;
            }
        faces.push_back(std::move(face));
    }
    std::vector<std::unique_ptr<dntklSectionFace>> sections;
    // Gathers opposite ids from sections and faces alike. They are resolved at the end, as a facet
    // may name one on a face that has not been built yet.
    std::vector<dntklOppositeLink> links;
    // A working copy, so the caller's counter moves only when the whole body has been read.
    int sectionIds = sectionCounter;
    for (std::int32_t s = 0; s < header.SectionCount; ++s) {
        auto section = std::make_unique<dntklSectionFace>(s, this, header.PlaneNormal);
        if (!section->ReadSectionRecord(file, kindCode, header.MeshSize, sectionIds, &links))
            return 0;
        sections.push_back(std::move(section));
    }

    // From here on the body changes; the checks that can refuse the record are behind.
    m_box = std::vector<double>(header.Box, header.Box + 6);
    // Maps the indices of the file to the new vertices. The body may have vertices already: with
    // 10 of them, vertex 0 of the file is m_vertices[10] but still vertices[0].
    std::vector<dntklLibVertex*> vertices;
    for (size_t i = 0; i < vertexCount; ++i) {
        const size_t at = i * dntklRecordSize::VertexEntry;
        m_vertices.push_back(std::make_unique<dntklLibVertex>(
            dntklGetF64(bodyRecord.Vertices, at), dntklGetF64(bodyRecord.Vertices, at + 8),
            dntklGetF64(bodyRecord.Vertices, at + 16), static_cast<int>(i), 0));
        vertices.push_back(m_vertices.back().get());
    }
    for (size_t f = 0; f < faces.size(); ++f) {
        const int faceId = static_cast<int>(f);
        // A face that already has this id is extended and keeps its own surface; the surface in
        // the record is used for a new face.
        dntklLibFace* face = FindFace(faceId);
        const bool existing = face != nullptr;
        if (!existing) {
            face = CreateFace(faceId, 0);
            face->SetSurface(faces[f].Surface);
        }
        const size_t entries = faces[f].Facets.size() / dntklRecordSize::FacetEntry;
        // The counter advances in the loop head, so a skipped entry uses up its number too. If the
        // second of three entries is skipped, the others still get the first and third number.
        for (size_t e = 0; e < entries; ++e, ++facetCounter) {
            const size_t at = e * dntklRecordSize::FacetEntry;
            // A face made just now holds only the facets of this record, whose ids all differ.
            if (existing && face->FindFacet(facetCounter))
                continue;
            dntklLibVertex* v[3];
            for (int c = 0; c < 3; ++c)
                v[c] = vertices[static_cast<size_t>(
                    dntklGetI32(faces[f].Facets, at + 4 * static_cast<size_t>(c)))];
            // Not reversed, unlike in the STL and XML readers: the record holds V1 to V3 as the
            // facet had them.
            dntklLibFacet* facet = face->CreateFacet(v[0], v[1], v[2], facetCounter, 0);
            if (!facet)
                continue;
            facet->SetValue(dntklGetF64(faces[f].Facets, at + 16));
            facet->ComputeNormal();
            // The entry stores the facet id before the face id, while the link takes the face id
            // first, hence 28 before 24.
            links.push_back(
                {facet, dntklGetI32(faces[f].Facets, at + 28), dntklGetI32(faces[f].Facets, at + 24)});
        }
    }
    BuildEdges();
    // The first face with an id and its first facet with an id, as FindFace and FindFacet answer.
    std::map<std::pair<int, int>, dntklLibFacet*> byId;
    for (const auto& face : m_faces)
        for (int i = 0; i < face->GetFacetCount(); ++i)
            byId.emplace(std::make_pair(face->GetId(), face->GetFacet(i)->GetId()), face->GetFacet(i));
    // Section facets name their opposite facet on the body's faces as the faces' facets do.
    for (const dntklOppositeLink& link : links) {
        // -1 is what WriteBinary stores for a facet without an opposite. Ids that lead to no facet
        // set the opposite to null instead.
        if (link.FaceId == -1)
            continue;
        dntklLibFace* face = FindFace(link.FaceId);
        const auto found = face ? byId.find({face->GetId(), link.FacetId}) : byId.end();
        link.Facet->SetOppositeFacet(found != byId.end() ? found->second : nullptr);
    }
    // Moving the pointers leaves the section objects where they are, so the facets held in links
    // were not disturbed by being gathered in a local list.
    for (auto& section : sections)
        m_sectionFaces.push_back(std::move(section));
    sectionCounter = sectionIds;
    BuildConnectivity();
    return 1;
}
