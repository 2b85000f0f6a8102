// "Сохранить" of the import.

#include <QFileInfo>

#include "app/session.h"
#include "app/status_stamps.h"
#include "base/error.h"
#include "exchange/import/assent.h"
#include "exchange/import/destinations.h"
#include "exchange/import/report_import.h"
#include "exchange/package/layout.h"
#include "output/explanatory_note.h"
#include "reports/engine/outcome.h"
#include "reports/engine/registry.h"
#include "storage/paths.h"

namespace zelmina {
namespace {

using package_col::org_name;

// These are columns of the account lines in a form's scheme and of the `org` rows that a new kind
// of support adds.
constexpr TextColumn full_name{u"full_name"}, f_chet{u"f_chet"};
constexpr FlagColumn show_flag{u"show_flag"};

// An account stays out of the tree of forms until it is used.
bool show_account(Transaction& change, const FormRow& form) {
    // A null flag counts as hidden too, since it differs from true. A line already shown does not
    // match, so the update touches just what changes.
    const auto is_hidden = [&](ConstRow line) {
        return line[col::chet].trimmed() == form.selector.f_chet && line.get(show_flag) != true;
    };
    // The count of changed lines becomes the answer: an account that was visible before gives
    // false, and the caller then does not report a changed list.
    return change.update(form.sxema, {.where = is_hidden}, [](Row line) { line[show_flag] = true; }) > 0;
}

}  // namespace

// One object serves one call of save(). run() asks first, then hands each page's rows to take(),
// part by part and receiver by receiver. What succeeds is collected in `saved_`, what fails in
// `errors_`, and the reports' own messages in `told_`, so that the user is told once, after the
// last report, instead of after each.
class ReportImport::Saving {
public:
    // The choices are copied because the options are completed here; the caller's own stay as they
    // were.
    Saving(ReportImport& import, const ImportChoices& choices)
        : import_(import), context_(import.context_), target_(import.target_), choices_(choices) {
        // The rows were read, and corrected by the forms, as those of one format.
        choices_.options.source = import.options_.source;
        choices_.options.excel_variant = import.options_.excel_variant;
        // Each press of "Сохранить" is an import of its own.
        choices_.options.cleared_inns = std::make_shared<std::set<QString>>();
        // Without "Все ВФО", or into the open report, only the chosen kind is saved: the INN's other kinds keep theirs.
        if (!choices_.all_kinds || target_.open_report)
            choices_.options.saved_organisations = std::set{target_.organisation.id};
    }

    // The question about other stations comes before any write, so that a refusal leaves the
    // folder as it was.
    bool run() {
        if (!confirm_despite_others()) return false;
        import_.keep_copy();
        if (import_.has_own_rows()) store_notes();
        // The second window offers no kinds: rows of a kind that the INN lacks stay unsaved.
        if (choices_.variant == ImportVariant::first) {
            // This has to precede save_pages(), which reads the organisations of the INN: a kind
            // accepted here then receives its report in the same save.
            for (const PreviewPage& page : import_.pages_) offer_new_kinds(page);
        }
        save_pages();
        told_.show(context_.dialogs());
        tell_result();
        // Nothing saved is no success, even with nothing gone wrong: the window stays for the INN to be replaced.
        return errors_.isEmpty() && (target_.open_report || !saved_.isEmpty());
    }

private:
    // With a report open the ticks are not consulted, and each part of the page counts.
    std::vector<FormRow> ticked_parts(const PreviewPage& page) const {
        std::vector<FormRow> parts = page.parts;
        if (!target_.open_report) std::erase_if(parts, [&](auto& part) { return !import_.list_.is_to_be_saved(part); });
        return parts;
    }

    // Nobody else at work means true without a question. The stations are gathered over the ticked
    // parts of a page, so one that holds three of its accounts open is named once. "No" is the
    // default answer.
    bool confirm_despite_others() const {
        const QString& inn = target_.organisation.inn;
        QString lines;
        for (const PreviewPage& page : import_.pages_) {
            QStringList sessions;
            for (const FormRow& part : ticked_parts(page)) {
                for (const auto& other : Session(context_).others_at_work(part.label(), inn)) sessions << other.who();
            }
            sessions.removeDuplicates();
            if (!sessions.isEmpty()) lines += u'\n' + page.caption + ": " + sessions.join(u' ');
        }
        return lines.isEmpty() ||
               context_.dialogs().confirm({"Отчеты для ИНН " + inn + " открыты на локальных станциях" + lines,
                                           "Продолжить запись?", Answer::no});
    }

