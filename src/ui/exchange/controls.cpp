#include "ui/exchange/controls.h"

namespace zelmina {

QPushButton* push_button(const QString& caption, const QString& tip) {
    auto* button = new QPushButton(caption);
    button->setToolTip(tip);
    button->setAutoDefault(false);
    return button;
}

void on_right_click(QWidget* widget, const std::function<void()>& work) {
    widget->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(widget, &QWidget::customContextMenuRequested, widget, work);
}

void set_caption_look(QWidget& widget, const QColor& colour, bool bold) {
    QPalette palette;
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

}  // namespace zelmina
