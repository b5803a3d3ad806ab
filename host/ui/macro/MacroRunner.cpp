// The runner reads the whole macro into statements first, so that a macro with a fault anywhere
// runs nothing; only then does it play the statements in order. Nothing in the macro text can
// reach further than member calls on the objects it is given: there are no commands, no file
// access and no way to load code.
#include "host/ui/macro/MacroRunner.h"

#include "platform/base/Format.h"
#include "platform/base/RegularFile.h"
#include "platform/base/Utf.h"
#include "platform/com/Bstr.h"
#include "platform/com/SafeArray.h"
#include "platform/com/Variant.h"
#include "platform/ui/Activity.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdio>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace kv::host {

namespace {

std::wstring Lower(std::wstring_view text) {
    std::wstring out(text);
    for (wchar_t& c : out)
        if (c >= L'A' && c <= L'Z')
            c = wchar_t(c - L'A' + L'a');
    return out;
}

bool SameName(std::wstring_view a, std::wstring_view b) {
    return Lower(a) == Lower(b);
}

/// An owned VARIANT.
struct Value {
    VARIANT v;
    Value() { VariantInit(&v); }
    ~Value() { VariantClear(&v); }
    Value(const Value& other) {
        VariantInit(&v);
        VariantCopy(&v, &other.v);
    }
    Value& operator=(const Value& other) {
        if (this != &other)
            VariantCopy(&v, &other.v);
        return *this;
    }
};

// ---- tokens ----

enum class Tok { Ident, Number, String, Punct };

struct Token {
    Tok kind;
    std::wstring text; ///< identifier, punctuation, or the string's content
    Value number;
};

struct SyntaxError {
    std::string message;
};

/// Splits one line into tokens; a comment ends the line. Returns the error text on failure.
std::optional<std::string> Tokenize(std::wstring_view line, std::vector<Token>& out) {
    std::size_t i = 0;
    while (i < line.size()) {
        wchar_t c = line[i];
        if (c == L' ' || c == L'\t' || c == L'\r') {
            ++i;
        } else if (c == L'\'') {
            break;
        } else if ((c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z')) {
            std::size_t start = i;
            while (i < line.size() &&
                   ((line[i] >= L'A' && line[i] <= L'Z') || (line[i] >= L'a' && line[i] <= L'z') ||
                    (line[i] >= L'0' && line[i] <= L'9') || line[i] == L'_'))
                ++i;
            std::wstring_view word = line.substr(start, i - start);
            if (out.empty() && SameName(word, L"rem"))
                break;
            out.push_back({Tok::Ident, std::wstring(word), {}});
        } else if ((c >= L'0' && c <= L'9') ||
                   (c == L'.' && i + 1 < line.size() && line[i + 1] >= L'0' && line[i + 1] <= L'9')) {
            std::string digits;
            bool real = false;
            while (i < line.size() && line[i] >= L'0' && line[i] <= L'9')
                digits += char(line[i++]);
            if (i < line.size() && line[i] == L'.') {
                real = true;
                digits += char(line[i++]);
                while (i < line.size() && line[i] >= L'0' && line[i] <= L'9')
                    digits += char(line[i++]);
            }
            if (i < line.size() && (line[i] == L'e' || line[i] == L'E')) {
                std::size_t j = i + 1;
                if (j < line.size() && (line[j] == L'+' || line[j] == L'-'))
                    ++j;
                if (j < line.size() && line[j] >= L'0' && line[j] <= L'9') {
                    real = true;
                    while (i < j)
                        digits += char(line[i++]);
                    while (i < line.size() && line[i] >= L'0' && line[i] <= L'9')
                        digits += char(line[i++]);
                }
            }
            if (i < line.size() &&
                ((line[i] >= L'A' && line[i] <= L'Z') || (line[i] >= L'a' && line[i] <= L'z') ||
                 line[i] == L'_' || line[i] == L'.'))
                return "malformed number";
            Token token{Tok::Number, {}, {}};
            long long whole = 0;
            auto [end, err] = std::from_chars(digits.data(), digits.data() + digits.size(), whole);
            if (!real && err == std::errc() && end == digits.data() + digits.size() && whole <= LONG_MAX) {
                token.number.v.vt = VT_I4;
                token.number.v.lVal = LONG(whole);
            } else {
                double value = 0;
                auto [dend, derr] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
                if (derr != std::errc() || dend != digits.data() + digits.size())
                    return "malformed number";
                token.number.v.vt = VT_R8;
                token.number.v.dblVal = value;
            }
            out.push_back(std::move(token));
        } else if (c == L'"') {
            std::wstring text;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                if (line[i] == L'"') {
                    if (i + 1 < line.size() && line[i + 1] == L'"') {
                        text += L'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                text += line[i++];
            }
            if (!closed)
                return "unterminated string";
            out.push_back({Tok::String, std::move(text), {}});
        } else if (c == L'.' || c == L'(' || c == L')' || c == L',' || c == L'=' || c == L'-' || c == L'&') {
            out.push_back({Tok::Punct, std::wstring(1, c), {}});
            ++i;
        } else if (c == L'<' || c == L'>') {
            // "<", ">", "<=", ">=", "<>": one token each.
            std::wstring op(1, c);
            if (i + 1 < line.size() && (line[i + 1] == L'=' || (c == L'<' && line[i + 1] == L'>')))
                op += line[++i];
            out.push_back({Tok::Punct, std::move(op), {}});
            ++i;
        } else {
            return "unexpected character '" + kv::ToUtf8(std::wstring(1, c)) + "'";
        }
    }
    return std::nullopt;
}

// ---- statements ----

enum class ExprKind { Literal, Nothing, Variable, Member, Element, Or, Concat, Is, Not, Compare };

struct Expr {
    ExprKind kind = ExprKind::Literal;
    Value literal;
    std::wstring name; ///< variable, array or member name; Compare: the operator
    /// Member: the object, then the arguments; Element: the index; Or, Concat, Is: the two
    /// operands; Not: the operand.
    std::vector<Expr> parts;
};

/// Branch: "If c Then" and "ElseIf c Then", which go to `jump` when c is false; Jump: where a
/// branch that ran continues after its "ElseIf" or "Else" (to its "End If").
enum class StmtKind { Dim, Set, Assign, Call, Put, Print, Element, Branch, Jump };

struct Statement {
    StmtKind kind = StmtKind::Call;
    int line = 0;
    std::wstring target; ///< Dim, Set, Assign, Element: the variable
    VARTYPE type = VT_VARIANT;
    bool array = false; ///< Dim: an array of `type` from `low` to `high`
    LONG low = 0, high = -1;
    Expr index;                ///< Element: the index written
    Expr value;                ///< Set, Assign, Put, Element: the value; Call: the member call
    Expr member;               ///< Put: the member written
    std::size_t jump = 0;      ///< Branch, Jump: the statement played next (when the Branch fails)
    std::vector<Expr> printed; ///< Print: the values written, in order
};

class LineParser {
public:
    explicit LineParser(std::vector<Token> tokens) : tokens_(std::move(tokens)) {}

    bool AtEnd() const { return pos_ >= tokens_.size(); }
    bool IsWord(std::size_t at, std::wstring_view word) const {
        return at < tokens_.size() && tokens_[at].kind == Tok::Ident && SameName(tokens_[at].text, word);
    }
    bool IsPunct(std::size_t at, wchar_t c) const {
        return at < tokens_.size() && tokens_[at].kind == Tok::Punct && tokens_[at].text.size() == 1 &&
               tokens_[at].text[0] == c;
    }
    bool IsOperator(std::size_t at) const {
        static const wchar_t* const operators[] = {L"=", L"<>", L"<", L">", L"<=", L">="};
        if (at >= tokens_.size() || tokens_[at].kind != Tok::Punct)
            return false;
        for (const wchar_t* op : operators)
            if (tokens_[at].text == op)
                return true;
        return false;
    }
    std::size_t Pos() const { return pos_; }

    /// A whole number written in a declaration, such as an array bound: "3" or "-1".
    LONG WholeNumber() {
        bool negative = IsPunct(pos_, L'-');
        if (negative)
            ++pos_;
        if (pos_ >= tokens_.size() || tokens_[pos_].kind != Tok::Number || tokens_[pos_].number.v.vt != VT_I4)
            throw SyntaxError{"array bounds are whole numbers"};
        LONG value = tokens_[pos_++].number.v.lVal;
        return negative ? -value : value;
    }

    void ExpectWord(std::wstring_view word) {
        if (!IsWord(pos_, word))
            throw SyntaxError{"expected " + kv::ToUtf8(word)};
        ++pos_;
    }
    void ExpectPunct(wchar_t c) {
        if (!IsPunct(pos_, c))
            throw SyntaxError{"expected '" + kv::ToUtf8(std::wstring(1, c)) + "'"};
        ++pos_;
    }
    void ExpectEnd() {
        if (!AtEnd())
            throw SyntaxError{"unexpected '" + kv::ToUtf8(tokens_[pos_].text) + "'"};
    }
    std::wstring Name() {
        if (pos_ >= tokens_.size() || tokens_[pos_].kind != Tok::Ident || Reserved(tokens_[pos_].text))
            throw SyntaxError{"expected a name"};
        return tokens_[pos_++].text;
    }

    static bool Reserved(std::wstring_view word) {
        static const wchar_t* const words[] = {
            L"dim",     L"set",  L"sub",   L"end",      L"as",    L"or",   L"true",  L"false",
            L"nothing", L"rem",  L"call",  L"if",       L"then",  L"else", L"for",   L"next",
            L"do",      L"loop", L"while", L"function", L"shell", L"open", L"kill",  L"declare",
            L"goto",    L"on",   L"with",  L"and",      L"not",   L"is",   L"redim", L"elseif"};
        std::wstring lower = Lower(word);
        for (const wchar_t* w : words)
            if (lower == w)
                return true;
        return false;
    }

    Expr Expression() {
        Expr left = Comparison();
        while (IsWord(pos_, L"or")) {
            ++pos_;
            Expr both;
            both.kind = ExprKind::Or;
            Count();
            both.parts.push_back(std::move(left));
            both.parts.push_back(Comparison());
            left = std::move(both);
        }
        return left;
    }

    /// "Not x", and "a Is b", which tells whether two values are the same object ("x Is Nothing").
    Expr Comparison() {
        if (IsWord(pos_, L"not")) {
            ++pos_;
            Count();
            Expr negated;
            negated.kind = ExprKind::Not;
            negated.parts.push_back(Comparison());
            return negated;
        }
        Expr left = Concatenation();
        if (IsWord(pos_, L"is")) {
            ++pos_;
            Count();
            Expr both;
            both.kind = ExprKind::Is;
            both.parts.push_back(std::move(left));
            both.parts.push_back(Concatenation());
            left = std::move(both);
        } else if (IsOperator(pos_)) {
            Expr both;
            both.kind = ExprKind::Compare;
            both.name = tokens_[pos_++].text;
            Count();
            both.parts.push_back(std::move(left));
            both.parts.push_back(Concatenation());
            left = std::move(both);
        }
        return left;
    }

    /// Texts joined with "&", which binds closer than Or.
    Expr Concatenation() {
        Expr left = Unary();
        while (IsPunct(pos_, L'&')) {
            ++pos_;
            Expr both;
            both.kind = ExprKind::Concat;
            Count();
            both.parts.push_back(std::move(left));
            both.parts.push_back(Unary());
            left = std::move(both);
        }
        return left;
    }

    /// A variable followed by member links: "a.B(x).C".
    Expr Reference() {
        Expr expr;
        expr.kind = ExprKind::Variable;
        expr.name = Name();
        if (IsPunct(pos_, L'(')) {
            // "name(i)": an element of an array variable; procedures are only reached as members.
            ++pos_;
            if (IsPunct(pos_, L')'))
                throw SyntaxError{"calls need an object: " + kv::ToUtf8(expr.name)};
            Expr element;
            element.kind = ExprKind::Element;
            element.name = expr.name;
            element.parts.push_back(Expression());
            if (IsPunct(pos_, L','))
                throw SyntaxError{"arrays have one dimension: " + kv::ToUtf8(expr.name)};
            ExpectPunct(L')');
            if (IsPunct(pos_, L'.'))
                throw SyntaxError{"an array element is no object: " + kv::ToUtf8(expr.name)};
            return element;
        }
        while (IsPunct(pos_, L'.')) {
            ++pos_;
            Expr link;
            link.kind = ExprKind::Member;
            Count();
            if (pos_ >= tokens_.size() || tokens_[pos_].kind != Tok::Ident)
                throw SyntaxError{"expected a member name after '.'"};
            link.name = tokens_[pos_++].text;
            link.parts.push_back(std::move(expr));
            if (IsPunct(pos_, L'(')) {
                ++pos_;
                if (!IsPunct(pos_, L')')) {
                    link.parts.push_back(Expression());
                    while (IsPunct(pos_, L',')) {
                        ++pos_;
                        link.parts.push_back(Expression());
                    }
                }
                ExpectPunct(L')');
            }
            expr = std::move(link);
        }
        return expr;
    }

private:
    /// Bounds the size of one statement, so that playing it can never run out of stack.
    void Count() {
        if (++nodes_ > kMaxNodes)
            throw SyntaxError{"the statement is too complex"};
    }

    Expr Unary() {
        Count();
        if (IsPunct(pos_, L'-')) {
            ++pos_;
            if (pos_ >= tokens_.size() || tokens_[pos_].kind != Tok::Number)
                throw SyntaxError{"'-' must precede a number"};
            Expr expr;
            expr.literal = tokens_[pos_++].number;
            if (expr.literal.v.vt == VT_I4)
                expr.literal.v.lVal = -expr.literal.v.lVal;
            else
                expr.literal.v.dblVal = -expr.literal.v.dblVal;
            return expr;
        }
        if (pos_ >= tokens_.size())
            throw SyntaxError{"expected a value"};
        const Token& token = tokens_[pos_];
        Expr expr;
        if (token.kind == Tok::Number) {
            expr.literal = token.number;
            ++pos_;
        } else if (token.kind == Tok::String) {
            expr.literal.v.vt = VT_BSTR;
            expr.literal.v.bstrVal = SysAllocStringLen(token.text.data(), UINT(token.text.size()));
            ++pos_;
        } else if (IsWord(pos_, L"true") || IsWord(pos_, L"false")) {
            expr.literal.v.vt = VT_BOOL;
            expr.literal.v.boolVal = IsWord(pos_, L"true") ? VARIANT_TRUE : VARIANT_FALSE;
            ++pos_;
        } else if (IsWord(pos_, L"nothing")) {
            expr.kind = ExprKind::Nothing;
            ++pos_;
        } else if (IsWord(pos_, L"chr") && IsPunct(pos_ + 1, L'(')) {
            expr = Character();
        } else if (IsPunct(pos_, L'(')) {
            // A value in parentheses, such as an array handed over by value: "Method((codes))".
            ++pos_;
            expr = Expression();
            ExpectPunct(L')');
        } else {
            return Reference();
        }
        return expr;
    }

    /// "Chr(n)": the character of code n (0 to 255), how recorded strings carry line breaks.
    Expr Character() {
        pos_ += 2;
        if (pos_ >= tokens_.size() || tokens_[pos_].kind != Tok::Number ||
            tokens_[pos_].number.v.vt != VT_I4 || tokens_[pos_].number.v.lVal < 0 ||
            tokens_[pos_].number.v.lVal > 255)
            throw SyntaxError{"Chr takes a character code from 0 to 255"};
        wchar_t code = wchar_t(tokens_[pos_++].number.v.lVal);
        ExpectPunct(L')');
        Expr expr;
        expr.literal.v.vt = VT_BSTR;
        expr.literal.v.bstrVal = SysAllocStringLen(&code, 1);
        return expr;
    }

    std::vector<Token> tokens_;
    std::size_t pos_ = 0;
    static constexpr int kMaxNodes = 1000;
    int nodes_ = 0;
};

/// The most elements a declared array may hold.
constexpr double kMaxArrayElements = 1 << 20;

VARTYPE TypeNamed(const std::wstring& name) {
    static const std::pair<const wchar_t*, VARTYPE> types[] = {
        {L"long", VT_I4},     {L"integer", VT_I2},   {L"double", VT_R8},       {L"single", VT_R4},
        {L"string", VT_BSTR}, {L"boolean", VT_BOOL}, {L"object", VT_DISPATCH}, {L"variant", VT_VARIANT}};
    std::wstring lower = Lower(name);
    for (const auto& [text, type] : types)
        if (lower == text)
            return type;
    throw SyntaxError{"unknown type " + kv::ToUtf8(name)};
}

struct Program {
    std::vector<Statement> statements;
};

std::wstring_view Trim(std::wstring_view text) {
    while (!text.empty() && (text.front() == L' ' || text.front() == L'\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == L' ' || text.back() == L'\t' || text.back() == L'\r'))
        text.remove_suffix(1);
    return text;
}

/// A preprocessor line: "#IF 0 THEN", "#END IF", or something the runner does not know.
enum class Directive { SkipStart, SkipEnd, Unknown };

Directive ReadDirective(std::wstring_view line) {
    std::vector<Token> tokens;
    if (Tokenize(line.substr(1), tokens))
        return Directive::Unknown;
    auto word = [&](std::size_t at, std::wstring_view text) {
        return at < tokens.size() && tokens[at].kind == Tok::Ident && SameName(tokens[at].text, text);
    };
    if (tokens.size() == 3 && word(0, L"if") && tokens[1].kind == Tok::Number &&
        tokens[1].number.v.vt == VT_I4 && tokens[1].number.v.lVal == 0 && word(2, L"then"))
        return Directive::SkipStart;
    if (tokens.size() == 2 && word(0, L"end") && word(1, L"if"))
        return Directive::SkipEnd;
    return Directive::Unknown;
}

/// Reads the whole text into statements; the first fault is reported with its line.
MacroResult Parse(std::wstring_view text, Program& program) {
    std::vector<std::wstring_view> lines;
    for (std::size_t start = 0;;) {
        std::size_t end = text.find(L'\n', start);
        lines.push_back(
            text.substr(start, end == std::wstring_view::npos ? std::wstring_view::npos : end - start));
        if (end == std::wstring_view::npos)
            break;
        start = end + 1;
    }
    std::set<std::wstring> dimmed;
    int subLine = 0;
    bool subSeen = false;
    /// The If blocks open at the current line, innermost last.
    struct OpenIf {
        int line;
        std::size_t branch;             ///< the Branch whose false target is still open, or npos
        std::vector<std::size_t> jumps; ///< the Jumps that go to the End If
    };
    std::vector<OpenIf> ifs;
    auto missingEndIf = [&ifs]() {
        return SyntaxError{"End If missing for the If on line " + std::to_string(ifs.back().line)};
    };
    // The innermost open branch ends at `line`: a Jump past its End If, and the test that led to
    // the branch goes here when it fails.
    auto endBranch = [&ifs, &program](int line) {
        Statement jump;
        jump.kind = StmtKind::Jump;
        jump.line = line;
        ifs.back().jumps.push_back(program.statements.size());
        program.statements.push_back(std::move(jump));
        program.statements[ifs.back().branch].jump = program.statements.size();
    };
    for (std::size_t index = 0; index < lines.size(); ++index) {
        int lineNo = int(index) + 1;
        std::wstring_view line = Trim(lines[index]);
        try {
            if (!line.empty() && line.front() == L'#') {
                Directive directive = ReadDirective(line);
                if (directive == Directive::SkipEnd)
                    throw SyntaxError{"#End If without a #If 0 Then before it"};
                if (directive == Directive::Unknown)
                    throw SyntaxError{"only #If 0 Then ... #End If blocks are allowed"};
                // Everything up to the matching end is recorded history, never played nor read.
                int depth = 1;
                std::size_t scan = index + 1;
                for (; scan < lines.size(); ++scan) {
                    std::wstring_view inner = Trim(lines[scan]);
                    if (inner.empty() || inner.front() != L'#')
                        continue;
                    Directive d = ReadDirective(inner);
                    if (d == Directive::SkipEnd && --depth == 0)
                        break;
                    std::vector<Token> words;
                    if (d != Directive::SkipEnd && !Tokenize(inner.substr(1), words) && !words.empty() &&
                        words[0].kind == Tok::Ident && SameName(words[0].text, L"if"))
                        ++depth;
                }
                if (scan == lines.size())
                    throw SyntaxError{"#End If missing for the #If 0 Then on line " + std::to_string(lineNo)};
                index = scan;
                continue;
            }
            std::vector<Token> tokens;
            if (auto error = Tokenize(line, tokens))
                throw SyntaxError{*error};
            if (tokens.empty())
                continue;
            LineParser p(std::move(tokens));
            Statement statement;
            statement.line = lineNo;
            if (p.IsWord(0, L"sub")) {
                p.ExpectWord(L"sub");
                if (subSeen)
                    throw SyntaxError{"only one Sub main is allowed"};
                if (!ifs.empty())
                    throw missingEndIf();
                if (!SameName(p.Name(), L"main"))
                    throw SyntaxError{"the only procedure allowed is Sub main"};
                if (p.IsPunct(p.Pos(), L'(')) {
                    p.ExpectPunct(L'(');
                    p.ExpectPunct(L')');
                }
                p.ExpectEnd();
                subSeen = true;
                subLine = lineNo;
                continue;
            }
            if (p.IsWord(0, L"if") || p.IsWord(0, L"elseif")) {
                // "If c Then" / "ElseIf c Then" on a line of their own open a branch.
                bool elseIf = p.IsWord(0, L"elseif");
                p.ExpectWord(elseIf ? L"elseif" : L"if");
                if (elseIf && (ifs.empty() || ifs.back().branch == std::size_t(-1)))
                    throw SyntaxError{ifs.empty() ? "ElseIf without an If before it" : "ElseIf after Else"};
                statement.kind = StmtKind::Branch;
                statement.value = p.Expression();
                p.ExpectWord(L"then");
                if (!p.AtEnd())
                    throw SyntaxError{
                        "write the statements of an If on the lines after If ... Then, and close "
                        "it with End If"};
                if (elseIf) {
                    endBranch(lineNo);
                    ifs.back().branch = program.statements.size();
                } else {
                    if (ifs.size() >= 64)
                        throw SyntaxError{"If blocks are nested too deeply"};
                    ifs.push_back({lineNo, program.statements.size(), {}});
                }
                program.statements.push_back(std::move(statement));
                continue;
            }
            if (p.IsWord(0, L"else")) {
                p.ExpectWord(L"else");
                p.ExpectEnd();
                if (ifs.empty())
                    throw SyntaxError{"Else without an If before it"};
                if (ifs.back().branch == std::size_t(-1))
                    throw SyntaxError{"a second Else for the If on line " + std::to_string(ifs.back().line)};
                endBranch(lineNo);
                ifs.back().branch = std::size_t(-1);
                continue;
            }
            if (p.IsWord(0, L"end") && p.IsWord(1, L"if")) {
                p.ExpectWord(L"end");
                p.ExpectWord(L"if");
                p.ExpectEnd();
                if (ifs.empty())
                    throw SyntaxError{"End If without an If before it"};
                std::size_t end = program.statements.size();
                if (ifs.back().branch != std::size_t(-1))
                    program.statements[ifs.back().branch].jump = end;
                for (std::size_t jump : ifs.back().jumps)
                    program.statements[jump].jump = end;
                ifs.pop_back();
                continue;
            }
            if (p.IsWord(0, L"end")) {
                p.ExpectWord(L"end");
                if (!p.IsWord(p.Pos(), L"sub"))
                    throw SyntaxError{"expected End Sub or End If"};
                p.ExpectWord(L"sub");
                p.ExpectEnd();
                if (subLine == 0)
                    throw SyntaxError{"End Sub without Sub main"};
                if (!ifs.empty())
                    throw missingEndIf();
                subLine = 0;
                continue;
            }
            if (p.IsWord(0, L"dim")) {
                p.ExpectWord(L"dim");
                do {
                    if (p.IsPunct(p.Pos(), L','))
                        p.ExpectPunct(L',');
                    Statement dim;
                    dim.kind = StmtKind::Dim;
                    dim.line = lineNo;
                    dim.target = p.Name();
                    if (p.IsPunct(p.Pos(), L'(')) {
                        // "name(high)" or "name(low To high)": a fixed-size array.
                        p.ExpectPunct(L'(');
                        dim.array = true;
                        dim.high = p.WholeNumber();
                        if (p.IsWord(p.Pos(), L"to")) {
                            p.ExpectWord(L"to");
                            dim.low = dim.high;
                            dim.high = p.WholeNumber();
                        }
                        if (p.IsPunct(p.Pos(), L','))
                            throw SyntaxError{"arrays have one dimension: " + kv::ToUtf8(dim.target)};
                        p.ExpectPunct(L')');
                        if (dim.high < dim.low)
                            throw SyntaxError{"the array " + kv::ToUtf8(dim.target) +
                                              " ends before it starts"};
                        if (double(dim.high) - double(dim.low) >= kMaxArrayElements)
                            throw SyntaxError{"the array " + kv::ToUtf8(dim.target) + " is too large"};
                    }
                    if (p.IsWord(p.Pos(), L"as")) {
                        p.ExpectWord(L"as");
                        dim.type = TypeNamed(p.Name());
                    }
                    if (!dimmed.insert(Lower(dim.target)).second)
                        throw SyntaxError{kv::ToUtf8(dim.target) + " is declared twice"};
                    program.statements.push_back(std::move(dim));
                } while (p.IsPunct(p.Pos(), L','));
                p.ExpectEnd();
                continue;
            }
            if (p.IsWord(0, L"debug") && p.IsPunct(1, L'.') && p.IsWord(2, L"print")) {
                p.ExpectWord(L"debug");
                p.ExpectPunct(L'.');
                p.ExpectWord(L"print");
                statement.kind = StmtKind::Print;
                if (!p.AtEnd()) {
                    statement.printed.push_back(p.Expression());
                    while (p.IsPunct(p.Pos(), L',')) {
                        p.ExpectPunct(L',');
                        statement.printed.push_back(p.Expression());
                    }
                }
                p.ExpectEnd();
            } else if (p.IsWord(0, L"set")) {
                p.ExpectWord(L"set");
                statement.kind = StmtKind::Set;
                statement.target = p.Name();
                p.ExpectPunct(L'=');
                statement.value = p.Expression();
                p.ExpectEnd();
            } else if (p.IsPunct(1, L'=')) {
                statement.kind = StmtKind::Assign;
                statement.target = p.Name();
                p.ExpectPunct(L'=');
                statement.value = p.Expression();
                p.ExpectEnd();
            } else {
                Expr reference = p.Reference();
                if (reference.kind == ExprKind::Element && p.IsPunct(p.Pos(), L'=')) {
                    p.ExpectPunct(L'=');
                    statement.kind = StmtKind::Element;
                    statement.target = reference.name;
                    statement.index = std::move(reference.parts[0]);
                    statement.value = p.Expression();
                    p.ExpectEnd();
                    program.statements.push_back(std::move(statement));
                    continue;
                }
                if (reference.kind != ExprKind::Member && reference.kind != ExprKind::Element)
                    throw SyntaxError{"a statement must call a member or assign a value"};
                if (p.IsPunct(p.Pos(), L'=')) {
                    p.ExpectPunct(L'=');
                    if (reference.parts.size() != 1)
                        throw SyntaxError{"a property written must not take arguments"};
                    statement.kind = StmtKind::Put;
                    statement.member = std::move(reference);
                    statement.value = p.Expression();
                } else if (reference.kind == ExprKind::Element) {
                    throw SyntaxError{"an array element must be assigned: " + kv::ToUtf8(reference.name)};
                } else {
                    statement.kind = StmtKind::Call;
                    statement.value = std::move(reference);
                }
                p.ExpectEnd();
            }
            program.statements.push_back(std::move(statement));
        } catch (const SyntaxError& error) {
            return {false, lineNo, "syntax error: " + error.message};
        }
    }
    if (!ifs.empty())
        return {false, ifs.back().line, "syntax error: " + missingEndIf().message};
    if (subLine != 0)
        return {false, subLine,
                "syntax error: End Sub missing for the Sub main on line " + std::to_string(subLine)};
    return {};
}

// ---- playing ----

struct RuntimeError {
    std::string message;
};

std::string HexCode(HRESULT hr) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", unsigned(hr));
    return text;
}

/// A value as Debug.Print writes it: numbers in the C locale, True/False, Nothing.
std::string PrintedText(const VARIANT& value) {
    switch (value.vt) {
    case VT_EMPTY:
        return {};
    case VT_NULL:
        return "Null";
    case VT_BOOL:
        return value.boolVal ? "True" : "False";
    case VT_BSTR:
        return value.bstrVal ? kv::ToUtf8(std::wstring(value.bstrVal, SysStringLen(value.bstrVal)))
                             : std::string();
    case VT_R8:
        return kv::Format("%.15g", value.dblVal);
    case VT_R4:
        return kv::Format("%.7g", double(value.fltVal));
    case VT_DISPATCH:
    case VT_UNKNOWN:
        return value.punkVal ? "<object>" : "Nothing";
    default:
        break;
    }
    VARIANT number;
    VariantInit(&number);
    std::string text = "<value>";
    if (SUCCEEDED(VariantChangeType(&number, const_cast<VARIANT*>(&value), 0, VT_I8)))
        text = std::to_string(number.llVal);
    VariantClear(&number);
    return text;
}

class Player {
public:
    /// Whether the condition of an If holds: True, or a number other than zero.
    bool Holds(const Expr& condition) {
        Value value = Evaluate(condition);
        if (value.v.vt == VT_BOOL)
            return value.v.boolVal != VARIANT_FALSE;
        Value number;
        if (value.v.vt == VT_BSTR || value.v.vt == VT_DISPATCH || value.v.vt == VT_UNKNOWN ||
            FAILED(VariantChangeType(&number.v, &value.v, 0, VT_R8)))
            throw RuntimeError{"If needs True, False or a number"};
        return number.v.dblVal != 0;
    }

    Player(IDispatch* application, std::ostream& output) : output_(output) {
        Variable& app = variables_[L"kvapp"];
        Bind(app.value, application);
        Variable& host = variables_[L"application"];
        Bind(host.value, application);
        host.readOnly = true;
    }

    void Run(const Statement& s) {
        switch (s.kind) {
        case StmtKind::Dim: {
            Variable& var = variables_[Lower(s.target)];
            if (var.readOnly)
                throw RuntimeError{kv::ToUtf8(s.target) + " cannot be declared"};
            var.type = s.type;
            if (s.array) {
                // A fixed-size array starts with every element its type's zero; it is handed to
                // members as a SAFEARRAY of that type.
                SAFEARRAYBOUND bound{ULONG(LONGLONG(s.high) - s.low + 1), s.low};
                const VARTYPE element = s.type;
                SAFEARRAY* array = SafeArrayCreate(element, 1, &bound);
                if (!array)
                    throw RuntimeError{"the array " + kv::ToUtf8(s.target) + " cannot be made"};
                VariantClear(&var.value.v);
                var.value.v.vt = VARTYPE(VT_ARRAY | element);
                var.value.v.parray = array;
                var.array = true;
                return;
            }
            // A declared variable starts as its type's zero; kvApp keeps the application.
            if (var.value.v.vt == VT_EMPTY && s.type == VT_DISPATCH) {
                var.value.v.vt = VT_DISPATCH;
                var.value.v.pdispVal = nullptr;
            } else if (var.value.v.vt == VT_EMPTY && s.type != VT_VARIANT) {
                VariantChangeType(&var.value.v, &var.value.v, 0, s.type);
            }
            return;
        }
        case StmtKind::Set: {
            Value value = Evaluate(s.value);
            if (value.v.vt == VT_UNKNOWN) {
                IDispatch* dispatch = nullptr;
                if (!value.v.punkVal || FAILED(value.v.punkVal->QueryInterface(
                                            IID_IDispatch, reinterpret_cast<void**>(&dispatch))))
                    throw RuntimeError{"Set needs an object"};
                VariantClear(&value.v);
                value.v.vt = VT_DISPATCH;
                value.v.pdispVal = dispatch;
            } else if (value.v.vt == VT_EMPTY) {
                value.v.vt = VT_DISPATCH;
                value.v.pdispVal = nullptr;
            } else if (value.v.vt != VT_DISPATCH) {
                throw RuntimeError{"Set needs an object"};
            }
            Variable& var = Writable(s.target);
            if (var.array)
                throw RuntimeError{kv::ToUtf8(s.target) + " is an array: Set takes one of its elements"};
            if (var.type != VT_VARIANT && var.type != VT_DISPATCH)
                throw RuntimeError{"Set on " + kv::ToUtf8(s.target) + ", which does not hold an object"};
            var.value = value;
            return;
        }
        case StmtKind::Assign: {
            Value value = Evaluate(s.value);
            Variable& var = Writable(s.target);
            if (var.array)
                throw RuntimeError{kv::ToUtf8(s.target) + " is an array: assign its elements"};
            if (value.v.vt == VT_DISPATCH || value.v.vt == VT_UNKNOWN || var.type == VT_DISPATCH)
                throw RuntimeError{"objects are assigned with Set: " + kv::ToUtf8(s.target)};
            if (var.type != VT_VARIANT && value.v.vt != var.type) {
                Value converted;
                HRESULT hr = VariantChangeType(&converted.v, &value.v, 0, var.type);
                if (FAILED(hr))
                    throw RuntimeError{"the value does not fit " + kv::ToUtf8(s.target)};
                value = converted;
            }
            var.value = value;
            return;
        }
        case StmtKind::Call: {
            Value ignored = Evaluate(s.value);
            return;
        }
        case StmtKind::Branch:
        case StmtKind::Jump:
            return; // the caller moves on
        case StmtKind::Element: {
            Value value = Evaluate(s.value);
            SAFEARRAY* array = ArrayOf(s.target);
            LONG index = IndexOf(s.index, s.target);
            VARTYPE type = VT_EMPTY;
            SafeArrayGetVartype(array, &type);
            if (type != VT_VARIANT && (value.v.vt == VT_DISPATCH || value.v.vt == VT_UNKNOWN) !=
                                          (type == VT_DISPATCH || type == VT_UNKNOWN))
                throw RuntimeError{"the value does not fit " + kv::ToUtf8(s.target)};
            if (type != VT_VARIANT && value.v.vt != type) {
                Value converted;
                if (FAILED(VariantChangeType(&converted.v, &value.v, 0, type)))
                    throw RuntimeError{"the value does not fit " + kv::ToUtf8(s.target)};
                value = converted;
            }
            void* stored = type == VT_VARIANT                          ? static_cast<void*>(&value.v)
                           : type == VT_BSTR                           ? static_cast<void*>(value.v.bstrVal)
                           : type == VT_DISPATCH || type == VT_UNKNOWN ? static_cast<void*>(value.v.punkVal)
                                                                       : static_cast<void*>(&value.v.lVal);
            if (FAILED(SafeArrayPutElement(array, &index, stored)))
                throw RuntimeError{"the element cannot be stored in " + kv::ToUtf8(s.target)};
            return;
        }
        case StmtKind::Print: {
            std::string line;
            for (std::size_t i = 0; i < s.printed.size(); ++i) {
                Value value = Evaluate(s.printed[i]);
                if (i > 0)
                    line += ' ';
                line += PrintedText(value.v);
            }
            output_ << line << '\n';
            output_.flush();
            return;
        }
        case StmtKind::Put: {
            Value object = Evaluate(s.member.parts[0]);
            IDispatch* target = ObjectOf(object, s.member.parts[0]);
            DISPID id = Lookup(target, s.member.name);
            Value value = EvaluateFor(target, s.value);
            DISPID named = DISPID_PROPERTYPUT;
            DISPPARAMS params{&value.v, &named, 1, 1};
            HRESULT hr =
                target->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYPUT, &params, nullptr, nullptr, nullptr);
            if (FAILED(hr))
                throw RuntimeError{"setting " + kv::ToUtf8(s.member.name) + " failed (" + HexCode(hr) + ")"};
            return;
        }
        }
    }

private:
    struct Variable {
        Value value;
        VARTYPE type = VT_VARIANT;
        bool readOnly = false;
        bool array = false; ///< a fixed-size array, held as a SAFEARRAY in `value`
    };

    /// The array `name` holds; `reading` also takes an array a call answered into a plain
    /// variable (`bodies = part.GetBodies(0, False)`), whose elements are read, not written.
    SAFEARRAY* ArrayOf(const std::wstring& name, bool reading = false) {
        auto found = variables_.find(Lower(name));
        if (found == variables_.end())
            throw RuntimeError{"unknown array " + kv::ToUtf8(name)};
        const VARIANT& held = found->second.value.v;
        if (!found->second.array &&
            !(reading && (held.vt & VT_ARRAY) && !(held.vt & VT_BYREF) && held.parray))
            throw RuntimeError{kv::ToUtf8(name) + " is not an array"};
        return held.parray;
    }

    /// The index `expr` gives into the array `name`, checked against its bounds.
    LONG IndexOf(const Expr& expr, const std::wstring& name, bool reading = false) {
        Value index = Evaluate(expr);
        Value whole;
        if (index.v.vt == VT_BSTR || FAILED(VariantChangeType(&whole.v, &index.v, 0, VT_I4)))
            throw RuntimeError{"the index into " + kv::ToUtf8(name) + " is not a whole number"};
        SAFEARRAY* array = ArrayOf(name, reading);
        LONG low = 0, high = -1;
        SafeArrayGetLBound(array, 1, &low);
        SafeArrayGetUBound(array, 1, &high);
        if (whole.v.lVal < low || whole.v.lVal > high)
            throw RuntimeError{"index " + std::to_string(whole.v.lVal) + " is outside " + kv::ToUtf8(name) +
                               "(" + std::to_string(low) + " To " + std::to_string(high) + ")"};
        return whole.v.lVal;
    }

    static void Bind(Value& slot, IDispatch* object) {
        VariantClear(&slot.v);
        slot.v.vt = VT_DISPATCH;
        slot.v.pdispVal = object;
        if (object)
            object->AddRef();
    }

    Variable& Writable(const std::wstring& name) {
        Variable& var = variables_[Lower(name)];
        if (var.readOnly)
            throw RuntimeError{kv::ToUtf8(name) + " cannot be assigned"};
        return var;
    }

    static std::string Describe(const Expr& expr) {
        if (expr.kind == ExprKind::Variable)
            return kv::ToUtf8(expr.name);
        if (expr.kind == ExprKind::Member)
            return Describe(expr.parts[0]) + "." + kv::ToUtf8(expr.name);
        return "the value";
    }

    static IDispatch* ObjectOf(const Value& value, const Expr& from) {
        if (value.v.vt == VT_DISPATCH && value.v.pdispVal)
            return value.v.pdispVal;
        if (value.v.vt == VT_DISPATCH || value.v.vt == VT_EMPTY)
            throw RuntimeError{Describe(from) + " is Nothing"};
        throw RuntimeError{Describe(from) + " is not an object"};
    }

    static DISPID Lookup(IDispatch* target, const std::wstring& name) {
        DISPID id = DISPID_UNKNOWN;
        LPOLESTR names[] = {const_cast<LPOLESTR>(name.c_str())};
        if (FAILED(target->GetIDsOfNames(IID_NULL, names, 1, 0, &id)))
            throw RuntimeError{"unknown member " + kv::ToUtf8(name)};
        return id;
    }

    /// Evaluates an argument of a member of `target`, whose own named constants (enumeration
    /// values such as flag names joined with Or) stand in for names that are no variable.
    Value EvaluateFor(IDispatch* target, const Expr& expr) {
        IDispatch* outer = constants_;
        constants_ = target;
        try {
            Value value = Evaluate(expr);
            constants_ = outer;
            return value;
        } catch (...) {
            constants_ = outer;
            throw;
        }
    }

    /// A named constant of the object being called: a property read without arguments that
    /// answers a number.
    bool Constant(const std::wstring& name, Value& value) {
        if (!constants_)
            return false;
        DISPID id = DISPID_UNKNOWN;
        LPOLESTR names[] = {const_cast<LPOLESTR>(name.c_str())};
        if (FAILED(constants_->GetIDsOfNames(IID_NULL, names, 1, 0, &id)))
            return false;
        DISPPARAMS none{nullptr, nullptr, 0, 0};
        Value answer;
        if (FAILED(constants_->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &answer.v, nullptr,
                                      nullptr)))
            return false;
        Value number;
        if (FAILED(VariantChangeType(&number.v, &answer.v, 0, VT_I4)) || answer.v.vt == VT_BSTR ||
            answer.v.vt == VT_DISPATCH || answer.v.vt == VT_UNKNOWN)
            return false;
        value = number;
        return true;
    }

    Value Evaluate(const Expr& expr) {
        switch (expr.kind) {
        case ExprKind::Literal:
            return expr.literal;
        case ExprKind::Nothing: {
            Value nothing;
            nothing.v.vt = VT_DISPATCH;
            nothing.v.pdispVal = nullptr;
            return nothing;
        }
        case ExprKind::Variable: {
            auto found = variables_.find(Lower(expr.name));
            if (found != variables_.end())
                return found->second.value;
            if (Value constant; Constant(expr.name, constant))
                return constant;
            throw RuntimeError{"unknown variable " + kv::ToUtf8(expr.name)};
        }
        case ExprKind::Or: {
            Value left = Evaluate(expr.parts[0]);
            Value right = Evaluate(expr.parts[1]);
            Value a, b;
            if (FAILED(VariantChangeType(&a.v, &left.v, 0, VT_I4)) ||
                FAILED(VariantChangeType(&b.v, &right.v, 0, VT_I4)))
                throw RuntimeError{"Or needs whole numbers"};
            Value both;
            both.v.vt = VT_I4;
            both.v.lVal = a.v.lVal | b.v.lVal;
            return both;
        }
        case ExprKind::Concat: {
            Value left = Evaluate(expr.parts[0]);
            Value right = Evaluate(expr.parts[1]);
            Value a, b;
            if (FAILED(VariantChangeType(&a.v, &left.v, 0, VT_BSTR)) ||
                FAILED(VariantChangeType(&b.v, &right.v, 0, VT_BSTR)))
                throw RuntimeError{"& needs texts or numbers"};
            std::wstring joined;
            if (a.v.bstrVal)
                joined.assign(a.v.bstrVal, SysStringLen(a.v.bstrVal));
            if (b.v.bstrVal)
                joined.append(b.v.bstrVal, SysStringLen(b.v.bstrVal));
            Value both;
            both.v.vt = VT_BSTR;
            both.v.bstrVal = SysAllocStringLen(joined.data(), UINT(joined.size()));
            return both;
        }
        case ExprKind::Element: {
            SAFEARRAY* array = ArrayOf(expr.name, true);
            LONG index = IndexOf(expr.parts[0], expr.name, true);
            VARTYPE type = VT_EMPTY;
            SafeArrayGetVartype(array, &type);
            Value element;
            HRESULT hr = S_OK;
            if (type == VT_VARIANT) {
                void* slot = nullptr;
                hr = SafeArrayPtrOfIndex(array, &index, &slot);
                if (SUCCEEDED(hr))
                    hr = VariantCopy(&element.v, static_cast<VARIANT*>(slot));
            } else {
                hr = kv::com::SafeArrayGetAs(array, index, type, &element.v);
            }
            if (FAILED(hr))
                throw RuntimeError{"the element cannot be read from " + kv::ToUtf8(expr.name)};
            return element;
        }
        case ExprKind::Is: {
            Value left = Evaluate(expr.parts[0]);
            Value right = Evaluate(expr.parts[1]);
            auto identity = [](const Value& value, const Expr& from) -> IUnknown* {
                if (value.v.vt == VT_EMPTY)
                    return nullptr;
                if (value.v.vt != VT_DISPATCH && value.v.vt != VT_UNKNOWN)
                    throw RuntimeError{"Is compares objects: " + Describe(from) + " is not an object"};
                IUnknown* unknown = nullptr;
                if (value.v.punkVal)
                    value.v.punkVal->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unknown));
                if (unknown)
                    unknown->Release(); // only its address is compared; `value` keeps it alive
                return unknown;
            };
            Value same;
            same.v.vt = VT_BOOL;
            same.v.boolVal = identity(left, expr.parts[0]) == identity(right, expr.parts[1]) ? VARIANT_TRUE
                                                                                             : VARIANT_FALSE;
            return same;
        }
        case ExprKind::Not: {
            Value operand = Evaluate(expr.parts[0]);
            Value result;
            if (operand.v.vt == VT_BOOL) {
                result.v.vt = VT_BOOL;
                result.v.boolVal = operand.v.boolVal ? VARIANT_FALSE : VARIANT_TRUE;
                return result;
            }
            if (operand.v.vt == VT_BSTR || FAILED(VariantChangeType(&result.v, &operand.v, 0, VT_I4)))
                throw RuntimeError{"Not needs True, False or a whole number"};
            result.v.lVal = ~result.v.lVal;
            return result;
        }
        case ExprKind::Compare: {
            Value left = Evaluate(expr.parts[0]);
            Value right = Evaluate(expr.parts[1]);
            auto object = [](const Value& value) {
                return value.v.vt == VT_DISPATCH || value.v.vt == VT_UNKNOWN || (value.v.vt & VT_ARRAY);
            };
            if (object(left) || object(right))
                throw RuntimeError{kv::ToUtf8(expr.name) +
                                   " compares texts or numbers; objects are compared with Is"};
            int order = 0;
            if (left.v.vt == VT_BSTR && right.v.vt == VT_BSTR) {
                std::wstring a =
                    left.v.bstrVal ? std::wstring(left.v.bstrVal, SysStringLen(left.v.bstrVal)) : L"";
                std::wstring b =
                    right.v.bstrVal ? std::wstring(right.v.bstrVal, SysStringLen(right.v.bstrVal)) : L"";
                order = a.compare(b);
            } else {
                Value a, b;
                if (left.v.vt == VT_BSTR || right.v.vt == VT_BSTR ||
                    FAILED(VariantChangeType(&a.v, &left.v, 0, VT_R8)) ||
                    FAILED(VariantChangeType(&b.v, &right.v, 0, VT_R8)))
                    throw RuntimeError{kv::ToUtf8(expr.name) + " compares two texts or two numbers"};
                order = a.v.dblVal < b.v.dblVal ? -1 : a.v.dblVal > b.v.dblVal ? 1 : 0;
            }
            const std::wstring& op = expr.name;
            bool holds = op == L"="    ? order == 0
                         : op == L"<>" ? order != 0
                         : op == L"<"  ? order < 0
                         : op == L">"  ? order > 0
                         : op == L"<=" ? order <= 0
                                       : order >= 0;
            Value result;
            result.v.vt = VT_BOOL;
            result.v.boolVal = holds ? VARIANT_TRUE : VARIANT_FALSE;
            return result;
        }
        case ExprKind::Member:
            break;
        }
        const Expr& objectExpr = expr.parts[0];
        Value object = Evaluate(objectExpr);
        IDispatch* target = ObjectOf(object, objectExpr);
        // The recorded header reaches the application as Application.Kelvane.
        if (objectExpr.kind == ExprKind::Variable && SameName(objectExpr.name, L"application") &&
            SameName(expr.name, L"kelvane") && expr.parts.size() == 1)
            return object;
        DISPID id = Lookup(target, expr.name);
        // Arguments are evaluated left to right; DISPPARAMS wants them last first.
        std::vector<Value> args;
        for (std::size_t i = 1; i < expr.parts.size(); ++i)
            args.push_back(EvaluateFor(target, expr.parts[i]));
        std::vector<VARIANT> raw;
        for (auto arg = args.rbegin(); arg != args.rend(); ++arg)
            raw.push_back(arg->v);
        DISPPARAMS params{raw.empty() ? nullptr : raw.data(), nullptr, UINT(raw.size()), 0};
        Value result;
        UINT argError = 0;
        HRESULT hr = target->Invoke(id, IID_NULL, 0, DISPATCH_METHOD | DISPATCH_PROPERTYGET, &params,
                                    &result.v, nullptr, &argError);
        // Basic hands a variable to an out parameter by reference: a variable refused by value is
        // passed again as a reference to itself, so the callee's answer lands in it.
        while (hr == DISP_E_TYPEMISMATCH && argError < raw.size() &&
               raw[argError].vt != (VT_BYREF | VT_VARIANT)) {
            const Expr& argument = expr.parts[raw.size() - argError];
            auto found = argument.kind == ExprKind::Variable ? variables_.find(Lower(argument.name))
                                                             : variables_.end();
            if (found == variables_.end() || found->second.readOnly)
                break;
            raw[argError].vt = VT_BYREF | VT_VARIANT;
            raw[argError].pvarVal = &found->second.value.v;
            VariantClear(&result.v);
            hr = target->Invoke(id, IID_NULL, 0, DISPATCH_METHOD | DISPATCH_PROPERTYGET, &params, &result.v,
                                nullptr, &argError);
        }
        if (FAILED(hr))
            throw RuntimeError{Describe(expr) + " failed (" + HexCode(hr) + ")"};
        return result;
    }