    // A note that was worked on here after the day of the sender's stays.
    void store_notes() const {
        // The month in the target's path comes from the rows read, as it does for the reports
        // themselves.
        for (const auto& [templ_name, sent] : import_.file_.notes) {
            const QFileInfo stored(
                explanatory_note_path(context_, templ_name, target_.organisation.inn, import_.month()));
            // Days are compared, not times: a note stored on the 5th at 18:00 gives way to one
            // sent on the 5th at 09:00, while one stored on the 6th stays.
            if (stored.exists() && stored.lastModified().date() > QFileInfo(sent).lastModified().date()) continue;
            copy_file(sent, resolve_path(make_folder(stored.path()), stored.fileName()));
        }
    }

    // The rows for `org` of the kinds of support that the page brings.
    Table unregistered(const PreviewPage& page) const {
        // The directory is built anew for each page, so a kind that the user accepted for an
        // earlier page is found here and not offered again.
        const Organisations directory(context_.folder());
        Table found = page.rows.filter([&](ConstRow row) { return import_.is_of_unknown_kind(row); })
                          .select({col::inn, col::plat_mark, org_name})
                          .distinct({col::inn, col::plat_mark});
        found.add_column(found.field(org_name).renamed(full_name));
        for (Row row : found) {
            row[full_name] = row[org_name];
            // The rows may carry the organisation's short code. The whole INN must stand here
            // before the lookup below, and it is also what gets written to `org`.
            if (import_.is_own(row[col::inn])) row[col::inn] = target_.organisation.inn;
        }
        found.erase_if([&](ConstRow row) { return directory.find(row[col::inn], row[col::plat_mark]) != nullptr; });
        return found;
    }

    // Asks about the kinds of one page and, on consent, registers them. A page without a ticked
    // part is passed over, since nothing of it will be saved. After a refusal the rows of those
    // kinds find no receiver in save_pages().
    void offer_new_kinds(const PreviewPage& page) {
        const Table added = unregistered(page);
        if (added.empty() || ticked_parts(page).empty()) return;
        const std::vector<QString> kinds = added.values(col::plat_mark);
        // The form is repeated once for each row to be added, so two new kinds give its number
        // twice, matching the two kinds listed after it.
        const QString forms = QStringList(added.size(), page.parts.front().ei_alias.mid(1)).join(u',');
        if (!context_.dialogs().confirm({"Обнаружены отчеты " + forms + " по деятельности " +
                                             QStringList(kinds.begin(), kinds.end()).join(u','),
                                         "Добавить ИНН с новым видом деятельности?"})) {
            return;
        }
        context_.folder().transact([&](Transaction& change) { change.append(u"org", added); });
        // The list of the INN's own kinds must follow the directory, because the next page is
        // tested against it.
        import_.read_own_kinds();
        import_.changed_lists_ = true;
    }

    // Those whose kind of support makes the form, each kind once.
    std::vector<Organisation> receivers(const FormRow& form) const {
        const bool all_kinds = choices_.all_kinds && !target_.open_report;
        std::vector<Organisation> found;
        for (const Organisation& one : all_kinds ? same_inn_ : std::vector{target_.organisation}) {
            const SupportKind* kind = kinds_.find(one.plat_mark);
            // The first organisation of a kind wins. As save_pages() puts the chosen one in front,
            // a second entry with the same kind is the one that drops out.
            const bool is_first = std::ranges::count(found, one.plat_mark, &Organisation::plat_mark) == 0;
            if (kind && is_first && kind->makes(listed_code(form))) found.push_back(one);
        }
        return found;
    }

    // The page's rows for one kind of support, marked with the organisation's id. Both spellings
    // of the INN are accepted, the short code and the whole one.
    Table own_rows(const PreviewPage& page, const Organisation& organisation) const {
        Table rows = page.rows.filter([&](ConstRow row) {
            return import_.is_own(row[col::inn]) && row[col::plat_mark] == organisation.plat_mark;
        });
        rows.add_column(integer_field(col::org_id));
        rows.fill(col::org_id, organisation.id);
        return rows;
    }

    void save_pages() {
        // The chosen row leads, should the directory have its kind twice.
        same_inn_ = Organisations(context_.folder()).with_inn(target_.organisation.inn);
        // The chosen organisation now stands in the list twice; receivers() drops the later one by
        // its kind.
        same_inn_.insert(same_inn_.begin(), target_.organisation);

        Progress progress(context_.dialogs(), "Сохранение отчетов", import_.pages_.size());
        const Assent assent(context_);
        for (const PreviewPage& page : import_.pages_) {
            progress.step(page.caption);
            // The first part decides for the whole page which kinds make the form.
            for (const Organisation& organisation : receivers(page.parts.front())) {
                const Table rows = own_rows(page, organisation);
                for (const FormRow& part : ticked_parts(page)) {
                    // A part without rows is passed on as well, because an open report has to tell
                    // the user that it received none.
                    take(part, organisation, rows.filter(rows_of_part(context_.forms(), part)));
                }
                if (!target_.open_report) report_strays(page, rows);
            }
        }
    }

