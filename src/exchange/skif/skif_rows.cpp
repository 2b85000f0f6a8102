/*
 * Opens a SKIF transfer, reads the month's rows from the year folder's tables and builds the three
 * section tables of form 0503125. skif_start comes first: it trims the administrator's code and
 * finds the organisation ids by which SkifSource::month picks rows. SkifSource keeps the tables it
 * has read, and Settlements holds references to two of them, so the source must outlive it.
 * settlements_125 takes a section through gathering, checks and numbering in that order, and
 * leaves by throwing Stopped when the user declines a question.
 */
#include "exchange/skif/skif_rows.h"

#include "app/codes.h"
#include "app/context.h"
#include "app/organisations.h"
#include "base/dialogs.h"
#include "base/error.h"
#include "expr/expression.h"
#include "storage/year_folder.h"
#include "table/columns.h"
#include "table/lookup.h"

namespace zelmina::skif {
namespace {

// The name that the kinds' dictionary must give the budget's own activity for the forms to be found.
constexpr QStringView budget_activity = u"БД";

void tell(const Context& context, const QString& text, const QString& title, Icon icon = Icon::none) {
    context.dialogs().inform({.text = text, .title = title, .icon = icon});
}

bool yes_to(const Context& context, const QString& text, const QString& title) {
    return context.dialogs().confirm({.text = text, .title = title});
}

// The terminal's transfer takes KodB whatever the organisation type, so it is tested first. Types
// 2 and 3 prefer kppp and fall back to inn when it is empty. Nothing comes back for a Skif3
// transfer of a type other than 1 to 3, or for a per-form one of a type other than 1 to 5.
std::optional<QString> inn_of(const Context& context, Transfer transfer) {
    const int type = int(context.OrgType());
    if (transfer == Transfer::terminal) return context.KodB();
    if (type == 2 || type == 3) return context.kppp().isEmpty() ? context.inn() : context.kppp();
    if (type == 1) return context.inn();
    // The files of the budget's own forms are made only by a body of one of the types above or by a local budget.
    if (transfer == Transfer::skif3 || (transfer == Transfer::per_form && type != 4 && type != 5)) return std::nullopt;
    return context.KodB();
}

}  // namespace

// The cheap tests of the settings come before the dictionaries are opened, and the final question
// comes last because it shows the INN that was found. Each refusal returns nothing, so a caller
// needs to test the result before it makes a SkifSource.
std::optional<SkifStart> skif_start(const Context& context, SkifSettings& settings, Transfer transfer) {
    const bool below_4 = int(context.OrgType()) < 4;
    if (transfer == Transfer::terminal && settings.folder.trimmed().isEmpty()) {
        tell(context, u"Не установлен путь для экспорта отчета"_s, u"Возврат"_s);
        return std::nullopt;
    }
    settings.administrator = settings.administrator.trimmed();
    // Another code than "000" is allowed once the user agrees. It matters later: grouped() then
    // takes the administrator from the first three characters of each row's own code. The per-form
    // transfer goes on without the question.
    if (transfer != Transfer::per_form && settings.administrator != u"000") {
        if (!yes_to(context, u"Код администратора должен быть равен \"000\""_s, u"Продолжить?"_s)) return std::nullopt;
    }
    if (transfer != Transfer::terminal && below_4 && settings.report_code.trimmed().isEmpty()) {
        tell(context, u"Установите код отчета"_s, u"Возврат"_s);
        return std::nullopt;
    }
    const std::optional<QString> inn = inn_of(context, transfer);
    if (!inn) return std::nullopt;

    SkifStart start{.inn = inn->trimmed()};
    const Organisations directory(context.folder());
    const SupportKinds kinds(context.folder());
    // The kind is the index into `ids`: the accounting transfer fills 2 to 7, the others 1 to 3.
    // Entries outside the range keep their 0, which month() reads as "no organisation row".
    const int last = transfer == Transfer::accounting ? 7 : 3;
    for (int kind = transfer == Transfer::accounting ? 2 : 1; kind <= last; ++kind) {
        const QString mark = kinds.plat_mark(Funding(kind)).trimmed();
        // A kind with a blank mark is not looked up at all and gets id 0, as does a mark for which
        // the directory has no row under this INN.
        const Organisation* row = mark.isEmpty() ? nullptr : directory.find(start.inn, mark);
        start.ids[kind] = row ? row->id : 0;
    }
    if (transfer != Transfer::accounting) {
        if (kinds.b_plat_mark().trimmed() != budget_activity) {
            tell(
                context,
                u"В классификаторе видов бюджетной деятельности обнаружены лишние строки.   Войдите в классификатор и "
                u"удалите все строки (предварительно нажать CTRL+W), затем выполните"
                u"обновление классификатора.После этого выполните в Сервисе Проверку таблиц БД и   повторите экспорт."_s,
                u"Внимание"_s, Icon::warning);
            return std::nullopt;
        }
        // Kind 1 is the one that the other transfers cannot do without; ids of kinds 2 and 3 may
        // stay 0, and their rows are then left out.
        if (start.ids[1] == 0) {
            tell(context, u"По Вашему статусу не найден ИНН "_s + start.inn + u" в списке организаций"_s, u"Возврат"_s);
            return std::nullopt;
        }
    }
    if (transfer != Transfer::terminal &&
        !yes_to(context, u"Для формирования файла будут взяты отчеты по ИНН "_s + start.inn,
                u"Продолжить формирование файла для Скиф?"_s)) {
        return std::nullopt;
    }
    return start;
}

// The report month is taken once here, so all rows picked through one source belong to the same
// month.
SkifSource::SkifSource(const Context& context, SkifStart start)
    : context_(context), start_(std::move(start)), month_(context.ReportMonth()) {}

bool SkifSource::has(const QString& name) const {
    return context_.folder().has(name);
}

// The reference stays good while further tables are read, since a std::map does not move its
// elements on insertion; Settlements relies on this. A table that the folder lacks is kept as an
// empty one, so the folder is not asked for it again.
const Table& SkifSource::base(const QString& name) {
    auto found = read_.find(name);
    if (found == read_.end()) found = read_.emplace(name, has(name) ? context_.folder().read(name) : Table()).first;
    return found->second;
}

Table SkifSource::month(const QString& name, std::initializer_list<int> kinds, const Columns& amounts,
                        const RowTest& keep) {
    // Kinds without an organisation row are dropped here; otherwise their id 0 would match rows
    // whose own organisation id is 0. When none is left, the result has the table's columns and no
    // rows, so callers can still filter and append it.
    std::vector<int> ids;
    for (int kind : kinds)
        if (start_.ids.at(kind) != 0) ids.push_back(start_.ids.at(kind));
    const Table& rows = base(name);
    if (rows.empty() || ids.empty()) return rows.structure();
    // The tests run from the month and the organisation to `keep` and then the amounts, so `keep`
    // sees just the rows of the chosen month and organisations.
    return rows.filter([&](ConstRow row) {
        if (row[col::month_n] != month_) return false;
        if (std::ranges::find(ids, int(row[col::org_id])) == ids.end()) return false;
        if (keep && !keep(row)) return false;
        return amounts.empty() || amounts_in(row, amounts);
    });
}

int SkifSource::code_length(const QString& scheme, int section, const ColumnName& field) {
    // Both columns are tested first because the scheme may be the empty table that base() gives
    // for an absent one, and that has no columns to search.
    const Table& rows = base(scheme);
    if (!rows.has(field) || !rows.has(col::rasdel)) return 0;
    const auto row = rows.find(equals(col::rasdel, section));
    return row ? row->value(field).as<int>() : 0;
}

// Only neighbouring rows are compared, so the table must already be sorted by the key: keys A, A,
// B, A give 1, 2, 1, 1, with two rows of A sharing number 1. On the 1000th row of a run
// Numbering::three throws, and the rows before it have been numbered by then.
void number_rows(Table& rows, const ColumnName& pst, const KeyOf& key, Numbering numbering) {
    std::optional<Key> previous;
    int count = 0;
    for (Row row : rows) {
        Key own = key(row);
        count = previous && *previous == own ? count + 1 : 1;
        previous = std::move(own);
        switch (numbering) {
            case Numbering::number: row.set(pst, count); break;
            case Numbering::three:
                if (count > 999) {
                    throw Error(QString("В таблице %1 больше 999 строк под одним ключом: трех цифр их номеров не "
                                        "хватает, файл не сформирован.")
                                    .arg(rows.name()));
                }
                row.set(pst, three_digits(count));
                break;
            case Numbering::line_text: row.set(pst, padded(str_templ(count), 10)); break;
        }
    }
}

QString three_digits(int number) {
    return QString("%1").arg(number, 3, 10, QChar(u'0'));
}

// Both ends are included: part(u"120551151", 7, 9) takes three characters from the seventh and
// gives "151".
QString part(QStringView text, int from, int to) {
    return slice(text, from, to - from + 1);
}

// A row whose mark is empty counts as not computed, the same as one marked false.
bool not_computed(ConstRow row) {
    return !row.get(col::calc_mark).value_or(false);
}

// Columns that the row's table lacks are passed over, so one list can serve tables of different
// structure.
bool amounts_in(ConstRow row, const Columns& columns) {
    return std::ranges::any_of(
        columns, [&](const ColumnName& column) { return row.has(column) && !row.value(column).is_empty(); });
}

}  // namespace zelmina::skif

