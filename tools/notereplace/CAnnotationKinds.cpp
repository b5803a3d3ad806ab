// The texts of each annotation kind: their visit order in either direction, how each is read and
// how a changed text is written back.
#include "tools/notereplace/CAnnotation.h"

#include "host/api/IAnnotation.h"
#include "host/api/IAnnotationKinds.h"
#include "host/api/IDocExtension.h"
#include "host/api/IModelDoc.h"
#include "host/api/INote.h"
#include "host/api/ITableAnnotation.h"
#include "platform/com/ComError.h"
#include "tools/notereplace/dnFnRplFormatText.h"
#include "tools/notereplace/dnfraWalkers.h"

namespace {

/// A text read by number from a kind object's `read` call.
template <typename I, typename M, typename... A> CString ReadBy(I* object, M read, A... args) {
    BSTR text = nullptr;
    // With no object the call is skipped and a null BSTR goes on to dnfraTakeText, so callers such
    // as the surface finish and weld readers may pass a query result they have not checked.
    if (object)
        (object->*read)(args..., &text);
    return dnfraTakeText(text);
}

} // namespace

// ---- note ----

CString CNoteAnnotation::ReadText() {
    auto note = QueryKind<INote>();
    return note ? ReadBy(note.Get(), &INote::GetText) : CString();
}

// A note has one text, so the forward walk is marked finished before it is read. The text is still
// returned for searching, and the flag only says that nothing follows it.
CString CNoteAnnotation::GetNextText() {
    Site()->SetForwardFinished(1);
    return ReadText();
}

CString CNoteAnnotation::GetPrevText() {
    Site()->SetBackwardFinished(1);
    return ReadText();
}

// Compares as SetText does, ignoring case: equal formatted and plain texts mean the new text can
// be written whole, while a difference means SetText works from the match and not from its
// argument. An object that gives no INote counts as whole too.
bool CNoteAnnotation::WritesWholeText() const {
    auto note = QueryKind<INote>();
    return !note ||
           ReadBy(note.Get(), &INote::GetFormattedText).CompareNoCase(ReadBy(note.Get(), &INote::GetText)) ==
               0;
}

// Takes one of three routes: an edit inside the formatted text, a write through the group
// instance, or a plain SetText. Only the last two use `text`; the first rebuilds the change from
// the site's match start, find text and replace text, so those must still describe the current
// match.
void CNoteAnnotation::SetText(const CString& text) {
    auto note = QueryKind<INote>();
    if (!note)
        return;
    const CString formatted = ReadBy(note.Get(), &INote::GetFormattedText);
    const CString plain = ReadBy(note.Get(), &INote::GetText);
    VARIANT_BOOL inGroup = 0;
    note->IsInNoteGroup(&inGroup);
    VARIANT_BOOL done = 0;
    if (formatted.CompareNoCase(plain) != 0) {
        // The change is made again inside the formatted text, from the match itself.
        dnFnRplFormatText words(formatted);
        words.Parse();
        const int start = Site()->GetMatchStart();
        // The end is exclusive: a match at 4 with a find text of 3 characters gives 7, so the
        // first 7 plain characters are compared below.
        const int end = start + Site()->GetFindText().GetLength();
        // The match was found in the plain text: the words must read the same up to its end, or
        // the replacement would land elsewhere in the formatted text.
        const bool placed = words.GetPlainText().Left(end) == plain.Left(end);
        // When the words do not line up or the replacement is refused, nothing is written, yet the
        // display update and the document notice below still run.
        if (placed && words.Replace(start, end, Site()->GetReplaceText())) {
            const CString changed = words.GetFormattedText();
            note->SetFormattedText(_bstr_t(changed.GetString()), &done);
            // For a note in a group the formatted text goes to the group instance as well as to
            // the note itself; the plain branch writes the group instance alone.
            if (inGroup)
                SetGroupInstanceText(note.Get(), changed);
        }
    } else if (inGroup) {
        SetGroupInstanceText(note.Get(), text);
    } else {
        note->SetText(_bstr_t(text.GetString()), &done);
    }
    Document()->DisplayUpdate(-1);
    NotifyDocumentAfterWrite();
}

