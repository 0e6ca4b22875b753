/*
 * Dialog that builds a list of search criterion lines and turns them into one condition. Button3
 * appends a line from the chosen field, the operator box's text and the typed value, first joining
 * the line above with the chosen relation word; Button4 removes the selected line and Button5
 * removes them all. Only accept, through Button1, converts the lines in list order with
 * CriteriaCondition and keeps the result in m_condition; Button2 rejects and leaves it as it was.
 */
#include "advanced_search.h"
#include "ui_advanced_search.h"

#include "guardedconnect.h"
#include "search_criteria.h"

TfrmAdvancedSearch::TfrmAdvancedSearch(QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::TfrmAdvancedSearch>())
{
    m_ui->setupUi(this);
    m_ui->lbFields->addItems(TSearchCriterion::FieldCaptions());
    m_ui->cmbOpers->addItems(TSearchCriterion::OperatorCaptions());
    // The operator box shows "Equal to" with no entry selected.
    m_ui->cmbOpers->setCurrentIndex(-1);
    // With no entry chosen, SelectedOperator answers -1 until the user picks an operator from the
    // list.
    m_ui->cmbOpers->setEditText(TSearchCriterion::OperatorCaptions().first());
    m_ui->cmbRelation->addItems(TSearchCriterion::RelationWords());
    m_ui->cmbRelation->setCurrentIndex(0);

    GuardedConnect(m_ui->Button3, &QPushButton::clicked, this, &TfrmAdvancedSearch::Button3Click);
    GuardedConnect(m_ui->Button4, &QPushButton::clicked, this, &TfrmAdvancedSearch::Button4Click);
    GuardedConnect(m_ui->Button5, &QPushButton::clicked, this, &TfrmAdvancedSearch::Button5Click);
    GuardedConnect(m_ui->Button1, &QPushButton::clicked, this, &TfrmAdvancedSearch::accept);
    GuardedConnect(m_ui->Button2, &QPushButton::clicked, this, &TfrmAdvancedSearch::reject);
}

TfrmAdvancedSearch::~TfrmAdvancedSearch() = default;

void TfrmAdvancedSearch::accept()
{
    QStringList lines;
    for (int row = 0; row < m_ui->lbCriteria->count(); ++row)
        lines << m_ui->lbCriteria->item(row)->text();
    m_condition = CriteriaCondition(lines);
    QDialog::accept();
}

void TfrmAdvancedSearch::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    m_ui->lbFields->setFocus();
}

// Answers the chosen operator's index, or -1 when none is chosen or its text has been edited:
// choosing entry 2 and then typing over it gives -1.
int TfrmAdvancedSearch::SelectedOperator() const
{
    // Typing over a chosen entry leaves the box with a text of its own and no entry.
    const int index = m_ui->cmbOpers->currentIndex();
    if (index < 0 || m_ui->cmbOpers->currentText() != m_ui->cmbOpers->itemText(index))
        return -1;
    return index;
}

void TfrmAdvancedSearch::Button3Click()
{
    const QListWidgetItem *field = m_ui->lbFields->currentItem();
    // Nothing is added unless a field is both current and selected.
    if (!field || !field->isSelected())
        return;

    QListWidget &criteria = *m_ui->lbCriteria;
    if (criteria.count() > 0) {
        // The line above is joined to the new one, unless a removed line left it joined already.
        QListWidgetItem *last = criteria.item(criteria.count() - 1);
        if (!TSearchCriterion::IsJoined(last->text()))
            last->setText(last->text() + u' ' + m_ui->cmbRelation->currentText());
    }

    // The same wildcard goes on both sides of the typed value.
    const QString wildcard = TSearchCriterion::Wildcard(SelectedOperator());
    TSearchCriterion criterion;
    // The field is kept as its row in the list, the same order FieldCaptions filled it in.
    criterion.Field = m_ui->lbFields->row(field);
    // The box's text is used, so an operator typed by hand is kept as typed.
    criterion.Operator = m_ui->cmbOpers->currentText();
    criterion.Value = wildcard + m_ui->edtCondition->text() + wildcard;
    criteria.addItem(criterion.LineText());
}

void TfrmAdvancedSearch::Button4Click()
{
    QListWidgetItem *line = m_ui->lbCriteria->currentItem();
    if (!line || !line->isSelected())
        return;
    // Deleting the item also takes it out of the list widget.
    delete line;
    // As after any removal, no line is selected.
    m_ui->lbCriteria->setCurrentRow(-1);
}

void TfrmAdvancedSearch::Button5Click()
{
    m_ui->lbCriteria->clear();
}
