#include "reportlist.h"
#include "testmain.h"

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QtTest>

namespace {

// Room the view's item style gives a text besides its letters: the focus frame on either side.
// A list that tells what its delegate asks for a column.
class TProbeList : public TReportList
{
public:
    using TReportList::sizeHintForColumn;
};

int TextRoom(const QWidget &view)
{
    return 2 * (view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1);
}

int TextWidth(const TReportList &list, const QString &text)
{
    return list.fontMetrics().horizontalAdvance(text);
}

// Rows with the given texts in the second column and a short one in the third.
QVector<TReportRow> RowsOf(const QStringList &texts)
{
    QVector<TReportRow> rows;
    for (int i = 0; i < texts.size(); ++i)
        rows.append({i + 1, {texts.at(i), QStringLiteral("x")}, {}});
    return rows;
}

// Rows made on demand: the ids given, each shown with its square.
class TSquaresModel : public TIdRowsModel
{
public:
    QVector<int> Ids;
    void Show(QVector<int> ids)
    {
        beginResetModel();
        Ids = std::move(ids);
        endResetModel();
    }
    int IdAt(int row) const override { return Ids.at(row); }
    int RowOfId(int id) const override { return int(Ids.indexOf(id)); }
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(Ids.size()); }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : 2; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        const int id = Ids.at(index.row());
        return index.column() == 0 ? id : id * id;
    }
};

// The rightmost pixel of a column in viewport coordinates.
int RightEdge(const TReportList &list, int column)
{
    return list.header()->sectionViewportPosition(column) + list.columnWidth(column);
}

}

class TestReportList : public QObject
{
    Q_OBJECT

private:
    // A list shown offscreen at a fixed size, with the columns "ID", "Description" and "Date".
    std::unique_ptr<TReportList> ShownList(int width = 800)
    {
        auto list = std::make_unique<TReportList>();
        list->SetColumns({QStringLiteral("ID"), QStringLiteral("Description"), QStringLiteral("Date")});
        list->resize(width, 300);
        list->show();
        if (!QTest::qWaitForWindowExposed(list.get()))
            return nullptr;
        return list;
    }

private Q_SLOTS:
    void columnFitsItsLongestText_data()
    {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("longest");
        QTest::newRow("longest in the middle")
            << QStringList{"Short", "First session with the parents, at school", "Mid length"}
            << "First session with the parents, at school";
        QTest::newRow("longest last") << QStringList{"a", "bb", "Reading and spelling review"}
                                      << "Reading and spelling review";
        QTest::newRow("caption longer than every text") << QStringList{"a", "b"} << "Description";
        QTest::newRow("no rows") << QStringList() << "Description";
    }

    void columnFitsItsLongestText()
    {
        QFETCH(QStringList, texts);
        QFETCH(QString, longest);
        auto list = ShownList();
        QVERIFY(list);
        list->Fill(RowsOf(texts));

        // Wide enough for the whole text with its margins, and not much wider.
        const int needed = TextWidth(*list, longest) + TextRoom(*list);
        QVERIFY2(list->columnWidth(1) >= needed,
                 qPrintable(QStringLiteral("%1 < %2").arg(list->columnWidth(1)).arg(needed)));
        QVERIFY2(list->columnWidth(1) <= needed + 24,
                 qPrintable(QStringLiteral("%1 > %2 + 24").arg(list->columnWidth(1)).arg(needed)));
        // The id column fits its caption and ids, as narrow as they are.
        QVERIFY(list->columnWidth(0) >= TextWidth(*list, QStringLiteral("ID")) + TextRoom(*list));
        QVERIFY(list->columnWidth(0) < 80);
    }

    void columnHoldsWhatTheDelegateDrawsUnelided_data()
    {
        QTest::addColumn<qreal>("pointSize");
        for (const qreal size : {8.0, 9.0, 10.5, 11.3, 13.0})
            QTest::addRow("%.1f pt", size) << size;
    }