// ---- datum feature ----

CString CDatumFeatureSymAnnotation::ReadText() {
    auto datum = QueryKind<IDatumFeature>();
    return datum ? ReadBy(datum.Get(), &IDatumFeature::GetText) : CString();
}

CString CDatumFeatureSymAnnotation::GetNextText() {
    Site()->SetForwardFinished(1);
    return ReadText();
}

CString CDatumFeatureSymAnnotation::GetPrevText() {
    Site()->SetBackwardFinished(1);
    return ReadText();
}

void CDatumFeatureSymAnnotation::SetText(const CString& text) {
    if (auto datum = QueryKind<IDatumFeature>())
        datum->SetText(_bstr_t(text.GetString()));
    NotifyDocumentAfterWrite();
}

// ---- datum target ----

CString CDatumTargetAnnotation::StepText() {
    auto target = QueryKind<IDatumTarget>();
    // A negative count means the target has not been asked yet. A failed or impossible query is
    // stored as 0, so it is not repeated and the target simply has no texts.
    if (m_count < 0) {
        LONG count = 0;
        if (!target || FAILED(target->GetTextCount(&count)))
            count = 0;
        m_count = count;
    }
    if (m_count <= 0 || !target) {
        Site()->SetForwardFinished(1);
        return CString();
    }
    // Empty texts are skipped, so the forward flag is raised only by the call that runs past the
    // last text, not by the one that returns it.
    while (++m_index < m_count) {
        const CString text = ReadBy(target.Get(), &IDatumTarget::GetText, m_index);
        if (!text.IsEmpty())
            return text;
    }
    // Parking the index at the count puts it outside the range SetText accepts, so a write after
    // the end of the walk changes no text.
    m_index = m_count;
    Site()->SetForwardFinished(1);
    return CString();
}

CString CDatumTargetAnnotation::GetNextText() {
    return StepText();
}

CString CDatumTargetAnnotation::GetPrevText() {
    Site()->SetBackwardFinished(1);
    return StepText();
}

void CDatumTargetAnnotation::SetText(const CString& text) {
    if (m_index >= 0 && m_index < m_count)
        if (auto target = QueryKind<IDatumTarget>())
            target->SetText(m_index, _bstr_t(text.GetString()));
    NotifyDocumentAfterWrite();
}

// ---- surface finish ----

CSurfaceFinishAnnotation::CSurfaceFinishAnnotation(IAnnotation* annotation, dnfraWrapperSite* site,
                                                   IModelDoc2* document, int direction)
    : CAnnotation(annotation, site, document, direction), m_index(direction ? 0 : 10) {}

// Texts are numbered 1 to 10. Forward moves first and then reads, which is why m_index starts at
// 0; backward reads first and then moves, which is why it starts at 10.
CString CSurfaceFinishAnnotation::StepText(bool forward) {
    auto finish = QueryKind<ISurfaceFinish>();
    CString text;
    do {
        if (forward) {
            if (++m_index > 10) {
                m_index = 10;
                Site()->SetForwardFinished(1);
                return CString();
            }
            text = ReadBy(finish.Get(), &ISurfaceFinish::GetText, m_index);
            // After a backward step m_index already points at the text to read next, so the number
            // actually read is kept separately for SetText. Reading text 6 backward leaves
            // m_lastIndex at 6 and m_index at 5.
            m_lastIndex = m_index;
        } else {
            text = ReadBy(finish.Get(), &ISurfaceFinish::GetText, m_index);
            m_lastIndex = m_index;
            // Text 1 ends the backward walk and is returned together with the finished flag, even
            // when it is empty.
            if (--m_index < 1) {
                m_index = 1;
                Site()->SetBackwardFinished(1);
                return text;
            }
        }
    } while (text.IsEmpty());
    return text;
}

CString CSurfaceFinishAnnotation::GetNextText() {
    return StepText(true);
}