namespace zelmina::skif {
namespace {

constexpr TextColumn f_chet{u"f_chet"}, ppp{u"ppp"}, vidb{u"vidb"}, okato{u"okato"}, adm{u"adm"}, korrch{u"korrch"},
    pr{u"pr"}, kod_ppp{u"kod_ppp"}, v_chet{u"v_chet"}, st{u"st"}, vfo{u"vfo"};
constexpr IntColumn pst{u"pst"};
constexpr FlagColumn kod_chet{u"kod_chet"}, kod_korrch{u"kod_korrch"}, voc_nul{u"voc_nul"};
const AmountColumn c0{u"c0"}, c1{u"c1"};

const QString monetary = u"ДЕН"_s, other_kind = u"НДН"_s;
const QString question_title = u"Продолжить формирование XML файла?"_s;

// What the transfers make differently of the same settlements.
struct Variant {
    Transfer transfer;

    bool terminal() const { return transfer == Transfer::terminal; }
    bool per_form() const { return transfer == Transfer::per_form; }
    // A column of the kind of support, and correspondent accounts of eight characters without it.
    bool with_kind() const { return !per_form(); }
    // The per-form account carries its kind as a leading "1", hence nine characters. The other
    // transfers move the kind into `vfo` and keep eight. grouped() builds accounts by this rule
    // and checked() measures them against it, so the two must change together.
    int account_length() const { return with_kind() ? 8 : 9; }
    QString zero_account() const { return QString(account_length(), u'0'); }
};

// `vfo` exists only in the variants with a kind. key_columns() leaves it out under the same
// condition, since sorting or summing by it needs the column to be there.
Fields settlement_fields(Variant variant) {
    Fields fields{text_field(col::chet, 9), text_field(ppp, 4), text_field(vidb, 2),
                  text_field(okato, 11),    text_field(adm, 3), text_field(col::kod, 20)};
    if (variant.with_kind()) fields.push_back(text_field(vfo, 1));
    for (const Field& field : {text_field(korrch, 9), text_field(pr, 3), text_field(col::k_name, 254),
                               number_field(pst, 3), amount_field(c0), amount_field(c1)})
        fields.push_back(field);
    return fields;
}

// The counterparty's name and `pst` are no part of the key. Rows that differ only in the name
// therefore fall into one run, and numbered() tells them apart by their number.
Columns key_columns(Variant variant) {
    Columns key{col::chet, ppp, vidb, okato, adm, col::kod};
    if (variant.with_kind()) key.push_back(vfo);
    key.push_back(korrch);
    key.push_back(pr);
    return key;
}

// Zeros stand in for a blank text only; a short one is trimmed and not filled up, so "5" with a
// count of 2 stays "5".
QString or_zeros(QStringView text, int count) {
    return text.trimmed().isEmpty() ? QString(count, u'0') : text.trimmed().toString();
}

class Settlements {
public:
    Settlements(SkifSource& source, const SkifSettings& settings, Variant variant)
        : source_(source),
          settings_(settings),
          variant_(variant),
          scheme_(source.base(u"templ25"_s)),
          kosgu_(source.base(u"tspgs"_s)) {
        const auto line_530 = scheme_.has(col::str_num) ? scheme_.find(equals(col::str_num, 530)) : std::nullopt;
        if (line_530 && scheme_.has(v_chet) && !(*line_530)[v_chet].trimmed().isEmpty())
            condition_.emplace((*line_530)[v_chet].trimmed());
        const Columns amounts{col::c[6], col::c[7]};
        // The terminal's tables join the rows of kinds 1 to 3, the others take kind 1 alone.
        // Columns 6 and 7 are the amounts that grouped() carries into c0 and c1, so a row with
        // neither is dropped at once.
        rows_ = variant.terminal() ? source.month(u"m_125"_s, {1, 2, 3}, amounts, not_computed)
                                   : source.month(u"m_125"_s, {1}, amounts, not_computed);
    }

