// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAccessible>
#include <QAccessibleWidget>
#include <QMetaObject>
#include <vector>

class QListWidget;

namespace tally {

// A list of plain items as a screen reader meets it. The toolkit's own accessible for a list
// offers no action, so a reader could not move the focus to it (AT-SPI's "grab focus"), where it
// could to every button and pane; this one is a widget's, which offers it. Each item is read by
// its words for a reader (Qt::AccessibleTextRole, else its text), and tells whether it is
// selected or has the focus, and where it shows.
class ListAccessible : public QAccessibleWidget {
public:
    // From now on, every QListWidget's accessible is one of these: to be called before the
    // first list is made.
    static void install();

    explicit ListAccessible(QListWidget& list);
    ~ListAccessible() override;
    ListAccessible(const ListAccessible&) = delete;
    ListAccessible& operator=(const ListAccessible&) = delete;

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;

private:
    QListWidget& list() const;
    // The items' accessibles go with the rows they stood for; new ones are made when asked.
    void forgetItems();

    // The toolkit's ids of the items' accessibles by row, 0 where none was asked for yet.
    mutable std::vector<QAccessible::Id> items_;
    std::vector<QMetaObject::Connection> changes_;
};

}  // namespace tally