    void columnHoldsWhatTheDelegateDrawsUnelided()
    {
        // The view's own size hint is what its delegate needs to draw a text
        // without "..."; texts whose advances add up to a fraction are the test.
        QFETCH(qreal, pointSize);
        auto list = std::make_unique<TProbeList>();
        QFont font = list->font();
        font.setPointSizeF(pointSize);
        list->setFont(font);
        list->SetColumns({QStringLiteral("ID"), QStringLiteral("T"), QStringLiteral("Date")});
        list->resize(800, 300);
        list->show();
        QVERIFY(QTest::qWaitForWindowExposed(list.get()));
        for (const QString &text : {QStringLiteral("Welcome letter"), QStringLiteral("General"),
                                    QStringLiteral("Illiteracy ffi"), QStringLiteral("4 Mill Lane Leeds"),
                                    QStringLiteral("Order form"), QStringLiteral("Treatments")}) {
            list->Fill(RowsOf({text}));
            QVERIFY2(list->columnWidth(1) >= list->sizeHintForColumn(1),
                     qPrintable(QStringLiteral("%1: %2 < %3").arg(text).arg(list->columnWidth(1)).arg(list->sizeHintForColumn(1))));
        }
    }

    void longTextIsCappedAndRefillNarrowsAgain()
    {
        auto list = ShownList(600);
        QVERIFY(list);
        list->Fill(RowsOf({QStringLiteral("Short")}));
        const int shortWidth = list->columnWidth(1);
        const QString longText = QString(QStringLiteral("A very long address line ")).repeated(10);
        list->Fill(RowsOf({QStringLiteral("Short"), longText}));
        // The cap: 300 pixels, or a third of a wider view.
        QCOMPARE(list->columnWidth(1), 300);
        QVERIFY(list->horizontalScrollBar()->maximum() == 0);

        list->resize(1500, 300);
        list->Fill(RowsOf({longText}));
        QCOMPARE(list->columnWidth(1), list->viewport()->width() / 3);

        // Refilled with short texts (a narrower search, say), the column narrows to them.
        list->Fill(RowsOf({QStringLiteral("Short")}));
        QCOMPARE(list->columnWidth(1), shortWidth);
    }

    void lastColumnStretchesToTheViewsEdge()
    {
        auto list = ShownList();
        QVERIFY(list);
        list->Fill(RowsOf({QStringLiteral("Session one")}));
        QCOMPARE(RightEdge(*list, 2), list->viewport()->width());

        list->resize(1000, 300);
        QTRY_COMPARE(RightEdge(*list, 2), list->viewport()->width());
        list->Fill(RowsOf({QStringLiteral("A longer description of a session")}));
        QCOMPARE(RightEdge(*list, 2), list->viewport()->width());

        // Rows enough for a vertical scroll bar narrow the viewport; the column follows.
        const int withoutBar = list->viewport()->width();
        list->Fill(RowsOf(QStringList(200, QStringLiteral("Session"))));
        QTRY_VERIFY(list->viewport()->width() < withoutBar);
        QTRY_COMPARE(RightEdge(*list, 2), list->viewport()->width());
        QCOMPARE(list->horizontalScrollBar()->maximum(), 0);
    }

    void lastColumnFitsItsTextWhenTheOthersFillTheView()
    {
        auto list = ShownList(400);
        QVERIFY(list);
        QVector<TReportRow> rows{{1, {QStringLiteral("First session with the parents, at school"),
                                      QStringLiteral("Tuesday 12 March 2024")}, {}}};
        list->Fill(rows);
        QVERIFY(RightEdge(*list, 1) > list->viewport()->width() / 2);
        QVERIFY(list->columnWidth(2) >= TextWidth(*list, QStringLiteral("Tuesday 12 March 2024")) + TextRoom(*list));
        // The list scrolls sideways to show it.
        QTRY_VERIFY(list->horizontalScrollBar()->maximum() >= RightEdge(*list, 2) - list->viewport()->width());
        QVERIFY(list->horizontalScrollBar()->maximum() > 0);

        // With room again, it reaches the view's edge.
        list->resize(1200, 300);
        QTRY_COMPARE(RightEdge(*list, 2), list->viewport()->width());
        QCOMPARE(list->horizontalScrollBar()->maximum(), 0);
    }

