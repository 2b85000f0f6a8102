// The filler of 0503738's sources of financing: the obligations of an institution's payments of sources, by the code
// of the source. The section's lines of the scheme name the accounts of each column, as the expenses' do; a
// payment's code is that of the side that the line's account matches. Money that only moves between accounts (the
// KOSGU 510 and 610) is no source's payment.

#include "calc/fillers/f738.h"
#include "calc/postings/scheme_rules.h"
#include "table/lookup.h"

namespace zelmina {
namespace {

using namespace post;
using namespace scheme_738;
using col::c;

constexpr FlagColumn voc_adm{u"voc_adm"};
constexpr int sources_section = 3;

const Columns read{nd, nk, adm, adm1, ist, ist1, col_p1};

QString synthetic(QStringView account) {
    return slice(account, 2, 5);
}

QString group(QStringView account) {
    return slice(account, 2, 3);
}

// One column's rule on one side of a posting. `account` is the matched side's account, `other` the other side's.
struct SourceRule {
    AmountColumn column;
    bool debit;
    IntColumn factor;
    std::function<bool(ConstRow line, QStringView account, QStringView other)> fits;
    std::optional<TextColumn> condition = {};
    bool both_codes = false;  // the competitive procurement moves an obligation within the same source
};

std::vector<SourceRule> source_rules() {
    const auto same = [](const TextColumn& list) {
        return [list](ConstRow line, QStringView account, QStringView) {
            return !is_blank(line[list]) && synthetic(line[list]) == synthetic(account);
        };
    };
    const auto in_group = [](ConstRow line, QStringView account, QStringView) {
        return line[chet8].trimmed().size() == 3 && group(account) == line[chet8].trimmed();
    };
    const auto in_account = [](ConstRow line, QStringView account, QStringView) {
        return line[chet8].trimmed().size() > 3 && synthetic(account) == synthetic(line[chet8]);
    };
    const auto paid = [](ConstRow line, QStringView account, QStringView other) {
        return !is_blank(line[chet9]) && !other.isEmpty() && group(account) == group(line[chet9]);
    };
    std::vector<SourceRule> rules;
    for (const bool debit : {true, false}) {
        rules.push_back({c[4], debit, debit ? dd4 : kk4, same(chet4)});
        rules.push_back({c[5], debit, debit ? dd5 : kk5, same(chet5)});
        rules.push_back({c[6], debit, debit ? dd6 : kk6, same(chet6)});
        rules.push_back({c[8], debit, debit ? dd8 : kk8, in_group, usl8});
        rules.push_back({c[8], debit, debit ? dd8 : kk8, in_account, usl8});
        rules.push_back({c[9], debit, debit ? dd9 : kk9, paid, debit ? usl9d : usl9k});
    }
    rules.push_back({c[7],
                     true,
                     dd7,
                     [](ConstRow line, QStringView account, QStringView other) {
                         return !is_blank(line[chet7d]) && !is_blank(line[chet7k]) &&
                                synthetic(account) == synthetic(line[chet7d]) &&
                                synthetic(other) == synthetic(line[chet7k]);
                     },
                     {},
                     true});
    return rules;
}

// The administrator and the 17 characters that follow it.
QString code_of(const QString& administrator, const QString& source) {
    const QString own = administrator.trimmed();
    return (own.isEmpty() ? u"000"_s : own.rightJustified(3, u'0')) + source.trimmed().rightJustified(17, u'0');
}

Table source_rows() {
    Table rows{integer_field(col::org_id), integer_field(col::month_n),   integer_field(col::str_num),
               text_field(col::kod, 20),   text_field(col::k_name, 254),  text_field(nd, 12),
               text_field(nk, 12),         integer_field(scheme_col::dd), integer_field(scheme_col::kk),
               text_field(col_p1, 1),      logical_field(col::calc_mark)};
    for (int k = 4; k <= 11; ++k) rows.add_column(amount_field(c[k]));
    return rows;
}

}  // namespace

Filling zap738i(FillerRun& run) {
    const int org_id = run.orgid();
    if (org_id == 0) return Filling::no_data();
    if (!run.has_own_postings()) return Filling::no_data();
    const Postings month = postings_738(run);

    const QString digits = admitted_digits(run);
    const Table lines = run.table(u"templ738").filter(equals(col::rasdel, sources_section));
    const int line_number = lines.first(col::str_num).value_or(0);
    const Table postings = month.summed_by(read);
    const Names names = run.condition_names(digits);
    const auto of_kind = [&](QStringView account) { return !account.isEmpty() && occurs(account.left(1), digits); };

    Table found = source_rows();
    for (const SourceRule& rule : source_rules()) {
        const TextColumn& account = rule.debit ? nd : nk;
        const TextColumn& other = rule.debit ? nk : nd;
        const TextColumn& source = rule.debit ? ist : ist1;
        // A payment is the kind's whichever side pays it: it is tested on the debit.
        const TextColumn& kind_side = rule.column == c[9] ? nd : account;
        for (ConstRow line : lines) {
            const int factor = factor_of(line, rule.factor);
            const std::optional<Expression> condition = line_condition(line, rule.condition);
            for (ConstRow posting : postings) {
                if (is_blank(posting[source]) || posting[source].trimmed().right(3) == u"610") continue;
                if (rule.both_codes && (is_blank(posting[ist]) || is_blank(posting[ist1]))) continue;
                if (!of_kind(posting[kind_side]) || posting[other].contains(r30406)) continue;
                if (!rule.fits(line, posting[account], posting[other])) continue;
                Row row = found.append();
                row[col::org_id] = org_id;
                row[col::month_n] = run.month;
                row[col::str_num] = line_number;
                row[col::kod] = code_of(posting[rule.debit ? adm : adm1], posting[source]);
                row[col::calc_mark] = false;
                complete_match(found, row, posting, rule.debit, factor, rule.column, condition, names);
            }
        }
    }

    const bool keeps_administrators = run.option(u"templ738", voc_adm, sources_section);
    const Lookup kosgu(run.table(u"tspgs"), {st});
    const Columns amounts{c[4], c[5], c[6], c[7], c[8], c[9]};
    Table rows = found.filter([&](ConstRow row) {
        // The KOSGU ends the code; an administrator such as 951 followed by zeros holds the digits 510 too.
        return row[col::kod].trimmed().right(3) != u"510" &&
               std::ranges::any_of(amounts, [&](const ColumnName& k) { return row[AmountColumn(k)] != 0; });
    });
    for (Row row : rows) {
        const QString code = row[col::kod];
        const QString administrator = keeps_administrators ? code.left(3) : u"000"_s;
        row[col::kod] = administrator + QString(14, u'0') + slice(code, 18, 3);
        const auto name = kosgu.find({slice(code, 18, 3).trimmed()});
        row[col::k_name] = name ? QString((*name)[col::k_name]) : QString();
    }
    rows = rows.sum_by({col::org_id, col::month_n, col::kod}, amounts);
    return filled_738(org_id, rows, u"источники"_s);
}

}  // namespace zelmina
