/*
 * Builds two tabs of boxes bound to the editor's draft: qmembud for the organisation and qmembux
 * for the founder. Typing writes into the draft at once, and the callbacks given to on_show()
 * bring the draft back into the boxes. Those callbacks run in the order they were registered, and
 * the job titles depend on it: first the stored columns are read, then an empty title is filled
 * in, then its box is set, then the box is locked if need be. The callbacks hold references into
 * the draft, so it must stay in place as long as the page lives.
 */
#include "ui/service/requisites_page.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

namespace zelmina {

RequisitesPage::RequisitesPage(SettingsEditor& editor, Runner run) : SettingsPage(editor, std::move(run)) {
    // First of all, since the job titles depend on it; the folder may have been switched since.
    on_show([this] {
        const YearFolder& folder = editor_.folder();
        // A folder without membud gives a table with no columns, and then all five job titles are
        // locked.
        stored_columns_ = folder.has(u"membud") ? folder.structure(u"membud") : Table();
    });
    auto* tabs = new QTabWidget;
    bold_chosen_caption(*tabs);
    tabs->addTab(organisation_tab(), "Реквизиты организации, учреждения");
    tabs->addTab(founder_tab(), "Реквизиты учредителя, ЦБ");
    (new QVBoxLayout(this))->addWidget(tabs);
}

// Short boxes in one line; the first one's caption is that of the form's row.
QWidget* RequisitesPage::codes(std::initializer_list<Code> codes) {
    QWidget* holder = in_line({});
    holder->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The cast holds because in_line() gives its holder a QHBoxLayout.
    auto* line = static_cast<QBoxLayout*>(holder->layout());
    for (const Code& code : codes) {
        QLineEdit* box = text_box(code.value, code.length);
        // Each box carries its caption as its accessible name, also the first, which gets no label
        // of its own here.
        box->setAccessibleName(code.caption);
        if (code.trimmed) {
            // The reference is bound to the draft's string itself, not to the Code entry, which is
            // gone once the form is built.
            connect(box, &QLineEdit::editingFinished, box, [box, &value = code.value] {
                value = value.trimmed();
                // setText() does not emit textEdited, so the draft and the box are each set here.
                box->setText(value);
            });
        }
        // Room for the full length in digits, but for no fewer than five: a 3-character code gets
        // the width of 5 digits plus 20 pixels, a 15-character one that of 15 plus 20.
        box->setFixedWidth(box->fontMetrics().horizontalAdvance(u'0') * std::max(code.length, 5) + 20);
        // The address tells the first entry from the rest; its caption already stands at the left
        // of the row.
        if (&code != codes.begin()) line->addWidget(new QLabel(code.caption));
        line->addWidget(box);
        line->addSpacing(14);
    }
    line->addStretch();
    return holder;
}

QWidget* RequisitesPage::organisation_tab() {
    Membud& own = editor_.draft.qmembud;
    auto* tab = new QWidget;
    auto* form = new QFormLayout(tab);
    form->addRow("Наименование", long_text_box(own.name_bud, 254));
    form->addRow(
        "ИНН", codes({{"ИНН", own.inn_bud, 15}, {"Лицевой счет", own.lich_bud, 15}, {"Код бюджета", own.kodb_bud, 4}}));
    form->addRow("ОКПО", codes({{"ОКПО", own.okpo_bud, 10},
                                {"ОКТМО", own.okato_bud, 11},
                                {"ППП", own.ved_bud, 3},
                                {"Код района", own.kodra_bud, 10, true}}));
    form->addRow(signatures());
    return tab;
}

// One row for each signatory: a job title with a usual value to fall back on, and a plain name. A
// new signatory needs only a line in the array, provided Membud has the matching members.
QWidget* RequisitesPage::signatures() {
    // The callbacks below copy the whole entry. The references in the copy still lead to the
    // draft, so they outlive the local array.
    struct Signatory {
        ColumnName column;
        QString& title;
        QString (Membud::*title_or_usual)() const;
        QString& name;
        bool of_accounting_office = false;
    };
    Membud& own = editor_.draft.qmembud;
    const Signatory signatories[]{{ColumnName(u"ruk_"), own.ruk_, &Membud::ruk_title, own.ruk_bud},
                                  {ColumnName(u"buh_"), own.buh_, &Membud::buh_title, own.buh_bud},
                                  {ColumnName(u"fin_"), own.fin_, &Membud::fin_title, own.fin_bud},
                                  {ColumnName(u"rukcb_"), own.rukcb_, &Membud::rukcb_title, own.ruk_cb, true},
                                  {ColumnName(u"buhcb_"), own.buhcb_, &Membud::buhcb_title, own.buh_cb, true}};

    auto* frame = new QGroupBox("Расшифровка подписей");
    auto* grid = new QGridLayout(frame);
    grid->addWidget(new QLabel("Должность"), 0, 0);
    grid->addWidget(new QLabel("ФИО"), 0, 1);
    for (int line = 1; const Signatory& each : signatories) {
        // An empty title is the usual one, which Apply then stores. An older table without the column shows the
        // usual title in a box that cannot be changed, and Apply stores no title for it.
        on_show([this, each, &own] {
            if (stored_columns_.has(each.column)) each.title = (own.*each.title_or_usual)();
        });
        // text_box() registers its own show callback here, after the one that fills an empty
        // title, so the box shows the filled one.
        QLineEdit* title = text_box(each.title, 100);
        // A newly made Membud supplies the usual title, whatever the draft holds.
        const QString usual = (Membud().*each.title_or_usual)();
        title->setToolTip(usual);
        // Registered after text_box(), so for a missing column the usual title replaces the text
        // just shown. Setting it from code leaves the draft untouched.
        on_show([this, each, title, usual] {
            const bool kept = stored_columns_.has(each.column);
            title->setEnabled(kept);
            if (!kept) title->setText(usual);
        });
        QLineEdit* name = text_box(each.name, each.of_accounting_office ? 100 : 50);
        if (each.of_accounting_office)
            name->setToolTip("Заполняется ЦБ, если ей переданы полномочия по ведения бюджетного учета");
        grid->addWidget(title, line, 0);
        grid->addWidget(name, line++, 1);
    }
    // The stretch goes to the first unused row: with five signatories rows 0 to 5 are taken and
    // row 6 absorbs the spare height.
    grid->setRowStretch(grid->rowCount(), 1);
    return frame;
}

// These signatures are plain texts with no usual value, so they need neither the column check nor
// the locking of the other tab.
QWidget* RequisitesPage::founder_tab() {
    Membux& founder = editor_.draft.qmembux;
    auto* tab = new QWidget;
    auto* form = new QFormLayout(tab);
    form->addRow("Наименование учредителя", long_text_box(founder.name1_bux, 254));
    form->addRow("Орган, осуществляющий полномочия учредителя", text_box(founder.name2_bux, 254));
    form->addRow(
        "ОКПО",
        codes({{"ОКПО", founder.okpo_bux, 10}, {"ОКТМО", founder.okato_bux, 11}, {"Глава по БК", founder.ved_bux, 3}}));
    form->addRow("Централизованная бухгалтерия", text_box(founder.name3_bux, 254));
    form->addRow("Местоположение ЦБ", text_box(founder.name4_bux, 254));
    form->addRow("ОГРН",
                 codes({{"ОГРН", founder.ogrn_bux, 13}, {"ИНН", founder.inn_bux, 15}, {"КПП", founder.kpp_bux, 9}}));

    auto* frame = new QGroupBox("Расшифровка подписей");
    auto* signatures = new QFormLayout(frame);
    signatures->addRow("Руководитель (уполномоченное лицо)", text_box(founder.podp1_bux, 50));
    signatures->addRow("Должность уполномоч. лица", text_box(founder.podp2_bux, 50));
    signatures->addRow("Исполнитель", text_box(founder.podp3_bux, 50));
    signatures->addRow("Должность исполнителя", text_box(founder.podp4_bux, 50));
    signatures->addRow("Телефон, e-mail исполнителя", text_box(founder.podp5_bux, 50));
    form->addRow(frame);
    return tab;
}

}  // namespace zelmina
