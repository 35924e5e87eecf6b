// The calendar date picker: the day grid of a month, the marked start day, month and year changes, the
// pick, the ways of closing without a pick, the texts by language, and start dates it cannot show.
#include "testsupport.h"

#include "alarm/frmcal.h"
#include "core/palette.h"
#include "core/regional.h"

#include <QComboBox>
#include <QLabel>
#include <QScrollBar>

namespace {
// Fixed day for every test; init sets the test clock to 09:00 on it, so start dates that fall back
// to today have a known grid (December 2026 begins on a Tuesday).
const QDate today(2026, 12, 24);

// Sets startdate before calling opening(), since the opening steps read it to choose the month,
// the year and the marked day; the calendar is returned owned, so it is destroyed at the end of
// the test, before cleanup resets the TestApp.
std::unique_ptr<FrmCal> openCalendar(TestApp& t, const QString& startdate) {
    auto cal = std::make_unique<FrmCal>(*t.app);
    cal->startdate = startdate;
    cal->opening();
    return cal;
}

// The marked start day is told apart by the Window colour of its label, which the tests compare
// with palette::color(12) for the mark and palette::color(15) for every other cell.
QColor back(const QLabel* l) {
    return l->palette().color(QPalette::Window);
}
} // namespace

class TestAlarmCalendar : public QObject {
    Q_OBJECT
    std::unique_ptr<TestApp> t;

private slots:
    // Each test gets its own TestApp and clock, so state such as language, datepicked or
    // pickeddate never carries over from another test.
    void init() {
        t = std::make_unique<TestApp>();
        t->clock.set(QDateTime(today, QTime(9, 0)));
    }
    void cleanup() { t.reset(); }

    // Label1 holds 44 labels: the day cells first, then the seven weekday headings at Label1[37]
    // to Label1[43].
    void cellsLieInSevenColumnsSundayFirst() {
        auto cal = openCalendar(*t, regional::dateText(today));
        QCOMPARE(cal->Label1.size(), 44);
        for (int k = 0; k < 44; ++k)
            QCOMPARE(cal->Label1[k]->objectName(), QStringLiteral("Label1_%1").arg(k));
        for (int k = 0; k < FrmCal::dayCells; ++k) {
            const QRect cell = cal->Label1[k]->geometry();
            // Each cell shares its x with the first-row cell of its column and its y with the
            // first cell of its row; for example, cell 15 lines up with cell 1 across and with
            // cell 14 down.
            QCOMPARE(cell.x(), cal->Label1[k % 7]->x());
            QCOMPARE(cell.y(), cal->Label1[7 * (k / 7)]->y());
            // Each cell starts strictly right of its left neighbour and strictly below the cell
            // above it, so no two cells overlap.
            if (k % 7)
                QVERIFY(cell.x() > cal->Label1[k - 1]->geometry().right());
            if (k >= 7)
                QVERIFY(cell.y() > cal->Label1[k - 7]->geometry().bottom());
            QVERIFY(cell.y() > cal->Label1[37]->geometry().bottom()); // below the headings
        }
        for (int c = 0; c < 7; ++c) // each heading above its column
            QVERIFY(std::abs(cal->Label1[37 + c]->geometry().center().x() -
                             cal->Label1[c]->geometry().center().x()) <= 3);
    }