    // The rows of accounts ending in "000" come from special(), the rest by their article. Section
    // 3 accepts all accounts whose article belongs to it, while sections 1 and 2 also require the
    // account to be listed in the scheme. The closing sort brings equal keys together, which
    // number_rows() needs.
    Table section(int number) const {
        Table gathered(settlement_fields(variant_), QString("qf125%1").arg(number));
        gathered.append(special(number));
        if (number == 3) {
            gathered.append(grouped(rows_.filter([&](ConstRow row) { return in_kosgu(row, 3); }), {}));
        } else {
            for (const FlagColumn& listed : {kod_chet, kod_korrch}) {
                const QStringList accounts = scheme_accounts(number, listed);
                gathered.append(grouped(rows_.filter([&](ConstRow row) {
                    return accounts.contains(row[f_chet].trimmed()) && in_kosgu(row, number);
                }),
                                        {}));
            }
        }
        Columns order = key_columns(variant_);
        order.push_back(col::k_name);
        if (number != 1) order.push_back(pst);
        return gathered.sorted_by(order);
    }

    // The questions of a finished section; false when the user does not go on.
    bool checked(const Table& section, int number) const {
        // The per-form transfer asks about OKATO in section 1 alone, the others in each section.
        // Blank codes were filled with eleven zeros by grouped(), so what is caught here is a code
        // of another length. An account is named once however many rows it has.
        if (!variant_.per_form() || number == 1) {
            QStringList accounts;
            for (ConstRow row : section) {
                const QString code = row[okato].trimmed();
                if (!code.isEmpty() && code.size() != 11 && !accounts.contains(row[col::chet].trimmed()))
                    accounts << row[col::chet].trimmed();
            }
            if (!accounts.isEmpty() &&
                !yes_to(source_.context(),
                        u"В ф.0503125 по счету   "_s + accounts.join(u","_s) + u" обнаружены ОКАТО длиной # 11"_s,
                        question_title)) {
                return false;
            }
        }
        const int length = variant_.account_length();
        QStringList accounts;
        for (ConstRow row : section)
            if (row[korrch].trimmed().size() != length && !accounts.contains(row[col::chet].trimmed()))
                accounts << row[col::chet].trimmed();
        // The user gets one question for an account, listing its wrong values without repeats. An
        // account whose scheme row has `voc_nul` set is passed over without a question; one that
        // the scheme does not describe is still asked about.
        for (const QString& account : accounts) {
            const auto described = scheme_.find([&](ConstRow row) { return row[col::chet].trimmed() == account; });
            if (described && described->get(voc_nul).value_or(false)) continue;
            QStringList wrong;
            for (ConstRow row : section) {
                const QString value = row[korrch].trimmed();
                if (row[col::chet].trimmed() != account || value.size() == length) continue;
                const QString item = variant_.per_form() && value.size() == 1 ? u"пустой"_s
                                     : variant_.transfer == Transfer::skif3   ? row[vfo].trimmed() + value
                                                                              : value;
                if (!wrong.contains(item)) wrong << item;
            }
            const QString prefix = variant_.per_form() ? u"По ф.0503125 по счету "_s : u"В ф.0503125 по счету "_s;
            if (!yes_to(source_.context(),
                        prefix + account + u" обнаружены неправильные корр.счета: "_s + wrong.join(u","_s),
                        question_title)) {
                return false;
            }
        }
        return true;
    }