    void onlyTheFirstRowsAreMeasured()
    {
        // A long text far down a long list does not widen the column: the list
        // measures the first rows and the last, not all of them.
        const QString longText = QStringLiteral("A long text far down the list");
        QStringList texts(5000, QStringLiteral("Short"));
        texts[4000] = longText;
        auto list = ShownList();
        QVERIFY(list);
        list->Fill(RowsOf(texts));
        QVERIFY(list->columnWidth(1) < TextWidth(*list, longText));

        texts[250] = longText;
        list->Fill(RowsOf(texts));
        QVERIFY(list->columnWidth(1) >= TextWidth(*list, longText) + TextRoom(*list));

        // The last row's id, the longest of ascending ids, fits its column.
        QVector<TReportRow> rows = RowsOf(texts);
        rows.last().Id = 1234567890;
        list->Fill(rows);
        QVERIFY(list->columnWidth(0) >= TextWidth(*list, QStringLiteral("1234567890")) + TextRoom(*list));
    }

    void widthSetByHandIsKeptThroughRefills()
    {
        auto list = ShownList();
        QVERIFY(list);
        list->Fill(RowsOf({QStringLiteral("Session one")}));
        list->header()->resizeSection(1, 220);
        list->Fill(RowsOf({QStringLiteral("Session two"), QStringLiteral("A much longer session title")}));
        QCOMPARE(list->columnWidth(1), 220);
        QCOMPARE(RightEdge(*list, 2), list->viewport()->width());

        // New columns start fitted again.
        list->SetColumns({QStringLiteral("ID"), QStringLiteral("Title"), QStringLiteral("Date")});
        list->Fill(RowsOf({QStringLiteral("Note")}));
        QVERIFY(list->columnWidth(1) >= TextWidth(*list, QStringLiteral("Title")) + TextRoom(*list));
        QVERIFY(list->columnWidth(1) < 100);
    }

    void refillKeepsTheSelection()
    {
        auto list = ShownList();
        QVERIFY(list);
        list->Fill(RowsOf({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
        list->SelectId(2);
        list->Fill(RowsOf({QStringLiteral("a"), QStringLiteral("b and more")}));
        QCOMPARE(list->SelectedId(), std::optional<int>(2));
        QCOMPARE(list->Text(1, 1), QStringLiteral("b and more"));
    }

    void screensModelIsShownAndItsRefillsKeepTheSelection()
    {
        auto list = ShownList();
        QVERIFY(list);
        list->Fill(RowsOf({QStringLiteral("a"), QStringLiteral("b")}));
        list->SelectId(2);
        TSquaresModel squares;
        squares.Ids = {1, 2, 3};
        list->UseModel(&squares);
        QCOMPARE(list->RowCount(), 3);
        QCOMPARE(list->Text(2, 1), QStringLiteral("9"));
        QCOMPARE(list->SelectedId(), std::optional<int>(2));
        QVERIFY(!list->SelectedRow());
        squares.Show({2, 4, 5});
        QCOMPARE(list->SelectedId(), std::optional<int>(2));
        squares.Show({4, 5});
        QCOMPARE(list->SelectedId(), std::nullopt);
        // Filling again goes back to the rows the list holds.
        list->SelectId(5);
        list->Fill(RowsOf({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d"),
                           QStringLiteral("e")}));
        QCOMPARE(list->Text(4, 1), QStringLiteral("e"));
        QCOMPARE(list->SelectedId(), std::optional<int>(5));
        QVERIFY(list->SelectedRow());
    }

    void placeholderShowsOnlyWhileTheListIsEmpty()
    {
        auto list = ShownList();
        QVERIFY(list);
        const QString text = QStringLiteral("Loading clients…");
        list->SetPlaceholderText(text);
        const QImage empty = list->viewport()->grab().toImage();
        list->SetPlaceholderText({});
        const QImage blank = list->viewport()->grab().toImage();
        QVERIFY(empty != blank);
        list->SetPlaceholderText(text);
        list->Fill(RowsOf({QStringLiteral("a")}));
        const QImage filled = list->viewport()->grab().toImage();
        list->SetPlaceholderText({});
        QCOMPARE(list->viewport()->grab().toImage(), filled);
    }

    void cleanup()
    {
        for (QWidget *widget : QApplication::topLevelWidgets())
            QVERIFY2(!widget->isVisible(), qPrintable(widget->objectName()));
    }
};

KAVRO_TEST_MAIN(TestReportList)
#include "tst_reportlist.moc"