    // The whole grid: day d in cell offset + d - 1, every other cell empty and white, the start day
    // light red.
    void dayGrid_data() {
        // firstCell is the cell that holds day 1, which is the weekday of the 1st counted from
        // Sunday as 0; days is the length of the month.
        QTest::addColumn<QDate>("start");
        QTest::addColumn<int>("firstCell");
        QTest::addColumn<int>("days");
        QTest::newRow("September 1996 begins on a Sunday") << QDate(1996, 9, 1) << 0 << 30;
        QTest::newRow("March 1996 begins on a Friday") << QDate(1996, 3, 31) << 5 << 31;
        QTest::newRow("March 1997 fills cells 6 to 36") << QDate(1997, 3, 15) << 6 << 31;
        QTest::newRow("February 2000 has 29 days") << QDate(2000, 2, 29) << 2 << 29;
        QTest::newRow("February 1997 has 28 days") << QDate(1997, 2, 10) << 6 << 28;
        // 1964 and 2099 are the ends of the year range, so the rows also cover the first month of
        // the first year and the last month of the last year.
        QTest::newRow("first year") << QDate(1964, 1, 1) << 3 << 31;
        QTest::newRow("last month") << QDate(2099, 12, 31) << 2 << 31;
    }
    // Each cell k holds day d = k - firstCell + 1 when d is in the month; for March 1997
    // (firstCell 6), cell 6 holds 1 and cell 36 holds 31, and every other cell is empty.
    void dayGrid() {
        QFETCH(QDate, start);
        QFETCH(int, firstCell);
        QFETCH(int, days);
        auto cal = openCalendar(*t, regional::dateText(start));
        QCOMPARE(cal->lblyear->text(), QString::number(start.year()));
        // The month list index is zero-based, so September is index 8; the scroll bar's value is
        // the year itself.
        QCOMPARE(cal->cbomonth->currentIndex(), start.month() - 1);
        QCOMPARE(cal->HScroll1->value(), start.year());
        for (int k = 0; k < FrmCal::dayCells; ++k) {
            const int d = k - firstCell + 1;
            const bool inMonth = d >= 1 && d <= days;
            QCOMPARE(cal->Label1[k]->text(), inMonth ? QString::number(d) : QString());
            // Only the cell of the start day is light red; empty cells keep the white of the other
            // days.
            QCOMPARE(back(cal->Label1[k]), palette::color(inMonth && d == start.day() ? 12 : 15));
        }
    }

    // The mark follows the start date's day and month into whatever year is shown, and it goes
    // away in any other month.
    void startDayStaysMarkedInEveryYear() {
        auto cal = openCalendar(*t, regional::dateText(QDate(2026, 12, 24)));
        // Moving the scroll bar redraws the grid for the new year; December 2030 begins on a
        // Sunday, so the 24th lands in cell 23.
        cal->HScroll1->setValue(2030); // December 2030 begins on a Sunday
        QCOMPARE(cal->lblyear->text(), QStringLiteral("2030"));
        QCOMPARE(cal->Label1[23]->text(), QStringLiteral("24"));
        QCOMPARE(back(cal->Label1[23]), palette::color(12));
        // Index 10 is November; November 2030 begins on a Friday, so day 1 is in cell 5 and no
        // cell carries the mark.
        cal->cbomonth->setCurrentIndex(10); // November: no mark
        for (int k = 0; k < FrmCal::dayCells; ++k)
            QCOMPARE(back(cal->Label1[k]), palette::color(15));
        QCOMPARE(cal->Label1[5]->text(), QStringLiteral("1")); // 1 November 2030 is a Friday
    }

    void yearsRunFrom1964To2099() {
        auto cal = openCalendar(*t, regional::dateText(QDate(2099, 2, 1)));
        QCOMPARE(cal->HScroll1->minimum(), 1964);
        QCOMPARE(cal->HScroll1->maximum(), 2099);
        QCOMPARE(cal->HScroll1->orientation(), Qt::Horizontal);
        // QScrollBar clamps 2100 to its maximum, so the grid shows 2099 rather than a month it
        // cannot show; one step down then gives 2098.
        cal->HScroll1->setValue(2100); // February 2100 cannot be shown
        QCOMPARE(cal->lblyear->text(), QStringLiteral("2099"));
        cal->HScroll1->triggerAction(QAbstractSlider::SliderSingleStepSub);
        QCOMPARE(cal->lblyear->text(), QStringLiteral("2098"));
    }

