#include "ui/main/form_tree.h"

#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace zelmina {
namespace {

FormNode node(const QString& form_num, const QString& parent_n, std::vector<FormNode> children = {}) {
    FormRow form;
    form.form_num = form.form_name = form_num;
    form.parent_n = parent_n;
    return {form, std::move(children)};
}

// Rows enough to fill the view many times over.
std::vector<FormNode> leaves(const QString& prefix) {
    std::vector<FormNode> many;
    for (int each = 1; each <= 60; ++each) many.push_back(node(prefix + QString::number(each), {}));
    return many;
}

bool is_in_sight(const FormTree& tree, const QTreeWidgetItem* item) {
    return tree.viewport()->rect().intersects(tree.visualItemRect(item));
}

// The tree of another tab holds more rows above the open report's node: the node is brought back into sight. A
// node that the user had scrolled away stays away, and the rows stay where they were.
TEST(FormTree, AChosenNodeInSightStaysInSightWhenTheTreeIsBuiltAnew) {
    FormTree tree;
    tree.resize(300, 200);
    tree.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree));
    const FormNode report_group = node("0503160", "0503kv", {node("0503178", "0503160")});
    const FormRow& report = report_group.children.front().form;

    std::vector<FormNode> few{report_group};
    tree.set_nodes(few);
    tree.select(&report);
    ASSERT_TRUE(is_in_sight(tree, tree.item_of(report)));

    std::vector<FormNode> more = leaves("a");
    more.push_back(report_group);
    tree.set_nodes(more);
    EXPECT_EQ(tree.currentItem(), tree.item_of(report));
    EXPECT_TRUE(is_in_sight(tree, tree.item_of(report)));

    tree.verticalScrollBar()->setValue(0);
    ASSERT_FALSE(is_in_sight(tree, tree.item_of(report)));
    tree.set_nodes(more);
    EXPECT_EQ(tree.verticalScrollBar()->value(), 0);
    EXPECT_FALSE(is_in_sight(tree, tree.item_of(report)));
}

}  // namespace
}  // namespace zelmina
