#include "reports/engine/batch.h"

#include <QSet>
#include <algorithm>

#include "app/lookups.h"
#include "app/session.h"
#include "base/error.h"
#include "calc/columns.h"
#include "calc/totals/link_totals.h"
#include "calc/zapot.h"
#include "reports/engine/registry.h"
#include "storage/year_folder.h"

namespace zelmina {
namespace {

std::vector<Organisation> chosen_organisations(const Context& context, const BatchRequest& request) {
    std::vector<Organisation> chosen = Organisations(context.folder()).all();
    std::erase_if(chosen, [&](const Organisation& organisation) {
        return (!request.open_form && !organisation.listed()) ||
               (!request.ginn.isEmpty() && organisation.inn != request.ginn.trimmed()) ||
               (!request.gid.empty() && std::ranges::count(request.gid, organisation.id) == 0);
    });
    std::ranges::stable_sort(chosen, {}, &Organisation::inn);
    return chosen;
}

bool is_hidden_account(const Context& context, const FormRow& form) {
    const auto is_account = [&](ConstRow line) { return line[col::chet].trimmed() == form.selector.f_chet; };
    return !form.selector.f_chet.isEmpty() &&
           voc_temp(context.folder(), form.sxema, col::show_flag, is_account) != true;
}

std::vector<FormRow> candidate_forms(const Context& context, const BatchRequest& request) {
    if (request.open_form) return {*request.open_form};
    std::vector<FormRow> forms = context.forms().rows();
    std::erase_if(forms, [&](const FormRow& form) {
        const bool is_asked_for =
            request.gform.isEmpty() || occurs(form.parent_n, request.gform) || occurs(form.form_kod, request.gform);
        const bool suits_type =
            form.org_type.isEmpty() || form.org_type.contains(QString::number(int(context.OrgType())));
        return !has_report_class(form) || !form.form_inc || !is_asked_for || !suits_type ||
               is_hidden_account(context, form);
    });
    return forms;
}

bool is_made_for(const FormRow& form, const SupportKind* kind) {
    return kind && form.inoe.split(u',', Qt::SkipEmptyParts).contains(kind->vbd) &&
           (form.selector.f_chet.isEmpty() || form.selector.f_chet.startsWith(kind->vbd)) &&
           (kind->makes(form.parent_n) || kind->makes(form.form_kod));
}

// The captions that two forms of the run share: the certificate 0503110 of a financial body stands under both its
// balances, 0503130 and 0503140, and the list tells each by its balance.
QSet<QString> shared_captions(const std::vector<FormRow>& forms) {
    QSet<QString> seen, shared;
    for (const FormRow& form : forms) {
        if (form.is_account()) continue;
        if (seen.contains(form.caption())) shared.insert(form.caption());
        seen.insert(form.caption());
    }
    return shared;
}

// The forms of one organisation, as the result lists them.
class FormEntries {
public:
    explicit FormEntries(const QSet<QString>& shared_captions) : shared_captions_(shared_captions) {}

    void add(const FormRow& form, const QString& markers) {
        // Each certificate's number comes once, before its own first account: the accounts of 0503125 and 0503725
        // share their codes.
        const bool opens_accounts = form.handling.listed_under_group && !groups_listed_.contains(form.parent_n);
        if (opens_accounts) groups_listed_.insert(form.parent_n);
        entries_ << (opens_accounts ? form.parent_n + ':' : QString()) + with_marker(name_of(form), markers);
        markers_ += markers;
    }

    void report(const Organisation& organisation, bool names_forms, QStringList& lines) const {
        if (entries_.isEmpty()) return;
        lines << organisation.inn + '.' + organisation.plat_mark +
                     (names_forms ? ": " + entries_.join(", ") : markers_);
    }

private:
    QString name_of(const FormRow& form) const {
        if (form.is_account()) return form.form_num.trimmed();
        const QString caption = form.caption();
        return shared_captions_.contains(caption) ? caption + " к ф." + form.parent_n.trimmed() : caption;
    }

    const QSet<QString>& shared_captions_;
    QStringList entries_;
    QString markers_;
    QSet<QString> groups_listed_;
};

class BatchRun {
public:
    BatchRun(Context& context, const BatchRequest& request)
        : context_(context), request_(request), calculates_(request.calcform && !request.open_form) {}

    BatchResult run() {
        // The schemes first, since they tell which accounts have forms.
        if (request_.calculated) {
            context_.folder().transact([&](Transaction& change) { request_.calculated->write_works(change); });
        }
        const std::vector<FormRow> forms = candidate_forms(context_, request_);
        const QSet<QString> shared = shared_captions(forms);
        const std::vector<Organisation> organisations = chosen_organisations(context_, request_);
        const SupportKinds kinds(context_.folder());

        Progress progress(context_.dialogs(), "Пересчет итогов", organisations.size());
        for (const Organisation& organisation : organisations) {
            progress.step(organisation.inn + ' ' + organisation.org_name);
            FormEntries saved(shared), not_saved(shared);
            for (const FormRow& form : forms) {
                if (!request_.open_form && !is_made_for(form, kinds.find(organisation.plat_mark))) continue;
                if (const auto entry = attempt(form, organisation))
                    (entry->done ? saved : not_saved).add(form, entry->soer);
            }
            saved.report(organisation, !request_.open_form, saved_);
            not_saved.report(organisation, !request_.open_form, not_saved_);
        }
        return {.text = text(), .told = told_};
    }

private:
    // Of an organisation that forbids calculation only the saved reports are taken, and only totalled.
    bool calculates(const Organisation& organisation) const { return calculates_ && !organisation.iskl_ras; }

