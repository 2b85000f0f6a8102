/*
 * Turns the token list into a syntax tree by recursive descent with precedence levels.
 * expression() reads operands and joins them while the next sign binds tightly enough, and
 * operand() handles brackets, prefixes, constants, names and calls, recursing into expression().
 * Operators and functions are resolved during parsing, so nodes carry pointers to them. Names go
 * to a side list and nodes hold indexes into it. attach() adds operands to nodes and keeps the
 * padding flag and the height right.
 */
#include "expr/library.h"
#include "expr/syntax.h"

namespace zelmina::expr {
namespace {

// Parsing and evaluating recurse, so the depth that a stored text can ask for is bounded.
constexpr int max_depth = 200;

// How tightly the operators bind.
enum Level { no_operator, disjunction, conjunction, comparison, sum, product, prefix };

// Whatever is not a binary operator gets the lowest level, which stops the loop in expression() at
// a closing bracket, a comma, a stray name or the end.
Level level_of(const Token& token) {
    if (token.kind != Token::Kind::sign) return no_operator;
    if (token.text == u"or") return disjunction;
    if (token.text == u"and") return conjunction;
    if (one_of(token.text, u"=", u"<>", u"<", u"<=", u">", u">=", u"$")) return comparison;
    if (one_of(token.text, u"+", u"-")) return sum;
    return one_of(token.text, u"*", u"/", u"%") ? product : no_operator;
}

Name name_of(const QString& written) {
    const QString name = written.toLower();
    // Tested first, so that "m" is not taken for a table alias.
    if (name.startsWith(u"m.")) return {written, name.sliced(2)};
    const qsizetype point = name.lastIndexOf(u'.');
    const QString column = name.sliced(point + 1);
    // Too long for a column, so the name can be a variable alone; table and column stay empty.
    if (std::size_t(column.size()) > ColumnName::max_length) return {written, name};
    // "T.Kod" gives the variable "t.kod", the table "t" and the column "kod". Without a point the
    // index is -1, and left(-1) would return the whole name, hence the max().
    return {written, name, name.left(std::max<qsizetype>(point, 0)), ColumnName(column)};
}

class Parser {
public:
    Parser(const QString& source, std::span<const Function> extra)
        : source_(source), extra_(extra), tokens_(tokens_of(source)) {}

    // Callable on a temporary alone, because names_ is moved out. A valid expression followed by
    // more tokens, as in "a b", is an error.
    Tree tree() && {
        Node root = expression(disjunction);
        if (peek().kind != Token::Kind::end) throw error(peek(), QString("Лишнее «%1».").arg(peek().text));
        return {std::move(root), std::move(names_)};
    }

private:
    const Token& peek() const { return tokens_[next_]; }
    Error error(const Token& token, const QString& what) const { return error_at(source_, token.position, what); }

    // The end token is not a sign, so it is never taken and next_ cannot run past the last token.
    bool take(QStringView sign) {
        const bool found = peek().kind == Token::Kind::sign && peek().text == sign;
        next_ += found;
        return found;
    }

    void close_bracket() {
        if (!take(u")")) throw error(peek(), "Нет закрывающей скобки.");
    }

    void check_depth(int depth) const {
        if (depth > max_depth) throw error(peek(), "Слишком глубокая вложенность.");
    }

    // The operand must be complete, because its height is read here. Recursion depth does not
    // cover a long "a+b+c…", which a loop reads, yet its tree leans left and grows by one per
    // sign: 200 signs make height 201 and are refused.
    void attach(Node& parent, Node operand) const {
        operand.padded = !parent.function || !(parent.function->traits & Function::ignores_padding);
        parent.height = std::max(parent.height, operand.height + 1);
        check_depth(parent.height);
        parent.operands.push_back(std::move(operand));
    }

    // Operands joined by operators of this level or tighter.
    Node expression(int loosest) {
        // Counts nested brackets as well, which leave no node and so do not add to the height.
        check_depth(++depth_);
        Node left = operand();
        while (level_of(peek()) >= loosest) {
            const Token& sign = tokens_[next_++];
            left = opened_by(sign, std::move(left));
            // The right side is read one level tighter, which groups equal levels from the left:
            // 7-2-1 is (7-2)-1.
            attach(left, expression(level_of(sign) + 1));
        }
        --depth_;
        return left;
    }

    // The node of a binary operator, with its left operand. A chain of "and" or of "or" is one node, however long.
    Node opened_by(const Token& sign, Node left) const {
        const Level level = level_of(sign);
        const auto kind = level == disjunction   ? Node::Kind::any
                          : level == conjunction ? Node::Kind::all
                                                 : Node::Kind::call;
        // "a and b and c" returns the existing node, and the caller attaches c as its third
        // operand.
        if (kind != Node::Kind::call && left.kind == kind) return left;
        Node node{.kind = kind, .position = sign.position, .function = find_operator(sign.text, 2)};
        attach(node, std::move(left));
        return node;
    }

    Node operand() {
        // The reference stays valid while next_ advances, because tokens_ never changes after
        // construction.
        const Token& token = peek();
        if (take(u"(")) {
            Node inner = expression(disjunction);
            close_bracket();
            return inner;
        }
        // "not" takes in a whole comparison, so "not a=b" is "not (a=b)", but it stops before
        // "and". A sign takes a single operand: "-a*b" is "(-a)*b".
        if (take(u"not")) return prefixed(token, comparison);
        if (take(u"-") || take(u"+")) return prefixed(token, prefix);
        if (token.kind != Token::Kind::constant && token.kind != Token::Kind::name) {
            throw error(token, "Пропущено значение.");
        }
        ++next_;
        if (token.kind == Token::Kind::constant) return {.position = token.position, .constant = token.constant};
        if (take(u"(")) return call(token);
        // Each mention gets its own entry, repeated names included.
        names_.push_back(name_of(token.text));
        return {.kind = Node::Kind::name, .position = token.position, .name = names_.size() - 1};
    }

    Node prefixed(const Token& sign, Level reach) {
        Node node{.kind = Node::Kind::call, .position = sign.position, .function = find_operator(sign.text, 1)};
        attach(node, expression(reach));
        return node;
    }

    Node call(const Token& name) {
        const Function* function = find_function(name.text, extra_);
        if (!function) throw error(name, QString("Неизвестная функция %1.").arg(name.text));

        // IIF evaluates only the branch that it chooses: iif(plan=0, 0, fact/plan).
        const auto kind = function->name == u"IIF" ? Node::Kind::choice : Node::Kind::call;
        Node node{.kind = kind, .position = name.position, .function = function};
        // An empty list must be recognized first, since expression() would complain of a missing
        // value.
        if (!take(u")")) {
            do {
                attach(node, expression(disjunction));
            } while (take(u","));
            close_bracket();
        }
        try {
            function->check_count(node.operands.size());
        } catch (const Error& wrong) {
            // The count check knows no position, so its message is thrown again with the place of
            // the function name.
            throw error(name, wrong.message());
        }
        return node;
    }

    const QString& source_;
    std::span<const Function> extra_;
    const std::vector<Token> tokens_;
    std::size_t next_ = 0;
    int depth_ = 0;
    std::vector<Name> names_;
};

}  // namespace

Tree parse(const QString& source, std::span<const Function> extra) {
    return Parser(source, extra).tree();
}

}  // namespace zelmina::expr
