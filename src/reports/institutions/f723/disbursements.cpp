// Аналитическая информация по выбытиям (0503723): the institution's cash paid out, less what came back, by KOSGU,
// expense kind and section, with their sum "Расходы всего". It is calculated from the postings on the cash accounts
// of the cash flow report's scheme, or taken from the saved cash flow report, whose disbursements by KOSGU it must
// then add up to.

#include "app/lookups.h"
#include "app/row_terms.h"
#include "app/turnover_files.h"
#include "calc/columns.h"
#include "calc/postings/postings.h"
#include "calc/postings/scheme_rules.h"
#include "expr/expression.h"
#include "reports/engine/creport.h"
#include "reports/engine/registry.h"
#include "reports/institutions/f723/cash_postings.h"
#include "storage/paths.h"
#include "table/amounts.h"
#include "table/lookup.h"

namespace zelmina {
namespace {

using namespace post;
using col::c;

constexpr int detail_line = 900;
constexpr AmountColumn kont7{u"kont7"};  // what the saved cash flow report holds for the row's KOSGU
constexpr TextColumn analytic{u"c6"};    // код аналитики: a text, unlike the other c-columns
constexpr ErrorDigit wrong_kind{1}, wrong_section{2}, disagrees{7};
const Columns codes{col::eco_st, col::vid, col::rasd};

// The pairs of a list are parts of a whole expense code, which has no administrator and no target article here.
Table as_code_parts(Table rows) {
    for (const auto& [part, zeros] : {std::pair{col::ved, u"000"_s}, std::pair{col::cst, u"0000000000"_s}}) {
        if (!rows.has(part)) rows.add_column(text_field(part, int(zeros.size())));
        rows.fill(part, zeros);
    }
    return rows;
}

bool uncoded(ConstRow row) {
    return is_detail(row) && std::ranges::any_of(codes, [&](const ColumnName& column) {
               return row.value(column).to_string().trimmed().isEmpty();
           });
}

class b_7232 : public creport {
public:
    using creport::creport;

private:
    FormDescription describe() const override;
    Calculation from_postings() override;
    Table itog_click(Table rows, const Totals& totals) override;
    void new_templ() override;
    void newstr(std::optional<std::size_t> current, const Columns& copied) override;
    // The codes are chosen in the column the user is in: an empty form takes its first row instead, a total row and
    // no column are refused.
    void open_voc(const std::optional<CodeCell>& cell) override { pick_in_chosen_column(cell); }
    Table import_rows(Table rows, const ImportOptions& options) override;

    // The saved cash flow report's disbursements of section 2 on its cash lines, by KOSGU.
    Table cash_flow_lines() const;
    // A row for each of those disbursements, the kind and section left to the user; none, once the user has been
    // told, when the report has none.
    std::optional<Table> from_cash_flow_report();
    // The rows, those that pass `which` where given, with the names of their KOSGU.
    Table named(Table rows, const RowTest& which = {}) const;