CString CSurfaceFinishAnnotation::GetPrevText() {
    return StepText(false);
}

void CSurfaceFinishAnnotation::SetText(const CString& text) {
    if (m_lastIndex >= 1 && m_lastIndex <= 10)
        if (auto finish = QueryKind<ISurfaceFinish>())
            finish->SetText(m_lastIndex, _bstr_t(text.GetString()));
    NotifyDocumentAfterWrite();
}

// ---- weld symbol ----

CWeldSymbolAnnotation::CWeldSymbolAnnotation(IAnnotation* annotation, dnfraWrapperSite* site,
                                             IModelDoc2* document, int direction)
    : CAnnotation(annotation, site, document, direction), m_position(direction ? -1 : 9) {}

// Positions count from 0 while the symbol's texts count from 1, so position 8 reads text 9.
CString CWeldSymbolAnnotation::ReadPosition(int position) const {
    auto weld = QueryKind<IWeldSymbol>();
    return ReadBy(weld.Get(), &IWeldSymbol::GetText, position + 1);
}

// Starting from -1, the forward order of positions is 0, 2, 3, 4, 6, 7, 8.
CString CWeldSymbolAnnotation::StepText() {
    // Texts 2 and 6 (positions 1 and 5) are never visited.
    for (;;) {
        const int old = m_position;
        ++m_position;
        if (old == 0 || m_position == 5)
            ++m_position;
        if (m_position >= 9) {
            Site()->SetForwardFinished(1);
            return CString();
        }
        const CString text = ReadPosition(m_position);
        // Position 8 is returned even when empty, so an empty result does not by itself mean the
        // walk has ended; the forward flag does, and it is raised by the next call.
        if (text.IsEmpty() && m_position < 8)
            continue;
        return text;
    }
}

CString CWeldSymbolAnnotation::GetNextText() {
    return StepText();
}

// Mirrors StepText from a start of 9: 8, 7, 6, 4, 3, 2, 0. Passing 0 raises the backward flag and
// clears the forward one.
CString CWeldSymbolAnnotation::GetPrevText() {
    for (;;) {
        --m_position;
        if (m_position == 1 || m_position == 5)
            --m_position;
        if (m_position < 0) {
            Site()->SetBackwardFinished(1);
            Site()->SetForwardFinished(0);
            return CString();
        }
        const CString text = ReadPosition(m_position);
        if (text.IsEmpty() && m_position < 8)
            continue;
        return text;
    }
}

void CWeldSymbolAnnotation::SetText(const CString& text) {
    auto weld = QueryKind<IWeldSymbol>();
    if (weld && m_position == 8) {
        // SetText9 takes two values along with the text, so the present ones are read first and
        // handed back with the new text.
        LONG first = 0, second = 0;
        weld->GetText9Values(&first, &second);
        weld->SetText9(second, _bstr_t(text.GetString()), first);
    } else if (weld && m_position >= 0 && m_position < 8) {
        // A side's four texts go back together; the others of the side are written as read.
        const bool arrowSide = m_position < 4;
        const int first = arrowSide ? 0 : 4;
        // All four are read before the new text goes in, including the one the walk never visits,
        // because SetSide replaces the whole side. For position 6 the side starts at 4, positions
        // 4 to 7 are read, and entry 2 is replaced.
        std::array<CString, 4> texts;
        for (int i = 0; i < 4; ++i)
            texts[std::size_t(i)] = ReadPosition(first + i);
        const VARIANT_BOOL side = arrowSide ? -1 : 0;
        LONG value = 0;
        weld->GetSideValue(side, &value);
        texts[std::size_t(m_position - first)] = text;
        weld->SetSide(_bstr_t(texts[0].GetString()), _bstr_t(texts[1].GetString()),
                      _bstr_t(texts[2].GetString()), _bstr_t(texts[3].GetString()), side, value);
    }
    NotifyDocumentAfterWrite();
}

// ---- dimension ----

