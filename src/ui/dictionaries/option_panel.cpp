/*
 * Builds the check boxes from the editor's catalog and keeps them in step with the editor. A click
 * only calls a handler, which can be assigned only after construction; the option boxes take their
 * state back from the editor in refresh(). options_ has one box for each catalog option, in the
 * catalog's order, so an index into it is also the option's number for the editor.
 */
#include "ui/dictionaries/option_panel.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>

namespace zelmina {
namespace {

// Columns of equal height, and no more than two, so that the panel fits a small screen.
QGridLayout* stacked(const std::vector<QWidget*>& boxes) {
    const int count = int(boxes.size());
    // Up to five boxes make one column. Seven give a height of 4: boxes 0 to 3 go to column 0 and
    // boxes 4 to 6 to column 1.
    const int height = count <= 5 ? count : (count + 1) / 2;
    auto* layout = new QGridLayout;
    layout->setVerticalSpacing(0);
    layout->setHorizontalSpacing(16);
    for (int i = 0; i < count; ++i) layout->addWidget(boxes[i], i % height, i / height);
    layout->setRowStretch(height, 1);
    return layout;
}

}  // namespace

OptionPanel::OptionPanel(const DictionaryEditor& editor) : editor_(editor) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    std::vector<QWidget*> loose;
    QHash<QString, QGroupBox*> frames;
    for (const CatalogOption& option : editor.catalog().options) {
        auto* box = new QCheckBox(option.caption);
        box->setToolTip(option.hint);
        connect(box, &QCheckBox::clicked, this, [this, index = options_.size()](bool on) { on_option(index, on); });
        if (option.is_bold_when_on) {
            // toggled, unlike clicked, also fires when refresh() sets the box, so the bold type
            // follows the state whoever changed it.
            connect(box, &QCheckBox::toggled, box, [box](bool on) {
                QFont font = box->font();
                font.setBold(on);
                box->setFont(font);
            });
        }
        options_.push_back(box);
        if (option.group.isEmpty()) {
            loose.push_back(box);
            continue;
        }
        QGroupBox*& frame = frames[option.group];
        if (!frame) {
            frame = new QGroupBox(option.group);
            (new QVBoxLayout(frame))->setSpacing(0);
            layout->addWidget(frame, 0, Qt::AlignTop);
        }
        frame->layout()->addWidget(box);
    }

    if (!editor.catalog().remark.isEmpty()) loose.push_back(new QLabel(editor.catalog().remark));
    if (editor.catalog().totals_switch && editor.rows().has(col::calc_mark)) {
        QCheckBox* totals = add_switch("Включить итоговые строки", on_totals);
        totals->setToolTip("Показать/убрать итоговые строки");
        totals->setChecked(editor.shows_totals);
        loose.push_back(totals);
    }
    loose.push_back(add_switch("Включить удаленные записи", on_deleted));
    layout->addStretch();
    layout->addLayout(stacked(loose));
}

QCheckBox* OptionPanel::add_switch(const QString& caption, const std::function<void(bool)>& handler) {
    auto* box = new QCheckBox(caption);
    // The handler is captured by reference because it is a member that is still empty here; a copy
    // would stay empty. The argument must therefore be a member of the panel, not a temporary.
    connect(box, &QCheckBox::clicked, this, [&handler](bool on) { handler(on); });
    return box;
}

void OptionPanel::refresh() {
    for (std::size_t i = 0; i < options_.size(); ++i) {
        options_[i]->setChecked(editor_.is_option_on(i));
        options_[i]->setEnabled(editor_.is_option_enabled(i));
    }
}

}  // namespace zelmina
