#include "ui/main/form_tree.h"

#include <QKeyEvent>
#include <QScrollBar>

#include "base/text.h"
#include "reports/engine/registry.h"
#include "ui/common/icons.h"
#include "ui/common/messages.h"

namespace zelmina {
namespace {

Glyph glyph_of(const FormNode& node) {
    if (!node.children.empty()) return Glyph::folder;
    switch (node.form.class_name) {
        case NodeClass::f_voc: return Glyph::dictionary;
        case NodeClass::base_frame: return Glyph::form;
        case NodeClass::CreateExcel: return Glyph::excel;
        case NodeClass::f_oper_data_cont: return Glyph::sum;
        case NodeClass::fset: return Glyph::settings;
        case NodeClass::none: break;
    }
    return Glyph::folder;
}

}  // namespace

FormTree::FormTree(QWidget* parent) : QTreeWidget(parent) {
    setHeaderHidden(true);
    setUniformRowHeights(true);
    setExpandsOnDoubleClick(false);
    setIndentation(14);
    connect(this, &QTreeWidget::itemClicked, this, &FormTree::choose);
    connect(this, &QTreeWidget::itemCollapsed, this, &FormTree::folded);
}

void FormTree::set_nodes(const std::vector<FormNode>& nodes) {
    QSet<QString> unfolded;
    for (const auto& [item, form] : forms_) {
        if (item->isExpanded()) unfolded.insert(form.form_num);
    }
    const std::optional<FormRow> current = currentItem() ? std::optional(forms_.at(currentItem())) : std::nullopt;
    const bool was_in_sight = currentItem() && viewport()->rect().intersects(visualItemRect(currentItem()));
    const int place = verticalScrollBar()->value();
    forms_.clear();
    clear();
    add_nodes(nodes, invisibleRootItem(), unfolded);
    QTreeWidgetItem* item = current ? item_of(*current) : nullptr;
    if (item) setCurrentItem(item);
    // The rows stay where they were on the screen, so that the next click finds what the user aimed at. A chosen
    // node that was in sight stays in sight, though the tree of another kind of support puts more rows above it.
    executeDelayedItemsLayout();
    verticalScrollBar()->setValue(place);
    if (item && was_in_sight) scrollToItem(item);
}

void FormTree::add_nodes(const std::vector<FormNode>& nodes, QTreeWidgetItem* parent, const QSet<QString>& unfolded) {
    for (const FormNode& node : nodes) {
        const QString name = node.form.form_name.trimmed();
        auto* item = new QTreeWidgetItem(parent, {name});
        item->setIcon(0, icon(glyph_of(node)));
        item->setToolTip(0, wrapped_tip(name));
        if (node.children.empty() && node.form.class_name == NodeClass::base_frame && !has_report_class(node.form)) {
            item->setForeground(0, palette().brush(QPalette::Disabled, QPalette::Text));
        }
        forms_[item] = node.form;
        add_nodes(node.children, item, unfolded);
        if (unfolded.contains(node.form.form_num)) item->setExpanded(true);
    }
}

QTreeWidgetItem* FormTree::item_of(const FormRow& form) const {
    for (const auto& [item, shown] : forms_) {
        if (shown.form_num == form.form_num && shown.parent_n == form.parent_n) return item;
    }
    return nullptr;
}

void FormTree::select(const FormRow* form) {
    QTreeWidgetItem* item = form ? item_of(*form) : nullptr;
    const std::optional<FormRow> before = std::exchange(selected_, item ? std::optional(*form) : std::nullopt);
    // With none chosen no node is current either: a focused tree would otherwise go on showing the last one.
    if (!item) {
        setCurrentItem(nullptr);
        return clearSelection();
    }
    for (QTreeWidgetItem* above = item->parent(); above; above = above->parent()) above->setExpanded(true);
    // A node that stays selected leaves the rows where the user has scrolled them; a new one comes into view.
    const bool stays = before && item_of(*before) == item;
    const int place = verticalScrollBar()->value();
    setCurrentItem(item);
    if (stays) verticalScrollBar()->setValue(place);
}

void FormTree::choose(QTreeWidgetItem* item) {
    // A copy, since what the choice starts may build the tree anew.
    const FormRow form = forms_.at(item);
    const bool is_group = item->childCount() > 0;
    if (is_group) {
        const QSignalBlocker quiet(this);
        item->setExpanded(!item->isExpanded());
    }
    Q_EMIT chosen(form, is_group);
}

void FormTree::keyPressEvent(QKeyEvent* event) {
    if (currentItem() && one_of(event->key(), Qt::Key_Return, Qt::Key_Enter)) return choose(currentItem());
    QTreeWidget::keyPressEvent(event);
}

}  // namespace zelmina
