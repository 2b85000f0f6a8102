// 0503171, the financial investments of a budget recipient: a row for each investment, known by its account, its
// budget code (an expense code in section 2, a source code in section 3), its kind and its issuer, with a total for
// each group of accounts and a grand total. Calculated from the postings and completed by hand; the consolidating
// organisation adds up those of its list that have its kind of support.

#include <algorithm>

#include "app/organisations.h"
#include "app/row_terms.h"
#include "base/text.h"
#include "calc/budget_codes.h"
#include "calc/columns.h"
#include "calc/other_reports.h"
#include "calc/scheme_options.h"
#include "calc/zapot.h"
#include "reports/budget/f171/f171.h"
#include "reports/engine/krista_codes.h"
#include "reports/engine/registry.h"
#include "table/amounts.h"
#include "table/lookup.h"

namespace zelmina {
namespace {

using col::c;

constexpr AmountColumn invested = c[2];
constexpr TextColumn kind_name{u"c3"}, kind_code{u"c4"}, issuer_code{u"c5"}, issuer_name{u"c6"};
constexpr TextColumn filtt1{u"filtt1"};          // the endings of source codes that the code picker offers
constexpr FlagColumn show_flag4{u"show_flag4"};  // of `pbchet`: consolidated by account and kind alone

constexpr int expenses = 2, sources = 3, account_total = 8, grand_total = 9;
constexpr int grand_total_line = 888888888;
constexpr int longest_kept = 14;
constexpr int code_length = 20;  // a budget code with its administrator

const Columns investment_key{col::rasdel, col::chet, col::kod, kind_code, issuer_code};
const QString group_caption = "Итого по коду счета: ";

constexpr ErrorDigit lacks_issuer{1}, lacks_code{2};

bool has_budget_code(ConstRow row) {
    return !row[col::kod].trimmed().isEmpty();
}
bool counts(ConstRow row) {
    return is_detail(row) && row[invested] != 0;
}
QString three_digits(ConstRow row) {
    return slice(row[col::chet], 2, 3);
}

}  // namespace

namespace {

const ReportClass<f_171> registered("f_171");

}  // namespace

bool f_171::is_consolidating() const {
    return consolidates(context(), organisation(), Consolidator::either);
}

int f_171::kept(int section) const {
    const CodeLengths lengths(scheme(), col::rasdel);
    return std::min(lengths.of(section == sources ? sources : expenses), longest_kept);
}

// "000" where codes keep no administrator, the chief administrator's code where it stands in their place, and
// empty where each code keeps its own.
QString f_171::administrator() const {
    const Table& lines = scheme();
    return common_administrator(lines.first(scheme_col::voc_adm).value_or(false),
                                lines.first(scheme_col::voc_adm1).value_or(false), context().kppp());
}

// The chief administrator's code where the scheme puts it in place of every administrator.
QString f_171::with_own_administrator(const QString& code) const {
    const QString kppp = context().kppp();
    const bool takes_kppp = option(scheme_col::voc_adm) && option(scheme_col::voc_adm1) && !kppp.isEmpty();
    return takes_kppp ? with_administrator(code, kppp) : code;
}

RowTest f_171::incomplete() const {
    const bool needs_issuer = !is_consolidating();
    return [needs_issuer](ConstRow row) {
        return counts(row) &&
               (row[kind_code].trimmed().isEmpty() || row[col::kod].trimmed().size() < 20 ||
                row[col::chet].trimmed().size() < 9 || (needs_issuer && row[issuer_code].trimmed().isEmpty()));
    };
}

FormDescription f_171::describe() const {
    QString refusal = "Не заполнен код счета / код БК или\nне заполнен код финансового вложения или\n";
    if (!is_consolidating()) refusal += "не заполнен код по ОКПО";
    return {
        .columns =
            {
                key_column(col::rasdel, u"Раздел", 33),
                key_column(col::chet, u"1.Код счета бюджетного учета", 90).picker(account_picker()).red_if(lacks_code),
                key_column(col::kod, u"1.Код БК", 130).picker(code_picker()).red_if(lacks_code),
                amount_column(invested, u"2.Сумма,руб.").red_if([](ConstRow row) {
                    return row[col::kod].trimmed().endsWith(u"120451000") && row[invested] != 0;
                }),
                // The names of the kind and of the issuer take the room that the codes leave.
                key_column(kind_name, u"3.Вид финансового вложения", 200).picker(kind_picker()).wrapped(),
                key_column(kind_code, u"4.Код финансового вложения", 100)
                    .picker(kind_picker())
                    .red_if([](ConstRow row) { return counts(row) && row[kind_code].trimmed().isEmpty(); }),
                key_column(issuer_code, u"5.Код по ИНН/ОКСМ", 100).frozen(false).editable().red_if(lacks_issuer),
                key_column(issuer_name, u"6.Наименование эмитента", 140).frozen(false).editable().wrapped(),
            },
        .uni_key = {col::str_num, col::rasdel, col::chet, col::kod, kind_code, issuer_code},
        .candkey = {col::org_id, col::str_num, col::rasdel, col::chet, col::kod, kind_code, issuer_code},
        .dynamic999 = false,
        .members = {.consolidator = Consolidator::either,
                    .rule = {.left_out = MemberRule::LeftOut::nobody, .same_kind = true, .listed_only = true},
                    .rows = [](ConstRow row) { return counts(row) && has_budget_code(row); }},
        .saving = {.kont_save = incomplete(),
                   .refusal = {refusal, "Прерывание"},
                   .soer = "(ош.Граф)",
                   .checks_totals = true,
                   .saves_in_batch = true},
        .prints = {{.templ_name = "f_171",
                    .title = "СВЕДЕНИЯ О ФИНАНСОВЫХ ВЛОЖЕНИЯХ ПОЛУЧАТЕЛЯ БЮДЖЕТНЫХ СРЕДСТВ, АДМИНИСТРАТОРА ИСТОЧНИКОВ "
                             "ФИНАНСИРОВАНИЯ ДЕФИЦИТА БЮДЖЕТА",
                    .sheets = {{.columns = {print_code(col::chet, u"Код счета бюджетного учета"),
                                            print_code(col::kod, u"Код по БК", 24), print_amount(invested, u"Сумма"),
                                            print_name(kind_name, u"Финансовое вложение|вид"),
                                            print_code(kind_code, u"Финансовое вложение|код"),
                                            print_code(issuer_code, u"Эмитент|код по ИНН/ОКСМ"),
                                            print_name(issuer_name, u"Эмитент|наименование")}}}}},
    };
}

Table f_171::itog_click(Table rows, const Totals& totals) {
    const QString kppp = context().kppp();
    const bool takes_kppp = option(scheme_col::voc_adm) && option(scheme_col::voc_adm1) && !kppp.isEmpty();
    for (Row row : rows) {
        if (totals.entry() && row[col::kod].trimmed().size() == 20) row[col::chet] = overlay(row[col::chet], 1, vbd());
        if (takes_kppp && is_detail(row) && has_budget_code(row))
            row[col::kod] = with_administrator(row[col::kod], kppp);
    }
    Table lines = rows.filter([](ConstRow row) { return is_detail(row) && row[col::rasdel] != 0; })
                      .sum_by(Columns{col::org_id} + investment_key);
    for (Row line : lines) line[col::str_num] = line[col::chet].trimmed().toInt();

    const Table coded = lines.sorted_by(description().candkey).filter(has_budget_code);
    for (const Table& group : coded.group_by([](ConstRow row) {
             return Key{row[col::org_id], slice(row[col::chet], 1, 5)};
         })) {
        const Row total = lines.append(group.back());
        total[col::rasdel] = account_total;
        total[col::chet] = slice(group.front()[col::chet], 1, 5) + "0000";
        total[col::kod] = group_caption;
        total[invested] = group.sum(invested);
        for (const TextColumn& text : {kind_name, kind_code, issuer_code, issuer_name}) total[text] = QString();
        total[col::calc_mark] = true;
    }
    for (const Table& own : coded.group_by({col::org_id})) {
        lines.append({{col::org_id, own.front()[col::org_id]},
                      {col::month_n, own.front()[col::month_n]},
                      {col::rasdel, grand_total},
                      {col::chet, QString("Всего")},
                      {col::str_num, grand_total_line},
                      {invested, own.sum(invested)},
                      {col::calc_mark, true}});
    }
    lines = lines.sorted_by({col::org_id, col::str_num, col::rasdel, col::chet, col::kod, kind_code, issuer_code});

    const bool own_report = !consolidates(context(), organisation(), Consolidator::either_code);
    for (Row line : lines) {
        if (!counts(line)) continue;
        if (line[col::kod].trimmed().isEmpty() || line[col::chet].trimmed().isEmpty())
            line[col::id] = 2;
        else if (own_report && line[issuer_code].trimmed().isEmpty())
            line[col::id] = 1;
    }
    return lines;
}

// Whose codes keep as many characters as the scheme says, under the administrator that it says; accounts that the
// chart of accounts consolidates by account and kind alone lose their codes and issuers.
Calculation f_171::from_members() {
    Table rows = members_rows();
    const QString taken = administrator();
    for (Row row : rows) {
        const QString code = reduced_code(row[col::kod].trimmed(), kept(row[col::rasdel]));
        row[col::kod] = taken.isEmpty() ? code : with_administrator(code, taken);
    }
    rows = rows.sum_by(investment_key);
    const Lookup chart(folder().read(u"pbchet"), [](ConstRow account) { return Key{slice(account[col::chet], 2, 8)}; });
    for (Row row : rows) {
        row[col::chet] = slice(row[col::chet], 1, 6) + "000";
        const auto account = chart.find({slice(row[col::chet], 2, 8)});
        if (!account || (*account)[show_flag4]) {
            row[col::kod] = QString(20, u'0');
            row[issuer_code] = QString();
            row[issuer_name] = QString();
        }
    }
    return Calculation::of(own_form(rows.sum_by(investment_key)));
}

// The postings know no kinds and no issuers' codes: what the user has completed stays with the same investment.
Calculation f_171::from_postings() {
    Calculation calculation = zapot(context(), calculation_order());
    calculation.rows = working_form(calculation.rows);
    const Columns investment{col::rasdel, col::chet, col::kod, issuer_name};
    const Lookup completed(rows().filter(is_detail), investment);
    for (Row row : calculation.rows) {
        const auto earlier = completed.find(row.key(investment));
        if (!earlier) continue;
        for (const TextColumn& column : {kind_name, kind_code, issuer_code}) {
            if (row[column].trimmed().isEmpty()) row[column] = (*earlier)[column];
        }
    }
    return calculation;
}

void f_171::newstr(std::optional<std::size_t> current, const Columns&) {
    Table lines = rows();
    if (lines.empty()) {
        for (const int section : {expenses, sources}) {
            lines.append({{col::org_id, org_id()}, {col::month_n, month()}, {col::rasdel, section}, {col::str_num, 1}});
        }
        set_rows(lines);
        return focus(0);
    }
    if (!current || is_total(lines[*current])) return;
    const Row row = lines.insert(*current + 1);
    row.assign(lines[*current], {col::rasdel, col::str_num, col::org_id, col::month_n});
    lines.fill(col::str_num, 1);
    set_rows(lines);
    focus(row.index());
}

// Each picker puts the row that takes its choice in its place among the others, and the cursor goes with it.
QString f_171::account_groups() const {
    return scheme().first(scheme_col::filtt).value_or(QString());
}

CodePicker f_171::account_picker() const {
    return {.offer = [this](std::optional<ConstRow> current, bool) -> std::optional<PickOffer> {
                if (!current || (*current)[col::rasdel] == 0) return std::nullopt;
                const QString listed = account_groups();
                Table accounts = folder().read(u"pbchet", {.where = [&](ConstRow account) {
                                                   return is_detail(account) && (listed.trimmed().isEmpty() ||
                                                                                 occurs(three_digits(account), listed));
                                               }});
                for (Row account : accounts) {
                    account[col::chet] = vbd() + slice(account[col::chet], 2, 5) + "000";
                }
                return PickOffer{.request = {.form_voc = "FVoc_Chet",
                                             .replaced_code = (*current)[col::chet],
                                             .rows = accounts.distinct({col::chet}),
                                             .shown = {col::chet, TextColumn(u"ch_name")}},
                                 .take = [](Row row, ConstRow chosen) { row[col::chet] = chosen[col::chet]; }};
            },
            .added = CodePicker::Added::none,
            .order = CodePicker::Order::candkey};
}

CodePicker f_171::kind_picker() const {
    return {.offer = [this](std::optional<ConstRow> current, bool) -> std::optional<PickOffer> {
                if (!current || (*current)[col::rasdel] == 0) return std::nullopt;
                const QString account = three_digits(*current);
                if (account.trimmed().isEmpty()) {
                    return PickOffer{.refusal = Message{"Не заполнен код счета и код БК в гр.1", "Возврат"}};
                }
                return PickOffer{
                    .request = {.form_voc = "FKlas_171",
                                .replaced_code = (*current)[kind_code],
                                .filter = [account](ConstRow kind) { return kind[col::chet].trimmed() == account; },
                                .shown = {col::kod, col::k_name}},
                    .take = [](Row row, ConstRow chosen) {
                        row[kind_code] = chosen[col::kod];
                        row[kind_name] = chosen[col::k_name];
                    }};
            },
            .added = CodePicker::Added::none,
            .order = CodePicker::Order::candkey};
}

// Expense codes merged as far as the section keeps them; source codes with an ending that the scheme lists.
CodePicker f_171::code_picker() const {
    return {.offer = [this](std::optional<ConstRow> current, bool) -> std::optional<PickOffer> {
                if (!current) return std::nullopt;
                const int section = (*current)[col::rasdel];
                const auto take = [this, section](Row row, ConstRow chosen) {
                    const QString code = section == expenses ? expense_code(chosen) : QString(chosen[col::kod]);
                    row[col::kod] =
                        with_own_administrator(section == sources ? reduced_code(code, kept(sources)) : code);
                };
                if (section == expenses) {
                    // The parts of each code as the dictionary shows them, the dropped ones zeros.
                    Table codes = folder().read(u"ras_cl", {.where = is_detail});
                    for (Row expense : codes) {
                        set_expense_code(expense, expense_code_kept(expense_code(expense), kept(expenses)));
                    }
                    return PickOffer{.request = {.form_voc = "FVoc_Ras_cl",
                                                 .replaced_code = (*current)[col::kod],
                                                 .rows = codes.distinct(expense_code_parts)},
                                     .take = take};
                }
                if (section != sources) return std::nullopt;
                const QString endings = scheme().first(filtt1, equals(col::rasdel, sources)).value_or(QString());
                Table codes =
                    folder().read(u"ist_fin", {.where = [&](ConstRow source) {
                                      return is_detail(source) && (endings.trimmed().isEmpty() ||
                                                                   occurs(slice(source[col::kod], 18, 3), endings));
                                  }});
                for (Row source : codes) source[col::kod] = source[col::kod].trimmed().leftJustified(20, u'0');
                return PickOffer{.request = {.form_voc = "FVoc_Ist",
                                             .replaced_code = (*current)[col::kod],
                                             .rows = codes.distinct({col::kod}),
                                             .shown = {col::kod, col::k_name}},
                                 .take = take};
            },
            .added = CodePicker::Added::none,
            .order = CodePicker::Order::candkey};
}

// Парус and 1C name the kind, Keysystems gives its code, without the administrator or, as our own export writes it,
// with one.
Table f_171::import_rows(Table rows, const ImportOptions& options) {
    const Table kinds = folder().read(u"klas171");
    const auto kind_of = [&](ConstRow row, const TextColumn& of_kind, const TextColumn& of_row) {
        return kinds.find([&](ConstRow kind) {
            return kind[col::chet].trimmed() == three_digits(row) && kind[of_kind].trimmed() == row[of_row].trimmed();
        });
    };
    const bool named = options.source >= ImportSource::parus && options.source <= ImportSource::one_c_other;
    for (Row row : rows) {
        if (named) {
            if (const auto kind = kind_of(row, col::k_name, kind_name)) row[kind_code] = (*kind)[col::kod];
            if (!row[kind_name].trimmed().isEmpty()) {
                row[col::rasdel] = expenses;
                row[col::calc_mark] = false;
            }
        }
        if (options.source == ImportSource::keysystems) {
            if (const auto kind = kind_of(row, col::kod, kind_code)) row[kind_name] = (*kind)[col::k_name];
            if (is_detail(row) && has_budget_code(row) && row[col::kod].trimmed().size() < code_length) {
                const QString kppp = context().kppp();
                const bool takes_kppp = option(scheme_col::voc_adm) && option(scheme_col::voc_adm1) && !kppp.isEmpty();
                row[col::kod] = (takes_kppp ? kppp : QString("000")) + row[col::kod].trimmed();
            }
        }
    }
    return rows;
}

// Криста keeps the administrator apart, as a number, and the account as a number. It sends no section: a row is
// one of section 2 until its code proves to be a source of financing.
KristaMap f_171::krista_map() const {
    using Conversion = KristaColumn::Conversion;
    KristaMap map{.columns = {{col::rasdel, col::rasdel, Conversion::fixed, 0, Value(expenses)},
                              {col::chet, col::chet, Conversion::text},
                              {krista_administrator, col::kod, Conversion::code_of_administrator}}};
    for (const ColumnName& column : Columns{invested, kind_name, issuer_name, kind_code, issuer_code}) {
        map.columns.push_back({column, column});
    }
    return map;
}

// Криста gets the characters of a code that the form keeps, and they come back padded with zeros to the form's
// twenty, as the form pads them. A code is a source of financing when a code of the sources dictionary begins with
// what it holds after the administrator, without the zeros that stand for the parts it does not keep. A code of
// zeros, or of a section alone, which an expense code of the same section shares, proves nothing.
Table f_171::after_krista(Table converted, const Table&) const {
    constexpr qsizetype section_length = 4;
    const Table financing = folder().read(u"ist_fin");
    for (Row row : converted) {
        const QString code = row[col::kod].trimmed();
        if (code.isEmpty()) continue;
        row[col::kod] = code.left(3) + code.mid(3).leftJustified(17, u'0');
        QString held = slice(row[col::kod], 4, 17).trimmed();
        while (held.endsWith(u'0')) held.chop(1);
        if (held.size() <= section_length) continue;
        if (financing.any([&](ConstRow source) { return slice(source[col::kod], 4, 17).startsWith(held); }))
            row[col::rasdel] = sources;
    }
    return converted;
}

// Keysystems takes the investments without totals, numbered, with an issuer code of ten characters.
KeysystemsSteps f_171::keysystems_steps() {
    return {{"investments without totals", {}, [](Table rows, KeysystemsExport&) {
                 Table details = rows.filter(is_detail);
                 for (Row row : details) {
                     row[col::str_num] = int(row.index()) + 1;
                     row[issuer_code] = row[issuer_code].left(10);
                 }
                 return details;
             }}};
}

}  // namespace zelmina