    // Nothing when the organisation has no such report.
    std::optional<Outcome> attempt(const FormRow& form, const Organisation& organisation) {
        try {
            return calculates(organisation) || is_saved(form, organisation) ? save_anew(form, organisation)
                                                                            : std::nullopt;
        } catch (const Cancelled&) {
            throw;
        } catch (const Error& error) {
            return Outcome{.done = false, .soer = " (" + error.message() + ')'};
        }
    }

    bool is_saved(const FormRow& form, const Organisation& organisation) const {
        return read_if_present(context_.folder(), form.param_str,
                               {.organisations = {{organisation.id}}, .month = request_.month})
            .any([&](ConstRow row) { return form.selector.matches(row); });
    }

    std::optional<Outcome> save_anew(const FormRow& form, const Organisation& organisation) {
        const auto report = make_report(context_, form, {organisation.id, request_.month, request_.caller});
        told_.add(report->load());
        // A report that calculates itself does so over the rows that were saved, since what the user completed of
        // them stays; what the calculation of all forms made of it is taken only where its own makes nothing.
        std::optional<Calculation> staged = calculated(*report);
        Calculation::End ended = Calculation::End::unchanged;
        if (calculates(organisation) && form.has('z')) {
            const Outcome calculated = report->calculate(&ended);
            told_.add(calculated);
            if (!calculated.done) return Outcome{.done = false, .soer = "(ош.расчета)"};
        }
        if (staged && ended == Calculation::End::unchanged) {
            const Outcome taken = report->take_calculation(std::move(*staged));
            told_.add(taken);
            if (!taken.done) return Outcome{.done = false, .soer = "(ош.расчета)"};
        } else if (staged) {
            for (const ReplacedReport& other : staged->replaced)
                report->replace_partner_on_save(other.table, other.where);
        }
        if (report->rows().empty()) return std::nullopt;

        Outcome saved = save(*report);
        told_.add(saved);
        if (report->description().dynamic999 && !report->rows().empty() && is_control_line(report->rows().back())) {
            saved.soer += "(ош.999)";
        }
        return saved;
    }

    std::optional<Calculation> calculated(const creport& report) const {
        if (!request_.calculated) return std::nullopt;
        const FormRow& form = report.form();
        return request_.calculated->report(
            form.param_str, report.org_id(), report.month(), [&](ConstRow row) { return form.selector.matches(row); },
            report.rows());
    }

    Outcome save(creport& report) {
        if (!request_.calculated || postings_kept_) return report.save_click();
        struct NotSaved {};
        Outcome saved;
        try {
            context_.folder().transact([&](Transaction& change) {
                request_.calculated->write_files(change);
                saved = report.save_click();
                if (!saved.done) throw NotSaved{};
            });
            postings_kept_ = true;
        } catch (const NotSaved&) {
            // The outcome says why, and the copy waits for the next report.
        }
        return saved;
    }

    QString text() const {
        const QString separator = request_.open_form ? ", " : ";\n";
        const QString heading = calculates_ ? "Расчитаны отчеты для ИНН:\n" : "Пересчитаны итоги для ИНН:\n";
        const QString done = saved_.isEmpty() ? "Отчеты не созданы" : heading + saved_.join(separator);
        return not_saved_.isEmpty() ? done : done + "\n\nНе сохранены отчеты для ИНН:\n" + not_saved_.join(separator);
    }

    Context& context_;
    const BatchRequest& request_;
    const bool calculates_;
    QStringList saved_;
    QStringList not_saved_;
    Outcome told_;
    bool postings_kept_ = false;
};

// The stations worth a warning are those at work on what the run rewrites: the open form, whoever's it is, or the
// one organisation asked for, or, when many are, anything at all. A station names the form that it works on as its
// claim does, an account with the number of its form.
bool confirm_despite_others(Context& context, const BatchRequest& request) {
    const Session session(context);
    if (request.open_form) return session.confirm_despite_others(request.open_form->label());
    if (!request.ginn.trimmed().isEmpty()) return session.confirm_despite_others({}, request.ginn.trimmed());
    if (request.gid.size() == 1) {
        const Organisations organisations(context.folder(), request.gid);
        if (const Organisation* one = organisations.find(request.gid.front()))
            return session.confirm_despite_others({}, one->inn.trimmed());
    }
    return session.confirm_despite_others();
}

}  // namespace

BatchResult glob_itog(Context& context, const BatchRequest& request) {
    if (!request.others_asked && !confirm_despite_others(context, request)) return {.declined = true};
    return BatchRun(context, request).run();
}

bool calculate_and_save_month(Context& context, const Organisation& organisation, int month) {
    // The forms are of the month asked for, whatever the report month of the settings.
    Context of_month = context;
    of_month.settings.qmembase.month_bas = month;
    const std::optional<AllFormsRun> calculated = zapot_all_forms(of_month, organisation.inn, organisation.plat_mark);
    if (!calculated) return false;
    glob_itog(of_month, {.month = month,
                         .caller = Caller::start_up,
                         .gid = {organisation.id},
                         .calcform = true,
                         .calculated = &calculated->reports});
    return true;
}

}  // namespace zelmina
