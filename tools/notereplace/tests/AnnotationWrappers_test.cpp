// The texts of each annotation kind in visit order in either direction, how a changed text goes
// back to the host, the protected-column question of tables and selecting in the host.
#include "host/api/IAnnotationKinds.h"
#include "host/api/INote.h"
#include "host/api/ITableAnnotation.h"
#include "host/builder/AnnotationBuilder.h"
#include "host/builder/TableBuilder.h"
#include "platform/com/ComError.h"
#include "tools/notereplace/dnfraWalkers.h"
#include "tools/notereplace/tests/NoteReplaceFixture.h"

namespace {

using namespace notereplace_test;
using kv::host::DocumentData;
using kv::host::NoteData;
namespace builder = kv::host::builder;
using Texts = std::vector<std::wstring>;

// Opens a host drawing and wraps its annotations by name for either direction. The wrappers talk
// to site_, which carries the find and replace texts, the match position and the user's answers.
// It lives for the whole test, so values set for one walk are still there in the next.
class WrapperTest : public HostDocumentTest {
protected:
    /// Opens a drawing whose one view holds `annotations`.
    bool OpenDrawing(const std::vector<NoteData>& annotations, DocumentData data = {},
                     const std::string& name = "wrappers.kvldrw") {
        // Data that already has sheets is used as given and `annotations` is then ignored. Tests
        // that need tables or note groups build their own data and pass an empty list.
        if (data.sheets.empty())
            data = DrawingWith({annotations}, folder_);
        drawing_ = Open(data, name);
        return drawing_ != nullptr;
    }
    /// The wrapper of the named annotation for a walk in `forward` direction.
    std::unique_ptr<CAnnotation> Wrap(const std::wstring& name, bool forward) {
        kv::ComPtr<IAnnotation> annotation = FindAnnotation(drawing_.Get(), name);
        EXPECT_TRUE(annotation) << CStringA(name.c_str()).GetString();
        return MakeAnnotationWrapper(annotation.Get(), &site_, drawing_.Get(), forward ? 1 : 0);
    }
    // The host object behind the named annotation, used to read back what a wrapper wrote. The
    // name must exist in the drawing, as the lookup result is used unchecked, and `I` must be its
    // kind.
    template <typename I> kv::ComPtr<I> Kind(const std::wstring& name) {
        kv::ComPtr<IDispatch> specific;
        FindAnnotation(drawing_.Get(), name)->GetSpecificAnnotation(specific.GetAddressOf());
        kv::ComPtr<I> kind;
        specific.As(kind);
        return kind;
    }
    // The host getters hand over their BSTR, so it is freed here once copied; null reads as an
    // empty text.
    static std::wstring Take(BSTR text) {
        std::wstring value = text ? text : L"";
        SysFreeString(text);
        return value;
    }

