// SPDX-License-Identifier: GPL-3.0-or-later
// Every caption of both forms keeps inside its control, in each face that can stand in for the
// classic one: the one the package depends on and the one every Debian desktop has.
#include <QApplication>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QTest>

#include "EditFormU1.h"
#include "TApplication.h"
#include "TallyloomU1.h"
#include "TestWindows.h"

using namespace tally;

namespace {

// The room a control's caption has, and the caption's own width.
struct Fit {
    // Both widths are in Qt's pixels, and a caption that fills its room exactly still fits.
    int room;
    int needed;
};

Fit fitOf(QPushButton* button) {
    QStyleOptionButton option;
    option.initFrom(button);
    // A style may keep a margin for the default frame around an auto-default button. Without this
    // flag the contents would come out wider than the caption really has.
    option.features =
        button->autoDefault() ? QStyleOptionButton::AutoDefaultButton : QStyleOptionButton::None;
    const QRect contents =
        button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    return {contents.width(), button->fontMetrics().horizontalAdvance(button->text())};
}

// The contents rectangle leaves out the label's frame.
Fit fitOf(QLabel* label) {
    return {label->contentsRect().width(), label->fontMetrics().horizontalAdvance(label->text())};
}

Fit fitOf(QGroupBox* box) {
    QStyleOptionGroupBox option;
    option.initFrom(box);
    // initFrom copies only what every widget has, such as state, rectangle and font metrics, so
    // the title has to be set by hand.
    option.text = box->title();
    option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    const QRect label =
        box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
    // Room runs from where the title starts to the box's right edge. The title rectangle's own
    // width would not do, as styles derive it from the text. A box 200 wide with its title at 8
    // has room for 192.
    return {box->width() - label.left(), box->fontMetrics().horizontalAdvance(box->title())};
}

template <class Control>
void verifyCaptionsFit(QWidget& form) {
    // The search goes through all levels of children, and the overload of fitOf follows from the
    // Control type.
    for (Control* control : form.findChildren<Control*>()) {
        const Fit fit = fitOf(control);
        QVERIFY2(fit.needed <= fit.room, qPrintable(QStringLiteral("«%1» needs %2 px and has %3")
                                                        .arg(control->accessibleName())
                                                        .arg(fit.needed)
                                                        .arg(fit.room)));
    }
}

// A label grows to the right from its designed place; it must not run under a neighbour.
void verifyLabelsOverlapNothing(QWidget& form) {
    for (QLabel* label : form.findChildren<QLabel*>()) {
        for (QObject* object : label->parentWidget()->children()) {
            auto* sibling = qobject_cast<QWidget*>(object);
            // The parent's children include objects that are no widgets, and hidden widgets cover
            // nothing. Visibility counts only once the form is shown, which verifyForm does first.
            if (sibling != nullptr && sibling != label && sibling->isVisible()) {
                QVERIFY2(!label->geometry().intersects(sibling->geometry()),
                         qPrintable(label->text() + " runs under " + sibling->accessibleName()));
            }
        }
    }
}

void verifyForm(QWidget& form) {
    // Styles and layouts settle when a window is shown, so measuring comes after this. A failed
    // check below leaves only its own helper, and the ones after it still run.
    QVERIFY(showActive(form));
    verifyCaptionsFit<QPushButton>(form);
    verifyCaptionsFit<QLabel>(form);
    verifyCaptionsFit<QGroupBox>(form);
    verifyLabelsOverlapNothing(form);
}

}  // namespace

// Runs the same checks once for each face, on newly built forms each time.
class tst_Captions : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TApplication::setUp(); }
    void cleanup() { verifyNoWindowLeft(); }

    void captionsFitTheirControls_data();
    void captionsFitTheirControls();
};

void tst_Captions::captionsFitTheirControls_data() {
    QTest::addColumn<QString>("face");
    QTest::newRow("Liberation Sans") << QStringLiteral("Liberation Sans");
    QTest::newRow("DejaVu Sans") << QStringLiteral("DejaVu Sans");
}

void tst_Captions::captionsFitTheirControls() {
    QFETCH(QString, face);
    // Substitutes are appended to a list, so without this the second row would still find the
    // first row's face ahead of its own.
    QFont::removeSubstitutions(QStringLiteral("MS Sans Serif"));
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), face);
    QApplication::setFont(TApplication::classicFont());
    // Qt quietly falls back to another font when a face is not installed; this stops the row
    // before it measures the wrong one.
    QCOMPARE(QFontInfo(QApplication::font()).family(), face);

    // Built only after the font is set, so that the forms take it up. Both are gone when the
    // function returns, before cleanup() looks for windows left over.
    TTallyloomForm main;
    verifyForm(main);
    TEditForm dialog;
    verifyForm(dialog);
}

QTEST_MAIN(tst_Captions)
#include "tst_Captions.moc"
