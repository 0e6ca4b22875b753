#pragma once

#include "sqlcondition.h"

#include <QDialog>
#include <memory>

namespace Ui { class TfrmAdvancedSearch; }

// Builds a list of criteria on the client's fields and, on OK, the condition
// of the client search list. One dialog serves the whole run, so the criteria
// and the last condition stay from one use to the next.
class TfrmAdvancedSearch : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmAdvancedSearch(QWidget *parent = nullptr);
    ~TfrmAdvancedSearch() override;

    // The condition built by the last OK; empty before the first OK and for an empty list.
    TSqlCondition Condition() const { return m_condition; }

    // Builds the condition from the criteria list, then closes with OK.
    void accept() override;

    Ui::TfrmAdvancedSearch *ui() const { return m_ui.get(); }

protected:
    // Each opening starts in the fields list, wherever the focus was when it closed.
    void showEvent(QShowEvent *event) override;

private:
    void Button3Click();
    void Button4Click();
    void Button5Click();
    // The position of the operator box's selected entry; -1 when its text was typed.
    int SelectedOperator() const;

    std::unique_ptr<Ui::TfrmAdvancedSearch> m_ui;
    TSqlCondition m_condition;
};