CDimensionAnnotation::CDimensionAnnotation(IAnnotation* annotation, dnfraWrapperSite* site,
                                           IModelDoc2* document, int direction)
    : CAnnotation(annotation, site, document, direction), m_position(direction ? -1 : 4) {
    // Both interfaces are held as long as the wrapper lives. Without a display dimension there is
    // no name, and SetText does nothing but notify the document.
    m_display = QueryKind<IDisplayDimension>();
    if (m_display)
        m_display->GetDimension(&m_dimension);
    if (m_dimension)
        m_name = ReadBy(m_dimension.Get(), &IDimension::get_Name);
}

CDimensionAnnotation::~CDimensionAnnotation() = default;

CString CDimensionAnnotation::ReadNumber(int number) const {
    return ReadBy(m_display.Get(), &IDisplayDimension::GetText, number);
}

// Skips empty texts and raises the forward flag on reading the last position, whether or not it
// holds text. With an m_count of 4, that is position 3, read as text 4. A further call moves to 4
// and returns empty.
CString CDimensionAnnotation::GetNextText() {
    m_direction = 1;
    CString text;
    while (text.IsEmpty() && m_position < m_count) {
        ++m_position;
        if (m_position >= m_count)
            break;
        text = ReadNumber(m_position + 1);
        if (m_position == 0)
            Site()->SetForwardFinished(0);
        if (m_position == m_count - 1)
            Site()->SetForwardFinished(1);
    }
    return text;
}

CString CDimensionAnnotation::GetPrevText() {
    // Position 0 was handed out by an earlier call, so nothing is left before it: the flags are
    // set here and the loop below does not run.
    if (m_position == 0) {
        Site()->SetBackwardFinished(1);
        Site()->SetForwardFinished(0);
    }
    CString text;
    while (text.IsEmpty() && m_position > 0) {
        --m_position;
        text = ReadNumber(m_position + 1);
        // Reaching position 0 leaves the backward flag clear, because its text still has to be
        // searched; the next call reports the end.
        if (m_position == 0 || m_position == m_count - 1) {
            Site()->SetBackwardFinished(0);
            Site()->SetForwardFinished(1);
        }
    }
    return text;
}

void CDimensionAnnotation::SetText(const CString& text) {
    // The position is m_count after the forward walk has run out, and may be -1 before it starts;
    // neither names a text, so both are kept from the write.
    if (m_display && m_position >= 0 && m_position < m_count)
        m_display->SetText(m_position + 1, _bstr_t(text.GetString()));
    NotifyDocumentAfterWrite();
}

// ---- tolerance frame ----

CGTolAnnotation::CGTolAnnotation(IAnnotation* annotation, dnfraWrapperSite* site, IModelDoc2* document,
                                 int direction)
    : CAnnotation(annotation, site, document, direction) {
    m_frame = QueryKind<IToleranceFrame>();
    LONG count = 0;
    if (m_frame)
        m_frame->GetFrameCount(&count);
    // A count that is not positive or does not fit the short becomes 0, so the symbol is treated
    // as having no frames.
    m_frameCount = short(count > 0 && count < 0x7FFF ? count : 0);
    // Each walk starts one step outside the texts, since both directions move the index before
    // reading.
    m_index = direction ? -1 : TextCount();
}

// One running index covers five texts for each frame, then the additional texts. With 2 frames,
// index 7 is entry 2 of frame 2, and index 10 is additional text 0.
CString CGTolAnnotation::ReadIndex(int index) {
    const int frameTexts = m_frameCount * 5;
    if (index >= frameTexts)
        return ReadBy(m_frame.Get(), &IToleranceFrame::GetAdditionalText, index - frameTexts);
    const short frame = short(index / 5 + 1);
    // The five texts of the last frame read are cached, so stepping within a frame makes one
    // GetFrame call. Frames count from 1, which leaves 0 free to mean that nothing is cached.
    if (frame != m_textsFrame) {
        BSTR texts[5] = {};
        m_frame->GetFrame(frame, &texts[0], &texts[1], &texts[2], &texts[3], &texts[4]);
        for (int i = 0; i < 5; ++i)
            m_texts[std::size_t(i)] = dnfraTakeText(texts[i]);
        m_textsFrame = frame;
    }
    return m_texts[std::size_t(index % 5)];
}