    // Each row gives the title prefix, the twelve month names and the seven headings, Sunday
    // first, for one language.
    void textsFollowTheLanguage_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QStringList>("months");
        QTest::addColumn<QStringList>("headings");
        QTest::newRow("English") << 0 << "current: " << QStringList{"January", "February", "March",
                                                                    "April",   "May",      "June",
                                                                    "July",    "August",   "September",
                                                                    "October", "November", "December"}
                                 << QStringList{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
        QTest::newRow("German") << 1
                                << "momentan: " << QStringList{"Januar",    "Februar", "März",     "April",
                                                               "Mai",       "Juni",    "Juli",     "August",
                                                               "September", "Oktober", "November", "Dezember"}
                                << QStringList{"Son", "Mon", "Die", "Mit", "Don", "Fre", "Sam"};
    }
    void textsFollowTheLanguage() {
        QFETCH(int, language);
        QFETCH(QString, prefix);
        QFETCH(QStringList, months);
        QFETCH(QStringList, headings);
        // The language is set before opening, because the month names and headings are chosen when
        // the calendar opens.
        t->state().language = qint16(language);
        const QString start = regional::dateText(QDate(1996, 9, 1));
        auto cal = openCalendar(*t, start);
        QCOMPARE(cal->objectName(), QStringLiteral("frmcal"));
        // The title is the prefix followed by the start date text exactly as it was passed in.
        QCOMPARE(cal->windowTitle(), prefix + start);
        // The month names are also stored in the shared state, not only in the calendar's list.
        QCOMPARE(t->state().monthnames, months);
        QStringList items, shown;
        for (int i = 0; i < cal->cbomonth->count(); ++i)
            items << cal->cbomonth->itemText(i);
        QCOMPARE(items, months);
        for (int c = 0; c < 7; ++c)
            shown << cal->Label1[37 + c]->text();
        QCOMPARE(shown, headings);
        // The list cannot be edited, so only the twelve names can be chosen.
        QVERIFY(!cal->cbomonth->isEditable());
    }

