/*
 * Prepares the output tables of an exchange for one month and supplies the column helpers from
 * which the form blocks build their rows. A block takes a source table with base, narrows it to
 * the month's rows with month or month_alone, shapes and groups them, and hands the result to put,
 * directly or through group. The prepared tables are shared by all blocks and known by name
 * regardless of case, while a separate record of form and table name lets forms_without_rows tell
 * which forms came out empty.
 */
#include "exchange/krista/krista_blocks.h"

#include "base/error.h"
#include "expr/query_fragments.h"
#include "table/columns.h"

namespace zelmina::krista {

Preparation::Preparation(const KristaSources& sources, const KristaRequest& request)
    : request(request),
      run{.month = request.month,
          .accounts_from_directory = request.accounts_from_directory,
          .facial_account = request.facial_account.trimmed(),
          .grouping = grouping_of(request.grouping)},
      sources_(sources) {
    const auto directory = sources.table(u"org"_s);
    if (!directory) throw Error(u"Для выгрузки в Кристу нет справочника организаций org."_s);
    directory_ = *directory;
    // Unlike org, this table is optional: without it an empty one with the same two columns stands
    // in.
    kinds_ =
        sources.table(u"org_vbd"_s).value_or(Table{text_field(col::plat_mark, 30), text_field(ColumnName(u"vbd"), 5)});
}

std::optional<Table> Preparation::base_if_present(const QString& name) const {
    return sources_.table(name);
}

Table Preparation::base(const QString& name) const {
    if (auto table = sources_.table(name)) return std::move(*table);
    throw Error(QString("Форма %1 не выгружается в Кристу: в папке года нет таблицы %2.").arg(form, name));
}

namespace {

// A fragment is joined to the conditions before it with "and" (".and."): what follows the word is the condition.
QString without_leading_and(const QString& fragment) {
    const QString text = fragment.trimmed();
    for (const QString& word : {u".and."_s, u"and"_s}) {
        // ".and." ends itself, but a bare "and" counts only as a whole word: "and(c4>0)" becomes
        // "(c4>0)", while a name such as "and_1" stays intact.
        if (!text.startsWith(word, Qt::CaseInsensitive)) continue;
        const QString rest = text.mid(word.size());
        const bool whole_word =
            word.startsWith(u'.') || rest.isEmpty() || (!rest[0].isLetterOrNumber() && rest[0] != u'_');
        if (whole_word) return rest.trimmed();
    }
    return text;
}

Table meeting(const Table& rows, const QString& condition) {
    const QString text = joined_conditions({condition});
    if (text.isEmpty()) return rows;
    return select_rows(rows, {.condition = text});
}

}  // namespace

// The parentheses keep an "or" inside its own fragment: "a=1 or b=2" and "and c=3" give "(a=1 or
// b=2) and (c=3)". Blank fragments drop out, so the result may be empty.
QString joined_conditions(std::initializer_list<QString> fragments) {
    QStringList all;
    for (const QString& fragment : fragments) {
        const QString text = without_leading_and(fragment);
        if (!text.isEmpty()) all.push_back(u"("_s + text + u")"_s);
    }
    return all.join(u" and "_s);
}

Table Preparation::month(const Table& base, const Columns& amounts, const RowTest& keep,
                         const QString& condition) const {
    // The condition comes last because it is applied to rows already joined with the directory.
    return meeting(with_directory(month_rows(base, run.month, amounts, keep), directory_), condition);
}

// Here the condition sees the table's own columns only; every row then gets the facial account of
// the run instead of one from the directory.
Table Preparation::month_alone(const Table& base, const Columns& amounts, const RowTest& keep,
                               const QString& condition) const {
    Table rows = meeting(month_rows(base, run.month, amounts, keep), condition);
    rows.add_column(text_field(facial_account, 30));
    rows.fill(facial_account, run.facial_account);
    return rows;
}

// When grouping yields no table, nothing is put, so the form gets no entry in the record either.
std::optional<Table> Preparation::group(const Table& rows, const OutputTable& table) {
    std::optional<Table> result = grouped(rows, table, run);
    if (result) put(*result);
    return result;
}

void Preparation::put(Table table) {
    // The name must be recorded before the table is moved from below. A table of the same name is
    // replaced in its place, not added to.
    made_.emplace_back(form, table.name());
    const auto same = std::ranges::find_if(
        tables_, [&](const Table& kept) { return kept.name().compare(table.name(), Qt::CaseInsensitive) == 0; });
    if (same != tables_.end())
        *same = std::move(table);
    else
        tables_.push_back(std::move(table));
}

// A form is listed once, and only if none of the tables put under it now has rows. A form that put
// nothing is not listed. Replaced tables are judged by their latest content.
std::vector<QString> Preparation::forms_without_rows() const {
    std::vector<QString> forms;
    for (const auto& [form, name] : made_) {
        if (std::ranges::find(forms, form) != forms.end()) continue;
        const bool any_rows = std::ranges::any_of(made_, [&, &form = form](const auto& made) {
            if (made.first != form) return false;
            const auto table = std::ranges::find_if(
                tables_, [&](const Table& kept) { return kept.name().compare(made.second, Qt::CaseInsensitive) == 0; });
            return table != tables_.end() && !table->empty();
        });
        if (!any_rows) forms.push_back(form);
    }
    return forms;
}

// A later put of the same name overwrites the table behind this reference.
Table& Preparation::kept(const QString& name) {
    const auto same = std::ranges::find_if(
        tables_, [&](const Table& table) { return table.name().compare(name, Qt::CaseInsensitive) == 0; });
    if (same == tables_.end()) throw Error(u"Нет подготовленной таблицы "_s + name);
    return *same;
}

Field code_number(const ColumnName& name) {
    return number_field(name, 20);
}

Field small_number(const ColumnName& name, int width) {
    return number_field(name, width);
}

// The fraction is cut off, not rounded: "12.7" gives 12.
Value number_in(QStringView text) {
    return number_of(text).truncated();
}

QString line_text(int line) {
    // One zero at most is added: 20 gives "020", 120 stays "120".
    return line < 100 ? u"0"_s + QString::number(line) : QString::number(line);
}

// Without an account column, the account is the last nine characters of the trimmed code.
QString account_of(ConstRow row) {
    return row.has(col::chet) ? row[col::chet].trimmed() : row[col::kod].trimmed().right(9);
}

QString text_in(ConstRow row, const ColumnName& column) {
    if (!row.has(column)) return {};
    const Value& cell = row.value(column);
    if (cell.kind() == Value::Kind::number) return cell.as<Decimal>().to_string();
    return cell.as<QString>();
}

Shaped number_of_text(const ColumnName& name, const ColumnName& source) {
    // The source name is captured by value because the lambda is called after this function has
    // returned.
    return computed(code_number(name), [source](ConstRow row) { return number_in(text_in(row, source)); });
}

Shaped amount_of_text(const ColumnName& name, const ColumnName& source) {
    // Unlike number_of_text, this keeps the fraction.
    return computed(amount_field(name), [source](ConstRow row) { return Value(number_of(text_in(row, source))); });
}

Shaped fixed(const Field& field, Value value) {
    return computed(field, [value](ConstRow) { return value; });
}

AmountColumn amount(int number) {
    // Numbers past the end of the ready-made columns get a name built on the spot, in the form
    // "c77".
    return number < int(col::c.size()) ? col::c[number] : AmountColumn(QString("c%1").arg(number));
}

// Both ends are included: amounts(3, 5) gives three columns, and a first above last gives none.
Columns amounts(int first, int last) {
    Columns columns;
    for (int n = first; n <= last; ++n) columns.push_back(amount(n));
    return columns;
}

std::vector<Shaped> kept_amounts(int first, int last) {
    std::vector<Shaped> columns;
    for (int n = first; n <= last; ++n) columns.push_back(keep(amount(n)));
    return columns;
}

std::vector<Shaped> operator+(std::vector<Shaped> left, const std::vector<Shaped>& right) {
    left.insert(left.end(), right.begin(), right.end());
    return left;
}

bool not_computed(ConstRow row) {
    return !row[col::calc_mark];
}

Columns debt_amounts() {
    // The debts block adds its columns in this order, with 55 and 77 standing among the others out
    // of numeric sequence.
    return {amount(2), amount(3), amount(4),  amount(55), amount(5),  amount(6),  amount(77), amount(7),
            amount(8), amount(9), amount(10), amount(11), amount(12), amount(13), amount(14)};
}

}  // namespace zelmina::krista
