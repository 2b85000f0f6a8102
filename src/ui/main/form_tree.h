#pragma once

#include <QTreeWidget>

#include "app/form_nodes.h"

namespace zelmina {

// The tree of dictionaries, schemes and forms. A click or Enter chooses a node.
class FormTree : public QTreeWidget {
    Q_OBJECT

public:
    explicit FormTree(QWidget* parent = nullptr);

    // Groups that were unfolded stay so, and the rows keep their place on the screen.
    void set_nodes(const std::vector<FormNode>& nodes);
    // Null when the tree does not show the form.
    QTreeWidgetItem* item_of(const FormRow& form) const;
    // Unfolds the way to the form and selects it; null selects nothing. The tree scrolls only to a form that it did
    // not select last.
    void select(const FormRow* form);

Q_SIGNALS:
    // A group has been folded or unfolded by then.
    void chosen(const FormRow& form, bool is_group);
    void folded(const QTreeWidgetItem* group);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void add_nodes(const std::vector<FormNode>& nodes, QTreeWidgetItem* parent, const QSet<QString>& unfolded);
    void choose(QTreeWidgetItem* item);

    std::map<QTreeWidgetItem*, FormRow> forms_;
    std::optional<FormRow> selected_;  // by select()
};

}  // namespace zelmina