    // Needs the section sorted by its key. Except for the terminal, each key also gets a total row
    // numbered 888 without a name: rows of 100 and 50 under one key become 1 and 2, followed by
    // 888 with 150. A key with a single row gets its total too.
    Table numbered(Table section) const {
        const Columns key = key_columns(variant_);
        number_rows(section, pst, key, Numbering::number);
        if (variant_.terminal()) return section;
        Table totals = section.sum_by(key, {c0, c1});
        for (Row row : totals) {
            row[col::k_name] = QString();
            row[pst] = 888;
        }
        // The totals are appended at the end of the table, so it is sorted again by key and number
        // to bring each one to the rows it sums.
        section.append(totals);
        Columns order = key;
        order.push_back(pst);
        return section.sorted_by(order);
    }

private:
    // Outside the terminal's transfer only accounts beginning with 1 are taken, in line with
    // rows_, which then holds kind 1 alone. A scheme without the flag's column lists nothing.
    QStringList scheme_accounts(int section, const FlagColumn& listed) const {
        QStringList accounts;
        if (!scheme_.has(listed)) return accounts;
        for (ConstRow row : scheme_) {
            const QString account = row[col::chet].trimmed();
            if (row[col::rasdel] == section && row[listed] && (variant_.terminal() || account.startsWith(u'1')))
                accounts << account;
        }
        return accounts;
    }