    // Until September 2018 the other expenses were reported under KOSGU 290 as a whole.
    bool before_new_kosgu() const { return context().year() <= 2018 && month() < 9; }
    // The KOSGU of the line of the cash flow report's scheme that lists its sub-codes, such as "290".
    QString group_kosgu() const;
    bool in_group(const QString& kosgu) const;
    // The pairs of expense kind and section of the classification that the row's KOSGU admits.
    PickOffer kinds_offered(ConstRow current, bool replaces) const;
    CodePicker picker(std::function<PickOffer(ConstRow current, bool replaces)> offer) const;
};

const ReportClass<b_7232> registered("b_7232");

FormDescription b_7232::describe() const {
    return {
        .columns =
            {
                // A KOSGU's name, such as that of 520, can be longer than the room that the codes leave it.
                key_column(col::k_name, u"1.Наименование показателя", 254).wrapped(),
                key_column(col::str_num, u"2.Код строки", 50),
                key_column(col::eco_st, u"3.Код по КОСГУ", 50)
                    .picker(picker([this](ConstRow current, bool replaces) {
                        if (current[col::rasd].trimmed().isEmpty()) return kinds_offered(current, replaces);
                        const Table classification = read_if_present(folder(), u"eco_cl");
                        const auto codes_of = [&](bool narrowed) {
                            return classification.filter([&](ConstRow code) {
                                const QString kosgu = code[col::eco_st].trimmed();
                                if (before_new_kosgu() && kosgu.startsWith(u"29")) return false;
                                return is_detail(code) && (!narrowed || kosgu.left(2) == group_kosgu().left(2));
                            });
                        };
                        // The group's codes, or all of them where the classification has none of the group.
                        Table codes = codes_of(!before_new_kosgu() && in_group(current[col::eco_st].trimmed()));
                        if (codes.empty()) codes = codes_of(false);
                        if (before_new_kosgu()) {
                            codes.append({{col::eco_st, u"290"_s}, {TextColumn(u"eco_name"), u"Прочие расходы"_s}});
                        }
                        return PickOffer{
                            .request = {.form_voc = "FVoc_Eco",
                                        .rows = codes.distinct({col::eco_st}),
                                        .shown = {col::eco_st, TextColumn(u"eco_name")}},
                            .take = [](Row row, ConstRow chosen) { row[col::eco_st] = chosen[col::eco_st].trimmed(); }};
                    }))
                    .red_if(wrong_kind),
                key_column(col::vid, u"4.Код вида расходов", 50)
                    .picker(
                        picker([this](ConstRow current, bool replaces) { return kinds_offered(current, replaces); }))
                    .red_if([](ConstRow row) { return wrong_kind(row) || wrong_section(row); }),
                key_column(col::rasd, u"5.Раздел, подраздел расходов", 50)
                    .picker(picker([this](ConstRow current, bool replaces) {
                        if (current[col::rasd].trimmed() != u"0000") return kinds_offered(current, replaces);
                        return PickOffer{
                            .request =
                                {.form_voc = "FVoc_Rasd",
                                 .rows = as_code_parts(
                                     read_if_present(folder(), u"rasdel").filter(is_detail).distinct({col::rasd})),
                                 .shown = {col::ved, col::rasd, col::cst, TextColumn(u"r_name")}},
                            .take = [](Row row, ConstRow chosen) { row[col::rasd] = chosen[col::rasd].trimmed(); }};
                    }))
                    .red_if(wrong_section),
                plain_column(analytic, u"6.Код аналитики", 50),
                amount_column(c[7], u"7.Сумма").red_if(disagrees),
            },
        .working_fields = {amount_field(kont7)},
        .uni_key = {col::str_num, col::eco_st, col::vid, col::rasd, analytic},
        .candkey = {col::org_id, col::str_num, col::eco_st, col::vid, col::rasd, analytic},
        .vkl_maska = {col::eco_st, col::vid, col::rasd, analytic},
        .members = {.consolidator = Consolidator::either_code,
                    .rule = {.once_per_institution = true},
                    .sum_by = {col::str_num, col::eco_st, col::vid, col::rasd, analytic},
                    .summed = {c[7]}},
        .saving = {.del_save_kont = [](ConstRow row) { return uncoded(row) && row[c[7]].is_zero(); },
                   .kont_save = [](ConstRow row) { return uncoded(row) && !row[c[7]].is_zero(); },
                   .refusal = {"Не заполнены графы 3 или 4 или 5", "Запись не может быть осуществлена"},
                   .soer = "(Нет кода)"},
        .prints = {{.templ_name = "f_7234",
                    .title = "Аналитическая информация по выбытиям",
                    .okud = "0503723",
                    .header = PrintTemplate::Header::institution}},
    };
}

Table b_7232::cash_flow_lines() const {
    const Table scheme = read_if_present(folder(), u"templ723");
    const Lookup cash_lines(
        scheme.filter([](ConstRow line) { return line[col::rasdel] == 2 && !line[col::chet].trimmed().isEmpty(); }),
        {col::str_num});
    return folder().read(u"k_723", {.organisations = {{org_id()}}, .month = month()}).filter([&](ConstRow row) {
        return row[col::rasdel] == 2 && !row[col::str_kod].trimmed().isEmpty() && is_detail(row) &&
               row[col::str_num] < 330 && cash_lines.contains({row[col::str_num]});
    });
}

QString b_7232::group_kosgu() const {
    const Table scheme = read_if_present(folder(), u"templ723");
    if (!scheme.has(TextColumn(u"kosgu"))) return {};
    return scheme
        .first(col::str_kod,
               [](ConstRow line) {
                   return !line[TextColumn(u"kosgu")].trimmed().isEmpty() && !line[col::znak].trimmed().isEmpty();
               })
        .value_or(QString())
        .trimmed();
}

bool b_7232::in_group(const QString& kosgu) const {
    const QString group = group_kosgu();
    return !group.isEmpty() && kosgu == group;
}

PickOffer b_7232::kinds_offered(ConstRow current, bool) const {
    const QString kosgu = current[col::eco_st].trimmed();
    const bool by_group = in_group(kosgu);
    QSet<QString> kinds;
    for (ConstRow pair : read_if_present(folder(), u"pril5").filter(is_detail)) {
        const QString listed = pair[col::eco_st].trimmed();
        if (pair[col::vid].trimmed().isEmpty() || pair[TextColumn(u"vid710")].trimmed().isEmpty()) continue;
        if (by_group ? listed.left(2) == kosgu.left(2) : listed == kosgu)
            kinds << pair[TextColumn(u"vid710")].trimmed();
    }
    const Table codes = read_if_present(folder(), u"ras_cl").filter(is_detail);
    Table offered = codes.filter([&](ConstRow code) { return kinds.contains(code[col::vid].trimmed()); });
    // A KOSGU that admits no kind of the classification is offered them all.
    if (offered.empty()) offered = codes;
    return {.request = {.form_voc = "FVoc_Ras_cl",
                        .rows = as_code_parts(offered.distinct({col::vid, col::rasd})),
                        .shown = {col::ved, col::rasd, col::cst, col::vid}},
            .take = [](Row row, ConstRow chosen) {
                row[col::vid] = chosen[col::vid].trimmed();
                row[col::rasd] = chosen[col::rasd].trimmed();
            }};
}

// The pickers act on a row of codes, never on the total.
CodePicker b_7232::picker(std::function<PickOffer(ConstRow current, bool replaces)> offer) const {
    return {.offer = [offer](std::optional<ConstRow> current, bool replaces) -> std::optional<PickOffer> {
                if (!current) return std::nullopt;
                if (is_total(*current))
                    return PickOffer{.refusal = Message{"Выберите неитоговую строку", "Прерывание"}};
                return offer(*current, replaces);
            },
            .inherited = {col::str_num, col::org_id, col::month_n}};
}

Table b_7232::named(Table rows, const RowTest& which) const {
    const Lookup names(read_if_present(folder(), u"eco_cl"), trimmed(col::eco_st));
    for (Row row : rows) {
        if (which && !which(row)) continue;
        if (const auto found = names.find({row[col::eco_st].trimmed()})) row[col::k_name] = (*found)[col::eco_name];
    }
    return rows;
}

std::optional<Table> b_7232::from_cash_flow_report() {
    const Table saved = cash_flow_lines().filter([](ConstRow row) { return !row[c[4]].is_zero(); });
    if (saved.empty()) {
        tell({"Нет данных в отчете 0503723.1", "Возврат"});
        return std::nullopt;
    }
    Table taken = rows().structure();
    for (ConstRow line : saved) {
        taken.append({{col::str_num, detail_line}, {col::eco_st, line[col::str_kod].trimmed()}, {c[7], line[c[4]]}});
    }
    return own_form(named(taken));
}

void b_7232::new_templ() {
    if (const std::optional<Table> taken = from_cash_flow_report()) {
        set_rows(*taken);
        run_totals();
    }
}

// A new row is a detail of the current one's KOSGU, with what the user asked to carry; none beside the total row.
void b_7232::newstr(std::optional<std::size_t> current, const Columns& copied) {
    Table all = rows();
    if (current && is_total(all[*current])) return;
    const Row added = all.append({{col::str_num, detail_line}, {col::org_id, org_id()}, {col::month_n, month()}});
    if (current) added.assign(all[*current], Columns{col::eco_st, col::k_name} + copied);
    set_rows(all);
    focus(all.size() - 1);
}

// The accounting programs write the form's one line as 0 and mark the rows that are no KOSGU with "х"; Keysystems
// leaves the names to the KOSGU.
Table b_7232::import_rows(Table rows, const ImportOptions& options) {
    switch (options.source) {
        case ImportSource::parus:
        case ImportSource::one_c:
        case ImportSource::one_c_8:
        case ImportSource::one_c_other:
            rows.update([](ConstRow row) { return row.get(col::str_num).value_or(0) == 0; },
                        [](Row row) { row[col::str_num] = detail_line; });
            rows.erase_if([](ConstRow row) { return row[col::eco_st].trimmed() == u"х"; });
            return rows;
        case ImportSource::keysystems:
            return named(rows, [](ConstRow row) { return is_detail(row) && row[col::str_num] == detail_line; });
        default: return rows;
    }
}

// The cash accounts are those of the first line of disbursements of the cash flow report's scheme, and so is the
// condition on the postings.
Calculation b_7232::from_postings() {
    const QString inn = organisation().inn.trimmed();
    const QString file = turnover_file(context().workplace.dfoxusf, inn);
    // Without postings the report is made as a new one is; the user has heard why when there is nothing to make.
    if (!file_exists(file)) {
        std::optional<Table> taken = from_cash_flow_report();
        return taken ? Calculation::of(std::move(*taken)) : Calculation{.told = true};
    }
    if (!f723::marks_returns(file)) {
        tell(f723::old_turnover_file());
        return Calculation::failure();
    }
    const Postings postings = f723::cash_postings(file, month(), inn);
    if (postings.empty()) return {};
    const Table scheme = read_if_present(folder(), u"templ723");
    const auto first =
        scheme.find([](ConstRow line) { return line[col::rasdel] == 2 && !line[col::chet].trimmed().isEmpty(); });
    if (!first) return {};
    const QString accounts = (*first)[col::chet];
    const QString condition = (*first)[scheme_col::usl].trimmed();
    const std::optional<Expression> test = condition.isEmpty() ? std::nullopt : std::optional(Expression(condition));
    const Names names = context().names();

    const Lookup kosgu(read_if_present(folder(), u"eco_cl"), trimmed(col::eco_st));
    Table found = rows().structure();
    for (ConstRow posting : postings.rows()) {
        if (test && !test->holds(posting, names)) continue;
        for (const PostingSide& cash : both_sides) {
            const PostingSide& other = cash.opposite();
            if (!accounts.contains(slice(posting[cash.account], 2, 5)) ||
                slice(posting[other.account], 2, 5) == u"40130") {
                continue;
            }
            const QString code = posting[other.kosgu].trimmed();
            const auto known = kosgu.find({code});
            if (!known || (*known)[col::calc_mark]) continue;
            found.append({{col::str_num, detail_line},
                          {col::eco_st, code},
                          {col::vid, posting[other.kind].trimmed()},
                          {col::rasd, posting[other.section].trimmed()},
                          {c[7], cash.is_debit() ? -posting[gsum] : posting[gsum]}});
        }
    }
    Calculation calculation =
        Calculation::of(own_form(named(found.sum_by({col::str_num, col::eco_st, col::vid, col::rasd}, {c[7]}))));
    calculation.on_save = copies_on_save({file}, context().folder());
    return calculation;
}

Table b_7232::itog_click(Table rows, const Totals& totals) {
    Table details = rows.filter(is_detail);
    if (totals.entry() && before_new_kosgu()) {
        for (Row row : details) {
            if (row[col::eco_st].trimmed().startsWith(u"29")) row[col::eco_st] = u"290"_s;
        }
        details = details.sum_by({col::month_n, col::org_id, col::str_num, col::eco_st, col::rasd, col::vid}, {c[7]});
    }
    if (totals.entry()) details = named(details);
    Table lines = rows.structure();
    if (!details.empty()) {
        for (const int owner : details.distinct({col::org_id}).values(col::org_id)) {
            lines.append({{col::org_id, owner},
                          {col::str_num, detail_line},
                          {col::k_name, u"Расходы всего"_s},
                          {col::calc_mark, true},
                          {c[7], details.sum(c[7], equals(col::org_id, owner))}});
        }
        lines.append(details);
    }
    for (Row line : lines) {
        line[analytic] = QString();
        line[col::maska] = u"999xx"_s;
        line[kont7] = 0;
        line[col::id] = 0;
    }
    // A line of the cash flow report controls the KOSGU of its code and those of its list: a new report's rows carry
    // the line's own code, the calculated rows the codes of the list.
    const Table saved = totals.entry() ? cash_flow_lines() : Table();
    const Lookup scheme_lines(read_if_present(folder(), u"templ723"), {col::str_num});
    const auto line_of = [&](ConstRow row) -> std::optional<ConstRow> {
        const QString code = row[col::eco_st].trimmed();
        if (code.isEmpty()) return std::nullopt;
        return saved.find([&](ConstRow line) {
            const auto scheme_line = scheme_lines.find({line[col::str_num]});
            const QString listed = scheme_line && (*scheme_line).has(TextColumn(u"kosgu"))
                                       ? (*scheme_line)[TextColumn(u"kosgu")].trimmed()
                                       : QString();
            return line[col::str_kod].trimmed() == code || (!listed.isEmpty() && f723::lists_kosgu(listed, code));
        });
    };
    // The rows are held against their controlling line together; a KOSGU that the cash flow report lacks is held
    // against nothing, each on its own, so that amounts of two such codes cannot cancel out.
    std::map<QString, Decimal> group_sums;
    std::vector<QString> group_of(lines.size());
    if (totals.entry()) {
        for (Row line : lines) {
            QString& group = group_of[line.index()];
            if (is_total(line)) {
                line[kont7] = saved.sum(c[4]);
                group = u"total"_s;
            } else if (const auto found = line_of(line)) {
                line[kont7] = (*found)[c[4]];
                group = u"line "_s + QString::number(int((*found)[col::str_num]));
            } else {
                group = u"code "_s + line[col::eco_st].trimmed();
            }
            group_sums[group] += line[c[7]];
        }
        lines.fill(col::org_id, org_id());
        lines.fill(col::month_n, month());
    }

    const auto pairs = [&](QStringView table, const TextColumn& first, const TextColumn& second) {
        QSet<QString> admitted;
        for (ConstRow row : read_if_present(folder(), table).filter(is_detail)) {
            if (!row[col::vid].trimmed().isEmpty()) admitted << row[first].trimmed() + u'|' + row[second].trimmed();
        }
        return admitted;
    };
    const QSet<QString> kinds = pairs(u"pril5", TextColumn(u"vid710"), col::eco_st);
    const QSet<QString> sections = pairs(u"pril6", col::vid, col::rasd);
    const auto pair_of = [](ConstRow row, const TextColumn& second) {
        return row[col::vid].trimmed() + u'|' + row[second].trimmed();
    };
    // The pairs of the other expenses under 290 are not those of the classification before September 2018.
    const bool old_kosgu = before_new_kosgu();
    mark_rows(lines, wrong_kind, [&](ConstRow row) {
        return is_detail(row) && !(old_kosgu && row[col::eco_st].trimmed().startsWith(u"29")) &&
               !kinds.contains(pair_of(row, col::eco_st));
    });
    // A section that the table does not name admits every expense kind; a blank one admits none.
    QSet<QString> named_sections;
    for (const QString& pair : sections) named_sections << pair.section(u'|', 1);
    mark_rows(lines, wrong_section, [&](ConstRow row) {
        const QString section = row[col::rasd].trimmed();
        return is_detail(row) && (section.isEmpty() || named_sections.contains(section)) &&
               !sections.contains(pair_of(row, col::rasd));
    });
    if (totals.entry()) {
        // The KOSGU of a line of the cash flow report add up to it, and the total row to all of them.
        mark_rows(lines, disagrees, [&](ConstRow row) { return group_sums[group_of[row.index()]] != row[kont7]; });
    }
    // The user is taken to the first row that a check has marked, or else to the top.
    if (!lines.empty()) {
        const auto wrong = lines.find([](ConstRow row) { return row[col::id] != 0; });
        focus(wrong ? wrong->index() : 0);
    }
    return lines;
}

}  // namespace
}  // namespace zelmina