    kv::ComPtr<IModelDoc2> drawing_;
    FakeSite site_;
};

// Texts 2 and 6 are filled in both symbols and still never come up in either direction. "Gaps"
// leaves 3 and 4 empty, so backward goes from 5 straight to 1.
TEST_F(WrapperTest, AWeldSymbolVisitsTextsOneThreeToFiveAndSevenToNineSkippingEmptyOnesBackward) {
    ASSERT_TRUE(OpenDrawing(
        {builder::MakeWeldSymbol(L"Full", {L"1", L"2", L"3", L"4", L"5", L"6", L"7", L"8", L"9"}),
         builder::MakeWeldSymbol(L"Gaps", {L"1", L"2", L"", L"", L"5", L"6", L"7", L"8", L"9"})}));
    EXPECT_EQ(WalkTexts(*Wrap(L"Full", true), site_, true),
              (Texts{L"1", L"3", L"4", L"5", L"7", L"8", L"9"}));
    EXPECT_EQ(WalkTexts(*Wrap(L"Full", false), site_, false),
              (Texts{L"9", L"8", L"7", L"5", L"4", L"3", L"1"}));
    EXPECT_EQ(WalkTexts(*Wrap(L"Gaps", false), site_, false), (Texts{L"9", L"8", L"7", L"5", L"1"}));
}

TEST_F(WrapperTest, AWeldReplaceWritesItsSideBackUnchangedButTheOneText) {
    ASSERT_TRUE(OpenDrawing({builder::MakeWeldSymbol(
        L"Weld", {L"1", L"2", L"3", L"4", L"5", L"6", L"7", L"8", L"9"}, {17, 18, 41, 42})}));
    std::unique_ptr<CAnnotation> weld = Wrap(L"Weld", true);
    ASSERT_STREQ(weld->GetNextText().GetString(), L"1");
    weld->SetText(L"one");
    // The first call gave text 1; six more give 3, 4, 5, 7, 8 and 9, so the second replacement
    // lands on text 9.
    for (int i = 0; i < 6; ++i)
        weld->GetNextText();
    weld->SetText(L"nine");
    kv::ComPtr<IWeldSymbol> symbol = Kind<IWeldSymbol>(L"Weld");
    Texts texts;
    // All nine texts are read, including 2 and 6, which the walk does not visit and which must
    // come back as they were.
    for (LONG n = 1; n <= 9; ++n) {
        BSTR text = nullptr;
        symbol->GetText(n, &text);
        texts.push_back(Take(text));
    }
    EXPECT_EQ(texts, (Texts{L"one", L"2", L"3", L"4", L"5", L"6", L"7", L"8", L"nine"}));
    LONG side = 0, first = 0, second = 0;
    // Texts are written back together with other values of their side, so the numbers the symbol
    // was built with must survive both replacements.
    symbol->GetSideValue(-1, &side);
    symbol->GetText9Values(&first, &second);
    EXPECT_EQ(std::vector<LONG>({side, first, second}), std::vector<LONG>({17, 41, 42}));
}

// The third text is empty and is missing from both walks.
TEST_F(WrapperTest, ASurfaceFinishGoesBackwardFromTenAndAReplaceChangesTheTextJustShown) {
    ASSERT_TRUE(OpenDrawing({builder::MakeSurfaceFinish(
        L"Finish", {L"s1", L"s2", L"", L"s4", L"s5", L"s6", L"s7", L"s8", L"s9", L"s10"})}));
    EXPECT_EQ(WalkTexts(*Wrap(L"Finish", true), site_, true),
              (Texts{L"s1", L"s2", L"s4", L"s5", L"s6", L"s7", L"s8", L"s9", L"s10"}));
    EXPECT_EQ(WalkTexts(*Wrap(L"Finish", false), site_, false),
              (Texts{L"s10", L"s9", L"s8", L"s7", L"s6", L"s5", L"s4", L"s2", L"s1"}));
    std::unique_ptr<CAnnotation> finish = Wrap(L"Finish", false);
    // The first call gives s10 and the second s9. The replacement must go to text 9, the one just
    // shown, and not to s8, which would come next.
    finish->GetPrevText();
    ASSERT_STREQ(finish->GetPrevText().GetString(), L"s9");
    finish->SetText(L"nine");
    BSTR text = nullptr;
    Kind<ISurfaceFinish>(L"Finish")->GetText(9, &text);
    EXPECT_EQ(Take(text), L"nine");
}

// "None" has additional texts but no frame, and nothing at all is expected from it in either
// direction.
TEST_F(WrapperTest, AToleranceFrameGivesItsFramesThenTheAdditionalTextsAndNothingWithoutFrames) {
    ASSERT_TRUE(
        OpenDrawing({builder::MakeToleranceFrame(
                         L"Two", {{L"a1", L"a2", L"a3", L"a4", L"a5"}, {L"b1", L"b2", L"b3", L"b4", L"b5"}},
                         {L"x", L"y"}),
                     builder::MakeToleranceFrame(L"None", {}, {L"x", L"y"})}));
    const Texts order{L"a1", L"a2", L"a3", L"a4", L"a5", L"b1", L"b2", L"b3", L"b4", L"b5", L"x", L"y"};
    EXPECT_EQ(WalkTexts(*Wrap(L"Two", true), site_, true), order);
    EXPECT_EQ(WalkTexts(*Wrap(L"Two", false), site_, false), Texts(order.rbegin(), order.rend()));
    EXPECT_EQ(WalkTexts(*Wrap(L"None", true), site_, true), Texts{});
    EXPECT_EQ(WalkTexts(*Wrap(L"None", false), site_, false), Texts{});

    std::unique_ptr<CAnnotation> frame = Wrap(L"Two", true);
    // Seven calls run through a1 to a5 and b1 to b2, so the replacement belongs to the second text
    // of the second frame. Four more give b3, b4, b5 and x, which makes the next one hit the first
    // additional text.
    for (int i = 0; i < 7; ++i)
        frame->GetNextText();
    frame->SetText(L"B2");
    for (int i = 0; i < 4; ++i)
        frame->GetNextText();
    frame->SetText(L"X");
    kv::ComPtr<IToleranceFrame> symbol = Kind<IToleranceFrame>(L"Two");
    BSTR t[5] = {};
    // Frames are numbered from 1 and additional texts from 0. The whole frame is read back to show
    // that its other four texts are unchanged.
    symbol->GetFrame(2, &t[0], &t[1], &t[2], &t[3], &t[4]);
    Texts second;
    for (BSTR text : t)
        second.push_back(Take(text));
    EXPECT_EQ(second, (Texts{L"b1", L"B2", L"b3", L"b4", L"b5"}));
    BSTR x = nullptr, y = nullptr;
    symbol->GetAdditionalText(0, &x);
    symbol->GetAdditionalText(1, &y);
    EXPECT_EQ(Take(x) + L"," + Take(y), L"X,y");
}

// The annotation is found as "RD1", but the wrapper's name is that of the dimension behind it. The
// second of the four texts is empty and is left out either way.
TEST_F(WrapperTest, ADimensionIsNamedAfterItsDimensionAndGivesItsFourTextsEitherWay) {
    ASSERT_TRUE(OpenDrawing({builder::MakeDimension(L"RD1", L"D1@Sketch1", {L"p", L"", L"a", L"b"})}));
    std::unique_ptr<CAnnotation> dimension = Wrap(L"RD1", true);
    EXPECT_STREQ(dimension->GetName().GetString(), L"D1@Sketch1");
    EXPECT_EQ(WalkTexts(*dimension, site_, true), (Texts{L"p", L"a", L"b"}));
    EXPECT_EQ(WalkTexts(*Wrap(L"RD1", false), site_, false), (Texts{L"b", L"a", L"p"}));
    std::unique_ptr<CAnnotation> again = Wrap(L"RD1", true);
    // The second call skips the empty text 2 and shows text 3, so text 3 is the one that must
    // change.
    again->GetNextText();
    again->GetNextText();
    again->SetText(L"above");
    BSTR text = nullptr;
    Kind<IDisplayDimension>(L"RD1")->GetText(3, &text);
    EXPECT_EQ(Take(text), L"above");
}

// With no texts, the first call already reports the end of the forward walk, exactly once.
// Backward, a target with two texts is expected to offer only its first one.
TEST_F(WrapperTest, ADatumTargetWithoutTextsFinishesAtOnceAndOffersOneTextBackward) {
    ASSERT_TRUE(OpenDrawing(
        {builder::MakeDatumTarget(L"Empty", {}), builder::MakeDatumTarget(L"Two", {L"t0", L"t1"})}));
    std::unique_ptr<CAnnotation> empty = Wrap(L"Empty", true);
    EXPECT_TRUE(empty->GetNextText().IsEmpty());
    EXPECT_EQ(site_.forwardFinished, 1);
    EXPECT_EQ(WalkTexts(*Wrap(L"Two", true), site_, true), (Texts{L"t0", L"t1"}));
    EXPECT_EQ(WalkTexts(*Wrap(L"Two", false), site_, false), (Texts{L"t0"}));
}

// One note, the match the engine found in it and the two texts expected afterwards. matchStart
// counts from 0 in the words as shown, without the formatting tags.
struct NoteCase {
    NoteData note;
    int matchStart;
    const wchar_t* find;
    const wchar_t* replace;
    const wchar_t* formattedAfter;
    const wchar_t* plainAfter;
};

// In the "Tagged" case the words are "Hello World" and the match "lo Wo" starts at 3, running
// across the second tag. The replacement goes where the match begins and the tag stays: "Hel" and
// "p" come before it, "rld" after it.
TEST_F(WrapperTest, ANoteReplaceGoesIntoTheFormattedTextOnlyWhereTheMatchHasAPlaceInItsWords) {
    NoteData field = builder::MakeNote(L"Field", L"Size 10");
    // The formatted text holds a field whose value shows as 10. "Size" lies in front of the "$"
    // and can be replaced there, while "10" has no place of its own in the formatted text.
    field.formatted = L"Size $PRP:\"D\"";
    NoteData misplaced = builder::MakeNote(L"Misplaced", L"Size 10");
    misplaced.formatted = L"<FONT a>Size $PRP:\"D\"";
    const NoteCase cases[] = {
        {builder::MakeNote(L"Plain", L"the cat"), 4, L"cat", L"the dog", L"the dog", L"the dog"},
        {builder::MakeFormattedNote(L"Tagged", L"<FONT a>Hello <FONT b>World"), 3, L"lo Wo", L"p",
         L"<FONT a>Help<FONT b>rld", L"Helprld"},
        {field, 0, L"Size", L"Width", L"Width $PRP:\"D\"", L"Width $PRP:\"D\""},
        // The match lies in the field's value behind the "$": nothing is written.
        {field, 5, L"10", L"20", L"Size $PRP:\"D\"", L"Size 10"},
        // Tags before the "$" make the words read otherwise than the plain text: nothing is written.
        {misplaced, 0, L"Size", L"Width", L"<FONT a>Size $PRP:\"D\"", L"Size 10"},
    };
    int opened = 0;
    for (const NoteCase& c : cases) {
        // The counter gives each case a document name of its own, as all of them are opened within
        // one test.
        ASSERT_TRUE(OpenDrawing({c.note}, {}, "note" + std::to_string(++opened) + ".kvldrw"));
        // The match is set before SetText, because the formatted branch makes the new text from
        // the site's match and not from its argument.
        site_.matchStart = c.matchStart;
        site_.findText = c.find;
        site_.replaceText = c.replace;
        std::unique_ptr<CAnnotation> wrapper = Wrap(c.note.name, true);
        wrapper->GetNextText();
        // The plain branch takes the text the engine made; the formatted one makes it again.
        wrapper->SetText(c.replace);
        kv::ComPtr<INote> note = Kind<INote>(c.note.name);
        BSTR formatted = nullptr, plain = nullptr;
        note->GetFormattedText(&formatted);
        note->GetText(&plain);
        EXPECT_EQ(Take(formatted), c.formattedAfter) << CStringA(c.note.name.c_str()).GetString();
        EXPECT_EQ(Take(plain), c.plainAfter) << CStringA(c.note.name.c_str()).GetString();
        VARIANT_BOOL modified = 0;
        drawing_->GetSaveFlag(&modified);
        // The document must be marked as modified exactly when the text changed. The comparison is
        // with the formatted text from before, or with the plain one for a note without
        // formatting, so the two cases that write nothing expect a clear flag.
        EXPECT_EQ(modified != 0, std::wstring(c.formattedAfter) !=
                                     (c.note.formatted.empty() ? c.note.text : c.note.formatted));
    }
}

// The group has two instances, and both hold a note named "Note1" with the same text, so the name
// alone fits either of them.
TEST_F(WrapperTest, ANoteOfANoteGroupGoesToTheFirstInstanceThatTakesItsName) {
    DocumentData data = DrawingWith({{}}, folder_);
    data.noteGroups = {
        {L"Title",
         {{builder::MakeNote(L"Note1", L"DRAWN BY")}, {builder::MakeNote(L"Note1", L"DRAWN BY")}},
         {}}};
    ASSERT_TRUE(OpenDrawing({}, data));
    VARIANT list;
    VariantInit(&list);
    drawing_->GetNoteGroups(&list);
    std::vector<kv::ComPtr<INoteGroup>> groups = dnfraObjectsOf<INoteGroup>(list);
    ASSERT_EQ(groups.size(), 1u);
    // The site names the group the note belongs to; the annotation comes from the group's own note
    // and not from a search of the drawing.
    site_.group = groups[0].Get();
    VARIANT notes;
    VariantInit(&notes);
    groups[0]->GetNotes(&notes);
    std::vector<kv::ComPtr<INote>> members = dnfraObjectsOf<INote>(notes);
    ASSERT_EQ(members.size(), 1u);
    kv::ComPtr<IAnnotation> annotation;
    members[0]->GetAnnotation(annotation.GetAddressOf());
    std::unique_ptr<CAnnotation> wrapper = MakeAnnotationWrapper(annotation.Get(), &site_, drawing_.Get(), 1);
    EXPECT_STREQ(wrapper->GetNextText().GetString(), L"DRAWN BY");
    wrapper->SetText(L"DRAWN BY ME");

    VARIANT instances;
    VariantInit(&instances);
    groups[0]->GetInstances(&instances);
    Texts texts;
    // The texts are collected instance by instance, so their order shows which instance was
    // written to.
    for (const kv::ComPtr<INoteGroupInstance>& instance : dnfraObjectsOf<INoteGroupInstance>(instances)) {
        VARIANT own;
        VariantInit(&own);
        instance->GetNotes(&own);
        for (const kv::ComPtr<INote>& note : dnfraObjectsOf<INote>(own)) {
            BSTR text = nullptr;
            note->GetText(&text);
            texts.push_back(Take(text));
        }
    }
    // Only the first instance takes the new text; the second keeps the old one although its note
    // has the same name.
    EXPECT_EQ(texts, (Texts{L"DRAWN BY ME", L"DRAWN BY"}));
}

// The answers the user gives in turn, the cells the walk then offers, how many questions were
// asked and the answer the site holds at the end.
struct CellCase {
    std::vector<int> answers;
    Texts offered;
    int questions;
    int keptAfter;
};

TEST_F(WrapperTest, AProtectedCellIsAskedAboutOnceForAllAndRowZeroNever) {
    DocumentData data = DrawingWith({}, folder_);
    builder::TableBuilder table(L"Parts");
    // The column names form row 0. "BRACKET NO." contains the find text too, yet it is offered
    // without a question in each case.
    table.Columns({L"NAME", L"BRACKET NO."}, {0, 201})
        .Row({L"Mount", L"BRACKET 1"})
        .Row({L"Base", L"BRACKET 2"})
        .OnSheet(L"Sheet1", 0.1, 0.1);
    data.tables.push_back(table.Table());
    ASSERT_TRUE(OpenDrawing({}, data));
    site_.findText = L"BRACKET";
    // In the first case the question comes up for each matching cell: yes offers "BRACKET 1", no
    // holds back "BRACKET 2". The answers 30 and 31 are given once and then hold for both cells,
    // 30 offering them and 31 leaving them out.
    const CellCase cases[] = {
        {{IDYES, IDNO}, {L"NAME", L"BRACKET NO.", L"Mount", L"BRACKET 1", L"Base"}, 2, IDNO},
        {{30}, {L"NAME", L"BRACKET NO.", L"Mount", L"BRACKET 1", L"Base", L"BRACKET 2"}, 1, 30},
        {{31}, {L"NAME", L"BRACKET NO.", L"Mount", L"Base"}, 1, 31},
    };
    for (const CellCase& c : cases) {
        // The site is shared by the cases, so the kept answer and the count are reset; a 30 or 31
        // left from the case before would settle the cells without a question.
        site_.kept = IDYES;
        site_.answers = c.answers;
        site_.questions = 0;
        EXPECT_EQ(WalkTexts(*Wrap(L"Parts", true), site_, true), c.offered);
        EXPECT_EQ(site_.questions, c.questions);
        EXPECT_EQ(site_.kept, c.keptAfter);
    }
    // Backward offers only the cells that pass the cell test, the header cell too.
    site_.kept = 30;
    // "NAME", "Mount" and "Base" do not contain the find text and are missing here, whereas the
    // forward walk offered them.
    EXPECT_EQ(WalkTexts(*Wrap(L"Parts", false), site_, false),
              (Texts{L"BRACKET 2", L"BRACKET 1", L"BRACKET NO."}));
}

// Select succeeds for both kinds; what differs is whether the wrapper remembers it afterwards.
TEST_F(WrapperTest, ATableIsSelectedInTheHostEveryTimeANoteOnlyOnce) {
    DocumentData data = DrawingWith({{builder::MakeNote(L"Note1", L"x")}}, folder_);
    builder::TableBuilder table(L"Parts");
    table.Columns({L"A"}).Row({L"1"}).OnSheet(L"Sheet1", 0.1, 0.1);
    data.tables.push_back(table.Table());
    ASSERT_TRUE(OpenDrawing({}, data));
    std::unique_ptr<CAnnotation> cells = Wrap(L"Parts", true);
    // The first call gives the header "A" and the second the cell "1", so the replacement goes to
    // row 1, column 0.
    cells->GetNextText();
    cells->GetNextText();
    site_.findText = L"1";
    cells->SetText(L"2");
    EXPECT_TRUE(cells->Select(nullptr));
    // A table reports itself as not selected even after a successful Select, so it can be selected
    // again for its next cell. The note below reports 1 after its first.
    EXPECT_EQ(cells->IsSelected(), 0);
    BSTR text = nullptr;
    Kind<ITableAnnotation>(L"Parts")->get_Text(1, 0, &text);
    EXPECT_EQ(Take(text), L"2");
    std::unique_ptr<CAnnotation> note = Wrap(L"Note1", true);
    EXPECT_TRUE(note->Select(nullptr));
    EXPECT_EQ(note->IsSelected(), 1);
}

} // namespace