    // Every month name fits the month list, nothing overlaps, everything lies inside the window, and the
    // window leaves the title bar room for "current: <date>" beside the window manager's buttons; in
    // both languages, and with a large desktop font.
    void monthNamesAndTitleFit_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("fontSize");
        QTest::newRow("English") << 0 << 9;
        QTest::newRow("German") << 1 << 9;
        QTest::newRow("English, large font") << 0 << 14;
        QTest::newRow("German, large font") << 1 << 14;
    }
    // Checks, for each language and font size, that the month list is at least as wide as its own
    // minimum size hint, that the list, the year label and the scroll bar follow one another
    // without overlap, and that every direct child lies inside the window.
    void monthNamesAndTitleFit() {
        QFETCH(int, language);
        QFETCH(int, fontSize);
        const QFont before = QApplication::font();
        // The font is in place only while the calendar opens, since the layout is computed then;
        // it is put back at once so later tests keep the default font.
        QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), fontSize));
        t->state().language = qint16(language);
        auto cal = openCalendar(*t, regional::dateText(QDate(2026, 9, 30)));
        QApplication::setFont(before);

        QComboBox* list = cal->cbomonth;
        // On failure, the message shows the list's width and the width it needs.
        QVERIFY2(
            list->width() >= list->minimumSizeHint().width(),
            qPrintable(QStringLiteral("%1 < %2").arg(list->width()).arg(list->minimumSizeHint().width())));
        QVERIFY(list->geometry().right() < cal->lblyear->x());
        QVERIFY(cal->lblyear->geometry().right() < cal->HScroll1->x());
        const QRect inside = cal->rect();
        for (QWidget* w : cal->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            QVERIFY2(inside.contains(w->geometry()), qPrintable(w->objectName()));
        // The title is measured in the bold version of the same font, and titleBarAllowance leaves
        // room for the window manager's buttons beside it.
        QFont titleFont(QStringLiteral("DejaVu Sans"), fontSize);
        titleFont.setBold(true);
        QVERIFY(cal->width() >=
                QFontMetrics(titleFont).horizontalAdvance(cal->windowTitle()) + FrmCal::titleBarAllowance);
    }

    // A start date the calendar cannot read or show opens it on today.
    void unusableStartDateOpensOnToday_data() {
        // The rows cover a date that is empty, one that cannot be read, and dates before and after
        // the scroll bar's years.
        QTest::addColumn<QString>("startdate");
        QTest::newRow("empty") << "";
        QTest::newRow("not a date") << "next week";
        QTest::newRow("before 1964") << regional::dateText(QDate(1963, 12, 31));
        QTest::newRow("after 2099") << regional::dateText(QDate(2100, 2, 1));
        QTest::newRow("zero date") << "00:00:00";
    }
    // Every unusable start date must give the same result as a start of today: year 2026, month
    // index 11 and a title with today's date.
    void unusableStartDateOpensOnToday() {
        QFETCH(QString, startdate);
        auto cal = openCalendar(*t, startdate);
        QCOMPARE(cal->startDay(), today);
        QCOMPARE(cal->lblyear->text(), QStringLiteral("2026"));
        QCOMPARE(cal->cbomonth->currentIndex(), 11);
        QCOMPARE(cal->windowTitle(), QStringLiteral("current: ") + regional::dateText(today));
        QCOMPARE(cal->Label1[25]->text(), QStringLiteral("24")); // December 2026 begins on a Tuesday
        QCOMPARE(back(cal->Label1[25]), palette::color(12));
    }

    void clickOnADayPicksItAndCloses() {
        // datepicked is already true when the calendar opens, so the test shows that opening
        // resets it.
        t->state().datepicked = true; // from an earlier opening
        auto cal = std::make_unique<FrmCal>(*t->app);
        cal->startdate = regional::dateText(QDate(1996, 9, 1));
        cal->show(); // runs the opening steps
        QVERIFY(!t->state().datepicked);
        // Index 2 is March; together with the year change the grid shows March 1998.
        cal->cbomonth->setCurrentIndex(2);
        cal->HScroll1->setValue(1998); // March 1998 begins on a Sunday
        // Cell 6 in a month that begins on a Sunday holds day 7, so the pick must be 7 March 1998
        // and the calendar must close.
        QTest::mouseClick(cal->Label1[6], Qt::LeftButton);
        QVERIFY(t->state().datepicked);
        QCOMPARE(t->state().pickeddate, QDate(1998, 3, 7));
        QVERIFY(!cal->isVisible());
    }

    // Keyboard users: arrows move a day cursor across months and years, Return picks, Escape does not.
    void keyboardPicks_data() {
        // Each key is an int with the modifier bits or'd in, as in the Ctrl+PageDown row, so a
        // single list can hold keys that need modifiers.
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QDate>("picked"); // null: closed without a pick
        using K = QList<int>;
        QTest::newRow("start day") << K{Qt::Key_Return} << QDate(2026, 12, 24);
        // From the start day, 24 December 2026: Right gives the 25th, Down adds 7 days to give the
        // 31st, and two Downs cross into the next year, 7 January 2027.
        QTest::newRow("next day") << K{Qt::Key_Right, Qt::Key_Space} << QDate(2026, 12, 25);
        QTest::newRow("a week on") << K{Qt::Key_Down, Qt::Key_Return} << QDate(2026, 12, 31);
        QTest::newRow("into the next year")
            << K{Qt::Key_Down, Qt::Key_Down, Qt::Key_Return} << QDate(2027, 1, 7);
        // PageUp goes back to November 2026 and End goes to its last day, the 30th; Enter picks
        // just as Return and Space do.
        QTest::newRow("month back, end")
            << K{Qt::Key_PageUp, Qt::Key_End, Qt::Key_Enter} << QDate(2026, 11, 30);
        // Ctrl+PageDown moves a year on, to December 2027, and Home goes to its 1st.
        QTest::newRow("year on, home")
            << K{int(Qt::ControlModifier) | Qt::Key_PageDown, Qt::Key_Home, Qt::Key_Return}
            << QDate(2027, 12, 1);
        // A null expected date stands for closing without a pick; Escape must close even after the
        // cursor has moved.
        QTest::newRow("escape") << K{Qt::Key_Left, Qt::Key_Escape} << QDate();
    }
    void keyboardPicks() {
        QFETCH(QList<int>, keys);
        QFETCH(QDate, picked);
        auto cal = std::make_unique<FrmCal>(*t->app);
        cal->startdate = regional::dateText(QDate(2026, 12, 24));
        cal->show();
        // Each int is split back into the key and its modifiers with KeyboardModifierMask before
        // it is sent to the calendar.
        for (int key : keys)
            QTest::keyClick(cal.get(), Qt::Key(key & ~int(Qt::KeyboardModifierMask)),
                            Qt::KeyboardModifiers(key & int(Qt::KeyboardModifierMask)));
        QVERIFY(!cal->isVisible());
        // Every row ends with the calendar hidden; datepicked must be set exactly when a date is
        // expected, and then pickeddate must equal it.
        QCOMPARE(t->state().datepicked, picked.isValid());
        if (picked.isValid())
            QCOMPARE(t->state().pickeddate, picked);
    }

    // Every other label, and a release of a mouse button over the background, closes without a pick;
    // the year label, the list and the scroll bar do not close it.
    void closingWithoutAPick_data() {
        // A target is a widget's object name; "frmcal" is the calendar window itself, and a "right
        // " prefix means the right button.
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("closes");
        QTest::newRow("heading") << "Label1_40" << true;
        // September 1996 begins on a Sunday and has 30 days, so its days fill cells 0 to 29 and
        // cell 36 is empty.
        QTest::newRow("empty cell") << "Label1_36" << true;
        QTest::newRow("background") << "frmcal" << true;
        // Label1_10 holds day 11 of September 1996; a right click on it must neither close the
        // calendar nor pick that day.
        QTest::newRow("right button on a day") << "right Label1_10" << false;
        QTest::newRow("year label") << "lblyear" << false;
        QTest::newRow("scroll bar") << "HScroll1" << false;
    }
    void closingWithoutAPick() {
        QFETCH(QString, target);
        QFETCH(bool, closes);
        auto cal = std::make_unique<FrmCal>(*t->app);
        cal->startdate = regional::dateText(QDate(1996, 9, 1));
        cal->show();
        // Strips the "right " prefix, six characters, to get the object name.
        const bool right = target.startsWith(u"right ");
        const QString name = right ? target.mid(6) : target;
        QWidget* w = name == cal->objectName() ? cal.get() : cal->findChild<QWidget*>(name);
        QVERIFY(w);
        // A spot of the background that no control covers: between the list and the year.
        const QPoint at = w == cal.get()
                              ? QPoint(cal->cbomonth->geometry().right() + 2, cal->lblyear->y() + 2)
                              : w->rect().center();
        // The background click must not land on a control; a child there is allowed only if its
        // object name starts with Shape.
        QVERIFY(w != cal.get() || cal->childAt(at) == nullptr ||
                cal->childAt(at)->objectName().startsWith(u"Shape"));
        QTest::mouseClick(w, right ? Qt::RightButton : Qt::LeftButton, {}, at);
        // Whether or not the click closes the calendar, no row may set datepicked.
        QCOMPARE(!cal->isVisible(), closes);
        QVERIFY(!t->state().datepicked);
    }
};

ZOVUZOR_TEST_MAIN(TestAlarmCalendar)
#include "tst_alarm_calendar.moc"
