#include "ui/output/help_panel.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QTextEdit>
#include <QTreeWidget>

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>
#include "ui/common/icons.h"
#include "ui/common/messages.h"
#include "ui/common/tool_bar.h"

namespace zelmina {
namespace {

bool closes_help(const QEvent* event) {
    const auto* key = static_cast<const QKeyEvent*>(event);
    return key->key() == Qt::Key_Escape || (key->key() == Qt::Key_W && key->modifiers() == Qt::ControlModifier);
}

void set_rich_text(QTextEdit& edit, const QString& text) {
    text.startsWith(u'<') ? edit.setHtml(text) : edit.setMarkdown(text);
    edit.document()->setDocumentMargin(12);
}

class HelpWindow : public QTextEdit {
public:
    using QTextEdit::QTextEdit;

private:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::WindowDeactivate || (event->type() == QEvent::KeyPress && closes_help(event)))
            close();
        return QTextEdit::event(event);
    }
};

// The old panel may be the one whose signal is being handled, so it only leaves the window now.
toolcont* replace_panel(const Context& context, const QString& key, QWidget* host, const QRect& place) {
    const auto page = open_help(context.folder(), key);
    if (!page) return nullptr;
    if (auto* old = host->findChild<toolcont*>({}, Qt::FindDirectChildrenOnly)) {
        old->setParent(nullptr);
        old->deleteLater();
    }
    auto* panel = new toolcont(context, *page, host);
    panel->setGeometry(place);
    panel->show();
    panel->setFocus();
    return panel;
}

}  // namespace

toolcont::toolcont(const Context& context, HelpPage page, QWidget* host)
    : QFrame(host), context_(context), page_(std::move(page)), text_(new QTextEdit) {
    setObjectName("toolCont1");
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(2);
    setAutoFillBackground(true);
    setFocusProxy(text_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 4);
    layout->setSpacing(2);
    layout->addWidget(create_strip());
    layout->addWidget(text_);
    show_page(page_);
}

QWidget* toolcont::create_strip() {
    auto* tools = new ToolBar;
    const auto on = [this](QAction* action, std::function<void()> command) {
        connect(action, &QAction::triggered, this, [this, command] { run_command(this, command); });
        return action;
    };
    buttons_page_ = tools->add_toggle({}, "   Кнопки панели управления экраном");
    buttons_page_->setVisible(!page_.header.isEmpty());
    on(buttons_page_, [this] { show_buttons_page(buttons_page_->isChecked()); });
    on(tools->add_button(icon(Glyph::print), "Печать"), [this] { print(); });
    on(tools->add_button(icon(Glyph::save), "Сохранить справку"), [this] { save(); });
    QAction* close = on(tools->add_button(icon(Glyph::close), "Закрыть справку"), [this] { hide(); });

    // The page looks like a note until the user says that they mean to write in it.
    text_->setStyleSheet("QTextEdit { background: #fffff0; color: black }");
    tools->on_right_click(close, [this] { text_->setStyleSheet({}); });

    auto* strip = new QWidget;
    auto* layout = new QHBoxLayout(strip);
    layout->setContentsMargins(6, 0, 0, 0);
    layout->addWidget(new QLabel("<b>Справочная информация</b>"), 1);
    layout->addWidget(tools);
    return strip;
}

void toolcont::show_page(const HelpPage& page) {
    shown_ = page;
    set_rich_text(*text_, page.info);
}

void toolcont::show_buttons_page(bool on) {
    const auto linked = on ? find_help(context_.folder(), page_.header) : std::nullopt;
    buttons_page_->setChecked(linked.has_value());
    show_page(linked.value_or(page_));
}

void toolcont::save() {
    shown_.info = text_->toHtml();
    const bool saved = save_help(context_.folder(), shown_);
    if (saved && shown_.link == page_.link) page_ = shown_;
    show_notice(this, saved ? "Изменения сохранены!" : "Изменения НЕ сохранены!");
}

void toolcont::print() {
    QPrinter printer;
    if (QPrintDialog(&printer, this).exec() == QDialog::Accepted) text_->print(&printer);
}

void toolcont::mousePressEvent(QMouseEvent* event) {
    grip_ = event->pos();
}

// The strip stays inside the window, or the panel could not be dragged back.
void toolcont::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons().testFlag(Qt::LeftButton) && parentWidget()->rect().contains(mapToParent(event->pos()))) {
        move(mapToParent(event->pos()) - grip_);
    }
}

// No key reaches the dialog underneath.
void toolcont::keyPressEvent(QKeyEvent* event) {
    if (closes_help(event)) hide();
}

bool toolcont::event(QEvent* event) {
    if (event->type() != QEvent::ShortcutOverride || !closes_help(event)) return QFrame::event(event);
    event->accept();
    return true;
}

toolcont* ihelp(const Context& context, const QString& key, QWidget& area) {
    QWidget* host = area.window();
    // Laid over the area with an even margin all round.
    return replace_panel(context, key, host, {area.mapTo(host, QPoint(5, 5)), area.size() - QSize(10, 10)});
}

toolcont* ihelp(const Context& context) {
    const QWidget* control = QApplication::widgetAt(QCursor::pos());
    if (!control) return nullptr;
    QWidget* host = control->window();
    QPoint corner = host->mapFromGlobal(QCursor::pos());

    QStringList path;
    for (const QWidget* part = control; part != host->parentWidget(); part = part->parentWidget()) {
        path.prepend(part->objectName().isEmpty() ? part->metaObject()->className() : part->objectName());
    }
    QString key = u'#' + path.join(u'.');
    if (const auto* tree = qobject_cast<QTreeWidget*>(control->parentWidget()); tree && tree->currentItem()) {
        key += u'#' + tree->currentItem()->text(0);
        corner.setX(tree->mapTo(host, tree->rect().topRight()).x());
    }
    // A panel that the user closed no longer holds a place: the next page opens at the pointer again.
    const auto* old = host->findChild<toolcont*>({}, Qt::FindDirectChildrenOnly);
    if (old && !old->isHidden()) corner = old->pos();
    return replace_panel(context, key, host, {corner, QSize(560, 320)});
}

QAction* add_help(const Context& context, QWidget& area, std::function<QString()> key) {
    auto* action = new QAction(icon(Glyph::help), "Справочная информация", &area);
    action->setShortcuts({Qt::ALT | Qt::Key_F1, Qt::Key_F1});
    area.addAction(action);
    QObject::connect(action, &QAction::triggered, &area,
                     [&context, &area, key] { run_command(&area, [&] { ihelp(context, key(), area); }); });
    return action;
}

QWidget* toolform(const HelpPage& page, QWidget* parent) {
    auto* window = new HelpWindow(parent);
    window->setWindowFlag(Qt::Window);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle("Интерактивная помощь");
    window->setReadOnly(true);
    set_rich_text(*window, page.info);
    window->resize(560, 400);
    window->show();
    return window;
}

}  // namespace zelmina
