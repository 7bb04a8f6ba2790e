// SPDX-License-Identifier: GPL-3.0-or-later
#include "ListAccessible.h"

#include <QListWidget>
#include <QPointer>
#include <algorithm>

namespace tally {

namespace {

// One item of a list, by its row.
class ItemAccessible : public QAccessibleInterface {
public:
    // Keeps the row and looks the item up at each call, so it speaks for whatever item stands at
    // that row now. ListAccessible therefore drops these objects whenever rows are inserted,
    // removed or moved.
    ItemAccessible(QListWidget& list, int row) : list_(&list), row_(row) {}

    bool isValid() const override { return item() != nullptr; }
    // An item is no QObject, so the toolkit can't find this accessible by object;
    // ListAccessible::child() registers it and keeps its id.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override {
        return list_ != nullptr ? list_->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(list_);
    }
    QAccessibleInterface* child(int /*index*/) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface* /*child*/) const override { return -1; }
    QAccessibleInterface* childAt(int /*x*/, int /*y*/) const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::ListItem; }

    QString text(QAccessible::Text type) const override {
        const QListWidgetItem* shown = item();
        if (shown == nullptr || type != QAccessible::Name) {
            return {};
        }
        // Words set for screen readers under this role win over the text on show.
        const QString words = shown->data(Qt::AccessibleTextRole).toString();
        return words.isEmpty() ? shown->text() : words;
    }
    void setText(QAccessible::Text /*type*/, const QString& /*text*/) override {}

    QRect rect() const override {
        const QListWidgetItem* shown = item();
        if (shown == nullptr) {
            return {};
        }
        // The item's rectangle is in viewport coordinates, while accessibility clients expect
        // screen ones.
        const QRect local = list_->visualItemRect(shown);
        return {list_->viewport()->mapToGlobal(local.topLeft()), local.size()};
    }

    QAccessible::State state() const override {
        QAccessible::State state;
        const QListWidgetItem* shown = item();
        if (shown == nullptr) {
            state.invalid = true;
            return state;
        }
        state.selectable = true;
        state.focusable = true;
        state.selected = shown->isSelected();
        // The keyboard focus belongs to the list widget; its current row counts as focused only
        // while the list has it.
        state.focused = list_->hasFocus() && list_->currentRow() == row_;
        state.offscreen = !list_->viewport()->rect().intersects(list_->visualItemRect(shown));
        return state;
    }

private:
    // Null once the list is destroyed, as QPointer clears itself, or when the row is past the end;
    // the methods above test for it.
    QListWidgetItem* item() const { return list_ != nullptr ? list_->item(row_) : nullptr; }

    QPointer<QListWidget> list_;
    int row_;
};

QAccessibleInterface* listAccessible(const QString& className, QObject* object) {
    // The toolkit tries an object's class name, then those of its base classes, so a subclass of
    // QListWidget gets this accessible too. Null leaves the object to other factories.
    return className == QLatin1String("QListWidget")
               ? new ListAccessible(*static_cast<QListWidget*>(object))
               : nullptr;
}

}  // namespace

void ListAccessible::install() {
    // The static's initializer runs once, so repeated calls install one factory.
    [[maybe_unused]] static const bool installed = [] {
        QAccessible::installFactory(listAccessible);
        return true;
    }();
}

ListAccessible::ListAccessible(QListWidget& list) : QAccessibleWidget(&list, QAccessible::List) {
    QAbstractItemModel* const rows = list.model();
    // The slots capture this object, but their context is the list, which may outlive it: the
    // destructor has to disconnect them.
    const auto forget = [this] { forgetItems(); };
    changes_ = {
        QObject::connect(rows, &QAbstractItemModel::rowsInserted, &list, forget),
        QObject::connect(rows, &QAbstractItemModel::rowsRemoved, &list, forget),
        QObject::connect(rows, &QAbstractItemModel::rowsMoved, &list, forget),
        QObject::connect(rows, &QAbstractItemModel::layoutChanged, &list, forget),
        QObject::connect(rows, &QAbstractItemModel::modelReset, &list, forget),
    };
}

ListAccessible::~ListAccessible() {
    for (const QMetaObject::Connection& change : changes_) {
        QObject::disconnect(change);
    }
    forgetItems();
}

QListWidget& ListAccessible::list() const { return *static_cast<QListWidget*>(widget()); }

void ListAccessible::forgetItems() {
    for (const QAccessible::Id id : items_) {
        // 0 marks a row whose accessible was never asked for.
        if (id != 0) {
            QAccessible::deleteAccessibleInterface(id);
        }
    }
    items_.clear();
}

int ListAccessible::childCount() const { return list().count(); }

QAccessibleInterface* ListAccessible::child(int index) const {
    if (index < 0 || index >= list().count()) {
        return nullptr;
    }
    // Accessibles are made on demand: in a list of 5 rows, a first child(3) gives five ids, four
    // of them 0, and registers one item.
    items_.resize(std::max(items_.size(), static_cast<std::size_t>(list().count())));
    QAccessible::Id& id = items_[static_cast<std::size_t>(index)];
    // The toolkit may no longer know a kept id; the item is then registered anew.
    if (id == 0 || QAccessible::accessibleInterface(id) == nullptr) {
        // The toolkit keeps the accessible and its id, and deletes it when told to.
        id = QAccessible::registerAccessibleInterface(new ItemAccessible(list(), index));
    }
    return QAccessible::accessibleInterface(id);
}

// Finds only children that child() has already handed out, and creates none.
int ListAccessible::indexOfChild(const QAccessibleInterface* child) const {
    for (std::size_t row = 0; row < items_.size(); ++row) {
        if (items_[row] != 0 && QAccessible::accessibleInterface(items_[row]) == child) {
            return static_cast<int>(row);
        }
    }
    return -1;
}

QAccessibleInterface* ListAccessible::childAt(int x, int y) const {
    const QListWidgetItem* item = list().itemAt(list().viewport()->mapFromGlobal(QPoint(x, y)));
    return item != nullptr ? child(list().row(item)) : nullptr;
}

QAccessibleInterface* ListAccessible::focusChild() const {
    // With no current item the row is -1, for which child() returns null.
    return list().hasFocus() ? child(list().currentRow()) : nullptr;
}

}  // namespace tally
