// The runner reads the whole macro into statements first, so that a macro with a fault anywhere
// runs nothing; only then does it play the statements in order. Nothing in the macro text can
// reach further than member calls on the objects it is given and Dir, which lists the names of a
// folder's files: there are no commands, no file reads or writes and no way to load code.
#include "host/ui/macro/MacroRunner.h"

#include "platform/base/Format.h"
#include "platform/base/RegularFile.h"
#include "platform/base/Utf.h"
#include "platform/com/Bstr.h"
#include "platform/com/DispatchTable.h"
#include "platform/com/SafeArray.h"
#include "platform/com/Variant.h"
#include "platform/ui/Activity.h"
#include "platform/ui/UiText.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cwctype>
#include <filesystem>
#include <iostream>
#include <limits>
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
            if (!real && err == std::errc() && end == digits.data() + digits.size() &&
                whole <= std::numeric_limits<LONG>::max()) {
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
        } else if (c == L'.' || c == L'(' || c == L')' || c == L',' || c == L'=' || c == L'-' || c == L'&' ||
                   c == L'+' || c == L'*' || c == L'/' || c == L'\\') {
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

enum class ExprKind {
    Literal,
    Nothing,
    Variable,
    Member,
    Element,
    Or,
    And,
    Concat,
    Is,
    Not,
    Compare,
    Arithmetic,
    Negate,
    Function
};

struct Expr {
    ExprKind kind = ExprKind::Literal;
    Value literal;
    /// Variable, array or member name; Compare, Arithmetic: the operator ("mod" for Mod);
    /// Function: the function's name in lower case.
    std::wstring name;
    /// Member: the object, then the arguments; Element: the index; Or, And, Concat, Is, Compare,
    /// Arithmetic: the two operands; Not, Negate: the operand; Function: the arguments.
    std::vector<Expr> parts;
    /// Written in parentheses of its own: a variable so written is handed to a member by value.
    bool enclosed = false;
};

/// The functions a macro may call by name, with the counts of arguments each takes.
struct Builtin {
    const wchar_t* name; ///< in lower case
    const char* written; ///< as the documentation writes it
    std::size_t least, most;
};

constexpr Builtin kBuiltins[] = {
    {L"len", "Len", 1, 1},       {L"left", "Left", 2, 2},   {L"right", "Right", 2, 2},
    {L"mid", "Mid", 2, 3},       {L"instr", "InStr", 2, 3}, {L"lcase", "LCase", 1, 1},
    {L"ucase", "UCase", 1, 1},   {L"trim", "Trim", 1, 1},   {L"replace", "Replace", 3, 3},
    {L"cstr", "CStr", 1, 1},     {L"clng", "CLng", 1, 1},   {L"cdbl", "CDbl", 1, 1},
    {L"format", "Format", 2, 2}, {L"dir", "Dir", 0, 1},     {L"chr", "Chr", 1, 1},
};

const Builtin* BuiltinNamed(std::wstring_view name) {
    std::wstring lower = Lower(name);
    for (const Builtin& builtin : kBuiltins)
        if (lower == builtin.name)
            return &builtin;
    return nullptr;
}

/// "Name takes 2 arguments, 1 given", as a call with the wrong count is told.
std::string CountMessage(const std::string& name, std::size_t least, std::size_t most, std::size_t given) {
    std::string takes = std::to_string(least);
    if (most != least)
        takes += (most == least + 1 ? " or " : " to ") + std::to_string(most);
    return name + " takes " + takes + (most == 1 ? " argument, " : " arguments, ") + std::to_string(given) +
           " given";
}

/// Branch: "If c Then" and "ElseIf c Then", which go to `jump` when c is false; Jump: where a
/// branch that ran continues after its "ElseIf" or "Else" (to its "End If"), and "Exit For" and
/// "Exit Do". ForStart: "For v = a To b [Step s]", which goes past its Next (`jump`) when the
/// loop runs no time; ForNext: its "Next", which steps the counter and goes back to the body
/// (after the For at `jump`) while it is in range. DoStart: "Do [While|Until c]", which goes past
/// its Loop when the test fails; DoLoop: "Loop [While|Until c]", which goes back to its Do.
enum class StmtKind {
    Dim,
    Set,
    Assign,
    Call,
    Put,
    Print,
    Element,
    Branch,
    Jump,
    ForStart,
    ForNext,
    DoStart,
    DoLoop
};

/// The test a Do or its Loop makes.
enum class LoopTest { None, While, Until };

struct Statement {
    StmtKind kind = StmtKind::Call;
    int line = 0;
    std::wstring target; ///< Dim, Set, Assign, Element, ForStart: the variable
    VARTYPE type = VT_VARIANT;
    bool array = false; ///< Dim: an array of `type` from `low` to `high`
    LONG low = 0, high = -1;
    Expr index;  ///< Element: the index written; ForStart: the end
    Expr value;  ///< Set, Assign, Put, Element, ForStart: the value, the start; Call: the member call;
                 ///< Branch, DoStart, DoLoop: the condition
    Expr member; ///< Put: the member written; ForStart: the step
    bool stepGiven = false;         ///< ForStart: Step written (else 1)
    LoopTest test = LoopTest::None; ///< DoStart, DoLoop
    std::size_t jump = 0;           ///< Branch, Jump and the loops: the statement played next (see StmtKind)
    std::vector<Expr> printed;      ///< Print: the values written, in order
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
            L"dim",   L"set",      L"sub",   L"end",   L"as",     L"or",      L"true", L"false", L"nothing",
            L"rem",   L"call",     L"if",    L"then",  L"else",   L"for",     L"next", L"do",    L"loop",
            L"while", L"function", L"shell", L"open",  L"kill",   L"declare", L"goto", L"on",    L"with",
            L"and",   L"not",      L"is",    L"redim", L"elseif", L"mod",     L"exit", L"until"};
        std::wstring lower = Lower(word);
        for (const wchar_t* w : words)
            if (lower == w)
                return true;
        return false;
    }

    /// Basic's order, loosest first: Or, And, Not, the comparisons and Is, &, + and -, Mod, \\,
    /// * and /, unary minus.
    Expr Expression() {
        Expr left = Conjunction();
        while (IsWord(pos_, L"or")) {
            ++pos_;
            left = Join(ExprKind::Or, L"or", std::move(left), Conjunction());
        }
        return left;
    }

    Expr Conjunction() {
        Expr left = Negation();
        while (IsWord(pos_, L"and")) {
            ++pos_;
            left = Join(ExprKind::And, L"and", std::move(left), Negation());
        }
        return left;
    }

    /// "Not x", looser than the comparisons: "Not o Is Nothing".
    Expr Negation() {
        if (!IsWord(pos_, L"not"))
            return Comparison();
        ++pos_;
        Count();
        Expr negated;
        negated.kind = ExprKind::Not;
        negated.parts.push_back(Negation());
        return negated;
    }

    /// "a Is b", which tells whether two values are the same object ("x Is Nothing"), and the
    /// comparisons of two numbers or two texts.
    Expr Comparison() {
        Expr left = Concatenation();
        if (IsWord(pos_, L"is")) {
            ++pos_;
            return Join(ExprKind::Is, L"is", std::move(left), Concatenation());
        }
        if (IsOperator(pos_)) {
            std::wstring op = tokens_[pos_++].text;
            return Join(ExprKind::Compare, op, std::move(left), Concatenation());
        }
        return left;
    }

    /// Texts joined with "&", which binds closer than the comparisons.
    Expr Concatenation() {
        Expr left = Sum();
        while (IsPunct(pos_, L'&')) {
            ++pos_;
            left = Join(ExprKind::Concat, L"&", std::move(left), Sum());
        }
        return left;
    }

    Expr Sum() {
        Expr left = Remainder();
        while (IsPunct(pos_, L'+') || IsPunct(pos_, L'-')) {
            std::wstring op = tokens_[pos_++].text;
            left = Join(ExprKind::Arithmetic, op, std::move(left), Remainder());
        }
        return left;
    }

    Expr Remainder() {
        Expr left = WholeQuotient();
        while (IsWord(pos_, L"mod")) {
            ++pos_;
            left = Join(ExprKind::Arithmetic, L"mod", std::move(left), WholeQuotient());
        }
        return left;
    }

    Expr WholeQuotient() {
        Expr left = Product();
        while (IsPunct(pos_, L'\\')) {
            ++pos_;
            left = Join(ExprKind::Arithmetic, L"\\", std::move(left), Product());
        }
        return left;
    }

    Expr Product() {
        Expr left = Unary();
        while (IsPunct(pos_, L'*') || IsPunct(pos_, L'/')) {
            std::wstring op = tokens_[pos_++].text;
            left = Join(ExprKind::Arithmetic, op, std::move(left), Unary());
        }
        return left;
    }

    /// A variable followed by member links: "a.B(x).C".
    Expr Reference() {
        Expr expr;
        expr.kind = ExprKind::Variable;
        expr.name = Name();
        if (const Builtin* builtin = BuiltinNamed(expr.name); builtin && IsPunct(pos_, L'('))
            return Function(*builtin);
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

    Expr Join(ExprKind kind, std::wstring op, Expr left, Expr right) {
        Count();
        Expr both;
        both.kind = kind;
        both.name = std::move(op);
        both.parts.push_back(std::move(left));
        both.parts.push_back(std::move(right));
        return both;
    }

    Expr Unary() {
        Count();
        if (IsPunct(pos_, L'-')) {
            ++pos_;
            // A minus before a number is part of it: "-1" stays the whole number a journal wrote.
            if (pos_ < tokens_.size() && tokens_[pos_].kind == Tok::Number) {
                Expr expr;
                expr.literal = tokens_[pos_++].number;
                if (expr.literal.v.vt == VT_I4)
                    expr.literal.v.lVal = -expr.literal.v.lVal;
                else
                    expr.literal.v.dblVal = -expr.literal.v.dblVal;
                return expr;
            }
            Expr negated;
            negated.kind = ExprKind::Negate;
            negated.parts.push_back(Unary());
            return negated;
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
        } else if (IsWord(pos_, L"chr") && IsPunct(pos_ + 1, L'(') && pos_ + 2 < tokens_.size() &&
                   tokens_[pos_ + 2].kind == Tok::Number && IsPunct(pos_ + 3, L')')) {
            expr = Character();
        } else if (IsPunct(pos_, L'(')) {
            // A value in parentheses, such as an array handed over by value: "Method((codes))".
            ++pos_;
            expr = Expression();
            expr.enclosed = true;
            ExpectPunct(L')');
        } else {
            return Reference();
        }
        return expr;
    }

    /// "Len(s)", "Dir()": one of the functions, its count of arguments checked here.
    Expr Function(const Builtin& builtin) {
        Count();
        Expr call;
        call.kind = ExprKind::Function;
        call.name = builtin.name;
        ExpectPunct(L'(');
        if (!IsPunct(pos_, L')')) {
            call.parts.push_back(Expression());
            while (IsPunct(pos_, L',')) {
                ++pos_;
                call.parts.push_back(Expression());
            }
        }
        ExpectPunct(L')');
        if (call.parts.size() < builtin.least || call.parts.size() > builtin.most)
            throw SyntaxError{CountMessage(builtin.written, builtin.least, builtin.most, call.parts.size())};
        if (IsPunct(pos_, L'.'))
            throw SyntaxError{std::string(builtin.written) + " answers no object"};
        return call;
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
/// The most files one Dir(pattern) lists.
constexpr std::size_t kMaxListedFiles = 1 << 20;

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
    /// The If, For and Do blocks open at the current line, innermost last.
    enum class Block { If, For, Do };
    struct OpenBlock {
        Block kind;
        int line;
        /// If: the Branch whose false target is still open, or npos after its Else; For, Do: the
        /// ForStart or DoStart.
        std::size_t start;
        /// If: the Jumps that go to its End If; For, Do: the Exits that go past the loop.
        std::vector<std::size_t> jumps;
        std::wstring counter; ///< For: its counter
    };
    std::vector<OpenBlock> blocks;
    constexpr std::size_t kMaxDepth = 64;
    auto missing = [&blocks]() {
        static const char* const closers[] = {"End If", "Next", "Loop"};
        static const char* const openers[] = {"If", "For", "Do"};
        const OpenBlock& block = blocks.back();
        return SyntaxError{std::string(closers[int(block.kind)]) + " missing for the " +
                           openers[int(block.kind)] + " on line " + std::to_string(block.line)};
    };
    // The block that `written` (End If, Next, Loop, Else...) belongs to must be the innermost.
    auto innermost = [&blocks, &missing](Block kind, const char* written) -> OpenBlock& {
        static const char* const articles[] = {"an If", "a For", "a Do"};
        if (blocks.empty())
            throw SyntaxError{std::string(written) + " without " + articles[int(kind)] + " before it"};
        if (blocks.back().kind != kind)
            throw missing();
        return blocks.back();
    };
    auto open = [&blocks, &program](Block kind, int line, std::wstring counter = {}) {
        if (blocks.size() >= kMaxDepth)
            throw SyntaxError{"If, For and Do blocks are nested too deeply"};
        blocks.push_back({kind, line, program.statements.size(), {}, std::move(counter)});
    };
    // A loop ends here: its start and its Exits go to the statement after its end.
    auto closeLoop = [&blocks, &program]() {
        std::size_t end = program.statements.size();
        program.statements[blocks.back().start].jump = end;
        for (std::size_t exit : blocks.back().jumps)
            program.statements[exit].jump = end;
        blocks.pop_back();
    };
    // The innermost open branch ends at `line`: a Jump past its End If, and the test that led to
    // the branch goes here when it fails.
    auto endBranch = [&blocks, &program](int line) {
        Statement jump;
        jump.kind = StmtKind::Jump;
        jump.line = line;
        blocks.back().jumps.push_back(program.statements.size());
        program.statements.push_back(std::move(jump));
        program.statements[blocks.back().start].jump = program.statements.size();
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
                if (!blocks.empty())
                    throw missing();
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
                if (elseIf && innermost(Block::If, "ElseIf").start == std::size_t(-1))
                    throw SyntaxError{"ElseIf after Else"};
                statement.kind = StmtKind::Branch;
                statement.value = p.Expression();
                p.ExpectWord(L"then");
                if (!p.AtEnd())
                    throw SyntaxError{
                        "write the statements of an If on the lines after If ... Then, and close "
                        "it with End If"};
                if (elseIf) {
                    endBranch(lineNo);
                    blocks.back().start = program.statements.size();
                } else {
                    open(Block::If, lineNo);
                }
                program.statements.push_back(std::move(statement));
                continue;
            }
            if (p.IsWord(0, L"else")) {
                p.ExpectWord(L"else");
                p.ExpectEnd();
                if (innermost(Block::If, "Else").start == std::size_t(-1))
                    throw SyntaxError{"a second Else for the If on line " +
                                      std::to_string(blocks.back().line)};
                endBranch(lineNo);
                blocks.back().start = std::size_t(-1);
                continue;
            }
            if (p.IsWord(0, L"end") && p.IsWord(1, L"if")) {
                p.ExpectWord(L"end");
                p.ExpectWord(L"if");
                p.ExpectEnd();
                OpenBlock& block = innermost(Block::If, "End If");
                std::size_t end = program.statements.size();
                if (block.start != std::size_t(-1))
                    program.statements[block.start].jump = end;
                for (std::size_t jump : block.jumps)
                    program.statements[jump].jump = end;
                blocks.pop_back();
                continue;
            }
            if (p.IsWord(0, L"for")) {
                // "For v = a To b [Step s]": the end and the step are read once, when the loop starts.
                p.ExpectWord(L"for");
                statement.kind = StmtKind::ForStart;
                statement.target = p.Name();
                p.ExpectPunct(L'=');
                statement.value = p.Expression();
                p.ExpectWord(L"to");
                statement.index = p.Expression();
                if (p.IsWord(p.Pos(), L"step")) {
                    p.ExpectWord(L"step");
                    statement.member = p.Expression();
                    statement.stepGiven = true;
                }
                p.ExpectEnd();
                open(Block::For, lineNo, statement.target);
                program.statements.push_back(std::move(statement));
                continue;
            }
            if (p.IsWord(0, L"next")) {
                p.ExpectWord(L"next");
                OpenBlock& block = innermost(Block::For, "Next");
                if (!p.AtEnd()) {
                    std::wstring counter = p.Name();
                    if (!SameName(counter, block.counter))
                        throw SyntaxError{"Next " + kv::ToUtf8(counter) + " does not close the For " +
                                          kv::ToUtf8(block.counter) + " on line " +
                                          std::to_string(block.line)};
                }
                p.ExpectEnd();
                statement.kind = StmtKind::ForNext;
                statement.jump = block.start;
                program.statements.push_back(std::move(statement));
                closeLoop();
                continue;
            }
            if (p.IsWord(0, L"do") || p.IsWord(0, L"loop")) {
                // "Do [While|Until c]" ... "Loop [While|Until c]": the test at one end or none.
                bool top = p.IsWord(0, L"do");
                p.ExpectWord(top ? L"do" : L"loop");
                statement.kind = top ? StmtKind::DoStart : StmtKind::DoLoop;
                OpenBlock* block = top ? nullptr : &innermost(Block::Do, "Loop");
                if (p.IsWord(p.Pos(), L"while") || p.IsWord(p.Pos(), L"until")) {
                    statement.test = p.IsWord(p.Pos(), L"while") ? LoopTest::While : LoopTest::Until;
                    p.ExpectWord(statement.test == LoopTest::While ? L"while" : L"until");
                    statement.value = p.Expression();
                    if (block && program.statements[block->start].test != LoopTest::None)
                        throw SyntaxError{"the Do on line " + std::to_string(block->line) +
                                          " has its test already: end it with a plain Loop"};
                }
                p.ExpectEnd();
                if (top) {
                    open(Block::Do, lineNo);
                    program.statements.push_back(std::move(statement));
                } else {
                    statement.jump = block->start;
                    program.statements.push_back(std::move(statement));
                    closeLoop();
                }
                continue;
            }
            if (p.IsWord(0, L"exit")) {
                p.ExpectWord(L"exit");
                bool loopFor = p.IsWord(p.Pos(), L"for");
                if (!loopFor && !p.IsWord(p.Pos(), L"do"))
                    throw SyntaxError{"expected Exit For or Exit Do"};
                p.ExpectWord(loopFor ? L"for" : L"do");
                p.ExpectEnd();
                Block kind = loopFor ? Block::For : Block::Do;
                auto loop = std::find_if(blocks.rbegin(), blocks.rend(),
                                         [kind](const OpenBlock& block) { return block.kind == kind; });
                if (loop == blocks.rend())
                    throw SyntaxError{loopFor ? "Exit For outside a For" : "Exit Do outside a Do"};
                statement.kind = StmtKind::Jump;
                loop->jumps.push_back(program.statements.size());
                program.statements.push_back(std::move(statement));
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
                if (!blocks.empty())
                    throw missing();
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
    if (!blocks.empty())
        return {false, blocks.back().line, "syntax error: " + missing().message};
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

/// The error details a member gives with a failure; its texts are freed with it.
struct CallError {
    EXCEPINFO info{};
    CallError() = default;
    CallError(const CallError&) = delete;
    CallError& operator=(const CallError&) = delete;
    ~CallError() { Clear(); }
    void Clear() {
        SysFreeString(info.bstrSource);
        SysFreeString(info.bstrDescription);
        SysFreeString(info.bstrHelpFile);
        info = EXCEPINFO{};
    }
    std::string Description() const {
        return info.bstrDescription
                   ? kv::ToUtf8(std::wstring(info.bstrDescription, SysStringLen(info.bstrDescription)))
                   : std::string();
    }
};

/// An argument as the macro wrote it, for a message: a text in quotes, a number, a variable's name.
std::string Written(const Expr& expr) {
    if (expr.kind == ExprKind::Literal && expr.literal.v.vt == VT_BSTR)
        return "\"" + PrintedText(expr.literal.v) + "\"";
    if (expr.kind == ExprKind::Literal)
        return PrintedText(expr.literal.v);
    if (expr.kind == ExprKind::Variable)
        return kv::ToUtf8(expr.name);
    if (expr.kind == ExprKind::Nothing)
        return "Nothing";
    return "the value";
}

class Player {
public:
    /// Whether the condition of an If or a loop (`construct`) holds: True, or a number other than
    /// zero.
    bool Holds(const Expr& condition, const char* construct = "If") {
        Value value = Evaluate(condition);
        if (value.v.vt == VT_BOOL)
            return value.v.boolVal != VARIANT_FALSE;
        Value number;
        if (value.v.vt == VT_BSTR || value.v.vt == VT_DISPATCH || value.v.vt == VT_UNKNOWN ||
            FAILED(VariantChangeType(&number.v, &value.v, 0, VT_R8)))
            throw RuntimeError{std::string(construct) + " needs True, False or a number"};
        return number.v.dblVal != 0;
    }

    /// Plays the statement at `at` that decides what runs next (an If's test, a loop's start or
    /// end, a jump) and answers the statement to play next.
    std::size_t Flow(const std::vector<Statement>& statements, std::size_t at) {
        const Statement& s = statements[at];
        switch (s.kind) {
        case StmtKind::Branch:
            return Holds(s.value) ? at + 1 : s.jump;
        case StmtKind::ForStart: {
            Value start = Evaluate(s.value);
            ForLoop loop{Number(Evaluate(s.index), "For's end"), {}};
            if (s.stepGiven) {
                loop.step = Number(Evaluate(s.member), "For's step");
            } else {
                loop.step.v.vt = VT_I4;
                loop.step.v.lVal = 1;
            }
            Store(s.target, Number(start, "For's start"));
            loops_[at] = loop;
            return InRange(s.target, loops_[at]) ? at + 1 : s.jump;
        }
        case StmtKind::ForNext: {
            const Statement& head = statements[s.jump];
            const ForLoop& loop = loops_[s.jump];
            Store(head.target, Arithmetic(L"+", Counter(head.target), loop.step));
            return InRange(head.target, loop) ? s.jump + 1 : at + 1;
        }
        case StmtKind::DoStart:
            if (s.test == LoopTest::None || Holds(s.value, "Do") == (s.test == LoopTest::While))
                return at + 1;
            return s.jump;
        case StmtKind::DoLoop:
            if (s.test == LoopTest::None || Holds(s.value, "Loop") == (s.test == LoopTest::While))
                return s.jump;
            return at + 1;
        default:
            return s.jump;
        }
    }

    static bool IsFlow(StmtKind kind) {
        return kind == StmtKind::Branch || kind == StmtKind::Jump || kind == StmtKind::ForStart ||
               kind == StmtKind::ForNext || kind == StmtKind::DoStart || kind == StmtKind::DoLoop;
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
                Account(var);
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
            Account(var);
            return;
        }
        case StmtKind::Assign:
            Store(s.target, Evaluate(s.value));
            return;
        case StmtKind::Call: {
            Value ignored = Evaluate(s.value);
            return;
        }
        default:
            return; // the statements of Flow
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
            Variable& var = variables_[Lower(s.target)];
            const std::size_t before = ElementText(array, index), after = TextIn(value.v);
            if (held_ - before + after > kMaxHeldText)
                throw RuntimeError{TooMuchHeld()};
            if (FAILED(SafeArrayPutElement(array, &index, stored)))
                throw RuntimeError{"the element cannot be stored in " + kv::ToUtf8(s.target)};
            held_ = held_ - before + after;
            var.text = var.text - before + after;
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
            CallError error;
            HRESULT hr =
                target->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYPUT, &params, nullptr, &error.info, nullptr);
            if (FAILED(hr))
                throw RuntimeError{"setting " + kv::ToUtf8(s.member.name) + " failed (" +
                                   (error.Description().empty() ? "" : error.Description() + ", ") +
                                   HexCode(hr) + ")"};
            return;
        }
        }
    }

