/*
 * Turns the month's rows of `m_125`, and at the first level those of an exchange package, into
 * postings and lays them against the control scheme. `check_by_scheme` drives the work: it gathers
 * the context, the request and the organisations into one `Source`, pairs the folder's postings
 * and the package's in separate passes, and merges the paired rows once at the end. Which rows
 * take part, and which element stands for their reporter, depends on the level, the type of the
 * working organisation and the budget chosen in the main window. The postings travel beside the
 * result, because `postings_behind` has to find again, from one result row, the postings that made
 * it up.
 */
#include "control/f125/scheme_check.h"

#include <QDir>
#include <QTemporaryDir>

#include "app/context.h"
#include "app/lookups.h"
#include "app/organisations.h"
#include "base/dialogs.h"
#include "base/text.h"
#include "calc/settlements.h"
#include "platform/zip.h"
#include "storage/dbf.h"
#include "storage/paths.h"
#include "storage/year_folder.h"

namespace zelmina {
namespace {

using namespace pairing_col;
using namespace fmbt_col;
using settlement_col::korrch;

// A counterparty element found here means that the row is against a budget, and any other element
// means that it is not: the first level splits the rows on this. `local_elements` is the same list
// without "04", so the district's level never takes a row against "04".
const QStringList budget_elements{u"13"_s, u"10"_s, u"05"_s, u"04"_s};
const QStringList local_elements{u"13"_s, u"10"_s, u"05"_s};

// Both bounds are inclusive and rest on the numeric values of `OrganisationType`, so renumbering
// that enumeration would silently change which rows the checks take.
bool is_level(OrganisationType type, int from, int to) {
    return int(type) >= from && int(type) <= to;
}

// What the reporter's budget level makes of its element: the district "05", a settlement "10", a city "13".
QString element_of_level(QStringView level) {
    // A level other than "3", "4" or "5", a blank one included, ends as "04".
    return level == u"3" ? u"05"_s : level == u"4" ? u"10"_s : level == u"5" ? u"13"_s : u"04"_s;
}

// The financial body's own element, by the kind of its budget.
QString own_element(const Context& context) {
    // An empty answer means that there is no element of its own, and callers then keep the one
    // they have.
    if (context.OrgType() != OrganisationType::financial_body || context.KodB().isEmpty()) return {};
    static const std::array elements{u"04"_s, u"05"_s, u"10"_s, u"13"_s};
    const int kind = context.settings.qmembase.vidbud_bas;
    // The kinds count from 1 and the array from 0: kind 2 gives "05". A kind outside 1 to 4 gives
    // an empty string instead of reading past the array.
    return kind >= 1 && kind <= 4 ? elements[std::size_t(kind - 1)] : QString();
}

// Of the administrators of one budget: the chapter that a row without one stands for.
QString own_chapter(const Context& context) {
    // Two fallbacks follow each other, so the answer is never empty. For a financial body of kind
    // 2 the year decides: 2008 gives "777", 2009 gives "444". Kind 4 has no code here and goes on
    // to the context's chapter, and "000" is the last resort.
    QString code;
    if (context.OrgType() == OrganisationType::financial_body && !context.KodB().isEmpty()) {
        const int kind = context.settings.qmembase.vidbud_bas;
        code = kind == 1   ? u"888"_s
               : kind == 2 ? (context.year() < 2009 ? u"777"_s : u"444"_s)
               : kind == 3 ? u"555"_s
                           : QString();
    }
    if (code.isEmpty()) code = context.kppp();
    return code.isEmpty() ? u"000"_s : code;
}

// The main window's organisation counts only when it is a district's or a settlement's.
const Organisation* chosen_budget(const Organisations& organisations, int org_id) {
    // Null stands both for an id that is not found and for an organisation of another level;
    // either way the callers do not narrow the check to one budget.
    const Organisation* chosen = organisations.find(org_id);
    if (!chosen) return nullptr;
    return one_of(chosen->innsv.trimmed(), u"3"_s, u"4"_s) ? chosen : nullptr;
}

// Holds references to objects owned by the caller, so a `Source` must not outlive the call of
// `check_by_scheme` that fills it.
struct Source {
    const Context& context;
    const SchemeCheckRequest& request;
    const Organisations& organisations;
    RowTest is_monetary;
};

// A row gives up to two postings, one for each turnover that is not zero. In a posting `org`
// carries the reporter's element, passed in by the caller, while `vidb` is copied from the row and
// names the counterparty. A null `whose` marks a row from a package: the name, INN and id then
// come from the row itself, with an empty INN or an id of 0 where it gives none.
void add_posting(Table& postings, ConstRow row, const Organisation* whose, const QString& element, const Source& source,
                 bool credit_as_minus) {
    const bool monetary = source.is_monetary(row);
    const auto add = [&](const QString& debit, const QString& credit, const Decimal& amount) {
        Row posting = postings.append();
        posting[nd] = debit;
        posting[nk] = credit;
        posting[sum125] = amount;
        posting[org] = element;
        posting[den] = monetary ? monetary_mark : QString();
        posting[f_chet] = row[settlement_col::f_chet];
        posting[vidb] = row[settlement_col::vidb];
        posting[col::kod] = row[col::kod];
        posting[kod_ppp] = row[settlement_col::kod_ppp];
        posting[okato] = row[settlement_col::okato];
        posting[col::k_name] = row[col::k_name];
        if (whose) {
            posting[org_name] = whose->org_name;
            posting[col::inn] = whose->inn;
            posting[col::org_id] = whose->id;
        } else {
            posting[org_name] = row.value(ColumnName(u"org_name")).to_string();
            posting[col::inn] = row.get(col::inn).value_or(QString());
            posting[col::org_id] = row.get(col::org_id).value_or(0);
        }
    };
    const QString chet = row[col::chet], correspondent = row[korrch];
    const Decimal debit = row[settlement_col::debit], credit = row[settlement_col::credit];
    // For account A with correspondent B, a debit of 100 and a credit of 30 give A/B 100 and B/A
    // 30, the credit being the same entry seen from the other account. With `credit_as_minus` they
    // give A/B 100 and A/B -30, so the accounts keep their order and the two amounts net out when
    // they are added.
    if (debit != 0) add(chet, correspondent, debit);
    if (credit != 0) {
        if (credit_as_minus) {
            add(chet, correspondent, -credit);
        } else {
            add(correspondent, chet, credit);
        }
    }
}

bool passes_monetary_boxes(const SchemeCheckRequest& request, bool monetary) {
    if (request.monetary == request.non_monetary) return true;
    // Past the test above exactly one box is ticked, so looking at `monetary` alone is enough.
    return request.monetary ? monetary : !monetary;
}

// The year folder's rows of the level, as postings.
Table own_postings(const Source& source) {
    const Context& context = source.context;
    const SchemeCheckRequest& request = source.request;
    const OrganisationType type = context.OrgType();
    const Organisation* chosen = chosen_budget(source.organisations, request.org_id);

    const QString element_of_own = own_element(context), chapter_of_own = own_chapter(context);
    const QString code = request.code.trimmed();
    const Table okato_codes = read_if_present(context.folder(), u"okato");

    // A chosen budget overrides the other tests, membership in the consolidation included. Without
    // one, a financial body leaves out the organisation whose INN is its own budget's code, and
    // the type `budgets` takes, at the first two levels, the organisations that have a budget
    // level.
    const auto organisation_takes_part = [&](const Organisation& whose) {
        if (chosen) return whose.id == chosen->id;
        if (!whose.in_consolidation()) return false;
        if (request.level == ConsolidationLevel::administrators) {
            return type != OrganisationType::financial_body || whose.inn.trimmed() != context.KodB();
        }
        if (type == OrganisationType::financial_body) return whose.inn.trimmed() != context.KodB();
        if (type == OrganisationType::budgets) return whose.sv_id != 0;
        return true;
    };
    // Judges the row by its counterparty, while the test above judges the reporter; a row normally
    // has to pass both.
    const auto row_takes_part = [&](ConstRow row) {
        const QString element = row[settlement_col::vidb].trimmed();
        switch (request.level) {
            case ConsolidationLevel::administrators: {
                // At the third level both parties belong to one budget, so a row that names a
                // budget element is out of place here.
                if (!element.isEmpty()) return false;
                if (!is_level(type, 1, 3)) return true;
                const QString chapter = row[settlement_col::kod_ppp].trimmed();
                return chapter.isEmpty() || chapter == context.kppp() || chapter == u"000";
            }
            case ConsolidationLevel::district: return local_elements.contains(element);
            case ConsolidationLevel::subject:
                // The two kinds of folder look at a settlement from opposite ends: types 1 to 3
                // take the rows against budgets, the others the rows against anything else. The
                // request's code therefore means a budget in the first case and a chapter in the
                // second.
                if (is_level(type, 1, 3)) {
                    if (!budget_elements.contains(element)) return false;
                    if (code.isEmpty() || okato_codes.empty()) return true;
                    const QString own_okato = row[settlement_col::okato].trimmed();
                    // Without the test for a blank OKATO, an entry of the classifier that has none
                    // would match a row that has none.
                    return okato_codes.any([&](ConstRow entry) {
                        return entry[col::inn].left(4) == code && !is_blank(entry[TextColumn(u"okato")]) &&
                               entry[TextColumn(u"okato")].trimmed() == own_okato;
                    });
                }
                if (budget_elements.contains(element)) return false;
                return code.isEmpty() || row[settlement_col::kod_ppp].trimmed() == code;
        }
        return false;
    };

    Table rows = read_if_present(context.folder(), u"m_125", {.month = context.ReportMonth()});
    Table postings = postings_table();
    // A settlement chosen at the district's level is met by what the others report against it: their rows that name
    // its OKATO, other than those against the district.
    QString settlement;
    if (chosen && request.level == ConsolidationLevel::district && chosen->innsv.trimmed() == u"4") {
        settlement = chosen->okato.trimmed();
        // An empty `settlement` switches off the search for rows against it. The message explains
        // why the other side may look bare; the check itself goes on.
        if (settlement.isEmpty() && type == OrganisationType::budgets) {
            context.dialogs().inform({u"В НСИ, классиф. <Организаций> \nдля ИНН не установлен ОКАТО."_s, u" "_s});
        }
    }
    for (ConstRow row : rows) {
        if (row[col::calc_mark]) continue;
        // A row of an organisation that the directory lacks is dropped, because its level, and
        // with it the element of its posting, could not be told.
        const Organisation* whose = source.organisations.find(row[col::org_id]);
        if (!whose) continue;
        // Such rows pass around both tests below, since with a settlement chosen
        // `organisation_takes_part` would turn away every other reporter. The boxes for monetary
        // settlements still apply to them.
        const bool towards_settlement = !settlement.isEmpty() && row[settlement_col::okato].trimmed() == settlement &&
                                        row[settlement_col::vidb].trimmed() != u"05";
        if (!towards_settlement && (!organisation_takes_part(*whose) || !row_takes_part(row))) continue;
        if (!passes_monetary_boxes(request, source.is_monetary(row))) continue;

        QString element;
        if (request.level == ConsolidationLevel::administrators) {
            const QString chapter = row[settlement_col::kod_ppp].trimmed();
            element = chapter.isEmpty() ? chapter_of_own : chapter;
        } else if (is_level(type, 1, 3)) {
            // `imported_postings` gives the same "02" to the package's rows when the folder is of
            // another type, so the two kinds of folder name this party alike.
            element = u"02"_s;
        } else {
            element = element_of_level(whose->innsv.trimmed());
            // The financial body's postings stand for its own budget: at the first level all of them, at the
            // district's only those of the budget's own administrators, since there a settlement's receipt has to
            // keep its settlement's element to meet what the district gave it.
            const bool own_budget = request.level != ConsolidationLevel::district || element == u"04";
            // For a financial body of kind 2 at the district's level, an administrator's "04"
            // becomes "05", while a settlement's "10" stays as it is. At the first level both
            // would become "05".
            if (type == OrganisationType::financial_body && !element_of_own.isEmpty() && own_budget) {
                element = element_of_own;
            }
        }
        // At the third level the credits enter as minus amounts on the row's own order of
        // accounts; at the other two they become postings with the accounts exchanged.
        add_posting(postings, row, whose, element, source, request.level == ConsolidationLevel::administrators);
    }
    if (request.level == ConsolidationLevel::administrators) {
        // The rows of this level were taken for having no budget element, so the field is free to
        // carry the first three characters of the code. `postings_behind` recognises the third
        // level by that length of three.
        for (Row posting : postings) posting[vidb] = slice(posting[col::kod], 1, 3);
    }
    return postings;
}

// The chief administrator's 0503125 from its exchange package: unpacked apart, only its table of 0503125 read.
// Nothing when the file is no readable package.
std::optional<Table> imported_postings(const Source& source) {
    const Context& context = source.context;
    const SchemeCheckRequest& request = source.request;
    // The folder and all that was unpacked into it vanish with this object, so the table has to be
    // read before the function returns.
    QTemporaryDir staging(resolve_path(context.TmpDir(), u"package-XXXXXX"_s));
    // Having no place to unpack is a failure of the working folder and ends the check, whereas an
    // unreadable package below only costs its own rows.
    if (!staging.isValid()) throw Error(u"Не удалось создать папку для распаковки пакета"_s);
    QStringList files;
    try {
        files = unzip(request.package, staging.path(), {.includepath = false, .limits = ZipLimits::from_outside()});
    } catch (const ZipError& error) {
        // A file that is no readable package gives no rows: the check goes on with the year folder's.
        context.dialogs().inform({error.message(), error.title(), Icon::warning});
        return std::nullopt;
    }
    const auto table = std::ranges::find_if(files, [](const QString& file) {
        return QFileInfo(file).fileName().compare(u"f125.dbf"_s, Qt::CaseInsensitive) == 0;
    });
    // An empty table, unlike `nullopt`, says that the package itself was read; the caller then
    // still reports it as unpacked.
    if (table == files.end()) return postings_table();

    const Table rows = read_dbf(*table);
    const OrganisationType type = context.OrgType();
    const QString code = request.code.trimmed();
    // The mirror of `row_takes_part`: what the folder's rows have as counterparty is here the
    // reporter. Where the folder of types 1 to 3 takes rows against budgets, it takes from the
    // package rows against other elements that name its own chapter.
    const auto passes = [&](ConstRow row) {
        const QString element = row.value(ColumnName(u"vidb")).to_string().trimmed();
        const QString inn = row.get(col::inn).value_or(QString()).trimmed();
        // A row without a month reads as month 0, and so passes for no month from 1 to 12.
        if (element.isEmpty() || row.get(col::month_n).value_or(0) != context.ReportMonth()) return false;
        if (row.get(col::calc_mark).value_or(false)) return false;
        if (is_level(type, 1, 3)) {
            // An INN passes by its length of eight or by its first four digits: "1031" passes,
            // "1030" does not, and text that is no number counts as 0.
            return !budget_elements.contains(element) && (inn.size() == 8 || inn.left(4).toInt() > 1030) &&
                   row.value(ColumnName(u"kod_ppp")).to_string().trimmed() == context.kppp();
        }
        if (!budget_elements.contains(element)) return false;
        const QString mppp = row.value(ColumnName(u"mppp")).to_string().trimmed();
        // The chapter is compared when both sides give one; a package that leaves `mppp` blank is
        // not refused for it.
        if (!code.isEmpty() && !mppp.isEmpty() && mppp != code) return false;
        const QString row_okato = row.value(ColumnName(u"okato")).to_string().trimmed();
        if (type == OrganisationType::financial_body) {
            const QString element_of_own = own_element(context);
            if (!element_of_own.isEmpty() && element != element_of_own) return false;
            return context.okat().isEmpty() || row_okato == context.okat();
        }
        // Folders of the remaining types take a row when its OKATO belongs to some organisation of
        // the directory. Organisations without an OKATO are passed over, or they would let in rows
        // without one.
        return std::ranges::any_of(source.organisations.all(), [&](const Organisation& whose) {
            return !whose.okato.trimmed().isEmpty() && whose.okato.trimmed() == row_okato;
        });
    };

    Table postings = postings_table();
    for (ConstRow row : rows) {
        if (!passes(row) || !passes_monetary_boxes(request, source.is_monetary(row))) continue;
        const QString kod = row.get(col::kod).value_or(QString());
        // Where budgets report, the first three characters of the code tell their level: "555"
        // gives a settlement's "10", "444" a district's "05", and anything else "04".
        const QString element = !is_level(type, 1, 3)    ? u"02"_s
                                : kod.startsWith(u"555") ? u"10"_s
                                : kod.startsWith(u"444") ? u"05"_s
                                                         : u"04"_s;
        add_posting(postings, row, nullptr, element, source, false);
    }
    // Speaks up when the package had rows and none was taken. The first row's chapter and month
    // are taken to describe the whole package; when neither differs from what was asked, no
    // message appears. Month 3 is shown as "03".
    if (postings.empty() && !rows.empty()) {
        QString lines;
        const QString mppp = rows.front().value(ColumnName(u"mppp")).to_string().trimmed();
        const int month = rows.front().get(col::month_n).value_or(0);
        if (!is_level(type, 1, 3) && !mppp.isEmpty() && mppp != code)
            lines += u"Отчет содержит данные ГРБС %1 .\n"_s.arg(mppp);
        if (month != context.ReportMonth())
            lines += u"Отчет содержит данные за %1 месяц.\n"_s.arg(month, 2, 10, QChar(u'0'));
        if (!lines.isEmpty()) context.dialogs().inform({lines, u"Импорт не выполнен."_s});
    }
    return postings;
}

// A side of a line of any accounts: the own organisation's postings make its first side, every other's its second.
bool takes_any_accounts(QStringView line_number, bool second_side) {
    // Both accounts of the side must be a lone "*"; a pattern with other characters beside the
    // star does not count.
    const TextColumn debit = second_side ? ndad : ndpo, credit = second_side ? nkad : nkpo;
    return control_scheme().any([&](ConstRow line) {
        return line[ns].trimmed() == line_number.trimmed() && line[debit].trimmed() == u"*" &&
               line[credit].trimmed() == u"*";
    });
}

}  // namespace

SchemeCheck check_by_scheme(const Context& context, const SchemeCheckRequest& request) {
    YearFolder& folder = context.folder();
    const Table scheme =
        request.rebuilds_scheme || !folder.has(u"fmbt") ? rebuild_control_scheme(folder) : folder.read(u"fmbt");
    const Table accounts = read_if_present(folder, u"templ25");
    const Organisations organisations(folder);
    const RowTest condition = settlement_condition(context, accounts, monetary_line);
    const Source source{context, request, organisations, condition};

    // This is a notice and not a stop: with no OKATO set, `imported_postings` leaves the package's
    // rows unfiltered by place.
    if (request.level == ConsolidationLevel::subject && context.OrgType() == OrganisationType::financial_body &&
        context.okat().isEmpty()) {
        context.dialogs().inform({u"В реквизитах не установлен код ОКАТО."_s, u" "_s});
    }
    const PairingPass pass{.scheme = scheme, .accounts = accounts, .level = request.level, .own_inn = context.inn()};
    Table postings = own_postings(source);
    Table paired = paired_rows(pass, postings);
    const bool imports = request.level == ConsolidationLevel::subject && !request.package.isEmpty();
    bool unpacked = false;
    if (imports) {
        // Three outcomes are kept apart: no value for an unreadable package, an empty table for
        // one that was read but gave nothing, and rows. The first alone leaves `unpacked` false.
        const std::optional<Table> imported = imported_postings(source);
        unpacked = imported.has_value();
        if (imported && !imported->empty()) {
            // The package is paired in a pass of its own and its rows join the folder's before
            // `merged_result`, which brings both sides of a line together. Its postings are added
            // to the folder's as well, or the drill-down would not find them.
            paired.append(paired_rows(pass, *imported));
            postings.append(*imported);
        }
    }

    SchemeCheck check{.result = merged_result(std::move(paired), request.by_kosgu),
                      .postings = std::move(postings),
                      .unpacked = unpacked};
    check.title = request.by_kosgu ? u"Контроль по кодам КОСГУ ф.0503125"_s : u"Контроль по счетам ф.0503125"_s;
    const Organisation* chosen = chosen_budget(organisations, request.org_id);
    // The two sides can be held to agree only where both have been gathered: at the third level
    // with no single budget chosen, at the first when a report is imported, at the district's for
    // `budgets` unless a district is chosen. A package that was asked for counts here even when it
    // could not be read.
    check.compares =
        request.level == ConsolidationLevel::administrators
            ? !chosen
            : imports || (request.level == ConsolidationLevel::subject && request.imports_report) ||
                  (request.level == ConsolidationLevel::district && context.OrgType() == OrganisationType::budgets &&
                   !(chosen && chosen->innsv.trimmed() == u"3"));
    return check;
}

Table scheme_check_codes(const Context& context) {
    using namespace scheme_code_col;
    const YearFolder& folder = context.folder();
    const bool of_budgets = is_level(context.OrgType(), 1, 3);
    Table codes{text_field(code, 12), text_field(name, 254)};
    if (of_budgets && folder.has(u"okato")) {
        // A budget of its own code, or one whose place is not given.
        for (ConstRow row : folder.read(u"okato")) {
            const QString inn = row[col::inn].trimmed();
            if (inn.isEmpty() || !(is_blank(row[okato]) || inn.toLongLong() > 1030)) continue;
            codes.append({{code, inn}, {name, row[TextColumn(u"org")].trimmed()}});
        }
    } else {
        const Table chapters = read_if_present(folder, u"ved_cl");
        for (ConstRow row : read_if_present(folder, u"m_125", {.month = context.ReportMonth()})) {
            const QString chapter = row[kod_ppp].trimmed(), element = row[vidb].trimmed();
            // A row stays when its being against "05" or "10" matches the kind of folder: with
            // types 1 to 3 an element "05" stays and "02" goes, and with the others it is the
            // reverse.
            if (row[col::calc_mark] || chapter.isEmpty() || (element == u"05" || element == u"10") != of_budgets)
                continue;
            const auto named = chapters.first(TextColumn(u"ved_name"),
                                              [&](ConstRow entry) { return entry[col::ved].trimmed() == chapter; });
            // A chapter that the directory does not name stays in the list with an empty name, so
            // it can still be chosen.
            codes.append({{code, chapter}, {name, named.value_or(QString()).trimmed()}});
        }
    }
    return codes.distinct({code}).sorted_by({code});
}

Table postings_behind(const Context& context, const Table& postings, ConstRow result, bool second_side) {
    const TextColumn element = second_side ? vidbad : vidbpo, account = second_side ? chetad : chetpo;
    // A row is one pair of parties: this side's element is the counterparty that the postings name, the other side's
    // the reporter. What other reporters posted on the same accounts belongs to rows of their own.
    const TextColumn reporter = second_side ? vidbpo : vidbad;
    const TextColumn debit = second_side ? ndad : ndpo, credit = second_side ? nkad : nkpo;
    const QString level = result[element].trimmed(), chet = result[account].trimmed();
    const QString reported_by = result[reporter].trimmed();
    const QString codes =
        (second_side ? result[kodndad] + result[kodnkad] : result[kodndpo] + result[kodnkpo]).trimmed();
    // The result may hold whole accounts or, when merged by КОСГУ, their last three characters. A
    // posting on "140110151" fits both "140110151" and "151". A blank account in the result fits
    // nothing but a blank one, or it would take in every posting.
    const auto fits = [](QStringView posted, QStringView wanted) {
        const QStringView trimmed = wanted.trimmed();
        return posted.trimmed() == trimmed || (!trimmed.isEmpty() && slice(posted, 7, 3) == trimmed);
    };
    const QString own_inn = context.inn();
    const bool any_accounts = takes_any_accounts(result[ns], second_side);
    Table found = postings.filter([&](ConstRow posting) {
        if (posting[f_chet].trimmed() != chet) return false;
        if (!fits(posting[nd], result[debit]) || !fits(posting[nk], result[credit])) return false;
        // An element of three characters comes from the third level and is not compared; the other
        // tests have to suffice there.
        if (level.size() != 3 && posting[vidb].trimmed() != level) return false;
        if (posting[org].trimmed() != reported_by) return false;
        // On a line of any accounts the INN decides the side. For the first side, a posting of the
        // own organisation is kept and another's dropped; for the second side it is the other way
        // round.
        if (any_accounts && (posting[col::inn].trimmed() == own_inn) == second_side) return false;
        return codes.isEmpty() || codes.contains(slice(posting[col::kod], 4, 3));
    });
    // A side whose sign is "-" shows its postings turned: so are they here, and they add up to what it shows.
    if (result[second_side ? znad : znpo] == u"-") {
        // The signs are turned before the total is taken, so the total turns with them. `found` is
        // a separate table, and the caller's postings keep their signs.
        for (Row posting : found) posting[sum125] = -posting[sum125];
    }
    found = found.sorted_by({org, col::inn, nd, nk, col::kod});
    found.add_column(logical_field(col::calc_mark));
    // The total joins after the sorting and so stays last; a side without postings gets no total.
    if (!found.empty()) {
        found.append({{sum125, found.sum(sum125)}, {col::k_name, u"ИТОГО "_s}, {col::calc_mark, true}});
    }
    return found;
}

}  // namespace zelmina