    // The article is characters 7 to 9 of the account. The dictionary's section number is read
    // digit by digit, so an article with 13 there belongs to sections 1 and 3. Blank dictionary
    // codes are skipped, or they would match an account too short to have an article.
    bool in_kosgu(ConstRow row, int section) const {
        const QString article = part(row[f_chet], 7, 9);
        return kosgu_.any([&](ConstRow kosgu) {
            const QString code = kosgu[st].trimmed();
            return !code.isEmpty() && code == article &&
                   QString::number(int(kosgu[col::rasdel])).contains(QChar(u'0' + section));
        });
    }

    // The scheme's condition, when there is one, decides alone. Otherwise the correspondent
    // account does, without its first character: 120111610 has "201" in places 2 to 4 and is
    // monetary.
    bool is_monetary(ConstRow row) const {
        if (condition_) return condition_->evaluate(row).as<bool>();
        const QString account = row[korrch];
        return part(account, 2, 4) == u"201" || one_of(part(account, 2, 6), u"21002", u"30405");
    }

    // The rows as the section's table has them, grouped by their key and the counterparty. A special row's
    // code is worked out by `code`, and it is monetary.
    Table grouped(const Table& rows, const std::function<QString(ConstRow)>& code) const {
        Table shaped(settlement_fields(variant_));
        // The comparison is exact and relies on skif_start() having trimmed the code.
        const bool ours = settings_.administrator == u"000";
        for (ConstRow row : rows) {
            const QString own_kod = row[col::kod];
            Row added = shaped.append({{col::chet, row[f_chet]},
                                       {vidb, or_zeros(row[vidb], 2)},
                                       {okato, or_zeros(row[okato], 11)},
                                       {adm, ours ? u"000"_s : part(own_kod, 1, 3)},
                                       {col::kod, code ? code(row) : own_kod.mid(3)},
                                       {pr, code || is_monetary(row) ? monetary : other_kind},
                                       {col::k_name, row[col::k_name]},
                                       {pst, 0},
                                       {c0, row[col::c[6]]},
                                       {c1, row[col::c[7]]}});
            if (variant_.with_kind()) {
                // The kind's character is cut off: 120111610 becomes 20111610. For Skif3 that
                // character goes into `vfo`, while the terminal takes the first one of `chet`. An
                // account with nothing but zeros left becomes eight zeros with kind 0, which has
                // the right length for checked().
                const QString account = row[korrch].mid(1);
                const bool empty = Decimal::leading(account.trimmed()).is_zero();
                added[ppp] = variant_.terminal() && ours ? u"000"_s : or_zeros(row[kod_ppp], 3);
                added[korrch] = empty ? variant_.zero_account() : account;
                const QString kind = variant_.terminal() ? row[col::chet].left(1) : row[korrch].left(1);
                added[vfo] = empty ? u"0"_s : kind;
            } else {
                // The first character is replaced by 1, so 220111610 becomes 120111610. If nothing
                // follows it, the lone "1" is turned into nine zeros and passes the length check.
                const QString account = u"1"_s + row[korrch].mid(1);
                added[ppp] = or_zeros(row[kod_ppp], 3);
                added[korrch] = Decimal::leading(account.trimmed()) == Decimal(1) ? variant_.zero_account() : account;
            }
        }
        // Rows with the same key and counterparty become one with their amounts added up. The name
        // has to be in this key, or the counterparties of a key would merge and numbered() would
        // have nothing to number.
        Columns key = key_columns(variant_);
        key.push_back(col::k_name);
        return shaped.sum_by(key, {c0, c1});
    }