private:
    /// The arguments of one call, last first as DISPPARAMS wants them, owned by the call: a
    /// member may write its answer into a slot handed to it by value (a VARIANT* parameter, as
    /// the dispatch tables pass one), and what it left there goes with the call. A slot handed
    /// over by reference points at a variable, which keeps the answer.
    struct CallSlots {
        std::vector<VARIANT> values;
        CallSlots() = default;
        CallSlots(const CallSlots&) = delete;
        CallSlots& operator=(const CallSlots&) = delete;
        ~CallSlots() {
            for (VARIANT& value : values)
                VariantClear(&value);
        }
    };

    struct Variable {
        Value value;
        VARTYPE type = VT_VARIANT;
        bool readOnly = false;
        bool array = false;   ///< a fixed-size array, held as a SAFEARRAY in `value`
        std::size_t text = 0; ///< the characters of text `value` holds, counted in `held_`
    };

    /// A For loop's end and step, read when it started.
    struct ForLoop {
        Value end, step;
    };

    /// The characters of text `value` holds: a text's, or those of an array's texts.
    static std::size_t TextIn(const VARIANT& value) {
        if (value.vt == VT_BSTR)
            return value.bstrVal ? SysStringLen(value.bstrVal) : 0;
        if (!(value.vt & VT_ARRAY) || (value.vt & VT_BYREF) || !value.parray)
            return 0;
        VARTYPE type = VT_EMPTY;
        SafeArrayGetVartype(value.parray, &type);
        if (type != VT_BSTR && type != VT_VARIANT)
            return 0;
        LONG low = 0, high = -1;
        SafeArrayGetLBound(value.parray, 1, &low);
        SafeArrayGetUBound(value.parray, 1, &high);
        std::size_t total = 0;
        for (LONG i = low; i <= high; ++i)
            total += ElementText(value.parray, i);
        return total;
    }

    static std::size_t ElementText(SAFEARRAY* array, LONG index) {
        VARTYPE type = VT_EMPTY;
        SafeArrayGetVartype(array, &type);
        void* slot = nullptr;
        if ((type != VT_BSTR && type != VT_VARIANT) || FAILED(SafeArrayPtrOfIndex(array, &index, &slot)))
            return 0;
        if (type == VT_BSTR)
            return *static_cast<BSTR*>(slot) ? SysStringLen(*static_cast<BSTR*>(slot)) : 0;
        const VARIANT* element = static_cast<VARIANT*>(slot);
        return element->vt == VT_BSTR && element->bstrVal ? SysStringLen(element->bstrVal) : 0;
    }

    /// The variable a member argument hands over by reference, as Basic hands a variable written
    /// alone, so that what the member answers into it lands in the variable; null for anything
    /// else, which goes by value: an expression, a variable in parentheses of its own, a read-only
    /// name, an array (a SAFEARRAY of its type), and a declared variable whose value is not of its
    /// type.
    Variable* ByReference(const Expr& argument) {
        if (argument.kind != ExprKind::Variable || argument.enclosed)
            return nullptr;
        auto found = variables_.find(Lower(argument.name));
        if (found == variables_.end())
            return nullptr;
        Variable& var = found->second;
        if (var.readOnly || var.array || (var.type != VT_VARIANT && var.value.v.vt != var.type))
            return nullptr;
        return &var;
    }

    /// An argument slot pointing at `var`'s value: a Variant as a reference to a VARIANT, a
    /// declared variable as a reference of its type, which keeps the type whatever the member does.
    static VARIANT ReferenceTo(Variable& var) {
        VARIANT reference;
        VariantInit(&reference);
        if (var.type == VT_VARIANT) {
            reference.vt = VT_BYREF | VT_VARIANT;
            reference.pvarVal = &var.value.v;
        } else {
            reference.vt = VARTYPE(VT_BYREF | var.type);
            reference.byref = &var.value.v.llVal;
        }
        return reference;
    }

    /// Counts again the text `var` holds after its value was replaced.
    void Account(Variable& var) {
        const std::size_t text = TextIn(var.value.v);
        held_ = held_ - var.text + text;
        var.text = text;
        if (held_ > kMaxHeldText)
            throw RuntimeError{TooMuchHeld()};
    }

    static std::string TooMuchHeld() {
        return "text too long: the macro's variables may hold " + std::to_string(kMaxHeldText) +
               " characters of text together";
    }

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

    /// `name = value`: a declared variable keeps its type, an object is assigned with Set.
    void Store(const std::wstring& name, Value value) {
        Variable& var = Writable(name);
        if (var.array)
            throw RuntimeError{kv::ToUtf8(name) + " is an array: assign its elements"};
        if (value.v.vt == VT_DISPATCH || value.v.vt == VT_UNKNOWN || var.type == VT_DISPATCH)
            throw RuntimeError{"objects are assigned with Set: " + kv::ToUtf8(name)};
        if (var.type != VT_VARIANT && value.v.vt != var.type) {
            Value converted;
            if (FAILED(VariantChangeType(&converted.v, &value.v, 0, var.type)))
                throw RuntimeError{"the value does not fit " + kv::ToUtf8(name)};
            value = converted;
        }
        if (held_ - var.text + TextIn(value.v) > kMaxHeldText)
            throw RuntimeError{TooMuchHeld()};
        var.value = value;
        Account(var);
    }

    /// Whether `value` is a number (or True/False, or empty), which arithmetic takes.
    static bool IsNumber(const VARIANT& value) {
        switch (value.vt) {
        case VT_EMPTY:
        case VT_BOOL:
        case VT_I1:
        case VT_UI1:
        case VT_I2:
        case VT_UI2:
        case VT_I4:
        case VT_UI4:
        case VT_INT:
        case VT_UINT:
        case VT_I8:
        case VT_UI8:
        case VT_R4:
        case VT_R8:
            return true;
        default:
            return false;
        }
    }

    static bool IsWhole(const VARIANT& value) {
        return IsNumber(value) && value.vt != VT_R4 && value.vt != VT_R8;
    }

    /// `value` as a number, for `what` ("For's end"); a text or an object is refused.
    static Value Number(const Value& value, const std::string& what) {
        if (!IsNumber(value.v))
            throw RuntimeError{what + " must be a number"};
        return value;
    }

    static double Real(const Value& value, const std::string& what) {
        Value real;
        if (!IsNumber(value.v) || FAILED(VariantChangeType(&real.v, &value.v, 0, VT_R8)))
            throw RuntimeError{what + " must be a number"};
        return real.v.dblVal;
    }

    /// A whole number in Basic's rounding (halves to even), as \, Mod and CLng take it.
    static LONG Whole(double value, const std::string& what) {
        if (!std::isfinite(value))
            throw RuntimeError{what + " must be a number"};
        const double rounded = std::nearbyint(value);
        if (rounded < double(std::numeric_limits<LONG>::min()) ||
            rounded > double(std::numeric_limits<LONG>::max()))
            throw RuntimeError{"overflow: " + what + " is beyond a Long"};
        return LONG(rounded);
    }

    static Value Long(long long number) {
        if (number < std::numeric_limits<LONG>::min() || number > std::numeric_limits<LONG>::max())
            throw RuntimeError{"overflow: the result is beyond a Long (use CDbl for larger numbers)"};
        Value value;
        value.v.vt = VT_I4;
        value.v.lVal = LONG(number);
        return value;
    }

    static Value Real(double number) {
        if (!std::isfinite(number))
            throw RuntimeError{"overflow: the result is not a finite number"};
        Value value;
        value.v.vt = VT_R8;
        value.v.dblVal = number;
        return value;
    }

    static Value Boolean(bool holds) {
        Value value;
        value.v.vt = VT_BOOL;
        value.v.boolVal = holds ? VARIANT_TRUE : VARIANT_FALSE;
        return value;
    }

    static Value Text(const std::wstring& text) {
        if (text.size() > kMaxTextLength)
            throw RuntimeError{TooLong()};
        Value value;
        value.v.vt = VT_BSTR;
        value.v.bstrVal = SysAllocStringLen(text.data(), UINT(text.size()));
        return value;
    }

    static std::string TooLong() {
        return "text too long: a text may hold " + std::to_string(kMaxTextLength) + " characters";
    }

    /// + - * / \ Mod on two numbers, as Basic computes them: whole numbers stay whole (a Long)
    /// except for /, and "+" of two texts joins them.
    static Value Arithmetic(const std::wstring& op, const Value& left, const Value& right) {
        if (op == L"+" && left.v.vt == VT_BSTR && right.v.vt == VT_BSTR)
            return Joined(left, right, "+");
        const std::string what = "the operands of " + (op == L"mod" ? std::string("Mod") : kv::ToUtf8(op));
        const double a = Real(left, what), b = Real(right, what);
        if (op == L"\\" || op == L"mod") {
            const long long x = Whole(a, what), y = Whole(b, what);
            if (y == 0)
                throw RuntimeError{"division by zero"};
            return Long(op == L"mod" ? x % y : x / y);
        }
        if (op == L"/") {
            if (b == 0)
                throw RuntimeError{"division by zero"};
            return Real(a / b);
        }
        if (IsWhole(left.v) && IsWhole(right.v)) {
            const long long x = (long long)a, y = (long long)b;
            return Long(op == L"+" ? x + y : op == L"-" ? x - y : x * y);
        }
        return Real(op == L"+" ? a + b : op == L"-" ? a - b : a * b);
    }

    /// Two texts (or numbers written as texts) joined, within the length a text may have.
    static Value Joined(const Value& left, const Value& right, const char* op) {
        Value a, b;
        if (FAILED(VariantChangeType(&a.v, &left.v, 0, VT_BSTR)) ||
            FAILED(VariantChangeType(&b.v, &right.v, 0, VT_BSTR)))
            throw RuntimeError{std::string(op) + " needs texts or numbers"};
        const std::size_t length = TextIn(a.v) + TextIn(b.v);
        if (length > kMaxTextLength)
            throw RuntimeError{TooLong()};
        std::wstring joined;
        joined.reserve(length);
        if (a.v.bstrVal)
            joined.assign(a.v.bstrVal, SysStringLen(a.v.bstrVal));
        if (b.v.bstrVal)
            joined.append(b.v.bstrVal, SysStringLen(b.v.bstrVal));
        return Text(joined);
    }

    /// And, Or: on True/False the truth of both or either, on whole numbers their bits.
    static Value Logic(bool both, const Value& left, const Value& right) {
        if (left.v.vt == VT_BOOL && right.v.vt == VT_BOOL)
            return Boolean(both ? left.v.boolVal && right.v.boolVal : left.v.boolVal || right.v.boolVal);
        Value a, b;
        if (!IsNumber(left.v) || !IsNumber(right.v) || FAILED(VariantChangeType(&a.v, &left.v, 0, VT_I4)) ||
            FAILED(VariantChangeType(&b.v, &right.v, 0, VT_I4)))
            throw RuntimeError{std::string(both ? "And" : "Or") + " needs True, False or whole numbers"};
        return Long(both ? (a.v.lVal & b.v.lVal) : (a.v.lVal | b.v.lVal));
    }

    /// The counter of a For loop, read back each time round (the body may change it).
    Value Counter(const std::wstring& name) {
        auto found = variables_.find(Lower(name));
        return found == variables_.end() ? Value() : found->second.value;
    }

    bool InRange(const std::wstring& counter, const ForLoop& loop) {
        const double value = Real(Counter(counter), "the For counter " + kv::ToUtf8(counter));
        const double end = Real(loop.end, "For's end"), step = Real(loop.step, "For's step");
        return step >= 0 ? value <= end : value >= end;
    }

    // ---- the functions ----

    /// Argument `n` (1-based) of `function` as a text: a text, or a number in its printed form.
    static std::wstring TextArgument(const Value& value, const char* function, int n) {
        if (value.v.vt == VT_BSTR)
            return value.v.bstrVal ? std::wstring(value.v.bstrVal, SysStringLen(value.v.bstrVal)) : L"";
        if (!IsNumber(value.v))
            throw RuntimeError{std::string(function) + ": argument " + std::to_string(n) + " must be a text"};
        return kv::FromUtf8(PrintedText(value.v));
    }

    static LONG WholeArgument(const Value& value, const char* function, int n, LONG least) {
        const std::string what = std::string(function) + ": argument " + std::to_string(n);
        const LONG whole = Whole(Real(value, what), what);
        if (whole < least)
            throw RuntimeError{what + " must be at least " + std::to_string(least)};
        return whole;
    }

    /// A number written in a text (C locale, blanks around it allowed), as CLng and CDbl read it.
    static std::optional<double> NumberIn(std::wstring_view text) {
        text = Trim(text);
        std::string narrow = kv::ToUtf8(std::wstring(text));
        if (!narrow.empty() && narrow.front() == '+')
            narrow.erase(0, 1);
        double value = 0;
        auto [end, error] = std::from_chars(narrow.data(), narrow.data() + narrow.size(), value);
        if (narrow.empty() || error != std::errc() || end != narrow.data() + narrow.size())
            return std::nullopt;
        return value;
    }

    static double NumberArgument(const Value& value, const char* function) {
        if (value.v.vt == VT_BSTR) {
            if (auto number = NumberIn(TextArgument(value, function, 1)))
                return *number;
            throw RuntimeError{std::string(function) + ": the text is no number"};
        }
        return Real(value, std::string(function) + ": argument 1");
    }

    /// Format(number, decimals) or Format(number, "0.00"): fixed decimals in the C locale.
    static Value Formatted(const Value& number, const Value& decimals) {
        const double value = Real(number, "Format: argument 1");
        LONG places = 0;
        if (decimals.v.vt == VT_BSTR) {
            const std::wstring pattern = TextArgument(decimals, "Format", 2);
            const std::size_t dot = pattern.find(L'.');
            const bool zeros = pattern.find_first_not_of(L"0.") == std::wstring::npos && !pattern.empty() &&
                               pattern.front() == L'0' && pattern.find(L'.', dot + 1) == std::wstring::npos;
            if (!zeros)
                throw RuntimeError{
                    "Format: argument 2 must be a count of decimals or a pattern such as \"0.00\""};
            places = dot == std::wstring::npos ? 0 : LONG(pattern.size() - dot - 1);
        } else {
            places = WholeArgument(decimals, "Format", 2, 0);
        }
        if (places > 15)
            throw RuntimeError{"Format: at most 15 decimals"};
        return Text(kv::FromUtf8(kv::Format(("%." + std::to_string(places) + "f").c_str(), value)));
    }

    /// Dir(pattern): the first file of the folder that matches, by name; Dir(): the next one;
    /// "" when none is left. Only files are listed, in the order of their names.
    Value Directory(const std::vector<Value>& args) {
        if (args.empty()) {
            if (!listed_)
                throw RuntimeError{"Dir() comes after a Dir(pattern)"};
        } else {
            const std::wstring pattern = TextArgument(args[0], "Dir", 1);
            const std::size_t slash = pattern.rfind(L'/');
            const std::wstring folder = slash == std::wstring::npos ? L"." : pattern.substr(0, slash + 1);
            std::wstring names = slash == std::wstring::npos ? pattern : pattern.substr(slash + 1);
            if (names.empty())
                names = L"*";
            files_.clear();
            next_ = 0;
            listed_ = true;
            std::error_code error;
            for (std::filesystem::directory_iterator entry(kv::ToUtf8(folder), error), end;
                 !error && entry != end; entry.increment(error)) {
                std::error_code ignored;
                const std::wstring name = kv::FromUtf8(entry->path().filename().string());
                if (!entry->is_regular_file(ignored) || !kv::ui::GlobMatch(std::wstring(names), name))
                    continue;
                if (files_.size() >= kMaxListedFiles)
                    throw RuntimeError{"Dir: more than " + std::to_string(kMaxListedFiles) + " files match"};
                files_.push_back(name);
            }
            std::sort(files_.begin(), files_.end());
        }
        return Text(next_ < files_.size() ? files_[next_++] : std::wstring());
    }

    Value Call(const Expr& expr) {
        std::vector<Value> args;
        for (const Expr& part : expr.parts)
            args.push_back(Evaluate(part));
        const std::wstring& f = expr.name;
        if (f == L"dir")
            return Directory(args);
        if (f == L"chr") {
            const LONG code = WholeArgument(args[0], "Chr", 1, 0);
            if (code > 255)
                throw RuntimeError{"Chr takes a character code from 0 to 255"};
            return Text(std::wstring(1, wchar_t(code)));
        }
        if (f == L"cstr") {
            if (args[0].v.vt != VT_BSTR && !IsNumber(args[0].v))
                throw RuntimeError{"CStr: argument 1 must be a text or a number"};
            return Text(TextArgument(args[0], "CStr", 1));
        }
        if (f == L"clng")
            return Long(Whole(NumberArgument(args[0], "CLng"), "CLng: argument 1"));
        if (f == L"cdbl")
            return Real(NumberArgument(args[0], "CDbl"));
        if (f == L"format")
            return Formatted(args[0], args[1]);
        if (f == L"instr") {
            // InStr([start,] text, sought): where `sought` begins (from 1), 0 when it does not.
            const bool from = args.size() == 3;
            const LONG start = from ? WholeArgument(args[0], "InStr", 1, 1) : 1;
            const std::wstring text = TextArgument(args[from], "InStr", from + 1);
            const std::wstring sought = TextArgument(args[from + 1], "InStr", from + 2);
            if (std::size_t(start) > text.size() + 1)
                return Long(0);
            const std::size_t at = text.find(sought, std::size_t(start) - 1);
            return Long(at == std::wstring::npos ? 0 : (long long)at + 1);
        }
        const char* written = BuiltinNamed(f)->written;
        std::wstring text = TextArgument(args[0], written, 1);
        if (f == L"len")
            return Long((long long)text.size());
        if (f == L"lcase" || f == L"ucase") {
            for (wchar_t& c : text)
                c = wchar_t(f == L"lcase" ? std::towlower(c) : std::towupper(c));
            return Text(text);
        }
        if (f == L"trim")
            return Text(std::wstring(Spaces(text)));
        if (f == L"left" || f == L"right") {
            const std::size_t count =
                std::min<std::size_t>(WholeArgument(args[1], written, 2, 0), text.size());
            return Text(f == L"left" ? text.substr(0, count) : text.substr(text.size() - count));
        }
        if (f == L"mid") {
            // Mid(text, start[, length]), start counted from 1.
            const std::size_t start = WholeArgument(args[1], "Mid", 2, 1);
            const std::size_t length =
                args.size() == 3 ? std::size_t(WholeArgument(args[2], "Mid", 3, 0)) : std::wstring::npos;
            return Text(start > text.size() ? std::wstring() : text.substr(start - 1, length));
        }
        // Replace(text, sought, by): every occurrence, left to right; the result's length is
        // known before it is built.
        const std::wstring sought = TextArgument(args[1], "Replace", 2);
        const std::wstring by = TextArgument(args[2], "Replace", 3);
        if (sought.empty())
            return Text(text);
        std::size_t count = 0;
        for (std::size_t at = text.find(sought); at != std::wstring::npos;
             at = text.find(sought, at + sought.size()))
            ++count;
        if (by.size() > sought.size() &&
            text.size() + double(count) * double(by.size() - sought.size()) > double(kMaxTextLength))
            throw RuntimeError{TooLong()};
        std::wstring replaced;
        std::size_t from = 0;
        for (std::size_t at = text.find(sought); at != std::wstring::npos; at = text.find(sought, from)) {
            replaced.append(text, from, at - from).append(by);
            from = at + sought.size();
        }
        replaced.append(text, from, std::wstring::npos);
        return Text(replaced);
    }

    /// Trim: the text without the spaces at either end (tabs stay, as in Basic).
    static std::wstring_view Spaces(std::wstring_view text) {
        while (!text.empty() && text.front() == L' ')
            text.remove_prefix(1);
        while (!text.empty() && text.back() == L' ')
            text.remove_suffix(1);
        return text;
    }

    /// Why the call `expr` failed with `hr`, in the words of the member's own description when it
    /// gives one: a wrong count names the counts, a wrong argument names the argument.
    static std::string CallFailure(const Expr& expr, HRESULT hr, const CallError& error, UINT argError) {
        const std::size_t given = expr.parts.size() - 1;
        const std::string code = " (" + HexCode(hr) + ")";
        std::string described = error.Description();
        if (hr == DISP_E_TYPEMISMATCH && argError < given) {
            const Expr& argument = expr.parts[given - argError];
            const std::string position =
                "argument " + std::to_string(given - argError) + " (" + Written(argument) + ")";
            if (described.empty())
                described = position + " does not fit " + kv::ToUtf8(expr.name);
            else
                described += ", " + Written(argument) + " given";
            return Describe(expr) + ": " + described + code;
        }
        if (hr == DISP_E_BADPARAMCOUNT && described.empty())
            described = kv::ToUtf8(expr.name) + " does not take " + std::to_string(given) +
                        (given == 1 ? " argument" : " arguments");
        if (described.empty())
            return Describe(expr) + " failed" + code;
        return Describe(expr) + ": " + described + code;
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
            throw RuntimeError{"unknown member " + kv::ToUtf8(name) + Closest(target, name)};
        return id;
    }

    /// Letters to add, drop or change to turn one name into the other, in any case.
    static std::size_t Distance(const std::wstring& a, const std::wstring& b) {
        const std::wstring x = Lower(a), y = Lower(b);
        std::vector<std::size_t> row(y.size() + 1);
        for (std::size_t j = 0; j <= y.size(); ++j)
            row[j] = j;
        for (std::size_t i = 1; i <= x.size(); ++i) {
            std::size_t diagonal = row[0];
            row[0] = i;
            for (std::size_t j = 1; j <= y.size(); ++j) {
                const std::size_t above = row[j];
                row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (x[i - 1] == y[j - 1] ? 0 : 1)});
                diagonal = above;
            }
        }
        return row[y.size()];
    }

    /// " (did you mean X?)" for the member of `target` nearest to `name`, when the object lists its
    /// members and one is near enough to be a slip (at most a third of the name's letters, or 2).
    static std::string Closest(IDispatch* target, const std::wstring& name) {
        kv::com::IMemberNames* members = nullptr;
        if (FAILED(target->QueryInterface(kv::com::IID_IMemberNames, reinterpret_cast<void**>(&members))) ||
            !members)
            return {};
        std::wstring best;
        std::size_t nearest = std::max<std::size_t>(2, name.size() / 3) + 1;
        BSTR member = nullptr;
        for (UINT index = 0; members->GetMemberName(index, &member) == S_OK; ++index) {
            const std::wstring candidate = member ? std::wstring(member, SysStringLen(member)) : L"";
            SysFreeString(member);
            member = nullptr;
            // Only the first of equally near names is kept: the table's own order decides.
            if (const std::size_t distance = Distance(name, candidate); distance < nearest) {
                nearest = distance;
                best = candidate;
            }
        }
        members->Release();
        return best.empty() ? std::string() : " (did you mean " + kv::ToUtf8(best) + "?)";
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
        case ExprKind::Or:
        case ExprKind::And: {
            Value left = Evaluate(expr.parts[0]);
            Value right = Evaluate(expr.parts[1]);
            return Logic(expr.kind == ExprKind::And, left, right);
        }
        case ExprKind::Concat: {
            Value left = Evaluate(expr.parts[0]);
            Value right = Evaluate(expr.parts[1]);
            return Joined(left, right, "&");
        }
        case ExprKind::Arithmetic: {
            Value left = Evaluate(expr.parts[0]);
            Value right = Evaluate(expr.parts[1]);
            return Arithmetic(expr.name, left, right);
        }
        case ExprKind::Negate: {
            Value operand = Evaluate(expr.parts[0]);
            const double value = Real(operand, "the operand of unary -");
            return IsWhole(operand.v) ? Long(-(long long)value) : Real(-value);
        }
        case ExprKind::Function:
            return Call(expr);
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
        std::vector<Variable*> answered; ///< the variables handed over by reference
        for (std::size_t i = 1; i < expr.parts.size(); ++i) {
            Variable* variable = ByReference(expr.parts[i]);
            answered.push_back(variable);
            args.push_back(variable ? Value() : EvaluateFor(target, expr.parts[i]));
        }
        CallSlots slots;
        std::vector<VARIANT>& raw = slots.values;
        for (std::size_t i = args.size(); i-- > 0;) {
            raw.push_back(answered[i] ? ReferenceTo(*answered[i]) : args[i].v);
            VariantInit(&args[i].v);
        }
        DISPPARAMS params{raw.empty() ? nullptr : raw.data(), nullptr, UINT(raw.size()), 0};
        Value result;
        constexpr UINT kNoArgument = UINT(-1); ///< a member that blames no argument leaves this
        UINT argError = kNoArgument;
        CallError error;
        HRESULT hr = target->Invoke(id, IID_NULL, 0, DISPATCH_METHOD | DISPATCH_PROPERTYGET, &params,
                                    &result.v, &error.info, &argError);
        // An answer that points into an argument would outlive it in a variable.
        if (result.v.vt & VT_BYREF)
            VariantCopyInd(&result.v, &result.v);
        // What a member wrote into a variable counts towards the text the variables hold.
        for (Variable* variable : answered)
            if (variable)
                Account(*variable);
        if (FAILED(hr))
            throw RuntimeError{CallFailure(expr, hr, error, argError)};
        return result;
    }

    std::map<std::wstring, Variable> variables_;
    std::size_t held_ = 0;                 ///< the characters of text all variables hold
    std::map<std::size_t, ForLoop> loops_; ///< by the index of their ForStart
    std::vector<std::wstring> files_;      ///< what the last Dir(pattern) found, sorted
    std::size_t next_ = 0;                 ///< the next of `files_` Dir() answers
    bool listed_ = false;                  ///< whether a Dir(pattern) ran
    IDispatch* constants_ = nullptr;       ///< the object whose member is being called, not owned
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
            if (Player::IsFlow(statement.kind)) {
                at = player.Flow(program.statements, at);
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
