/*
 * Turns the chosen saved forms of a month into XML files for Криста. A request first passes
 * through the tables of blocks, whose form tests and gates decide which preparations run. Their
 * tables go as DBF files into a temporary folder, from which the writer makes one XML file for
 * each description in the driver's list. While writing, the run notes which tables went out and
 * with which kinds of support, and afterwards compares that with what each form made to find rows
 * that were left behind. The remaining functions explain in words why a form, or part of its rows,
 * was not sent.
 */
#include "exchange/krista/krista_run.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <map>

#include "app/context.h"
#include "app/organisations.h"
#include "base/error.h"
#include "exchange/krista/krista_blocks.h"
#include "exchange/xml/krista.h"
#include "expr/query_fragments.h"
#include "storage/dbf.h"
#include "storage/paths.h"
#include "storage/year_folder.h"
#include "table/columns.h"

namespace zelmina {
namespace krista {

// An occurrence of "0503" counts only when three digits follow it; otherwise the search resumes
// one character further on. "b_0503730" gives "b_", "0503730" and an empty suffix, "0503128_r"
// gives an empty prefix and "_r". In "0503_0503121" the first occurrence fails on "_05" and the
// second is taken, with "0503_" as the prefix.
std::optional<FormNumber> form_number(QStringView form_num) {
    for (qsizetype at = form_num.indexOf(u"0503"); at >= 0; at = form_num.indexOf(u"0503", at + 1)) {
        // `mid` gives fewer than three characters near the end of the key, so the size is checked
        // too: `all_of` alone would accept "05031", or even "0503" with nothing after it.
        const QStringView digits = form_num.mid(at + 4, 3);
        if (digits.size() == 3 && std::ranges::all_of(digits, [](QChar c) { return c.isDigit(); })) {
            return FormNumber{form_num.left(at).toString(), form_num.mid(at, 7).toString(),
                              form_num.mid(at + 7).toString()};
        }
    }
    return std::nullopt;
}

// The number must match whole. An empty prefix in the test accepts any prefix, whereas a given one
// must be equal. The suffix is only a beginning: a test with "_d" holds for "_d" and "_d2", and an
// empty one for every suffix.
bool FormTest::holds(const FormNumber& form) const {
    return form.number == number && (prefix.isEmpty() || form.prefix == prefix) && form.suffix.startsWith(suffix);
}

namespace {

// Only `consolidated` looks at the kind of report; the other gates depend on the chosen node
// alone. For `one_form`, `not_monthly` passes and `quarterly` does not.
bool passes(Gate gate, const KristaRequest& request) {
    switch (gate) {
        case Gate::any: return true;
        case Gate::not_monthly: return request.chosen != KristaChoice::monthly;
        case Gate::quarterly: return request.chosen == KristaChoice::quarterly;
        case Gate::consolidated: return request.chosen != KristaChoice::monthly && request.consolidated;
    }
    // Each enumerator returns above, so this is reached only by a value outside the enumeration,
    // which then runs no block.
    return false;
}

// Forms are the outer loop, so tables are made in the order of the request within one list of
// blocks. The search does not stop at the first match: every block that holds the form and passes
// its gate runs, and one form may thus be served by several blocks.
void prepare_by(const std::vector<Block>& blocks, Preparation& preparation) {
    for (const QString& form_num : preparation.request.forms) {
        const auto form = form_number(form_num);
        // A key without a form number is passed over in silence here; `krista_passed_over` is what
        // names it to the user.
        if (!form) continue;
        for (const Block& block : blocks) {
            if (!passes(block.gate, preparation.request)) continue;
            if (std::ranges::none_of(block.forms, [&](const FormTest& test) { return test.holds(*form); })) continue;
            // Set before the block runs, since messages about a missing table name the form from
            // here.
            preparation.form = form_num;
            block.prepare(preparation);
        }
    }
}

}  // namespace
}  // namespace krista

// One `Preparation` goes through the three lists, so a later block can reach the tables kept by an
// earlier one. An exception from any block leaves the function with no result at all.
KristaPrepared prepare_krista(const KristaSources& sources, const KristaRequest& request) {
    krista::Preparation preparation(sources, request);
    krista::prepare_by(krista::budget_blocks(), preparation);
    krista::prepare_by(krista::note_blocks(), preparation);
    krista::prepare_by(krista::institution_blocks(), preparation);
    // Both lists must be taken before `take()`, which moves the tables out of the preparation;
    // `made` is copied because the accessor returns a reference into the same object.
    const std::vector<QString> empty = preparation.forms_without_rows();
    std::vector<std::pair<QString, QString>> made = preparation.made();
    KristaPrepared prepared{.tables = std::move(preparation).take(), .made = std::move(made)};
    // The preparation gives the empty forms in the order in which they were prepared, budget
    // blocks before institution blocks. Walking the request instead restores the order in which
    // the forms were chosen.
    for (const QString& form : request.forms)
        if (std::ranges::find(empty, form) != empty.end()) prepared.without_rows.push_back(form);
    return prepared;
}

// Gates are not consulted: true means that some block knows the form, not that a particular
// request would send it. That second question is answered by `krista_passed_over`.
bool krista_prepares(QStringView form_num) {
    const auto form = krista::form_number(form_num);
    if (!form) return false;
    for (const auto* blocks : {&krista::budget_blocks(), &krista::note_blocks(), &krista::institution_blocks()}) {
        for (const krista::Block& block : *blocks) {
            if (std::ranges::any_of(block.forms, [&](const krista::FormTest& test) { return test.holds(*form); }))
                return true;
        }
    }
    return false;
}

// Each form is tested against all the blocks, first under the request's own gates and then as if
// the report were consolidated. It lands in at most one of three lists, each of which gives at
// most one line of text; a form that goes is in none of them.
std::vector<QString> krista_passed_over(const KristaRequest& request) {
    QStringList not_taken, not_going, not_own;
    // A copy that differs only in `consolidated`. A form that passes with it and not with the
    // request itself is held back by nothing but the kind of report.
    KristaRequest consolidated = request;
    consolidated.consolidated = true;
    for (const QString& form_num : request.forms) {
        const auto form = krista::form_number(form_num);
        bool taken = false, going = false, going_consolidated = false;
        for (const auto* blocks : {&krista::budget_blocks(), &krista::note_blocks(), &krista::institution_blocks()}) {
            for (const krista::Block& block : *blocks) {
                // A key without a number fits no block, so `taken` stays false and it is told
                // among the forms that are not sent to Криста.
                if (!form ||
                    std::ranges::none_of(block.forms, [&](const krista::FormTest& test) { return test.holds(*form); }))
                    continue;
                taken = true;
                going = going || krista::passes(block.gate, request);
                going_consolidated = going_consolidated || krista::passes(block.gate, consolidated);
            }
        }
        // The order of the tests matters. With `one_form` and an own report, a form whose blocks
        // all have the `consolidated` gate goes to `not_own`. With `monthly` that gate fails for
        // the copy too, so the same form goes to `not_going`.
        if (!taken)
            not_taken << form_num;
        else if (!going && going_consolidated)
            not_own << form_num;
        else if (!going)
            not_going << form_num;
    }
    std::vector<QString> passed_over;
    if (!not_taken.isEmpty()) passed_over.push_back(u"Не выгружаются в Кристу: "_s + not_taken.join(u", "_s));
    if (!not_going.isEmpty()) {
        passed_over.push_back(
            (request.chosen == KristaChoice::monthly
                 ? u"Из группы «МЕСЯЧНЫЙ ОТЧЁТ» дерева форм не выгружаются в Кристу, их выгружает группа «КВАРТАЛЬНЫЙ ОТЧЁТ»: "_s
                 : u"Только из группы «КВАРТАЛЬНЫЙ ОТЧЁТ» дерева форм выгружается в Кристу: "_s) +
            not_going.join(u", "_s));
    }
    if (!not_own.isEmpty()) {
        passed_over.push_back(u"Только с консолидированным отчетом бюджета выгружается в Кристу: "_s +
                              not_own.join(u", "_s));
    }
    return passed_over;
}

namespace krista {
namespace {

// The first block that holds the form decides, whatever its gate; a form that no block holds
// counts as not sent under our account.
bool under_our_account(const QString& form_num) {
    const auto form = form_number(form_num);
    if (!form) return false;
    for (const auto* blocks : {&budget_blocks(), &note_blocks(), &institution_blocks()}) {
        for (const Block& block : *blocks) {
            if (std::ranges::any_of(block.forms, [&](const FormTest& test) { return test.holds(*form); }))
                return block.under_our_account;
        }
    }
    return false;
}

}  // namespace
}  // namespace krista

QString krista_without_rows(const std::vector<QString>& forms, const KristaRequest& run) {
    QStringList why;
    // True when at least one of the forms is not sent under our account. For an empty list
    // `all_of` is true, so neither reason about accounts is given.
    const bool grouped = !std::ranges::all_of(forms, krista::under_our_account);
    if (run.accounts_from_directory && grouped)
        why << u"строки организаций без лицевого счета или не отмеченных для Кристы в справочнике не выгружаются"_s;
    // Rows and sums by account leave out a row without an account; the sums under ours keep it.
    if (!run.accounts_from_directory && grouped && run.grouping != 3 && run.facial_account.trimmed().isEmpty())
        why << u"не указан наш лицевой счет, под которым выгружаются строки"_s;
    // Looks for the number anywhere in the key, so that prefixes and suffixes do not matter. This
    // reason can stand beside one of the two above, which exclude each other.
    const bool of_one = std::ranges::any_of(forms, [](const QString& form) {
        return form.contains(u"0503114") || form.contains(u"0503120") || form.contains(u"0503123");
    });
    if (of_one) why << u"0503114, 0503120 и 0503123 выгружаются только за организацию экспорта"_s;
    return u"Нет строк для выгрузки за отчетный месяц: "_s + QStringList(forms.begin(), forms.end()).join(u", "_s) +
           (why.isEmpty() ? QString() : u" ("_s + why.join(u"; "_s) + u")"_s);
}

// The flag changes only the explanation in brackets: after failures it also points to the messages
// told earlier, so those have to be shown before this line.
QString krista_unsent(const std::vector<QString>& forms, bool after_failures) {
    return u"Строки форм не вошли ни в один файл: "_s + QStringList(forms.begin(), forms.end()).join(u", "_s) +
           (after_failures ? u" (их файлы не сформированы из-за ошибки, о которой сказано выше, или их таблиц нет в "
                             u"описаниях сформированных файлов этого отчета)"_s
                           : u" (их таблиц нет в описаниях сформированных файлов этого отчета)"_s);
}

QString krista_unsent_kinds(const std::vector<QString>& forms) {
    return u"Часть строк форм не вошла ни в один файл: "_s + QStringList(forms.begin(), forms.end()).join(u", "_s) +
           u" (вид финансового обеспечения их организаций не выгружается отдельным файлом или не указан в "
           u"справочнике видов обеспечения)"_s;
}

// The order of the additions is the order in which the files are written and later named in the
// result. A description without a kind takes every row of its tables.
std::vector<KristaDescription> krista_descriptions(const KristaRequest& request, int organisation_type) {
    std::vector<KristaDescription> list;
    const auto add = [&](std::initializer_list<const char*> names) {
        for (const char* name : names) list.push_back({QString::fromLatin1(name) + ".xml", {}, {}});
    };
    if (request.driver == KristaDriver::budget) {
        add({"cnd_117", "cnd_317", "cnd_127", "cnd_127d", "cnd_117d", "cnd_128", "cnd_138", "cnd_130", "cnd_230",
             "cnd_137"});
        if (request.consolidated) {
            add({"cnd_314", "cnd_320", "cnd_321", "cnd_364", "cnd_325", "cnd_325v", "cnd_361", "cnd_368b", "cnd_368v",
                 "cnd_369b", "cnd_369v", "cnd_372", "cnd_323", "cnd_373b", "cnd_373v", "cnd_376", "cnd_382", "cnd_377",
                 "cnd_371"});
        } else {
            add({"cnd_114", "cnd_120", "cnd_121", "cnd_164", "cnd_125", "cnd_125v", "cnd_161", "cnd_168b", "cnd_168v",
                 "cnd_169b", "cnd_169v", "cnd_172", "cnd_123", "cnd_173b", "cnd_173v", "cnd_176", "cnd_182", "cnd_177",
                 "cnd_171"});
        }
        add({"cnd_178b", "cnd_178v", "cnd_178t", "cnd_387"});
        if (request.consolidated)
            add({"cnd_310"});
        else if (organisation_type < 4)
            add({"cnd_110"});
        else
            add({"cnd_110_120"});
        add({"cnd_173t", "cnd_324", "cnd_184", "cnd_166", "cnd_162", "cnd_163"});
        // The forms whose tables carry each row's kind of support go in a file for each kind: "b" the budget's
        // activity, "v" the income-generating one, "t" the funds in temporary disposal. Without it each of the
        // three files would send every kind's rows.
        for (KristaDescription& described : list) {
            // The letter's place in "bvt" plus one is the kind: "cnd_168v.xml" finds "v" at 1 and
            // gets kind 2, "cnd_173t.xml" gets 3. "cnd_125v.xml" is left without a kind, as 125 is
            // not among the numbers. The loop has to come after all the additions, or those below
            // it would miss their kinds.
            static const QRegularExpression by_kind(u"^cnd_(168|169|173|178|373)([bvt])\\.xml$"_s);
            const auto match = by_kind.match(described.file);
            if (match.hasMatch()) described.kind = int(u"bvt"_s.indexOf(match.captured(2))) + 1;
        }
        return list;
    }
    // A file for each kind of support, which takes that kind's rows; 0503779 calls two of its kinds otherwise.
    const auto by_kind = [&](const char* form, std::vector<int> kinds, std::vector<int> numbers) {
        for (std::size_t k = 0; k < kinds.size(); ++k) {
            list.push_back(
                {QString("cnd_%1_%2.xml").arg(QString::fromLatin1(form)).arg(kinds[k]), numbers[k], kinds[k]});
        }
    };
    // Kind 3 has no file for these five forms, so their rows of that kind, if there are any, are
    // reported through `unsent_kinds`.
    const std::vector<int> kinds{2, 4, 5, 6, 7};
    for (const char* form : {"725", "737", "769", "738", "768"}) by_kind(form, kinds, kinds);
    by_kind("779", {2, 3, 4, 5, 6, 7}, {2, 3, 247, 56, 6, 7});
    by_kind("773", {2, 3, 4, 5, 6, 7}, {2, 3, 4, 5, 6, 7});
    add({"cnd_776", "cnd_772", "cnd_771", "cnd_766", "cnd_761", "cnd_710", "cnd_730", "cnd_721"});
    return list;
}

namespace {

KristaSources sources_of(const Context& context, const KristaRequest& request) {
    const YearFolder& folder = context.folder();
    KristaSources sources;
    // `folder` is held by reference, so the sources must not outlive the context; the path of the
    // regions is copied.
    sources.table = [&folder, regions = request.regions](const QString& name) -> std::optional<Table> {
        // This one name is not looked up in the year folder: it stands for the file that the
        // request gives. A blank path or an absent file counts as an absent table, not as an
        // error.
        if (name == u"prim2") {
            if (regions.trimmed().isEmpty() || !file_exists(regions)) return std::nullopt;
            return read_dbf(regions);
        }
        if (!folder.has(name)) return std::nullopt;
        return folder.read(name);
    };
    sources.organisation_type = int(context.OrgType());
    sources.second_kind = SupportKinds(folder).plat_mark(Funding::own_income);
    return sources;
}

// Whether every row of the prepared table holds one of the kinds of support: the files of those kinds took it whole.
bool only_kinds(const std::vector<Table>& tables, const QString& name, const QSet<int>& kinds) {
    const auto table = std::ranges::find_if(
        tables, [&](const Table& prepared) { return prepared.name().compare(name, Qt::CaseInsensitive) == 0; });
    // Without the table or its column of kinds no row can be told apart by kind, so nothing is
    // reported as left behind.
    if (table == tables.end() || !table->has(prepared::kind_number)) return true;
    for (ConstRow row : *table) {
        const Value& kind = row.value(prepared::kind_number);
        // An empty kind belongs to no file's set and counts as left behind. With kinds {2, 4}, a
        // single row of kind 3 makes the answer false.
        if (kind.is_null() || !kinds.contains(kind.as<Decimal>().to_int())) return false;
    }
    return true;
}

// Only the first row is read. Without the table, the column or any row the code is empty.
QString budget_code_of_324(const YearFolder& folder) {
    if (!folder.has(u"templ324")) return {};
    const Table scheme = folder.read(u"templ324");
    constexpr TextColumn b_kode{u"b_kode"};  // the budget code under which 0503324 goes
    return scheme.has(b_kode) && !scheme.empty() ? scheme.front()[b_kode].trimmed() : QString();
}

}  // namespace

// The preparation comes before the folder and the files, so that a missing table stops the run
// with nothing written. From there on an `Error` from writing or reading a description costs only
// that description.
KristaRunResult run_krista_export(const Context& context, const KristaRequest& request) {
    const KristaSources sources = sources_of(context, request);
    const KristaPrepared prepared = prepare_krista(sources, request);
    const std::vector<Table>& tables = prepared.tables;

    // A folder of this run's own, so that no table of an earlier run is sent again.
    QTemporaryDir data(file_in(context.TmpDir(), u"krista-XXXXXX"_s));
    if (!data.isValid()) throw Error(u"Не создана папка данных выгрузки в Кристу в "_s + context.TmpDir());
    for (const Table& table : tables) write_dbf(file_in(data.path(), table.name() + u".dbf"_s), table);

    const QString template_path =
        request.template_path.isEmpty() ? resolve_path(context.BasePath(), u"XmlTmplt.xml"_s) : request.template_path;
    KristaRunResult result{.without_rows = prepared.without_rows};
    // The tables that the written files' descriptions name, by their stems in lower case, each with the kinds of
    // support whose rows went; none when a file took all its rows.
    std::map<QString, std::optional<QSet<int>>> sent;
    for (const KristaDescription& described : krista_descriptions(request, sources.organisation_type)) {
        KristaConditions conditions{
            .description = resolve_path(context.BasePath(), described.file),
            .activities = {{.condition = described.kind ? QString("plat_mark = %1").arg(*described.kind) : QString(),
                            .number = described.caption_number}},
            .facial_account = request.facial_account.trimmed(),
            .region = request.region,
            .report_date = request.report_date,
            .month = request.month,
            .year = request.year,
            .report_folder = request.report_folder,
            .org_level = request.org_level,
            .data_folder = data.path(),
        };
        if (described.file == u"cnd_324.xml") conditions.budget_code = budget_code_of_324(context.folder());
        try {
            const Written written = write_krista_xml(template_path, conditions);
            // No path means no file: the tables of this description are then not noted as sent,
            // and their forms can still turn up in `unsent`.
            if (!written.path) continue;
            result.written.push_back(*written.path);
            // The description is read again with the same budget code to learn which tables its
            // pages name. The path is recorded before that, so a file already written stays in the
            // result even if this reading fails.
            const Description read =
                read_description(conditions.description, DescriptionFormat::krista, conditions.budget_code);
            for (const DescribedPage& page : read.pages) {
                const QString stem = QFileInfo(page.table).completeBaseName().toLower();
                // A new table starts with an empty set. Files for kinds 2 and 4 make it {2, 4}; a
                // file without a kind clears the optional, which means that all rows went, and
                // later kinds no longer change that.
                const auto [at, first] = sent.try_emplace(stem, QSet<int>());
                if (!described.kind)
                    at->second.reset();
                else if (at->second)
                    at->second->insert(*described.kind);
            }
        } catch (const Error& error) {
            // A missing template fails every description alike: it is told once, not once for each of them.
            if (std::ranges::find(result.failures, error.message()) == result.failures.end())
                result.failures.push_back(error.message());
        }
    }
    // A form with rows that no written file took would otherwise go unnoticed beside the files that were written.
    for (const QString& form : request.forms) {
        // Forms without rows have already been told as such, and a form chosen twice is named here
        // once.
        if (std::ranges::find(result.without_rows, form) != result.without_rows.end() ||
            std::ranges::find(result.unsent, form) != result.unsent.end())
            continue;
        bool made = false, went = false, kinds_left = false;
        for (const auto& [of, table] : prepared.made) {
            if (of != form) continue;
            made = true;
            // The keys of `sent` are in lower case, so the table's name has to be lowered too
            // before the search.
            const auto taken = sent.find(table.toLower());
            if (taken == sent.end()) continue;
            went = true;
            if (taken->second) kinds_left = kinds_left || !only_kinds(tables, table, *taken->second);
        }
        // One table sent is enough for the form not to be `unsent`. A form that no block prepared
        // has no entry in `made` and is not told here.
        if (made && !went) result.unsent.push_back(form);
        if (went && kinds_left) result.unsent_kinds.push_back(form);
    }
    return result;
}

// Requests are independent: an `Error` from one becomes a message and the next still runs. Other
// exceptions are not caught.
KristaRunResult run_krista_exports(const Context& context, const std::vector<KristaRequest>& requests) {
    KristaRunResult result;
    // Keeps a message once across all the requests, as the run itself does across its
    // descriptions: a template missing for two requests gives one line if the texts are equal.
    const auto tell = [&](const QString& failure) {
        if (std::ranges::find(result.failures, failure) == result.failures.end()) result.failures.push_back(failure);
    };
    for (const KristaRequest& request : requests) {
        try {
            KristaRunResult part = run_krista_export(context, request);
            result.written.insert(result.written.end(), part.written.begin(), part.written.end());
            for (const QString& failure : part.failures) tell(failure);
            result.without_rows.insert(result.without_rows.end(), part.without_rows.begin(), part.without_rows.end());
            result.unsent.insert(result.unsent.end(), part.unsent.begin(), part.unsent.end());
            result.unsent_kinds.insert(result.unsent_kinds.end(), part.unsent_kinds.begin(), part.unsent_kinds.end());
        } catch (const Error& failure) {
            tell(failure.message());
        }
    }
    return result;
}

}  // namespace zelmina