CString CGTolAnnotation::GetNextText() {
    m_direction = 1;
    const int count = TextCount();
    // A symbol without frames has no texts: finished at once, in either direction.
    while (++m_index < count) {
        if (m_index == 0)
            Site()->SetForwardFinished(0);
        const CString text = ReadIndex(m_index);
        // The last text is returned with the forward flag already raised, even when empty; earlier
        // empty texts are skipped.
        if (m_index == count - 1) {
            Site()->SetForwardFinished(1);
            return text;
        }
        if (!text.IsEmpty())
            return text;
    }
    m_index = count;
    Site()->SetForwardFinished(1);
    return CString();
}

// Walks the same running index downward, so the additional texts come before the frames, the last
// frame first. Index 0 is returned with the backward flag raised, even when empty.
CString CGTolAnnotation::GetPrevText() {
    m_direction = 0;
    const int frameTexts = m_frameCount * 5;
    while (--m_index >= 0) {
        if (m_index >= frameTexts)
            Site()->SetBackwardFinished(0);
        if (m_index == frameTexts)
            Site()->SetForwardFinished(0);
        const CString text = ReadIndex(m_index);
        if (m_index == 0) {
            Site()->SetBackwardFinished(1);
            return text;
        }
        if (!text.IsEmpty())
            return text;
    }
    m_index = -1;
    Site()->SetBackwardFinished(1);
    return CString();
}

void CGTolAnnotation::SetText(const CString& text) {
    const int frameTexts = m_frameCount * 5;
    if (m_frame && m_index >= 0 && m_index < frameTexts) {
        m_textsFrame = 0; // read the frame afresh: only the text last returned changes
        ReadIndex(m_index);
        m_texts[std::size_t(m_index % 5)] = text;
        // ReadIndex has just set m_textsFrame back to the frame of m_index, so the five texts go
        // back to the frame they came from.
        m_frame->SetFrame(m_textsFrame, _bstr_t(m_texts[0].GetString()), _bstr_t(m_texts[1].GetString()),
                          _bstr_t(m_texts[2].GetString()), _bstr_t(m_texts[3].GetString()),
                          _bstr_t(m_texts[4].GetString()));
    } else if (m_frame && m_index >= frameTexts && m_index < TextCount()) {
        // The two additional texts are written together, so the one not being changed is read
        // first. With 2 frames and index 11, `which` is 1 and the other text is at index 10.
        const int which = m_index - frameTexts;
        const CString other = ReadIndex(frameTexts + 1 - which);
        const CString& first = which == 0 ? text : other;
        const CString& second = which == 0 ? other : text;
        m_frame->SetAdditionalTexts(1, _bstr_t(first.GetString()), _bstr_t(second.GetString()));
    }
    NotifyDocumentAfterWrite();
}

// ---- table ----

CTableAnnotation::CTableAnnotation(IAnnotation* annotation, dnfraWrapperSite* site, IModelDoc2* document,
                                   int direction)
    : CAnnotation(annotation, site, document, direction), m_table(QueryKind<ITableAnnotation>()) {}

CTableAnnotation::~CTableAnnotation() = default;

// The walker is made at the first step and then kept, since it holds the current cell that
// reading, writing and selecting all use. False means the annotation gave no table.
bool CTableAnnotation::EnsureWalker() {
    if (!m_walker && m_table)
        m_walker = std::make_unique<dnfraTableCellWalker>(m_table.Get());
    return m_walker != nullptr;
}

// Needs a walker standing on a cell; both callers step it first.
CString CTableAnnotation::CurrentCellText() const {
    return ReadBy(m_table.Get(), &ITableAnnotation::get_Text, m_walker->GetRow(), m_walker->GetColumn());
}

