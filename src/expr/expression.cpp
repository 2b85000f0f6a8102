/*
 * Evaluates parsed expressions against a table row and a set of names. An Expression parses its
 * text once, on construction, and its copies share the constant result; evaluate() and holds()
 * each build a short-lived Evaluation that walks the tree recursively. A name is looked up among
 * the row's columns first, then in Names. Errors are rethrown with the position of the node whose
 * own work failed.
 */
#include "expr/expression.h"

#include <QVarLengthArray>

#include "expr/library.h"
#include "expr/syntax.h"

namespace zelmina {
namespace {

using expr::Name;
using expr::Node;

bool same_name(QStringView left, QStringView right) {
    return left.size() == right.size() && left.compare(right, Qt::CaseInsensitive) == 0;
}

// A table read from a file may be named by its path.
QStringView alias_of(const Table& table) {
    const QStringView path = table.name();
    // Without a slash lastIndexOf() gives -1, so the slice starts at 0 and keeps the whole name;
    // "data/org.dbf" becomes "org".
    const QStringView file = path.sliced(path.lastIndexOf(u'/') + 1);
    return file.endsWith(u".dbf", Qt::CaseInsensitive) ? file.chopped(4) : file;
}

// Holds references and a row pointer only, so it must not outlive what it was built from. A null
// row means that there are no columns to look in.
class Evaluation {
public:
    Evaluation(const QString& source, const expr::Tree& tree, const ConstRow* row, const Names& names)
        : source_(source), tree_(tree), row_(row), names_(names) {}

    Value value(const Node& node) const {
        switch (node.kind) {
            case Node::Kind::constant: return node.constant;
            case Node::Kind::name: return named(node);
            case Node::Kind::call: return call(node);
            case Node::Kind::all: return chain(node, false);
            case Node::Kind::any: return chain(node, true);
            // Only the chosen operand is evaluated, so an error in the other one never surfaces. A
            // null condition takes operand 2, as a false one does.
            case Node::Kind::choice: return value(node.operands[truth(node.operands[0]) == true ? 1 : 2]);
        }
        return {};
    }

    std::optional<bool> truth(const Node& node) const {
        // Evaluated outside at() on purpose: an operand's error already carries its own position,
        // and catching it here would mark it again with this node's.
        const Value result = value(node);
        return at(node, [&] { return expr::truth_of(result); });
    }

private:
    // Does the node's own work, and says where it failed.
    template <class Work>
    std::invoke_result_t<Work> at(const Node& node, const Work& work) const {
        try {
            return work();
        } catch (const Error& error) {
            throw expr::error_at(source_, node.position, error.message());
        }
    }

    std::optional<std::size_t> find_column(const Name& name) const {
        if (!row_ || name.column.empty()) return std::nullopt;
        if (!name.table.isEmpty() && !same_name(name.table, alias_of(row_->table()))) return std::nullopt;
        return row_->table().find_column(name.column);
    }

    Value named(const Node& node) const {
        const Name& name = tree_.names[node.name];
        if (const auto position = find_column(name)) {
            const Field& field = row_->table().fields()[*position];
            const Value& cell = row_->value(*position);
            // Restores the blanks up to the column's width where the node asks for them: "ab" in a
            // column of width 5 becomes "ab" and three blanks. A cell that holds no text is
            // returned unchanged.
            const QString* text = node.padded && field.type == FieldType::text ? cell.get_if<QString>() : nullptr;
            return text && text->size() < field.width ? Value(text->leftJustified(field.width)) : cell;
        }
        if (const Value* given = names_.find(name.variable)) return *given;
        throw expr::error_at(source_, node.position, QString("Неизвестное имя %1.").arg(name.written));
    }

    Value call(const Node& node) const {
        QVarLengthArray<Value, 4> arguments;
        for (const Node& operand : node.operands) arguments.push_back(value(operand));
        return at(node, [&] { return node.function->call({arguments.begin(), arguments.end()}, names_.clock); });
    }

    // "and" is decided by the first false operand and "or" by the first true one; failing that, null spreads.
    Value chain(const Node& node, bool deciding) const {
        bool met_null = false;
        for (const Node& operand : node.operands) {
            const std::optional<bool> flag = truth(operand);
            // An empty optional equals neither true nor false, so a null never decides but is only
            // remembered. "null and false" is therefore false, while "null and true" is null.
            if (flag == deciding) return deciding;
            met_null |= !flag.has_value();
        }
        return met_null ? Value() : Value(!deciding);
    }

    const QString& source_;
    const expr::Tree& tree_;
    const ConstRow* row_;
    const Names& names_;
};

}  // namespace

Names::Names(std::initializer_list<std::pair<QString, Value>> values) {
    for (const auto& [name, value] : values) set(name, value);
}

void Names::set(const QString& name, Value value) {
    // The old entry is removed and the new one appended, so setting a, b and then a again leaves
    // the order b, a, which key() reflects. Names that differ only in case replace each other.
    std::erase_if(values_, [&](const auto& held) { return same_name(held.first, name); });
    values_.emplace_back(name, std::move(value));
}

const Value* Names::find(const QString& name) const {
    const auto found = std::ranges::find_if(values_, [&](const auto& held) { return same_name(held.first, name); });
    return found == values_.end() ? nullptr : &found->second;
}

Key Names::key() const {
    Key key;
    for (const auto& [name, value] : values_) {
        key.emplace_back(name);
        key.push_back(value);
    }
    return key;
}

// The order of the members matters: the initializer of tree reads source and extra, so both must
// be declared before it. The tree's nodes point to functions, which is why the copies in extra are
// kept alongside it.
struct Expression::Parsed {
    QString source;
    std::vector<Function> extra;
    expr::Tree tree = expr::parse(source, extra);
};

Expression::Expression(const QString& source) : Expression(source, {}) {}

Expression::Expression(const QString& source, std::span<const Function> extra)
    : parsed_(new Parsed{source, {extra.begin(), extra.end()}}) {}

const QString& Expression::source() const {
    return parsed_->source;
}

Columns Expression::columns() const {
    Columns columns;
    for (const Name& name : parsed_->tree.names) {
        if (!name.column.empty() && !contains(columns, name.column)) columns.push_back(name.column);
    }
    return columns;
}

Value Expression::evaluate(ConstRow row, const Names& names) const {
    return Evaluation(source(), parsed_->tree, &row, names).value(parsed_->tree.root);
}

// With no row every name must come from Names, even one that could be a column.
Value Expression::evaluate(const Names& names) const {
    return Evaluation(source(), parsed_->tree, nullptr, names).value(parsed_->tree.root);
}

bool Expression::holds(ConstRow row, const Names& names) const {
    return Evaluation(source(), parsed_->tree, &row, names).truth(parsed_->tree.root) == true;
}

}  // namespace zelmina