    // Picks the accounts whose characters 7 to 9 are "000" and gives them a code that the account
    // itself does not hold. Which accounts count depends on the section and the transfer; for
    // section 3 the terminal takes all of 301, the others a single account each.
    Table special(int section) const {
        const auto synthetic = [](ConstRow row, int to) { return part(row[f_chet], 2, to); };
        // These 14 characters and the three added below make 17, as many as the ordinary rows keep
        // when mid(3) cuts a code of 20.
        const auto own = [](ConstRow row) { return part(row[col::kod], 4, 17); };
        // The accounts of loans and transfers given, whose codes end in their own kind of expense.
        const bool skif3 = variant_.transfer == Transfer::skif3;
        const QString lent = skif3 ? u"20711"_s : u"20702"_s, transferred = skif3 ? u"20651"_s : u"20612"_s;
        const Table of_accounts = rows_.filter([&](ConstRow row) {
            if (part(row[f_chet], 7, 9) != u"000") return false;
            const QString account = synthetic(row, 6);
            switch (section) {
                case 1: return synthetic(row, 4) == u"205";
                case 2:
                    return account == u"30404" || account == lent || account == transferred ||
                           (!variant_.per_form() && account == u"30406");
                default:
                    return variant_.terminal() ? synthetic(row, 4) == u"301" : account == (skif3 ? u"30111" : u"30101");
            }
        });
        return grouped(of_accounts, [&](ConstRow row) -> QString {
            const QString account = synthetic(row, 6);
            if (section == 1) return own(row) + u"151"_s;
            if (section == 3) return own(row) + u"710"_s;
            if (account == lent) return own(row) + u"540"_s;
            if (account == transferred) return own(row) + u"251"_s;
            // What remains in section 2 are the accounts 30404 and 30406, which keep their own
            // code without its first three characters.
            return row[col::kod].mid(3);
        });
    }

    SkifSource& source_;
    const SkifSettings& settings_;
    Variant variant_;
    const Table& scheme_;
    const Table& kosgu_;
    std::optional<Expression> condition_;
    Table rows_;
};

}  // namespace

// The checks come before the numbering, so they see the gathered rows without the 888 totals. A
// section reaches `made` only after its questions were answered with yes.
void settlements_125(SkifSource& source, const SkifSettings& settings, std::vector<Table>& made, Transfer transfer) {
    const Settlements settlements(source, settings, {.transfer = transfer});
    for (int number = 1; number <= 3; ++number) {
        Table section = settlements.section(number);
        if (!settlements.checked(section, number)) throw Stopped{};
        section = settlements.numbered(std::move(section));
        section.set_name(QString("qf125%1").arg(number));
        made.push_back(std::move(section));
    }
}

}  // namespace zelmina::skif
