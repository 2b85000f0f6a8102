/*
 * Moves the export's settings between the station's memory file and a KristaSettings, and combines
 * them with what the window has chosen into requests ready to run. Loading starts from the
 * defaults and replaces what the file holds; saving writes the same keys back, so the two must
 * change together. The requests number at most two, the budget's before the institutions', and
 * share all but their driver and forms. The free functions reduce ticked entries to sendable forms
 * and turn a tree node into a choice.
 */
#include "exchange/krista/krista_settings.h"

#include <algorithm>
#include <iterator>

#include "app/context.h"
#include "app/form_list.h"
#include "exchange/krista/krista_blocks.h"
#include "exchange/window_memory.h"
#include "storage/paths.h"

namespace zelmina {
namespace {

const QString file_name = u"krista.mem"_s;

using KeptText = WindowMemory::Text<KristaSettings>;
// Both load and save walk this table, so a text added here is read and kept alike. A renamed key
// no longer matches the files already written.
constexpr std::array kept_texts{
    KeptText{"kris_path", &KristaSettings::folder},        KeptText{"kris_kod", &KristaSettings::facial_account},
    KeptText{"uslras", &KristaSettings::condition},        KeptText{"usla125", &KristaSettings::condition_125},
    KeptText{"usla1250", &KristaSettings::condition_1250}, KeptText{"usla1251", &KristaSettings::condition_1251},
};
// The codes of the lines without one, each under its own name.
constexpr std::array<const char*, 4> empty_code_names{"ddd1", "ddd2", "ddd3", "ddd4"};

// The institutions' forms are those numbered 0503 7xx and 0503 8xx.
bool of_institutions(const QString& form_num) {
    // A text that yields no form number counts as not of institutions. For example, 0503725 begins
    // with 05037 and gives true, 0503164 gives false.
    const auto form = krista::form_number(form_num);
    return form && (form->number.startsWith(u"05037") || form->number.startsWith(u"05038"));
}

}  // namespace

KristaSettings KristaSettings::load(const Context& context) {
    KristaSettings settings;
    settings.facial_account = context.lic_ch();
    const WindowMemory file(context, file_name);
    file.read_texts(kept_texts, settings);
    // The stored number is the reverse of the flag: 0 means consolidated, 1 the own report.
    // Testing for the key first leaves the default in place when the file lacks it.
    if (file.contains(u"par1"_s)) settings.consolidated = file.value(u"par1"_s).toInt() == 0;
    if (file.contains(u"prorg"_s)) settings.accounts_from_directory = file.value(u"prorg"_s).toInt() == 1;
    if (file.contains(u"pergr"_s)) settings.grouping = file.choice(u"pergr"_s, 3);
    for (std::size_t n = 0; n < empty_code_names.size(); ++n) {
        const QString name = QString::fromLatin1(empty_code_names[n]);
        if (file.contains(name)) settings.empty_codes[n] = file.value(name).toString();
    }
    return settings;
}

void KristaSettings::save(const Context& context) const {
    WindowMemory file(context, file_name);
    file.keep_texts(kept_texts, *this);
    file.setValue(u"par1"_s, consolidated ? 0 : 1);
    file.setValue(u"prorg"_s, accounts_from_directory ? 1 : 2);
    file.setValue(u"pergr"_s, grouping);
    for (std::size_t n = 0; n < empty_code_names.size(); ++n)
        file.setValue(QString::fromLatin1(empty_code_names[n]), empty_codes[n]);
    file.write();
}

std::vector<KristaRequest> KristaSettings::requests(const Context& context, const Chosen& chosen) const {
    const QString prim2 = resolve_path(context.BasePath(), u"prim2.dbf"_s);
    // Driver and forms stay unset here, as each side fills in its own below. The account and the
    // codes are trimmed only in the request, so the settings keep them as typed.
    const KristaRequest common{
        .consolidated = consolidated,
        .accounts_from_directory = accounts_from_directory,
        .grouping = grouping,
        .facial_account = facial_account.trimmed(),
        .month = chosen.month,
        .year = context.year(),
        .report_date = context.report_date(chosen.month).toString(u"dd.MM.yyyy"_s),
        .region = context.settings.qmembud.kodra_bud.trimmed(),
        .org_level = int(context.OrgType()),
        .report_folder = folder,
        .chosen = krista_choice(chosen.node),
        .condition = condition,
        .condition_125 = condition_125,
        .condition_1250 = condition_1250,
        .condition_1251 = condition_1251,
        .organisation = chosen.organisation,
        .organisation_114 = chosen.organisation,
        .regions = file_exists(prim2) ? prim2 : QString(),
        .empty_codes = {empty_codes[0].trimmed(), empty_codes[1].trimmed(), empty_codes[2].trimmed(),
                        empty_codes[3].trimmed()},
    };
    std::vector<KristaRequest> requests;
    for (const KristaDriver driver : {KristaDriver::budget, KristaDriver::institutions}) {
        KristaRequest request = common;
        request.driver = driver;
        for (const QString& form : krista_forms(chosen.forms)) {
            // Equality of the two tests puts each form in exactly one request: of 0503164, 0503725
            // and 0503182, the budget gets the first and third, the institutions the second.
            if (of_institutions(form) == (driver == KristaDriver::institutions)) request.forms.push_back(form);
        }
        if (!request.forms.empty()) requests.push_back(std::move(request));
    }
    return requests;
}

std::vector<QString> krista_forms(const std::vector<QString>& ticked) {
    std::vector<QString> forms;
    std::ranges::copy_if(ticked, std::back_inserter(forms),
                         [](const QString& form) { return krista::form_number(form).has_value(); });
    return forms;
}

std::vector<QString> krista_ticked(const std::vector<FormRow>& ticked) {
    std::vector<QString> forms;
    for (const FormRow& row : ticked) {
        // An account row stands for its parent form, so several ticked accounts of 0503725 add
        // that form once.
        const QString& form = row.is_account() ? row.parent_n : row.form_num;
        if (row.is_account() && !krista_prepares(form)) continue;
        if (std::ranges::find(forms, form) == forms.end()) forms.push_back(form);
    }
    return krista_forms(forms);
}

KristaChoice krista_choice(QStringView node) {
    // The monthly node must match exactly, while the quarterly mark may stand anywhere in the
    // name. Any other node, an empty one included, means a single form.
    if (node == u"0503m") return KristaChoice::monthly;
    if (node.contains(u"0503kv")) return KristaChoice::quarterly;
    return KristaChoice::one_form;
}

}  // namespace zelmina