bool CTableAnnotation::IsProtectedColumnType(long type) const {
    return (type >= 101 && type <= 105) || (type >= 201 && type <= 203) || (type >= 301 && type <= 305) ||
           (type >= 401 && type <= 403);
}

// True lets the cell be changed. Columns of an unprotected type pass without a question; for the
// others the answer kept by the site decides whether to ask again.
bool CTableAnnotation::ConfirmCellChange() {
    LONG type = 0;
    m_table->GetColumnType(m_walker->GetColumn(), &type);
    if (!IsProtectedColumnType(type))
        return true;
    const int kept = Site()->GetKeptCellAnswer();
    // A plain yes or no covers one cell only, so the next protected cell asks again. Any other
    // kept answer stands without asking: 31 refuses and the rest allow.
    if (kept == IDYES || kept == IDNO) {
        const int answer = Site()->AskProtectedCellChange();
        Site()->SetKeptCellAnswer(answer);
        return answer != IDNO && answer != 31;
    }
    return kept != 31;
}

CString CTableAnnotation::GetNextText() {
    if (!EnsureWalker() || !m_walker->NextCell()) {
        Site()->SetForwardFinished(1);
        return CString();
    }
    // The flag goes up with the last cell itself, whose text is still returned for searching.
    if (m_walker->IsAtLastCell())
        Site()->SetForwardFinished(1);
    CString text = CurrentCellText();
    // The order of the tests matters: ConfirmCellChange can put a question to the user, so it is
    // reached only for a matching cell below row 0. A refused cell is returned as empty, so its
    // match is not offered.
    if (Site()->MatchesCell(text) && m_walker->GetRow() != 0 && !ConfirmCellChange())
        text.Empty();
    return text;
}

// The first call jumps to the last cell and later calls step back from there. Unlike the forward
// walk, cells that do not match are returned empty too, so an empty text here does not mean the
// walk has ended.
CString CTableAnnotation::GetPrevText() {
    if (!m_started) {
        m_started = true;
        if (!EnsureWalker() || !m_walker->MoveToLastCell()) {
            Site()->SetBackwardFinished(1);
            return CString();
        }
        Site()->SetBackwardFinished(0);
    } else if (!m_walker || !m_walker->PreviousCell()) {
        Site()->SetBackwardFinished(1);
        return CString();
    }
    if (m_walker->IsAtFirstCell())
        Site()->SetBackwardFinished(1);
    CString text = CurrentCellText();
    const bool passes = Site()->MatchesCell(text) && (m_walker->GetRow() == 0 || ConfirmCellChange());
    if (!passes)
        text.Empty();
    return text;
}

// Writes to the cell the walker stands on, so it must be called before the walk moves on. The cell
// is then selected again through Select.
void CTableAnnotation::SetText(const CString& text) {
    if (!m_table || !m_walker)
        return;
    m_table->put_Text(m_walker->GetRow(), m_walker->GetColumn(), _bstr_t(text.GetString()));
    Select(nullptr);
}

// Narrows the selection to the current cell by passing a cell selection to the base call in place
// of `data`. When no such selection can be had, `data` is passed on unchanged.
bool CTableAnnotation::Select(IDispatch* data) {
    kv::ComPtr<IDocExtension> extension;
    if (m_secondInterface)
        m_secondInterface.As(extension);
    kv::ComPtr<ICellSelection> cells;
    if (extension)
        extension->GetCellSelection(&cells);
    if (cells && m_walker)
        cells->SelectRange(m_walker->GetRow(), m_walker->GetRow(), m_walker->GetColumn(),
                           m_walker->GetColumn());
    return CAnnotation::Select(cells ? static_cast<IDispatch*>(cells.Get()) : data);
}

// ---- other ----

COtherAnnotation::COtherAnnotation(IAnnotation* annotation, dnfraWrapperSite* site, IModelDoc2* document,
                                   int direction)
    : CAnnotation(annotation, site, document, direction) {
    // Set in the body, after the base constructor has run, so it replaces whatever value the base
    // gave the flag.
    m_usable = 0;
}
