/*
 * Carries one export from the choice of organisations to the sent files. select() fills the
 * organisations and forms, prepare() builds the shipment from them, and control() completes it
 * with the note on the control and the month's stamps. send() hands that shipment to the chosen
 * format and only then stamps the year folder. The steps share prepared_, whose absence makes
 * control() and send() do nothing, so a changed choice drops it first. status_ is a working copy
 * in which the stamps are set ahead of the sending.
 */
#include "exchange/export/export_run.h"

#include <algorithm>
#include <iterator>

#include "app/lookups.h"
#include "app/stamp_order.h"
#include "base/text.h"
#include "exchange/export/side_files.h"
#include "exchange/keysystems/export_switches.h"
#include "exchange/package/layout.h"
#include "storage/paths.h"

namespace zelmina {
namespace {

using Verdict = ExportControl::Verdict;

const QString not_passed = "МДК не пройден.";
const QString how_to_send = "Кнопка <Отправить> формирует архив для передачи";

// A financial body that passes on another's reports does not answer for their control.
bool passes_on_reports(const Context& context, const QString& inn) {
    // A body of type budgets always counts, a financial body only above the level of a rural
    // settlement. An export for all organisations comes with an empty INN, which differs from any
    // filled KodB.
    const bool is_body =
        context.OrgType() == OrganisationType::budgets || (context.OrgType() == OrganisationType::financial_body &&
                                                           context.budget_level() != BudgetLevel::rural_settlement);
    return is_body && inn != context.KodB();
}

std::optional<Message> folder_refusal(const QString& folder) {
    if (folder.isEmpty()) return Message{"Не определена папка экспорта", "Прерывание"};
    if (!folder_exists(folder)) return Message{"Недоступна папка экспорта\n" + folder, "Прерывание"};
    return {};
}

}  // namespace

ExportRun::ExportRun(Context& context, ExportStart start)
    : context_(context), start_(std::move(start)), period_(period_ending_in(start_.month)) {
    erase_text_files(context_);
    // Must come before the note is set, which reads the owner's INN from exported_.
    select(start_.mode, start_.org_id);
    soo_mdk_ = passes_on_reports(context_, start_.org_id ? exported_.owner.inn : QString()) ? "-" : not_passed;
}

void ExportRun::select(ExportMode mode, int org_id) {
    ExportedOrganisations found = choose_for_export(context_, mode, org_id, start_.filter_text);
    // When nothing is found the user is told and the earlier organisations and forms stay as they
    // were.
    if (found.chosen.empty()) {
        const QString whose = found.key.isEmpty() ? QString() : "для " + found.key;
        return context_.dialogs().inform({"Нет подготовленных документов " + whose, "Прерывание"});
    }
    // The forms are built while found is still whole, since the next line moves it away.
    forms_ = offered_forms(context_, found, start_.month);
    exported_ = std::move(found);
}

bool ExportRun::has_reports() const {
    return std::ranges::any_of(forms_, &OfferedForm::has_rows);
}

QString ExportRun::title() const {
    if (exported_.chosen.empty()) return "Экспорт отчетов";
    if (exported_.mode == ExportMode::summary) return "Экспорт отчетов всех учреждений";
    if (exported_.mode == ExportMode::by_consolidated_inn) return "Экспорт отчетов по сводному ИНН: " + exported_.key;
    const Organisation& first = exported_.chosen.front();
    return u"Экспорт отчетов: %1, %2%3"_s.arg(first.inn, first.org_name, exported_.have_one_inn() ? "" : " и другие");
}

// Leaves the forms, the note soo_mdk_ and status_ alone: the ticks survive a new preparation, and
// read_status() empties status_ before using it again.
void ExportRun::discard() {
    prepared_.reset();
    control_ = {};
    hints_.clear();
}

// Whether grouping by consolidated INN is possible is a question of the whole directory by then: the organisation
// that the export was opened for is forgotten.
void ExportRun::choose_mode(ExportMode mode) {
    discard();
    select(mode, 0);
}

void ExportRun::choose_target(ExportTarget target) {
    // Has to precede discard(), which resets the prepared_ tested here. Without a preparation the
    // list stays whole.
    if (prepared_) std::erase_if(forms_, [](const OfferedForm& offered) { return !offered.form_inc; });
    discard();
    start_.target = target;
}

void ExportRun::choose_period(ControlPeriod period) {
    discard();
    period_ = period;
}

std::vector<FormSwitches> ExportRun::all_keysystems_switches() const {
    if (start_.target != ExportTarget::keysystems) return {};
    // The user's switches go in front of those taken for the listed forms, so a form may occur
    // twice, with the user's choice first.
    std::vector<FormSwitches> all = keysystems_switches_;
    std::ranges::move(keysystems_switches(context_, forms_), std::back_inserter(all));
    return all;
}

Shipment ExportRun::new_shipment() const {
    Shipment shipment = shipment_of(exported_, start_.month, period_, context_.clock().now());
    shipment.keysystems_switches = all_keysystems_switches();
    return shipment;
}

void ExportRun::prepare() {
    discard();
    erase_text_files(context_);
    const ExportFormat& format = export_format(start_.target);
    if (const auto refusal = format.refusal(context_)) return context_.dialogs().inform(*refusal);

    Preparation prepared = prepare_forms(context_, format, exported_, forms_, new_shipment());
    // Written before the return below, so that an empty preparation still leaves its reason in the
    // hints.
    write_hints(prepared);
    if (prepared.pages.empty()) return;

    // Stored before the next two steps, because both work on prepared_: the first reads its forms,
    // the second completes its shipment.
    prepared_ = std::move(prepared);
    try {
        read_status();
        control();
    } catch (...) {
        // A shipment whose control broke off must not stay sendable. With prepared_ reset, send()
        // returns at once.
        discard();
        throw;
    }
}

void ExportRun::write_hints(const Preparation& prepared) {
    // One failed form or one with the control_line mark is enough to replace the success lines,
    // even when other pages were prepared.
    const bool has_errors = !prepared.failures.isEmpty() || std::ranges::any_of(forms_, [](const OfferedForm& offered) {
        return offered.mark == OfferedForm::Mark::control_line;
    });
    if (has_errors) {
        hints_ << "Ошибка при формировании файла экспорта";
        for (const QString& failure : prepared.failures) hints_ << "Ошибка! Не подготовлен отчет " + failure;
    } else if (prepared.pages.empty()) {
        hints_ << QString() << "Отчеты не созданы или не выбраны для экспорта";
    } else {
        // The month is padded to two digits: 5 forms for month 3 give "Подготовлены 5 отчета за 03
        // месяц".
        hints_
            << u"Подготовлены %1 отчета за %2 месяц"_s.arg(prepared.forms.size()).arg(start_.month, 2, 10, QChar(u'0'))
            << "Просмотр  отчетов на вкладках с именами форм" << how_to_send;
    }
}

// Needs prepared_ to be set and at least one chosen organisation. Both the working copy and the
// year folder are stamped with these options, so the two carry the same time.
StampOptions ExportRun::stamp_options() const {
    return {.time = prepared_->shipment.time, .by_inn = true, .exported_first = exported_.chosen.front()};
}

// Stamps tell of the report month, so an export of another month neither carries nor sets them.
void ExportRun::read_status() {
    // Emptied before the early returns, otherwise the stamps of a previous preparation would go
    // into this shipment.
    status_ = {};
    const auto stamp = export_format(start_.target).stamp();
    if (!stamp || start_.month != context_.ReportMonth()) return;
    status_ = read_if_present(context_.folder(), u"data_mdk", {.where = equals(col::month_n, start_.month)});
    if (status_.empty()) return;
    // Only the copy in memory is stamped here. The year folder's table gets its stamps in send(),
    // once the files are out.
    for (const auto& [form, rows] : prepared_->forms)
        stamp_copy(status_, context_, *stamp, form, rows, stamp_options());
}

ControlPeriod ExportRun::control_period() const {
    // In December a half-yearly choice is controlled as annual, unless the chosen node contains
    // "503m"; in June it stays half-yearly. period_ itself keeps what the user chose.
    const bool ends_year = context_.ReportMonth() == 12 && !start_.chosen_node.contains(u"503m");
    return period_ == ControlPeriod::half_yearly && ends_year ? ControlPeriod::annual : period_;
}

void ExportRun::control() {
    if (!prepared_) return;
    // The control tests the report month, and its verdict says nothing of another one.
    const bool is_report_month = start_.month == context_.ReportMonth();
    control_ = is_report_month ? control_before_export(context_, exported_, forms_, control_period(), start_.month)
                               : ExportControl();
    if (!is_report_month) context_.dialogs().notice("МДК выполняется только для отчетного месяца");

    if (control_.verdict == Verdict::not_passed) soo_mdk_ = not_passed;
    if (control_.verdict == Verdict::errors) soo_mdk_ = "См. ошибки МДК";
    if (control_.verdict == Verdict::passed) {
        soo_mdk_ = "МДК пройден. Ошибок нет.";
        // Comes before finish_shipment(), which copies the rows of status_ into the shipment; a
        // later stamp would miss it.
        stamp_as_controlled();
    }
    finish_shipment();
}

void ExportRun::stamp_as_controlled() {
    const Stamp kind = exported_.have_one_inn() ? Stamp::controlled : Stamp::controlled_in_consolidation;
    for (Row row : status_) {
        // The table holds the whole month, so rows of organisations outside this export keep the
        // stamps they have.
        if (std::ranges::count(exported_.chosen, QString(row[col::inn]), &Organisation::inn) == 0) continue;
        row[stamp_column(kind)] = prepared_->shipment.time;
    }
}

void ExportRun::finish_shipment() {
    Shipment& shipment = prepared_->shipment;
    for (auto& [alias, table] : shipment.tables) {
        // Overwrites the whole column, so a repeated control replaces the note of the one before.
        if (table.has(package_col::mdk)) table.fill(package_col::mdk, soo_mdk_);
    }

    // Rows with neither export stamp stay out of the shipment, even if they have just been stamped
    // as controlled.
    Table exported = status_.filter([](ConstRow row) {
        return row[stamp_column(Stamp::packed)].isValid() || row[stamp_column(Stamp::keysystems)].isValid();
    });
    if (exported.empty()) return;
    exported = exported.sorted_by({col::inn, col::plat_mark, ColumnName(u"kodform"), ColumnName(u"form_num")});
    mark_stamp_order(exported, StampOrderRules::of_export());
    shipment.status = exported;
}

Sent ExportRun::send(const SendRequest& request) {
    if (!prepared_) return {};
    const ExportFormat& format = export_format(start_.target);
    const QString folder = resolve_path(request.folder.trimmed());
    // Blankness is tested on the request, not on the resolved path, so that an unfilled folder is
    // reported as not chosen rather than as unavailable.
    const auto refusal = folder_refusal(is_blank(request.folder) ? QString() : folder);
    Sent sent = refusal ? Sent::refused(*refusal) : format.send(context_, prepared_->shipment, folder);

    // The same two conditions as in read_status(): the folder is stamped only where the shipment
    // could announce the stamps.
    if (sent.done && format.stamp() && start_.month == context_.ReportMonth()) {
        // One transaction holds the stamps of all the sent forms.
        context_.folder().transact([&](Transaction&) {
            for (const auto& [form, rows] : prepared_->forms) {
                // Without a list of tables every prepared form counts as sent. With one, a form
                // counts only if its trimmed alias is listed, in either case of letters: "abc "
                // matches "ABC".
                const bool in_files = !sent.tables || std::ranges::any_of(*sent.tables, [&](const QString& table) {
                    return table.compare(form.ei_alias.trimmed(), Qt::CaseInsensitive) == 0;
                });
                if (!in_files) continue;
                f_data_mdk(context_, *format.stamp(), form, rows, stamp_options());
            }
        });
    }
    if (sent.done && !sent.messages.empty()) {
        hints_.removeAll(how_to_send);
        // Removing the same text first keeps one copy of it when the shipment is sent repeatedly.
        hints_.removeAll(sent.messages.front().text);
        hints_ << sent.messages.front().text;
    }
    if (sent.done && request.with_printed_reports) {
        // Appended after the hint was taken from the front message, so the hint tells of the
        // sending and not of the printed reports.
        if (const auto copied = copy_printed_reports(context_, start_.month, folder)) sent.messages.push_back(*copied);
    }
    for (const Message& message : sent.messages) context_.dialogs().inform(message);
    return sent;
}

void ExportRun::close() const {
    if (start_.target != ExportTarget::keysystems) return;
    const QString chief = context_.kppp().isEmpty() ? context_.inn() : context_.kppp();
    // Relies on the order of the enumerators: types before financial_body use their own chief's
    // code, the rest KodB. A single exported INN takes precedence over either.
    const QString head = context_.OrgType() < OrganisationType::financial_body ? chief : context_.KodB();
    archive_text_files(context_, start_.month, exported_.have_one_inn() ? exported_.owner.inn : head);
}

}  // namespace zelmina
