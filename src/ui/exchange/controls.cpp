/*
 * Makes the controls that the exchange windows share and wires them to the callbacks they are
 * given. The buttons, the folder field and its label are created without a parent, and get one
 * when their layout is installed in a window.
 */
#include "ui/exchange/controls.h"

#include <QBoxLayout>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>

#include "ui/common/icons.h"
#include "ui/common/tool_bar.h"
#include "ui/exchange/page_frame.h"
#include "ui/output/help_panel.h"

namespace zelmina {

QPushButton* push_button(const QString& caption, const QString& tip) {
    auto* button = new QPushButton(caption);
    button->setToolTip(tip);
    // In a dialog a QPushButton is auto-default unless told otherwise, and Enter could then press
    // it.
    button->setAutoDefault(false);
    return button;
}

void on_right_click(QWidget* widget, const std::function<void()>& work) {
    widget->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(widget, &QWidget::customContextMenuRequested, widget, work);
}

void set_caption_look(QWidget& widget, const QColor& colour, bool bold) {
    QPalette palette;
    // The palette starts empty, so a colour set by an earlier call is dropped, and with an invalid
    // colour nothing replaces it. The disabled group is left out, so a disabled caption keeps its
    // usual look.
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        for (const auto role : {QPalette::ButtonText, QPalette::WindowText}) {
            if (colour.isValid()) palette.setColor(group, role, colour);
        }
    }
    widget.setPalette(palette);
    QFont font = widget.font();
    font.setBold(bold);
    widget.setFont(font);
}

QLayout* top_line(QDialog& window, ToolBar* formats, PageFrame& pages, ToolBar* own, const Context& context,
                  const QString& help_key) {
    // The key is captured by value, since the action outlives this call.
    QAction* help = add_help(context, pages, [help_key] { return help_key; });
    help->setToolTip("Помощь");
    own->addAction(help);
    // accept() goes through the window's done(), where exp_form saves its memory and closes its
    // run.
    QObject::connect(own->add_button(icon(Glyph::close), "Закрыть форму"), &QAction::triggered, &window,
                     &QDialog::accept);

    auto* line = new QHBoxLayout;
    line->addWidget(formats, 1);
    line->addWidget(pages.tools());
    line->addWidget(own);
    return line;
}

QLineEdit* add_folder_field(QBoxLayout& line, const QString& caption, const QString& tip,
                            const std::function<void()>& choose) {
    // The folder is only chosen with «...»: the box looks as read-only as it is, so that nobody types into it.
    auto* folder = new QLineEdit;
    folder->setReadOnly(true);
    // A click still gives the focus, so the path can be selected and copied, while Tab passes the
    // field by.
    folder->setFocusPolicy(Qt::ClickFocus);
    folder->setToolTip("Папка выбирается кнопкой «...»");
    QPalette colours = folder->palette();
    colours.setColor(QPalette::Base, colours.color(QPalette::Window));
    folder->setPalette(colours);
    QPushButton* browse = push_button("...", tip);
    browse->setMaximumWidth(36);
    QObject::connect(browse, &QPushButton::clicked, browse, choose);

    line.addWidget(new QLabel(caption));
    line.addWidget(folder, 1);
    line.addWidget(browse);
    line.addSpacing(16);
    return folder;
}

}  // namespace zelmina