    // Rows of an account or a section that this folder has no form for.
    void report_strays(const PreviewPage& page, Table rows) {
        // All parts of the page are removed here, not just the ticked ones: rows that the user
        // left unticked are no strays. What remains belongs to no part.
        for (const FormRow& part : page.parts) rows.erase_if(rows_of_part(context_.forms(), part));
        for (ConstRow row : rows) {
            const QString account = page.parts.front().is_account() ? u'(' + row[f_chet].trimmed() + u')' : QString();
            // Ten stray rows of one account give ten equal lines, which tell_result() reduces to
            // one.
            errors_ << "Нет объекта отчета " + page.caption + account;
        }
    }

    // Sends the rows of one part to the open report or into a saved one. An empty part is skipped
    // silently when saving, so the stored report is not replaced by nothing.
    void take(const FormRow& part, const Organisation& organisation, const Table& rows) {
        if (target_.open_report) return fill_open_report(*target_.open_report, rows);
        if (rows.empty()) return;
        Outcome outcome;
        try {
            outcome = save_report(part, organisation, rows);
        } catch (const Error& error) {
            // An error ends this report and not the import: it becomes a failed outcome, and the
            // loop goes on with the next part.
            outcome = {.done = false, .soer = ": " + error.message()};
        }
        told_.add(outcome);
        const QString entry = with_marker(part_caption(part), outcome.soer);
        if (outcome.done) {
            saved_ << entry;
        } else {
            errors_ << "Не сохранен отчет " + entry;
        }
    }

    // The rows go in first and the totals are worked out last, because they depend on the rows.
    // The target article that they return is kept for the window.
    void fill_open_report(creport& report, const Table& rows) {
        if (rows.empty()) {
            errors_ << "Для организации нет отчета " + part_caption(report.form());
            return;
        }
        told_.add(report.take_imported(rows, choices_.options));
        if (!target_.replaced_partner.isEmpty()) {
            // The section is captured by value, so the test does not depend on the report's form
            // or on this object.
            report.replace_partner_on_save(target_.replaced_partner, [section = report.form().selector](ConstRow row) {
                return section.matches(row);
            });
        }
        const Outcome totalled = report.total();
        told_.add(totalled);
        import_.open_report_focus_ = totalled.focus;
    }

    // Loads the stored report, lets it take the rows and saves it. A report left without rows is
    // given up before the transaction is opened.
    Outcome save_report(const FormRow& form, const Organisation& organisation, const Table& rows) {
        // The month that the rows carry: a package's own, once it is the report month, or the month shown.
        const auto report = make_report(context_, form, {organisation.id, import_.month(), Caller::importing});
        told_.add(report->load());
        told_.add(report->take_imported(rows, choices_.options));
        // Saving nothing would only erase the report that is there.
        if (report->rows().empty()) return {.done = false, .soer = ": ни одна строка не принята"};

        Outcome outcome;
        context_.folder().transact([&](Transaction& change) {
            outcome = report->save_click();
            // A declined or failed save leaves here, before the stamps and the account's flag are
            // set.
            if (!outcome.done) return;
            for (const Stamp kind : {Stamp::imported, Stamp::saved}) {
                f_data_mdk(context_, kind, form, report->rows(), {.time = time_});
            }
            if (form.is_account() && show_account(change, form)) import_.changed_lists_ = true;
        });
        return outcome;
    }

    // Errors give a warning that also lists what was saved. Without errors the saved reports are
    // listed, or the lack of any; an open report filled without errors gets no message here.
    // Captions do not name the kind of support, so a form saved alike for two kinds appears once.
    void tell_result() {
        errors_.removeDuplicates();
        saved_.removeDuplicates();
        const QString saved = saved_.join(", ");
        if (!errors_.isEmpty()) {
            const QString others = saved.isEmpty() ? "" : "\n\nВыполнено сохранение отчетов: " + saved;
            context_.dialogs().inform({errors_.join(u'\n') + others, "Прерывание.", Icon::warning});
        } else if (!target_.open_report) {
            context_.dialogs().inform(
                {saved.isEmpty() ? "Ни один отчет не сохранен." : saved, "Выполнено сохранение отчетов:"});
        }
    }

    ReportImport& import_;
    Context& context_;
    const ImportTarget& target_;
    ImportChoices choices_;
    // Taken once, so that all reports of one press carry the same time in their stamps.
    const QDateTime time_ = context_.clock().now();
    const SupportKinds kinds_{context_.folder()};
    // Empty until save_pages() fills it, which must come before receivers() is asked for all
    // kinds.
    std::vector<Organisation> same_inn_;
    QStringList saved_;
    QStringList errors_;
    Outcome told_;
};

bool ReportImport::save(const ImportChoices& choices) {
    if (!can_save()) throw Error("Месяц в отчетах не совпадает с отчетным месяцем.");
    // The focus of an earlier save must not survive one that sets none.
    open_report_focus_.reset();
    return Saving(*this, choices).run();
}

}  // namespace zelmina