    std::map<std::wstring, Variable> variables_;
    IDispatch* constants_ = nullptr; ///< the object whose member is being called, not owned
    std::ostream& output_;
};

} // namespace

namespace {

/// The long-work line's name for each 1-based line: its number and its text without indentation.
std::vector<std::wstring> StepNames(std::wstring_view text) {
    std::vector<std::wstring> names{L""};
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find(L'\n', start), text.size());
        names.push_back(L"line " + std::to_wstring(names.size()) + L": " +
                        std::wstring(Trim(text.substr(start, end - start))));
        start = end + 1;
    }
    return names;
}

} // namespace

MacroResult RunMacroText(std::wstring_view text, IDispatch* application, std::ostream* output,
                         AfterStatement afterStatement) {
    Program program;
    MacroResult checked = Parse(text, program);
    if (!checked.ok)
        return checked;
    Player player(application, output ? *output : std::cout);
    const std::vector<std::wstring> names = StepNames(text);
    for (std::size_t at = 0; at < program.statements.size();) {
        const Statement& statement = program.statements[at];
        if (kv::ui::StopRequested())
            return {false, statement.line, kStoppedByUser, true};
        kv::ui::Step step(std::size_t(statement.line) < names.size() ? names[statement.line] : L"");
        try {
            if (statement.kind == StmtKind::Jump) {
                at = statement.jump;
                continue;
            }
            if (statement.kind == StmtKind::Branch) {
                at = player.Holds(statement.value) ? at + 1 : statement.jump;
                continue;
            }
            player.Run(statement);
        } catch (const RuntimeError& error) {
            return {false, statement.line, error.message, true};
        }
        ++at;
        if (afterStatement)
            afterStatement();
    }
    return {true, 0, {}, true};
}

MacroResult RunMacroFile(const std::wstring& path, IDispatch* application, std::ostream* output,
                         AfterStatement afterStatement) {
    std::string bytes, problem;
    if (!kv::ReadRegularFile(kv::ToUtf8(path), kMaxMacroFileBytes, bytes, problem))
        return {false, 0, "the macro file " + kv::ToUtf8(path) + ": " + problem};
    std::wstring text;
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
        static_cast<unsigned char>(bytes[1]) == 0xFE) {
        std::u16string wide;
        for (std::size_t i = 2; i + 1 < bytes.size(); i += 2)
            wide += char16_t(static_cast<unsigned char>(bytes[i]) |
                             (static_cast<unsigned char>(bytes[i + 1]) << 8));
        text = kv::FromUtf16(wide);
    } else {
        std::string_view utf8(bytes);
        if (utf8.substr(0, 3) == "\xEF\xBB\xBF")
            utf8.remove_prefix(3);
        text = kv::FromUtf8(utf8);
    }
    return RunMacroText(text, application, output, afterStatement);
}

} // namespace kv::host
